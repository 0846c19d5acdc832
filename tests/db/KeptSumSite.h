#pragma once

// The small site the kept-sum tests meet on, the program's writes of each table a kept sum
// joins, and what the tests compare: the pairs of tables a kept sum joins and every kept
// table's drift from its rows.

#include "KeptSumTables.h"
#include "TestDatabase.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace keptsumtest {

// A small site on which each table a kept-sum trigger reads or writes has rows that count:
// an item of centre 1 with a price, an article of supplier 1 with a unit price, a forecast
// task of the item with a planned part of the article, an open order of the task and a done
// one, each with a part of the article.
struct Site
{
    explicit Site(Db &db)
    {
        kst1 = insertRow(db, "KstDaten", {"Kst_Name"}, {"Werkstatt"});
        kst2 = insertRow(db, "KstDaten", {"Kst_Name"}, {"Halle"});
        kon1 = insertRow(db, "KonDaten", {"Kon_Firma"}, {"Lieferant 1"});
        kon2 = insertRow(db, "KonDaten", {"Kon_Firma"}, {"Lieferant 2"});
        agr = insertRow(db, "AgrDaten", {"Agr_Bezeichnung", "Agr_KstId", "Agr_KonId", "Agr_Preis", "Agr_IbsDatum", "Agr_LDauer"},
                        {"Pumpe", kst1, kon1, 1000.0, QDateTime(QDate(2020, 3, 1), QTime()), 8.0});
        art = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_KonId", "Art_PreisEinheit"}, {"Dichtung", kon1, 2.5});
        wat = insertRow(db, "WatDaten",
                        {"Wat_AgrId", "Wat_Bezeichnung", "Wat_IntvTyp", "Wat_IntvZeit", "Wat_NWartDatum", "Wat_IntStd",
                         "Wat_ExtKosten"},
                        {agr, "Wartung", 2, 30, QDateTime(QDate(2027, 1, 10), QTime()), 2.0, 10.0});
        insertRow(db, "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {wat, art, 4.0});
        open = insertRow(db, "WalDaten", {"Wal_AgrId", "Wal_WatId", "Wal_Status", "Wal_Bezeichnung"}, {agr, wat, 1, "offen"});
        done = insertRow(db, "WalDaten",
                         {"Wal_AgrId", "Wal_WatId", "Wal_Status", "Wal_Bezeichnung", "Wal_IstDatum", "Wal_KonId",
                          "Wal_FbExtKosten", "Wal_FbIntKosten", "Wal_FbErsKosten"},
                         {agr, wat, 4, "erledigt", QDateTime(QDate(2026, 11, 2), QTime(10, 0)), kon1, 50.0, 20.0, 7.5});
        part(db, open);
        part(db, done);
    }

    void part(Db &db, int walId) const
    {
        insertRow(db, "ErsDaten", {"Ers_WalId", "Ers_ArtId", "Ers_Anzahl", "Ers_Preis"}, {walId, art, 3.0, 2.5});
    }

    int kst1 = 0, kst2 = 0, kon1 = 0, kon2 = 0, agr = 0, art = 0, wat = 0, open = 0, done = 0;
};

// What the program's operations write, by the table they write: the statements of a change
// of cost centre, of supplier and price, of a completion, of a new due day, of spare parts
// saved onto orders and of a planned part added.
using Operation = std::function<void(Tx &, const Site &)>;

inline const QHash<QString, Operation> &operations()
{
    static const QHash<QString, Operation> ops{
        {"AGRDATEN",
         [](Tx &tx, const Site &s) { tx.exec("update AgrDaten set Agr_KstId = ? where Agr_Id = ?", {s.kst2, s.agr}); }},
        {"ARTDATEN",
         [](Tx &tx, const Site &s) {
             tx.exec("update ArtDaten set Art_KonId = ?, Art_PreisEinheit = ? where Art_Id = ?", {s.kon2, 3.5, s.art});
         }},
        {"WALDATEN",
         [](Tx &tx, const Site &s) {
             tx.exec("update WalDaten set Wal_Status = 4, Wal_IstDatum = ?, Wal_KonId = ?, Wal_FbExtKosten = ?, "
                     "Wal_FbIntKosten = ?, Wal_FbErsKosten = ? where Wal_Id = ?",
                     {QDateTime(QDate(2026, 12, 1), QTime(9, 0)), s.kon1, 40.0, 30.0, 7.5, s.open});
         }},
        {"WATDATEN",
         [](Tx &tx, const Site &s) {
             tx.exec("update WatDaten set Wat_LWartDatum = ?, Wat_NWartDatum = ? where Wat_Id = ?",
                     {QDateTime(QDate(2026, 12, 1), QTime()), QDateTime(QDate(2027, 2, 9), QTime()), s.wat});
         }},
        {"ERSDATEN",
         [](Tx &tx, const Site &s) {
             for (const int walId : {s.open, s.done})
                 tx.exec("insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId, Ers_Anzahl, Ers_Preis) values (?, ?, ?, ?, ?)",
                         {tx.nextId("ErsDaten"), walId, s.art, 1.0, 2.5});
         }},
        {"WERDATEN",
         [](Tx &tx, const Site &s) {
             tx.exec("insert into WerDaten (Wer_Id, Wer_WatId, Wer_ArtId, Wer_Anzahl) values (?, ?, ?, ?)",
                     {tx.nextId("WerDaten"), s.wat, s.art, 2.0});
         }},
    };
    return ops;
}

inline QString trimmed(const QVariant &v)
{
    return v.toString().trimmed().toUpper();
}

inline QSet<QString> keptTables()
{
    QSet<QString> names;
    for (const KeptSumTable &t : KeptSumTables::all())
        names << t.table.toUpper();
    return names;
}

// The pairs of tables a kept sum joins: a trigger on one table that writes a kept table and
// reads another table, as the database's dependencies name them. Each pair once, in order
// of names.
inline QList<QPair<QString, QString>> joinedTables(Db &db)
{
    const QSet<QString> kept = keptTables();
    QHash<QString, QSet<QString>> reads;
    QHash<QString, QString> on;
    for (const DbRow &r : db.rows("select t.rdb$trigger_name, t.rdb$relation_name, d.rdb$depended_on_name "
                                  "from rdb$triggers t join rdb$dependencies d on d.rdb$dependent_name = t.rdb$trigger_name "
                                  "where coalesce(t.rdb$system_flag, 0) = 0 and d.rdb$dependent_type = 2 "
                                  "and d.rdb$depended_on_type = 0")) {
        on[trimmed(r.at(0))] = trimmed(r.at(1));
        reads[trimmed(r.at(0))] << trimmed(r.at(2));
    }
    QSet<QPair<QString, QString>> pairs;
    for (auto it = reads.cbegin(); it != reads.cend(); ++it) {
        if (!it->intersects(kept))
            continue;
        const QString &table = on[it.key()];
        for (const QString &other : *it)
            if (other != table && !kept.contains(other))
                pairs << (table < other ? qMakePair(table, other) : qMakePair(other, table));
    }
    QList<QPair<QString, QString>> list(pairs.cbegin(), pairs.cend());
    std::sort(list.begin(), list.end());
    return list;
}

// Every key and day of every kept table whose sum differs from its rows, one line each.
inline QStringList drifted(Db &db)
{
    QStringList lines;
    for (const KeptSumTable &t : KeptSumTables::all())
        for (const KeptSumDrift &d : KeptSums::drift(db, t))
            lines << KeptSums::describe(t, d);
    return lines;
}

} // namespace keptsumtest
