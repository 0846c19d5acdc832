#pragma once

#include <QMap>
#include <QSet>
#include <QStringList>

class QAbstractItemView;
class QHeaderView;

// What the cells of a list's column show, read from their texts: values (dates, times,
// numbers, amounts), which read wrong when cut; names (a reference, an item, an article, a
// company, a task, a staff member, a cost centre: a text on one line no longer than a name
// column holds), which a reader needs whole; notes, longer or on more lines, which may give
// way; or nothing to read (images, check boxes, empty cells).
enum class ColumnContent { Nothing, Values, Names, Notes };
ColumnContent columnContent(const QStringList &texts);

// The longest text a name column holds; a longer text is a note.
constexpr int LongestName = 255;

// Every table and tree of the application fits its columns into its width whenever it is
// shown, its rows change, it is scrolled or its width changes, by the texts of the rows in
// view: names whole while there is room, values never narrower than their widest cell in
// view, the other columns giving way first (fitColumnWidths). Each column starts from the width
// the window or the user gave it. Where the room is short a list grid wraps its names onto more
// lines, no narrower than their widest piece between the places where a line may break (a
// space, a hyphen, a slash: a path wraps at its folders); where even that finds no room, and in
// other lists, the list scrolls sideways rather than cut a name. A column's caption stands whole:
// no column is narrower than its caption's widest piece between the places where a line may
// break (a space, a hyphen, a slash, an underscore within a word), a value's and an empty
// column's neither, and where these least widths need more than the list's width it scrolls
// sideways. A caption counts its longest word as one more cell where the others can give way
// to it without costing the names their room or the list a sideways scroll bar; a caption
// wider than its column wraps onto more lines at those places, its header grown to them.
void useListFitRules();

// The pieces of a text between the places where the text layout may break its line, without
// the spaces a line ends in: the widest is the least width that shows the text whole, wrapped.
QStringList linePieces(const QString &text);

// A column's caption as its header draws it: with a place where its line may break after an
// underscore within a word ("MSR_|Nummer"), as the text layout breaks after a hyphen.
QString captionAsDrawn(const QString &caption);

// The least width of a column for its caption's widest piece to stand whole in its section
// beside the style's margins and sort mark, the caption wrapping at the places where its line
// may break; 0 where it has no caption or its header is not laid out yet.
int captionLeastWidth(const QHeaderView *header, int column);

// A list whose widths a rule of its own fixes keeps them; its captions wrap as every list's do.
void keepOwnColumnWidths(QAbstractItemView *view);
bool keepsOwnColumnWidths(const QAbstractItemView *view);
// A list that shows the widths its user stored keeps them, each column no narrower than
// leastKeptWidth.
void keepStoredColumnWidths(QAbstractItemView *view);
// The least width a kept column shows: its caption's widest piece, and for a column of dates or
// numbers its widest value in view: a caption cut would not say what the column holds, a value
// cut would read wrong.
int leastKeptWidth(QAbstractItemView *view, int column);

// The width a column's cells need, as the view measures them for the fit (the rows in view and
// around them); measured once while what the list shows stays the same.
int columnContentWidth(QAbstractItemView *view, int column);

// Fits the columns in `given` (column, the width the window or the user gave it) into the
// view's width beside its other shown columns, as the rule above does, with `names` and
// `values` the columns of each kind. A list whose own rule keeps it within its width
// (`cutNames`) cuts the names where even their longest word finds no room.
void fitViewColumns(QAbstractItemView *view, const QMap<int, int> &given, const QSet<int> &names,
                    const QSet<int> &values, bool cutNames = false);
