#pragma once

// The task overview: the appointments of planned work orders that are not done yet, for
// one staff member with time capture or for all, each with its deadline light.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class Db;

struct AufUbsMitarbeiter
{
    int mabId = 0;
    QString name;
    QString perNr;
};

struct AufUbsZeile
{
    int walId = 0;
    int herkunft = 0;
    int bild = 0;
    QDate ausfuehrung; // the appointment's day; invalid without a start
    QString prioritaet;
    QString titel;
    QString text;
    QString mitarbeiter;
};

// The staff members with time capture, by name.
QList<AufUbsMitarbeiter> AufUbsMitarbeiterListe(Db &db);

// The choice of the staff box for a personnel number: the staff member's position behind
// "* Alle Mitarbeiter", or 0 (all) when no staff member of the list has it.
int AufUbsAuswahl(const QList<AufUbsMitarbeiter> &liste, const QString &perNr);

// The image of a row: without a latest date the kind of the order, otherwise where now lies
// between due date and latest date.
int AufUbsBild(int herkunft, const QVariant &sollDatum, const QVariant &maxDatum, const QDateTime &jetzt);
// What each of those images stands for: the kind or the deadline light.
QHash<int, QString> AufUbsBildNamen();

// The appointments of one staff member, or of all for 0, by their start: `anzahl` rows from
// position `ab` (every row from there without a number). Chosen by the staff member, not by
// personnel number, which need not be given nor unique. Appointments that start at the same
// moment keep one order, so that parts read one after the other join without a gap.
QList<AufUbsZeile> AufUbsLesen(Db &db, int mabId, const QDateTime &jetzt, int ab = 0, int anzahl = 0);

// "Geplante Aufgaben" and the chosen staff text; " (RO)" without the write right.
QString AufUbsTitel(const QString &auswahl, bool rw);
