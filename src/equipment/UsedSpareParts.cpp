/*
 * Builds the list of spare parts used in a date range and turns its ticked rows into purchase
 * orders. artikel() reads supplier headings and article rows, mitAggregaten() inserts the
 * equipment below each article, and PruefeBestellungen() sets the ticks from the open orders.
 * Bestellen() then works from the rows it is handed and looks up each article's supplier again in
 * its transaction. The two list queries share their join, condition and parameters, so that both
 * cover the same usages.
 */
#include "UsedSpareParts.h"

#include "Db.h"
#include "DmArtDb.h"
#include "PrintJob.h"
#include "RowLocks.h"
#include "SqlInList.h"
#include "ValueRanges.h"
#include "WorkOrderCodes.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr int BestellungOffen = 0;

// The work orders done in the range, with their spare parts. The left join makes the server
// start from the range's work orders (one year of many) instead of every spare part of the
// articles; the inner join on the article drops the work orders without parts again.
const QString UsedParts = QStringLiteral(
    "WalDaten w left join ErsDaten e on e.Ers_WalId = w.Wal_Id join ArtDaten a on e.Ers_ArtId = a.Art_Id ");

// The conditions both queries share: done work orders of the range, articles with a
// supplier (one, when konId is above 0). Nearly every order is done: the status is compared
// as a value, so that the date range alone picks the orders through its index.
QString usageCondition(int konId)
{
    return QStringLiteral("w.Wal_Status + 0 = ? and w.Wal_IstDatum >= ? and w.Wal_IstDatum < ? and a.Art_KonId > ? ")
           + (konId > 0 ? QStringLiteral("and a.Art_KonId = ? ") : QString());
}

// The values must follow the question marks of usageCondition() one for one, the supplier's last
// and only when konId is above 0.
QVariantList usageParams(const QDate &from, const QDate &to, int konId)
{
    // The end is exclusive and lies at the start of the day after: for a range to 31 December the
    // limit is 1 January 00:00, so an order finished at 23:59 still counts.
    QVariantList params{StatusErledigt, QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0)), 0};
    if (konId > 0)
        params << konId;
    return params;
}

} // namespace

QString UsedSpareParts::caption(const QDate &from, const QDate &to)
{
    const QString format = QStringLiteral("dd.MM.yyyy");
    return "Verwendete Ersatzteile vom " + from.toString(format) + " bis " + to.toString(format);
}

QString UsedSpareParts::supplierText(const QString &firma, const QString &zusatz, const QString &strasse,
                                     const QString &plz, const QString &ort)
{
    // With every part filled the text reads like "A B / Weg 1 / 12345 Ort". The slashes belong to
    // the street and vanish with it.
    QString text = firma.isEmpty() ? zusatz : firma + " " + zusatz;
    if (!strasse.isEmpty())
        text += " / " + strasse + " /";
    if (!plz.isEmpty())
        text += " " + plz;
    if (!ort.isEmpty())
        text += " " + ort;
    return text;
}

QList<UsedPartRow> UsedSpareParts::LadeErsatzteile(const QDate &from, const QDate &to, int konId) const
{
    return mitAggregaten(artikel(from, to, konId), from, to, konId);
}

QList<UsedPartRow> UsedSpareParts::artikel(const QDate &from, const QDate &to, int konId) const
{
    // Suppliers of the same name stay apart by their id; suppliers the address register
    // does not know come last.
    // A quantity past its range counts as none.
    QVariantList anzahlBereich, imRest;
    // The quantity expression stands in the query twice, in the select list and in the having
    // clause, and brings its own parameters each time. Two lists keep them apart, because the
    // usage parameters come between them in the statement.
    const QString anzahl = ValueRanges::gezaehlt(QStringLiteral("Ers_Anzahl"), anzahlBereich, QStringLiteral("e.Ers_Anzahl"));
    const QString rest = ValueRanges::gezaehlt(QStringLiteral("Ers_Anzahl"), imRest, QStringLiteral("e.Ers_Anzahl"));
    // Grouping by price gives an article used at two prices two rows. The having clause drops
    // groups whose quantity does not come to more than zero, and the left join keeps articles
    // whose supplier id has no address.
    const DbRows parts = m_db.rows(
        "select p.Art_Id, p.Art_KonId, p.Anzahl, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, a.Art_Einheit, "
        "a.Art_PreisEinheit, k.Kon_Id, k.Kon_Firma, k.Kon_Zusatz, k.Kon_Strasse, k.Kon_Plz, k.Kon_Ort "
        "from (select a.Art_Id, a.Art_KonId, e.Ers_Preis, sum(" + anzahl + ") as Anzahl from " + UsedParts + "where "
        + usageCondition(konId) +
        "group by a.Art_Id, a.Art_KonId, e.Ers_Preis having sum(" + rest + ") > ?) p "
        "join ArtDaten a on a.Art_Id = p.Art_Id left join KonDaten k on k.Kon_Id = p.Art_KonId "
        "order by k.Kon_Id is null, k.Kon_Firma, p.Art_KonId, a.Art_Bezeichnung, p.Art_Id, p.Ers_Preis",
        anzahlBereich + usageParams(from, to, konId) + imRest + QVariantList{0});

    QList<UsedPartRow> rows;
    int lieferant = 0;
    for (const DbRow &r : parts) {
        const int artKonId = r.at(1).toInt();
        // A new heading starts whenever the supplier id changes. This relies on the sort order,
        // which keeps the rows of one supplier together; an empty row goes before every heading
        // but the first.
        if (rows.isEmpty() || artKonId != lieferant) {
            if (!rows.isEmpty())
                rows << UsedPartRow{};
            lieferant = artKonId;
            UsedPartRow kopf;
            kopf.kind = UsedPartRow::Supplier;
            kopf.konId = artKonId;
            // Column 8 is the id from the left-joined register, so null there means that no
            // address was found. Column 1 still holds the article's supplier id, which the heading
            // keeps.
            kopf.bekannt = !r.at(8).isNull();
            kopf.lieferant = kopf.bekannt ? supplierText(r.at(9).toString(), r.at(10).toString(), r.at(11).toString(),
                                                         r.at(12).toString(), r.at(13).toString())
                                          : QStringLiteral("Unbekannt");
            rows << kopf;
        }
        UsedPartRow art;
        art.kind = UsedPartRow::Article;
        art.konId = artKonId;
        art.artId = r.at(0).toInt();
        art.anzahl = r.at(2).toDouble();
        art.bezeichnung = r.at(3).toString();
        art.techBez = r.at(4).toString();
        art.bstNummer = r.at(5).toString();
        art.einheit = r.at(6).toString();
        art.preisEinheit = r.at(7).toDouble();
        rows << art;
    }
    if (rows.isEmpty())
        rows << UsedPartRow{};
    return rows;
}

QList<UsedPartRow> UsedSpareParts::mitAggregaten(const QList<UsedPartRow> &artikel, const QDate &from, const QDate &to,
                                                 int konId) const
{
    // Every usage with its item, grouped in memory by article: each article row of an
    // article (one per price) is followed by all of them.
    QHash<int, QList<UsedPartRow>> usages;
    for (const DbRow &r : m_db.rows("select e.Ers_ArtId, e.Ers_Anzahl, g.Agr_Bezeichnung, g.Agr_BenAdr, g.Agr_Id from "
                                    + UsedParts + "join AgrDaten g on w.Wal_AgrId = g.Agr_Id where " + usageCondition(konId) +
                                    "order by g.Agr_Bezeichnung, g.Agr_Id, e.Ers_Id",
                                    usageParams(from, to, konId))) {
        UsedPartRow row;
        row.kind = UsedPartRow::Equipment;
        row.bezeichnung = r.at(2).toString();
        row.benAdr = r.at(3).toString();
        row.anzahl = r.at(1).toDouble();
        row.agrId = r.at(4).toInt();
        usages[r.at(0).toInt()] << row;
    }
    QList<UsedPartRow> rows;
    rows.reserve(artikel.size());
    for (const UsedPartRow &r : artikel) {
        // Equipment rows already in the list are left out and built anew, so a complete list can
        // be passed in again without doubling them.
        if (r.kind == UsedPartRow::Equipment)
            continue;
        rows << r;
        if (r.kind != UsedPartRow::Article)
            continue;
        // The loop variable is a copy on purpose: the unit comes from the article row and must not
        // change the grouped usages, which a second price row of the article uses again.
        for (UsedPartRow usage : usages.value(r.artId)) {
            usage.einheit = r.einheit;
            rows << usage;
        }
    }
    return rows;
}

void UsedSpareParts::takeTicks(QList<UsedPartRow> &rows, const QList<UsedPartRow> &from)
{
    // The rows are paired by position, not by id: f walks through `from` while both sides skip
    // equipment rows. Both lists must therefore hold the same suppliers and articles in the same
    // order. If `from` ends early, the remaining rows keep what they have.
    qsizetype f = 0;
    for (UsedPartRow &row : rows) {
        if (row.kind == UsedPartRow::Equipment)
            continue;
        while (f < from.size() && from[f].kind == UsedPartRow::Equipment)
            ++f;
        if (f == from.size())
            return;
        row.checked = from[f].checked;
        row.bestellt = from[f].bestellt;
        ++f;
    }
}

void UsedSpareParts::PruefeBestellungen(QList<UsedPartRow> &rows) const
{
    QSet<int> offen;
    QHash<int, double> bestellt;
    QVariantList p;
    const QString anzahl = ValueRanges::gezaehlt(QStringLiteral("Bat_Anzahl"), p, QStringLiteral("t.Bat_Anzahl"));
    // The left join keeps open orders without lines. They come back with a null article, which
    // still marks the supplier as having an open order but adds no quantity.
    for (const DbRow &r : m_db.rows("select b.Bst_KonId, t.Bat_ArtId, sum(" + anzahl + ") from BstDaten b "
                                    "left join BatDaten t on t.Bat_BstId = b.Bst_Id where b.Bst_Status = ? "
                                    "group by b.Bst_KonId, t.Bat_ArtId",
                                    p + QVariantList{BestellungOffen})) {
        offen.insert(r.at(0).toInt());
        // The query groups by supplier as well, so an article can come back several times: 3 on
        // one supplier's orders and 2 on another's add up to 5.
        if (!r.at(1).isNull())
            bestellt[r.at(1).toInt()] += r.at(2).toDouble();
    }
    for (UsedPartRow &row : rows) {
        switch (row.kind) {
        case UsedPartRow::Supplier:
            row.checked = !offen.contains(row.konId);
            break;
        case UsedPartRow::Article: {
            const auto it = bestellt.constFind(row.artId);
            // No value means that the article is on no open order, which differs from an ordered
            // quantity of 0: hint() stays empty only for the former.
            row.bestellt = it == bestellt.cend() ? std::nullopt : std::optional<double>(*it);
            // With 5 on order, a row with 8 used is ticked and a row with 5 is not.
            row.checked = !row.bestellt || row.anzahl > *row.bestellt;
            break;
        }
        default:
            break;
        }
    }
}

void UsedSpareParts::setChecked(QList<UsedPartRow> &rows, int row, bool checked)
{
    if (row < 0 || row >= rows.size())
        return;
    rows[row].checked = checked;
    if (rows[row].kind != UsedPartRow::Supplier)
        return;
    // The walk ends at the next heading or the end of the list. Equipment and empty rows in
    // between keep their state.
    for (int r = row + 1; r < rows.size() && rows[r].kind != UsedPartRow::Supplier; ++r)
        if (rows[r].kind == UsedPartRow::Article)
            rows[r].checked = checked;
}

QString UsedSpareParts::hint(const UsedPartRow &row)
{
    if (row.kind != UsedPartRow::Article || !row.bestellt)
        return {};
    return printQuantity(*row.bestellt) + " " + row.einheit + " in offener Bestellung";
}

double UsedSpareParts::Bestellen(const QList<UsedPartRow> &rows) const
{
    struct Wunsch
    {
        int artId;
        double anzahl;
    };
    QList<Wunsch> wuensche;
    QVariantList ids;
    QSet<int> seen;
    for (const UsedPartRow &r : rows)
        if (r.kind == UsedPartRow::Article && r.checked && r.anzahl > 0) {
            wuensche << Wunsch{r.artId, r.anzahl};
            // Each ticked row stays a wish of its own, while the id list for the supplier query
            // holds an article once, even if it is ticked at two prices.
            if (!seen.contains(r.artId)) {
                seen.insert(r.artId);
                ids << r.artId;
            }
        }
    if (wuensche.isEmpty())
        return 0;

    // Suppliers, orders and locks are built inside the function passed in, so each run of it
    // starts from fresh data. The wishes outside are only read.
    return m_db.retrying([&](Tx &tx) {
        // The supplier as the article has him now, not as the list was loaded; one who is not
        // in the register cannot be ordered from, as one the article never had.
        QHash<int, int> lieferantVon;
        // The ids go out in portions of at most IdsPerInList, and the number of marks follows the
        // portion's real size, as the last one may be shorter.
        for (qsizetype i = 0; i < ids.size(); i += IdsPerInList) {
            const QVariantList portion = ids.mid(i, IdsPerInList);
            // The inner join returns only articles whose supplier is in the register. Articles
            // missing from lieferantVon get no order below and do not count in the returned sum.
            for (const DbRow &r : tx.rows("select a.Art_Id, a.Art_KonId from ArtDaten a join KonDaten k on k.Kon_Id = a.Art_KonId"
                                          " where a.Art_KonId > ? and a.Art_Id in (" + sqlMarks(portion.size()) + ")",
                                          QVariantList{0} + portion))
                lieferantVon.insert(r.at(0).toInt(), r.at(1).toInt());
        }
        struct Auftrag
        {
            int konId;
            int artId;
            double anzahl;
        };
        QList<Auftrag> auftraege;
        for (const Wunsch &w : wuensche)
            if (lieferantVon.contains(w.artId))
                auftraege << Auftrag{lieferantVon.value(w.artId), w.artId, w.anzahl};
        // The suppliers, the articles, the suppliers' open orders and their lines of the
        // articles are locked before the first line is written, in the lock order, as every
        // workstation locks them, so that two workstations ordering do not deadlock.
        std::stable_sort(auftraege.begin(), auftraege.end(), [](const Auftrag &a, const Auftrag &b) {
            // Supplier first, then article: (2, 9) comes before (3, 1). Rows of one article at
            // different prices compare equal and keep their list order.
            return std::pair(a.konId, a.artId) < std::pair(b.konId, b.artId);
        });
        RowLocks locks;
        for (const Auftrag &a : auftraege) {
            locks.add(QStringLiteral("KonDaten"), a.konId).add(QStringLiteral("ArtDaten"), a.artId);
            locks.addFound(tx, QStringLiteral("BstDaten"), "select Bst_Id from BstDaten where Bst_KonId = ? and Bst_Status = ?",
                           {a.konId, 0});
            locks.addFound(tx, QStringLiteral("BatDaten"),
                           "select b.Bat_Id from BatDaten b join BstDaten o on o.Bst_Id = b.Bat_BstId "
                           "where o.Bst_KonId = ? and o.Bst_Status = ? and b.Bat_ArtId = ?",
                           {a.konId, 0, a.artId});
        }
        locks.take(tx);
        double summe = 0;
        for (const Auftrag &a : auftraege) {
            TDBArt::ArtBestellen(tx, a.konId, a.artId, a.anzahl);
            summe += a.anzahl;
        }
        return summe;
    });
}

QList<int> UsedSpareParts::columnWidths(int gridWidth, const QList<int> &natural)
{
    QList<int> widths = natural;
    int sum = 0;
    for (int w : natural)
        sum += w;
    // The check for a positive sum also avoids a division by zero when there are no columns or all
    // widths are 0.
    if (sum > 0 && gridWidth > sum) {
        const double f = double(gridWidth) / sum;
        sum = 0;
        for (int &w : widths) {
            // The extra pixel outweighs any rounding down, so the widened columns always come out
            // slightly too wide and the description column takes up the excess. Nine columns of
            // 100 in a grid of 1800 become 201 each, 1809 together, and column 3 shrinks by 9 to
            // 192.
            w = int(std::lround(w * f)) + 1;
            sum += w;
        }
    }
    constexpr int Beschreibung = 3;
    constexpr int Mindestens = 50;
    // In a grid of 800, nine columns of 100 are 100 too wide. Column 3 stops at 50, so the total
    // stays at 850 and still exceeds the grid.
    if (widths.size() > Beschreibung && sum > gridWidth && widths[Beschreibung] > Mindestens)
        widths[Beschreibung] = std::max(Mindestens, widths[Beschreibung] - (sum - gridWidth));
    return widths;
}
