#pragma once

#include <QString>

// The definitions catalogue (D).
QString MessDefText(int nr, const QString &p1 = {}, const QString &p2 = {});
