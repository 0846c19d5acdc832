#include "ColumnLayout.h"

#include "Db.h"
#include "ListFit.h"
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

QList<LayoutField> ColumnLayout::storedFields()
{
    QList<LayoutField> fields;
    const DbRows rows = m_db.rows(
        "select Tab_TaiFeldNr, Tai_FeldId, Tai_Text, Tab_FeldBreite from TabDaten "
        "join TaiDaten on Tai_Bereich = Tab_Bereich and Tai_FeldNr = Tab_TaiFeldNr "
        "where Tab_BenId = ? and Tab_Bereich = ? and Tab_Typ = ? order by Tab_FeldPos, Tab_TaiFeldNr",
        {m_benId, m_bereich, m_typ});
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
            if (width.isValid())
                tx.exec("execute procedure TAB_INS(?, ?, ?, ?, ?, ?)",
                        {m_benId, m_bereich, m_typ, i + 1, defaultFeldNrs[i], width.toInt()});
        }
    });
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

int ColumnLayout::catalogueWidth(const QString &feldId)
{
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
    if (std::none_of(choices.begin(), choices.end(), [](const LayoutChoice &c) { return c.checked; }))
        return false;
    m_db.transaction([&](Tx &tx) {
        tx.exec("delete from TabDaten where Tab_BenId = ? and Tab_Bereich = ? and Tab_Typ = ?",
                {m_benId, m_bereich, m_typ});
        int position = 0;
        for (const LayoutChoice &c : choices)
            if (c.checked)
                tx.exec("execute procedure TAB_INS(?, ?, ?, ?, ?, ?)",
                        {m_benId, m_bereich, m_typ, position++, c.feldNr, c.width});
    });
    return true;
}

void stretchLayoutColumns(ListGrid &grid, int first, const QList<LayoutField> &fields, ColumnLayout &layout,
                          int available, bool widenOnly)
{
    int summe = 0;
    for (int i = 0; i < fields.size(); ++i)
        summe += grid.columnWidth(first + i);
    if (summe <= 0 || (widenOnly && summe >= available))
        return;
    const double faktor = double(available) / summe;
    for (int i = 0; i < fields.size(); ++i) {
        const int breite = qRound(grid.columnWidth(first + i) * faktor);
        const QSignalBlocker block(&grid);
        grid.setColumnWidth(first + i, breite);
        layout.storeWidth(fields[i].feldId, breite);
    }
}

bool identifyingField(const QString &feldId)
{
    static const QStringList felder{"WAL_REFERENZ",    "WAL_BEZEICHNUNG", "WAT_BEZEICHNUNG",
                                    "AGR_BEZEICHNUNG", "ART_BEZEICHNUNG", "KON_FIRMA"};
    return felder.contains(feldId, Qt::CaseInsensitive);
}

void fillLayoutColumns(ListGrid &grid, int first, const QList<LayoutField> &fields, int available)
{
    QMap<int, int> given;
    QSet<int> identifying;
    for (int i = 0; i < fields.size(); ++i) {
        given.insert(first + i, fields[i].width);
        if (identifyingField(fields[i].feldId))
            identifying.insert(first + i);
    }
    const QSignalBlocker block(&grid);
    fitViewColumns(&grid, given, identifying, {});
    int summe = 0;
    for (int i = 0; i < fields.size(); ++i)
        summe += grid.columnWidth(first + i);
    if (summe <= 0 || summe >= available)
        return;
    QList<int> breiten;
    for (int i = 0; i < fields.size(); ++i)
        breiten << grid.columnWidth(first + i);
    int vergeben = 0;
    for (int i = 0; i < fields.size(); ++i) {
        // The last column takes what rounding left over, so that the columns end at the edge.
        const int breite = i == fields.size() - 1 ? available - vergeben : int(qint64(breiten[i]) * available / summe);
        grid.setColumnWidth(first + i, breite);
        vergeben += breite;
    }
}

void widenDateTimeColumns(ListGrid &grid, int first, const QList<LayoutField> &fields, const QStringList &feldIds)
{
    for (int i = 0; i < fields.size(); ++i) {
        if (!feldIds.contains(fields[i].feldId, Qt::CaseInsensitive))
            continue;
        const QString datum = grid.rows().displayText(first + i, QDateTime(QDate(2000, 12, 28), QTime(20, 58)));
        grid.setColumnWidth(first + i, std::max(fields[i].width, grid.fontMetrics().horizontalAdvance(datum) + 16));
    }
}

void catalogueLayoutWidths(ListGrid &grid, int first, const QList<LayoutField> &fields, ColumnLayout &layout)
{
    for (int i = 0; i < fields.size(); ++i) {
        const QString &feldId = fields[i].feldId;
        const int breite = layout.catalogueWidth(feldId);
        if (feldId.isEmpty() || breite <= 0)
            continue;
        const QSignalBlocker block(&grid);
        grid.setColumnWidth(first + i, breite);
        layout.storeWidth(feldId, breite);
    }
}
