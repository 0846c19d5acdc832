#pragma once

#include <QDateTime>

#include <optional>

// The values of a maintenance task that the generator reads and advances.
struct WatWerte
{
    int watId = 0;
    int agrId = 0;
    int intvTyp = 0;                  // 1 counter, 2 time, 3 both
    std::optional<int> intvStd;       // counter interval; takes part only when above 1
    std::optional<int> intvZeit;      // interval in days; likewise
    std::optional<int> vwzStd;        // warning windows
    std::optional<int> vwzZeit;
    std::optional<qint64> lWartStd;   // last and next due counter value
    std::optional<qint64> nWartStd;
    std::optional<QDateTime> lWartDatum; // last and next due date
    std::optional<QDateTime> nWartDatum;
};

namespace WalGenRules {

// The warning window of the due check: none counts 0; one wider than 49 % of the interval
// is cut to that.
int fenster(const std::optional<int> &vorwarnung, int intervall);

// The window within which a sub-task goes with its superior task: its own warning window as
// above, else an eighth of the interval, rounded half to even.
int unterFenster(const std::optional<int> &vorwarnung, int intervall);

// Whether the task is due by the reading of its item (if any) or by the reference day
// h = the chosen date + 1 day; when it is, its values are advanced. With `nachholen` a
// task behind by several intervals steps through each missed due point (one per check);
// without, it jumps to the reading or to the latest due point before h. `umgekehrt` makes
// the warning windows count after the due point: a sub-task without its superior is due
// only once it is overdue by its window.
bool pruefeFaelligkeit(WatWerte &t, const std::optional<double> &zaehler, const QDateTime &h, bool nachholen,
                       bool umgekehrt);

// Whether a sub-task goes with its superior task, which has just been advanced to the last
// date r (empty for a superior counted by operating hours only): its next due value lies
// within its window of the item's reading, or its next due date within its window of r.
// When it does, its values are advanced to the reading and to r (to h when r is empty).
bool pruefeUnteraufgabe(WatWerte &s, const std::optional<double> &zaehler, const std::optional<QDateTime> &r,
                        const QDateTime &h);

// A chosen date more than 60 days after now can create very many orders: it is asked.
bool datumFragen(const QDate &gewaehlt, const QDateTime &jetzt);

} // namespace WalGenRules
