#include "SupplierTransfer.h"

#include "Db.h"
#include "RowLocks.h"

#include <QHash>

#include <algorithm>

namespace {

struct Knoten
{
    int parentId = 0;
    QString name;
};

// The ancestors' names from the top item down to the parent. The walk ends at the top
// item, at a parent that does not exist, and at the latest after as many steps as there
// are items, so that a damaged tree cannot hold it.
QString hierarchie(const QHash<int, Knoten> &baum, int parentId)
{
    QStringList namen;
    for (qsizetype schritte = 0; parentId > 0 && schritte < baum.size(); ++schritte) {
        const auto it = baum.constFind(parentId);
        if (it == baum.cend())
            break;
        namen.prepend(it->name);
        parentId = it->parentId;
    }
    return namen.join(QLatin1Char('/'));
}

int aendern(Tx &tx, const QString &sql, QList<int> ids, int neu, int alt)
{
    // In id order, as every operation locks several rows of a table.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    int n = 0;
    for (const int id : ids)
        n += int(tx.exec(sql, {neu, id, alt}));
    return n;
}

} // namespace

TauschListen SupplierTransfer::listen(int alteKonId) const
{
    TauschListen l;
    if (alteKonId <= 0)
        return l;
    const DbRows aggregate = m_db.rows("select Agr_Id, Agr_ParentId, Agr_Bezeichnung from AgrDaten "
                                       "where Agr_KonId = ? order by Agr_Bezeichnung, Agr_Id",
                                       {alteKonId});
    if (!aggregate.isEmpty()) {
        QHash<int, Knoten> baum;
        for (const DbRow &r : m_db.rows("select Agr_Id, Agr_ParentId, Agr_Bezeichnung from AgrDaten"))
            baum.insert(r.at(0).toInt(), {r.at(1).toInt(), r.at(2).toString()});
        for (const DbRow &r : aggregate)
            l.aggregate.append({r.at(0).toInt(), hierarchie(baum, r.at(1).toInt()), r.at(2).toString()});
    }
    for (const DbRow &r : m_db.rows("select Art_Id, Art_Bezeichnung, Art_TechBez, Art_BstNummer from ArtDaten "
                                    "where Art_KonId = ? order by Art_Bezeichnung, Art_Id",
                                    {alteKonId}))
        l.artikel.append({r.at(0).toInt(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString()});
    for (const DbRow &r : m_db.rows("select t.Wat_Id, t.Wat_Bezeichnung, a.Agr_Bezeichnung "
                                    "from WatDaten t join AgrDaten a on a.Agr_Id = t.Wat_AgrId "
                                    "where t.Wat_KonId = ? order by a.Agr_Bezeichnung, t.Wat_Id",
                                    {alteKonId}))
        l.wartungen.append({r.at(0).toInt(), false, r.at(1).toString(), r.at(2).toString()});
    for (const DbRow &r : m_db.rows("select w.Wal_Id, w.Wal_Bezeichnung, a.Agr_Bezeichnung "
                                    "from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId "
                                    "where w.Wal_KonId = ? order by a.Agr_Bezeichnung, w.Wal_Id",
                                    {alteKonId}))
        l.wartungen.append({r.at(0).toInt(), true, r.at(1).toString(), r.at(2).toString()});
    return l;
}

QString SupplierTransfer::firmenText(int konId) const
{
    const auto r = m_db.row("select Kon_Firma, Kon_Strasse, Kon_Plz, Kon_Ort from KonDaten where Kon_Id = ?", {konId});
    if (!r)
        return {};
    return r->at(0).toString() + ";  " + r->at(1).toString() + ";  " + r->at(2).toString() + " " +
           r->at(3).toString();
}

int SupplierTransfer::tauschen(int alteKonId, int neueKonId, TauschAuswahl auswahl)
{
    if (alteKonId <= 0 || neueKonId <= 0)
        return 0;
    return m_db.retrying(
        [&](Tx &tx) {
            // The new supplier is locked first, as ordering locks him, so that he cannot go
            // while the rows are given to him.
            if (!tx.row("select Kon_Id from KonDaten where Kon_Id = ? with lock", {neueKonId}))
                throw DbError::deletedMeanwhile(QStringLiteral("Der neue Lieferant"));
            // Every row before the first is written: an article's trigger locks its used parts,
            // which come after the items, tasks and orders in the lock order.
            RowLocks locks;
            locks.add(QStringLiteral("ArtDaten"), auswahl.artIds)
                .add(QStringLiteral("AgrDaten"), auswahl.agrIds)
                .add(QStringLiteral("WatDaten"), auswahl.watIds)
                .add(QStringLiteral("WalDaten"), auswahl.walIds);
            for (const int artId : auswahl.artIds)
                locks.addFound(tx, QStringLiteral("ErsDaten"), "select Ers_Id from ErsDaten where Ers_ArtId = ?", {artId});
            locks.take(tx);
            int n = aendern(tx, "update ArtDaten set Art_KonId = ? where Art_Id = ? and Art_KonId = ?", auswahl.artIds,
                            neueKonId, alteKonId);
            n += aendern(tx, "update AgrDaten set Agr_KonId = ? where Agr_Id = ? and Agr_KonId = ?", auswahl.agrIds,
                         neueKonId, alteKonId);
            n += aendern(tx, "update WatDaten set Wat_KonId = ? where Wat_Id = ? and Wat_KonId = ?", auswahl.watIds,
                         neueKonId, alteKonId);
            n += aendern(tx, "update WalDaten set Wal_KonId = ? where Wal_Id = ? and Wal_KonId = ?", auswahl.walIds,
                         neueKonId, alteKonId);
            return n;
        },
        Db::BatchRetryMs);
}
