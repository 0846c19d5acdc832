#pragma once

#include <QString>

// The catalogue of articles, stock, orders and the equipment window (L).
QString MessArtText(int nr, const QString &p1 = {}, const QString &p2 = {});
