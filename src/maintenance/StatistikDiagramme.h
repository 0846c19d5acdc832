#pragma once

// The charts of the effort and fault statistics, drawn from what the windows show, so that a
// printout draws its own chart from the same picture and never touches the one on screen.

#include "AusStatistik.h"
#include "StoStatistik.h"

class CategoryChart;

// Twelve periods of the effort statistics from `position` (1-based) on.
struct AusStatBild
{
    QList<AusStatPeriode> perioden;
    AusStatPerioden art = AusStatPerioden::Monate;
    AusStatWerte werte = AusStatWerte::Stunden;
    int position = 1;
    bool summe = true;
    bool markierung = false;
    // Empty for all departments.
    QString abteilung;
};

struct StoStatBild
{
    QList<StoUrsache> ursachen;
    int letztesJahr = 0;
    int anzahlJahre = 1;
    StoWerte werte = StoWerte::Anzahl;
    // The department as the choice shows it ("alle Abteilungen" for all).
    QString abteilung;
    // Value marks of the last display year's bars.
    bool markierung = true;
    // Bars with depth.
    bool dreiD = false;
};

// Number of periods a chart of the effort statistics shows.
constexpr int AusStatSichtbar = 12;

void ZeichneAusStat(CategoryChart &chart, const AusStatBild &bild);
void ZeichneStoerstatistik(CategoryChart &chart, const StoStatBild &bild);
