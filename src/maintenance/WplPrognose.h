#pragma once

// The due points of a time-based maintenance task in a date range that no work order
// exists for yet: from the task's next due date on, one per interval in days.

#include <QDate>
#include <QHash>
#include <QList>
#include <QVariant>

class Db;

// `naechste` the task's next due date, `intervall` its interval in days (less than 1: none).
QList<QDate> WplFaelligkeiten(const QDate &naechste, int intervall, const QDate &start, const QDate &ende);

// The same due points counted per calendar year over a run of years, without listing each
// of them: a forecast over decades of many tasks only needs how often each falls due a year.
class WplJahre
{
public:
    WplJahre(int startJahr, int anzJahre);

    // The number of due points in each year, index 0 the start year.
    QList<int> Faelligkeiten(const QDate &naechste, int intervall) const;

private:
    // The Julian day of the first of January of each year and of the year after the last.
    QList<qint64> m_anfang;
};

// The planned parts of every task that has any at their articles' unit prices, summed per
// task (Wat_Id) in one pass over the parts: for many tasks far cheaper than a sub-query or a
// grouped join for each task.
QHash<int, double> WplTeilekosten(Db &db);
// The sum of the planned parts (alias `wer`) at their articles' unit prices (alias `art`) in a
// grouped statement; a quantity or price past its range counts as none, so that the part counts
// nothing. The ranges' bounds are added to `params` in the order they stand.
QString WplTeilekostenSql(QVariantList &params, const QString &wer = QStringLiteral("r"),
                          const QString &art = QStringLiteral("p"));
