#pragma once

#include <QDateTime>
#include <QString>
#include <QList>

#include <optional>

class Db;
class Tx;

// Agr_ZtyId of an item without a counter: the items with one have a type above it.
constexpr int OhneZaehlertyp = 0;
// Agr_ZErfassung of the counters read by hand on a round.
constexpr int ErfassungHandablesung = 2;

// Where a reading came from (Zwn_Status, Zwa_Status). The outside collector writes 0 and 3.
enum ZwnStatus { ZwnAutomatisch = 0, ZwnHandeinlesung = 1, ZwnHandkorrektur = 2, ZwnBeiWartung = 3 };

// One reading, the current one of ZwnDaten or an earlier one of ZwaDaten.
struct Zaehlwert
{
    int id = 0;
    int agrId = 0;
    double zaehler = 0;
    double delta = 0;
    QDateTime datum;
    int status = ZwnAutomatisch;
};

// A reading as someone entered it: the absolute value, the delta or both, for a day.
struct ZaehlwertEingabe
{
    std::optional<double> absWert;
    std::optional<double> absDelta;
    QDateTime datum;
    int status = ZwnHandkorrektur;

    // From the reading dialog's fields, where -1 stands for a value not given.
    static ZaehlwertEingabe ausDialog(double absWert, double absDelta, const QDateTime &datum, int status);
};

enum class ZaehlwertErgebnis {
    Neu,          // a new reading; the one before it went into the history
    Korrigiert,   // the current reading, of exactly the same date and time, was corrected
    OhneWert,     // neither an absolute value nor a delta (or one that is no number)
    OhneDatum,    // no valid date
    VorAktuellem, // dated on a day before the current reading's: refused, nothing written
    NachHeute,    // dated after today: refused, nothing written
    OhneAggregat, // the equipment item does not exist (any more)
    OhneZaehler   // the item has no counter (any more)
};

// Whether a reading of that day may be stored by hand over a current reading of the given
// day (invalid: none): VorAktuellem before it, NachHeute after today, otherwise Neu. The
// refusals compare days, as a person reading a meter does.
ZaehlwertErgebnis ablesedatumPruefen(const QDate &datum, const QDate &aktuellerTag);
// The message of a refused reading date; empty for any other result.
QString ablesedatumMeldung(ZaehlwertErgebnis ergebnis, const QDate &datum);

// The readings of an item's counter: at most one current reading per item in ZwnDaten,
// every earlier one in ZwaDaten. Every reading the program stores, whatever window takes
// it, goes through ZaehlwertSpeichern, so that the history and the deltas follow one rule.
class CounterReadings
{
public:
    explicit CounterReadings(Db &db);

    // The item's current reading; nothing when it has none.
    std::optional<Zaehlwert> aktuell(int agrId);
    static std::optional<Zaehlwert> aktuell(Tx &tx, int agrId);

    // Stores a reading in one transaction, run again when another workstation got there
    // first. A reading of another date and time moves the current one into the history and
    // counts from it: a missing absolute value is the current one plus the delta, a missing
    // delta the difference to the current value. A reading of exactly the current reading's
    // date and time corrects it and counts from the reading before it; a hand reading of
    // the day of a collector's reading with its time of day is a reading of its own.
    // Without a current reading both count from 0. Throws DbError and leaves everything as
    // it was when the database refuses, or with the range when the reading comes out below
    // 0 or above what a task's counter columns hold, or the delta beyond that either way.
    ZaehlwertErgebnis ZaehlwertSpeichern(int agrId, const ZaehlwertEingabe &eingabe);
    // The same inside the caller's transaction (which the caller runs with Db::retrying).
    static ZaehlwertErgebnis ZaehlwertSpeichern(Tx &tx, int agrId, const ZaehlwertEingabe &eingabe);

    // Moves the item's current reading into the history.
    static void ZaehlwertArchivieren(Tx &tx, int agrId);

    // Removes the item's counter: every reading, current and earlier, and its six counter
    // settings, in one transaction.
    void ZaehlerdatenLoeschen(int agrId);

    // The history rows of the item from the moment on, by date.
    QList<Zaehlwert> verlaufAb(int agrId, const QDateTime &von);

private:
    Db &m_db;
};
