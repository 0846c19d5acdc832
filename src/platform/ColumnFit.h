#pragma once

#include <QList>

// One shown column of a list as the fit sees it: the width the window or the user's layout
// gives it, the width its widest cell needs, the least it may shrink to, and whether it names
// the row (reference, name, item), which a reader needs whole. An identifying column whose
// texts wrap onto more lines gives `wrapLeast`, the width of its longest word: down to there
// its texts stay whole on more lines.
struct FitColumn
{
    int preferred = 0;
    int content = 0;
    int least = 0;
    bool identifying = false;
    int wrapLeast = 0;
};

// The widths that fit the columns into `available` pixels, so that a list needs no sideways
// scrolling. An identifying column is first widened to its widest cell. Columns that fit then
// keep their widths. Otherwise the columns give way in turn, each step only as far as needed:
// first down to their widest cell, the other columns before the identifying ones, so that
// nothing shown is cut; then the other columns down to their least; the identifying columns
// give way last, the widest first, so that a short reference stays whole beside a long name:
// first down to their longest word, their texts wrapping onto more lines, and only then, where
// even that does not fit, are they cut.
// Within the other steps the columns give in proportion to the room each has. When even the
// least widths do not fit, the list keeps them and scrolls.
QList<int> fitColumnWidths(const QList<FitColumn> &columns, int available);
