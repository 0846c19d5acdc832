#pragma once

#include <QVariant>

// Whether a cell value is a number (shown right-aligned, sorted and exported as one).
bool isNumber(const QVariant &v);
