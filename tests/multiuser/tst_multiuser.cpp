// Several workstations on one database of a Firebird server: clients on threads of their
// own (each with its own connection and data module) or in a process of its own run the
// shared operations at the same moment; afterwards a fresh connection checks that the
// data still hold together. Needs a server: VEXA_SERVER names its host, ISC_USER and
// ISC_PASSWORD its user (./test.sh starts one). Without VEXA_SERVER every case is skipped.

#include "CachedDataset.h"
#include "DmArtDb.h"
#include "DmWatDb.h"
#include "FixedClock.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "TestMain.h"
#include "VarGlobal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <barrier>
#include <functional>
#include <thread>

namespace {

constexpr int Rounds = 30;                // per client and scenario
constexpr qint64 TimeLimitMs = 20000;     // a scenario stops after this, whatever its rounds
constexpr int LockTimeoutSeconds = 2;

const QDateTime Now(QDate(2026, 12, 10), QTime(9, 30));

QString serverHost()
{
    return qEnvironmentVariable("VEXA_SERVER");
}

#define REQUIRE_SERVER()                                                                                               \
    do {                                                                                                               \
        if (serverHost().isEmpty())                                                                                    \
            QSKIP("Kein Firebird-Server: VEXA_SERVER ist nicht gesetzt (./test.sh startet einen, wenn er kann)");      \
    } while (false)

// A fresh copy of the template database in a folder the server's user may write, reached
// through the server as host:path.
class ServerDatabase
{
public:
    ServerDatabase() : m_dir(QDir::tempPath() + QStringLiteral("/vexa-mu-XXXXXX"))
    {
        QFile::setPermissions(m_dir.path(), QFile::Permissions(0x7777));
        m_path = m_dir.filePath(QStringLiteral("vexa.fdb"));
        if (!QFile::copy(QStringLiteral(VEXA_TEMPLATE_DB), m_path))
            qFatal("Template database %s cannot be copied", VEXA_TEMPLATE_DB);
        QFile::setPermissions(m_path, QFile::Permissions(0x6666));
        m_db = connect();
    }

    QString designation() const { return serverHost() + u':' + m_path; }
    DbSettings settings() const
    {
        DbSettings s = DbSettings::fromEnvironment(designation());
        s.lockTimeoutSeconds = LockTimeoutSeconds;
        return s;
    }
    std::unique_ptr<Db> connect() const { return std::make_unique<Db>(settings()); }
    Db &db() { return *m_db; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<Db> m_db;
};

// The message box of every client thread at once: records the messages under a lock.
class SharedRecorder : public MessagePresenter
{
public:
    SharedRecorder() : m_previous(setMessagePresenter(this)) {}
    ~SharedRecorder() override { setMessagePresenter(m_previous); }

    MsgButton present(const Message &message) override
    {
        QMutexLocker lock(&m_mutex);
        m_texts << message.text;
        return MsgButton::Ok;
    }
    QStringList texts()
    {
        QMutexLocker lock(&m_mutex);
        return m_texts;
    }

private:
    MessagePresenter *m_previous;
    QMutex m_mutex;
    QStringList m_texts;
};

QString x3()
{
    return MessAlgText(3);
}

int insertRow(Db &db, const QString &table, const QStringList &columns, const QVariantList &values)
{
    const int id = db.nextId(table);
    QStringList marks{"?"};
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << "?";
    db.exec("insert into " + table + " (" + table.left(3) + "_Id, " + columns.join(", ") + ") values ("
                + marks.join(", ") + ")",
            QVariantList{id} + values);
    return id;
}

// A task with two parts (one more row without article, which is not copied), three
// instructions and a counter reading: each work order made from it has two spare parts,
// one feedback row and three instructions.
struct Task
{
    int watId = 0;
    QStringList parts; // "article x quantity", sorted

    explicit Task(Db &db)
    {
        const int agrId = insertRow(db, "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung"}, {1, "Lüftung Nord"});
        const int stsId = insertRow(db, "StsDaten", {"Sts_Name", "Sts_Ansatz"}, {"Techniker", 80.0});
        const int filter = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Filtermatte", 12.5});
        const int dichtung = insertRow(db, "ArtDaten", {"Art_Bezeichnung"}, {"Dichtung"});
        watId = insertRow(db, "WatDaten",
                          {"Wat_Nummer", "Wat_Bezeichnung", "Wat_AgrId", "Wat_StsId", "Wat_IntvTyp", "Wat_IntvZeit",
                           "Wat_NWartDatum", "Wat_IntStd"},
                          {"3", "Filter wechseln", agrId, stsId, 2, 90, QDateTime(QDate(2027, 1, 15), QTime()), 1.5});
        insertRow(db, "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {watId, filter, 2.0});
        insertRow(db, "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {watId, dichtung, 1.0});
        insertRow(db, "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {watId, 0, 4.0});
        for (int n = 1; n <= 3; ++n)
            insertRow(db, "WaaDaten", {"Waa_WatId", "Waa_Nummer", "Waa_Bezeichnung"},
                      {watId, n, QString("Schritt %1").arg(n)});
        insertRow(db, "ZwnDaten", {"Zwn_AgrId", "Zwn_Zaehler", "Zwn_Datum"},
                  {agrId, 1234.5, QDateTime(QDate(2026, 12, 1), QTime())});
        parts = QStringList{QString("%1 x2").arg(filter), QString("%1 x1").arg(dichtung)};
        parts.sort();
    }
};

// One stocked article on two storage locations, and a work order waiting for 30 of it.
struct Stock
{
    static constexpr double Start = 50;
    static constexpr double Reserved = 30;
    int lagId = 0;
    int lasA = 0;
    int lasB = 0;
    int walId = 0;

    explicit Stock(Db &db)
    {
        const int artId = insertRow(db, "ArtDaten", {"Art_Bezeichnung"}, {"Keilriemen"});
        lagId = insertRow(db, "LagDaten", {"Lag_ArtId", "Lag_Bestand", "Lag_MBestand"}, {artId, 2 * Start, 1});
        lasA = location(db, "Regal A");
        lasB = location(db, "Regal B");
        walId = insertRow(db, "WalDaten", {"Wal_Referenz", "Wal_Status"}, {"2026-9000", 2});
        insertRow(db, "ErsDaten", {"Ers_WalId", "Ers_ArtId", "Ers_Anzahl", "Ers_Lager", "Ers_Reserviert"},
                  {walId, artId, Reserved, 0.0, Reserved});
    }

private:
    int location(Db &db, const QString &name)
    {
        const int laoId = insertRow(db, "LaoDaten", {"Lao_Bezeichnung"}, {name});
        return insertRow(db, "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {lagId, laoId, Start});
    }
};

// Runs `clients` threads, each with its own connection and data module, in lockstep
// rounds: every round starts on all threads at once. A round that throws is recorded
// and the client goes on. Stops after `rounds` rounds or the time limit.
template <typename Module>
struct Race
{
    int clients = 2;
    int rounds = Rounds;
    int opsPerRound = 1;
    std::function<void(Module &, int client, int round)> step;
    // Runs on each client before it waits for the next round to start.
    std::function<void(Module &)> prepare;

    int roundsRun = 0;
    double seconds = 0;
    QStringList errors; // "client n round r: message"

    void run(const ServerDatabase &server)
    {
        QElapsedTimer timer;
        std::atomic<int> round{0};
        bool stop = false;
        // The completion step runs once per round, while every thread waits: all of them
        // see the same decision.
        std::barrier sync(clients, [&]() noexcept {
            const int next = round.load() + 1;
            stop = next > rounds || timer.elapsed() > TimeLimitMs;
            if (!stop)
                round.store(next);
        });
        QMutex mutex;
        std::vector<std::thread> threads;
        timer.start();
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                std::unique_ptr<Db> db;
                std::unique_ptr<Module> module;
                try {
                    db = server.connect();
                    module = std::make_unique<Module>(*db);
                } catch (const DbError &e) {
                    QMutexLocker lock(&mutex);
                    errors << QString("client %1: %2").arg(c).arg(e.message());
                }
                for (;;) {
                    if (module && prepare) {
                        try {
                            prepare(*module);
                        } catch (const DbError &e) {
                            QMutexLocker lock(&mutex);
                            errors << QString("client %1: %2").arg(c).arg(e.message());
                        }
                    }
                    sync.arrive_and_wait();
                    if (stop)
                        break;
                    if (!module)
                        continue;
                    const int r = round.load();
                    try {
                        step(*module, c, r);
                    } catch (const DbError &e) {
                        QMutexLocker lock(&mutex);
                        errors << QString("client %1 round %2: %3").arg(c).arg(r).arg(e.message());
                    }
                }
                module.reset();
            });
        for (auto &t : threads)
            t.join();
        seconds = timer.elapsed() / 1000.0;
        roundsRun = round.load();
    }

    void report(const char *scenario, int conflicts) const
    {
        const int ops = roundsRun * clients * opsPerRound;
        qInfo("%s: %d Clients x %d Runden, %d Operationen in %.1f s = %.1f Op/s, Konflikte: %d", scenario, clients,
              roundsRun, ops, seconds, seconds > 0 ? ops / seconds : 0.0, conflicts);
    }
};

// Work orders: own reference each, references unique within their year, and exactly the
// task's parts, one feedback row and three instructions; no detail row without its order.
void checkWorkOrders(Db &db, const Task &task, int expected)
{
    const DbRows orders = db.rows("select Wal_Id, Wal_Referenz from WalDaten where Wal_WatId = ?", {task.watId});
    if (expected >= 0)
        QCOMPARE(orders.size(), expected);
    QSet<QString> references;
    for (const DbRow &o : orders) {
        const QString ref = o.at(1).toString();
        QVERIFY2(QRegularExpression("^\\d{4}-\\d{4,}$").match(ref).hasMatch(), qPrintable(ref));
        QVERIFY2(!references.contains(ref), qPrintable("doppelte Referenz " + ref));
        references.insert(ref);
        const QVariant walId = o.at(0);
        QStringList parts;
        for (const DbRow &p : db.rows("select Ers_ArtId, Ers_Anzahl from ErsDaten where Ers_WalId = ?", {walId}))
            parts << QString("%1 x%2").arg(p.at(0).toInt()).arg(p.at(1).toDouble());
        parts.sort();
        QCOMPARE(parts, task.parts);
        QCOMPARE(db.value("select count(*) from WfbDaten where Wfb_WalId = ?", {walId}).toInt(), 1);
        QCOMPARE(db.value("select count(*) from WlaDaten where Wla_WalId = ?", {walId}).toInt(), 3);
    }
    for (const QString &table : {QStringLiteral("ErsDaten"), QStringLiteral("WfbDaten"), QStringLiteral("WlaDaten")}) {
        const QString p = table.left(3);
        QCOMPARE(db.value("select count(*) from " + table + " d where not exists (select 1 from WalDaten w where "
                          "w.Wal_Id = d." + p + "_WalId)")
                     .toInt(),
                 0);
    }
}

// Stock: every location holds its start plus its journal, the item the sum of its
// locations; the reservation never below zero, and what it received is journaled out
// under its work order.
void checkStock(Db &db, const Stock &s)
{
    for (const int las : {s.lasA, s.lasB}) {
        const double bestand = db.value("select Las_Bestand from LasDaten where Las_Id = ?", {las}).toDouble();
        const double journal =
            db.value("select coalesce(sum(LLI_AnzEin - LLI_AnzAus), 0) from LLIDaten where LLI_LasId = ?", {las})
                .toDouble();
        QCOMPARE(bestand, Stock::Start + journal);
    }
    QCOMPARE(db.value("select Lag_Bestand from LagDaten where Lag_Id = ?", {s.lagId}).toDouble(),
             db.value("select sum(Las_Bestand) from LasDaten where Las_LagId = ?", {s.lagId}).toDouble());
    const auto ers = db.row("select Ers_Lager, Ers_Reserviert from ErsDaten where Ers_WalId = ?", {s.walId});
    QVERIFY(ers);
    const double lager = ers->at(0).toDouble();
    const double reserviert = ers->at(1).toDouble();
    QVERIFY2(reserviert >= 0, qPrintable(QString::number(reserviert)));
    QCOMPARE(lager + reserviert, Stock::Reserved);
    QCOMPARE(db.value("select coalesce(sum(LLI_AnzAus - LLI_AnzEin), 0) from LLIDaten where LLI_WalId = ?", {s.walId})
                 .toDouble(),
             lager);
}

} // namespace

class TestMultiUser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void workOrdersFromBothSides();
    void bookingsOnTheSameLocations();
    void ordersForTheSameSupplier();
    void savingTheSameRow();
    void lockedRowFailsWithinTheTimeout();
    void killedClientLeavesNothingHalfWritten();

private:
    std::unique_ptr<FixedClock> m_clock;
};

void TestMultiUser::init()
{
    m_clock = std::make_unique<FixedClock>(Now);
}

void TestMultiUser::cleanup()
{
    m_clock.reset();
}

void TestMultiUser::workOrdersFromBothSides()
{
    REQUIRE_SERVER();
    ServerDatabase server;
    const Task task(server.db());
    SharedRecorder messages;

    QMutex mutex;
    QList<int> ids;
    Race<TDBWat> race;
    race.clients = 3;
    race.step = [&](TDBWat &wat, int, int) {
        const int id = wat.CreateWartung(task.watId, true, false, false);
        QMutexLocker lock(&mutex);
        ids << id;
    };
    race.run(server);
    race.report("CreateWartung", int(messages.texts().size()));

    QVERIFY2(race.errors.isEmpty(), qPrintable(race.errors.join('\n')));
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY(race.roundsRun > 0);
    QCOMPARE(ids.size(), race.roundsRun * race.clients);
    QVERIFY(!ids.contains(-1));
    QCOMPARE(QSet<int>(ids.cbegin(), ids.cend()).size(), ids.size());
    const auto check = server.connect();
    checkWorkOrders(*check, task, int(ids.size()));
}

void TestMultiUser::bookingsOnTheSameLocations()
{
    REQUIRE_SERVER();
    ServerDatabase server;
    const Stock stock(server.db());

    Race<TDBArt> race;
    race.opsPerRound = 4;
    // Into one location and out of the other, crosswise between the two clients, so that
    // both meet on each location and on the item's total; bookings in serve the order.
    race.step = [&](TDBArt &art, int client, int) {
        const int first = client == 0 ? stock.lasA : stock.lasB;
        const int second = client == 0 ? stock.lasB : stock.lasA;
        for (const int las : {first, second}) {
            if (!art.LagBuchen(3, las, -1, QStringLiteral("Zugang"), false).booked)
                throw DbError("nicht gebucht");
            if (!art.LagBuchen(-2, las, -1, QStringLiteral("Entnahme"), false).booked)
                throw DbError("nicht gebucht");
        }
    };
    race.run(server);
    race.report("LagBuchen", int(race.errors.size()));

    QVERIFY2(race.errors.isEmpty(), qPrintable(race.errors.join('\n')));
    QVERIFY(race.roundsRun > 0);
    const auto check = server.connect();
    checkStock(*check, stock);
    // Every booking arrived: each round adds 2 x (3 - 2) per client and location pair.
    const double total = check->value("select Lag_Bestand from LagDaten where Lag_Id = ?", {stock.lagId}).toDouble();
    const double served = check->value("select Ers_Lager from ErsDaten where Ers_WalId = ?", {stock.walId}).toDouble();
    QCOMPARE(total + served, 2 * Stock::Start + race.roundsRun * race.clients * 2.0);
}

void TestMultiUser::ordersForTheSameSupplier()
{
    REQUIRE_SERVER();
    ServerDatabase server;
    Db &db = server.db();
    // A supplier of its own for each round: both clients race to open its order, and all
    // of them race for the day's numbers.
    QList<int> suppliers;
    for (int r = 1; r <= Rounds; ++r)
        suppliers << insertRow(db, "KonDaten", {"Kon_Firma", "Kon_Knr"}, {QString("Lieferant %1").arg(r), r});
    const int artId = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Filter", 12.5});
    AktBenName = QStringLiteral("Meier");

    Race<TDBArt> race;
    race.step = [&](TDBArt &art, int, int round) { art.ArtBestellen(suppliers[round - 1], artId, 1); };
    race.run(server);
    race.report("ArtBestellen", int(race.errors.size()));
    AktBenName.clear();

    QVERIFY2(race.errors.isEmpty(), qPrintable(race.errors.join('\n')));
    QVERIFY(race.roundsRun > 0);
    const auto check = server.connect();
    QCOMPARE(check->value("select count(*) from (select Bst_Nummer from BstDaten group by Bst_Nummer "
                          "having count(*) > 1)")
                 .toInt(),
             0);
    for (int r = 0; r < race.roundsRun; ++r) {
        const DbRows open = check->rows("select Bst_Id from BstDaten where Bst_KonId = ? and Bst_Status = 0",
                                        {suppliers[r]});
        QCOMPARE(open.size(), 1);
        // Nothing lost: the one line holds what both clients ordered.
        const DbRows lines = check->rows("select Bat_Anzahl from BatDaten where Bat_BstId = ? and Bat_ArtId = ?",
                                         {open[0].at(0), artId});
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].at(0).toDouble(), double(race.clients));
    }
}

namespace {

TableSpec atpSpec()
{
    return TableSpec::withProcedure("AtpDaten", "Atp_Id", "select * from AtpDaten order by Atp_Bezeichnung",
                                    "ATP_NEU", "Atp_Bezeichnung");
}

// One row of the equipment types, as a window holds it.
struct AtpWindow : CachedDataset
{
    explicit AtpWindow(Db &db) : CachedDataset(db, atpSpec()) { open(); }
};

} // namespace

void TestMultiUser::savingTheSameRow()
{
    REQUIRE_SERVER();
    ServerDatabase server;
    const int id = server.db().newId("ATP_NEU").value("Id").toInt();
    server.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (?, ?)", {id, "Pumpe"});
    SharedRecorder messages;

    // Per round both load the row, then save their own text at the same moment.
    struct Outcome
    {
        int round;
        int client;
        bool saved;
    };
    QMutex mutex;
    QList<Outcome> outcomes;
    Race<AtpWindow> race;
    race.prepare = [&](AtpWindow &w) {
        w.cancel();
        w.refresh();
        if (!w.locate("Atp_Id", id))
            throw DbError("Zeile nicht gefunden");
    };
    race.step = [&](AtpWindow &w, int client, int round) {
        w.setValue("Atp_Bezeichnung", QString("Runde %1 Client %2").arg(round).arg(client));
        const bool saved = w.post();
        QMutexLocker lock(&mutex);
        outcomes << Outcome{round, client, saved};
    };
    race.run(server);

    int conflicts = 0;
    QString lastWinner;
    for (int r = 1; r <= race.roundsRun; ++r) {
        int winners = 0;
        for (const Outcome &o : outcomes)
            if (o.round == r) {
                winners += o.saved;
                conflicts += !o.saved;
                if (o.saved)
                    lastWinner = QString("Runde %1 Client %2").arg(r).arg(o.client);
            }
        QVERIFY2(winners == 1, qPrintable(QString("Runde %1: %2 gespeichert").arg(r).arg(winners)));
    }
    race.report("Gleiche Zeile speichern", conflicts);
    QVERIFY2(race.errors.isEmpty(), qPrintable(race.errors.join('\n')));
    QVERIFY(race.roundsRun > 0);
    QCOMPARE(outcomes.size(), race.roundsRun * 2);
    // Every refused save was told to its user, and the last winner's text is stored.
    QCOMPARE(messages.texts(), QStringList(conflicts, x3()));
    const auto check = server.connect();
    QCOMPARE(check->value("select Atp_Bezeichnung from AtpDaten where Atp_Id = ?", {id}).toString(), lastWinner);
}

void TestMultiUser::lockedRowFailsWithinTheTimeout()
{
    REQUIRE_SERVER();
    ServerDatabase server;
    const int id = server.db().newId("ATP_NEU").value("Id").toInt();
    server.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (?, ?)", {id, "Pumpe"});
    const auto mine = server.connect();
    AtpWindow window(*mine);
    QVERIFY(window.locate("Atp_Id", id));
    window.setValue("Atp_Bezeichnung", QStringLiteral("Pumpe A"));

    SharedRecorder messages;
    qint64 waited = 0;
    bool saved = true;
    // The other user is writing the row and has not committed.
    const auto other = server.connect();
    try {
        other->transaction([&](Tx &tx) {
            tx.exec("update AtpDaten set Atp_Bezeichnung = ? where Atp_Id = ?", {"Pumpe B", id});
            QElapsedTimer timer;
            timer.start();
            saved = window.post();
            waited = timer.elapsed();
            throw DbError("zurücknehmen");
        });
    } catch (const DbError &) {
    }
    qInfo("Gesperrte Zeile: Speichern nach %lld ms abgewiesen (Sperrfrist %d s)", waited, LockTimeoutSeconds);
    QVERIFY(!saved);
    QCOMPARE(messages.texts(), QStringList{x3()});
    QVERIFY2(waited < LockTimeoutSeconds * 1000 + 3000, "das Speichern darf nicht an der Sperre hängen bleiben");
    // Once the other user has let go, the kept change can be saved.
    QVERIFY(window.post());
    QCOMPARE(server.db().value("select Atp_Bezeichnung from AtpDaten where Atp_Id = ?", {id}).toString(),
             QStringLiteral("Pumpe A"));
}

void TestMultiUser::killedClientLeavesNothingHalfWritten()
{
    REQUIRE_SERVER();
    ServerDatabase server;
    const Task task(server.db());
    const Stock stock(server.db());

    int kills = 0;
    for (const int runMs : {700, 1100, 1500}) {
        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(QStringLiteral(VEXA_MU_CLIENT), {server.designation(), QString::number(task.watId),
                                                      QString::number(stock.lasA), QString::number(stock.lasB)});
        QVERIFY2(client.waitForStarted(5000), qPrintable(client.errorString()));
        QElapsedTimer timer;
        timer.start();
        while (!client.canReadLine() && client.state() == QProcess::Running && timer.elapsed() < 15000)
            client.waitForReadyRead(200);
        QVERIFY2(client.canReadLine(), "the client did not get through its first round");
        QTest::qWait(runMs);
        QCOMPARE(client.state(), QProcess::Running);
        client.kill();
        QVERIFY(client.waitForFinished(5000));
        ++kills;
    }

    // The server notices the dead attachments and rolls their work back; a fresh
    // connection sees only whole operations.
    const auto check = server.connect();
    const int orders = check->value("select count(*) from WalDaten where Wal_WatId = ?", {task.watId}).toInt();
    qInfo("Abgebrochener Client: %d Mal getötet, %d Aufträge vollständig geprüft", kills, orders);
    QVERIFY(orders > 0);
    checkWorkOrders(*check, task, -1);
    checkStock(*check, stock);
}

VEXA_TEST_MAIN(TestMultiUser)
#include "tst_multiuser.moc"
