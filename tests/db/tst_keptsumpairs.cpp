// Two workstations that meet on a kept sum: one holds its transaction open while the other
// saves a window or runs an operation that moves the same sum, in both orders, the holder
// for half a second, for three seconds and for longer than the lock timeout. Neither waits
// for the other in a circle, the one that waited is refused only when the holder still held
// after the lock timeout, and every kept table equals its rows afterwards.
//
// The rows are run in shards of their own (VEXA_KEPT_PAIRS=k/n: every n-th row from the k-th),
// which ctest runs beside each other: most of their time is the holders' waiting.

#include "CachedDataset.h"
#include "KeptSumSite.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include <QElapsedTimer>

#include <future>
#include <thread>

using namespace keptsumtest;

namespace {

constexpr int LockTimeoutSeconds = 5;

// A row a window changes: its table, key and columns as the window's dataset writes them.
struct WindowChange
{
    QString table;
    QString key;
    std::function<int(const Site &)> id;
    QStringList columns;
    std::function<QVariantList(const Site &)> values;
};

// The tables whose rows the program's windows save through their datasets, with the same
// change as the operation of the table: the item's cost centre, the article's supplier and
// price, the task's due days.
const QHash<QString, WindowChange> &windowChanges()
{
    static const QHash<QString, WindowChange> changes{
        {"AGRDATEN",
         {"AgrDaten", "Agr_Id", [](const Site &s) { return s.agr; }, {"Agr_KstId"},
          [](const Site &s) { return QVariantList{s.kst2}; }}},
        {"ARTDATEN",
         {"ArtDaten", "Art_Id", [](const Site &s) { return s.art; }, {"Art_KonId", "Art_PreisEinheit"},
          [](const Site &s) { return QVariantList{s.kon2, 3.5}; }}},
        {"WATDATEN",
         {"WatDaten", "Wat_Id", [](const Site &s) { return s.wat; }, {"Wat_LWartDatum", "Wat_NWartDatum"},
          [](const Site &) {
              return QVariantList{QDateTime(QDate(2026, 12, 1), QTime()), QDateTime(QDate(2027, 2, 9), QTime())};
          }}},
    };
    return changes;
}

// The second side as the program runs it: a window's save of its row where a window saves
// the table, else the operation with its retry.
void runSecond(Db &db, const QString &table, const Site &site)
{
    if (!windowChanges().contains(table)) {
        db.retrying([&](Tx &tx) { operations()[table](tx, site); });
        return;
    }
    const WindowChange &c = windowChanges()[table];
    TableSpec spec = TableSpec::withGenerator(c.table, c.key, {});
    spec.reportErrorsToCaller = true;
    CachedDataset rows(db, spec);
    rows.open("select * from " + c.table + " where " + c.key + " = ?", {c.id(site)});
    if (!rows.setCurrentRow(0))
        throw DbError("the window's row is gone");
    const QVariantList values = c.values(site);
    for (qsizetype i = 0; i < c.columns.size(); ++i)
        rows.setValue(c.columns[i], values[i]);
    rows.post();
}

// What the holder's operation writes after the rows of its table: the next rows of the lock
// order that the program's operation of the table goes on to (an item's save its task, a
// supplier's transfer its done orders, a completion the next order), written once the second
// side has met the first rows.
using Step = std::function<void(Tx &, const Site &)>;
const QHash<QString, Step> &thenSteps()
{
    static const QHash<QString, Step> steps{
        {"AGRDATEN",
         [](Tx &tx, const Site &s) {
             tx.exec("update WatDaten set Wat_Bezeichnung = Wat_Bezeichnung where Wat_Id = ?", {s.wat});
         }},
        {"ARTDATEN",
         [](Tx &tx, const Site &s) {
             tx.exec("update WalDaten set Wal_KonId = ? where Wal_Id = ?", {s.kon2, s.done});
         }},
        {"WATDATEN",
         [](Tx &tx, const Site &s) {
             tx.exec("insert into WalDaten (Wal_Id, Wal_AgrId, Wal_WatId, Wal_Status, Wal_Bezeichnung) "
                     "values (?, ?, ?, 1, ?)",
                     {tx.nextId("WalDaten"), s.agr, s.wat, "nächster"});
         }},
    };
    return steps;
}

struct Outcome
{
    QString refusal;
    qint64 ms = 0;
};

} // namespace

class TestKeptSumPairs : public QObject
{
    Q_OBJECT

private slots:
    void neitherWaitsInACircleNorIsRefusedEarly_data();
    void neitherWaitsInACircleNorIsRefusedEarly();
};

void TestKeptSumPairs::neitherWaitsInACircleNorIsRefusedEarly_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("holdMs");
    const QStringList shard = qEnvironmentVariable("VEXA_KEPT_PAIRS").split(u'/');
    const int k = shard.value(0).toInt();
    const int n = shard.value(1).toInt();
    TestDatabase t;
    const auto pairs = joinedTables(t.db());
    QVERIFY(pairs.size() >= 10);
    int row = 0;
    for (const int holdMs : {500, 3000, 8000}) {
        for (const auto &[a, b] : pairs) {
            for (const auto &[first, second] : {std::pair{a, b}, std::pair{b, a}}) {
                const bool inShard = n > 0 && row++ % n == k - 1;
                if (inShard)
                    QTest::newRow(qPrintable(QString("%1 holds %2 ms, %3 %4")
                                                 .arg(first)
                                                 .arg(holdMs)
                                                 .arg(windowChanges().contains(second) ? "window" : "operation")
                                                 .arg(second)))
                        << first << second << holdMs;
            }
        }
    }
}

// The holder writes its table's rows, lets the second side start, goes on to its next rows
// once the second has met it, and commits after the hold. The second runs as the program
// runs it.
void TestKeptSumPairs::neitherWaitsInACircleNorIsRefusedEarly()
{
    if (qEnvironmentVariableIsEmpty("VEXA_KEPT_PAIRS"))
        QSKIP("run by tst_keptsumpairs_k_n (VEXA_KEPT_PAIRS=k/n: every n-th row from the k-th)");
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, holdMs);
    QVERIFY2(operations().contains(first), qPrintable("no operation writes " + first));
    QVERIFY2(operations().contains(second), qPrintable("no operation writes " + second));
    TestDatabase t;
    const Site site(t.db());
    QCOMPARE(drifted(t.db()), QStringList());

    DbSettings program = t.settings();
    program.lockTimeoutSeconds = LockTimeoutSeconds;
    Db one(program);
    Db other(program);
    std::future<Outcome> secondDone;
    QString holderRefused;
    try {
        one.transaction([&](Tx &tx) {
            QElapsedTimer held;
            held.start();
            operations()[first](tx, site);
            secondDone = std::async(std::launch::async, [&]() -> Outcome {
                QElapsedTimer clock;
                clock.start();
                try {
                    runSecond(other, second, site);
                    return {{}, clock.elapsed()};
                } catch (const DbError &e) {
                    return {e.message(), clock.elapsed()};
                }
            });
            secondDone.wait_for(std::chrono::milliseconds(std::min(holdMs, 300)));
            if (thenSteps().contains(first))
                thenSteps()[first](tx, site);
            const qint64 left = holdMs - held.elapsed();
            if (left > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(left));
        });
    } catch (const DbError &e) {
        holderRefused = e.message();
    }
    QVERIFY2(secondDone.valid(), qPrintable(holderRefused));
    QVERIFY2(secondDone.wait_for(std::chrono::seconds(4 * LockTimeoutSeconds)) == std::future_status::ready,
             "the second side never ended");
    const Outcome outcome = secondDone.get();
    qInfo("second side %s after %lld ms", outcome.refusal.isEmpty() ? "saved" : "refused", outcome.ms);
    QCOMPARE(holderRefused, QString());
    if (holdMs < LockTimeoutSeconds * 1000)
        QVERIFY2(outcome.refusal.isEmpty(),
                 qPrintable(QString("refused after %1 ms: %2").arg(outcome.ms).arg(outcome.refusal)));
    QCOMPARE(drifted(t.db()), QStringList());
}

VEXA_TEST_MAIN(TestKeptSumPairs)
#include "tst_keptsumpairs.moc"
