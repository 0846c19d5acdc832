#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

// IN lists of bound values, the one way statements ask for a set of ids.

// The bound markers of an IN list of `count` values: "?, ?, ?".
QString sqlMarks(qsizetype count);

// How many values one IN list carries: the server takes at most 1,500.
constexpr qsizetype IdsPerInList = 500;

// Reads an id list a portion at a time: `read` gets each portion's markers and its bound ids.
void forIdPortions(const QList<int> &ids, const std::function<void(const QString &marks, const QVariantList &params)> &read);
