#pragma once

#include "Db.h"
#include "TestDatabase.h"

#include <QDate>

// A register for the equipment data export, below the template's root 1 "Gesamtanlage":
//   100 Gebäude A (Gebäude, a structure level)
//     110 Lüftung (no type)
//       111 Zuluftanlage ZL1 (Ventilator; every master-data column filled)
//       112 Abluftanlage AL1 (Ventilator; linked to article 900)
//     120 $Anlage 1 (no type)
//       121 Pumpe P1 (Pumpe (Heizung))
//       122 $Anlage 2 (Pumpe (Heizung))
//         123 Motor M1 (Ventilator)
//   200 Gebäude B (Gebäude)
//     210 Straße Nord (Straße)
//   300, 301: parents of each other, cut off from the root
// Ventilator has the technical data "Nennleistung [kW]" and "Hersteller" (no unit).
struct ExportSite
{
    enum : int { Gebaeude = 5, Ventilator = 6, Pumpe = 7, Strasse = 8, Klima = 9 };

    ExportSite()
    {
        Db &d = db();
        const QList<QVariantList> types{{Gebaeude, "Gebäude", 1, 2},
                                        {Ventilator, "Ventilator", 0, 3},
                                        {Pumpe, "Pumpe (Heizung)", 0, 4},
                                        {Strasse, "Straße", 0, 5},
                                        {Klima, "Lüftung/Klima 2", 0, 6}};
        for (const QVariantList &t : types)
            d.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Ebene, Atp_Icon) values (?, ?, ?, ?)", t);
        d.exec("insert into TedDaten (Ted_Id, Ted_Bezeichnung, Ted_Einheit) values (1, 'Nennleistung', 'kW')");
        d.exec("insert into TedDaten (Ted_Id, Ted_Bezeichnung, Ted_Einheit) values (2, 'Hersteller', '')");
        d.exec("insert into AtlDaten (Atl_Id, Atl_AtpId, Atl_TedId, Atl_GPos) values (1, 6, 2, 1)");
        d.exec("insert into AtlDaten (Atl_Id, Atl_AtpId, Atl_TedId, Atl_GPos) values (2, 6, 1, 0)");
        const QList<QVariantList> items{
            {100, 1, "Gebäude A", Gebaeude}, {110, 100, "Lüftung", QVariant()},  {111, 110, "Zuluftanlage ZL1", Ventilator},
            {112, 110, "Abluftanlage AL1", Ventilator}, {120, 100, "$Anlage 1", QVariant()},
            {121, 120, "Pumpe P1", Pumpe}, {122, 120, "$Anlage 2", Pumpe}, {123, 122, "Motor M1", Ventilator},
            {200, 1, "Gebäude B", Gebaeude}, {210, 200, "Straße Nord", Strasse},
            {300, 301, "Kreis A", QVariant()}, {301, 300, "Kreis B", QVariant()}};
        for (const QVariantList &item : items)
            d.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_AtpId) values (?, ?, ?, ?)", item);

        d.exec("insert into KonDaten (Kon_Id, Kon_Firma) values (901, 'Lüfter AG')");
        d.exec("insert into PriDaten (Pri_Id, Pri_KZeichen, Pri_Bezeichnung) values (901, 'A', 'Hoch')");
        d.exec("insert into ZstDaten (Zst_Id, Zst_KZeichen, Zst_Bezeichnung) values (901, '1', 'in Betrieb')");
        d.exec("insert into ZeiDaten (Zei_Id, Zei_Bezeichnung) values (901, 'kWh')");
        d.exec("insert into GrpDaten (Grp_Id, Grp_Name) values (901, 'Technik')");
        d.exec("insert into KstDaten (Kst_Id, Kst_Nummer, Kst_Name) values (901, '4711', 'Haustechnik')");
        d.exec("update AgrDaten set Agr_BenAdr = 'ZL1', Agr_KonId = 901, Agr_MaschNr = 'M-77', Agr_PriId = 901, "
               "Agr_ZstId = 901, Agr_IBSDatum = ?, Agr_ZTyId = 3, Agr_ZSpsName = 'SPS.ZL1', Agr_ZFaktor = 2.5, "
               "Agr_ZEinheit = 901, Agr_ZErfassung = 2, Agr_ZIntervall = 7, Agr_KstId = 901, Agr_GrpId = 901, "
               "Agr_Preis = 1200.5, Agr_LDauer = 15 where Agr_Id = 111",
               {QDateTime(QDate(2020, 5, 4), QTime(0, 0))});
        d.exec("insert into AgtDaten (Agt_Id, Agt_AgrId, Agt_TedId, Agt_TechDat) values (1, 111, 1, '=A1+1')");
        d.exec("insert into AgtDaten (Agt_Id, Agt_AgrId, Agt_TedId, Agt_TechDat) values (2, 111, 2, 'Lüfter AG')");
        // The item's own values do not count once it is linked to an article.
        d.exec("insert into AgtDaten (Agt_Id, Agt_AgrId, Agt_TedId, Agt_TechDat) values (3, 112, 1, 'eigener Wert')");
        d.exec("insert into ArtDaten (Art_Id, Art_Bezeichnung) values (900, 'Lüfter 3 kW')");
        d.exec("insert into ArdDaten (Ard_Id, Ard_ArtId, Ard_TedId, Ard_TechDat) values (1, 900, 1, '3')");
        d.exec("insert into ArdDaten (Ard_Id, Ard_ArtId, Ard_TedId, Ard_TechDat) values (2, 900, 2, 'Größler')");
        d.exec("update AgrDaten set Agr_ArtId = 900 where Agr_Id = 112");
    }

    Db &db() { return t.db(); }
    // A work order of the item with its total cost.
    void workOrder(int agrId, int herkunft, int status, double kosten)
    {
        insertRow(db(), "WalDaten", {"Wal_AgrId", "Wal_Herkunft", "Wal_Status", "Wal_FbTotKosten"},
                  {agrId, herkunft, status, kosten});
    }

    TestDatabase t;
};
