#pragma once

#include "ErsteAusfuehrungen.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

class Db;

// Traffic light of a watched work order between its due day `soll` and its latest day `max`
// (images 30 to 34): early and on the first quarter of the window 30, then one image per
// quarter, 34 once the latest day has passed. A window that begins and ends on the same day
// shows its last quarter on that day.
int WartungsAmpel(const QDate &soll, const QDate &max, const QDate &heute);

// The week a work order executed `tage` days after its due day falls into: whole weeks,
// and one more away from zero from the fourth remaining day on. Nothing for a difference of
// 95 days or more either way.
std::optional<int> WochenDifferenz(int tage);

// A row of the two lists of the dashboard.
struct DashboardAuftrag
{
    int walId = 0;
    QDateTime soll;
    // The execution date of a fault, the latest date of a watched order.
    QDateTime zweitesDatum;
    QString aggregat;
    QString text;
    QString mitarbeiter;
    // The traffic light of a watched order.
    int ampel = 0;
};

// Faults not done yet, in the order they were entered.
QList<DashboardAuftrag> OffeneStoerungen(Db &db);
// Work orders not done whose task watches the execution and that have a latest date,
// earliest latest date first, those of one latest date by number; only those after `nach`
// in that order when it is given.
QList<DashboardAuftrag> UeberwachteWartungen(Db &db, const QDate &heute,
                                             const std::optional<DashboardAuftrag> &nach = std::nullopt);
// The first `anzahl` of those orders, as many however many the site holds.
QList<DashboardAuftrag> ErsteUeberwachteWartungen(Db &db, const QDate &heute, int anzahl);

// Done work orders of one year.
struct JahresWerte
{
    int wartungen = 0;
    int entstoerungen = 0;
    double stunden = 0;
};

// How many done work orders were executed how many weeks after their due day, per year.
struct WochenVerteilung
{
    // The axis: the smallest and the largest week found, each widened by one.
    int von = -1;
    int bis = 1;
    // Count per year and week.
    QMap<int, QMap<int, int>> anzahl;

    int summe(int jahr) const;
    // The points of a year's line: the count or the share of the year's orders in percent,
    // for the weeks with orders only.
    QList<QPointF> punkte(int jahr, bool prozent) const;
};

// The five years up to `jahr` (the year and the four before it), or some of them.
struct DashboardDiagramme
{
    int jahr = 0;
    QMap<int, JahresWerte> werte;
    WochenVerteilung wochen;

    // Adds the orders of a part read apart of the same five years: another year, or another
    // stretch of a year already here.
    void dazu(const DashboardDiagramme &andere);
};

// The four charts' data in one grouped query over the five years; only done work orders
// count, each with its execution day.
DashboardDiagramme DashboardDiagrammeLaden(Db &db, int jahr);
// The same for the years `von` to `bis` of the five up to `jahr` alone.
DashboardDiagramme DashboardJahreLaden(Db &db, int jahr, int von, int bis);
// The same for the orders executed from `ab` up to before `bis`.
DashboardDiagramme DashboardZeitraumLaden(Db &db, int jahr, const QDateTime &ab, const QDateTime &bis);
// The same as DashboardDiagrammeLaden in parts, each handed to `teil` as the sum so far: the
// chosen year's first orders by execution day (`ersterTeil` of them at most, however large
// the site), then the rest of that year, and the four years before it as the result.
DashboardDiagramme DashboardInTeilenLaden(Db &db, int jahr,
                                          const std::function<void(const DashboardDiagramme &)> &teil,
                                          int ersterTeil = ErsteAusfuehrungen);
