#pragma once

#include "ListGridModel.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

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

    // The values have room for this many cells in front (a grid's images), so that they move
    // into a grid's row as they are.
    static constexpr int Vorspann = 2;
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
    // rows, due points included, of one list or of its parts; a text stays empty when its
    // column is not shown.
    static QStringList summen(const QStringList &feldIds, std::initializer_list<QList<PlanningListRow>> rows);

private:
    friend class PlanningListPortions;

    void orders(QList<PlanningListRow> &rows, const PlanningListSettings &settings, const QList<int> &abteilungen,
                const QStringList &feldIds, bool offene);
    // The due points of the range, or with `bis` those up to that day only.
    PlanningListForecast forecast(const PlanningListSettings &settings, const QList<int> &abteilungen,
                                  const QStringList &feldIds, const QDate &bis = {});

    Db &m_db;
};

// The planning list by due date in the order it is shown (due date, then execution date), in
// two parts: a first portion that fills the screen at once, and the rest with the sums of the
// whole list, which a caller reads where it likes (on a connection of its own, say). The first
// portion holds the first orders by due date, execution date and number, read along the index
// of that order, and the due points that sort before the last of them; the rest holds what
// comes after it, so a portion ends after a fixed number of orders, however many are due at one
// moment. Only the first portion's due points are computed for it, from the few tasks due by
// its end.
class PlanningListPortions
{
public:
    static constexpr int ErsteAnzahl = 200;

    // The first portion holds up to `anzahl` orders.
    PlanningListPortions(const PlanningListSettings &settings, const QList<int> &abteilungen,
                         const QStringList &feldIds, int anzahl = ErsteAnzahl);

    // Whether a list of these settings and fields comes in this order: orders belong to it by
    // due date, its first field is the due date and its second, if any, the execution date.
    static bool passend(const PlanningListSettings &settings, const QStringList &feldIds);

    // The first portion; the rest goes on after it.
    QList<PlanningListRow> first(Db &db);

    struct Rest
    {
        QList<PlanningListRow> rows; // every row after the first portion, in order
        QStringList summen;          // PlanningList::summen over the whole list
    };
    Rest rest(Db &db) const;

private:
    QVariantList werte(const QVariant &soll) const;
    // Whether a due point of that day belongs to the first portion.
    bool imErstenTeil(const QDate &datum) const;
    // Whether an order read again for the rest is one of the first portion's: its due date,
    // execution date and number.
    bool imErstenTeil(const QVariant &soll, const QVariant &ist, int id) const;

    PlanningListSettings m_settings;
    QList<int> m_abteilungen;
    QStringList m_feldIds;
    QString m_select; // the list's orders: %1 the comparison of the due date with the bound one
    QList<PlanningListRow> m_erste; // the first portion, which the sums count too
    // The first portion's last order, by which the rest is told from it: due at m_bis,
    // executed at m_bisIst (as the grid orders dates) and numbered m_bisId. Without one
    // (m_bisId 0) the rest is the whole list.
    QDateTime m_bis;
    double m_bisZeitpunkt = 0;
    double m_bisIst = 0;
    int m_bisId = 0;
    bool m_leer; // no order kind or department asked for, or no range
    int m_anzahl;
};
