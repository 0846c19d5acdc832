/*
 * Shows old or unwanted maintenance data and then deletes it or hands it on. The reading methods
 * query the database directly and return plain lists or summaries for display; the changing ones
 * run their statements in a lambda given to m_db.retrying, so a lambda must be able to run again
 * from its start. The object keeps nothing between calls but the database reference, so what the
 * user saw comes back as arguments: a summary, ids or a flag. Changes that touch several tables
 * lock their rows in the common order before writing.
 */
#include "DatabaseCleanup.h"

#include "Clock.h"
#include "Db.h"
#include "RowLocks.h"
#include "WorkOrderDelete.h"
#include "WorkOrderRules.h"

#include <algorithm>

namespace {

// Table and column names can't be bound as SQL parameters, so they are put into the statement text
// with arg(). They must stay fixed literals from tabelleVon() and never come from input.
struct ArchivTabelle
{
    QString tabelle;
    QString id;
    QString datum;
};

ArchivTabelle tabelleVon(Archiv archiv)
{
    // Whatever is not Zaehlwerte ends up at the absences, so a further history needs its own
    // branch here. Absences go by their end: one that runs from the 20th to the 30th stays when
    // the cut-off is the 25th.
    if (archiv == Archiv::Zaehlwerte)
        return {QStringLiteral("ZwaDaten"), QStringLiteral("Zwa_Id"), QStringLiteral("Zwa_Datum")};
    return {QStringLiteral("AbsDaten"), QStringLiteral("Abs_Id"), QStringLiteral("Abs_Ende")};
}

} // namespace

const QList<AlterStufe> &altersStufen()
{
    // Built once, so the returned reference stays valid for the whole run. Years are plain
    // multiples of 365 days, leap days ignored, and the 0 of the first entry makes altbestand()
    // leave the cut-off unset.
    static const QList<AlterStufe> stufen{
        {QStringLiteral("keine"), 0},           {QStringLiteral("älter 2 Jahre"), 730},
        {QStringLiteral("älter 1 Jahr"), 365},  {QStringLiteral("älter 180 Tage"), 180},
        {QStringLiteral("älter 90 Tage"), 90},  {QStringLiteral("älter 60 Tage"), 60},
        {QStringLiteral("älter 30 Tage"), 30},  {QStringLiteral("älter 14 Tage"), 14},
        {QStringLiteral("älter   7 Tage"), 7},
    };
    return stufen;
}

Altbestand DatabaseCleanup::altbestand(Archiv archiv, int tage) const
{
    const ArchivTabelle t = tabelleVon(archiv);
    Altbestand a;
    // An aggregate without a group by yields exactly one row even for an empty table, so the
    // result is used unchecked. The minimum is then null and aeltester becomes an invalid date.
    const auto summe = m_db.row(QStringLiteral("select count(%1), min(%2) from %3").arg(t.id, t.datum, t.tabelle));
    a.gesamt = summe->at(0).toInt();
    a.aeltester = summe->at(1).toDateTime();
    if (tage > 0) {
        // Midnight makes the cut-off independent of the time of day. With 7 days on 10 March it is
        // 3 March 00:00: a row of 2 March 23:59 counts as older, one of 3 March 00:00 does not. A
        // row without a date fails the comparison and counts only in the total.
        a.stichtag = QDateTime(Clock::today().addDays(-tage), QTime(0, 0));
        a.aeltere = m_db.value(QStringLiteral("select count(%1) from %2 where %3 < ?").arg(t.id, t.tabelle, t.datum),
                               {a.stichtag})
                        .toInt();
    }
    // Without an age nothing counts as older, so this equals the total; with 1000 rows of which
    // 400 are older it is 600.
    a.nachher = a.gesamt - a.aeltere;
    return a;
}

int DatabaseCleanup::altbestandLoeschen(Archiv archiv, const Altbestand &gezeigt)
{
    // A summary made without an age has no valid cut-off to bind, and one without older rows has
    // nothing to delete; neither reaches the database.
    if (!gezeigt.loeschbar())
        return 0;
    const ArchivTabelle t = tabelleVon(archiv);
    // Uses the cut-off from the summary instead of working it out again, so a dialog left open
    // past midnight doesn't take a further day. The result is the count the statement reports,
    // which can differ from the one shown if rows changed in between.
    return int(m_db.retrying([&](Tx &tx) {
        return tx.exec(QStringLiteral("delete from %1 where %2 < ?").arg(t.tabelle, t.datum), {gezeigt.stichtag});
    }));
}

QList<Mitarbeiter> DatabaseCleanup::mitarbeiter() const
{
    QList<Mitarbeiter> liste;
    for (const DbRow &r : m_db.rows("select Mab_Id, Mab_Name from MabDaten order by Mab_Name, Mab_Id"))
        liste.append({r.at(0).toInt(), r.at(1).toString()});
    return liste;
}

QList<MitarbeiterWartung> DatabaseCleanup::wartungenVon(int mabId) const
{
    QList<MitarbeiterWartung> liste;
    // There is no filter on the status: open orders are listed too, because zuordnen() moves them
    // as well. An order without an execution date comes back with an invalid istDatum.
    for (const DbRow &r : m_db.rows("select w.Wal_IstDatum, w.Wal_Bezeichnung, a.Agr_Bezeichnung "
                                    "from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId "
                                    "where w.Wal_MabId = ? order by w.Wal_IstDatum, w.Wal_Id",
                                    {mabId}))
        liste.append({r.at(0).toDateTime(), r.at(1).toString(), r.at(2).toString()});
    return liste;
}

QList<MitarbeiterAbsenz> DatabaseCleanup::absenzenVon(int mabId) const
{
    // Every row the delete would take, also those of a type that no longer exists.
    QList<MitarbeiterAbsenz> liste;
    // The left join keeps an absence whose type is gone; its type name is null and shows as an
    // empty text.
    for (const DbRow &r : m_db.rows("select s.Abs_Start, t.Abt_Name, s.Abs_Text "
                                    "from AbsDaten s left join AbtDaten t on t.Abt_Id = s.Abs_Typ "
                                    "where s.Abs_MabId = ? order by s.Abs_Start, s.Abs_Id",
                                    {mabId}))
        liste.append({r.at(0).toDateTime(), r.at(1).toString(), r.at(2).toString()});
    return liste;
}

int DatabaseCleanup::absenzenLoeschen(int mabId)
{
    return int(m_db.retrying([&](Tx &tx) { return tx.exec("delete from AbsDaten where Abs_MabId = ?", {mabId}); }));
}

void DatabaseCleanup::zuordnen(int vonMabId, int anMabId)
{
    // Handing the rows to the same person would only lock and rewrite them with the value they
    // already have.
    if (vonMabId == anMabId)
        return;
    m_db.retrying(
        [&](Tx &tx) {
            // The staff member who takes them over must still be there, and stays while his
            // rows are written; the rows follow in the order every operation locks them.
            if (!tx.row("select Mab_Id from MabDaten where Mab_Id = ? with lock", {anMabId}))
                throw DbError::deletedMeanwhile(QStringLiteral("Der Mitarbeiter"));
            // Both updates belong to one transaction, so work orders and absences change hands
            // together. The row of the former holder in MabDaten stays.
            tx.exec("update WalDaten set Wal_MabId = ? where Wal_MabId = ?", {anMabId, vonMabId});
            tx.exec("update AbsDaten set Abs_MabId = ? where Abs_MabId = ?", {anMabId, vonMabId});
        },
        Db::BatchRetryMs);
}

QList<ErledigteWartung> DatabaseCleanup::erledigteVor(const QDate &tag) const
{
    QList<ErledigteWartung> liste;
    // The bound is the midnight at which the day begins, so orders executed on the day itself are
    // left out, as are those without an execution date.
    for (const DbRow &r : m_db.rows("select w.Wal_Id, w.Wal_IstDatum, w.Wal_Bezeichnung, a.Agr_Bezeichnung "
                                    "from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId "
                                    "where w.Wal_IstDatum < ? and w.Wal_Status = ? "
                                    "order by w.Wal_IstDatum, w.Wal_Id",
                                    {QDateTime(tag, QTime(0, 0)), int(StatusErledigt)}))
        liste.append({r.at(0).toInt(), r.at(1).toDateTime(), r.at(2).toString(), r.at(3).toString()});
    return liste;
}

int DatabaseCleanup::wartungenLoeschen(QList<int> walIds, const std::function<void(int)> &fortschritt)
{
    // In id order, so that the orders are locked as every other operation locks them.
    std::sort(walIds.begin(), walIds.end());
    // std::unique drops only neighbouring duplicates and so depends on the sort above: 7, 3, 7
    // becomes 3, 7. A repeated id would otherwise inflate the total in the error message and the
    // progress.
    walIds.erase(std::unique(walIds.begin(), walIds.end()), walIds.end());
    WorkOrderDelete loeschen(m_db);
    int geloescht = 0;
    // In portions, each a transaction of whole orders: other workstations wait for a
    // portion, never for the whole list, and a failure keeps what was done before it.
    for (qsizetype von = 0; von < walIds.size(); von += WartungenJePortion) {
        // mid() cuts the last portion short: 120 orders go as 50, 50 and 20, and the progress
        // reports 50, 100 and 120.
        const QList<int> portion = walIds.mid(von, WartungenJePortion);
        try {
            // The sum grows only once the whole portion has gone through, so a failed portion adds
            // nothing to the number in the message below.
            geloescht += m_db.retrying(
                [&](Tx &tx) {
                    // The locks of all orders in the portion are gathered first and taken together
                    // before the first delete. Taking them order by order would mix the tables'
                    // lock order. The set and the counter live inside the lambda, so a repeated
                    // run starts from empty.
                    RowLocks locks;
                    for (const int walId : portion)
                        locks.add(loeschen.locks(tx, walId));
                    locks.take(tx);
                    int n = 0;
                    for (const int walId : portion) {
                        // An order reopened since the list was shown is no longer what was chosen.
                        const QVariant status =
                            tx.value("select Wal_Status from WalDaten where Wal_Id = ? with lock", {walId});
                        // The status is invalid when the order has been deleted meanwhile; such an
                        // order is passed over like a reopened one and not counted.
                        if (status.isValid() && status.toInt() == StatusErledigt
                            && loeschen.loeschen(tx, walId, false) == WorkOrderDelete::Ergebnis::Geloescht)
                            ++n;
                    }
                    return n;
                },
                Db::BatchRetryMs);
        } catch (const DbError &e) {
            // If the third portion of 120 orders fails and the first two went completely, the text
            // says 100 of 120. The codes and the statement of the original error are passed on, so
            // callers can still tell what kind of failure it was.
            throw DbError(e.message() + QStringLiteral("\rGelöscht wurden %1 der %2 gewählten Wartungen; die übrigen "
                                                       "sind unverändert.")
                                            .arg(geloescht)
                                            .arg(walIds.size()),
                          e.codes(), e.sql());
        }
        // Calling an empty std::function would throw, and the parameter is empty by default. The
        // call comes after the portion's transaction, so no locks are held while the caller
        // updates its display.
        if (fortschritt)
            fortschritt(int(von + portion.size()));
    }
    return geloescht;
}

std::optional<ArtikelAnzeige> DatabaseCleanup::artikel(int artId) const
{
    if (artId <= 0)
        return std::nullopt;
    const auto r = m_db.row("select t.Atp_Bezeichnung, a.Art_Bezeichnung, a.Art_TechBez, a.Art_Bemerkung, "
                            "a.Art_KonId, (select count(*) from LagDaten l where l.Lag_ArtId = a.Art_Id) "
                            "from ArtDaten a left join AtpDaten t on t.Atp_Id = a.Art_AtpId where a.Art_Id = ?",
                            {artId});
    if (!r)
        return std::nullopt;
    // A missing supplier becomes 0, which lieferant() answers with nothing without a query. The
    // article counts as a stock item as soon as one LagDaten row names it.
    return ArtikelAnzeige{r->at(0).toString(), r->at(1).toString(), r->at(2).toString(), r->at(3).toString(),
                          isNullValue(r->at(4)) ? 0 : r->at(4).toInt(), r->at(5).toInt() > 0};
}

QList<ArtikelVerwendung> DatabaseCleanup::artikelVerwendung(int artId) const
{
    // Each kind of use through its own index, then one row per item.
    QList<ArtikelVerwendung> liste;
    // Each branch sets one flag and max() merges them per item: two parts-list rows and one spare
    // part, (1,0,0,0) twice and (0,0,0,1), give one row (1,0,0,1). Duplicates do no harm, so union
    // all is enough. The same id is bound four times, once per branch, and the flag columns must
    // keep the order of the fields in ArtikelVerwendung.
    for (const DbRow &r : m_db.rows(
             "select a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr, max(u.Stueckliste), max(u.Link), max(u.Vorgabe), "
             "  max(u.Erledigt) "
             "from (select Agr_Id as AgrId, 0 as Stueckliste, 1 as Link, 0 as Vorgabe, 0 as Erledigt "
             "      from AgrDaten where Agr_ArtId = ? "
             "      union all select Arl_AgrId, 1, 0, 0, 0 from ArlDaten where Arl_ArtId = ? "
             "      union all select t.Wat_AgrId, 0, 0, 1, 0 from WerDaten r join WatDaten t on t.Wat_Id = r.Wer_WatId "
             "        where r.Wer_ArtId = ? "
             "      union all select w.Wal_AgrId, 0, 0, 0, 1 from ErsDaten e join WalDaten w on w.Wal_Id = e.Ers_WalId "
             "        where e.Ers_ArtId = ?) u "
             "join AgrDaten a on a.Agr_Id = u.AgrId "
             "group by a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr "
             "order by a.Agr_Bezeichnung, a.Agr_Id",
             QVariantList(4, artId)))
        liste.append({r.at(0).toInt(), r.at(1).toString(), r.at(2).toString(), r.at(3).toInt() == 1,
                      r.at(4).toInt() == 1, r.at(5).toInt() == 1, r.at(6).toInt() == 1});
    return liste;
}

void DatabaseCleanup::artikelLoeschen(int artId, bool lagerartikel)
{
    m_db.retrying([&](Tx &tx) {
        // The planned parts' triggers lock the article and then their tasks, and the items
        // come between the two in the lock order: every row is locked before the first write.
        RowLocks()
            .add(QStringLiteral("ArtDaten"), artId)
            .addFound(tx, QStringLiteral("LagDaten"), "select Lag_Id from LagDaten where Lag_ArtId = ?", {artId})
            .addFound(tx, QStringLiteral("LasDaten"),
                      "select s.Las_Id from LasDaten s join LagDaten l on l.Lag_Id = s.Las_LagId where l.Lag_ArtId = ?",
                      {artId})
            .addFound(tx, QStringLiteral("AgrDaten"), "select Agr_Id from AgrDaten where Agr_ArtId = ?", {artId})
            .addFound(tx, QStringLiteral("WatDaten"), "select Wer_WatId from WerDaten where Wer_ArtId = ?", {artId})
            .addFound(tx, QStringLiteral("WerDaten"), "select Wer_Id from WerDaten where Wer_ArtId = ?", {artId})
            .addFound(tx, QStringLiteral("ErsDaten"), "select Ers_Id from ErsDaten where Ers_ArtId = ?", {artId})
            .take(tx);
        // The items themselves stay and only lose their link. The article's own row goes last,
        // after the rows that name it.
        tx.exec("update AgrDaten set Agr_ArtId = null where Agr_ArtId = ?", {artId});
        tx.exec("delete from ArlDaten where Arl_ArtId = ?", {artId});
        tx.exec("delete from ErsDaten where Ers_ArtId = ?", {artId});
        tx.exec("delete from WerDaten where Wer_ArtId = ?", {artId});
        // The caller's flag decides this, not a fresh look at the table; artikel() supplies the
        // matching value in lagerartikel.
        if (lagerartikel)
            tx.exec("delete from LagDaten where Lag_ArtId = ?", {artId});
        tx.exec("delete from ArtDaten where Art_Id = ?", {artId});
    });
}

std::optional<LieferantAnzeige> DatabaseCleanup::lieferant(int konId) const
{
    if (konId <= 0)
        return std::nullopt;
    const auto r = m_db.row("select Kon_Firma, Kon_Zusatz, Kon_Strasse, Kon_Plz, Kon_Ort, Kon_Info "
                            "from KonDaten where Kon_Id = ?",
                            {konId});
    if (!r)
        return std::nullopt;
    return LieferantAnzeige{r->at(0).toString(), r->at(1).toString(), r->at(2).toString(),
                            r->at(3).toString() + " " + r->at(4).toString(), r->at(5).toString()};
}

QList<LieferantVerwendung> DatabaseCleanup::lieferantVerwendung(int konId) const
{
    QList<LieferantVerwendung> liste;
    // Grouping by the id keeps two items of the same name as two rows. The fixed false fills the
    // article flag, which only the second query sets.
    for (const DbRow &r : m_db.rows(
             "select a.Agr_Bezeichnung, max(u.Aggr), max(u.Vorgabe), max(u.Erledigt) "
             "from (select Agr_Id as AgrId, 1 as Aggr, 0 as Vorgabe, 0 as Erledigt from AgrDaten where Agr_KonId = ? "
             "      union all select Wat_AgrId, 0, 1, 0 from WatDaten where Wat_KonId = ? "
             "      union all select Wal_AgrId, 0, 0, 1 from WalDaten where Wal_KonId = ?) u "
             "join AgrDaten a on a.Agr_Id = u.AgrId "
             "group by a.Agr_Id, a.Agr_Bezeichnung",
             QVariantList(3, konId)))
        liste.append({r.at(0).toString(), r.at(1).toInt() == 1, false, r.at(2).toInt() == 1, r.at(3).toInt() == 1});
    for (const DbRow &r : m_db.rows("select Art_Bezeichnung from ArtDaten where Art_KonId = ?", {konId}))
        liste.append({r.at(0).toString(), false, true, false, false});
    // Items and articles come from two queries, so the common order by name can only be made here,
    // by the rules of the user's locale. The stable sort keeps an item ahead of an article of the
    // same name.
    std::stable_sort(liste.begin(), liste.end(), [](const LieferantVerwendung &a, const LieferantVerwendung &b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return liste;
}

void DatabaseCleanup::lieferantLoeschen(int konId)
{
    m_db.retrying([&](Tx &tx) {
        // The supplier first, then the rows that name him, and the parts whose supplier sums
        // an article's or an order's change locks, as the lock order has them.
        RowLocks()
            .add(QStringLiteral("KonDaten"), konId)
            .addFound(tx, QStringLiteral("ArtDaten"), "select Art_Id from ArtDaten where Art_KonId = ?", {konId})
            .addFound(tx, QStringLiteral("AgrDaten"), "select Agr_Id from AgrDaten where Agr_KonId = ?", {konId})
            .addFound(tx, QStringLiteral("WatDaten"), "select Wat_Id from WatDaten where Wat_KonId = ?", {konId})
            .addFound(tx, QStringLiteral("WalDaten"), "select Wal_Id from WalDaten where Wal_KonId = ?", {konId})
            .addFound(tx, QStringLiteral("ErsDaten"),
                      "select e.Ers_Id from ErsDaten e join ArtDaten a on a.Art_Id = e.Ers_ArtId where a.Art_KonId = ? "
                      "union select e.Ers_Id from ErsDaten e join WalDaten w on w.Wal_Id = e.Ers_WalId "
                      "where w.Wal_KonId = ?",
                      {konId, konId})
            .take(tx);
        // The references are cleared before the company's row is deleted, so no row names a
        // company that is gone. All of it is one transaction: a failure at any statement leaves
        // every reference as it was.
        tx.exec("update AgrDaten set Agr_KonId = null where Agr_KonId = ?", {konId});
        tx.exec("update WatDaten set Wat_KonId = null where Wat_KonId = ?", {konId});
        tx.exec("update WalDaten set Wal_KonId = null where Wal_KonId = ?", {konId});
        tx.exec("update ArtDaten set Art_KonId = null where Art_KonId = ?", {konId});
        tx.exec("delete from KonDaten where Kon_Id = ?", {konId});
    });
}
