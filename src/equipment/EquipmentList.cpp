/*
 * Turns a user's chosen column keys into one left-joined statement over the item register, and its
 * rows into display texts. `query` resolves the keys to joins and select expressions and notes the
 * position of each in the row; `load` and `first` run that statement, and `rowsOf` sorts the rows,
 * drops hidden types and formats the cells through the same positions. When the item name leads, a
 * caller can show the result of `first` and then pass it to `rest` for the remaining items. The
 * static helpers work on keys, filter lines and widths alone, without the database.
 */
#include "EquipmentList.h"

#include "Db.h"
#include "NameSortKey.h"
#include "TreeRules.h"
#include "VarGlobal.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// A table the list joins when a chosen key starts with its prefix.
struct Join
{
    // Compared case-sensitively with the start of a key, so keys have to come in upper case:
    // PRI_BEZEICHNUNG brings in PriDaten.
    QString prefix;
    // Upper case, unlike the clause: it is compared with rdb$relation_name, where Firebird keeps
    // unquoted names in capitals.
    QString table;
    QString alias;
    QString clause;
};

// In the order the list joins them.
const QList<Join> &joins()
{
    // A single static list, so an entry's address stays the same between calls; `query` remembers
    // its chosen joins by that address.
    static const QList<Join> list = {
        {QStringLiteral("GRP"), QStringLiteral("GRPDATEN"), QStringLiteral("g"),
         QStringLiteral(" left outer join GrpDaten g on a.Agr_GrpId = g.Grp_Id")},
        {QStringLiteral("KON"), QStringLiteral("KONDATEN"), QStringLiteral("k"),
         QStringLiteral(" left outer join KonDaten k on a.Agr_KonId = k.Kon_Id")},
        {QStringLiteral("PRI"), QStringLiteral("PRIDATEN"), QStringLiteral("p"),
         QStringLiteral(" left outer join PriDaten p on a.Agr_PriId = p.Pri_Id")},
        {QStringLiteral("ZST"), QStringLiteral("ZSTDATEN"), QStringLiteral("z"),
         QStringLiteral(" left outer join ZstDaten z on a.Agr_ZstId = z.Zst_Id")},
        {QStringLiteral("KOSTENSTELLE"), QStringLiteral("KSTDATEN"), QStringLiteral("c"),
         QStringLiteral(" left outer join KstDaten c on a.Agr_KstId = c.Kst_Id")},
    };
    return list;
}

// The first three keys are computed and have select expressions of their own in `query`. The AGR_
// keys are looked up like any other column and differ only in format, alignment or sort style.
const QString Bestellnummer = QStringLiteral("BESTELLNUMMER");
const QString Kostenstelle = QStringLiteral("KOSTENSTELLE");
const QString Vaterobjekt = QStringLiteral("VATEROBJEKT");
const QString Lebensdauer = QStringLiteral("AGR_LDAUER");
const QString Preis = QStringLiteral("AGR_PREIS");
const QString IbsDatum = QStringLiteral("AGR_IBSDATUM");

// The item name as the list's first order compares it; the engine walks its index
// IDX_AGR_BEZEICHNUNG_SORT instead of sorting the register.
const QString NameKey = nameSortKey(QStringLiteral("a.Agr_Bezeichnung"));

// Negative decimals ask for the fewest digits that still read back as the same value, otherwise
// for exactly that many places. The group separator is switched off on a copy, so the shared
// FmtSettings keeps its own.
QString plainNumber(double value, int decimals)
{
    QLocale plain = FmtSettings;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return decimals < 0 ? plain.toString(value, 'g', QLocale::FloatingPointShortest)
                        : plain.toString(value, 'f', decimals);
}

// A column's value as the list shows it: dates without a time of day as dates alone.
QString fieldText(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight stands for "no time of day", so a moment recorded at exactly 00:00:00 also
        // shows as a date alone.
        return dt.time() == QTime(0, 0) ? FmtSettings.toString(dt.date(), QStringLiteral("dd.MM.yyyy"))
                                        : FmtSettings.toString(dt, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    case QMetaType::QDate:
        return FmtSettings.toString(v.toDate(), QStringLiteral("dd.MM.yyyy"));
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(v.toDouble(), -1);
    default:
        return v.toString();
    }
}

} // namespace

QList<EquipmentTypeChoice> EquipmentList::typeChoices() const
{
    QList<EquipmentTypeChoice> choices = types();
    count(choices);
    return choices;
}

QList<EquipmentTypeChoice> EquipmentList::types() const
{
    // Id 0 is also what a null Agr_AtpId reads as in `rowsOf`, so choosing this entry shows the
    // items without a type.
    QList<EquipmentTypeChoice> out{{QStringLiteral("Aggregate ohne Aggregatetyp"), 0, {}}};
    for (const DbRow &r : m_db.rows("select Atp_Bezeichnung, Atp_Id from AtpDaten order by Atp_Bezeichnung, Atp_Id"))
        out << EquipmentTypeChoice{r.at(0).toString(), r.at(1).toInt(), r.at(0).toString()};
    return out;
}

QHash<int, QString> EquipmentList::typeNamesByIcon(int iconStart) const
{
    // Names gather in query order, so types sharing an icon are listed alphabetically: with
    // iconStart 50, two types with icon 3 are joined under key 53. A null Atp_Icon reads as 0 and
    // lands on iconStart itself.
    QHash<int, QStringList> names;
    for (const DbRow &r : m_db.rows("select Atp_Icon, Atp_Bezeichnung from AtpDaten order by Atp_Bezeichnung, Atp_Id"))
        names[r.at(0).toInt() + iconStart] << r.at(1).toString();
    QHash<int, QString> out;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        out.insert(it.key(), it.value().join(QStringLiteral(", ")));
    // Added only when no type claims the first icon; otherwise the names of those types stay
    // there.
    if (!out.contains(iconStart))
        out.insert(iconStart, QStringLiteral("ohne Aggregatetyp"));
    return out;
}

void EquipmentList::count(QList<EquipmentTypeChoice> &choices) const
{
    // The items counted by type on their own, without the types' texts: joined before they are
    // grouped, the engine would sort every item with its type's text.
    QHash<int, qlonglong> counts;
    for (const DbRow &r : m_db.rows("select Agr_AtpId, count(*) from AgrDaten where Agr_AtpId is not null "
                                    "group by Agr_AtpId"))
        counts.insert(r.at(0).toInt(), r.at(1).toLongLong());
    // The text is rebuilt from the name, so a second call replaces the number instead of adding
    // another: "Pumpe" with 12 items becomes "Pumpe (12)". A type without items is missing from
    // the hash and gets 0.
    for (EquipmentTypeChoice &c : choices)
        if (c.id != 0)
            c.text = c.name + QStringLiteral(" (") + QString::number(counts.value(c.id)) + u')';
}

QHash<QString, QString> EquipmentList::columnSources(const QStringList &tables) const
{
    // Which alias holds a column name; the item's own columns win.
    QHash<QString, QString> aliasOf{{QStringLiteral("AGRDATEN"), QStringLiteral("a")},
                                    {QStringLiteral("ATPDATEN"), QStringLiteral("t")}};
    for (const Join &j : joins())
        aliasOf.insert(j.table, j.alias);
    QHash<QString, QString> sources;
    for (const QString &table : tables) {
        // The system table pads its names with blanks; untrimmed they would not equal a key.
        const DbRows rows = m_db.rows("select trim(rdb$field_name) from rdb$relation_fields "
                                      "where rdb$relation_name = ? order by rdb$field_position",
                                      {table});
        for (const DbRow &r : rows) {
            const QString column = r.at(0).toString().toUpper();
            // The first table to bring a name keeps it, so the order of `tables` is the order of
            // precedence.
            if (!sources.contains(column))
                sources.insert(column, aliasOf.value(table) + u'.' + column);
        }
    }
    return sources;
}

struct EquipmentList::Query
{
    QString select;
    QString from;
    // Values for the placeholders in `from`. Parameters go by position, so `first` puts its row
    // limit ahead of these and its name key behind them.
    QVariantList params;
    // Index of each selected expression in a row, by column key, or by a name starting with # for
    // the parts of a computed column.
    QHash<QString, int> position;
    QStringList keys;
};

EquipmentList::Query EquipmentList::query(const QStringList &keys) const
{
    Query q;
    q.keys = keys;
    QStringList tables{QStringLiteral("AGRDATEN"), QStringLiteral("ATPDATEN")};
    q.from = QStringLiteral(" from AgrDaten a left outer join AtpDaten t on a.Agr_AtpId = t.Atp_Id");
    QList<const Join *> chosenJoins;
    for (const QString &key : keys)
        for (const Join &j : joins())
            if (key.startsWith(j.prefix)) {
                if (!chosenJoins.contains(&j))
                    chosenJoins << &j;
                // No listed prefix begins another, so a key selects at most one join.
                break;
            }
    // Walks the fixed list rather than the keys, so neither the joins nor the precedence in
    // `columnSources` depends on the order of the chosen columns.
    for (const Join &j : joins())
        if (chosenJoins.contains(&j)) {
            q.from += j.clause;
            tables << j.table;
        }
    const QHash<QString, QString> sources = columnSources(tables);

    // Only names found among the columns of the joined tables reach the statement text.
    QStringList select{QStringLiteral("a.Agr_AtpId"), QStringLiteral("t.Atp_Icon"), QStringLiteral("a.Agr_Bezeichnung"),
                       QStringLiteral("a.Agr_Id")};
    // The four expressions above must stay in front: `rowsOf` and `first` read type, icon, name
    // and id at 0 to 3. Chosen ones follow from 4, so AGR_BEZEICHNUNG and AGR_PREIS take 4 and 5,
    // and a repeated key shares its position.
    const auto take = [&](const QString &name, const QString &expression) {
        if (!q.position.contains(name)) {
            q.position.insert(name, int(select.size()));
            select << expression;
        }
    };
    for (const QString &key : keys) {
        if (key == Bestellnummer) {
            take(QStringLiteral("#ART"), QStringLiteral("r.Art_Id"));
            take(QStringLiteral("#ARTBST"), QStringLiteral("r.Art_BstNummer"));
            take(QStringLiteral("#AGRBST"), QStringLiteral("a.Agr_BstNummer"));
        } else if (key == Vaterobjekt) {
            take(QStringLiteral("#VATER"), QStringLiteral("v.Agr_Bezeichnung"));
        } else if (key == Kostenstelle) {
            take(QStringLiteral("#KST"), QStringLiteral("c.Kst_Id"));
            take(QStringLiteral("#KSTNR"), QStringLiteral("c.Kst_Nummer"));
            take(QStringLiteral("#KSTNAME"), QStringLiteral("c.Kst_Name"));
        } else if (sources.contains(key)) {
            take(key, sources.value(key));
        }
    }
    // An article link counts only when it names an article that exists.
    if (keys.contains(Bestellnummer)) {
        // The condition belongs to the join and not to a where clause, so an item without an
        // article stays in the list with null article columns.
        q.from += QStringLiteral(" left outer join ArtDaten r on r.Art_Id = a.Agr_ArtId and a.Agr_ArtId > ?");
        q.params << OhneArtikel;
    }
    if (keys.contains(Vaterobjekt))
        q.from += QStringLiteral(" left outer join AgrDaten v on v.Agr_Id = a.Agr_ParentId");
    q.select = QStringLiteral("select ") + select.join(QStringLiteral(", "));
    return q;
}

QList<EquipmentListRow> EquipmentList::rowsOf(DbRows rows, const Query &q, const QSet<int> &shownTypes) const
{
    // Read as the rows lie and put in order by name here: sorted by the engine, every item would
    // be sorted with all its chosen columns. Names compare by code point here; the list puts the
    // rows in its own order, case and accents aside, as the engine's order takes them.
    std::sort(rows.begin(), rows.end(), [](const DbRow &a, const DbRow &b) {
        // Items without a name come first; equal names fall back to the id, which makes the order
        // definite.
        if (a.at(2).isNull() != b.at(2).isNull())
            return a.at(2).isNull();
        const int c = a.at(2).toString().compare(b.at(2).toString());
        return c != 0 ? c < 0 : a.at(3).toInt() < b.at(3).toInt();
    });
    QList<EquipmentListRow> out;
    out.reserve(rows.size());
    for (const DbRow &r : std::as_const(rows)) {
        // Hidden types are dropped only here, so the statement reads them too. A null type counts
        // as 0.
        if (!shownTypes.contains(r.at(0).toInt()))
            continue;
        EquipmentListRow row;
        row.id = r.at(3).toInt();
        row.icon = r.at(1).isNull() ? QVariant(0) : r.at(1);
        for (const QString &key : q.keys) {
            const auto at = [&](const QString &name) { return r.at(q.position.value(name, -1)); };
            // The order number comes from the linked article when the join found one, else from
            // the item itself. A missing cost centre gives an empty text rather than the lone
            // blank between number and name. A life span is rounded to a whole number, 7.5 to 8.
            QString text;
            if (key == Bestellnummer)
                text = (at(QStringLiteral("#ART")).isNull() ? at(QStringLiteral("#AGRBST"))
                                                            : at(QStringLiteral("#ARTBST"))).toString();
            else if (key == Kostenstelle)
                text = at(QStringLiteral("#KST")).isNull()
                           ? QString()
                           : at(QStringLiteral("#KSTNR")).toString() + u' ' + at(QStringLiteral("#KSTNAME")).toString();
            else if (key == Vaterobjekt)
                text = at(QStringLiteral("#VATER")).toString();
            else if (key == Lebensdauer)
                text = at(key).isNull() ? QString() : QString::number(qRound64(at(key).toDouble()));
            else if (key == Preis)
                text = at(key).isNull() ? QString() : plainNumber(at(key).toDouble(), 2) + u' ';
            else if (q.position.contains(key))
                text = fieldText(at(key));
            // Appended even when empty or repeated, so that the texts line up with the chosen
            // columns.
            row.values << text;
        }
        out << row;
    }
    return out;
}

QList<EquipmentListRow> EquipmentList::load(const QStringList &keys, const QSet<int> &shownTypes) const
{
    const Query q = query(keys);
    return rowsOf(m_db.rows(q.select + q.from, q.params), q, shownTypes);
}

bool EquipmentList::readsInPortions(const QStringList &keys)
{
    return !keys.isEmpty() && keys.first() == QStringLiteral("AGR_BEZEICHNUNG");
}

// Reads portions along the name index, each starting after the last key of the one before, until
// `wanted` shown items are found. With 200 wanted and three of four items hidden, a portion brings
// about 50, so all four are read. The sort key travels as an extra last column, which `rowsOf`
// does not look at.
QList<EquipmentListRow> EquipmentList::first(const QStringList &keys, const QSet<int> &shownTypes, int wanted) const
{
    const Query q = query(keys);
    const QString select = q.select + u',' + NameKey + q.from;
    // A few portions at most: with most types hidden, the first rows are the few found.
    constexpr int Portions = 4;
    QSet<int> read;
    DbRows rows;
    int shown = 0;
    QVariant after; // the key the last portion ended with; none before the first
    for (int portion = 0; portion < Portions && shown < wanted; ++portion) {
        QString where;
        QVariantList params = q.params;
        // A null key fails every comparison, so after a portion that ended among null keys the
        // next one asks for the keys that are not null. This relies on Firebird putting nulls
        // first in ascending order.
        if (portion > 0) {
            where = after.isNull() ? QStringLiteral(" where ") + NameKey + QStringLiteral(" is not null")
                                   : QStringLiteral(" where ") + NameKey + QStringLiteral(" > ?");
            if (!after.isNull())
                params << after;
        }
        // The row limit is the first placeholder in the statement, ahead of those in the joins.
        params.prepend(wanted);
        // mid(6) cuts off the word "select", which is written anew together with the row limit.
        const DbRows part = m_db.rows(QStringLiteral("select first ?") + select.mid(6) + where
                                          + QStringLiteral(" order by ") + NameKey,
                                      params);
        if (part.isEmpty())
            break;
        const int keyColumn = int(part.first().size()) - 1;
        after = part.last().at(keyColumn);
        // Every item of the last name, which the portion may have cut off.
        QVariantList tieParams = q.params;
        if (!after.isNull())
            tieParams << after;
        DbRows portionRows = part;
        // The next portion takes only greater keys, so ties left out here would be lost: if 230
        // items share a key and the portion ended after 200 of them, this read brings the other
        // 30.
        portionRows += m_db.rows(select + QStringLiteral(" where ") + NameKey
                                     + (after.isNull() ? QStringLiteral(" is null") : QStringLiteral(" = ?")),
                                 tieParams);
        for (const DbRow &r : std::as_const(portionRows)) {
            // The second read returns the portion's own last rows again; the ids keep them from
            // being listed twice.
            if (read.contains(r.at(3).toInt()))
                continue;
            read.insert(r.at(3).toInt());
            rows << r;
            if (shownTypes.contains(r.at(0).toInt()))
                ++shown;
        }
        // A portion shorter than asked for has reached the end of the register.
        if (part.size() < wanted)
            break;
    }
    return rowsOf(rows, q, shownTypes);
}

QList<EquipmentListRow> EquipmentList::rest(const QStringList &keys, const QSet<int> &shownTypes,
                                            const QList<EquipmentListRow> &first) const
{
    QSet<int> listed;
    for (const EquipmentListRow &r : first)
        listed.insert(r.id);
    // Loads the whole list again and drops what is shown already. Matching by id keeps an item
    // renamed between the two reads from appearing twice.
    QList<EquipmentListRow> rows = load(keys, shownTypes);
    rows.removeIf([&listed](const EquipmentListRow &r) { return listed.contains(r.id); });
    return rows;
}

Qt::Alignment EquipmentList::alignment(const QString &key)
{
    if (key == Lebensdauer || key == Preis)
        return Qt::AlignRight | Qt::AlignVCenter;
    if (key == IbsDatum || key == QStringLiteral("PRI_BEZEICHNUNG") || key == QStringLiteral("ZST_BEZEICHNUNG"))
        return Qt::AlignCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

SortStyle EquipmentList::sortStyle(const QString &key)
{
    // The cells hold texts, and as text 1000 would come before 9.
    if (key == Lebensdauer || key == Preis)
        return SortStyle::Number;
    if (key == IbsDatum)
        return SortStyle::Date;
    return SortStyle::Text;
}

QString EquipmentList::caption(int rowCount)
{
    return QStringLiteral("Aggregateliste (") + QString::number(rowCount) + u')';
}

QSet<int> EquipmentList::hiddenTypes(const QStringList &lines)
{
    // A line must match as a whole once trimmed; others are skipped without notice. The result
    // names the hidden types, while `load` takes the shown ones, so a caller has to invert it.
    static const QRegularExpression line(QStringLiteral("^ATPID=(-?\\d+);$"));
    QSet<int> ids;
    for (const QString &l : lines) {
        const auto m = line.match(l.trimmed());
        if (m.hasMatch())
            ids.insert(m.captured(1).toInt());
    }
    return ids;
}

QStringList EquipmentList::filterLines(const QList<int> &hiddenTypes)
{
    QStringList lines;
    for (int id : hiddenTypes)
        lines << QStringLiteral("ATPID=") + QString::number(id) + u';';
    return lines;
}

QList<int> EquipmentList::alignedWidths(const QList<int> &widths, int available)
{
    int summe = 0;
    for (int w : widths)
        summe += w;
    // Also catches an empty list, whose sum is 0, and so protects the division and the access to
    // the last width below.
    if (summe <= 0 || summe >= available)
        return {};
    QList<int> out;
    int total = 0;
    for (int w : widths) {
        out << int(double(available) / summe * w);
        total += out.last();
    }
    // The last column takes what the truncation left over, but no more than fits.
    out.last() += 30;
    total += 30;
    // Three widths of 100 in 1000 pixels become 333 each, 999 in all. The extra 30 make the last
    // one 363 and the sum 1029, and the excess of 29 brings it back to 334.
    if (total > available)
        out.last() = std::max(10, out.last() - (total - available));
    return out;
}
