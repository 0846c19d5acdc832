#pragma once

#include <QList>
#include <QPixmap>

// The address image list: 1 company in use, 2 not evaluated, 3 not approved, 4 conditionally
// approved, 5 approved (also the status column's header), 11 the in-use column's header,
// 20 company and contact person in use.
QList<QPixmap> adressBilder();
