#pragma once

#include <QList>
#include <QString>

class Db;
class ZaehlerReportChart;

// The counter printouts, landscape, into the preview's pages or, in direct print, to the
// printer.

// "Zählwertübersicht": the current reading of each listed counter, in the order given;
// ids of items that carry no counter are left out.
void ZaehlwerteDrucken(Db &db, const QList<int> &agrIds, const QString &Titel);
// The blank reading form of a round: its stops with their last reading and empty fields for
// the new value and date.
void RundgangformularDrucken(Db &db, int RndId);
// A page per counter with its chart as the counter report shows it.
void ZaehlwertreportDrucken(Db &db, ZaehlerReportChart &chart, const QList<int> &agrIds, const QString &Titel);
