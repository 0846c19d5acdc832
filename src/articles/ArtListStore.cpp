/*
 * Loads and saves the article lists of three kinds of owner, which have the same shape but live in
 * different tables. tableOf supplies table, prefix and owner column, from which the shared SQL is
 * built. Saving takes the locks, reads the stored rows, matches them with the new entries by
 * article, and then updates, inserts or deletes. For ERS lists it also passes each affected row
 * through SparePartStock, so that stock and reservations follow the list within the same
 * transaction.
 */
#include "ArtListStore.h"

#include "Db.h"
#include "DmArtDb.h"
#include "FmBldDialog.h"
#include "RowLocks.h"
#include "SparePartStock.h"
#include "SqlInList.h"

#include <QHash>
#include <QSet>

namespace {

// Quantities and prices are doubles, so differences up to this size count as equal and cause no
// update.
constexpr double Epsilon = 1e-9;

// Describes how one kind of list is stored. Where hasLasIds is false the table is not asked for a
// LasIds column.
struct ListTable
{
    QString table;
    QString prefix; // column prefix: Arl, Wer, Ers
    QString owner;  // owner column
    bool hasLasIds;
};

// The returned reference stays valid because the three descriptions are static. ERS leaves the
// switch and is returned at the end, so each path yields a table.
const ListTable &tableOf(ArtListTyp typ)
{
    static const ListTable arl{"ArlDaten", "Arl", "Arl_AgrId", false};
    static const ListTable wer{"WerDaten", "Wer", "Wer_WatId", true};
    static const ListTable ers{"ErsDaten", "Ers", "Ers_WalId", true};
    switch (typ) {
    case ArtListTyp::ARL:
        return arl;
    case ArtListTyp::WER:
        return wer;
    case ArtListTyp::ERS:
        break;
    }
    return ers;
}

// An article may have several stock items; the one with the lowest id stands for it, here as in
// save and locks.
const QString ArticleColumns =
    QStringLiteral("a.Art_Id, a.Art_Einheit, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, k.Kon_Firma, "
                   "a.Art_PreisEinheit, (select min(Lag_Id) from LagDaten where Lag_ArtId = a.Art_Id) as Lag_Id");
// An outer join, so an article without a supplier still appears, with an empty company name.
const QString ArticleJoin = QStringLiteral(" left outer join KonDaten k on k.Kon_Id = a.Art_KonId");

// Expects the columns of ArticleColumns. Null values become 0 or empty text, so a lagId of 0 means
// that the article has no stock item.
ArtListLine articleLine(const DbRow &r)
{
    ArtListLine line;
    line.artId = r["Art_Id"].toInt();
    line.einheit = r["Art_Einheit"].toString();
    line.bezeichnung = r["Art_Bezeichnung"].toString();
    line.techBez = r["Art_TechBez"].toString();
    line.bstNummer = r["Art_BstNummer"].toString();
    line.lieferant = r["Kon_Firma"].toString();
    line.preis = r["Art_PreisEinheit"].toDouble();
    line.lagId = r["Lag_Id"].toInt();
    return line;
}

bool differs(double a, double b)
{
    return qAbs(a - b) > Epsilon;
}

// An empty location list is stored as null and not as empty text.
QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

// Spaces around the text and its case do not matter: " ers " gives ERS. Other text gives no value,
// which the caller has to handle.
std::optional<ArtListTyp> artListTypFromString(const QString &typ)
{
    const QString t = typ.trimmed().toUpper();
    if (t == u"ARL")
        return ArtListTyp::ARL;
    if (t == u"WER")
        return ArtListTyp::WER;
    if (t == u"ERS")
        return ArtListTyp::ERS;
    return std::nullopt;
}

// Reduces display lines to the four values that save needs: article, quantity, locations and
// price.
QList<ArtListEntry> entriesOf(const QList<ArtListLine> &lines)
{
    QList<ArtListEntry> entries;
    for (const ArtListLine &line : lines)
        entries << ArtListEntry{line.artId, line.anzahl.toDouble(), line.lasIds, line.preis};
    return entries;
}

QList<ArtListLine> ArtListStore::load(int ownerId)
{
    return m_db.reading([&](Tx &tx) { return load(tx, ownerId); });
}

// Runs inside the caller's transaction and returns the lines in the order of their ids.
QList<ArtListLine> ArtListStore::load(Tx &tx, int ownerId)
{
    const ListTable &t = tableOf(m_typ);
    const QString p = t.prefix;
    QString extra = t.hasLasIds ? QStringLiteral(", x.%1_LasIds as LasIds").arg(p) : QString();
    // Price and reservation exist only in the ERS table, so the other kinds must not select them.
    if (m_typ == ArtListTyp::ERS)
        extra += QStringLiteral(", x.Ers_Preis, x.Ers_Reserviert");
    const QString sql = QStringLiteral("select x.%1_Anzahl as Anzahl%2, %3 from %4 x join ArtDaten a on a.Art_Id = "
                                       "x.%1_ArtId%5 where x.%6 = ? order by x.%1_Id")
                            .arg(p, extra, ArticleColumns, t.table, ArticleJoin, t.owner);
    QList<ArtListLine> lines;
    for (const DbRow &r : tx.rows(sql, {ownerId})) {
        ArtListLine line = articleLine(r);
        line.anzahl = r["Anzahl"].toDouble();
        if (t.hasLasIds)
            line.lasIds = r["LasIds"].toString();
        if (m_typ == ArtListTyp::ERS) {
            // A work order keeps the price it was given; one stored without takes the
            // article's current price.
            const double stored = r["Ers_Preis"].toDouble();
            // A stored price of 9 stays 9 even if the article now costs 12.50, while a stored 0
            // gives 12.50. If the article has no positive price either, the stored value is kept.
            if (differs(stored, 0) || line.preis <= 0)
                line.preis = stored;
            // A negative reservation is shown as 0.
            line.reserviert = std::max(0.0, r["Ers_Reserviert"].toDouble());
        }
        lines << line;
    }
    return lines;
}

// Returns the articles in the order of the given ids, which the query itself does not promise.
// Unknown ids are left out, and an id given twice yields two lines.
QList<ArtListLine> ArtListStore::articles(const QList<int> &artIds)
{
    // Without ids the query would end in an empty "in ()", which is not valid SQL.
    if (artIds.isEmpty())
        return {};
    QVariantList params;
    for (const int id : artIds)
        params << id;
    QHash<int, ArtListLine> found;
    for (const DbRow &r : m_db.rows(QStringLiteral("select %1 from ArtDaten a%2 where a.Art_Id in (%3)")
                                        .arg(ArticleColumns, ArticleJoin, sqlMarks(params.size())),
                                    params)) {
        const ArtListLine line = articleLine(r);
        found.insert(line.artId, line);
    }
    QList<ArtListLine> lines;
    for (const int id : artIds)
        if (found.contains(id))
            lines << found.value(id);
    return lines;
}

bool ArtListStore::hasSeveralLocations()
{
    // Groups the locations by stock item and keeps items with more than one. The first hit is
    // enough, and no hit gives null.
    return !m_db.value("select first 1 Las_LagId from LasDaten group by Las_LagId having count(Las_Id) > ?", {1})
                .isNull();
}

QString ArtListStore::locationText(int lagId, const QString &lasIds)
{
    return m_db.reading([&](Tx &tx) { return TFmBldDlg::LadeLas(tx, lagId, lasIds).OutputStr; });
}

// Collects the locks for a save without taking them, so that a caller can combine them with its
// own.
RowLocks ArtListStore::locks(Tx &tx, int ownerId, const QList<ArtListEntry> &entries) const
{
    const ListTable &t = tableOf(m_typ);
    RowLocks locks;
    for (const ArtListEntry &e : entries)
        locks.add(QStringLiteral("ArtDaten"), e.artId);
    // Articles of the stored lines are needed too, since a line missing from the new entries is
    // deleted and its article is affected as well.
    locks.addFound(tx, QStringLiteral("ArtDaten"),
                   QStringLiteral("select %1_ArtId from %2 where %3 = ?").arg(t.prefix, t.table, t.owner), {ownerId});
    // Only ERS lists book stock, so only they need the booking locks of the stock items. An
    // article without a stock item gives 0 and adds none.
    if (m_typ == ArtListTyp::ERS)
        for (const int artId : locks.ids(QStringLiteral("ArtDaten"))) {
            const int lagId = tx.value("select min(Lag_Id) from LagDaten where Lag_ArtId = ?", {artId}).toInt();
            if (lagId > 0)
                locks.add(TDBArt::bookingLocks(tx, lagId));
        }
    const QString ownerTable = m_typ == ArtListTyp::ARL ? QStringLiteral("AgrDaten")
                               : m_typ == ArtListTyp::WER ? QStringLiteral("WatDaten")
                                                          : QStringLiteral("WalDaten");
    locks.add(ownerTable, ownerId);
    // The stored lines come after their owner; a caller that goes on to later rows of the
    // order (an appointment) holds them before it.
    if (RowLocks::tableOrder().contains(t.table, Qt::CaseInsensitive))
        locks.addFound(tx, t.table, QStringLiteral("select %1_Id from %2 where %3 = ?").arg(t.prefix, t.table, t.owner),
                       {ownerId});
    return locks;
}

void ArtListStore::save(int ownerId, const QList<ArtListEntry> &entries, bool lager)
{
    // The whole save is one callable on one transaction, so a repeated attempt starts again from
    // reading the stored rows.
    m_db.retrying([&](Tx &tx) { save(tx, ownerId, entries, lager); });
}

// Makes the stored list equal to the entries and runs inside the caller's transaction. The lager
// flag is passed on to the stock calculation and matters only for ERS.
void ArtListStore::save(Tx &tx, int ownerId, const QList<ArtListEntry> &entries, bool lager)
{
    // Without a valid owner id nothing is written.
    if (ownerId <= 0)
        return;
    const ListTable &t = tableOf(m_typ);
    const QString p = t.prefix;
    const QString idColumn = p + QStringLiteral("_Id");
    // The rows' triggers lock each line's article and then the owner: taken here for all
    // lines at once, before the first line is written, as the lock order has them.
    locks(tx, ownerId, entries).take(tx);
    // The owner's rows stay locked until the save ends: a second user saving the same list
    // waits and then works on what this save left.
    QList<StoredErs> stored;
    for (const DbRow &r :
         tx.rows(QStringLiteral("select * from %1 where %2 = ? order by %3 with lock").arg(t.table, t.owner, idColumn),
                 {ownerId})) {
        StoredErs s;
        s.ersId = r[idColumn].toInt();
        s.artId = r[p + QStringLiteral("_ArtId")].toInt();
        s.anzahl = r[p + QStringLiteral("_Anzahl")].toDouble();
        if (t.hasLasIds)
            s.lasIds = r[p + QStringLiteral("_LasIds")].toString();
        if (m_typ == ArtListTyp::ERS) {
            s.lager = r["Ers_Lager"].toDouble();
            s.reserviert = r["Ers_Reserviert"].toDouble();
        }
        stored << s;
    }

    // Stays empty for ARL and WER; the switch branches for ERS and the test before deletion rely
    // on that.
    std::optional<SparePartStock> stock;
    QHash<int, int> lagOf; // article -> stock item
    if (m_typ == ArtListTyp::ERS) {
        // Takes the articles of new and stored lines together, because removed lines have to give
        // their stock back too. An article without a stock item is entered with 0.
        QSet<int> artIds;
        for (const ArtListEntry &e : entries)
            artIds.insert(e.artId);
        for (const StoredErs &s : stored)
            artIds.insert(s.artId);
        for (const int artId : artIds)
            lagOf.insert(artId, tx.value("select min(l.Lag_Id) from LagDaten l join ArtDaten a on a.Art_Id = "
                                         "l.Lag_ArtId where l.Lag_ArtId = ?",
                                         {artId})
                                    .toInt());
        stock.emplace(tx, ownerId);
        // The stock items are locked before the first row is calculated.
        stock->sperren(lagOf.values());
    }

    // Ids of stored rows that already belong to an entry. If rows 11 and 12 both hold article 5
    // and only one entry does, row 11 is updated and row 12 deleted; a second entry for article 5
    // would take row 12.
    QSet<int> kept;
    for (const ArtListEntry &e : entries) {
        // An entry without an article is skipped and writes nothing.
        if (e.artId <= 0)
            continue;
        auto found = std::find_if(stored.cbegin(), stored.cend(),
                                  [&](const StoredErs &s) { return s.artId == e.artId && !kept.contains(s.ersId); });
        if (found != stored.cend()) {
            const StoredErs &s = *found;
            kept.insert(s.ersId);
            switch (m_typ) {
            case ArtListTyp::ARL:
                // An unchanged quantity causes no write, so the row's triggers do not run for it.
                if (differs(s.anzahl, e.anzahl))
                    tx.exec("update ArlDaten set Arl_Anzahl = ? where Arl_Id = ?", {e.anzahl, s.ersId});
                break;
            case ArtListTyp::WER:
                if (differs(s.anzahl, e.anzahl) || s.lasIds != e.lasIds)
                    tx.exec("update WerDaten set Wer_Anzahl = ?, Wer_LasIds = ? where Wer_Id = ?",
                            {e.anzahl, orNull(e.lasIds), s.ersId});
                break;
            case ArtListTyp::ERS: {
                const int lagId = lagOf.value(e.artId);
                if (SparePartStock::isChanged(s, e.anzahl, lagId, lager)) {
                    // changedRow works out the new stock and reservation figures from the stored
                    // row, so it comes before the update that overwrites that row.
                    const ErsStock v = stock->changedRow(s, e.anzahl, lagId, e.lasIds, lager);
                    tx.exec("update ErsDaten set Ers_Anzahl = ?, Ers_LasIds = ?, Ers_Preis = ?, Ers_Lager = ?, "
                            "Ers_Reserviert = ? where Ers_Id = ?",
                            {e.anzahl, orNull(e.lasIds), e.preis, v.lager, v.reserviert, s.ersId});
                } else if (s.lasIds != e.lasIds) {
                    // Only the locations differ here, so the row's stock and reservation figures
                    // stay as they are.
                    tx.exec("update ErsDaten set Ers_LasIds = ? where Ers_Id = ?", {orNull(e.lasIds), s.ersId});
                }
                break;
            }
            }
            continue;
        }
        switch (m_typ) {
        case ArtListTyp::ARL:
            tx.exec("insert into ArlDaten (Arl_Id, Arl_AgrId, Arl_ArtId, Arl_Anzahl) values (?, ?, ?, ?)",
                    {tx.nextId("ArlDaten"), ownerId, e.artId, e.anzahl});
            break;
        case ArtListTyp::WER:
            tx.exec("insert into WerDaten (Wer_Id, Wer_WatId, Wer_LasIds, Wer_ArtId, Wer_Anzahl) values (?, ?, ?, ?, ?)",
                    {tx.nextId("WerDaten"), ownerId, orNull(e.lasIds), e.artId, e.anzahl});
            break;
        case ArtListTyp::ERS: {
            // A new line has no earlier figures; its stock share and reservation come from the
            // quantity, the stock item and the chosen locations.
            const ErsStock v = stock->newRow(e.anzahl, lagOf.value(e.artId), e.lasIds, lager);
            tx.exec("insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId, Ers_LasIds, Ers_Anzahl, Ers_Preis, Ers_Lager, "
                    "Ers_Reserviert) values (?, ?, ?, ?, ?, ?, ?, ?)",
                    {tx.nextId("ErsDaten"), ownerId, e.artId, orNull(e.lasIds), e.anzahl, e.preis, v.lager,
                     v.reserviert});
            break;
        }
        }
    }

    // Stored rows that no entry claimed are gone from the list. An empty entry list therefore
    // deletes all lines of the owner.
    for (const StoredErs &s : stored) {
        if (kept.contains(s.ersId))
            continue;
        // The stock is adjusted from the stored figures before the row is deleted. ARL and WER
        // rows have no stock effect and are just deleted.
        if (stock)
            stock->removedRow(s, lagOf.value(s.artId));
        tx.exec(QStringLiteral("delete from %1 where %2 = ?").arg(t.table, idColumn), {s.ersId});
    }
}
