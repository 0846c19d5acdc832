#pragma once

#include "WorkOrderCodes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class Db;
class Tx;

// Which editor applies the rules: the work-order editors (tabbed and single-page) complete
// an order when it becomes "Erledigt"; the work-instruction editor only changes the status.
enum class WorkOrderKind { Wartung, Arbeitsanweisung };

// The outcome of choosing a new status: the status the order ends with, the maintenance
// messages (W-n) to show in this order, and whether the completion runs.
struct StatusWechsel
{
    int status = StatusOffen;
    QList<int> meldungen;
    bool abschliessen = false;
};

// o is the status seen last, s the one chosen. From "Offen" the work-order editors require
// date and staff member only for "Geplant"; the instruction editor for every higher status.
// "Gedruckt" is never set by hand.
StatusWechsel statusWechsel(WorkOrderKind kind, int o, int s, bool mitDatum, bool mitBearbeiter);

// A switch among the system parameters (40 "dynamisch", 42 "übernehmen"): counts only when
// present, not empty and 0 or 1.
std::optional<int> systemSchalter(const QVariant &wert);

// The period of a work order's planner appointment: from the execution date, at 08:00 when
// it carries no time of day, for the planned hours (60 minutes when empty, truncated to
// whole minutes).
struct Terminzeit
{
    QDateTime start;
    QDateTime ende;
};
Terminzeit terminZeit(const QDateTime &istDatum, const QVariant &planStd);
// The end of an appointment from `start` for the planned hours (60 minutes when empty,
// truncated to whole minutes).
QDateTime terminEnde(const QDateTime &start, const QVariant &planStd);

// What the save does with the order's appointment row.
enum class TerminAktion { Keine, Loeschen, Behalten, Verschieben, Anlegen };
struct TerminStand
{
    QVariant mabId;
    QDateTime start;
};
// A row stays as the planner left it while staff member and day are unchanged.
TerminAktion terminAktion(int status, const std::optional<TerminStand> &termin, const QVariant &walMabId,
                          const QDateTime &istDatum);

// Appointment kinds (AbtDaten) of the planner rows of work orders.
constexpr int AbtArbeitsanweisung = 13;
constexpr int AbtWartung = 15;

// What the appointment row of a work order follows.
struct TerminDaten
{
    int walId = 0;
    int status = StatusOffen;
    QVariant mabId;
    QDateTime istDatum;
    QVariant planStd;
    QVariant bezeichnung; // the row's text
    QVariant agrId;
};
// Who keeps the appointment: the order's editor leaves a row that stands on the order's staff
// member and day as the planner left it, and gives a new row its kind only where the kind
// exists; mass planning gives an existing row the new staff member, start and end always, and
// a new row the kind in any case.
enum class TerminPflege { Editor, Massenplanung };
// Keeps the order's appointment row in step with it, in the caller's transaction, by
// terminAktion. A new row is of kind `abtId` and, when that kind exists, titled with the
// kind's name in upper case, the item's name and " [" + MSR address + "]".
void schreibeTermin(Tx &tx, int abtId, const TerminDaten &d, TerminPflege pflege = TerminPflege::Editor);

// The "Überwacht:" text: " Ja 28 Tage" for a latest date 28 days after the due date, empty
// without a latest date.
QString ueberwachtText(const QVariant &sollDatum, const QVariant &maxDatum);

// The caption of an editor's host: the prefix of the order's origin, the reference, and
// " (RO)" without the edit right; nullopt for an origin without prefix (the caption stays).
std::optional<QString> editorTitel(int herkunft, const QString &referenz, bool rw);

// The costs of a work order.
namespace WorkOrderCosts {
// `Wal_FbTotKosten`: internal, spare-part, external and other costs; empty counts 0.
double summe(const QVariant &intern, const QVariant &ersatz, const QVariant &extern_, const QVariant &sonstige);
// The hourly rate of the staff member's rate class; 0 without staff member, class or rate.
double ansatzBearbeiter(Tx &tx, const QVariant &mabId);
// The rate of an hourly-rate class; 0 when it has none.
double ansatz(Tx &tx, const QVariant &stsId);
// The rate class of the staff member, else null.
QVariant ansatzKlasse(Tx &tx, const QVariant &mabId);
} // namespace WorkOrderCosts

// Takes the counter reading of the execution date into the work order. The reading of
// exactly the execution date-time counts first; then the item's current reading when it is
// older than the execution; then the latest earlier reading from day d - 16 to day d
// (both at 00:00). A reading of another moment is taken only after `frage` agrees (when
// given); without `frage` it is taken unasked.
struct ZaehlerUebernahme
{
    // OhneDatum: W-2; KeinWert: W-3 with von and bis; Abgelehnt: the user kept the reading.
    enum class Ergebnis { Genommen, OhneDatum, KeinWert, Abgelehnt };
    Ergebnis ergebnis = Ergebnis::KeinWert;
    double zaehler = 0;
    QDate von; // W-3: the days searched
    QDate bis;
};
using ZaehlerFrage = std::function<bool(const QDateTime &datum)>;
ZaehlerUebernahme ladeAktZaehler(Db &db, const QVariant &agrId, const QDateTime &istDatum,
                                 const ZaehlerFrage &frage);

// A work order as it is saved done, with what moves its task.
struct Abschluss
{
    int watId = 0;
    QVariant agrId;
    QDateTime sollDatum;
    QVariant sollZaehler; // the counter value the task was given for this order, if recorded
    QDateTime istDatum;
    QVariant zaehlerstand;
    // The moment the completion took place: an execution date equal to it was filled in by
    // the completion itself, and the item's current reading counts for it.
    QDateTime moment;
};

// Moves the task by the dynamic rule (system parameter 40 = 1), in the caller's
// transaction, from its row read again under lock: type 2 to the execution date; types 1
// and 3 to the order's reading as a whole number, else to the item's current reading when
// the execution is the completion's own moment; a reading of 0 moves nothing. A task never
// moves back past a later completion or another workstation's move: it moves only when its
// last value is the one generation gave it for this order (for dates the order's due date,
// for counters the order's due counter value; for type 3 the dates tell it for the counter
// too) or does not lie beyond this completion. Returns true when the task was written.
// Throws DbError with the range when the reading, or the next due value it gives, does not
// fit the task's counter columns.
bool taskNachfuehren(Tx &tx, const Abschluss &a);
