#include "KeptSums.h"

#include "Db.h"
#include "KeptSumTables.h"
#include "ValueRanges.h"

#include <QMutex>
#include <QSet>
#include <QThreadPool>

#include <cmath>

namespace {

// The context variable a fold sets in its transaction: the month tables' triggers take
// nothing from the rows it moves (db/schema/101_month_sums.sql names it too).
const QString FoldContext = QStringLiteral("FALTEN");

// The value a fold marks its rows with. The marked rows are gone when its transaction
// commits, so no other fold ever sees them marked: one value serves every fold.
constexpr int Marked = 1;

// A read that met more rows than this many times its keys' days asks for a fold.
constexpr int FoldFactor = 2;

// A key's and day's amount below this is nothing: what adding amounts and taking them back
// in another order leaves in floating point. Kept amounts are money and hours.
constexpr double Nothing = 1e-6;
// Two sums of the same amounts added in other orders differ by up to this share of the sum.
constexpr double Rounding = 1e-9;

// The statements below are put together from names alone: the tables, views and columns of
// the fixed catalogue (KeptSumTables, which the kept sums' test holds to the schema). Every
// value they read or write by (days, markers, tolerances) is a bound parameter.
QString joined(const QStringList &columns)
{
    return columns.join(QStringLiteral(", "));
}

// The sums of the amounts, each row's amount past its column's range (which only an outside
// program stores) counted as none, as everywhere the program reckons with stored amounts; the
// bounds are appended to `params`.
QString summed(const QStringList &amounts, QVariantList &params)
{
    QStringList sums;
    for (const QString &a : amounts)
        sums << "sum(" + ValueRanges::gezaehlt(a, params) + ")";
    return joined(sums);
}

// The condition that a kept row holds an amount past its column's range.
QString pastRange(const QStringList &amounts, QVariantList &params)
{
    QStringList past;
    for (const QString &a : amounts)
        past << ValueRanges::gezaehlt(a, params) + " is null";
    return "(" + past.join(QStringLiteral(" or ")) + ")";
}

// The folds asked for by reads, one at a time on connections of their own: a fold writes,
// while a window's read only reads.
class Folds
{
public:
    Folds() { m_pool.setMaxThreadCount(1); }

    void start(const DbSettings &settings, const KeptSumTable &table, const QDate &from, const QDate &to)
    {
        {
            const QMutexLocker lock(&m_mutex);
            // A table already waiting for its fold gets nothing more from another.
            if (m_waiting.contains(table.table))
                return;
            m_waiting.insert(table.table);
        }
        m_pool.start([this, settings, table, from, to] {
            {
                const QMutexLocker lock(&m_mutex);
                m_waiting.remove(table.table);
            }
            try {
                Db db(settings);
                KeptSums::fold(db, table, from, to);
            } catch (const DbError &) {
                // Nobody waits for it: the rows stay as they are and sum the same, and the
                // next read that meets them asks again.
            }
        });
    }

    void wait() { m_pool.waitForDone(); }

private:
    QThreadPool m_pool;
    QMutex m_mutex;
    QSet<QString> m_waiting;
};

Folds &folds()
{
    static Folds f;
    return f;
}

} // namespace

namespace KeptSums {

namespace {

// Runs a read of kept sums. On a database made before the kept tables the engine fails it
// with its "Table unknown": the user reads instead which are missing and how they come.
template <typename F>
auto guarded(Db &db, F &&read) -> decltype(read())
{
    try {
        return read();
    } catch (const DbError &e) {
        if (e.isConnectionLost() || e.isLockConflict())
            throw;
        const QStringList lacking = missing(db);
        if (lacking.isEmpty())
            throw;
        DbError instead(missingText(lacking), e.codes(), e.sql());
        instead.setRead();
        throw instead;
    }
}

} // namespace

bool fold(Db &db, const KeptSumTable &table, const QDate &from, const QDate &to)
{
    const QString &t = table.table;
    const QString &m = table.marker;
    const QString grouped = joined(table.keys + QStringList{table.day});
    QString days;
    QVariantList range;
    if (from.isValid() && to.isValid()) {
        days = " and " + table.day + " >= ? and " + table.day + " < ?";
        range = {from, to};
    }
    // A key's and day's rows whose amounts are all past range sum to none: nothing.
    QStringList sums, something;
    QVariantList sumBounds, nothing;
    for (const QString &a : table.amounts) {
        sums << "coalesce(sum(" + ValueRanges::gezaehlt(a, sumBounds) + "), ?)";
        sumBounds << 0.0;
        something << "abs(coalesce(sum(" + ValueRanges::gezaehlt(a, nothing) + "), ?)) >= ?";
        nothing << 0.0 << Nothing;
    }
    try {
        db.transaction([&](Tx &tx) {
            tx.value("select rdb$set_context(?, ?, ?) from rdb$database",
                     {QStringLiteral("USER_TRANSACTION"), FoldContext, Marked});
            tx.exec("update " + t + " set " + m + " = ? where " + m + " is null" + days, QVariantList{Marked} + range);
            tx.exec("insert into " + t + " (" + grouped + ", " + joined(table.amounts) + ") select " + grouped + ", "
                        + joined(sums) + " from " + t + " where " + m + " = ? group by " + grouped + " having "
                        + something.join(QStringLiteral(" or ")),
                    sumBounds + QVariantList{Marked} + nothing);
            tx.exec("delete from " + t + " where " + m + " = ?", {Marked});
        });
    } catch (const DbError &e) {
        if (!e.isLockConflict())
            throw;
        return false;
    }
    // The engine clears the deleted rows' old versions in the first read that passes them: read
    // them here, where nobody waits, and not in the next window that sums the period (a site
    // made in one go leaves millions of them).
    db.reading([&](Tx &tx) { tx.rows("select count(*) from " + t + " where 1 = 1" + days, range); });
    return true;
}

namespace {

// Days [from, to) read from one table.
struct Span
{
    QString table;
    QDate from;
    QDate to;
};

// Where a period [from, to) is read: its whole months from the month table, where the table
// has one, and the days around them from the daily table.
QList<Span> spansOf(const KeptSumTable &table, const QDate &from, const QDate &to, bool byMonth)
{
    if (!byMonth || table.monthTable.isEmpty())
        return {{table.table, from, to}};
    const QDate firstMonth = from.day() == 1 ? from : QDate(from.year(), from.month(), 1).addMonths(1);
    const QDate endMonth(to.year(), to.month(), 1);
    if (firstMonth >= endMonth)
        return {{table.table, from, to}};
    return {{table.table, from, firstMonth}, {table.monthTable, firstMonth, endMonth}, {table.table, endMonth, to}};
}

// The statement that sums the spans grouped by `columns`, with the count of rows and days it
// met, and its bounds.
std::pair<QString, QVariantList> summing(const KeptSumTable &table, const QStringList &columns, const QList<Span> &spans)
{
    QVariantList bounds;
    const QString totals = summed(table.amounts, bounds) + ", count(*), count(distinct " + table.day + ")";
    const QString inSpan = " where " + table.day + " >= ? and " + table.day + " < ?";
    if (spans.size() == 1)
        return {"select " + joined(columns) + ", " + totals + " from " + spans.first().table + inSpan + " group by "
                    + joined(columns),
                bounds + QVariantList{spans.first().from, spans.first().to}};
    QStringList parts;
    for (const Span &s : spans) {
        parts << "select " + joined(table.keys + QStringList{table.day} + table.amounts) + " from " + s.table + inSpan;
        bounds << s.from << s.to;
    }
    return {"select " + joined(columns) + ", " + totals + " from (" + parts.join(QStringLiteral(" union all "))
                + ") t group by " + joined(columns),
            bounds};
}

// The sums of each period between consecutive `bounds` grouped by `columns` (the keys, maybe
// with the day), one list of rows per period: the columns, then the summed amounts; by month
// where the table has a month table and the columns leave out the day. A read that met many
// more rows than keys and days folds the days it read afterwards.
QList<DbRows> grouped(Db &db, const KeptSumTable &table, const QStringList &columns, const QList<QDate> &bounds)
{
    const int n = int(columns.size());
    const int amounts = int(table.amounts.size());
    const bool byMonth = !columns.contains(table.day);
    auto index = QSharedPointer<QHash<QString, int>>::create();
    for (int i = 0; i < n; ++i)
        index->insert(columns[i].toUpper(), i);
    qint64 rows = 0;
    qint64 groups = 0;
    QList<DbRows> periods;
    db.reading([&](Tx &tx) {
        rows = groups = 0;
        periods.clear();
        for (int i = 0; i + 1 < bounds.size(); ++i) {
            DbRows period;
            const auto [sql, spanBounds] = summing(table, columns, spansOf(table, bounds[i], bounds[i + 1], byMonth));
            for (const DbRow &r : tx.rows(sql, spanBounds)) {
                rows += r.at(n + amounts).toLongLong();
                groups += r.at(n + amounts + 1).toLongLong();
                period << DbRow(index, r.values().mid(0, n + amounts));
            }
            periods << period;
        }
    });
    // The days read are folded, which are the days the windows ask for.
    if (rows > FoldFactor * groups) {
        folds().start(db.settings(), table, bounds.first(), bounds.last());
        if (byMonth && !table.monthTable.isEmpty())
            folds().start(db.settings(), table.months(), bounds.first(), bounds.last());
    }
    return periods;
}

} // namespace

QList<DbRows> sums(Db &db, const KeptSumTable &table, const QList<QDate> &bounds)
{
    return guarded(db, [&] { return grouped(db, table, table.keys, bounds); });
}

DbRows sumsPerDay(Db &db, const KeptSumTable &table, const QDate &from, const QDate &to)
{
    return guarded(db, [&] { return grouped(db, table, table.keys + QStringList{table.day}, {from, to}).value(0); });
}

DbRows sumsWithoutDay(Db &db, const KeptSumTable &table)
{
    QVariantList bounds;
    const QString sums = summed(table.amounts, bounds);
    return guarded(db, [&] {
        return db.rows("select " + joined(table.keys) + ", " + sums + " from " + table.table + " where " + table.day
                           + " is null group by " + joined(table.keys),
                       bounds);
    });
}

double amount(const QVariant &sum)
{
    return std::round(sum.toDouble() / Nothing) * Nothing;
}

namespace {

// The drift of the table as the transaction sees it: kept rows past range count as none and
// are counted apart.
QList<KeptSumDrift> drift(Tx &tx, const KeptSumTable &table)
{
    const int keys = int(table.keys.size());
    const int n = int(table.amounts.size());
    const QStringList grouped = table.keys + QStringList{table.day};
    QStringList kept, zeros, columns = grouped, sums, differ;
    QVariantList keptBounds, outsideBounds, bounds;
    for (int i = 0; i < n; ++i) {
        kept << ValueRanges::gezaehlt(table.amounts[i], keptBounds);
        zeros << QStringLiteral("cast(0 as double precision)");
        columns << QStringLiteral("K%1").arg(i);
        sums << QStringLiteral("sum(K%1)").arg(i);
    }
    for (int i = 0; i < n; ++i) {
        columns << QStringLiteral("R%1").arg(i);
        sums << QStringLiteral("sum(R%1)").arg(i);
        differ << QStringLiteral("abs(coalesce(sum(K%1), 0) - sum(R%1)) > ? + ? * abs(sum(R%1))").arg(i);
        bounds << Nothing << Rounding;
    }
    columns << QStringLiteral("P");
    sums << QStringLiteral("sum(P)");
    differ << QStringLiteral("sum(P) > 0");
    const QString outside = "case when " + pastRange(table.amounts, outsideBounds) + " then 1 else 0 end";
    const QString sql = "select " + joined(grouped) + ", " + joined(sums) + " from (select " + joined(grouped) + ", "
                        + joined(kept) + ", " + joined(zeros) + ", " + outside + " from " + table.table
                        + " union all select " + joined(grouped) + ", " + joined(zeros) + ", " + joined(table.amounts)
                        + ", 0 from " + table.rows + ") t (" + joined(columns) + ") group by " + joined(grouped)
                        + " having " + differ.join(QStringLiteral(" or ")) + " order by " + joined(grouped);
    QList<KeptSumDrift> drifts;
    for (const DbRow &r : tx.rows(sql, keptBounds + outsideBounds + bounds)) {
        KeptSumDrift d;
        d.keys = r.values().mid(0, keys);
        d.day = r.at(keys);
        for (int i = 0; i < n; ++i) {
            d.kept << r.at(keys + 1 + i).toDouble();
            d.rows << r.at(keys + 1 + n + i).toDouble();
        }
        d.outside = r.at(keys + 1 + 2 * n).toInt();
        drifts << d;
    }
    return drifts;
}

} // namespace

QList<KeptSumDrift> drift(Db &db, const KeptSumTable &table)
{
    return db.snapshot([&](Tx &tx) { return drift(tx, table); });
}

QString describe(const KeptSumTable &table, const KeptSumDrift &drift)
{
    QStringList place;
    for (int i = 0; i < table.keys.size(); ++i)
        place << table.keys[i] + " " + (drift.keys[i].isNull() ? QStringLiteral("leer") : drift.keys[i].toString());
    place << table.day + " " + (drift.day.isNull() ? QStringLiteral("leer") : drift.day.toDate().toString(Qt::ISODate));
    QStringList amounts;
    for (int i = 0; i < table.amounts.size(); ++i)
        if (drift.kept[i] != drift.rows[i])
            amounts << QStringLiteral("%1 %2 statt %3")
                           .arg(table.amounts[i], QString::number(drift.kept[i], 'f', 2),
                                QString::number(drift.rows[i], 'f', 2));
    if (drift.outside > 0)
        amounts << QStringLiteral("%1 Zeilen mit Beträgen außerhalb ihres Wertebereichs").arg(drift.outside);
    return table.table + ", " + place.join(QStringLiteral(", ")) + ": " + amounts.join(QStringLiteral(", "));
}

int rebuild(Db &db, const KeptSumTable &table)
{
    const QStringList columns = table.keys + QStringList{table.day} + table.amounts;
    // The drift is read in the transaction that writes its corrections, at the moment that
    // transaction began: whatever commits meanwhile changes rows and kept sums alike.
    return db.snapshotWriting([&](Tx &tx) {
        const QList<KeptSumDrift> drifts = drift(tx, table);
        if (drifts.isEmpty())
            return 0;
        // A row past range goes: the drift counted it as none, and a correction beside it
        // would lie past the range itself. A month table takes nothing from it: its own rows
        // past range are its own to lose.
        QVariantList past;
        const QString where = pastRange(table.amounts, past);
        tx.value("select rdb$set_context(?, ?, ?) from rdb$database",
                 {QStringLiteral("USER_TRANSACTION"), FoldContext, Marked});
        tx.exec("delete from " + table.table + " where " + where, past);
        tx.value("select rdb$set_context(?, ?, null) from rdb$database", {QStringLiteral("USER_TRANSACTION"), FoldContext});
        for (const KeptSumDrift &d : drifts) {
            QVariantList values = d.keys;
            values << d.day;
            bool differs = false;
            for (int i = 0; i < d.kept.size(); ++i) {
                values << d.rows[i] - d.kept[i];
                differs = differs || d.rows[i] != d.kept[i];
            }
            if (differs)
                tx.insert(table.table, columns, values);
        }
        return int(drifts.size());
    });
}

QStringList missing(Db &db)
{
    QSet<QString> relations;
    for (const DbRow &r : db.rows(QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                                 "where coalesce(rdb$system_flag, 0) = 0")))
        relations << r.at(0).toString().toUpper();
    QStringList lacking;
    for (const KeptSumTable &t : KeptSumTables::all())
        for (const QString &name : {t.table, t.rows})
            if (!relations.contains(name.toUpper()) && !lacking.contains(name))
                lacking << name;
    return lacking;
}

QString missingText(const QStringList &missing)
{
    return QStringLiteral("Der Datenbank fehlen Tabellen der mitgeführten Summen: %1. Sie ist älter als das "
                          "Programm; der Administrator legt sie mit \"vexa-db upgrade\" an und berechnet sie aus den "
                          "Daten.")
        .arg(missing.join(QStringLiteral(", ")));
}

bool present(const KeptSumTable &table, const QStringList &missing)
{
    return !missing.contains(table.table) && !missing.contains(table.rows);
}

void waitForFolds()
{
    folds().wait();
}

} // namespace KeptSums
