#pragma once

#include <QString>

// The maintenance catalogue (W).
QString MessWatText(int nr, const QString &p1 = {}, const QString &p2 = {});
