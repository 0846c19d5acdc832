#pragma once

#include <QString>

// The address register catalogue (A).
QString MessKonText(int nr, const QString &p1 = {}, const QString &p2 = {});
