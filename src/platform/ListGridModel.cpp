/*
 * Keeps a list's rows in m_rows and, in m_order, the indexes of those the filters let through, in
 * the order shown; the row numbers its methods take and return are positions in m_order. Filtering
 * and sorting rewrite m_order and leave the rows where they are. Rows may arrive in portions from
 * a reader function: a portion is stored in m_rows, tested against the filters and then announced
 * at the end of the list. Sorting and active filters read the outstanding portions first. Sorting
 * computes one key per row and sort column, then orders positions, for long lists in the
 * background.
 */
#include "VariantKind.h"
#include "ListGridModel.h"

#include "BackgroundRead.h"
#include "DateText.h"
#include "Money.h"
#include "NumberFormat.h"
#include "VarGlobal.h"

#include <QFont>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Dates are written with the locale's short format and four-digit years.
QString dateFormat(const QLocale &format)
{
    // The test for "yyyy" has to come first: the replacement would find "yy" twice in a four-digit
    // year and double it. "dd.MM.yy" becomes "dd.MM.yyyy".
    QString f = format.dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

// The order of day, month and year in the locale's dates, for reading dates written as text.
struct DateOrder
{
    // Each field is the position of that part among the three numbers of a date. The defaults mean
    // day, month, year and stand where a format lacks one of the letters.
    int day = 0, month = 1, year = 2;
};

DateOrder dateOrder(const QLocale &format)
{
    const QString f = dateFormat(format);
    const qsizetype d = f.indexOf(u'd'), m = f.indexOf(u'M'), y = f.indexOf(u'y');
    DateOrder o;
    if (d < 0 || m < 0 || y < 0)
        return o;
    // A part's position is the number of other parts written before it. "M/d/yyyy" has M at 0, d
    // at 2 and y at 4, which gives month 0, day 1, year 2.
    o.day = int(d > m) + int(d > y);
    o.month = int(m > d) + int(m > y);
    o.year = int(y > d) + int(y > m);
    return o;
}

// Milliseconds of a date written as the locale writes it ("10.12.2026", "10.12.2026 14:33:12"),
// or of an ISO date; NaN when the text is no date. Read by hand: sorting reads every cell.
double parseDateKey(const QString &text, const DateOrder &order)
{
    // The runs of digits are collected in the order they stand, whatever separates them: the first
    // three are the date, the next three hours, minutes and seconds. Missing time parts stay 0; a
    // seventh number makes the text no date.
    int numbers[6] = {0, 0, 0, 0, 0, 0};
    int count = 0;
    bool inNumber = false;
    for (const QChar ch : text) {
        if (ch.isDigit()) {
            if (!inNumber) {
                if (count == 6)
                    return std::numeric_limits<double>::quiet_NaN();
                ++count;
                inNumber = true;
            }
            numbers[count - 1] = numbers[count - 1] * 10 + ch.digitValue();
        } else {
            inNumber = false;
        }
    }
    if (count < 3)
        return std::numeric_limits<double>::quiet_NaN();
    // A hyphen after four characters marks year, month, day, whatever the locale's order:
    // "2026-12-10" has it at index 4, "10-12-2026" at index 2.
    const bool iso = text.trimmed().indexOf(u'-') == 4;
    int year = iso ? numbers[0] : numbers[order.year];
    const int month = iso ? numbers[1] : numbers[order.month];
    const int day = iso ? numbers[2] : numbers[order.day];
    if (year < 100)
        year = DateText::fullYear(year);
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    // The day number counts whole days, so later dates always give larger keys. For "10.12.2026
    // 14:33:12" the time part is ((14 * 60 + 33) * 60 + 12) * 1000 = 52392000.
    return double(date.toJulianDay()) * 86400000.0 + ((numbers[3] * 60.0 + numbers[4]) * 60.0 + numbers[5]) * 1000.0;
}

// Gives the sort key of a number written as text. What cannot be read becomes minus infinity, the
// key of an empty cell, and so stands with the empty cells.
double parseNumber(const QString &text, const QLocale &format)
{
    // Amounts carry a currency symbol or a unit around the number.
    qsizetype b = 0, e = text.size();
    // The start moves to the first digit or minus sign, the end back to the last digit: "12,50 kg"
    // leaves "12,50". A text without digits, even one with a minus sign, leaves nothing.
    while (b < e && !text[b].isDigit() && text[b] != u'-')
        ++b;
    while (e > b && !text[e - 1].isDigit())
        --e;
    if (b == e)
        return -std::numeric_limits<double>::infinity();
    const QString n = text.mid(b, e - b);
    bool ok = false;
    // The user's format is tried first, since a point or comma may mean something else in it than
    // in the C locale, which serves only texts the format refuses.
    double v = format.toDouble(n, &ok);
    if (!ok)
        v = QLocale::c().toDouble(n, &ok);
    return ok ? v : -std::numeric_limits<double>::infinity();
}

// What the user typed into a number column: the number when the text reads as one in the
// user's format ("1.234,5") or with a decimal point, so that the cell shows it in the
// column's format as soon as it is taken; otherwise the text as typed. A column with
// `decimals` takes the number as it shows it, rounded once to them, half away from zero:
// "1234567,891" is kept as the 1.234.567,89 the cell shows. Numbers far past any range stay
// as typed, for the range to refuse.
QVariant typedNumber(const QVariant &typed, int decimals)
{
    // Text is read as a number whatever the decimals; a value that is a number already is touched
    // only where the column has decimals to round to. Anything else goes back unchanged.
    std::optional<double> v;
    if (typed.typeId() == QMetaType::QString)
        v = ValueRanges::lese(typed.toString());
    else if (isNumber(typed) && decimals >= 0)
        v = typed.toDouble();
    if (!v || !qIsFinite(*v))
        return typed;
    if (decimals < 0 || decimals > 6 || std::abs(*v) >= 1e12)
        return *v;
    // The rounded amount comes back as a whole number of the smallest shown unit: with 2 decimals
    // 1234567.891 gives 123456789, and dividing by 100 gives 1234567.89.
    return double(Money::of(*v).rounded(decimals)) / std::pow(10.0, decimals);
}

// The text a cell of the column shows for the value, in the user's number and date format.
QString cellText(const GridColumn &column, const QVariant &value, const QLocale &format)
{
    // Check box and image columns have no text of their own here; data() gives their content
    // through other roles.
    if (value.isNull() || column.kind != CellKind::Text)
        return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return DateText::of(value, true);
    case QMetaType::Double:
    case QMetaType::Float: {
        // Currency goes before plain decimals, and a currency column whose decimals are negative,
        // thus unset, shows two. The default case below repeats both rules for the other number
        // types, such as integers.
        if (column.currency)
            return Money::of(value.toDouble()).currencyText(format.currencySymbol(), column.decimals < 0 ? 2 : column.decimals);
        if (column.decimals >= 0)
            return format.toString(value.toDouble(), 'f', column.decimals);
        return formatZahl(value.toDouble(), -1, false);
    }
    default:
        if (isNumber(value) && column.currency)
            return Money::of(value.toDouble()).currencyText(format.currencySymbol(), column.decimals < 0 ? 2 : column.decimals);
        if (isNumber(value) && column.decimals >= 0)
            return format.toString(value.toDouble(), 'f', column.decimals);
        return value.toString();
    }
}

// The positions 0..n-1 of rows in the order the keys give them; `rowAt(i)` is the row at
// position i. Equal rows keep their order.
template <typename RowAt>
std::vector<int> sortedPositions(const QList<GridColumn> &columns, const QList<SortKey> &sortKeys, size_t n,
                                 RowAt rowAt, const QLocale &format)
{
    // The result holds positions, not rows: the callers map them back to their own rows. Without
    // keys, or with fewer than two rows, it is simply 0, 1, 2 and so on.
    std::vector<int> positions(n);
    std::iota(positions.begin(), positions.end(), 0);
    if (sortKeys.isEmpty() || n < 2)
        return positions;
    // One key per row and sort column, computed once: comparing then costs no parsing.
    struct Keys
    {
        std::vector<double> numbers;
        std::vector<QString> texts;
    };
    const DateOrder order = dateOrder(format);
    std::vector<Keys> keys(sortKeys.size());
    for (int k = 0; k < sortKeys.size(); ++k) {
        const int c = sortKeys[k].column;
        const GridColumn &col = columns[c];
        // Only text columns with the text sort style compare texts; the others fill numbers.
        // Exactly one of the two vectors is filled per sort column, and the comparison below tells
        // by that which one to use.
        const bool asText = col.kind == CellKind::Text && col.sort == SortStyle::Text;
        if (asText)
            keys[k].texts.reserve(n);
        else
            keys[k].numbers.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            const QVariant &v = rowAt(i).cells.value(c);
            if (asText) {
                keys[k].texts.push_back(ListGridModel::textSortKey(cellText(col, v, format)));
                continue;
            }
            // Minus infinity is the key of whatever has no readable value, so such rows come first
            // in ascending and last in descending order.
            double key = -std::numeric_limits<double>::infinity();
            if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
                ; // empty cells come first
            else if (col.kind != CellKind::Text || isNumber(v) || v.typeId() == QMetaType::Bool)
                key = v.toDouble();
            else if (v.typeId() == QMetaType::QDate)
                key = double(v.toDate().toJulianDay()) * 86400000.0;
            else if (v.typeId() == QMetaType::QDateTime) {
                // Dates, date-times and dates written as text all use the same scale of
                // milliseconds, so a column holding a mixture of them still sorts by time.
                const QDateTime dt = v.toDateTime();
                key = double(dt.date().toJulianDay()) * 86400000.0 + dt.time().msecsSinceStartOfDay();
            } else if (col.sort == SortStyle::Date) {
                // A NaN must not reach the keys: it compares unequal to everything and less than
                // nothing, which would break the strict ordering std::stable_sort requires.
                const double date = parseDateKey(v.toString(), order);
                if (!std::isnan(date))
                    key = date;
            } else {
                key = parseNumber(v.toString(), format);
            }
            keys[k].numbers.push_back(key);
        }
    }
    // The first key that differs decides. A descending key turns its own comparison round rather
    // than the finished list, so rows equal in all keys keep their order in both directions.
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        for (int k = 0; k < sortKeys.size(); ++k) {
            int cmp = 0;
            if (!keys[k].texts.empty())
                cmp = keys[k].texts[a].compare(keys[k].texts[b]);
            else if (keys[k].numbers[a] != keys[k].numbers[b])
                cmp = keys[k].numbers[a] < keys[k].numbers[b] ? -1 : 1;
            if (cmp != 0)
                return sortKeys[k].order == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
        }
        return false;
    });
    return positions;
}

} // namespace

// Makes texts comparable without regard to case and accents: each letter is lowered and a
// canonically composed one is replaced by the first character of its decomposition. "Äpfel"
// becomes "apfel" and "Straße" becomes "strasse", so they sort beside their unaccented neighbours.
QString ListGridModel::textSortKey(const QString &text)
{
    QString key;
    key.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            key += ch.toLower();
        } else if (ch == u'ß') {
            key += QLatin1String("ss");
        } else {
            // Compatibility decompositions are left alone: only canonical ones begin with the base
            // letter of an accented character.
            const QChar folded = ch.toCaseFolded();
            const QString decomposed = folded.decomposition();
            key += decomposed.isEmpty() || folded.decompositionTag() != QChar::Canonical ? folded : decomposed.at(0);
        }
    }
    return key;
}

ListGridModel::ListGridModel(QObject *parent) : QAbstractTableModel(parent) {}

// Starts the list afresh: rows, sort keys, filters and the portion reader all refer to the old
// columns. m_filters gets one empty filter per column, which is what lets setFilter() index it by
// column.
void ListGridModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    m_filters = QList<GridFilter>(columns.size());
    m_sortKeys.clear();
    m_rows.clear();
    m_order.clear();
    m_more = {};
    endResetModel();
}

// Compares without regard to case and returns the first match, -1 when there is none. An empty key
// finds nothing, even where columns have empty keys themselves.
int ListGridModel::columnOfKey(const QString &key) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (!key.isEmpty() && m_columns[c].key.compare(key, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void ListGridModel::setImages(const QList<QPixmap> &images)
{
    m_images = images;
    // With no rows shown there is no last index to name, hence the test before the signal.
    if (!m_order.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DecorationRole});
}

// Replaces the rows and the reader of further portions, while sort keys and filters stay in force.
// The first rows are filtered and sorted within the reset.
void ListGridModel::setRows(QList<GridRow> rows, PortionReader more, PortionReady ready)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (GridRow &r : rows)
        m_rows.push_back(std::move(r));
    m_more = std::move(more);
    m_moreReady = std::move(ready);
    rebuildOrder();
    endResetModel();
    emit orderChanged();
    // A sorted or filtered list is shown whole: its order and its rows rest on every row.
    if (m_more && (!m_sortKeys.isEmpty() || (m_filterActive && hasFilter()))) {
        // fetchAll() appends the remaining rows behind the sorted ones, so the order has to be
        // made again after it.
        fetchAll();
        resort();
    }
}

void ListGridModel::setSortedRows(QList<GridRow> rows, const QList<SortKey> &sortedBy, PortionReader more,
                                  PortionReady ready)
{
    // The user sorted the list otherwise while its rows were being read.
    if (sortedBy != m_sortKeys) {
        // The rows come in an order that no longer applies, so they take the ordinary way, which
        // sorts them by the present keys.
        setRows(std::move(rows), std::move(more), std::move(ready));
        return;
    }
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (GridRow &r : rows)
        m_rows.push_back(std::move(r));
    m_more = std::move(more);
    m_moreReady = std::move(ready);
    // Filtered but not sorted: the caller vouches for the order. Later portions are appended
    // unsorted as well, so the reader has to deliver them in the order of the same keys.
    collectShownRows();
    endResetModel();
    emit orderChanged();
}

bool ListGridModel::canFetchMore(const QModelIndex &parent) const
{
    // The table is flat, so only the root has more rows. A view asks here before it calls
    // fetchMore(): while m_moreReady says no, it does not start a read. fetchAll() does not ask
    // and takes the portions regardless.
    return !parent.isValid() && m_more && (!m_moreReady || m_moreReady());
}

// A portion joins the end of the list: while portions are outstanding the list is unsorted.
void ListGridModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_more)
        return;
    std::vector<int> added;
    // The end shows only in an empty portion, so completed() comes one call after the last rows,
    // never together with them.
    const bool ended = !takePortion(added);
    showAdded(added);
    if (ended)
        emit completed();
}

// Portion by portion, so that a failed read keeps the rows read before it; the view hears of
// them once, since it measures and merges the rows it is told of, which once a portion would
// cost a long list seconds.
void ListGridModel::fetchAll()
{
    if (!m_more)
        return;
    std::vector<int> added;
    bool ended = false;
    {
        // The guard also runs when the reader throws. Without it the rows already stored in m_rows
        // would be missing from m_order and stay invisible.
        const auto shown = qScopeGuard([&] { showAdded(added); });
        while (m_more && !ended)
            ended = !takePortion(added);
    }
    if (ended)
        emit completed();
}

// Stores the next portion and adds to `added` the m_rows indexes of the rows that pass the
// filters; m_order is left to showAdded(). Returns false, and drops the reader, once a portion
// comes empty.
bool ListGridModel::takePortion(std::vector<int> &added)
{
    QList<GridRow> portion = m_more();
    if (portion.isEmpty()) {
        m_more = {};
        return false;
    }
    // No room reserved for the portion alone: the rows would move to a new block with every
    // portion, which late in a long list takes longer than the portion itself.
    for (GridRow &r : portion) {
        // The filter is tested before the row is moved away, and the size before the insertion is
        // the index the row gets. A row that does not pass is kept all the same, for when the
        // filters change.
        if (passes(r))
            added.push_back(int(m_rows.size()));
        m_rows.push_back(std::move(r));
    }
    return true;
}

// Announces rows that takePortion() stored. The view sees nothing of them before this, because
// rowCount() counts m_order. With 100 rows shown and 50 added, rows 100 to 149 are inserted; an
// empty range must not be announced.
void ListGridModel::showAdded(const std::vector<int> &added)
{
    if (added.empty())
        return;
    const int shown = rowCount();
    beginInsertRows({}, shown, shown + int(added.size()) - 1);
    m_order.insert(m_order.end(), added.begin(), added.end());
    endInsertRows();
}

// Appends the row and returns its shown number, or -1 when the filters hide it, in which case it
// is stored nevertheless. In a sorted list it stands at the end until the next sort.
int ListGridModel::addRow(const GridRow &row)
{
    m_rows.push_back(row);
    if (!passes(row))
        return -1;
    const int at = rowCount();
    beginInsertRows({}, at, at);
    m_order.push_back(int(m_rows.size()) - 1);
    endInsertRows();
    return at;
}

// The row keeps its place and stays visible even if its new values would sort or filter it
// elsewhere; that takes effect when the order is next made.
void ListGridModel::updateRow(int row, const GridRow &values)
{
    m_rows[m_order[row]] = values;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ListGridModel::removeRow(int row)
{
    const int source = m_order[row];
    beginRemoveRows({}, row, row);
    // Erasing a row shifts all later ones down, so the indexes above it must follow. Removing
    // shown row 1 from the order {2, 0, 1} erases source 0 and leaves {2, 1}, corrected to {1, 0}.
    m_rows.erase(m_rows.begin() + source);
    m_order.erase(m_order.begin() + row);
    for (int &o : m_order)
        if (o > source)
            --o;
    endRemoveRows();
}

bool ListGridModel::moveRow(int from, int to)
{
    // A move changes the rows themselves, which makes sense only where every row is shown and no
    // sort key would dictate the place.
    const bool identity = m_order.size() == m_rows.size() && m_sortKeys.isEmpty();
    if (!identity || from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount())
        return false;
    // A cleared sort order leaves the rows in the order they were shown: that order becomes
    // the rows' own before one of them moves.
    if (!std::is_sorted(m_order.begin(), m_order.end())) {
        std::vector<GridRow> shown;
        shown.reserve(m_rows.size());
        for (int source : m_order)
            shown.push_back(std::move(m_rows[source]));
        m_rows.swap(shown);
        // Each shown position still holds the same row as before, so the view needs no signal for
        // this step.
        std::iota(m_order.begin(), m_order.end(), 0);
    }
    // Qt wants the row before which the moved one lands, counted before the move: from 1 to 3 is
    // announced as 4. The insertion below comes after the erasure and uses 3 itself. m_order is
    // 0..n-1 here and stays valid.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    GridRow moved = std::move(m_rows[from]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(moved));
    endMoveRows();
    return true;
}

QVariant ListGridModel::value(int row, int column) const
{
    // The chosen row of a list that shows none (filtered empty) is -1: it holds no value.
    if (row < 0 || row >= int(m_order.size()))
        return {};
    return gridRow(row).cells.value(column);
}

void ListGridModel::setValue(int row, int column, const QVariant &value)
{
    GridRow &r = m_rows[m_order[row]];
    // A row may hold fewer cells than the grid has columns; the gap is filled with null values,
    // which show as empty cells.
    while (r.cells.size() <= column)
        r.cells.append(QVariant());
    r.cells[column] = value;
    emit dataChanged(index(row, column), index(row, column));
}

QString ListGridModel::text(int row, int column) const
{
    return displayText(column, value(row, column));
}

void ListGridModel::setCellStyle(int row, int column, const CellStyle &style)
{
    m_rows[m_order[row]].styles.insert(column, style);
    emit dataChanged(index(row, column), index(row, column));
}

// Compares the stored values as plain text, not as the cell displays them, and searches only the
// shown rows. Returns the first match or -1.
int ListGridModel::findRow(int column, const QVariant &value)
{
    const QString wanted = value.toString();
    // The position outlives the first search: fetchAll() appends at the end, so the second one
    // goes on with the new rows alone.
    int r = 0;
    const auto search = [&] {
        for (; r < rowCount(); ++r)
            if (gridRow(r).cells.value(column).toString() == wanted)
                return true;
        return false;
    };
    // Only a row that is not among those read already reads the rest.
    if (search())
        return r;
    if (isComplete())
        return -1;
    fetchAll();
    return search() ? r : -1;
}

QString ListGridModel::displayText(int column, const QVariant &value) const
{
    return column < m_columns.size() ? cellText(m_columns[column], value, FmtSettings) : QString();
}

std::function<QString(const QVariant &, const GridRow &)> imageNames(QHash<int, QString> names)
{
    // The returned function owns the names. A null or negative image number means no image and has
    // no text; a number without an entry gives an empty one.
    return [names = std::move(names)](const QVariant &image, const GridRow &) {
        return image.isNull() || image.toInt() < 0 ? QString() : names.value(image.toInt());
    };
}

std::function<QString(const QVariant &, const GridRow &)> imageNamedIn(int column)
{
    // Here the image's text is taken from another cell of the same row, so it differs from row to
    // row even for the same image.
    return [column](const QVariant &image, const GridRow &row) {
        return image.isNull() || image.toInt() < 0 ? QString() : row.cells.value(column).toString();
    };
}

QString ListGridModel::imageText(int row, int column) const
{
    const GridColumn &col = m_columns[column];
    return col.imageText ? col.imageText(value(row, column), gridRow(row)) : QString();
}

// Turns a cell stored as text into the number or date its column's sort style suggests. Values
// that are not text, and texts that do not read as such, come back unchanged.
QVariant ListGridModel::typedValue(int row, int column) const
{
    const QVariant v = value(row, column);
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString text = v.toString().trimmed();
    switch (m_columns[column].sort) {
    case SortStyle::Number: {
        const std::optional<double> number = m_columns[column].currency ? Money::read(text) : std::nullopt;
        bool ok = number.has_value();
        const double value = ok ? *number : FmtSettings.toDouble(text, &ok);
        return ok ? QVariant(value) : v;
    }
    case SortStyle::Date: {
        const std::optional<QDateTime> at = DateText::read(text, true);
        if (!at)
            return v;
        // Midnight counts as a time only if the text writes one: "10.12.2026" gives a date,
        // "10.12.2026 00:00" a date with time.
        return at->time() == QTime(0, 0) && !text.contains(u':') ? QVariant(at->date()) : QVariant(*at);
    }
    default:
        return v;
    }
}

void ListGridModel::setFilter(int column, const QString &condition)
{
    // The condition is stored even while filtering is off and takes effect when it is switched on.
    // The remaining rows are read before the reset begins, as fetchAll() announces insertions of
    // its own, which must not fall inside it.
    m_filters[column] = GridFilter(condition);
    if (m_filterActive && hasFilter())
        fetchAll();
    if (m_filterActive) {
        beginResetModel();
        rebuildOrder();
        endResetModel();
        emit orderChanged();
    }
}

QString ListGridModel::filter(int column) const
{
    return m_filters.value(column).condition();
}

void ListGridModel::clearFilters()
{
    for (GridFilter &f : m_filters)
        f = GridFilter();
    // Setting the active state again serves to rebuild the shown rows; with no condition left it
    // reads no further portions.
    if (m_filterActive)
        setFilterActive(true);
}

bool ListGridModel::hasFilter() const
{
    return std::any_of(m_filters.begin(), m_filters.end(), [](const GridFilter &f) { return !f.isEmpty(); });
}

void ListGridModel::setFilterActive(bool active)
{
    if (active && hasFilter())
        fetchAll();
    beginResetModel();
    m_filterActive = active;
    rebuildOrder();
    endResetModel();
    emit orderChanged();
}

bool ListGridModel::passes(const GridRow &row) const
{
    if (!m_filterActive)
        return true;
    for (int c = 0; c < m_filters.size(); ++c) {
        const GridFilter &f = m_filters[c];
        if (f.isEmpty())
            continue;
        // A row has to meet the conditions of all filtered columns. Text cells are matched in
        // place, without a copy; other values are matched as the cell displays them, so a
        // condition on a date sees the written date. A missing cell counts as empty.
        const QVariant &v = c < row.cells.size() ? row.cells[c] : QVariant();
        const bool match = v.typeId() == QMetaType::QString ? f.matches(*static_cast<const QString *>(v.constData()))
                                                              : f.matches(displayText(c, v));
        if (!match)
            return false;
    }
    return true;
}

// Begins from the rows' own order, so equal rows end up in that order. resort() and sortBy() begin
// from the order shown instead.
void ListGridModel::rebuildOrder()
{
    collectShownRows();
    sortOrderVector();
}

void ListGridModel::collectShownRows()
{
    m_order.clear();
    m_order.reserve(m_rows.size());
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (passes(m_rows[i]))
            m_order.push_back(i);
}

void ListGridModel::sortBy(const QList<SortKey> &keys)
{
    // Keys for unknown or unsortable columns are dropped here, so the sort may index the columns
    // without checking. If none remains, the rows stay in the order they are shown.
    m_sortKeys.clear();
    for (const SortKey &k : keys)
        if (k.column >= 0 && k.column < m_columns.size() && m_columns[k.column].sort != SortStyle::None)
            m_sortKeys << k;
    if (!m_sortKeys.isEmpty())
        fetchAll();
    // A new order is asked for by the user, who waits for it: the window paints meanwhile.
    reorder(sortedOrderTurning());
}

void ListGridModel::resort()
{
    if (!m_sortKeys.isEmpty())
        fetchAll();
    // Sorts on the spot, without running the event loop, so the new order stands when this
    // returns.
    reorder(sortedOrder(m_order));
}

// Puts a new order in place without a reset, so that selection and current cell follow their rows.
// `sorted` must hold the same indexes as m_order, only rearranged.
void ListGridModel::reorder(std::vector<int> sorted)
{
    // This signal comes before the persistent indexes are listed, because views may create some in
    // answer to it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> sources;
    for (const QModelIndex &i : before)
        sources << m_order[i.row()];
    m_order.swap(sorted);
    if (!before.isEmpty()) {
        // Maps each source row to its new shown position. If {0, 1, 2} becomes {2, 0, 1}, an index
        // on shown row 1 belongs to source 1 and moves to row 2. The sources had to be noted
        // before the swap.
        std::vector<int> where(m_rows.size(), -1);
        for (int r = 0; r < int(m_order.size()); ++r)
            where[m_order[r]] = r;
        QModelIndexList after;
        for (int i = 0; i < before.size(); ++i)
            after << index(where[sources[i]], before[i].column());
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit orderChanged();
}

void ListGridModel::sortByHeader(int column)
{
    if (column < 0 || column >= m_columns.size() || m_columns[column].sort == SortStyle::None)
        return;
    // A click sorts ascending, and descending only if the column is already the sole key in
    // ascending order; a third click is ascending again.
    Qt::SortOrder order = Qt::AscendingOrder;
    if (m_sortKeys.size() == 1 && m_sortKeys.first().column == column && m_sortKeys.first().order == order)
        order = Qt::DescendingOrder;
    sortBy({{column, order}});
}

void ListGridModel::sort(int column, Qt::SortOrder order)
{
    sortBy({{column, order}});
}

void ListGridModel::sortOrderVector()
{
    m_order = sortedOrder(m_order);
}

// Sorts the given indexes and translates positions back: with order {4, 7, 9} and positions {2, 0,
// 1} the result is {9, 4, 7}. As the sort is stable, sorting by a second column keeps the earlier
// order among equal rows.
std::vector<int> ListGridModel::sortedOrder(const std::vector<int> &order) const
{
    if (m_sortKeys.isEmpty())
        return order;
    const std::vector<int> positions = sortedPositions(
        m_columns, m_sortKeys, order.size(), [&](size_t i) -> const GridRow & { return m_rows[size_t(order[i])]; },
        FmtSettings);
    std::vector<int> sorted(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        sorted[i] = order[size_t(positions[i])];
    return sorted;
}

std::vector<int> ListGridModel::sortedOrderTurning()
{
    // Below this a sort takes a few milliseconds on a busy core: it is done in place.
    constexpr size_t LongList = 10000;
    if (m_sortKeys.isEmpty() || m_order.size() < LongList)
        return sortedOrder(m_order);
    // The rows as they stand now go to the sort: what the event loop does meanwhile may change
    // the list, which is then sorted once more.
    const std::vector<int> order = m_order;
    const QList<SortKey> keys = m_sortKeys;
    auto rows = std::make_shared<std::vector<GridRow>>();
    rows->reserve(order.size());
    for (int i : order)
        rows->push_back(m_rows[size_t(i)]);
    // The work gets its own copies of rows, columns, keys and format, so it never reads the model
    // while the event loop may be changing it.
    const std::vector<int> positions = BackgroundReads::workTurning<std::vector<int>>(
        [rows, columns = m_columns, keys, format = FmtSettings] {
            return sortedPositions(
                columns, keys, rows->size(), [&rows](size_t i) -> const GridRow & { return (*rows)[i]; }, format);
        });
    // The positions refer to the copied order and are worthless for another one. The repeated call
    // takes the list and keys as they are now, and sorts in place if fewer than 10000 rows are
    // left.
    if (m_order != order || m_sortKeys != keys || m_order.size() != positions.size())
        return sortedOrderTurning();
    std::vector<int> sorted(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        sorted[i] = order[size_t(positions[i])];
    return sorted;
}

// Sorts rows outside a model by the same rules, which gives the order setSortedRows() relies on.
// The keys are not checked here: each must name an existing column.
void ListGridModel::sortRows(QList<GridRow> &rows, const QList<GridColumn> &columns, const QList<SortKey> &keys,
                             const QLocale &format)
{
    const std::vector<int> positions =
        sortedPositions(columns, keys, size_t(rows.size()), [&rows](size_t i) -> const GridRow & { return rows[i]; },
                        format);
    QList<GridRow> sorted;
    sorted.reserve(rows.size());
    // Each position occurs exactly once, so every row can be moved out instead of copied.
    for (int p : positions)
        sorted << std::move(rows[p]);
    rows.swap(sorted);
}

int ListGridModel::rowCount(const QModelIndex &parent) const
{
    // Counts the shown rows, not those stored; the rows a filter hides are not included.
    return parent.isValid() ? 0 : int(m_order.size());
}

int ListGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ListGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const GridRow &row = gridRow(index.row());
    const int c = index.column();
    const GridColumn &col = m_columns[c];
    switch (role) {
    case Qt::DisplayRole:
        // Display gives the formatted text, the edit role below the stored value itself, so an
        // editor does not begin with a rounded or decorated number.
        return displayText(c, row.cells.value(c));
    case Qt::EditRole:
        return row.cells.value(c);
    case Qt::CheckStateRole:
        // An empty cell of a check box column (a heading row, say) shows no box.
        if (col.kind == CellKind::Check && !row.cells.value(c).isNull())
            return row.cells.value(c).toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (col.kind == CellKind::Image) {
            const QVariant v = row.cells.value(c);
            if (!v.isNull() && v.toInt() >= 0)
                return m_images.value(v.toInt());
        }
        return {};
    case Qt::TextAlignmentRole:
        return int(col.alignment | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        // The cell's own colour goes before the column's. With neither, an empty value leaves the
        // background to the view, banding included.
        const auto s = row.styles.constFind(c);
        if (s != row.styles.cend() && s->background.isValid())
            return s->background;
        return col.background.isValid() ? QVariant(col.background) : QVariant();
    }
    case Qt::ForegroundRole: {
        const auto s = row.styles.constFind(c);
        return s != row.styles.cend() && s->foreground.isValid() ? QVariant(s->foreground) : QVariant();
    }
    case Qt::FontRole: {
        const auto s = row.styles.constFind(c);
        if (s != row.styles.cend() && (s->bold || s->underline)) {
            // Only bold and underline are set on this font; family and size are left to what the
            // view's delegate uses.
            QFont f;
            f.setBold(s->bold);
            f.setUnderline(s->underline);
            return f;
        }
        return {};
    }
    default:
        return {};
    }
}

bool ListGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    if (role == Qt::EditRole && (flags(index) & Qt::ItemIsEditable)) {
        // The old value is kept for cellEdited(), which goes out after the new one is stored: a
        // receiver can compare the two or put the old one back. If both read the same as text,
        // nothing is stored and no signal is sent.
        const QVariant before = this->value(index.row(), index.column());
        const GridColumn &column = m_columns[index.column()];
        // A number column shows what it took in its format at once, however it was typed.
        const QVariant taken = column.decimals >= 0 || column.range ? typedNumber(value, column.decimals) : value;
        if (before.toString() == taken.toString())
            return true;
        setValue(index.row(), index.column(), taken);
        emit cellEdited(index.row(), index.column(), before);
        return true;
    }
    if (role != Qt::CheckStateRole || m_columns[index.column()].kind != CellKind::Check)
        return false;
    // Anything but fully checked is stored as false. The value is set before checkToggled(), so
    // receivers already read the new state.
    const bool checked = value.toInt() == Qt::Checked;
    setValue(index.row(), index.column(), checked);
    emit checkToggled(index.row(), index.column(), checked);
    return true;
}

Qt::ItemFlags ListGridModel::flags(const QModelIndex &index) const
{
    // A check box can be toggled only where the cell holds a value, matching data(), which shows
    // no box in an empty one. Typing needs an editable text column and, where m_editable is set,
    // its consent for the single cell.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.isValid() && m_columns[index.column()].kind == CellKind::Check
        && !gridRow(index.row()).cells.value(index.column()).isNull())
        f |= Qt::ItemIsUserCheckable;
    if (index.isValid() && m_columns[index.column()].editable && m_columns[index.column()].kind == CellKind::Text
        && (!m_editable || m_editable(index.row(), index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ListGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns[section].caption;
    // Row headings and the other roles are left to Qt's default, which numbers the rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}
