#pragma once

#include <functional>

class QAbstractItemView;

// A list whose columns a rule of its own sizes (shares of its width, fixed widths and the
// rest): the shared fit leaves its widths, and `fit` runs whenever the list's viewport takes a
// new size, the width it then reads being the new one.
void fitColumnsOnResize(QAbstractItemView *view, std::function<void()> fit);
