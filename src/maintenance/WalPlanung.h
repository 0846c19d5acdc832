#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Db;

// A planner day has 48 half-hour rows; row r starts at r × 30 minutes.
constexpr int PlanerZeilen = 48;

// The working hours that the planner shows as active: system parameter 56 (start hour) and
// 57 (end hour), each × 2 half-hour rows. An empty or unusable start gives row 12 (06:00),
// an empty end row 36 (18:00); an end not after the start gives the row after the start.
struct AktiveZeilen
{
    int erste = 12;
    int letzte = 36;
};
AktiveZeilen aktiveZeilen(const QString &p56, const QString &p57);

// The appointment kind (AbtDaten id) of a work order by its origin: 15 for a generated or
// manual maintenance (origin 10 or less), 14 for a fault (11), 13 for any other.
int terminTyp(int herkunft);

// "Wartung als OFFEN setzen" is offered for an appointment of a work order (kind 13 and
// above) to a user with the write right.
bool offenSetzenMoeglich(const QVariant &absTyp, bool rw);

// The image of an open order in the list: 35 for a work instruction, 25 for a fault,
// otherwise the deadline light measured from `jetzt`.
int listenBild(int herkunft, const QVariant &sollDatum, const QVariant &maxDatum, const QDateTime &jetzt);

// One open work order of the list, with the values of the user's columns.
struct OffeneWartung
{
    int walId = 0;
    int herkunft = 0;
    QVariant sollDatum;
    QVariant maxDatum;
    QVariantList werte; // one per field id asked, empty where it has none
};

// The open orders of WalPlanung::offeneWartungen in two parts for a list shown by due date
// first: those of the first `anzahl` due before the moment the last of them is due (the
// orders without a due date come first), or, when all of them share that moment, every order
// due then; read at once; and all later ones, which a caller reads where it likes (on a
// connection of its own, say). The first part reads the orders along the due-date index and
// stays the same however many orders the site holds. With fewer open orders there are no parts.
class OffenePortionen
{
public:
    static constexpr int ErsteAnzahl = 100;

    OffenePortionen(const QStringList &feldIds, int grpId, int anzahl = ErsteAnzahl);

    QList<OffeneWartung> erste(Db &db);
    // Whether the first part was read; otherwise the rest is the whole list.
    bool geteilt() const { return m_grenze.has_value(); }
    QList<OffeneWartung> rest(Db &db) const;

private:
    QStringList m_feldIds;
    int m_grpId;
    int m_anzahl;
    // The due date of the first part's last order (null: the part holds orders without one).
    std::optional<QVariant> m_grenze;
};

// Planning work orders onto staff days and taking them back, without a window. Each
// operation is one transaction: the order, its appointment and its spare parts with the
// stock they take or give back are written together or not at all.
class WalPlanung
{
public:
    explicit WalPlanung(Db &db) : m_db(db) {}

    // The open orders (status 1) by due date; with `grpId` >= 0 only those of equipment of
    // that department. Field ids beginning with WAL or AGR are the order's and item's
    // columns, MAB those of its staff member, WPR of its priority, GRP of the item's
    // department; any other stays empty.
    QList<OffeneWartung> offeneWartungen(const QStringList &feldIds, int grpId = -1);

    enum class Ergebnis {
        Geplant,
        NichtMehrOffen, // another workstation planned it first: nothing changed
        NichtGefunden,  // the order is gone: nothing changed
    };
    struct Einplanung
    {
        Ergebnis ergebnis = Ergebnis::NichtGefunden;
        QString referenz;
        int absId = 0;
    };
    // Plans order `walId` for staff member `mabId` from `start`: the appointment for the
    // planned hours, status "Geplant" with staff member and execution date, and the spare
    // parts taken from stock, what is missing reserved. The order's status is read again
    // under a lock, so only an order that is still open is planned.
    Einplanung einplanen(int walId, int mabId, const QDateTime &start);

    // Takes the appointment `absId` off the planner: its work order becomes "Offen" again
    // without staff member and execution date, and the parts it took go back to stock.
    // False when the appointment is gone already.
    bool offenSetzen(int absId);

private:
    Db &m_db;
};
