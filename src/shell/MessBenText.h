#pragma once

#include <QString>

// The catalogue of users and user groups (B).
QString MessBenText(int nr, const QString &p1 = {}, const QString &p2 = {});
