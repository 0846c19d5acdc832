#pragma once

#include "WorkOrderEdit.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <memory>

class Db;
class TDBWat;
class QWidget;

// What the user chose for the ticked orders of a batch acknowledgement.
struct QuittierVorgaben
{
    int mabId = 0;                // the staff member who did the work
    QDate datum;                  // the execution date
    bool mabNurWennLeer = true;   // keep a staff member already assigned
    bool datumNurWennLeer = true; // keep an execution date already entered
};

// Closes work orders in a batch exactly as the work-order editor completes one that is set
// "Erledigt" and saved: the execution date and staff member of the batch, every instruction
// done, planned hours as actual hours with their cost, the counter reading of the execution
// date and the task's next due values, all of one order in one transaction.
class WalQuittierung
{
public:
    WalQuittierung(Db &db, const WorkOrderSettings &settings);
    ~WalQuittierung();

    // Closes the order; its reference when it was closed. An order that is gone or done
    // already is skipped; a refused save has been reported over `form`, naming the order's
    // item and reference.
    std::optional<QString> quittiere(int walId, const QuittierVorgaben &vorgaben, QWidget *form = nullptr);

    // Closes the orders in list order and returns the log lines: the start line at
    // `moment`, then one line per closed order.
    QStringList quittieren(const QList<int> &walIds, const QuittierVorgaben &vorgaben, const QDateTime &moment,
                           QWidget *form = nullptr);

private:
    Db &m_db;
    // A data module of its own: the overview's editor keeps the order it shows.
    std::unique_ptr<TDBWat> m_wat;
    WorkOrderSettings m_settings;
};

// The log of a batch acknowledgement, "QUIT_" + personnel number + date + "_" + time +
// ".Log" in the data root's "Logfiles" folder: Windows-1252 text, lines ended by CR LF.
namespace QuittierLog {
// "." and ":" of date and time become "_": "QUIT_1210_12_2026_16_23_15.Log".
QString dateiName(const QString &perNr, const QDateTime &moment);
QString startZeile(const QDateTime &moment);
QString zeile(int walId, const QString &referenz);
// Writes the lines, creating the folder when it is missing; false with the reason in
// `error` when the file cannot be written.
bool schreiben(const QString &datenPfad, const QString &perNr, const QDateTime &moment, const QStringList &zeilen,
               QString *error = nullptr);
} // namespace QuittierLog
