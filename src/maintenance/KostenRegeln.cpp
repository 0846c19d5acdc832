/*
 * Builds the SQL fragments and reads back the results with which cost evaluations assign items to
 * cost centres and add up order amounts. The centre rule exists twice, as a join with a condition
 * and as a lookup in a set of ids, and both must agree. Text, bound parameters and row positions
 * form one contract: a builder's placeholders, its parameters and its reader's column offsets have
 * to change together.
 */
#include "KostenRegeln.h"

#include "Db.h"
#include "KeptSumTables.h"
#include "ValueRanges.h"

#include <QDateTime>

namespace KostenRegeln {

namespace {

double betrag(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

int KostenstelleVon(const QVariant &agrKstId, const QSet<int> &kostenstellen)
{
    if (agrKstId.isNull())
        return Unbekannt;
    const int id = agrKstId.toInt();
    // With the ids {3, 5}, 5 stays 5, while 7 becomes Unbekannt.
    return kostenstellen.contains(id) ? id : Unbekannt;
}

QSet<int> KostenstellenIds(Db &db)
{
    QSet<int> ids;
    for (const DbRow &r : db.rows(QStringLiteral("select Kst_Id from KstDaten")))
        ids.insert(r.at(0).toInt());
    return ids;
}

QString KostenstelleJoin(const QString &agr)
{
    // The outer join keeps items without a matching centre, with a null kst.Kst_Id; the condition
    // for Unbekannt relies on that null.
    return " left join KstDaten kst on kst.Kst_Id = " + agr + ".Agr_KstId";
}

QString KostenstelleVonSql()
{
    return QStringLiteral("kst.Kst_Id");
}

QString KostenstelleBedingung(int kstId, QVariantList &params, const QString &agr)
{
    if (kstId == Unbekannt)
        return QStringLiteral("kst.Kst_Id is null");
    // The same condition once more on the item's own column, which its index serves: the
    // server does not carry the one on the joined centre over to the items.
    params << kstId << kstId;
    return "kst.Kst_Id = ? and " + agr + ".Agr_KstId = ?";
}

QString ErledigtSql(const QString &wal)
{
    // Nearly every order is done: the date range, not the status, picks the rows.
    return wal + ".Wal_Status + 0 = ?";
}

QString ImZeitraumSql(const QString &spalte)
{
    return spalte + " >= ? and " + spalte + " < ?";
}

QVariantList ZeitraumParameter(const QDate &von, const QDate &bis)
{
    // For 1 to 3 March this binds 1 March 00:00 and 4 March 00:00.
    return {QDateTime(von, QTime(0, 0)), QDateTime(bis.addDays(1), QTime(0, 0))};
}

AuftragsBetraege &AuftragsBetraege::operator+=(const AuftragsBetraege &b)
{
    material += b.material;
    dienstleistungen += b.dienstleistungen;
    intern += b.intern;
    // Once set, the flag stays set, even if later amounts cancel the sums to 0.
    kosten = kosten || b.kosten;
    return *this;
}

QString BetraegeSpaltenSql(const QString &wal)
{
    // BetraegeDesAuftrags reads these five columns by position, so their order must match its
    // arguments.
    return wal + ".Wal_FbErsKosten, " + wal + ".Wal_FbSonKosten, " + wal + ".Wal_FbExtKosten, " + wal
        + ".Wal_FbIntKosten, " + wal + ".Wal_FbTotKosten";
}

AuftragsBetraege BetraegeDesAuftrags(const DbRow &row, int ab)
{
    return BetraegeDesAuftrags(row.at(ab), row.at(ab + 1), row.at(ab + 2), row.at(ab + 3), row.at(ab + 4));
}

AuftragsBetraege BetraegeDesAuftrags(const QVariant &ers, const QVariant &son, const QVariant &ext,
                                     const QVariant &intern, const QVariant &tot)
{
    AuftragsBetraege b{.material = betrag(ers) + betrag(son),
                       .dienstleistungen = betrag(ext),
                       .intern = betrag(intern),
                       .kosten = false};
    // An order is left out of a list only when none of its cost columns holds an amount,
    // whatever its stored total says.
    b.kosten = betrag(ers) != 0 || betrag(son) != 0 || betrag(ext) != 0 || betrag(intern) != 0 || betrag(tot) != 0;
    return b;
}

QString BetraegeSummenSql(QVariantList &params, const QString &wal)
{
    // Each amount with its default: the range's bounds, then 0.
    QString sql = "sum(coalesce(" + ValueRanges::gezaehlt(QStringLiteral("Wal_FbErsKosten"), params, wal + ".Wal_FbErsKosten");
    // Placeholders bind by position, so each default must follow its own column's bounds and
    // precede the next column's. Each column has its own default because null plus a number is
    // null in SQL: 40 beside an empty amount would otherwise drop out of the sum.
    params << 0.0;
    sql += ", ?) + coalesce(" + ValueRanges::gezaehlt(QStringLiteral("Wal_FbSonKosten"), params, wal + ".Wal_FbSonKosten");
    params << 0.0;
    sql += ", ?)), sum(coalesce(" + ValueRanges::gezaehlt(QStringLiteral("Wal_FbExtKosten"), params, wal + ".Wal_FbExtKosten");
    params << 0.0;
    sql += ", ?)), sum(coalesce(" + ValueRanges::gezaehlt(QStringLiteral("Wal_FbIntKosten"), params, wal + ".Wal_FbIntKosten");
    params << 0.0;
    return sql + ", ?))";
}

AuftragsBetraege BetraegeDerSumme(const DbRow &row, int ab)
{
    AuftragsBetraege b{.material = betrag(row.at(ab)),
                       .dienstleistungen = betrag(row.at(ab + 1)),
                       .intern = betrag(row.at(ab + 2)),
                       .kosten = false};
    // The stored total is not among the summed columns, so the flag follows the three sums alone.
    b.kosten = b.material != 0 || b.dienstleistungen != 0 || b.intern != 0;
    return b;
}

QList<QHash<int, AuftragsBetraege>> BetraegeJeKostenstelle(Db &db, const QList<QDate> &grenzen)
{
    const QSet<int> kostenstellen = KostenstellenIds(db);
    QList<QHash<int, AuftragsBetraege>> zeitraeume;
    for (const DbRows &summen : KeptSums::sums(db, KeptSumTables::kostenJeKostenstelle(), grenzen)) {
        QHash<int, AuftragsBetraege> jeStelle;
        // Adds rather than assigns, since several keys can end in one entry: null and a deleted
        // centre 7 both go to Unbekannt.
        for (const DbRow &r : summen)
            jeStelle[KostenstelleVon(r.at(0), kostenstellen)] += BetraegeDerSumme(r, 1);
        // A period without rows still adds an empty hash, because callers match periods by index.
        zeitraeume << jeStelle;
    }
    return zeitraeume;
}

} // namespace KostenRegeln
