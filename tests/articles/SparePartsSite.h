/*
 * Fills the test database with a small, known set of master data, plans and work orders while the
 * object is being constructed. The insert helpers write one row per call and stay callable, so a
 * test can add rows of its own. Types, items, tasks and articles get their ids from the caller and
 * can be named as literals; a work order gets its id from insertRow, and that id has to be passed
 * on to used().
 */
#pragma once

#include "ModuleSite.h"

#include <memory>

// Spare parts planned by tasks and used on work orders:
//   article types 601 "Pumpenteile" (icon 3), 602 "Filter"
//   equipment types 701 "Kreiselpumpe", 702 "Umwälzpumpe", 703 "Lüftung"
//   items 11 "Pumpe A" (701), 12 "Pumpe B" (702), 13 "Lüfter" (703); tasks 21, 22, 23 on them
//   articles 31 "Dichtung" (601, supplier 501), 32 "Lager" (601), 33 "Filtermatte" (602),
//            34 "Ring" (601, planned nowhere)
//   planned: Dichtung 2 on task 21 and 3 on task 22, Lager 1 on task 21, Filtermatte 4 on 23
//   used:    Dichtung 1 on item 11 (01.03.2025 10:00) and 5 on item 12 (31.12.2025 15:30),
//            Ring 7 on item 12 (31.12.2025 15:30), Lager 9 on item 11 (01.01.2026 00:00)
class SparePartsSite : public ModuleSite
{
public:
    SparePartsSite()
    {
        kon = std::make_unique<TDBKon>(db());
        // DBKon only borrows the object that kon owns, so it is valid no longer than kon holds it.
        DBKon = kon.get();
        PfadEigeneDaten = folder();
        Db &d = db();
        d.exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_Ort) values (501, 'Dicht GmbH', 'Bern')");
        type(601, "Pumpenteile", 3);
        type(602, "Filter", {});
        type(701, "Kreiselpumpe", {});
        type(702, "Umwälzpumpe", {});
        type(703, "Lüftung", {});
        item(11, "Pumpe A", 701);
        item(12, "Pumpe B", 702);
        item(13, "Lüfter", 703);
        task(21, 11, "Wartung A");
        task(22, 12, "Wartung B");
        task(23, 13, "Wartung C");
        article(31, "Dichtung", 601, 501);
        article(32, "Lager", 601, {});
        article(33, "Filtermatte", 602, {});
        article(34, "Ring", 601, {});
        planned(21, 31, 2);
        planned(22, 31, 3);
        planned(21, 32, 1);
        planned(23, 33, 4);
        // The dates sit on both sides of a year's end: a filter on 2025 has to take a and b, while
        // c, at midnight on 1 January 2026, is the first moment outside it.
        const int a = workOrder(11, QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
        const int b = workOrder(12, QDateTime(QDate(2025, 12, 31), QTime(15, 30)));
        const int c = workOrder(11, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        used(a, 31, 1);
        used(b, 31, 5);
        used(b, 34, 7);
        used(c, 32, 9);
    }
    void type(int id, const QString &name, const QVariant &icon)
    {
        db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Icon) values (?, ?, ?)", {id, name, icon});
    }
    void item(int id, const QString &name, int type)
    {
        // The parent is always item 1, so the items are siblings. The two number columns are
        // derived from the id: item 11 gets "M-11" and "MSR-11".
        db().exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_AtpId, Agr_MaschNr, Agr_BenAdr) "
                  "values (?, 1, ?, ?, ?, ?)",
                  {id, name, type, "M-" + QString::number(id), "MSR-" + QString::number(id)});
    }
    void task(int id, int agrId, const QString &name)
    {
        db().exec("insert into WatDaten (Wat_Id, Wat_AgrId, Wat_Bezeichnung) values (?, ?, ?)", {id, agrId, name});
    }
    void article(int id, const QString &name, int type, const QVariant &konId)
    {
        // Texts are derived so that each column can be searched separately: article 31 gets
        // "T-Dichtung" and "B-31". An empty konId means no supplier.
        db().exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_TechBez, Art_BstNummer, Art_AtpId, Art_KonId, "
                  "Art_Einheit) values (?, ?, ?, ?, ?, ?, 'Stk')",
                  {id, name, "T-" + name, "B-" + QString::number(id), type, konId});
    }
    void planned(int watId, int artId, double anzahl)
    {
        insertRow(db(), "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {watId, artId, anzahl});
    }
    int workOrder(int agrId, const QDateTime &ist)
    {
        // Each order gets the same status 4, so only item and date tell the orders apart.
        return insertRow(db(), "WalDaten", {"Wal_AgrId", "Wal_IstDatum", "Wal_Status"}, {agrId, ist, 4});
    }
    void used(int walId, int artId, double anzahl)
    {
        insertRow(db(), "ErsDaten", {"Ers_WalId", "Ers_ArtId", "Ers_Anzahl"}, {walId, artId, anzahl});
    }
};
