// The database facade after a lost connection and after lost races. A connection is cut
// the way a server restart cuts it for the program: another attachment removes it.

#include "BackgroundRead.h"
#include "CachedDataset.h"
#include "LockOrderLog.h"
#include "MessageCatalog.h"
#include "MessageRecorder.h"
#include "RowLocks.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>

#include <sys/resource.h>
#include <unistd.h>

#include <ibase.h>

#include <future>
#include <thread>

namespace {

int attachmentOf(Db &db)
{
    return db.value("select current_connection from rdb$database").toInt();
}

// Removes the attachment; its next call meets "connection shutdown".
void cut(Db &killer, int attachment)
{
    killer.exec("delete from mon$attachments where mon$attachment_id = ?", {attachment});
}

// The same from outside the program: the killer's transaction does not commit, so this
// process sees nothing get through to the server.
void cutFromOutside(Db &killer, int attachment)
{
    try {
        killer.transaction([&](Tx &tx) {
            tx.exec("delete from mon$attachments where mon$attachment_id = ?", {attachment});
            throw DbError("zurücknehmen");
        });
    } catch (const DbError &) {
    }
}

int count(Db &db, const QString &text)
{
    return db.value("select count(*) from NNJDaten where NNJ_Text = ?", {text}).toInt();
}

} // namespace

class TestConnectionRecovery : public QObject
{
    Q_OBJECT

private slots:
    void idleConnectionIsReplacedUnnoticed();
    void cutDuringTheWorkFailsThenAttachesAgain();
    void cutDuringCommitLeavesTheOutcomeUnknown();
    void retryingRunsAgainAfterACut();
    void lostRaceIsRunAgain();
    void rowGoneUnderAStatementIsRunAgain();
    void retryingGivesUpAfterAboutASecond();
    void retryingAnswersWithinTheLockTimeout();
    void retryingWaitsForAServerThatRefusesLogins_data();
    void retryingWaitsForAServerThatRefusesLogins();
    void lostServerIsToldOnceInGerman();
};

void TestConnectionRecovery::idleConnectionIsReplacedUnnoticed()
{
    TestDatabase t;
    auto mine = t.connect();
    const int before = attachmentOf(*mine);
    cut(t.db(), before);

    QCOMPARE(mine->value("select count(*) from NNJDaten where NNJ_Id = ?", {1}).toInt(), 1);
    QVERIFY(attachmentOf(*mine) != before);
}

void TestConnectionRecovery::cutDuringTheWorkFailsThenAttachesAgain()
{
    TestDatabase t;
    auto mine = t.connect();
    try {
        mine->transaction([&](Tx &tx) {
            tx.exec("insert into NNJDaten (NNJ_Id, NNJ_Text) values (?, ?)", {90, "Halb"});
            cut(t.db(), tx.value("select current_connection from rdb$database").toInt());
            tx.exec("insert into NNJDaten (NNJ_Id, NNJ_Text) values (?, ?)", {91, "Halb"});
        });
        QFAIL("the cut connection went unnoticed");
    } catch (const DbError &e) {
        QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
        QVERIFY(!e.isOutcomeUnknown());
    }
    QCOMPARE(count(t.db(), "Halb"), 0);
    // The next call attaches again, with its statements prepared anew.
    mine->exec("insert into NNJDaten (NNJ_Id, NNJ_Text) values (?, ?)", {92, "Ganz"});
    QCOMPARE(count(*mine, "Ganz"), 1);
}

void TestConnectionRecovery::cutDuringCommitLeavesTheOutcomeUnknown()
{
    TestDatabase t;
    auto mine = t.connect();
    try {
        mine->transaction([&](Tx &tx) {
            tx.exec("insert into NNJDaten (NNJ_Id, NNJ_Text) values (?, ?)", {90, "Gesendet"});
            cut(t.db(), tx.value("select current_connection from rdb$database").toInt());
        });
        QFAIL("the cut commit went unnoticed");
    } catch (const DbError &e) {
        QVERIFY2(e.isOutcomeUnknown(), qPrintable(e.message()));
        QVERIFY2(e.message().contains("unbekannt"), qPrintable(e.message()));
    }
    QCOMPARE(mine->value("select count(*) from NNJDaten where NNJ_Id = ?", {1}).toInt(), 1);
}

void TestConnectionRecovery::retryingRunsAgainAfterACut()
{
    TestDatabase t;
    auto mine = t.connect();
    int attempts = 0;
    mine->retrying([&](Tx &tx) {
        tx.exec("insert into NNJDaten (NNJ_Id, NNJ_Text) values (?, ?)", {90, "Einmal"});
        if (++attempts == 1) {
            cut(t.db(), tx.value("select current_connection from rdb$database").toInt());
            tx.value("select count(*) from NNJDaten");
        }
    });
    QCOMPARE(attempts, 2);
    QCOMPARE(count(t.db(), "Einmal"), 1);
}

void TestConnectionRecovery::lostRaceIsRunAgain()
{
    TestDatabase t;
    auto other = t.connect();
    // The other workstation changes the row and commits while this one waits for it. This
    // one starts only once the other holds the row: on a busy machine a fixed head start
    // may not be enough.
    std::promise<void> holdsTheRow;
    std::thread writer([&] {
        other->transaction([&](Tx &tx) {
            tx.exec("update SysDaten set Sys_ParWert = ? where Sys_Id = ?", {"B", 10});
            holdsTheRow.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
    });
    holdsTheRow.get_future().wait();
    int attempts = 0;
    t.db().retrying([&](Tx &tx) {
        ++attempts;
        const QString seen = tx.value("select Sys_ParWert from SysDaten where Sys_Id = ?", {10}).toString();
        tx.exec("update SysDaten set Sys_ParWert = ? where Sys_Id = ?", {seen + "A", 10});
    });
    writer.join();
    QVERIFY(attempts >= 2);
    // Nothing lost: this workstation's change stands on the other's.
    QCOMPARE(t.db().value("select Sys_ParWert from SysDaten where Sys_Id = ?", {10}).toString(), QString("BA"));
}

// Under many workstations the engine now and then finds a row gone when it fetches it again
// within one statement. A read reads again and a change runs again, as for any lost race;
// the user is not refused for it.
void TestConnectionRecovery::rowGoneUnderAStatementIsRunAgain()
{
    TestDatabase t;
    const DbError gone("no current record for fetch operation", {isc_no_cur_rec});
    int attempts = 0;
    const int read = t.db().reading([&](Tx &tx) {
        if (++attempts == 1)
            throw gone;
        return tx.value("select count(*) from NNJDaten where NNJ_Id = ?", {1}).toInt();
    });
    QCOMPARE(read, 1);
    QCOMPARE(attempts, 2);

    attempts = 0;
    t.db().retrying([&](Tx &tx) {
        if (++attempts == 1)
            throw gone;
        tx.exec("insert into NNJDaten (NNJ_Id, NNJ_Text) values (?, ?)", {90, "Einmal"});
    });
    QCOMPARE(attempts, 2);
    QCOMPARE(count(t.db(), "Einmal"), 1);

    // A read that keeps meeting it ends as a failed read after a few attempts.
    attempts = 0;
    try {
        t.db().reading([&](Tx &) -> int { ++attempts; throw gone; });
        QFAIL("the read never ended");
    } catch (const DbError &e) {
        QVERIFY(e.isRead());
    }
    QCOMPARE(attempts, Db::ReadAttempts);
}

void TestConnectionRecovery::retryingGivesUpAfterAboutASecond()
{
    TestDatabase t;
    int attempts = 0;
    QElapsedTimer timer;
    timer.start();
    QVERIFY_THROWS_EXCEPTION(DbError, t.db().retrying([&](Tx &) {
        ++attempts;
        throw DbError("deadlock", {isc_deadlock});
    }));
    QVERIFY2(timer.elapsed() >= 900 && timer.elapsed() < 2500, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(attempts > 3);

    // What is not a lost race is reported at once.
    attempts = 0;
    QVERIFY_THROWS_EXCEPTION(DbError, t.db().retrying([&](Tx &) {
        ++attempts;
        throw DbError("refused", {isc_lock_timeout, isc_deadlock});
    }));
    QCOMPARE(attempts, 1);
}

// A save meets one held row after another: the first holder commits after three seconds,
// the second holds on. Its wait for the second counts with the first: it is refused within the
// lock timeout and an attempt, not after waiting a whole lock timeout once more.
void TestConnectionRecovery::retryingAnswersWithinTheLockTimeout()
{
    TestDatabase t;
    const int first = insertRow(t.db(), "KstDaten", {"Kst_Name"}, {"Werkstatt"});
    const int second = insertRow(t.db(), "KstDaten", {"Kst_Name"}, {"Halle"});
    const int lockTimeoutMs = t.settings().lockTimeoutSeconds * 1000;
    const auto hold = [&](int id, int afterMs, int forMs) {
        return std::async(std::launch::async, [&t, id, afterMs, forMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
            auto holder = t.connect();
            holder->transaction([&](Tx &tx) {
                tx.exec("update KstDaten set Kst_Name = Kst_Name where Kst_Id = ?", {id});
                std::this_thread::sleep_for(std::chrono::milliseconds(forMs));
            });
        });
    };
    auto firstHeld = hold(first, 0, 3000);
    auto secondHeld = hold(second, 1500, lockTimeoutMs + 3000);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto mine = t.connect();
    QElapsedTimer timer;
    timer.start();
    try {
        mine->retrying([&](Tx &tx) {
            tx.exec("update KstDaten set Kst_Name = ? where Kst_Id = ?", {"Lager", first});
            tx.exec("update KstDaten set Kst_Name = ? where Kst_Id = ?", {"Lager", second});
        });
        QFAIL("the save went past a held row");
    } catch (const DbError &e) {
        QVERIFY2(e.isLockConflict() && !e.isLostRace(), qPrintable(e.message()));
    }
    // The lock timeout, the engine's second of rounding, and an attempt's own work.
    QVERIFY2(timer.elapsed() < lockTimeoutMs + 1800, qPrintable(QString::number(timer.elapsed())));
    firstHeld.get();
    secondHeld.get();
}

void TestConnectionRecovery::retryingWaitsForAServerThatRefusesLogins_data()
{
    QTest::addColumn<QList<long>>("codes");
    QTest::addColumn<bool>("awaited");
    // What a server answers while it shuts down for a restart.
    QTest::newRow("login refused while shutting down") << QList<long>{isc_login_error} << true;
    QTest::newRow("connection rejected while shutting down") << QList<long>{isc_connect_reject} << true;
    QTest::newRow("no server listening") << QList<long>{isc_network_error, isc_net_connect_err} << true;
    // A wrong password stays wrong however long the program waits.
    QTest::newRow("wrong password") << QList<long>{isc_login} << false;
}

void TestConnectionRecovery::retryingWaitsForAServerThatRefusesLogins()
{
    QFETCH(QList<long>, codes);
    QFETCH(bool, awaited);
    TestDatabase t;
    int attempts = 0;
    try {
        t.db().retrying([&](Tx &) {
            if (++attempts < 3)
                throw DbError("refused", codes);
        });
    } catch (const DbError &) {
    }
    QCOMPARE(attempts, awaited ? 3 : 1);
}

// A server restart fails every statement of every window alike: the user reads X-3 once,
// in German, until the server has answered again; other messages are not held back.
void TestConnectionRecovery::lostServerIsToldOnceInGerman()
{
    TestDatabase t;
    auto mine = t.connect();
    MessageRecorder recorder;
    // A window's save that meets the lost server, showing X-3 with or without the reason.
    const auto failedSave = [&](bool withItsReason) {
        try {
            mine->transaction([&](Tx &tx) {
                cutFromOutside(t.db(), tx.value("select current_connection from rdb$database").toInt());
                tx.value("select count(*) from NNJDaten");
            });
        } catch (const DbError &e) {
            showMessage(withItsReason ? saveFailureText(e) : MessAlgText(3), MsgType::Error, MsgButton::Ok);
            return;
        }
        QFAIL("the cut connection went unnoticed");
    };
    const QString told = MessAlgText(3) + QStringLiteral(
                             "\r\rDer Datenbankserver ist nicht erreichbar. Das Programm verbindet sich wieder mit "
                             "ihm, sobald er antwortet; bitte versuchen Sie es dann noch einmal.");

    failedSave(true);
    failedSave(true);
    failedSave(false);
    showMessage(QStringLiteral("Datei wurde nicht gefunden."), MsgType::Error);
    QCOMPARE(recorder.texts(), (QStringList{told, QStringLiteral("Datei wurde nicht gefunden.")}));

    // Back: a save that fails for another reason says so, and the next absence is told again,
    // also by a window that shows X-3 alone.
    QCOMPARE(mine->value("select count(*) from NNJDaten where NNJ_Id = ?", {1}).toInt(), 1);
    showMessage(MessAlgText(3), MsgType::Error);
    failedSave(false);
    failedSave(true);
    QCOMPARE(recorder.texts().mid(2), (QStringList{MessAlgText(3), told}));
}

// A window's long read on a worker thread's own connection: its result reaches the window's
// thread, a newer read wins, a failure is thrown where the window takes the result, and a
// closing window leaves no read behind. The window shows the busy pointer while it waits.
class TestBackgroundRead : public QObject
{
    Q_OBJECT

private slots:
    void resultArrivesInTheWindowsThread();
    void newerReadSupersedesTheRunningOne();
    void finishWaitsAndDeliversAtOnce();
    void finishHandsOverThePortionsBeforeTheResult();
    void failedReadThrowsWhereTheResultIsTaken();
    void busyPointerStaysUntilTheWindowsLastRead();
    void closingWaitsForTheRead();
    void startsOnceTheWindowIsDrawn();
    void leavesQtsThreadsFree();
    void readsGiveWayToTheWindow();
};

namespace {

// A read that takes about as long as a year of orders, so that the tests see it running.
DbRows slowCount(Db &db, int marker)
{
    return db.rows("select count(*), cast(? as integer) from rdb$types a cross join rdb$types b"
                   " cross join (select first 20 1 as x from rdb$types) c",
                   {marker});
}

// Notes how many reads had started on the worker threads when the widget was first painted.
class FirstPaint : public QObject
{
public:
    int readsAtPaint = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && readsAtPaint < 0)
            readsAtPaint = BackgroundReads::threads().activeThreadCount();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TestBackgroundRead::resultArrivesInTheWindowsThread()
{
    TestDatabase t;
    QWidget window;
    QList<int> seen;
    const QThread *deliveredIn = nullptr;
    BackgroundRead<DbRows> read(&window, [&](const DbRows &rows) {
        seen << rows.value(0).at(1).toInt();
        deliveredIn = QThread::currentThread();
    });
    read.start(t.db().settings(), [](Db &db) {
        // Its own connection: the window's may be busy with something else meanwhile.
        return db.rows("select current_connection from rdb$database");
    });
    QVERIFY(read.running());
    QTRY_VERIFY(!read.running());
    QCOMPARE(BackgroundReads::pending(), 0);
    QCOMPARE(deliveredIn, QThread::currentThread());
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen.first() != t.db().value("select current_connection from rdb$database").toInt());
}

void TestBackgroundRead::newerReadSupersedesTheRunningOne()
{
    TestDatabase t;
    QWidget window;
    QList<int> seen;
    BackgroundRead<DbRows> read(&window, [&](const DbRows &rows) { seen << rows.value(0).at(1).toInt(); });
    read.start(t.db().settings(), [](Db &db) { return slowCount(db, 1); });
    read.start(t.db().settings(), [](Db &db) { return slowCount(db, 2); });
    QCOMPARE(BackgroundReads::pending(), 1);
    QTRY_VERIFY(!read.running());
    // Time for the first read to end too: its result must not arrive after the newer one.
    BackgroundReads::threads().waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(seen, QList<int>{2});
    QCOMPARE(BackgroundReads::pending(), 0);
}

void TestBackgroundRead::finishWaitsAndDeliversAtOnce()
{
    TestDatabase t;
    QWidget window;
    QList<int> seen;
    BackgroundRead<DbRows> read(&window, [&](const DbRows &rows) { seen << rows.value(0).at(1).toInt(); });
    read.start(t.db().settings(), [](Db &db) { return slowCount(db, 3); });
    QCOMPARE(window.cursor().shape(), Qt::BusyCursor);
    read.finish();
    QCOMPARE(seen, QList<int>{3});
    QVERIFY(!read.running());
    // Nothing arrives a second time from the event loop.
    QCoreApplication::processEvents();
    QCOMPARE(seen.size(), 1);
}

// A command may take the result of a read that ended while the event loop did not turn: the
// portions the read handed over reach the window all the same, each once, and before it.
void TestBackgroundRead::finishHandsOverThePortionsBeforeTheResult()
{
    TestDatabase t;
    QWidget window;
    QStringList seen;
    BackgroundRead<int> read(
        &window, [&](int n) { seen << QStringLiteral("result %1").arg(n); },
        [&](int n) { seen << QStringLiteral("portion %1").arg(n); });
    QSemaphore reading;
    QSemaphore goOn;
    read.startInPortions(t.db().settings(), [&](Db &, const auto &first) {
        reading.release();
        goOn.acquire();
        first(1);
        first(2);
        return 3;
    });
    QTRY_COMPARE(reading.available(), 1);
    goOn.release();
    BackgroundReads::threads().waitForDone();
    read.finish();
    QCOMPARE(seen, QStringList({"portion 1", "portion 2", "result 3"}));
    QCoreApplication::processEvents();
    QCOMPARE(seen.size(), 3);

    // Taken while the first portion is being shown, the result follows the other portion.
    seen.clear();
    BackgroundRead<int> again(
        &window, [&](int n) { seen << QStringLiteral("result %1").arg(n); },
        [&](int n) {
            seen << QStringLiteral("portion %1").arg(n);
            if (n == 1)
                again.finish();
        });
    again.startInPortions(t.db().settings(), [](Db &, const auto &first) {
        first(1);
        first(2);
        return 3;
    });
    QTRY_VERIFY(!again.running());
    QCoreApplication::processEvents();
    QCOMPARE(seen, QStringList({"portion 1", "portion 2", "result 3"}));
}

void TestBackgroundRead::failedReadThrowsWhereTheResultIsTaken()
{
    TestDatabase t;
    QWidget window;
    bool delivered = false;
    BackgroundRead<DbRows> read(&window, [&](const DbRows &) { delivered = true; });
    // Whatever transaction it ran in, what failed was a read.
    read.start(t.db().settings(), [](Db &db) {
        return db.transaction([](Tx &tx) { return tx.rows("select NoSuchColumn from rdb$database"); });
    });
    bool failedAsRead = false;
    try {
        read.finish();
    } catch (const DbError &e) {
        failedAsRead = e.isRead();
    }
    QVERIFY(failedAsRead);
    QVERIFY(!delivered);
    // The window does not keep the busy pointer of a read that is over.
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!read.running());
    QCOMPARE(BackgroundReads::pending(), 0);
}

void TestBackgroundRead::busyPointerStaysUntilTheWindowsLastRead()
{
    TestDatabase t;
    QWidget window;
    BackgroundRead<DbRows> quick(&window, [](const DbRows &) {});
    BackgroundRead<DbRows> slow(&window, [](const DbRows &) {});
    slow.start(t.db().settings(), [](Db &db) { return slowCount(db, 4); });
    quick.start(t.db().settings(), [](Db &db) { return db.rows("select 1 from rdb$database"); });
    // A newer read of the same kind takes the place of the one it supersedes.
    quick.start(t.db().settings(), [](Db &db) { return db.rows("select 2 from rdb$database"); });
    quick.finish();
    QVERIFY(slow.running());
    QCOMPARE(window.cursor().shape(), Qt::BusyCursor);
    slow.finish();
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
}

void TestBackgroundRead::closingWaitsForTheRead()
{
    TestDatabase t;
    QWidget window;
    const QString attachments = QStringLiteral("select count(*) from mon$attachments where mon$system_flag = ?");
    const int before = t.db().value(attachments, {0}).toInt();
    bool delivered = false;
    {
        BackgroundRead<DbRows> read(&window, [&](const DbRows &) { delivered = true; });
        read.start(t.db().settings(), [](Db &db) { return slowCount(db, 4); });
        QTRY_COMPARE(t.db().value(attachments, {0}).toInt(), before + 1);
    }
    // The read's connection is gone with it: the engine can be shut down right after.
    QCOMPARE(t.db().value(attachments, {0}).toInt(), before);
    QCOMPARE(BackgroundReads::pending(), 0);
    QCoreApplication::processEvents();
    QVERIFY(!delivered);
}

// A window opened in the main window asks for its read while it is being created: the read
// starts once the window has been painted, so that on a busy processor it does not share
// the core with the painting, and a command that needs the result starts it at once.
void TestBackgroundRead::startsOnceTheWindowIsDrawn()
{
    TestDatabase t;
    BackgroundReads::threads().waitForDone();
    QWidget main;
    main.resize(400, 300);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QWidget window(&main);
    window.resize(200, 100);
    FirstPaint paint;
    window.installEventFilter(&paint);
    bool delivered = false;
    BackgroundRead<DbRows> read(&window, [&](const DbRows &) { delivered = true; });
    read.start(t.db().settings(), [](Db &db) { return db.rows("select 1 from rdb$database"); });
    window.show();
    QCOMPARE(BackgroundReads::threads().activeThreadCount(), 0);
    QCOMPARE(BackgroundReads::pending(), 1);
    QTRY_VERIFY(delivered);
    QCOMPARE(paint.readsAtPaint, 0);

    BackgroundRead<DbRows> command(&window, [&](const DbRows &rows) { delivered = rows.size() == 1; });
    delivered = false;
    command.start(t.db().settings(), [](Db &db) { return db.rows("select 1 from rdb$database"); });
    command.finish();
    QVERIFY(delivered);
    QCOMPARE(BackgroundReads::pending(), 0);
}

// Qt's painting hands parts of a picture to its global thread pool and waits for them: a
// read, however long, takes no thread there, even where the pool has a single one.
void TestBackgroundRead::leavesQtsThreadsFree()
{
    TestDatabase t;
    QThreadPool &qt = *QThreadPool::globalInstance();
    const int qtThreads = qt.maxThreadCount();
    qt.setMaxThreadCount(1);
    const auto restore = qScopeGuard([&] { qt.setMaxThreadCount(qtThreads); });
    QWidget window;
    QSemaphore reading;
    QSemaphore goOn;
    BackgroundRead<DbRows> read(&window, [](const DbRows &) {});
    read.start(t.db().settings(), [&](Db &db) {
        reading.release();
        goOn.acquire();
        return db.rows("select 1 from rdb$database");
    });
    const auto release = qScopeGuard([&] { goOn.release(); });
    QTRY_COMPARE(reading.available(), 1);
    QSemaphore painted;
    QVERIFY(qt.tryStart([&] { painted.release(); }));
    QVERIFY(painted.tryAcquire(1, 5000));
    QVERIFY(read.running());
}

// The lock order's log, which the tests of the program's writers run under: a transaction
// that takes a row of an earlier table, or a lower id of one table, after another is found,
// whether it writes the row or takes it with lock; rows taken first by RowLocks, and rows the
// transaction inserted itself, are not.
class TestLockOrderLog : public QObject
{
    Q_OBJECT

private slots:
    void findsRowsTakenOutOfOrder_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("fault");
        QTest::newRow("tables and ids in order") << QStringList{"Kon", "Art1", "Art2"} << QString();
        QTest::newRow("an earlier table after a later one") << QStringList{"Art1", "Kon"} << "takes KonDaten";
        QTest::newRow("a lower id after a higher one") << QStringList{"Art2", "Art1"} << "takes ArtDaten";
        QTest::newRow("a row taken with lock, then a lower one written")
            << QStringList{"lock Art2", "Art1"} << "takes ArtDaten";
        QTest::newRow("all taken first in the order") << QStringList{"RowLocks", "Art2", "Art1", "Kon"} << QString();
        QTest::newRow("a row inserted first is nobody else's") << QStringList{"new Art", "Art1"} << QString();
    }

    void findsRowsTakenOutOfOrder()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, fault);
        QTemporaryDir dir;
        DbSettings settings;
        settings.designation = dir.filePath("watched.fdb");
        QVERIFY(QFile::copy(LockOrderLog::watchedTemplate(), settings.designation));
        QFile::setPermissions(settings.designation, QFile::ReadOwner | QFile::WriteOwner);
        Db db(settings);
        const int kon = insertRow(db, "KonDaten", {"Kon_Firma"}, {"Kälte AG"});
        const int art1 = insertRow(db, "ArtDaten", {"Art_Bezeichnung"}, {"Filter"});
        const int art2 = insertRow(db, "ArtDaten", {"Art_Bezeichnung"}, {"Riemen"});
        const LockOrderLog log(settings);
        db.transaction([&](Tx &tx) {
            for (const QString &step : steps) {
                if (step == "Kon")
                    tx.exec("update KonDaten set Kon_Firma = Kon_Firma where Kon_Id = ?", {kon});
                else if (step.startsWith("Art"))
                    tx.exec("update ArtDaten set Art_Bezeichnung = Art_Bezeichnung where Art_Id = ?",
                            {step == "Art1" ? art1 : art2});
                else if (step == "lock Art2")
                    tx.rows("select Art_Id from ArtDaten where Art_Id = ? with lock", {art2});
                else if (step == "RowLocks")
                    RowLocks().add("ArtDaten", QList<int>{art2, art1}).add("KonDaten", kon).take(tx);
                else if (step == "new Art")
                    tx.insert("ArtDaten", {"Art_Id", "Art_Bezeichnung"}, {art2 + 1, "Keil"});
            }
        });
        const QStringList faults = log.faults(db);
        if (fault.isEmpty()) {
            QCOMPARE(faults, QStringList());
        } else {
            QCOMPARE(faults.size(), 1);
            QVERIFY2(faults.first().contains(fault), qPrintable(faults.first()));
        }
    }
};

VEXA_TEST_MAIN(TestConnectionRecovery, TestBackgroundRead, TestLockOrderLog)

// On a shared core the window paints its first rows before a read goes on with the rest: the
// read's thread runs below the window's, and only its own thread does, however many reads it
// runs.
void TestBackgroundRead::readsGiveWayToTheWindow()
{
    TestDatabase t;
    const int windowNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    QWidget window;
    QList<int> nice;
    BackgroundRead<int> read(&window, [&](int n) { nice << n; });
    for (int i = 0; i < 2; ++i) {
        read.start(t.db().settings(), [](Db &) { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); });
        read.finish();
    }
    QCOMPARE(nice, (QList<int>{std::min(windowNice + 10, 19), std::min(windowNice + 10, 19)}));
    QCOMPARE(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), windowNice);
}

#include "tst_connection.moc"
