// Two workstations that meet on a kept sum: one holds its transaction open while the other
// saves a window or runs an operation that moves the same sum, in both orders, the holder
// for half a second, for three seconds and for longer than the lock timeout. Neither waits
// for the other in a circle, the one that waited is refused only when the holder still held
// after the lock timeout, and every kept table equals its rows afterwards.
//
// Writers of several rows meet in the same way, as the program runs them: the one that holds
// is paused between its rows, so that the other comes between them.
//
// The rows are run in shards of their own (VEXA_KEPT_PAIRS=k/n: every n-th row from the k-th),
// which ctest runs beside each other: most of their time is the holders' waiting.

#include "ArtListStore.h"
#include "CachedDataset.h"
#include "DeliveryReceipt.h"
#include "DmArtDb.h"
#include "KeptSumSite.h"
#include "SupplierTransfer.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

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

// The shard's rows: every n-th row from the k-th (VEXA_KEPT_PAIRS=k/n).
class Shard
{
public:
    Shard()
    {
        const QStringList shard = qEnvironmentVariable("VEXA_KEPT_PAIRS").split(u'/');
        m_k = shard.value(0).toInt();
        m_n = shard.value(1).toInt();
    }
    bool takes() { return m_n > 0 && m_row++ % m_n == m_k - 1; }

private:
    int m_k = 0;
    int m_n = 0;
    int m_row = 0;
};

// The engine the shard's writers run on (VEXA_KEPT_PAIRS_ON=embedded or server, both when
// unset): the rows on the server take turns with the other tests there, those on the embedded
// engine run beside them.
bool onEngine(bool server)
{
    const QString on = qEnvironmentVariable("VEXA_KEPT_PAIRS_ON");
    return on.isEmpty() || on == (server ? u"server" : u"embedded");
}

// The site of a writer of several rows: two articles of supplier 1 besides the site's, in
// the order the lists name them (by ascending or descending id).
struct TwoRows
{
    TwoRows(Db &db, const Site &site, bool ascending) : site(site)
    {
        const int a = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_KonId", "Art_PreisEinheit"}, {"Filter", site.kon1, 4.0});
        const int b = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_KonId", "Art_PreisEinheit"}, {"Riemen", site.kon1, 6.0});
        first = ascending ? a : b;
        second = ascending ? b : a;
        // The done order holds a line of the first article, which a save changes, adding one
        // of the second; the task holds lines of both, which a save changes.
        insertRow(db, "ErsDaten", {"Ers_WalId", "Ers_ArtId", "Ers_Anzahl", "Ers_Preis"}, {site.done, first, 1.0, 4.0});
        for (const int artId : {first, second})
            insertRow(db, "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {site.wat, artId, 1.0});
        // Both articles are in stock at one location each, and ordered from supplier 1.
        const int lao = insertRow(db, "LaoDaten", {"Lao_Bezeichnung"}, {"Regal"});
        bst = insertRow(db, "BstDaten", {"Bst_KonId", "Bst_Nummer", "Bst_Status"}, {site.kon1, "B-1", 1});
        for (const int artId : {first, second}) {
            const int lag = insertRow(db, "LagDaten", {"Lag_ArtId", "Lag_Bestand"}, {artId, 10.0});
            las.insert(artId, insertRow(db, "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {lag, lao, 10.0}));
            bat.insert(artId, insertRow(db, "BatDaten", {"Bat_BstId", "Bat_ArtId", "Bat_Anzahl", "Bat_Geliefert"},
                                        {bst, artId, 5.0, 0.0}));
        }
    }
    QList<ArtListEntry> lines() const { return {{first, 5.0, {}, 4.0}, {second, 2.0, {}, 6.0}}; }

    const Site &site;
    int first = 0;
    int second = 0;
    int bst = 0;
    QHash<int, int> las; // by article
    QHash<int, int> bat; // by article
};

// The program's writers of several rows in one transaction, each with its own retry as the
// program runs it: the spare parts of a done work order and the planned parts of a task as
// their windows save them, the supplier transfer of both articles (the second named first),
// a price change of the second article in the article window, the spare parts of the open
// order taken from stock, a delivery of both order lines (the second first), and a booking
// into stock of the second article.
using Writer = std::function<void(Db &, const TwoRows &)>;
const QMap<QString, Writer> &writers()
{
    static const QMap<QString, Writer> w{
        {"Ersatzteile",
         [](Db &db, const TwoRows &r) { ArtListStore(db, ArtListTyp::ERS).save(r.site.done, r.lines()); }},
        {"Material", [](Db &db, const TwoRows &r) { ArtListStore(db, ArtListTyp::WER).save(r.site.wat, r.lines()); }},
        {"Lieferantentausch",
         [](Db &db, const TwoRows &r) {
             TauschAuswahl auswahl;
             auswahl.artIds = {r.second, r.first};
             auswahl.walIds = {r.site.done};
             SupplierTransfer(db).tauschen(r.site.kon1, r.site.kon2, auswahl);
         }},
        {"Preis",
         [](Db &db, const TwoRows &r) {
             TableSpec spec = TableSpec::withGenerator("ArtDaten", "Art_Id", {});
             spec.reportErrorsToCaller = true;
             CachedDataset rows(db, spec);
             rows.open("select * from ArtDaten where Art_Id = ?", {r.second});
             if (!rows.setCurrentRow(0))
                 throw DbError("the window's row is gone");
             rows.setValue("Art_PreisEinheit", 7.25);
             rows.post();
         }},
        {"Lagerentnahme",
         [](Db &db, const TwoRows &r) { ArtListStore(db, ArtListTyp::ERS).save(r.site.open, r.lines(), true); }},
        {"Lieferung",
         [](Db &db, const TwoRows &r) {
             QList<DeliveryLine> lines;
             for (const int artId : {r.second, r.first})
                 lines << DeliveryLine{r.bat.value(artId), artId, 5.0, 0.0, 5.0, std::nullopt};
             DeliveryReceipt(db, r.bst, "B-1").save(lines, {});
         }},
        {"Lagerbuchung",
         [](Db &db, const TwoRows &r) {
             db.retrying([&](Tx &tx) { TDBArt::LagBuchen(tx, 2.0, r.las.value(r.second), -1, "Zugang"); });
         }},
    };
    return w;
}

// The writers that meet on rows: each takes both articles, and the parts or the task of them.
const QList<QPair<QString, QString>> &meetingWriters()
{
    static const QList<QPair<QString, QString>> pairs{
        {"Ersatzteile", "Lieferantentausch"}, {"Material", "Preis"},           {"Material", "Lieferantentausch"},
        {"Lieferung", "Lagerbuchung"},        {"Lieferung", "Lagerentnahme"}, {"Lagerentnahme", "Lieferantentausch"}};
    return pairs;
}

bool writes(const QString &sql)
{
    const QString s = sql.trimmed().toLower();
    return s.startsWith(u"update") || s.startsWith(u"insert") || s.startsWith(u"delete");
}

// Pauses the holder's thread between its rows: before its first write after the rows it
// locked or wrote first, it starts the other side and holds for `holdMs`, before each later
// write for a moment, so that the other side takes what it can meanwhile.
// The other side's statements pass untouched; they may still be on their way when the
// holder is done, so the observer owns what it reads.
class Interleaving
{
public:
    Interleaving(int holdMs, std::function<void()> startOther)
    {
        auto state = std::make_shared<State>(State{std::this_thread::get_id(), holdMs, std::move(startOther)});
        Db::setStatementObserver([state](const QString &sql, const QVariantList &) { state->seen(sql); });
    }
    ~Interleaving() { Db::setStatementObserver({}); }

private:
    struct State
    {
        std::thread::id holder;
        int holdMs;
        std::function<void()> startOther;
        int rows = 0;

        void seen(const QString &sql)
        {
            if (std::this_thread::get_id() != holder)
                return;
            const bool write = writes(sql);
            if (!write && !sql.contains(u"with lock", Qt::CaseInsensitive))
                return;
            if (rows++ == 0 || !write)
                return;
            if (startOther) {
                std::exchange(startOther, {})();
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    };
};

// A fresh copy of the template database on the Firebird server named by VEXA_SERVER, in a
// folder the server's user may write.
class ServerCopy
{
public:
    ServerCopy() : m_dir(QDir::tempPath() + QStringLiteral("/vexa-pairs-XXXXXX"))
    {
        QFile::setPermissions(m_dir.path(), QFile::Permissions(0x7777));
        m_path = m_dir.filePath(QStringLiteral("vexa.fdb"));
        if (!QFile::copy(QStringLiteral(VEXA_TEMPLATE_DB), m_path))
            qFatal("Template database %s cannot be copied", VEXA_TEMPLATE_DB);
        QFile::setPermissions(m_path, QFile::Permissions(0x6666));
    }
    DbSettings settings() const
    {
        return DbSettings::fromEnvironment(qEnvironmentVariable("VEXA_SERVER") + u':' + m_path);
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace

class TestKeptSumPairs : public QObject
{
    Q_OBJECT

private slots:
    void neitherWaitsInACircleNorIsRefusedEarly_data();
    void neitherWaitsInACircleNorIsRefusedEarly();
    void writersOfSeveralRowsKeepTheLockOrder_data();
    void writersOfSeveralRowsKeepTheLockOrder();
};

void TestKeptSumPairs::writersOfSeveralRowsKeepTheLockOrder_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<int>("holdMs");
    Shard shard;
    for (const bool server : {false, true}) {
        if (!onEngine(server))
            continue;
        for (const int holdMs : {500, 3000, 8000})
            for (const auto &[a, b] : meetingWriters())
                for (const auto &[holder, other] : {std::pair{a, b}, std::pair{b, a}})
                    for (const bool ascending : {true, false})
                        if (shard.takes())
                            QTest::newRow(qPrintable(QString("%1 %2 holds %3 ms, %4, rows %5")
                                                         .arg(server ? "server" : "embedded", holder)
                                                         .arg(holdMs)
                                                         .arg(other, ascending ? "ascending" : "descending")))
                                << server << holder << other << ascending << holdMs;
    }
}

// The holder runs its writer as the program does and holds after its first row; the other
// side comes between its rows. Neither waits in a circle, the other is refused only when
// the holder held longer than the lock timeout and answers within the lock timeout and an
// attempt, and every kept table equals its rows afterwards.
void TestKeptSumPairs::writersOfSeveralRowsKeepTheLockOrder()
{
    if (qEnvironmentVariableIsEmpty("VEXA_KEPT_PAIRS"))
        QSKIP("run by tst_keptsumpairs_k_n (VEXA_KEPT_PAIRS=k/n: every n-th row from the k-th)");
    QFETCH(bool, server);
    QFETCH(QString, holder);
    QFETCH(QString, other);
    QFETCH(bool, ascending);
    QFETCH(int, holdMs);
    if (server && qEnvironmentVariableIsEmpty("VEXA_SERVER"))
        QSKIP("Kein Firebird-Server: VEXA_SERVER ist nicht gesetzt");
    std::optional<TestDatabase> embedded;
    std::optional<ServerCopy> onServer;
    DbSettings program = server ? onServer.emplace().settings() : embedded.emplace().settings();
    program.lockTimeoutSeconds = LockTimeoutSeconds;
    Db setup(program);
    const Site site(setup);
    const TwoRows rows(setup, site, ascending);
    QCOMPARE(drifted(setup), QStringList());

    Db one(program);
    Db two(program);
    std::future<Outcome> otherDone;
    Outcome held;
    qint64 otherStarted = 0;
    {
        QElapsedTimer clock;
        clock.start();
        Interleaving between(holdMs, [&] {
            otherStarted = clock.elapsed();
            otherDone = std::async(std::launch::async, [&]() -> Outcome {
                QElapsedTimer otherClock;
                otherClock.start();
                try {
                    writers()[other](two, rows);
                    return {{}, otherClock.elapsed()};
                } catch (const DbError &e) {
                    return {e.message(), otherClock.elapsed()};
                }
            });
        });
        try {
            writers()[holder](one, rows);
        } catch (const DbError &e) {
            held.refusal = e.message();
        }
        held.ms = clock.elapsed();
    }
    QVERIFY2(otherDone.valid(), "the holder took no second row");
    QVERIFY2(otherDone.wait_for(std::chrono::seconds(4 * LockTimeoutSeconds)) == std::future_status::ready,
             "the other side never ended");
    const Outcome outcome = otherDone.get();
    // How long the holder held its rows once the other side came: the hold and its later rows,
    // which a busy machine stretches.
    const qint64 heldMs = held.ms - otherStarted;
    qInfo("holder %s after %lld ms, held %lld ms, other %s after %lld ms", held.refusal.isEmpty() ? "saved" : "refused",
          held.ms, heldMs, outcome.refusal.isEmpty() ? "saved" : "refused", outcome.ms);
    QVERIFY2(held.refusal.isEmpty(), qPrintable(held.refusal));
    // The engine counts a lock wait by its own second's tick: a wait of the lock timeout may
    // end up to a second early.
    if (heldMs < (LockTimeoutSeconds - 1) * 1000)
        QVERIFY2(outcome.refusal.isEmpty(),
                 qPrintable(QString("refused after %1 ms: %2").arg(outcome.ms).arg(outcome.refusal)));
    // The lock timeout, the engine's second of rounding, and an attempt's own work.
    QVERIFY2(outcome.ms < (LockTimeoutSeconds + 2) * 1000 + 1500, qPrintable(QString("answered after %1 ms").arg(outcome.ms)));
    QCOMPARE(drifted(setup), QStringList());
}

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
    if (!onEngine(false))
        QSKIP("run by the shards of the embedded engine's rows");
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
