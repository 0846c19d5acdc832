#pragma once

// A small site for the weekly maintenance plan: departments "Technik" and "Bau", a pump of
// Technik [PU-1], a hall of Bau [HA-1], a store without department [LA-1], the origins
// "Wartung" and "Störung".

#include "DBVexaProf.h"
#include "FixedClock.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QTemporaryDir>

#include <memory>

inline QDateTime um(int y, int m, int d, int h = 10, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

class WeekplanSite
{
public:
    explicit WeekplanSite(const QDateTime &now = um(2025, 6, 15)) : clock(now), m_menTab(MenTab)
    {
        DM1 = dm.get();
        PfadDB = m_folder.path();
        PfadEigeneDaten = m_folder.path();
        AktPerNr = "999";
        m_locale = FmtSettings;
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
        for (int n = 1; n <= ModuleCount; ++n)
            MenTab[n].MenRo = MenTab[n].MenRw = true;
        technik = insertRow(db(), "GrpDaten", {"Grp_Name"}, {"Technik"});
        bau = insertRow(db(), "GrpDaten", {"Grp_Name"}, {"Bau"});
        pumpe = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_GrpId"},
                          {1, "Pumpe", "PU-1", technik});
        halle = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_GrpId"},
                          {1, "Halle", "HA-1", bau});
        lager = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr"}, {1, "Lager", "LA-1"});
        wartung = insertRow(db(), "HrkDaten", {"Hrk_Bezeichnung"}, {"Wartung"});
        stoerung = insertRow(db(), "HrkDaten", {"Hrk_Bezeichnung"}, {QString::fromUtf8("Störung")});
    }
    ~WeekplanSite()
    {
        DM1 = nullptr;
        MenTab = m_menTab;
        FmtSettings = m_locale;
    }
    WeekplanSite(const WeekplanSite &) = delete;
    WeekplanSite &operator=(const WeekplanSite &) = delete;

    Db &db() { return dm->db(); }

    // A maintenance task; time-based with a 30-day interval unless told otherwise.
    int task(int agr, const QString &nummer, const QString &text, const QVariant &naechste = {},
             const QVariant &typ = 2, const QVariant &tage = 30, const QVariant &stunden = {},
             const QVariant &herkunft = {})
    {
        return insertRow(db(), "WatDaten",
                         {"Wat_AgrId", "Wat_Nummer", "Wat_Bezeichnung", "Wat_NWartDatum", "Wat_IntvTyp",
                          "Wat_IntvZeit", "Wat_IntvStd", "Wat_HrkId"},
                         {agr, nummer, text, naechste, typ, tage, stunden, herkunft});
    }
    // A work order of the task; `datum` is the execution date from status 2 on, else the due date.
    int order(int agr, const QVariant &watId, int status, const QDateTime &datum, const QVariant &herkunft = {},
              const QString &text = QStringLiteral("Auftrag"))
    {
        const bool offen = status == 1;
        return insertRow(db(), "WalDaten",
                         {"Wal_AgrId", "Wal_WatId", "Wal_Status", "Wal_IstDatum", "Wal_SollDatum", "Wal_HrkId",
                          "Wal_Bezeichnung"},
                         {agr, watId, status, offen ? QVariant() : QVariant(datum), offen ? QVariant(datum) : QVariant(),
                          herkunft, text});
    }

    FixedClock clock;
    TestDatabase t;
    std::unique_ptr<TDM1> dm = std::make_unique<TDM1>(t.settings());
    MessageRecorder messages;
    int technik = 0, bau = 0, pumpe = 0, halle = 0, lager = 0, wartung = 0, stoerung = 0;

private:
    QTemporaryDir m_folder;
    ModuleTable m_menTab;
    QLocale m_locale;
};
