#pragma once

#include <functional>

class QAbstractItemView;

// A list whose columns a rule of its own sizes (shares of its width, fixed widths and the
// rest): the shared fit leaves its widths, and `fit` runs whenever the list's viewport takes a
// new size, the width it then reads being the new one. The list's own viewport is what tells:
// a window's resize comes before the lists inside it are laid out (when it opens, the viewport
// still has the size it had before), so a rule run there sizes the columns for a width the list
// does not have.
void fitColumnsOnResize(QAbstractItemView *view, std::function<void()> fit);

// The rule fitColumnsOnResize gave the list; empty for any other list.
std::function<void()> ownColumnFit(const QAbstractItemView *view);
