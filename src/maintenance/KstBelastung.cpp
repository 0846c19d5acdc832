/*
 * Builds the lines of the cost-centre summary and of one centre's detail as lists of KstZeile, and
 * turns such a list into the text lines for printing. Each view enters through a public method
 * that opens a snapshot and hands over to a private reading method, which runs the statements and
 * adds up amounts while it appends lines. The summary takes purchases from kept sums, the detail
 * from single items, so a change to the purchase rule has to reach both. Both lists end with their
 * Summe line, and the printouts rely on that place.
 */
#include "KstBelastung.h"

#include "NumberFormat.h"
#include "Db.h"
#include "KeptSumTables.h"
#include "VarGlobal.h"
#include "WorkOrderRules.h"

#include <QHash>
#include <QSet>

using namespace KostenRegeln;

namespace {

// Commissioning in the range, or no commissioning date at all when such items count always.
QString gekauftSql(bool ohneIbs)
{
    // The outer brackets hold the `or` together, because the callers join this condition to others
    // with `and`; without them an undated item would pass whatever its price or centre.
    return "(" + ImZeitraumSql(QStringLiteral("a.Agr_IbsDatum"))
        + (ohneIbs ? QStringLiteral(" or a.Agr_IbsDatum is null") : QString()) + ")";
}

// What counts as a new purchase in the detail, and in the sums the database keeps for the
// summary: an item with a purchase price above zero that was bought in the range.
QString neubeschaffungSql(bool ohneIbs)
{
    return "a.Agr_Preis > ? and " + gekauftSql(ohneIbs);
}

// Values in the order of the placeholders in neubeschaffungSql: the price limit 0 first, then the
// range.
QVariantList neubeschaffungParameter(const KstAuswahl &a)
{
    return QVariantList{0} + ZeitraumParameter(a.von, a.bis);
}

// A null from the left join reads as an empty string, so an item without a name in the tree falls
// back to its own Agr_BenAdr even when `ausBaum` is set.
QString msrNummer(const DbRow &r, bool ausBaum)
{
    const QString lbn = r.value("Lbn_Bezeichnung").toString();
    return ausBaum && !lbn.isEmpty() ? lbn : r.value("Agr_BenAdr").toString();
}

KstZeile kopf(const DbRow &r, bool msrAusBaum)
{
    return {.art = KstZeile::Art::Kopf,
            .name = r.value("Agr_Bezeichnung").toString(),
            .nummer = msrNummer(r, msrAusBaum),
            .werte = false,
            .neu = 0,
            .betraege = {},
            .total = 0};
}

// The price fills both `neu` and `total`, so a price of 500 shows 500 in both columns. A null date
// turns invalid and gives the text for an unknown one.
KstZeile ersteinsatz(const DbRow &r)
{
    const QDateTime ibs = r.value("Agr_IbsDatum").toDateTime();
    const double preis = r.value("Agr_Preis").toDouble();
    return {.art = KstZeile::Art::Ersteinsatz,
            .name = QStringLiteral("  Ersteinsatz des Aggregates "),
            .nummer = ibs.isValid() ? "  IBS " + ibs.date().toString(QStringLiteral("dd.MM.yyyy"))
                                    : QStringLiteral("  IBS unbekannt"),
            .werte = true,
            .neu = preis,
            .betraege = {},
            .total = preis};
}

KstZeile leer()
{
    return {};
}

// One line per centre, the unknown centre's and the grand total; without `werte` the lines
// name the centres and leave their amounts empty.
QList<KstZeile> uebersichtZeilen(const DbRows &stellen, const QHash<int, double> &neu,
                                 const QHash<int, AuftragsBetraege> &betraege, const KstAuswahl &a, bool werte)
{
    QList<KstZeile> zeilen;
    KstZeile summe{.art = KstZeile::Art::Summe, .name = QStringLiteral("SUMME ALLER KOSTENSTELLEN"), .nummer = {},
                   .werte = werte, .neu = 0, .betraege = {}, .total = 0};
    // Appends one centre's line with a spacer and carries its amounts into the grand total. An id
    // missing from a hash yields zeros, so a centre without costs still gets its line. Purchases
    // fill `neu` in either case but enter the total only when `a.neu` is set: orders of 300 and
    // purchases of 500 give 800 with it, 300 without.
    auto linie = [&](const QString &name, int id) {
        KstZeile z{.art = KstZeile::Art::Kopf,
                   .name = name,
                   .nummer = {},
                   .werte = werte,
                   .neu = neu.value(id),
                   .betraege = betraege.value(id),
                   .total = 0};
        z.total = z.betraege.summe() + (a.neu ? z.neu : 0);
        summe.neu += z.neu;
        summe.betraege += z.betraege;
        summe.total += z.total;
        zeilen << z << leer();
    };
    for (const DbRow &r : stellen)
        linie(" " + r.at(1).toString() + " / " + r.at(2).toString(), r.at(0).toInt());
    linie(QStringLiteral(" Kostenstelle Unbekannt"), Unbekannt);
    zeilen << summe;
    return zeilen;
}

} // namespace

// Ersteinsatz and Leer have no mark here; Druckzeilen gives Ersteinsatz its own for print.
QString KstZeile::marke() const
{
    switch (art) {
    case Art::Kopf:
        return QStringLiteral("S+");
    case Art::Auftrag:
        return QStringLiteral("S");
    case Art::Summe:
        return QStringLiteral("S++");
    default:
        return {};
    }
}

QList<KstWahl> KstBelastung::Kostenstellen() const
{
    QList<KstWahl> wahl{{QStringLiteral("alle Kostenstellen"), -1}, {QStringLiteral("* unbekannte Kostenstelle"), Unbekannt}};
    for (const DbRow &r : m_db.rows("select Kst_Id, Kst_Nummer, Kst_Name from KstDaten order by Kst_Nummer, Kst_Name"))
        wahl << KstWahl{r.at(1).toString() + " / " + r.at(2).toString(), r.at(0).toInt()};
    return wahl;
}

QString KstBelastung::TitelUebersicht(const QDate &von, const QDate &bis)
{
    return "IST-Belastungen pro Kostenstelle vom " + von.toString(QStringLiteral("dd.MM.yyyy")) + " bis "
        + bis.toString(QStringLiteral("dd.MM.yyyy")) + " (Alle Kostenstellen)";
}

QString KstBelastung::TitelDetail(const QDate &von, const QDate &bis, const QString &kostenstelle)
{
    return "IST-Belastungen vom " + von.toString(QStringLiteral("dd.MM.yyyy")) + " bis "
        + bis.toString(QStringLiteral("dd.MM.yyyy")) + " Kostenstelle : " + kostenstelle;
}

QList<KstZeile> KstBelastung::Uebersicht(const KstAuswahl &a, const Vorab &vorab) const
{
    return m_db.snapshot([&](Tx &) { return uebersichtLesen(a, vorab); });
}

QList<KstZeile> KstBelastung::Detail(int kstId, const KstAuswahl &a) const
{
    return m_db.snapshot([&](Tx &) { return detailLesen(kstId, a); });
}

QList<KstZeile> KstBelastung::uebersichtLesen(const KstAuswahl &a, const Vorab &vorab) const
{
    const DbRows stellen = m_db.rows("select Kst_Id, Kst_Nummer, Kst_Name from KstDaten order by Kst_Nummer");
    // The early lines come from the same function as the final ones, with empty hashes, so both
    // lists agree in length and order and a row keeps its place when the amounts arrive.
    if (vorab)
        vorab(uebersichtZeilen(stellen, {}, {}, a, false));
    const QHash<int, AuftragsBetraege> betraege = BetraegeJeKostenstelle(m_db, {a.von, a.bis.addDays(1)}).value(0);
    // The purchases by the same rule as the detail's, from the sums the database keeps per
    // centre and commissioning day.
    const KeptSumTable &preise = KeptSumTables::neubeschaffungenJeKostenstelle();
    DbRows gekauft = KeptSums::sums(m_db, preise, {a.von, a.bis.addDays(1)}).value(0);
    // Undated purchases belong to no commissioning day and need their own read; this is the
    // counterpart of the `is null` branch in gekauftSql.
    if (a.ohneIbs)
        gekauft += KeptSums::sumsWithoutDay(m_db, preise);
    QSet<int> kostenstellen;
    for (const DbRow &r : stellen)
        kostenstellen.insert(r.at(0).toInt());
    // Added up, not assigned, because a centre can have a dated and an undated row: 1000 and 200
    // make 1200.
    QHash<int, double> neu;
    for (const DbRow &r : gekauft)
        neu[KostenstelleVon(r.at(0), kostenstellen)] += r.at(1).toDouble();
    return uebersichtZeilen(stellen, neu, betraege, a, true);
}

QList<KstZeile> KstBelastung::detailLesen(int kstId, const KstAuswahl &a) const
{
    QVariantList pk;
    // Puts the values for `stelle` into `pk`. The condition stands first in both where clauses, so
    // `pk` leads both parameter lists.
    const QString stelle = KostenstelleBedingung(kstId, pk);
    const QString agrSpalten = QStringLiteral("a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr, a.Agr_IbsDatum, a.Agr_Preis, "
                                              "l.Lbn_Bezeichnung");
    const QString lbn = QStringLiteral(" left join LbnDaten l on l.Lbn_Id = a.Agr_Id");

    DbRows gekauft;
    QHash<int, int> offen; // purchase row by item id, while its first-use line is not shown
    if (a.neu) {
        gekauft = m_db.rows("select " + agrSpalten + " from AgrDaten a" + KostenstelleJoin() + lbn + " where " + stelle
                                + " and " + neubeschaffungSql(a.ohneIbs) + " order by a.Agr_BenAdr, a.Agr_Bezeichnung, a.Agr_Id",
                            pk + neubeschaffungParameter(a));
        for (int i = 0; i < gekauft.size(); ++i)
            offen.insert(gekauft.at(i).value("Agr_Id").toInt(), i);
    }
    // Agr_Id in the sort keeps an item's orders together. Two items with equal address and name
    // would otherwise mix by Wal_Referenz, and the loop below would open their headers again and
    // again.
    const DbRows auftraege = m_db.rows(
        "select " + agrSpalten + ", w.Wal_Bezeichnung, w.Wal_Referenz, w.Wal_Herkunft, " + BetraegeSpaltenSql()
            + " from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId" + KostenstelleJoin() + lbn + " where " + stelle
            + " and " + ErledigtSql() + " and " + ImZeitraumSql(QStringLiteral("w.Wal_IstDatum"))
            + " order by a.Agr_BenAdr, a.Agr_Bezeichnung, a.Agr_Id, w.Wal_Referenz",
        pk + QVariantList{StatusErledigt} + ZeitraumParameter(a.von, a.bis));

    QList<KstZeile> zeilen;
    KstZeile summe{.art = KstZeile::Art::Summe, .name = QStringLiteral("SUMME KOSTENSTELLE :"), .nummer = {},
                   .werte = true, .neu = 0, .betraege = {}, .total = 0};
    // Opens an item's group from a row of either query, as both select `agrSpalten`. Removing the
    // entry from `offen` ensures that a purchase is shown and added up only once.
    auto gruppe = [&](const DbRow &r) {
        if (!zeilen.isEmpty())
            zeilen << leer();
        zeilen << kopf(r, a.msrAusBaum);
        const auto it = offen.constFind(r.value("Agr_Id").toInt());
        if (it == offen.constEnd())
            return;
        const KstZeile e = ersteinsatz(gekauft.at(*it));
        summe.neu += e.neu;
        zeilen << e;
        offen.erase(it);
    };
    int agrId = -1;
    for (const DbRow &r : auftraege) {
        // Six item columns and three order columns come before those of BetraegeSpaltenSql, so the
        // amounts start at index 9; a column added ahead of them shifts this number.
        const AuftragsBetraege b = BetraegeDesAuftrags(r, 9);
        // Skipped before the header is written, so an item having only such orders gets no empty
        // group; if it was bought in the range, the last loop still lists it.
        if (!b.kosten)
            continue;
        if (r.value("Agr_Id").toInt() != agrId) {
            agrId = r.value("Agr_Id").toInt();
            gruppe(r);
        }
        const bool stoerung = r.value("Wal_Herkunft").toInt() == 11;
        zeilen << KstZeile{.art = KstZeile::Art::Auftrag,
                           .name = "  " + r.value("Wal_Bezeichnung").toString(),
                           .nummer = (stoerung ? QStringLiteral("  STO ") : QStringLiteral("  WAT "))
                               + r.value("Wal_Referenz").toString(),
                           .werte = true,
                           .neu = 0,
                           .betraege = b,
                           .total = b.summe()};
        summe.betraege += b;
    }
    // Items bought in the range without a done order follow all order groups.
    for (const DbRow &r : gekauft)
        if (offen.contains(r.value("Agr_Id").toInt()))
            gruppe(r);
    // Without `a.neu` no purchases were read and `summe.neu` is 0, so no case distinction is
    // needed as in the summary.
    summe.total = summe.neu + summe.betraege.summe();
    zeilen << leer() << summe;
    return zeilen;
}

QStringList KstBelastung::Druckzeilen(const QList<KstZeile> &zeilen)
{
    QStringList druck;
    for (const KstZeile &z : zeilen) {
        // Lines without values give empty texts and not "0", and the printouts leave empty amounts
        // out.
        const auto zahl = [&](double v) { return z.werte ? formatZahl(v, 2) : QString(); };
        const QString marke = z.art == KstZeile::Art::Ersteinsatz ? QStringLiteral("S") : z.marke();
        druck << QStringList{z.name,
                             z.nummer,
                             zahl(z.neu),
                             zahl(z.betraege.material),
                             zahl(z.betraege.dienstleistungen),
                             zahl(z.betraege.intern),
                             zahl(z.total),
                             marke}
                     .join('~');
    }
    return druck;
}
