/*
 * Reads and writes a user's choice of list columns, their order and their widths in TabDaten,
 * while captions, field ids and default widths come from TaiDaten. fields() hands a window its
 * columns and writes a default layout first when there is none to show; choices() and save() are
 * the other path, a full list of lines out and the checked ones back in. LayoutWidthStore stands
 * between a ListGrid and this storage and turns grid column numbers into field ids. The three free
 * functions at the end compute new widths and pass them to the grid's setStoredWidths in one call.
 */
#include "ColumnLayout.h"

#include "Db.h"
#include "ListGrid.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace {
// A column the user narrowed to nothing could never be seen, nor widened again.
constexpr int MinimumWidth = 10;
} // namespace

GridColumn LayoutField::column(const QString &captionPrefix) const
{
    GridColumn c;
    c.caption = captionPrefix + text;
    c.width = width;
    c.key = feldId;
    return c;
}

ColumnLayout::ColumnLayout(Db &db, const QString &bereich, int typ, int benId)
    : m_db(db), m_bereich(bereich), m_typ(typ), m_benId(benId)
{
}

// The inner join leaves out layout rows without a catalogue entry. The field number as second sort
// key gives columns of equal position a fixed order.
QList<LayoutField> ColumnLayout::storedFields()
{
    QList<LayoutField> fields;
    const DbRows rows = m_db.rows(
        "select Tab_TaiFeldNr, Tai_FeldId, Tai_Text, Tab_FeldBreite from TabDaten "
        "join TaiDaten on Tai_Bereich = Tab_Bereich and Tai_FeldNr = Tab_TaiFeldNr "
        "where Tab_BenId = ? and Tab_Bereich = ? and Tab_Typ = ? order by Tab_FeldPos, Tab_TaiFeldNr",
        {m_benId, m_bereich, m_typ});
    // The field id is trimmed so that padding blanks can't make it differ from the plain id it is
    // later compared with.
    for (const DbRow &r : rows)
        fields << LayoutField{r.at(0).toInt(), r.at(1).toString().trimmed(), r.at(2).toString(), r.at(3).toInt()};
    return fields;
}

QList<LayoutField> ColumnLayout::fields(const QList<int> &defaultFeldNrs)
{
    QList<LayoutField> fields = storedFields();
    if (!fields.isEmpty())
        return fields;
    m_db.transaction([&](Tx &tx) {
        // Rows left over from catalogue entries that are gone would only sit in the way.
        tx.exec("delete from TabDaten where Tab_BenId = ? and Tab_Bereich = ? and Tab_Typ = ?",
                {m_benId, m_bereich, m_typ});
        for (int i = 0; i < defaultFeldNrs.size(); ++i) {
            const QVariant width = tx.value("select Tai_FBreite from TaiDaten where Tai_Bereich = ? and Tai_FeldNr = ?",
                                            {m_bereich, defaultFeldNrs[i]});
            // A default number unknown to the catalogue is skipped but still uses up its position:
            // of 4, 9, 7 with 9 unknown, 4 gets position 1 and 7 gets position 3.
            if (width.isValid())
                tx.exec("execute procedure TAB_INS(?, ?, ?, ?, ?, ?)",
                        {m_benId, m_bereich, m_typ, i + 1, defaultFeldNrs[i], width.toInt()});
        }
    });
    // Read back rather than built from the defaults, since the field id and caption come from the
    // join. The list is empty when the catalogue knows none of the default numbers.
    return storedFields();
}

void ColumnLayout::storeWidth(const QString &feldId, int width)
{
    storeWidths({{feldId, width}});
}

void ColumnLayout::storeWidths(const QList<QPair<QString, int>> &widths)
{
    m_db.transaction([&](Tx &tx) {
        for (const auto &[feldId, width] : widths) {
            // The grid side knows field ids, while TAB_UPD takes the field number, so each id is
            // looked up within this layout first. An id the layout doesn't contain is passed over,
            // and the other widths are still stored.
            const QVariant feldNr = tx.value(
                "select Tab_TaiFeldNr from TabDaten "
                "join TaiDaten on Tai_Bereich = Tab_Bereich and Tai_FeldNr = Tab_TaiFeldNr "
                "where Tab_BenId = ? and Tab_Bereich = ? and Tab_Typ = ? and Tai_FeldId = ?",
                {m_benId, m_bereich, m_typ, feldId});
            if (feldNr.isValid())
                tx.exec("execute procedure TAB_UPD(?, ?, ?, ?, ?)",
                        {m_benId, m_bereich, m_typ, feldNr.toInt(), std::max(width, MinimumWidth)});
        }
    });
}

int ColumnLayout::storedWidth(const QString &feldId)
{
    const QVariant width = m_db.value(
        "select Tab_FeldBreite from TabDaten "
        "join TaiDaten on Tai_Bereich = Tab_Bereich and Tai_FeldNr = Tab_TaiFeldNr "
        "where Tab_BenId = ? and Tab_Bereich = ? and Tab_Typ = ? and Tai_FeldId = ?",
        {m_benId, m_bereich, m_typ, feldId});
    // A row whose width is NULL counts as having no stored width, just like a missing row.
    return width.isValid() && !width.isNull() ? width.toInt() : -1;
}

int ColumnLayout::catalogueWidth(const QString &feldId)
{
    // A NULL width becomes 0 as well, which catalogueLayoutWidths takes as nothing to set.
    return m_db.value("select Tai_FBreite from TaiDaten where Tai_Bereich = ? and Tai_FeldId = ?",
                      {m_bereich, feldId})
        .toInt();
}

QList<LayoutChoice> ColumnLayout::choices()
{
    struct Entry
    {
        QString text;
        int width;
    };
    QHash<int, Entry> catalogue;
    // The hash has no order of its own, so the numbers are kept here in the order of the query for
    // the unchecked lines below.
    QList<int> numbers;
    for (const DbRow &r : m_db.rows("select Tai_FeldNr, Tai_Text, Tai_FBreite from TaiDaten "
                                    "where Tai_Bereich = ? order by Tai_FeldNr",
                                    {m_bereich})) {
        catalogue.insert(r.at(0).toInt(), {r.at(1).toString(), r.at(2).toInt()});
        numbers << r.at(0).toInt();
    }
    QList<LayoutChoice> choices;
    QSet<int> chosen;
    for (const DbRow &r : m_db.rows("select Tab_TaiFeldNr, Tab_FeldBreite from TabDaten "
                                    "where Tab_BenId = ? and Tab_Bereich = ? and Tab_Typ = ? "
                                    "order by Tab_FeldPos, Tab_TaiFeldNr",
                                    {m_benId, m_bereich, m_typ})) {
        const int nr = r.at(0).toInt();
        // The first row in layout order wins when a field is stored twice. With catalogue 1, 2, 3,
        // 4 and layout 3, 1 the lines become 3 and 1 checked, then 2 and 4 unchecked.
        if (!catalogue.contains(nr) || chosen.contains(nr))
            continue;
        chosen.insert(nr);
        choices << LayoutChoice{true, catalogue[nr].text, r.at(1).toInt(), nr};
    }
    for (int nr : numbers)
        if (!chosen.contains(nr))
            choices << LayoutChoice{false, catalogue[nr].text, catalogue[nr].width, nr};
    return choices;
}

bool ColumnLayout::save(const QList<LayoutChoice> &choices)
{
    // An empty layout can't be kept: fields() would find no rows and write the defaults in its
    // place. The old layout therefore stays untouched.
    if (std::none_of(choices.begin(), choices.end(), [](const LayoutChoice &c) { return c.checked; }))
        return false;
    m_db.transaction([&](Tx &tx) {
        tx.exec("delete from TabDaten where Tab_BenId = ? and Tab_Bereich = ? and Tab_Typ = ?",
                {m_benId, m_bereich, m_typ});
        // Counts checked lines only, so positions have no gaps: checked, unchecked, checked gives
        // 0 and 1.
        int position = 0;
        for (const LayoutChoice &c : choices)
            if (c.checked)
                tx.exec("execute procedure TAB_INS(?, ?, ?, ?, ?, ?)",
                        {m_benId, m_bereich, m_typ, position++, c.feldNr, c.width});
    });
    return true;
}

// The field list is held by reference, so it must outlive this object. The function is called anew
// for each read or write, which lets the layout change in between.
LayoutWidthStore::LayoutWidthStore(std::function<ColumnLayout()> layout, int first, const QList<LayoutField> &fields)
    : m_layout(std::move(layout)), m_first(first), m_fields(fields)
{
}

QString LayoutWidthStore::feldIdOf(int column) const
{
    // With m_first 2, grid column 4 is field 2 of the list; column 1 gives -1 and so an empty id.
    const int i = column - m_first;
    return i >= 0 && i < m_fields.size() ? m_fields[i].feldId : QString();
}

int LayoutWidthStore::storedWidth(int column) const
{
    const QString feldId = feldIdOf(column);
    return feldId.isEmpty() ? -1 : m_layout().storedWidth(feldId);
}

void LayoutWidthStore::storeWidths(const QMap<int, int> &widths)
{
    QList<QPair<QString, int>> stored;
    // Grid columns without a field, such as those before m_first, are dropped here.
    for (auto it = widths.begin(); it != widths.end(); ++it)
        if (const QString feldId = feldIdOf(it.key()); !feldId.isEmpty())
            stored << qMakePair(feldId, it.value());
    m_layout().storeWidths(stored);
}

void stretchLayoutColumns(ListGrid &grid, int first, const QList<LayoutField> &fields, int available, bool widenOnly)
{
    int summe = 0;
    for (int i = 0; i < fields.size(); ++i)
        summe += grid.columnWidth(first + i);
    // The sum is the divisor below, so zero has to leave here. Without widenOnly, columns wider
    // than the space are shrunk to it.
    if (summe <= 0 || (widenOnly && summe >= available))
        return;
    const double faktor = double(available) / summe;
    QMap<int, int> breiten;
    for (int i = 0; i < fields.size(); ++i)
        breiten.insert(first + i, qRound(grid.columnWidth(first + i) * faktor));
    grid.setStoredWidths(breiten);
}

void widenDateTimeColumns(ListGrid &grid, int first, const QList<LayoutField> &fields, const QStringList &feldIds)
{
    QMap<int, int> breiten;
    for (int i = 0; i < fields.size(); ++i) {
        if (!feldIds.contains(fields[i].feldId, Qt::CaseInsensitive))
            continue;
        // The sample has two digits in day, month and hour, and goes through the column's own
        // display format, so the measure follows what the cells show.
        const QString datum = grid.rows().displayText(first + i, QDateTime(QDate(2000, 12, 28), QTime(20, 58)));
        const int breite = grid.fontMetrics().horizontalAdvance(datum) + 16;
        // Columns already wide enough stay out of the map and keep the user's width.
        if (grid.columnWidth(first + i) < breite)
            breiten.insert(first + i, breite);
    }
    grid.setStoredWidths(breiten);
}

void catalogueLayoutWidths(ListGrid &grid, int first, const QList<LayoutField> &fields, ColumnLayout &layout)
{
    QMap<int, int> breiten;
    for (int i = 0; i < fields.size(); ++i) {
        const QString &feldId = fields[i].feldId;
        const int breite = feldId.isEmpty() ? 0 : layout.catalogueWidth(feldId);
        // A field without an id or without a catalogue width keeps its present width.
        if (breite > 0)
            breiten.insert(first + i, breite);
    }
    grid.setStoredWidths(breiten);
}
