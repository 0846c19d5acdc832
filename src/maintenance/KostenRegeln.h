#pragma once

// The two rules that every cost evaluation shares, so that a cost centre's line, its detail,
// its printout and the multi-year planning reconcile with each other and with the books:
// which cost centre an item belongs to, and which amounts a done work order carries.

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>

class Db;
class DbRow;

namespace KostenRegeln {

// The cost centre of items whose Agr_KstId is null, 0 or names a centre that no longer exists.
inline constexpr int Unbekannt = 0;

// The cost centre of an item read with its Agr_KstId, given the ids of all KstDaten rows.
int KostenstelleVon(const QVariant &agrKstId, const QSet<int> &kostenstellen);
// The ids of all KstDaten rows, for KostenstelleVon.
QSet<int> KostenstellenIds(Db &db);

// The same rule in a statement: the join that finds the centre of the items under `agr`
// (alias "kst"), and the expression of the centre's id, null for unknown (read as Unbekannt).
QString KostenstelleJoin(const QString &agr = QStringLiteral("a"));
QString KostenstelleVonSql();
// The condition that keeps the items under `agr` of one centre (Unbekannt: of no valid
// centre); a centre that no longer exists keeps nothing. Appends its parameters to `params`.
QString KostenstelleBedingung(int kstId, QVariantList &params, const QString &agr = QStringLiteral("a"));

// A work order is done with status StatusErledigt, which the caller binds at the place of
// the text; its execution date carries a time of day.
QString ErledigtSql(const QString &wal = QStringLiteral("w"));
// A date range with both ends inclusive, bound as [from 00:00, day after to 00:00): the last
// day counts whatever the time, and a from date after the to date holds nothing.
QString ImZeitraumSql(const QString &spalte);
QVariantList ZeitraumParameter(const QDate &von, const QDate &bis);

// The amounts a done work order carries.
struct AuftragsBetraege
{
    // Spare parts and the other costs of the completion report.
    double material = 0;
    // Services of outside companies.
    double dienstleistungen = 0;
    // Internal costs.
    double intern = 0;
    // Whether any of its cost columns (total included) holds an amount.
    bool kosten = false;

    double summe() const { return material + dienstleistungen + intern; }
    // The planning's spare-part and external costs, and its internal service costs.
    double et() const { return material + dienstleistungen; }
    double dl() const { return intern; }
    AuftragsBetraege &operator+=(const AuftragsBetraege &b);
};

// The cost columns of one order as a statement reads them (five columns), and the amounts
// read back from the row starting at column `ab`.
QString BetraegeSpaltenSql(const QString &wal = QStringLiteral("w"));
AuftragsBetraege BetraegeDesAuftrags(const DbRow &row, int ab);
AuftragsBetraege BetraegeDesAuftrags(const QVariant &ers, const QVariant &son, const QVariant &ext,
                                     const QVariant &intern, const QVariant &tot);

// The amounts of many orders summed in a grouped statement (three columns), and read back;
// an amount past its column's range counts as none (ValueRanges::gezaehlt). The ranges' bounds
// and the sums' defaults for empty amounts are added to `params`, in the order they stand.
QString BetraegeSummenSql(QVariantList &params, const QString &wal = QStringLiteral("w"));
AuftragsBetraege BetraegeDerSumme(const DbRow &row, int ab);

// The amounts of the orders done in each period between consecutive `grenzen` (a day belongs to
// [grenzen[i], grenzen[i + 1])) per cost centre by the rule above, from the sums the database
// keeps per centre and day: a few rows per centre and day, however many orders a site has.
QList<QHash<int, AuftragsBetraege>> BetraegeJeKostenstelle(Db &db, const QList<QDate> &grenzen);

} // namespace KostenRegeln
