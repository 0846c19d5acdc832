#pragma once

#include "ListGridModel.h"

#include <QDate>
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
    void orders(QList<PlanningListRow> &rows, const PlanningListSettings &settings, const QList<int> &abteilungen,
                const QStringList &feldIds, bool offene);
    void forecast(QList<PlanningListRow> &rows, const PlanningListSettings &settings, const QList<int> &abteilungen,
                  const QStringList &feldIds);

    Db &m_db;
};
