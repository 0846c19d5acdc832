/*
 * Finds the orders of the picking list, works out the spare parts they need and copies both to the
 * print form. The dialog first gets the orders from RslAuftraege() and then passes the ticked ids
 * to RslErsatzteile(). There the ids are queried in portions, so the needs and the withdrawals are
 * first collected over all portions; only then is each need split into withdrawn and reserved rows
 * and the result sorted. RslDruckUebergabe() receives these finished lists and does no further
 * calculation.
 */
#include "WalRslListe.h"

#include "Db.h"
#include "Money.h"
#include "PrintJob.h"
#include "PrnLbDialog.h"
#include "SqlInList.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "WorkOrderRules.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace {

// Information entries are no work to pick material for: only origins below it count.

QString rslDatumText(const QDate &d)
{
    QString f = FmtSettings.dateFormat(QLocale::ShortFormat);
    // Gives the year four digits: "dd.MM.yy" becomes "dd.MM.yyyy". Without the test, a format that
    // already has "yyyy" would end up with eight, as both its pairs would be replaced.
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return d.isValid() ? FmtSettings.toString(d, f) : QString();
}

} // namespace

QList<RslAuftrag> RslAuftraege(Db &db, int typ, bool offen, bool grpAktiv)
{
    // An order must have its AgrDaten row to be listed. A missing priority or staff member only
    // leaves that text empty, thanks to the left joins.
    QString sql = QStringLiteral(
        "select w.Wal_Id, w.Wal_Herkunft, w.Wal_IstDatum, w.Wal_Bezeichnung, w.Wal_Referenz, a.Agr_Bezeichnung,"
        " a.Agr_BenAdr, p.Wpr_Bezeichnung, m.Mab_Name"
        " from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId"
        " left join WprDaten p on p.Wpr_Id = w.Wal_WprId"
        " left join MabDaten m on m.Mab_Id = w.Wal_MabId"
        " where w.Wal_Herkunft < ?");
    QVariantList params{HerkunftInformation};
    // The values are bound in the order their placeholders are appended, so each condition and its
    // parameters have to be extended together: one status for open orders, two otherwise.
    sql += offen ? QStringLiteral(" and w.Wal_Status = ?") : QStringLiteral(" and w.Wal_Status in (?, ?)");
    params += offen ? QVariantList{StatusOffen} : QVariantList{StatusGeplant, StatusGedruckt};
    // With typ 7 the list is limited to department 7 if grpAktiv is set, else to staff member 7.
    // With 0 no condition is added.
    if (typ > 0) {
        sql += grpAktiv ? QStringLiteral(" and a.Agr_GrpId = ?") : QStringLiteral(" and w.Wal_MabId = ?");
        params << typ;
    }
    sql += QStringLiteral(" order by w.Wal_Id");
    QList<RslAuftrag> result;
    for (const DbRow &r : db.rows(sql, params)) {
        // The positions follow the select list above; a column inserted there shifts the ones
        // after it.
        RslAuftrag a;
        a.walId = r.at(0).toInt();
        a.herkunft = r.at(1).toInt();
        a.istDatum = r.at(2).toDate();
        a.bezeichnung = r.at(3).toString();
        a.referenz = r.at(4).toString();
        a.aggregat = r.at(5).toString();
        a.benAdr = r.at(6).toString();
        a.prioritaet = r.at(7).toString();
        a.bearbeiter = r.at(8).toString();
        result << a;
    }
    return result;
}

QList<RslTeil> RslErsatzteile(Db &db, const QList<int> &walIds)
{
    struct Gruppe
    {
        RslTeil teil;
        // The article's own price, a fallback for when the order rows carry none.
        double artPreis = 0;
    };
    // Keyed by article and stock item (0: no stock item), summed over the id chunks.
    QMap<QPair<int, int>, Gruppe> gruppen;
    QHash<int, QList<RslTeil>> entnahmen; // by stock item, in location order
    forIdPortions(walIds, [&](const QString &in, const QVariantList &params) {
        // A quantity past its range counts as none.
        QVariantList anzahlBereich;
        // The call puts the values its expression needs into anzahlBereich. The expression stands
        // in the select list, ahead of the ids, so these values are also bound first.
        const QString anzahl =
            ValueRanges::gezaehlt(QStringLiteral("Ers_Anzahl"), anzahlBereich, QStringLiteral("e.Ers_Anzahl"));
        // The price is not part of the grouping; the highest one is taken, so different prices do
        // not split an article into several rows.
        const DbRows rows = db.rows(
            "select a.Art_Id, l.Lag_Id, sum(" + anzahl
                + "), max(e.Ers_Preis), a.Art_Einheit,"
                  " a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, a.Art_PreisEinheit, k.Kon_Firma"
                  " from ErsDaten e join ArtDaten a on a.Art_Id = e.Ers_ArtId"
                  " left join LagDaten l on l.Lag_ArtId = a.Art_Id"
                  " left join KonDaten k on k.Kon_Id = a.Art_KonId"
                  " where e.Ers_WalId in ("
                + in
                + ") and a.Art_Id > ?"
                  " group by a.Art_Id, l.Lag_Id, a.Art_Einheit, a.Art_Bezeichnung, a.Art_TechBez,"
                  " a.Art_BstNummer, a.Art_PreisEinheit, k.Kon_Firma",
            anzahlBereich + params + QVariantList{0});
        for (const DbRow &r : rows) {
            // An article without a stock item has a null Lag_Id, which reads as 0.
            const QPair<int, int> key{r.at(0).toInt(), r.at(1).toInt()};
            Gruppe &g = gruppen[key];
            g.teil.artId = key.first;
            g.teil.lagId = key.second;
            g.teil.lager = key.second > 0;
            // The same key can return in a later portion: 3 from the first and 2 from the second
            // make 5. The price is carried on as the maximum in the same way, while the texts are
            // simply set again.
            g.teil.anzahl += r.at(2).toDouble();
            g.teil.preis = std::max(g.teil.preis, r.at(3).toDouble());
            g.teil.einheit = r.at(4).toString();
            g.teil.artikel = r.at(5).toString();
            g.teil.techBez = r.at(6).toString();
            g.teil.bstNummer = r.at(7).toString();
            g.artPreis = r.at(8).toDouble();
            g.teil.lieferant = r.at(9).toString();
        }
        QVariantList ausBereich;
        const QString ausgebucht =
            ValueRanges::gezaehlt(QStringLiteral("LLI_AnzAus"), ausBereich, QStringLiteral("i.LLI_AnzAus"));
        // What was already withdrawn for these orders, one row per stock item and storage
        // location.
        const DbRows aus = db.rows(
            "select l.Lag_Id, i.LLI_LasId, o.Lao_Bezeichnung, sum(" + ausgebucht
                + ") from LLIDaten i join LagDaten l on l.Lag_Id = i.LLI_LagId"
                  " left join LasDaten s on s.Las_Id = i.LLI_LasId"
                  " left join LaoDaten o on o.Lao_Id = s.Las_LaoId"
                  " where i.LLI_WalId in ("
                + in
                + ") group by l.Lag_Id, i.LLI_LasId, o.Lao_Bezeichnung"
                  " order by l.Lag_Id, i.LLI_LasId",
            ausBereich + params);
        for (const DbRow &r : aus) {
            QList<RslTeil> &liste = entnahmen[r.at(0).toInt()];
            const int lasId = r.at(1).toInt();
            // A location met in an earlier portion gets its quantity added instead of a second
            // entry.
            auto it = std::find_if(liste.begin(), liste.end(), [&](const RslTeil &t) { return t.lagId == lasId; });
            if (it == liste.end()) {
                RslTeil t;
                t.lagId = lasId; // the location, until the row takes its article's data
                t.lagerort = r.at(2).toString();
                liste << t;
                // Appending can move the list's storage, so the iterator is fetched anew.
                it = liste.end() - 1;
            }
            it->anzahl += r.at(3).toDouble();
        }
    });

    QList<RslTeil> result;
    for (Gruppe &g : gruppen) {
        // If no order row has a price, the article's is used: 0 with an article price of 4.50
        // becomes 4.50.
        if (g.teil.preis == 0 && g.artPreis > 0)
            g.teil.preis = g.artPreis;
        // Without a stock item there are no withdrawals to set against the need, so the total is
        // the only row.
        if (!g.teil.lager) {
            result << g.teil;
            continue;
        }
        // Splits the need. For 5 needed, with 2 taken from one location and 1 from another, the
        // rows are 2, 1 and a reserved 2. Without withdrawals all 5 are reserved.
        double rest = g.teil.anzahl;
        for (const RslTeil &e : entnahmen.value(g.teil.lagId)) {
            // A withdrawal sum of zero or less makes no row and leaves the rest as it is.
            if (e.anzahl <= 0)
                continue;
            // Starts from the article's data, which also puts the stock item's id back into lagId;
            // only quantity and location come from the withdrawal.
            RslTeil t = g.teil;
            t.anzahl = e.anzahl;
            t.lagerort = e.lagerort;
            result << t;
            rest -= e.anzahl;
        }
        // If 6 were taken for a need of 5, the rest is -1 and no reserved row appears.
        if (rest > 0) {
            RslTeil t = g.teil;
            t.anzahl = rest;
            t.lagerort = QStringLiteral("Reserviert");
            t.reserviert = true;
            result << t;
        }
    }
    // The sort must be stable: rows with the same article text keep the order they were built in,
    // so the locations stay together with their reserved row last.
    std::stable_sort(result.begin(), result.end(), [](const RslTeil &a, const RslTeil &b) {
        if (a.lager != b.lager)
            return a.lager;
        return QString::localeAwareCompare(a.artikel, b.artikel) < 0;
    });
    return result;
}

QString RslTypText(int herkunft)
{
    return herkunft == 11 ? QStringLiteral("ST") : QStringLiteral("WT");
}

QString RslPreisText(double preis)
{
    return FmtSettings.currencySymbol() + QStringLiteral("  ") + Money::of(preis).text() + QStringLiteral("   ");
}

void RslDruckUebergabe(const QList<RslAuftrag> &auftraege, const QList<RslTeil> &teile)
{
    // PrnLbDlg is used without a test and so must exist before the call. Both grids are cleared
    // first, or rows of an earlier printout would stay in them.
    StringGrid &dat = PrnLbDlg->SgDat;
    dat.clear();
    dat.setColumnCount(9);
    // Nine headings for nine cells per order; the last has no text and stands over the order id.
    dat.appendRow({QStringLiteral("Typ"), QStringLiteral("Priorität"), QStringLiteral("Ist-Datum"),
                   QStringLiteral(" Wartung/Störung"), QStringLiteral(" Aggregat"), QStringLiteral(" MSR-Nr."),
                   QStringLiteral(" Bearbeiter"), QStringLiteral(" Refernznummer"), QString()});
    for (const RslAuftrag &a : auftraege)
        dat.appendRow({RslTypText(a.herkunft), a.prioritaet, rslDatumText(a.istDatum),
                       a.bezeichnung, a.aggregat, a.benAdr, a.bearbeiter, a.referenz, QString::number(a.walId)});

    StringGrid &sg = PrnLbDlg->Sg;
    sg.clear();
    sg.setColumnCount(12);
    sg.appendRow({QStringLiteral("Anzahl"), QStringLiteral("Einheit"), QStringLiteral("Lager"),
                  QStringLiteral(" Lagerorte"), QStringLiteral(" Artikelbezeichnung"),
                  QStringLiteral(" Artikelnummer/Typ "), QStringLiteral(" Bestellnummer"), QStringLiteral(" Lieferant"),
                  QStringLiteral("Einheitspreis"), QString(), QString(), QString()});
    // The cells match the dialog's parts list column by column. The eleventh is filled only for a
    // reserved row, which marks it as such in the print data.
    for (const RslTeil &t : teile)
        sg.appendRow({printAmount(t.anzahl), t.einheit, t.lager ? QStringLiteral("JA") : QStringLiteral("NEIN"),
                      t.lagerort, t.artikel, t.techBez, t.bstNummer, t.lieferant, RslPreisText(t.preis),
                      QString::number(t.artId), t.reserviert ? printAmount(t.anzahl) : QString(),
                      QString::number(t.lagId)});
}
