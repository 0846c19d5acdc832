#pragma once

// A small site for the effort and fault statistics: departments "Technik" and "Bau", a pump
// of Technik [PU-1] and a hall of Bau [HA-1], an hourly rate of 80, two fault causes.

#include "DepartmentSite.h"

// A work order; every value that is not given stays null.
struct Auftrag
{
    int agr = 0;
    int status = 4;
    QVariant herkunft = 1;
    QVariant ist{};
    QVariant soll{};
    QVariant watId{};
    QVariant intStd{};
    QVariant planStd{};
    QVariant intKosten{};
    QVariant extKosten{};
    QVariant sonKosten{};
    QVariant ersKosten{};
    QVariant totKosten{};
    QVariant srkId{};
    QString text = QStringLiteral("Auftrag");
};

// A maintenance task; time-based with interval type 2.
struct Aufgabe
{
    int agr = 0;
    int typ = 2;
    QVariant intervall = 30;
    QVariant naechste{};
    QVariant intStd = 2;
    QVariant stsId{};
    QVariant ext{};
    QString text = QStringLiteral("Aufgabe");
};

class StatSite : public DepartmentSite
{
public:
    explicit StatSite(const QDateTime &now = am(2025, 6, 15)) : DepartmentSite(now)
    {
        m_msr = MsrAusBaum;
        MsrAusBaum = false;
        satz80 = insertRow(db(), "StsDaten", {"Sts_Name", "Sts_Ansatz"}, {"Mechaniker", 80});
        leck = insertRow(db(), "SrkDaten", {"Srk_Bezeichnung"}, {"Leck"});
        bruch = insertRow(db(), "SrkDaten", {"Srk_Bezeichnung"}, {"Bruch"});
    }
    ~StatSite() { MsrAusBaum = m_msr; }

    int order(const Auftrag &a)
    {
        return insertRow(db(), "WalDaten",
                         {"Wal_AgrId", "Wal_Status", "Wal_Herkunft", "Wal_IstDatum", "Wal_SollDatum", "Wal_WatId",
                          "Wal_FbIntStd", "Wal_PlanStd", "Wal_FbIntKosten", "Wal_FbExtKosten", "Wal_FbSonKosten",
                          "Wal_FbErsKosten", "Wal_FbTotKosten", "Wal_SrkId", "Wal_Bezeichnung"},
                         {a.agr, a.status, a.herkunft, a.ist, a.soll, a.watId, a.intStd, a.planStd, a.intKosten,
                          a.extKosten, a.sonKosten, a.ersKosten, a.totKosten, a.srkId, a.text});
    }
    int task(const Aufgabe &t)
    {
        const int watId = insertRow(db(), "WatDaten",
                                    {"Wat_AgrId", "Wat_IntvTyp", "Wat_NWartDatum", "Wat_IntStd", "Wat_StsId",
                                     "Wat_ExtKosten", "Wat_Bezeichnung"},
                                    {t.agr, t.typ, t.naechste, t.intStd, t.stsId, t.ext, t.text});
        // Stored as an outside tool may have, also an interval the program refuses.
        if (!t.intervall.isNull())
            writePastTheRange(db(), "WatDaten", "Wat_IntvZeit", watId, t.intervall.toDouble());
        return watId;
    }
    // A finished fault of the cause (null: none) with its total cost.
    int fault(int agr, const QDateTime &ist, const QVariant &srkId, double kosten = 0)
    {
        return order({.agr = agr, .status = 4, .herkunft = 11, .ist = ist, .intStd = 1, .totKosten = kosten,
                      .srkId = srkId});
    }

    int satz80 = 0, leck = 0, bruch = 0;

private:
    bool m_msr = false;
};
