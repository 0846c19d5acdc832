#pragma once

#include "CounterReadings.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Db;

// A reading round (RndDaten).
struct Rundgang
{
    int id = 0;
    QString bezeichnung;
    QVariant intervall;
};

// A stop of a round, or a hand-read counter that may become one.
struct RundgangStop
{
    int ridId = 0; // 0 for a stop not stored yet
    int agrId = 0;
    QString standort;
    QString bezeichnung;
    QString msr;
};

// The rounds and their stops. A round and its stops are written in one transaction each.
class ReadingRounds
{
public:
    explicit ReadingRounds(Db &db) : m_db(db) {}

    QList<Rundgang> rundgaenge();
    // Stores a new round named "Neuer Rundgang " and its id.
    Rundgang neuerRundgang();
    void rundgangSpeichern(const Rundgang &rundgang);
    // Deletes the round with its stops.
    void rundgangLoeschen(int rndId);

    QList<RundgangStop> stops(int rndId);
    // Makes the items the round's stops in this order: removed stops are deleted, kept ones
    // get their new position only where it changed, new ones are inserted.
    void stopsSpeichern(int rndId, const QList<int> &agrIds);
    // The counters read by hand, the candidates for stops.
    QList<RundgangStop> handablesungen();
    // The item's location: the nearest ancestor whose type has no level; empty when every
    // ancestor up to the root has one.
    QString standort(int agrId);

private:
    Db &m_db;
};

// One stop of the round entry: the current reading and what the operator typed.
struct RundgangEintrag
{
    int agrId = 0;
    QString bezeichnung;
    QString benAdr;
    std::optional<Zaehlwert> alt;
    std::optional<double> neuWert;
    QDate neuDatum;
    // The item's counter was deleted since it became a stop: the stop stays, it is skipped.
    bool ohneZaehler = false;

    bool gezaehlt() const { return agrId > 0 && !ohneZaehler && neuWert && neuDatum.isValid(); }
    // Neu when a reading of that day may be taken; the refusal otherwise (before the
    // current reading's day, after today).
    ZaehlwertErgebnis datumPruefen(const QDate &datum) const;
    // The difference the counter model stores: a reading of exactly the current reading's
    // date and time corrects it and counts from the reading before it, any other from the
    // current one (0 without a reading).
    std::optional<double> delta() const;
};

// The entry of the readings along a round.
class RoundEntry
{
public:
    explicit RoundEntry(Db &db) : m_db(db) {}

    QList<RundgangEintrag> laden(int rndId);

    struct Ergebnis
    {
        int gesichert = 0;
        int eintraege = 0; // the stops with a counter

        // W-70 when every stop was read, W-71 otherwise.
        QString meldung() const;
        bool vollstaendig() const { return gesichert == eintraege; }
    };
    // Stores the read stops as hand readings in one transaction: all or none.
    Ergebnis speichern(const QList<RundgangEintrag> &eintraege);

private:
    Db &m_db;
};
