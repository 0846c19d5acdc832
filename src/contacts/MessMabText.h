#pragma once

#include <QString>

// The staff and organisation catalogue (M).
QString MessMabText(int nr, const QString &p1 = {}, const QString &p2 = {});
