/*
 * Decides whether a maintenance task or sub-task is due and, when it is, moves its last and next
 * due values on in the passed WatWerte; one that is not due stays untouched. The counter is tried
 * before the date, and the first measure that fits ends the check. Nothing is kept between calls,
 * so storing the advanced values is up to the caller.
 */
#include "WalGenRules.h"

#include "ValueRanges.h"

#include <algorithm>
#include <cmath>

namespace WalGenRules {

namespace {

// A reading the task's counter columns cannot take counts as none.
std::optional<double> brauchbar(const std::optional<double> &zaehler)
{
    return zaehler && ValueRanges::ganzzahlig(*zaehler) ? zaehler : std::nullopt;
}

int intWert(const std::optional<int> &v)
{
    return v.value_or(0);
}

// Type 3 keeps both measures together: the dates follow when the counter made it due.
void datumMitziehen(WatWerte &t, const QDateTime &ab)
{
    if (t.intvTyp == 3 && t.lWartDatum && t.intvZeit) {
        t.lWartDatum = ab;
        t.nWartDatum = ab.addDays(*t.intvZeit);
    }
}

// ... and the counter values follow when the date made it due.
void zaehlerMitziehen(WatWerte &t, const std::optional<double> &zaehler)
{
    if (t.intvTyp == 3 && zaehler && t.nWartStd) {
        const qint64 c = *ValueRanges::ganzzahlig(*zaehler);
        t.lWartStd = c;
        t.nWartStd = c + intWert(t.intvStd);
    }
}

// True also means that intvStd and nWartStd are set, so callers dereference them untested;
// zaehltZeit does the same for the date.
bool zaehlt(const WatWerte &t)
{
    return (t.intvTyp == 1 || t.intvTyp == 3) && intWert(t.intvStd) > 1 && t.nWartStd;
}

bool zaehltZeit(const WatWerte &t)
{
    return t.intvTyp > 1 && intWert(t.intvZeit) > 1 && t.nWartDatum;
}

} // namespace

int fenster(const std::optional<int> &vorwarnung, int intervall)
{
    if (!vorwarnung)
        return 0;
    // With an interval of 30 a warning of 20 is cut to 14 (14.7 truncated).
    return std::min(*vorwarnung, int(std::trunc(intervall * 0.49)));
}

int unterFenster(const std::optional<int> &vorwarnung, int intervall)
{
    // A stored 0 is a window too; only a missing value takes the eighth, so 20 gives 2.5 and then
    // 2.
    if (vorwarnung)
        return fenster(vorwarnung, intervall);
    return int(std::nearbyint(intervall * 0.125));
}

bool pruefeFaelligkeit(WatWerte &t, const std::optional<double> &reading, const QDateTime &h, bool nachholen,
                       bool umgekehrt)
{
    const std::optional<double> zaehler = brauchbar(reading);
    const int richtung = umgekehrt ? -1 : 1;
    if (zaehlt(t) && zaehler) {
        const int w = richtung * fenster(t.vwzStd, intWert(t.intvStd));
        // Next due 1000, interval 250, window 20, reading 985: 1000 <= 1005 is due and gives
        // 985/1235, or 1000/1250 with nachholen. With umgekehrt it waits for 1020.
        if (double(*t.nWartStd) <= *zaehler + w) {
            const qint64 letzter = nachholen ? *t.nWartStd : *ValueRanges::ganzzahlig(*zaehler);
            t.lWartStd = letzter;
            t.nWartStd = letzter + *t.intvStd;
            datumMitziehen(t, h);
            return true;
        }
    }
    if (!zaehltZeit(t))
        return false;
    const int w = richtung * fenster(t.vwzZeit, intWert(t.intvZeit));
    if (!(*t.nWartDatum < h.addDays(w)))
        return false;
    QDateTime s = *t.nWartDatum;
    // Due on the 1st, interval 7, h the 20th: s stops at the 15th and the next date is the 22nd.
    // The interval above 1 makes the loop end; type 3 jumps even with nachholen.
    if (!(nachholen && t.intvTyp == 2))
        while (s.addDays(*t.intvZeit) < h)
            s = s.addDays(*t.intvZeit);
    t.lWartDatum = s;
    t.nWartDatum = s.addDays(*t.intvZeit);
    zaehlerMitziehen(t, zaehler);
    return true;
}

bool pruefeUnteraufgabe(WatWerte &s, const std::optional<double> &reading, const std::optional<QDateTime> &r,
                        const QDateTime &h)
{
    const std::optional<double> zaehler = brauchbar(reading);
    if (zaehlt(s) && zaehler) {
        const qint64 c = *ValueRanges::ganzzahlig(*zaehler);
        const int w = unterFenster(s.vwzStd, intWert(s.intvStd));
        // Without a warning, interval 80 gives w = 10: at reading 500, next values from 490 to 510
        // go along.
        if (c - w <= *s.nWartStd && *s.nWartStd <= c + w) {
            s.lWartStd = c;
            s.nWartStd = c + *s.intvStd;
            datumMitziehen(s, r.value_or(h));
            return true;
        }
    }
    if (!zaehltZeit(s) || !r)
        return false;
    const int w = unterFenster(s.vwzZeit, intWert(s.intvZeit));
    if (*s.nWartDatum < r->addDays(-w) || r->addDays(w) < *s.nWartDatum)
        return false;
    s.lWartDatum = *r;
    s.nWartDatum = r->addDays(*s.intvZeit);
    zaehlerMitziehen(s, zaehler);
    return true;
}

bool datumFragen(const QDate &gewaehlt, const QDateTime &jetzt)
{
    // Midnight against the present time: the 60th day passes unasked, the 61st is asked.
    return QDateTime(gewaehlt, QTime(0, 0)) > jetzt.addDays(60);
}

} // namespace WalGenRules
