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

// A kept-sum table: its key columns, its day column (a DATE), its amount columns, the
// integer column that marks the rows a fold takes (null otherwise), and the view that gives
// each row of the data its share, with the table's key, day and amount columns. Names are
// the program's own constants.
//
// Invariant: per key and day the kept rows sum to the shares of the rows. The triggers keep
// it whatever workstations do at once (db/schema/097_kept_sums.sql says how); drift()
// finds where it does not hold and rebuild() restores it.
//
// A table may be kept once more per month, in a table of the same columns whose day is the
// month's first day, and with a view of its own for the rows' shares: sums() reads a period's
// whole months from it, so that a period of months costs a row per key and month however many
// days have rows. A trigger on the daily table adds its every change to the month table,
// except a fold's (see db/schema/101_month_sums.sql).
struct KeptSumTable
{
    QString table;
    QStringList keys;
    QString day;
    QStringList amounts;
    QString marker;
    QString rows;
    QString monthTable;
    QString monthRows;

    // The month table as a kept table of its own.
    KeptSumTable months() const { return {monthTable, keys, day, amounts, marker, monthRows, {}, {}}; }
};

// A key and day whose kept sum differs from the sum of its rows' shares, or that holds kept
// rows with an amount past its column's range (which only an outside program writes): the key
// values, the day (null for rows without one), both sums amount by amount, the kept rows'
// amounts past range counted as none, and how many kept rows are past range.
struct KeptSumDrift
{
    QVariantList keys;
    QVariant day;
    QList<double> kept;
    QList<double> rows;
    int outside = 0;
};

namespace KeptSums {

// Replaces the rows of every key and day (of the days in [from, to) when both are given) by
// their sum, in one transaction; a key's and day's rows that sum to nothing go
// (less than a millionth in every amount, what floating point leaves of amounts taken back). Rows other
// transactions insert meanwhile stay as they are. Returns false when another workstation
// folded the same rows at the same time: those are left to it.
bool fold(Db &db, const KeptSumTable &table, const QDate &from = {}, const QDate &to = {});

// The reads below count a kept amount past its column's range (ValueRanges) as none, and fail
// on a database that lacks the table with missingText() as their message.
//
// The sums of each period between consecutive `bounds` (a day is in [bounds[i], bounds[i + 1])),
// one list of rows per period: the key columns, then the summed amounts, one row per key that
// has rows in the period; a table kept per month too gives the period's whole months from
// its month table. Read in one transaction. A read that met many more rows than keys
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

// The keys and days whose kept sum differs from their rows' shares, or that hold kept rows
// past range, read at one moment. Two sums are the same when they differ by less than a
// millionth and a billionth of the sum: what floating point leaves of adding amounts in
// another order.
QList<KeptSumDrift> drift(Db &db, const KeptSumTable &table);

// A drift as its line for the user: the table, the keys and day, the kept sums and the rows'.
QString describe(const KeptSumTable &table, const KeptSumDrift &drift);

// Adds to each key and day that drifted the difference to its rows' shares, as one delta row,
// and returns how many; a kept row past range is deleted rather than set right beside it. The
// drift is read in the transaction that writes its corrections, as the database stood when it
// began: correct transactions committing meanwhile change the rows and their kept sums alike.
// Two rebuilds of one table at once would each add the same correction: the caller makes sure
// that only one runs (vexa-db's repair lock).
int rebuild(Db &db, const KeptSumTable &table);

// The tables and views of the catalogue (KeptSumTables) that the database lacks, in the
// catalogue's order: a database made before them, or from the data tables alone. Empty when it
// has every one.
QStringList missing(Db &db);

// What the user reads of a database that lacks them, for the tool and the windows alike.
QString missingText(const QStringList &missing);

// Whether the table, with its view of the rows' shares, is in the database.
bool present(const KeptSumTable &table, const QStringList &missing);

// Waits until the folds started by sums() have ended.
void waitForFolds();

} // namespace KeptSums
