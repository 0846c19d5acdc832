#pragma once

// A small site for the weekly maintenance plan: departments "Technik" and "Bau", a pump of
// Technik [PU-1], a hall of Bau [HA-1], a store without department [LA-1], the origins
// "Wartung" and "Störung"; the person "999" and the scratch folder as the database folder.

#include "DepartmentSite.h"

class WeekplanSite : public DepartmentSite
{
public:
    explicit WeekplanSite(const QDateTime &now = am(2025, 6, 15)) : DepartmentSite(now)
    {
        PfadDB = folder();
        AktPerNr = "999";
        lager = insertRow(db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr"}, {1, "Lager", "LA-1"});
        wartung = insertRow(db(), "HrkDaten", {"Hrk_Bezeichnung"}, {"Wartung"});
        stoerung = insertRow(db(), "HrkDaten", {"Hrk_Bezeichnung"}, {QString::fromUtf8("Störung")});
    }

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

    int lager = 0, wartung = 0, stoerung = 0;
};
