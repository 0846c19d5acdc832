// Several workstations on one database of a Firebird server: client processes (mu_client)
// run the shared operations at the same moment, are killed in the middle of them, or lose
// the server while it restarts; afterwards a fresh connection checks that the data still
// hold together. Two users saving one row run on threads of this process. Needs a server:
// VEXA_SERVER names its host, ISC_USER and ISC_PASSWORD its administrator (./test.sh starts
// one), VEXA_SITE_USER and VEXA_SITE_PASSWORD a database user that is no administrator, as a
// site's own: one client of every scenario works as that user, with the rights that
// "vexa-db grant" gives. Without VEXA_SERVER every case is skipped.

#include "CachedDataset.h"
#include "CounterReadings.h"
#include "DBVexaProf.h"
#include "DeliveryReceipt.h"
#include "DmArtDb.h"
#include "DmDefDb.h"
#include "DmKonDb.h"
#include "DmMabDb.h"
#include "DmWatDb.h"
#include "FixedClock.h"
#include "KeptSumTables.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "OpenAppointmentMark.h"
#include "ProgramRights.h"
#include "ServerReach.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "WalGenEngine.h"
#include "WalPlanung.h"
#include "WorkOrderEdit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <barrier>
#include <functional>
#include <thread>

#include <unistd.h>

namespace {

constexpr int Rounds = 30;                 // per client and scenario
constexpr qint64 TimeLimitMs = 20000;      // a scenario stops after this, whatever its rounds
constexpr int Workstations = 8;            // client processes at once
constexpr int ClientRounds = 20;           // per client process when they all run to the end
// For the clients to reach what a case waits for: a bound on a hang, not a pace. With every
// core busy beside them eight clients take several times as long as on a quiet machine.
constexpr qint64 ClientTimeLimitMs = 300000;
constexpr qint64 KillingMs = 5000;         // how long clients are killed and replaced

// The test's connections wait for a row as long as the program's (the clients are the
// program's own): a shorter wait would refuse, on a busy machine, what the program waits for.
const int LockTimeoutSeconds = DbSettings().lockTimeoutSeconds;

const QDateTime Now(QDate(2026, 12, 10), QTime(9, 30));

QString serverHost()
{
    return qEnvironmentVariable("VEXA_SERVER");
}

#define REQUIRE_SERVER()                                                                                               \
    do {                                                                                                               \
        if (serverHost().isEmpty())                                                                                    \
            QSKIP("Kein Firebird-Server: VEXA_SERVER ist nicht gesetzt (./test.sh startet einen, wenn er kann)");      \
        if (siteUser().isEmpty())                                                                                      \
            QFAIL("VEXA_SITE_USER ist nicht gesetzt: scripts/firebird-server.sh nennt einen Datenbankbenutzer ohne "   \
                  "Administratorrechte");                                                                              \
    } while (false)

// A database user of the site's own, not an administrator.
QString siteUser()
{
    return qEnvironmentVariable("VEXA_SITE_USER");
}

DbSettings asSiteUser(DbSettings settings)
{
    settings.user = siteUser();
    settings.password = qEnvironmentVariable("VEXA_SITE_PASSWORD");
    return settings;
}

// A fresh copy of the template database in a folder the server's user may write, reached
// through the server as host:path. The site's own user has the program's rights on it,
// given as "vexa-db grant" gives them, unless `granted` is false.
class ServerDatabase
{
public:
    explicit ServerDatabase(bool granted = true) : m_dir(QDir::tempPath() + QStringLiteral("/vexa-mu-XXXXXX"))
    {
        QFile::setPermissions(m_dir.path(), QFile::Permissions(0x7777));
        m_path = m_dir.filePath(QStringLiteral("vexa.fdb"));
        if (!QFile::copy(QStringLiteral(VEXA_TEMPLATE_DB), m_path))
            qFatal("Template database %s cannot be copied", VEXA_TEMPLATE_DB);
        QFile::setPermissions(m_path, QFile::Permissions(0x6666));
        m_db = connect();
        if (granted)
            ProgramRights::grantTo(*m_db, siteUser());
    }

    QString designation() const { return serverHost() + u':' + m_path; }
    DbSettings settings() const { return DbSettings::fromEnvironment(designation()); }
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

// A refused save shows X-3 with its reason under it.
QString x3()
{
    return MessAlgText(3);
}

// A task with two parts (one more row without article, which is not copied), three
// instructions and a counter reading: each work order made from it has two spare parts,
// one feedback row and three instructions.
struct Task
{
    int agrId = 0;
    int watId = 0;
    QStringList parts; // "article x quantity", sorted

    explicit Task(Db &db, int konId = 0)
    {
        agrId = insertRow(db, "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung"}, {1, "Lüftung Nord"});
        const int stsId = insertRow(db, "StsDaten", {"Sts_Name", "Sts_Ansatz"}, {"Techniker", 80.0});
        const int filter = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit"}, {"Filtermatte", 12.5});
        const int dichtung = insertRow(db, "ArtDaten", {"Art_Bezeichnung"}, {"Dichtung"});
        watId = insertRow(db, "WatDaten",
                          {"Wat_Nummer", "Wat_Bezeichnung", "Wat_AgrId", "Wat_StsId", "Wat_IntvTyp", "Wat_IntvZeit",
                           "Wat_NWartDatum", "Wat_IntStd", "Wat_KonId"},
                          {"3", "Filter wechseln", agrId, stsId, 2, 90, QDateTime(QDate(2027, 1, 15), QTime()), 1.5,
                           konId > 0 ? QVariant(konId) : QVariant()});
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

// One stocked article on two storage locations, its stock journaled in, and a work order
// waiting for 30 of it; three suppliers, the first of them supplying the task, its item,
// an article to order from them and a stock of done work orders (each whole, with an
// appointment) for the clean-up; two staff members to plan open orders onto.
struct Site
{
    static constexpr double Start = 50;
    static constexpr double Reserved = 30;
    static constexpr int DoneOrders = 300;
    QList<int> suppliers;
    Task task;
    int lagId = 0;
    int lasA = 0;
    int lasB = 0;
    int walId = 0;
    int orderedArtId = 0;
    QList<int> staff;

    explicit Site(Db &db) : suppliers(companies(db)), task(db, suppliers.first())
    {
        const int artId = insertRow(db, "ArtDaten", {"Art_Bezeichnung"}, {"Keilriemen"});
        lagId = insertRow(db, "LagDaten", {"Lag_ArtId", "Lag_Bestand", "Lag_MBestand"}, {artId, 2 * Start, 1});
        lasA = location(db, "Regal A");
        lasB = location(db, "Regal B");
        walId = insertRow(db, "WalDaten", {"Wal_Referenz", "Wal_Status"}, {"2026-9000", 2});
        insertRow(db, "ErsDaten", {"Ers_WalId", "Ers_ArtId", "Ers_Anzahl", "Ers_Lager", "Ers_Reserviert"},
                  {walId, artId, Reserved, 0.0, Reserved});
        db.exec("update AgrDaten set Agr_KonId = ? where Agr_Id = ?", {suppliers.first(), task.agrId});
        orderedArtId = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_PreisEinheit", "Art_KonId"},
                                 {"Filter", 12.5, suppliers.first()});
        for (const char *name : {"Anna", "Beat"})
            staff << insertRow(db, "MabDaten", {"Mab_Name"}, {name});
        doneOrders(db);
    }

    QStringList clientArguments(const QString &designation, int rounds) const
    {
        return {designation,          QString::number(task.watId),   QString::number(lasA),
                QString::number(lasB), idList(suppliers),             QString::number(orderedArtId),
                idList(staff),        QString::number(rounds)};
    }

private:
    static QList<int> companies(Db &db)
    {
        QList<int> ids;
        for (int k = 1; k <= 3; ++k)
            ids << insertRow(db, "KonDaten", {"Kon_Firma", "Kon_Knr"}, {QString("Lieferant %1").arg(k), k});
        return ids;
    }

    static QString idList(const QList<int> &ids)
    {
        QStringList texts;
        for (const int id : ids)
            texts << QString::number(id);
        return texts.join(u',');
    }

    // Done last year, with the task's parts, feedback, instructions and an appointment,
    // their supplier one of the three: in one transaction, as the server is far.
    void doneOrders(Db &db)
    {
        db.transaction([&](Tx &tx) {
            for (int n = 0; n < DoneOrders; ++n) {
                const int id = tx.nextId("WalDaten");
                const QDateTime ist(QDate(2025, 1, 1).addDays(n), QTime(8, 0));
                tx.insert("WalDaten",
                          {"Wal_Id", "Wal_Referenz", "Wal_WatId", "Wal_AgrId", "Wal_Status", "Wal_IstDatum",
                           "Wal_Bezeichnung", "Wal_KonId", "Wal_MabId"},
                          {id, QString("2025-%1").arg(n + 1, 4, 10, QChar(u'0')), task.watId, task.agrId, 4, ist,
                           "Filter wechseln", suppliers[n % suppliers.size()], staff[n % staff.size()]});
                for (const QString &part : task.parts) {
                    const QStringList artAndCount = part.split(" x");
                    tx.insert("ErsDaten", {"Ers_Id", "Ers_WalId", "Ers_ArtId", "Ers_Anzahl"},
                              {tx.nextId("ErsDaten"), id, artAndCount[0].toInt(), artAndCount[1].toDouble()});
                }
                tx.insert("WfbDaten", {"Wfb_Id", "Wfb_WalId"}, {tx.nextId("WfbDaten"), id});
                for (int step = 1; step <= 3; ++step)
                    tx.insert("WlaDaten", {"Wla_Id", "Wla_WalId", "Wla_Nummer"}, {tx.nextId("WlaDaten"), id, step});
                tx.insert("AbsDaten", {"Abs_Id", "Abs_MabId", "Abs_WalId", "Abs_Start", "Abs_Ende"},
                          {tx.nextId("AbsDaten"), staff[n % staff.size()], id, ist, ist.addSecs(3600)});
            }
        });
    }

    int location(Db &db, const QString &name)
    {
        const int laoId = insertRow(db, "LaoDaten", {"Lao_Bezeichnung"}, {name});
        const int lasId =
            insertRow(db, "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {lagId, laoId, Start});
        insertRow(db, "LLIDaten",
                  {"LLI_LagId", "LLI_WalId", "LLI_LasId", "LLI_AnzEin", "LLI_AnzAus", "LLI_Datum", "LLi_Lagerort",
                   "LLi_Text"},
                  {lagId, -1, lasId, Start, 0.0, Now, name, "Anfangsbestand"});
        return lasId;
    }
};

// What must hold however the clients' work was cut: every broken rule as a line.
QStringList brokenInvariants(Db &db, const Site &site)
{
    QStringList broken;
    const auto expect = [&](bool holds, const QString &what) {
        if (!holds)
            broken << what;
    };
    for (const DbRow &r : db.rows("select Wal_Referenz, count(*) from WalDaten group by Wal_Referenz "
                                  "having count(*) > 1"))
        broken << "doppelte Referenz " + r.at(0).toString();
    for (const DbRow &r : db.rows("select Bst_Nummer, count(*) from BstDaten where Bst_Nummer <> '' "
                                  "group by Bst_Nummer having count(*) > 1"))
        broken << "doppelte Bestellnummer " + r.at(0).toString();
    for (const DbRow &r : db.rows("select Bst_KonId, count(*) from BstDaten where Bst_Status = 0 "
                                  "group by Bst_KonId having count(*) > 1"))
        broken << QString("Lieferant %1 mit %2 offenen Bestellungen").arg(r.at(0).toInt()).arg(r.at(1).toInt());

    for (const DbRow &r : db.rows("select l.Lag_Id, l.Lag_Bestand, "
                                  "(select coalesce(sum(s.Las_Bestand), 0) from LasDaten s where s.Las_LagId = l.Lag_Id), "
                                  "(select coalesce(sum(j.LLI_AnzEin - j.LLI_AnzAus), 0) from LLIDaten j "
                                  "where j.LLI_LagId = l.Lag_Id) from LagDaten l")) {
        const double total = r.at(1).toDouble();
        const double locations = r.at(2).toDouble();
        const double journal = r.at(3).toDouble();
        expect(qFuzzyCompare(1 + total, 1 + locations) && qFuzzyCompare(1 + total, 1 + journal),
               QString("Lagerartikel %1: Bestand %2, Lagerorte %3, Journal %4")
                   .arg(r.at(0).toInt())
                   .arg(total)
                   .arg(locations)
                   .arg(journal));
    }
    const auto ers = db.row("select Ers_Lager, Ers_Reserviert from ErsDaten where Ers_WalId = ?", {site.walId});
    const double lager = ers ? ers->at(0).toDouble() : -1;
    const double reserviert = ers ? ers->at(1).toDouble() : -1;
    const double taken = db.value("select coalesce(sum(LLI_AnzAus - LLI_AnzEin), 0) from LLIDaten where LLI_WalId = ?",
                                  {site.walId})
                             .toDouble();
    expect(reserviert >= 0 && qFuzzyCompare(lager + reserviert, Site::Reserved) && qFuzzyCompare(1 + taken, 1 + lager),
           QString("Reservation: %1 erhalten, %2 reserviert, %3 im Journal").arg(lager).arg(reserviert).arg(taken));

    // Work orders whole: exactly the task's parts, one feedback row, three instructions.
    for (const DbRow &o : db.rows("select w.Wal_Id, "
                                  "(select count(*) from ErsDaten e where e.Ers_WalId = w.Wal_Id), "
                                  "(select count(*) from WfbDaten f where f.Wfb_WalId = w.Wal_Id), "
                                  "(select count(*) from WlaDaten a where a.Wla_WalId = w.Wal_Id) "
                                  "from WalDaten w where w.Wal_WatId = ?",
                                  {site.task.watId}))
        expect(o.at(1).toInt() == site.task.parts.size() && o.at(2).toInt() == 1 && o.at(3).toInt() == 3,
               QString("Auftrag %1 unvollständig").arg(o.at(0).toInt()));
    // A planned order has its appointment, written with it.
    for (const DbRow &o : db.rows("select w.Wal_Id from WalDaten w where w.Wal_WatId = ? and w.Wal_Status = 2 and "
                                  "(select count(*) from AbsDaten s where s.Abs_WalId = w.Wal_Id) <> 1",
                                  {site.task.watId}))
        broken << QString("Geplanter Auftrag %1 ohne seinen Termin").arg(o.at(0).toInt());
    expect(db.value("select count(*) from AbsDaten s where s.Abs_WalId > 0 and not exists "
                    "(select 1 from WalDaten w where w.Wal_Id = s.Abs_WalId)")
                   .toInt()
               == 0,
           "AbsDaten ohne Auftrag");
    for (int absId : appointmentsMarkedWrongly(db))
        broken << QString("Termin %1 falsch als offen oder erledigt markiert").arg(absId);
    for (const QString &table : {QStringLiteral("ErsDaten"), QStringLiteral("WfbDaten"), QStringLiteral("WlaDaten")}) {
        const QString p = table.left(3);
        expect(db.value("select count(*) from " + table + " d where not exists (select 1 from WalDaten w where "
                        "w.Wal_Id = d." + p + "_WalId)")
                       .toInt()
                   == 0,
               table + " ohne Auftrag");
    }
    for (const KeptSumTable &t : KeptSumTables::all())
        for (const KeptSumDrift &d : KeptSums::drift(db, t))
            broken << "mitgeführte Summe ungleich ihren Zeilen: " + KeptSums::describe(t, d);
    return broken;
}

// Client processes on the server, each a workstation of its own. Reads what they print;
// what they refused goes to this test's output when `showRefusals` (while the server
// restarts every client refuses many times over).
class Clients
{
public:
    Clients(const Site &site, QString designation, bool showRefusals)
        : m_site(site), m_designation(std::move(designation)), m_showRefusals(showRefusals)
    {
    }
    ~Clients()
    {
        for (auto &c : m_clients)
            stop(*c);
    }

    // The first client works as the site's own database user, the others as the administrator.
    void start(int count, int rounds)
    {
        for (int i = 0; i < count; ++i)
            m_clients.push_back(launch(rounds, i == 0));
    }

    // Kills client i at whatever it is doing and starts another workstation in its place.
    void replace(int i)
    {
        stop(*m_clients[size_t(i)]);
        m_killed += 1;
        m_clients[size_t(i)] = launch(0, i == 0);
    }

    int size() const { return int(m_clients.size()); }
    int killed() const { return m_killed; }

    // Reads what arrived; true once every client satisfies `done`.
    template <typename Pred>
    bool waitUntil(qint64 timeoutMs, Pred done)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            pump();
            bool all = true;
            for (const auto &c : m_clients)
                all = all && done(*c);
            if (all)
                return true;
            if (timer.elapsed() > timeoutMs)
                return false;
            QTest::qWait(20);
        }
    }

    struct Client
    {
        std::unique_ptr<QProcess> process;
        int roundsOk = 0;
        int roundsRefused = 0;
        int mark = 0;    // rounds done when markRounds() was called
        QString summary; // the "fertig" line
    };
    const std::vector<std::unique_ptr<Client>> &clients() const { return m_clients; }

    void markRounds()
    {
        // Lines the clients wrote while this test waited are read first.
        QTest::qWait(50);
        pump();
        for (auto &c : m_clients)
            c->mark = c->roundsOk;
    }

    void stopAll()
    {
        for (auto &c : m_clients)
            stop(*c);
    }

    // Rounds done and refused by all clients, also the killed ones.
    int roundsOk() const { return m_roundsOkGone + sum(&Client::roundsOk); }
    int roundsRefused() const { return m_roundsRefusedGone + sum(&Client::roundsRefused); }

private:
    std::unique_ptr<Client> launch(int rounds, bool siteUser)
    {
        auto c = std::make_unique<Client>();
        c->process = std::make_unique<QProcess>();
        if (siteUser) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            const DbSettings site = asSiteUser({});
            env.insert(QStringLiteral("ISC_USER"), site.user);
            env.insert(QStringLiteral("ISC_PASSWORD"), site.password);
            c->process->setProcessEnvironment(env);
        }
        if (m_showRefusals)
            c->process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        else
            c->process->setStandardErrorFile(QProcess::nullDevice());
        c->process->start(QStringLiteral(VEXA_MU_CLIENT), m_site.clientArguments(m_designation, rounds));
        if (!c->process->waitForStarted(int(ClientTimeLimitMs)))
            qFatal("mu_client does not start: %s", qPrintable(c->process->errorString()));
        return c;
    }

    void stop(Client &c)
    {
        if (c.process->state() != QProcess::NotRunning) {
            c.process->kill();
            c.process->waitForFinished(5000);
        }
        read(c);
        m_roundsOkGone += c.roundsOk;
        m_roundsRefusedGone += c.roundsRefused;
        c.roundsOk = c.roundsRefused = 0;
    }

    void pump()
    {
        for (auto &c : m_clients)
            read(*c);
    }

    static void read(Client &c)
    {
        while (c.process->canReadLine()) {
            const QString line = QString::fromUtf8(c.process->readLine()).trimmed();
            if (line.endsWith(QLatin1String(" ok")))
                ++c.roundsOk;
            else if (line.endsWith(QLatin1String(" verweigert")))
                ++c.roundsRefused;
            else if (line.startsWith(QLatin1String("fertig")))
                c.summary = line;
        }
    }

    int sum(int Client::*field) const
    {
        int n = 0;
        for (const auto &c : m_clients)
            n += (*c).*field;
        return n;
    }

    const Site &m_site;
    QString m_designation;
    bool m_showRefusals;
    std::vector<std::unique_ptr<Client>> m_clients;
    int m_killed = 0;
    int m_roundsOkGone = 0;
    int m_roundsRefusedGone = 0;
};

int summaryValue(const QString &summary, const QString &key)
{
    const auto m = QRegularExpression("\\b" + key + "=(\\d+)").match(summary);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// How often each operation ran and ended with an error to its user, over all clients.
struct Refusals
{
    QMap<QString, std::pair<int, int>> operations; // refused, run

    void add(const QString &summary)
    {
        static const QRegularExpression pair(QStringLiteral("\\b(\\w+)=(\\d+)/(\\d+)"));
        for (const auto &m : pair.globalMatch(summary)) {
            auto &o = operations[m.captured(1)];
            o.first += m.captured(2).toInt();
            o.second += m.captured(3).toInt();
        }
    }
    QString text() const
    {
        QStringList parts;
        for (auto it = operations.cbegin(); it != operations.cend(); ++it)
            parts << QString("%1 %2 von %3").arg(it.key()).arg(it->first).arg(it->second);
        return parts.join(QStringLiteral(", "));
    }
    QStringList refused() const
    {
        QStringList names;
        for (auto it = operations.cbegin(); it != operations.cend(); ++it)
            if (it->first > 0)
                names << it.key();
        return names;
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
        const int ops = roundsRun * clients;
        qInfo("%s: %d Clients x %d Runden, %d Operationen in %.1f s = %.1f Op/s, Konflikte: %d", scenario, clients,
              roundsRun, ops, seconds, seconds > 0 ? ops / seconds : 0.0, conflicts);
    }
};

// Stops the server while a test works on; starts it again, at the latest when the test
// ends, so that the cases after it find it running.
class ServerAway
{
public:
    ServerAway() { m_stop.start(QStringLiteral(VEXA_SERVER_SCRIPT), {QStringLiteral("stop")}); }
    ~ServerAway()
    {
        m_stop.waitForFinished(-1);
        // Starts nothing when the server is running (it was not stopped).
        if (!m_startAsked)
            QProcess::execute(QStringLiteral(VEXA_SERVER_SCRIPT), {QStringLiteral("start")});
        m_start.waitForFinished(-1);
    }
    ServerAway(const ServerAway &) = delete;
    ServerAway &operator=(const ServerAway &) = delete;

    bool stopping() const { return m_stop.state() != QProcess::NotRunning; }
    // False when the running server is not one that scripts/firebird-server.sh started.
    bool stopped() const { return !stopping() && m_stop.exitStatus() == QProcess::NormalExit && m_stop.exitCode() == 0; }
    void startAgain()
    {
        m_startAsked = true;
        m_start.start(QStringLiteral(VEXA_SERVER_SCRIPT), {QStringLiteral("start")});
    }
    bool starting() const { return m_start.state() != QProcess::NotRunning; }
    bool started() const { return !starting() && m_start.exitStatus() == QProcess::NormalExit && m_start.exitCode() == 0; }

private:
    QProcess m_stop;
    QProcess m_start;
    bool m_startAsked = false;
};

} // namespace

class TestMultiUser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eightWorkstationsAtOnce();
    void killedClientsLeaveNothingHalfWritten();
    void everyClientWorksAgainAfterAServerRestart();
    void workstationHearsOnceOfTheServerAway();
    void savingTheSameRow();
    void lockedRowFailsWithinTheTimeout();
    void siteUserWithoutRightsReadsWhatToRun();
    void siteUserDoesTheDaysWork();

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

void TestMultiUser::eightWorkstationsAtOnce()
{
    REQUIRE_SERVER();
    ServerDatabase server;
    const Site site(server.db());

    QElapsedTimer timer;
    timer.start();
    Clients clients(site, server.designation(), true);
    clients.start(Workstations, ClientRounds);
    QVERIFY(clients.waitUntil(ClientTimeLimitMs, [](const Clients::Client &c) { return !c.summary.isEmpty(); }));
    const double seconds = timer.elapsed() / 1000.0;

    Refusals refusals;
    QStringList users;
    for (const auto &c : clients.clients()) {
        QCOMPARE(summaryValue(c->summary, "runden"), ClientRounds);
        refusals.add(c->summary);
        users << QRegularExpression("\\bbenutzer=(\\S+)").match(c->summary).captured(1);
    }
    QCOMPARE(users.count(siteUser().toUpper()), 1);
    const auto check = server.connect();
    const QStringList broken = brokenInvariants(*check, site);
    qInfo("%d Clients x %d Runden in %.1f s = %.1f Runden/s; verweigert: %s; Invarianten verletzt: %d", Workstations,
          ClientRounds, seconds, Workstations * ClientRounds / seconds, qPrintable(refusals.text()),
          int(broken.size()));
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
    QVERIFY2(refusals.refused().isEmpty(), qPrintable("verweigert: " + refusals.text()));
    // The clean-up took only done orders: every order the clients created is there.
    QCOMPARE(check->value("select count(*) from WalDaten where Wal_WatId = ? and Wal_Status < 4", {site.task.watId})
                 .toInt(),
             Workstations * ClientRounds);
    // Nothing ordered was lost: every round added one to an order line of the article.
    QCOMPARE(check->value("select sum(Bat_Anzahl) from BatDaten where Bat_ArtId = ?", {site.orderedArtId}).toInt(),
             Workstations * ClientRounds);
}

void TestMultiUser::killedClientsLeaveNothingHalfWritten()
{
    REQUIRE_SERVER();
    ServerDatabase server;
    const Site site(server.db());

    Clients clients(site, server.designation(), true);
    clients.start(Workstations, 0);
    QVERIFY(clients.waitUntil(ClientTimeLimitMs, [](const Clients::Client &c) { return c.roundsOk > 0; }));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < KillingMs) {
        QTest::qWait(int(QRandomGenerator::global()->bounded(100, 400)));
        clients.replace(int(QRandomGenerator::global()->bounded(clients.size())));
    }
    clients.stopAll();

    // The server notices the dead attachments and rolls their work back; a fresh
    // connection sees only whole operations.
    const auto check = server.connect();
    const QStringList broken = brokenInvariants(*check, site);
    qInfo("Abgebrochene Clients: %d Mal getötet, %d Runden ganz, Invarianten verletzt: %d", clients.killed(),
          clients.roundsOk(), int(broken.size()));
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
    QVERIFY(clients.killed() > Workstations);
}

void TestMultiUser::everyClientWorksAgainAfterAServerRestart()
{
    REQUIRE_SERVER();
    if (geteuid() != 0)
        QSKIP("Neustart des Servers braucht root: übersprungen");
    ServerDatabase server;
    const Site site(server.db());
    Clients clients(site, server.designation(), false);
    clients.start(Workstations, 0);
    QVERIFY(clients.waitUntil(ClientTimeLimitMs, [](const Clients::Client &c) { return c.roundsOk >= 2; }));

    QElapsedTimer timer;
    timer.start();
    const int restarted = QProcess::execute(QStringLiteral(VEXA_SERVER_SCRIPT), {QStringLiteral("restart")});
    if (restarted != 0)
        clients.stopAll();
    if (restarted == 1)
        QSKIP("Der Server lässt sich nicht neu starten (nicht von scripts/firebird-server.sh gestartet): übersprungen");
    QVERIFY2(restarted == 0, "der Server wurde angehalten, startet aber nicht wieder");
    const qint64 restartMs = timer.elapsed();
    // Every client gets through whole rounds again on the restarted server.
    clients.markRounds();
    QElapsedTimer back;
    back.start();
    const bool everyClient = clients.waitUntil(ClientTimeLimitMs, [](const Clients::Client &c) {
        return c.roundsOk >= c.mark + 2;
    });
    const qint64 recoveredMs = back.elapsed();
    clients.stopAll();

    const auto check = server.connect();
    const QStringList broken = brokenInvariants(*check, site);
    qInfo("Server-Neustart in %lld ms; alle Clients nach %lld ms wieder an der Arbeit; Runden verweigert: %d; "
          "Invarianten verletzt: %d",
          restartMs, recoveredMs, clients.roundsRefused(), int(broken.size()));
    QVERIFY2(everyClient, "nicht jeder Client arbeitet nach dem Neustart wieder");
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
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

void TestMultiUser::workstationHearsOnceOfTheServerAway()
{
    REQUIRE_SERVER();
    if (geteuid() != 0)
        QSKIP("Anhalten des Servers braucht root: übersprungen");
    ServerDatabase server;
    const int id = server.db().newId("ATP_NEU").value("Id").toInt();
    server.db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (?, ?)", {id, "Pumpe"});
    const auto mine = server.connect();
    AtpWindow window(*mine);
    QVERIFY(window.locate("Atp_Id", id));
    SharedRecorder messages;

    // The user saves again and again while the server shuts down, stays away and starts
    // again, until a save goes through. A server that is shutting down or starting may let
    // a save through in between; the user then hears again of the absence after it.
    int saves = 0;
    int refused = 0;
    qsizetype toldBeforeLastSave = 0;
    int toldTwiceInOneAbsence = 0;
    const auto save = [&] {
        window.setValue("Atp_Bezeichnung", QString("Versuch %1").arg(++saves));
        const bool saved = window.post();
        refused += !saved;
        const qsizetype told = messages.texts().size();
        toldTwiceInOneAbsence += told - toldBeforeLastSave > 1;
        if (saved)
            toldBeforeLastSave = told;
        QTest::qWait(50);
        return saved;
    };
    {
        ServerAway away;
        while (away.stopping())
            save();
        if (!away.stopped())
            QSKIP("Der Server lässt sich nicht anhalten (nicht von scripts/firebird-server.sh gestartet): übersprungen");
        QElapsedTimer gone;
        gone.start();
        while (gone.elapsed() < 2000)
            QVERIFY(!save());
        away.startAgain();
        while (away.starting())
            save();
        QVERIFY(away.started());
    }
    QElapsedTimer back;
    back.start();
    bool saved = false;
    while (!saved && back.elapsed() < ClientTimeLimitMs)
        saved = save();
    qInfo("Server angehalten und wieder gestartet: %d Speicherversuche, %d abgewiesen, %d Meldungen", saves, refused,
          int(messages.texts().size()));
    QVERIFY2(saved, "nach dem Neustart geht das Speichern nicht mehr");
    QCOMPARE(toldTwiceInOneAbsence, 0);
    QVERIFY(!messages.texts().isEmpty());
    for (const QString &text : messages.texts())
        QCOMPARE(text, withReason(x3(), ServerReach::awayText()));
    QCOMPARE(server.connect()->value("select Atp_Bezeichnung from AtpDaten where Atp_Id = ?", {id}).toString(),
             QString("Versuch %1").arg(saves));
}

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
    QCOMPARE(messages.texts().size(), conflicts);
    for (const QString &text : messages.texts())
        QVERIFY2(text.startsWith(x3()), qPrintable(text));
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
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY2(messages.texts().first().startsWith(x3()), qPrintable(messages.texts().first()));
    // The engine looks at its waits about once a second; a busy machine adds to that.
    QVERIFY2(waited < LockTimeoutSeconds * 1000 + 5000, "das Speichern darf nicht an der Sperre hängen bleiben");
    // Once the other user has let go, the kept change can be saved.
    QVERIFY(window.post());
    QCOMPARE(server.db().value("select Atp_Bezeichnung from AtpDaten where Atp_Id = ?", {id}).toString(),
             QStringLiteral("Pumpe A"));
}

// The start of the program as a database user to whom the schema grants nothing: the user
// reads, in German, who lacks which right and what the administrator runs; and with a
// password the server does not know for the user, that the server refused the login.
void TestMultiUser::siteUserWithoutRightsReadsWhatToRun()
{
    REQUIRE_SERVER();
    ServerDatabase server(false);
    try {
        TDM1 dm1(asSiteUser(server.settings()));
        QFAIL("the program's start reads without the right to");
    } catch (const DbError &e) {
        const QString user = siteUser().toUpper();
        QVERIFY2(e.message().startsWith("Der Datenbankbenutzer " + user + " hat kein Leserecht für die Tabelle "),
                 qPrintable(e.message()));
        QVERIFY2(e.message().endsWith(QString("\"vexa-db grant %1 %2\".").arg(server.designation(), user)),
                 qPrintable(e.message()));
    }
    // A password the server does not know for the user.
    DbSettings wrong = asSiteUser(server.settings());
    wrong.password += QStringLiteral("x");
    try {
        Db db(wrong);
        QFAIL("attached with a wrong password");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), "Der Datenbankserver hat die Anmeldung als Datenbankbenutzer " + siteUser().toUpper()
                                  + " abgelehnt: Benutzername oder Kennwort (ISC_USER, ISC_PASSWORD) stimmen nicht.");
    }
}

// A database user of the site's own, with the rights "vexa-db grant" gives and no others,
// does a day's work through the server: the program's start, generation, planning,
// completion with a part from stock, an order and its delivery, a counter reading.
void TestMultiUser::siteUserDoesTheDaysWork()
{
    REQUIRE_SERVER();
    ServerDatabase server;
    const Site site(server.db());
    Db &admin = server.db();
    admin.exec("update AgrDaten set Agr_ZTyId = 1 where Agr_Id = ?", {site.task.agrId});
    const int keilriemen = admin.value("select Lag_ArtId from LagDaten where Lag_Id = ?", {site.lagId}).toInt();
    // The task's filter mats are in stock: ten on a shelf of their own, journaled in.
    const int filter = admin.value("select Wer_ArtId from WerDaten where Wer_WatId = ? and Wer_Anzahl = 2",
                                   {site.task.watId})
                           .toInt();
    const int filterLag = insertRow(admin, "LagDaten", {"Lag_ArtId", "Lag_Bestand"}, {filter, 10.0});
    const int filterLao = insertRow(admin, "LaoDaten", {"Lao_Bezeichnung"}, {"Regal F"});
    const int filterLas =
        insertRow(admin, "LasDaten", {"Las_LagId", "Las_LaoId", "Las_Bestand"}, {filterLag, filterLao, 10.0});
    insertRow(admin, "LLIDaten",
              {"LLI_LagId", "LLI_WalId", "LLI_LasId", "LLI_AnzEin", "LLI_AnzAus", "LLI_Datum", "LLi_Lagerort", "LLi_Text"},
              {filterLag, -1, filterLas, 10.0, 0.0, Now, "Regal F", "Anfangsbestand"});
    SharedRecorder messages;

    TDM1 dm1(asSiteUser(server.settings()));
    Db &db = dm1.db();
    QCOMPARE(db.value("select current_user from rdb$database").toString().trimmed(), siteUser().toUpper());
    TDBKon kon(db);
    TDBMab mab(db);
    TDBDef def(db);
    TDBArt art(db);
    TDBWat wat(db);

    WalGenAuftrag auftrag;
    auftrag.bisDatum = QDate(2027, 1, 31);
    auftrag.abteilungen = {0};
    auftrag.bearbeiter = siteUser();
    const WalGenErgebnis generiert = WalGenEngine(db).run(auftrag);
    QVERIFY2(generiert.abgeschlossen, qPrintable(generiert.fehler));
    QCOMPARE(generiert.stand.faellig, 1);
    const int walId = db.value("select Wal_Id from WalDaten where Wal_WatId = ? and Wal_Status = ?",
                               {site.task.watId, int(StatusOffen)})
                          .toInt();

    const auto geplant = WalPlanung(db).einplanen(walId, site.staff.first(), QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    QVERIFY(geplant.ergebnis == WalPlanung::Ergebnis::Geplant);
    const auto filterTaken = [&] {
        return db.value("select Ers_Lager from ErsDaten where Ers_WalId = ? and Ers_ArtId = ?", {walId, filter})
            .toDouble();
    };
    QCOMPARE(filterTaken(), 2.0);

    // The technician used a third filter mat, from the shelf.
    WorkOrderEdit edit(db, wat, WorkOrderKind::Wartung, WorkOrderSettings::fromDb(db, false));
    QVERIFY(edit.LadeDaten(walId));
    QList<ArtListEntry> parts = edit.ersatzteile();
    for (ArtListEntry &part : parts)
        if (part.artId == filter)
            part.anzahl = 3;
    edit.setErsatzteile(parts);
    edit.setLagerOption(true);
    QList<InstructionRow> done = edit.anweisungen();
    for (InstructionRow &r : done)
        r.done = true;
    edit.setAnweisungen(done);
    edit.statusGewaehlt(StatusErledigt);
    QVERIFY(edit.Speichern(false));
    QCOMPARE(db.value("select Wal_Status from WalDaten where Wal_Id = ?", {walId}).toInt(), int(StatusErledigt));
    QCOMPARE(filterTaken(), 3.0);
    QCOMPARE(db.value("select Las_Bestand from LasDaten where Las_Id = ?", {filterLas}).toDouble(), 7.0);

    const OrderResult bestellt = art.ArtBestellen(site.suppliers.last(), keilriemen, 3);
    const auto bestellung = db.row("select b.Bst_Nummer, a.Bat_Id from BstDaten b join BatDaten a on a.Bat_BstId = "
                                   "b.Bst_Id where b.Bst_Id = ? and a.Bat_ArtId = ?",
                                   {bestellt.bstId, keilriemen});
    QVERIFY(bestellung);
    const int batId = bestellung->at(1).toInt();
    DeliveryReceipt lieferung(db, bestellt.bstId, bestellung->at(0).toString());
    const int status = lieferung.save({DeliveryLine{batId, keilriemen, 3, 0, 3, QDate(2026, 12, 10)}},
                                      {{batId, {SpreadPart{site.lasA, 3, QStringLiteral("Regal A")}}}});
    QCOMPARE(status, 3);

    ZaehlwertEingabe ablesung;
    ablesung.absWert = 1300.0;
    ablesung.datum = Now;
    QVERIFY(CounterReadings(db).ZaehlwertSpeichern(site.task.agrId, ablesung) == ZaehlwertErgebnis::Neu);

    QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    const QStringList broken = brokenInvariants(admin, site);
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
}

VEXA_TEST_MAIN(TestMultiUser)
#include "tst_multiuser.moc"
