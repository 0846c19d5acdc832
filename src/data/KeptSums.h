#pragma once

// Sums the database keeps itself as the data changes, per key (a cost centre, a company) and
// day: a window that sums a period of years of orders reads a few rows per key and day instead
// of every order, however large the site grows.
//
// Such a table holds delta rows only. Its triggers insert, never update or delete: two users
// finishing orders of the same key on the same day must not meet on one row. A period's sum
// per key is the sum of its delta rows; folding replaces a key's and day's rows by one.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Db;
class DbRow;
using DbRows = QList<DbRow>;

// A kept-sum table: its key columns, its day column (a DATE), its amount columns, and the
// integer column that marks the rows a fold takes (null otherwise). Names are the program's
// own constants.
struct KeptSumTable
{
    QString table;
    QStringList keys;
    QString day;
    QStringList amounts;
    QString marker;
};

namespace KeptSums {

// Replaces the rows of every key and day (of the days in [from, to) when both are given) by
// their sum, in one transaction; a key's and day's rows that sum to nothing go
// (less than a millionth in every amount, what floating point leaves of amounts taken back). Rows other
// transactions insert meanwhile stay as they are. Returns false when another workstation
// folded the same rows at the same time: those are left to it.
bool fold(Db &db, const KeptSumTable &table, const QDate &from = {}, const QDate &to = {});

// The sums of each period between consecutive `bounds` (a day is in [bounds[i], bounds[i + 1])),
// one list of rows per period: the key columns, then the summed amounts, one row per key that
// has rows in the period. Read in one transaction. A read that met many more rows than keys
// and days folds the days it read afterwards, off the caller's thread, on a connection of its
// own.
QList<DbRows> sums(Db &db, const KeptSumTable &table, const QList<QDate> &bounds);

// The sums of each key and day in [from, to): the key columns, the day, then the summed
// amounts, one row per key and day that has rows; folded as sums() folds.
DbRows sumsPerDay(Db &db, const KeptSumTable &table, const QDate &from, const QDate &to);

// The sums of the rows without a day (the table's day column allows none), one row per key as
// with sums().
DbRows sumsWithoutDay(Db &db, const KeptSumTable &table);

// A summed amount as it counts: its rows add and take back what was counted, which in
// floating point can leave a trace of nothing; the amounts are money and hours, far coarser
// than a millionth.
double amount(const QVariant &sum);

// Waits until the folds started by sums() have ended.
void waitForFolds();

} // namespace KeptSums
