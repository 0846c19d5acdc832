#pragma once

#include "ListGridModel.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Db;

// What the planning list shows: the date range, whether orders belong to it by due or by
// execution date, the kinds of order, and whether only finished orders count. Kept per user
// in "WplFil.Ini".
struct PlanningListSettings
{
    QDate StartDatum;
    QDate EndDatum;
    bool Faelligkeit = true;
    bool AnzWat = true;
    bool AnzSto = true;
    bool AnzAnw = true;
    bool AnzInf = true;
    bool NErledigt = false;

    // The whole year of the given day, every kind, by due date.
    static PlanningListSettings defaults(const QDate &today);
    // The lines of "WplFil.Ini" over the defaults: each line that is there and readable
    // counts, the others keep their default.
    void read(const QStringList &lines);
    QStringList lines() const;
    // Whether orders of that origin are listed.
    bool wantsOrigin(int herkunft) const;
};

// One row of the list: a work order, or a due point of a task that no order exists for yet.
struct PlanningListRow
{
    bool prognose = false;
    int id = 0; // Wal_Id, or Wat_Id of a due point
    int typBild = 0;
    int statusBild = 0;
    QVariantList werte; // one per field id asked for
};

// The due points of the time-based tasks in a range: each task's cells once, and its due
// dates apart, so that a row per due point is made only when it is shown.
struct PlanningListForecast
{
    struct Termin
    {
        QDate datum;
        qsizetype aufgabe = 0; // index into aufgaben
    };
    QList<PlanningListRow> aufgaben; // a task's row, its due date not yet filled in
    QList<Termin> termine;           // every due point, task by task
    qsizetype dueColumn = -1;        // the field that shows the due date, -1 when none does

    PlanningListRow row(const Termin &termin) const;
};

// The planning list: work orders of a date range and the due points of time-based tasks in
// it, filled by the field ids of the user's layout. Departments are given by id, 0 for
// equipment without a department (or with one that is gone).
class PlanningList
{
public:
    explicit PlanningList(Db &db) : m_db(db) {}

    QList<PlanningListRow> LadeWartungsliste(const PlanningListSettings &settings, const QList<int> &abteilungen,
                                             const QStringList &feldIds);

    // Images of the list: kind by origin, status by Wal_Status; a due point shows
    // `PrognoseStatusBild`.
    static constexpr int PrognoseStatusBild = 11;
    static int typBild(int herkunft);
    static int statusBild(int walStatus) { return walStatus + 4; }
    // The reference as the list shows it: W-, S-, I- or A- by origin in front.
    static QString referenz(int herkunft, const QString &walReferenz);
    // The balloon text of a row's images ("Wartung : Status Offen").
    static QString hinweis(int typBild, int statusBild);
    // How a field's column looks and sorts.
    static GridColumn spalte(const QString &feldId);
    // The five status-bar texts: hours, internal, parts, external and total costs over all
    // rows, due points included; a text stays empty when its column is not shown.
    static QStringList summen(const QStringList &feldIds, const QList<PlanningListRow> &rows);

private:
    friend class PlanningListPortions;

    void orders(QList<PlanningListRow> &rows, const PlanningListSettings &settings, const QList<int> &abteilungen,
                const QStringList &feldIds, bool offene);
    PlanningListForecast forecast(const PlanningListSettings &settings, const QList<int> &abteilungen,
                                  const QStringList &feldIds);

    Db &m_db;
};

// The planning list by due date, read a portion at a time in the order it is shown: due date,
// then execution date. A portion holds the orders of a span of due dates, read by one
// statement along the due-date index, and the due points of the same span; a span never ends
// inside one due moment, so orders due at the same moment stay in one portion. The due points
// are computed at once, as the sums need them all.
class PlanningListPortions
{
public:
    // The first portion holds up to `anzahl` orders, each further one twice as many as the one
    // before, up to HoechsteAnzahl: the screen fills at once, and the whole list takes a few
    // statements.
    static constexpr int ErsteAnzahl = 200;
    static constexpr int HoechsteAnzahl = 25600;

    PlanningListPortions(Db &db, const PlanningListSettings &settings, const QList<int> &abteilungen,
                         const QStringList &feldIds, int anzahl = ErsteAnzahl);

    // Whether a list of these settings and fields comes in this order: orders belong to it by
    // due date, its first field is the due date and its second, if any, the execution date.
    static bool passend(const PlanningListSettings &settings, const QStringList &feldIds);

    // The next portion; empty when the list is done.
    QList<PlanningListRow> next();
    // The status-bar texts of PlanningList::summen over the whole list, the orders summed by the
    // database.
    QStringList summen();

private:
    QVariantList bedingungsWerte() const;

    PlanningList m_liste;
    PlanningListSettings m_settings;
    QList<int> m_abteilungen;
    QStringList m_feldIds;
    QString m_select;    // the order rows of a span: %1 the due-date comparison from below
    QString m_bedingung; // the list's orders, after the due date from below
    PlanningListForecast m_prognose; // its due points by date
    qsizetype m_naechstePrognose = 0;
    QDateTime m_von;
    bool m_vonEinschliesslich = true;
    bool m_leer;   // no order kind or department asked for, or no range
    bool m_fertig; // every portion read
    int m_anzahl;
};
