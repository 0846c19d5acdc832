// The sums the database keeps per key and day against what the world does to them: two
// workstations whose transactions interleave, amounts past their ranges stored by an
// outside program, and a kept table that drifted from its rows, which vexa-db finds and
// rebuilds.

#include "InvPlanung.h"
#include "KeptSumSite.h"
#include "KeptSumTables.h"
#include "KstBelastung.h"
#include "Refusal.h"
#include "RepairLock.h"
#include "SiteRepair.h"
#include "SupplierServices.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ValueRanges.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include <QThread>

#include <atomic>
#include <future>
#include <thread>

using namespace keptsumtest;

namespace {

struct ToolRun
{
    int exitCode = -1;
    QString out;
};

// The site's own database user, which the program works as: no administrator.
QString siteUserName(bool server)
{
    return server ? qEnvironmentVariable("VEXA_SITE_USER") : QStringLiteral("VEXA_SITE");
}

// The tool as the database's owner runs it: embedded on a local file, as the environment's
// administrator on a server's database; or as the site's own user (`asSite`).
void startTool(QProcess &p, const QStringList &arguments, bool server = false, bool asSite = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!server) {
        env.remove("ISC_PASSWORD");
        env.remove("ISC_USER");
    }
    if (asSite) {
        env.insert("ISC_USER", siteUserName(server));
        if (server)
            env.insert("ISC_PASSWORD", qEnvironmentVariable("VEXA_SITE_PASSWORD"));
    }
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VEXA_DB_TOOL), arguments);
}

ToolRun finished(QProcess &p)
{
    if (!p.waitForFinished(180000))
        return {-1, QString::fromUtf8(p.readAll()) + " (ended not in time)"};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

ToolRun runTool(const QStringList &arguments, bool server = false, bool asSite = false)
{
    QProcess p;
    startTool(p, arguments, server, asSite);
    return finished(p);
}

// A copy of the demo database for one case: its file, and how the tool and the connections
// reach it, through the server when it is on one.
struct DemoCopy
{
    explicit DemoCopy(bool onServer) : server(onServer)
    {
        if (server) {
            QFile::setPermissions(dir.path(), QFile::Permissions(0x7777));
        }
        file = copyOfDemoDatabase(dir);
        if (server && !file.isEmpty()) {
            QFile::setPermissions(file, QFile::Permissions(0x6666));
            designation = qEnvironmentVariable("VEXA_SERVER") + u':' + file;
        } else {
            designation = file;
        }
    }

    DbSettings settings() const { return server ? DbSettings::fromEnvironment(designation) : DbSettings{designation}; }

    // A workstation's connection, as the site's own user.
    DbSettings siteUser() const
    {
        DbSettings s{designation};
        s.user = siteUserName(server);
        if (server)
            s.password = qEnvironmentVariable("VEXA_SITE_PASSWORD");
        return s;
    }

    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/vexa-keptsums-XXXXXX")};
    bool server = false;
    QString file;
    QString designation;
};

// Adds to a key and day that has rows a kept row of `amount` in each amount that no
// transaction of the program wrote, stored as an outside program stores it.
void plantKeptRow(Db &db, const KeptSumTable &table, double amount, int copies = 1)
{
    const auto some = db.row("select first 1 " + (table.keys + QStringList{table.day}).join(", ") + " from "
                             + table.rows + " where " + table.day + " is not null");
    QVERIFY(some);
    QStringList marks;
    QVariantList values = some->values();
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << "?";
    for (qsizetype i = 0; i < table.amounts.size(); ++i) {
        marks << "cast(? as double precision)";
        values << amount;
    }
    for (int i = 0; i < copies; ++i)
        db.exec("insert into " + table.table + " (" + (table.keys + QStringList{table.day} + table.amounts).join(", ")
                    + ") values (" + marks.join(", ") + ")",
                values);
}

// The kept tables without their month tables: the tables a drift is planted in.
QList<KeptSumTable> dailyTables()
{
    QList<KeptSumTable> daily;
    QSet<QString> months;
    for (const KeptSumTable &t : KeptSumTables::all())
        if (!t.monthTable.isEmpty())
            months << t.monthTable;
    for (const KeptSumTable &t : KeptSumTables::all())
        if (!months.contains(t.table))
            daily << t;
    return daily;
}

// Takes away the catalogue's tables of `tables` with their views of the rows' shares and the
// triggers that write them: the database as made before them.
void dropKeptTables(Db &db, const QList<KeptSumTable> &tables)
{
    QStringList relations;
    for (const KeptSumTable &t : tables)
        relations << t.table.toUpper() << t.rows.toUpper();
    QSet<QString> triggers;
    for (const DbRow &r : db.rows("select trim(d.rdb$dependent_name), trim(d.rdb$depended_on_name) from rdb$dependencies d "
                                  "where d.rdb$dependent_type = 2"))
        if (relations.contains(r.at(1).toString().toUpper()))
            triggers << r.at(0).toString();
    for (const QString &trigger : triggers)
        db.exec("drop trigger " + trigger);
    for (auto t = tables.crbegin(); t != tables.crend(); ++t)
        db.exec("drop view " + t->rows);
    for (auto t = tables.crbegin(); t != tables.crend(); ++t)
        db.exec("drop table " + t->table);
}

// Every kept table's sums over all days, per key, as the windows read them.
QList<DbRows> allSums(Db &db)
{
    QList<DbRows> sums;
    for (const KeptSumTable &t : KeptSumTables::all()) {
        sums << KeptSums::sums(db, t, {QDate(1, 1, 1), QDate(9999, 1, 1)}).value(0);
        sums << KeptSums::sumsWithoutDay(db, t);
    }
    // The reads fold in the background: done before anything else meets the tables.
    KeptSums::waitForFolds();
    return sums;
}

QString rowsText(const QList<DbRows> &sums)
{
    QStringList lines;
    for (const DbRows &rows : sums) {
        QStringList group;
        for (const DbRow &r : rows) {
            QStringList values;
            for (const QVariant &v : r.values())
                values << (v.typeId() == QMetaType::Double ? QString::number(KeptSums::amount(v), 'f', 2) : v.toString());
            group << values.join("|");
        }
        group.sort();
        lines << group.join("; ");
    }
    return lines.join("\n");
}

// A value past the column's range that its type holds: 1e308 in a floating-point column,
// else ten times the range's top.
QVariant outsideValue(const QString &column, bool floating)
{
    if (floating)
        return 1e308;
    return ValueRanges::ofColumn(column)->max * 10 + 1;
}

// A window's whole read as a text: the rows it shows, with their amounts.
using WindowRead = std::function<QString(Db &)>;

QString kostenJeKostenstelle(Db &db)
{
    QStringList lines;
    KstAuswahl a{.von = QDate(2020, 1, 1), .bis = QDate(2027, 12, 31), .neu = true};
    for (const KstZeile &z : KstBelastung(db).Uebersicht(a))
        lines << QString("%1 %2 %3").arg(z.name).arg(z.neu).arg(z.total);
    return lines.join(u'\n');
}

QString planungJeKostenstelle(Db &db)
{
    InvPlanung planung(db);
    InvAuswahl a{.startJahr = 2026, .anzJahre = 12};
    QStringList lines;
    for (const InvPlanZeile &z : planung.LadeKstKosten(a, planung.Kostenstellen()).zeilen) {
        QStringList cells = z.texte;
        for (const QVariant &v : z.werte)
            cells << v.toString();
        lines << cells.join(u' ');
    }
    return lines.join(u'\n');
}

QString lieferantenleistungen(Db &db)
{
    QStringList lines;
    for (const SupplierServiceRow &r : SupplierServices(db).load(QDate(2020, 1, 1), QDate(2027, 12, 31)))
        lines << QString("%1 %2 %3 %4").arg(r.firma).arg(r.neubeschaffung).arg(r.ersatzteile).arg(r.dienstleistungen);
    return lines.join(u'\n');
}

// Moves everything the site counts to the other centre and the other supplier: the item, the
// article and the done order.
void moveEverything(Db &db, const Site &s)
{
    db.transaction([&](Tx &tx) {
        tx.exec("update AgrDaten set Agr_KstId = ?, Agr_KonId = ? where Agr_Id = ?", {s.kst2, s.kon2, s.agr});
        tx.exec("update ArtDaten set Art_KonId = ? where Art_Id = ?", {s.kon2, s.art});
        tx.exec("update WalDaten set Wal_KonId = ? where Wal_Id = ?", {s.kon2, s.done});
    });
}

} // namespace

Q_DECLARE_METATYPE(KeptSumTable)
Q_DECLARE_METATYPE(WindowRead)

class TestKeptSums : public QObject
{
    Q_OBJECT

private slots:
    void twoWorkstationsKeepEverySumEqualToItsRows_data();
    void twoWorkstationsKeepEverySumEqualToItsRows();
    void outsideValuesCountAsNone_data();
    void outsideValuesCountAsNone();
    void toolFindsAndRebuildsDrift_data();
    void toolFindsAndRebuildsDrift();
    void catalogueNamesOnlyTheSchema_data();
    void catalogueNamesOnlyTheSchema();
    void twoRepairsAtOnceRepairOnce_data();
    void twoRepairsAtOnceRepairOnce();
    void toolRepairsKeptRowsPastRange_data();
    void toolRepairsKeptRowsPastRange();
    void olderDatabaseGetsItsKeptTables_data();
    void olderDatabaseGetsItsKeptTables();
    void windowsReadKeptSumsAtOneMoment_data();
    void windowsReadKeptSumsAtOneMoment();
    void upgradeWhileWorkstationsWorkChangesNothing_data();
    void upgradeWhileWorkstationsWorkChangesNothing();
    void statisticsAsTheSiteUser_data();
    void statisticsAsTheSiteUser();
};

void TestKeptSums::twoWorkstationsKeepEverySumEqualToItsRows_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    TestDatabase t;
    const auto pairs = joinedTables(t.db());
    QVERIFY(pairs.size() >= 10);
    for (const auto &[a, b] : pairs) {
        QTest::newRow(qPrintable(a + " then " + b)) << a << b;
        QTest::newRow(qPrintable(b + " then " + a)) << b << a;
    }
}

// The first workstation writes and holds its transaction open while the second, on its own
// connection and thread, runs its operation as the program does (with its retry); the first
// commits once the second has done or has waited a while. Without the two meeting, the
// second commits first; meeting, it waits and runs again after the first.
void TestKeptSums::twoWorkstationsKeepEverySumEqualToItsRows()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY2(operations().contains(first), qPrintable("no operation writes " + first));
    QVERIFY2(operations().contains(second), qPrintable("no operation writes " + second));
    TestDatabase t;
    const Site site(t.db());
    QCOMPARE(drifted(t.db()), QStringList());

    DbSettings program = t.settings();
    program.lockTimeoutSeconds = DbSettings{}.lockTimeoutSeconds;
    Db one(program);
    Db other(program);
    std::future<QString> secondDone;
    one.transaction([&](Tx &tx) {
        operations()[first](tx, site);
        secondDone = std::async(std::launch::async, [&]() -> QString {
            try {
                other.retrying([&](Tx &tx2) { operations()[second](tx2, site); }, Db::BatchRetryMs);
                return {};
            } catch (const DbError &e) {
                return e.message();
            }
        });
        secondDone.wait_for(std::chrono::milliseconds(1000));
    });
    QVERIFY2(secondDone.wait_for(std::chrono::seconds(30)) == std::future_status::ready, "the second never ended");
    QCOMPARE(secondDone.get(), QString());
    QCOMPARE(drifted(t.db()), QStringList());
}

void TestKeptSums::outsideValuesCountAsNone_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("floating");
    QTemporaryDir dir;
    const QString path = copyOfDemoDatabase(dir);
    QVERIFY(!path.isEmpty());
    Db db(DbSettings{path});
    // The columns the kept-sum triggers take over from rows that have a range: every amount
    // and key they count.
    const QSet<QString> kept = keptTables();
    QHash<QString, QSet<QString>> reads;
    QList<QStringList> fields;
    for (const DbRow &r : db.rows("select d.rdb$dependent_name, d.rdb$depended_on_name, d.rdb$field_name, f.rdb$field_type "
                                  "from rdb$dependencies d "
                                  "left join rdb$relation_fields rf on rf.rdb$relation_name = d.rdb$depended_on_name "
                                  "and rf.rdb$field_name = d.rdb$field_name "
                                  "left join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                  "where d.rdb$dependent_type = 2 and d.rdb$depended_on_type = 0 order by 2, 3")) {
        reads[trimmed(r.at(0))] << trimmed(r.at(1));
        fields << QStringList{trimmed(r.at(0)), trimmed(r.at(1)), trimmed(r.at(2)), r.at(3).toString()};
    }
    QSet<QString> seen;
    for (const QStringList &f : fields) {
        const QString &column = f[2];
        if (!reads[f[0]].intersects(kept) || kept.contains(f[1]) || !ValueRanges::ofColumn(column)
            || seen.contains(column))
            continue;
        seen << column;
        QTest::newRow(qPrintable(column)) << f[1] << column << (f[3].toInt() == 27);
    }
    for (const QString named : {"WAL_FBEXTKOSTEN", "AGR_PREIS", "ERS_ANZAHL", "WAT_INTSTD"})
        QVERIFY2(seen.contains(named), qPrintable(named));
}

// Every row of the column holds the value, written as an outside program writes it; the
// kept sums count it as none, the windows' reads and a fold go through, and vexa-db finds
// every sum equal to its rows.
void TestKeptSums::outsideValuesCountAsNone()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(bool, floating);
    QTemporaryDir dir;
    const QString path = copyOfDemoDatabase(dir);
    QVERIFY(!path.isEmpty());
    {
        Db db(DbSettings{path});
        QVERIFY(db.exec("update " + table + " set " + column + " = cast(? as double precision)",
                        {outsideValue(column, floating)})
                > 1);
        const QList<QDate> years{QDate(1990, 1, 1), QDate(2026, 1, 1), QDate(2100, 1, 1)};
        for (const KeptSumTable &t : KeptSumTables::all()) {
            KeptSums::sums(db, t, years);
            KeptSums::sumsPerDay(db, t, years.first(), years.last());
            KeptSums::sumsWithoutDay(db, t);
        }
        KeptSums::waitForFolds();
        for (const KeptSumTable &t : KeptSumTables::all())
            QVERIFY(KeptSums::fold(db, t));
        QCOMPARE(drifted(db), QStringList());
    }
    const ToolRun statistics = runTool({"statistics", path});
    QVERIFY2(statistics.exitCode == 0, qPrintable(statistics.out));
    QVERIFY2(!statistics.out.contains("neu aufgebaut"), qPrintable(statistics.out));
}

void TestKeptSums::toolFindsAndRebuildsDrift_data()
{
    QTest::addColumn<KeptSumTable>("table");
    for (const KeptSumTable &t : KeptSumTables::all())
        QTest::newRow(qPrintable(t.table)) << t;
}

// A kept row no transaction of the program wrote: check names its table, key and day and
// fails; statistics rebuilds the table from its rows (and with it its month table), and check
// then passes.
void TestKeptSums::toolFindsAndRebuildsDrift()
{
    QFETCH(KeptSumTable, table);
    QTemporaryDir dir;
    const QString path = copyOfDemoDatabase(dir);
    QVERIFY(!path.isEmpty());
    {
        Db db(DbSettings{path});
        QCOMPARE(drifted(db), QStringList());
        const auto some = db.row("select first 1 " + (table.keys + QStringList{table.day}).join(", ") + " from "
                                 + table.rows + " where " + table.day + " is not null");
        QVERIFY(some);
        QVariantList values = some->values();
        for (qsizetype i = 0; i < table.amounts.size(); ++i)
            values << 12.5;
        db.transaction([&](Tx &tx) { tx.insert(table.table, table.keys + QStringList{table.day} + table.amounts, values); });
        // A daily table passes the row on to its month table, where it differs as well.
        const QStringList lines = drifted(db);
        QCOMPARE(lines.size(), table.monthTable.isEmpty() ? 1 : 2);
        QVERIFY2(lines.first().startsWith(table.table + ", " + table.keys.first()), qPrintable(lines.first()));
        QVERIFY2(lines.last().startsWith((table.monthTable.isEmpty() ? table.table : table.monthTable) + ", "),
                 qPrintable(lines.last()));
        QVERIFY2(lines.first().contains(some->at(int(table.keys.size())).toDate().toString(Qt::ISODate)),
                 qPrintable(lines.first()));
    }
    const ToolRun found = runTool({"check", path});
    QCOMPARE(found.exitCode, 1);
    QVERIFY2(found.out.contains("Abweichung: " + table.table), qPrintable(found.out));
    const ToolRun rebuilt = runTool({"statistics", path});
    QVERIFY2(rebuilt.exitCode == 0 && rebuilt.out.contains(table.table + ": 1 Summen"), qPrintable(rebuilt.out));
    const ToolRun clean = runTool({"check", path});
    QVERIFY2(clean.exitCode == 0 && clean.out.contains("Jede mitgeführte Summe ist gleich ihren Zeilen."),
             qPrintable(clean.out));
    Db db(DbSettings{path});
    QCOMPARE(drifted(db), QStringList());
    QCOMPARE(keptGroupsOfManyRows(db, table), 0);
}



void TestKeptSums::catalogueNamesOnlyTheSchema_data()
{
    toolFindsAndRebuildsDrift_data();
}

// The kept sums' statements are put together from the catalogue's names, the month tables
// among them: each is a table or view of the schema and a column of it, never anything else.
void TestKeptSums::catalogueNamesOnlyTheSchema()
{
    QFETCH(KeptSumTable, table);
    TestDatabase t;
    const auto columnsOf = [&](const QString &relation) {
        QSet<QString> columns;
        for (const DbRow &r : t.db().rows("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ?",
                                          {relation.toUpper()}))
            columns << r.at(0).toString();
        return columns;
    };
    const QStringList shared = table.keys + QStringList{table.day} + table.amounts;
    const QList<std::pair<QString, QStringList>> relations = {{table.table, shared + QStringList{table.marker}},
                                                              {table.rows, shared}};
    for (const auto &[relation, names] : relations) {
        const QSet<QString> columns = columnsOf(relation);
        QVERIFY2(!columns.isEmpty(), qPrintable(relation + " is no table or view"));
        for (const QString &name : names)
            QVERIFY2(columns.contains(name.toUpper()), qPrintable(relation + " has no column " + name));
    }
}

void TestKeptSums::twoRepairsAtOnceRepairOnce_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("first");
    // The embedded engine lets one process at a time have the file: there the repairs are the
    // tool's, in processes of their own.
    QTest::newRow("embedded: two tools") << false << "two tools";
    QTest::newRow("embedded: a killed tool, then the tool") << false << "a killed tool, then the tool";
    for (const QString first :
         {"two tools", "a repair, then the tool", "the tool, then a repair", "a killed tool, then the tool"})
        QTest::newRow(qPrintable("server: " + first)) << true << first;
}

// A drift of +100 in every kept table, repaired by two repairs at once: two tool runs started
// together, or the tool beside a repair of another connection, either one first. One waits
// for the other and finds nothing more to do: every sum ends equal to its rows, none
// corrected twice. A repair that holds the lock has the tool wait and say so in German; one
// whose process is killed while it runs leaves no lock behind.
void TestKeptSums::twoRepairsAtOnceRepairOnce()
{
    QFETCH(bool, server);
    QFETCH(QString, first);
    if (server && qEnvironmentVariableIsEmpty("VEXA_SERVER"))
        QSKIP("Kein Firebird-Server: VEXA_SERVER ist nicht gesetzt (scripts/firebird-server.sh startet einen)");
    DemoCopy site(server);
    QVERIFY(!site.file.isEmpty());
    {
        Db db(site.settings());
        for (const KeptSumTable &t : dailyTables())
            plantKeptRow(db, t, 100);
        QVERIFY(!drifted(db).isEmpty());
    }
    const QString waits = "Eine andere Reparatur der mitgeführten Summen läuft gerade";
    const auto repairAll = [&](Db &db) {
        for (const KeptSumTable &t : KeptSumTables::all())
            KeptSums::rebuild(db, t);
    };

    QList<ToolRun> runs;
    if (first == "two tools") {
        QProcess one, two;
        startTool(one, {"statistics", site.designation}, server);
        startTool(two, {"statistics", site.designation}, server);
        runs << finished(one) << finished(two);
    } else if (first == "a repair, then the tool") {
        QProcess tool;
        RepairLock::run(site.settings(), {}, [&](Db &db) {
            startTool(tool, {"statistics", site.designation}, server);
            QString said;
            while (!said.contains(waits) && tool.state() != QProcess::NotRunning && tool.waitForReadyRead(60000))
                said += QString::fromUtf8(tool.readAll());
            QVERIFY2(said.contains(waits), qPrintable(said));
            repairAll(db);
        });
        runs << finished(tool);
        QVERIFY2(!runs.last().out.contains("neu aufgebaut"), qPrintable(runs.last().out));
    } else if (first == "the tool, then a repair") {
        QProcess tool;
        startTool(tool, {"statistics", site.designation}, server);
        QVERIFY(tool.waitForStarted());
        RepairLock::run(site.settings(), {}, repairAll);
        runs << finished(tool);
    } else {
        QProcess killed;
        startTool(killed, {"statistics", site.designation}, server);
        QVERIFY(killed.waitForStarted());
        QTest::qWait(300);
        killed.kill();
        QVERIFY(killed.waitForFinished());
        runs << runTool({"statistics", site.designation}, server);
    }
    for (const ToolRun &run : runs)
        QVERIFY2(run.exitCode == 0 && run.out.contains("Indizes neu berechnet"), qPrintable(run.out));
    Db db(site.settings());
    QCOMPARE(drifted(db), QStringList());
}

void TestKeptSums::toolRepairsKeptRowsPastRange_data()
{
    QTest::addColumn<KeptSumTable>("table");
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("copies");
    for (const KeptSumTable &t : KeptSumTables::all()) {
        QTest::newRow(qPrintable(t.table + ": 1e15")) << t << 1e15 << 1;
        QTest::newRow(qPrintable(t.table + ": -1e15")) << t << -1e15 << 1;
        QTest::newRow(qPrintable(t.table + ": two of 1e308")) << t << 1e308 << 2;
    }
}

// Kept rows past their columns' range, as only an outside program writes them: check reads
// them as none and names them, statistics replaces them by what the rows say and recomputes
// the index statistics, and the windows read the sums of the rows.
void TestKeptSums::toolRepairsKeptRowsPastRange()
{
    QFETCH(KeptSumTable, table);
    QFETCH(double, amount);
    QFETCH(int, copies);
    DemoCopy site(false);
    QVERIFY(!site.file.isEmpty());
    QString before;
    {
        Db db(site.settings());
        before = rowsText(allSums(db));
        plantKeptRow(db, table, amount, copies);
    }
    const ToolRun found = runTool({"check", site.designation});
    QVERIFY2(found.exitCode == 1, qPrintable(found.out));
    QVERIFY2(found.out.contains("Abweichung: " + table.table + ", ")
                 && found.out.contains(QStringLiteral("%1 Zeilen mit Beträgen außerhalb ihres Wertebereichs").arg(copies)),
             qPrintable(found.out));
    const ToolRun repaired = runTool({"statistics", site.designation});
    QVERIFY2(repaired.exitCode == 0 && repaired.out.contains(table.table + ": 1 Summen")
                 && repaired.out.contains("Indizes neu berechnet"),
             qPrintable(repaired.out));
    const ToolRun clean = runTool({"check", site.designation});
    QVERIFY2(clean.exitCode == 0, qPrintable(clean.out));
    Db db(site.settings());
    QCOMPARE(rowsText(allSums(db)), before);
}

void TestKeptSums::olderDatabaseGetsItsKeptTables_data()
{
    QTest::addColumn<QList<KeptSumTable>>("dropped");
    QList<KeptSumTable> months;
    for (const KeptSumTable &t : KeptSumTables::all())
        if (!t.monthTable.isEmpty())
            months << t.months();
    QTest::newRow("without the month tables") << months;
    QTest::newRow("without kept tables") << KeptSumTables::all();
}

// A database made before the kept tables, or before the month tables: check names what it
// lacks in German, statistics repairs what it has, computes the index statistics and names the
// rest, the windows' reads say the same instead of the engine's text; upgrade adds them by the
// scripts a new database is made with, their sums computed from the data.
void TestKeptSums::olderDatabaseGetsItsKeptTables()
{
    QFETCH(QList<KeptSumTable>, dropped);
    DemoCopy site(false);
    QVERIFY(!site.file.isEmpty());
    QStringList lacking;
    for (const KeptSumTable &t : KeptSumTables::all())
        if (std::any_of(dropped.cbegin(), dropped.cend(), [&](const KeptSumTable &d) { return d.table == t.table; }))
            lacking << t.table << t.rows;
    const QString missing = KeptSums::missingText(lacking);
    QString before;
    {
        Db db(site.settings());
        before = rowsText(allSums(db));
    }
    {
        Db db(site.settings());
        dropKeptTables(db, dropped);
        QCOMPARE(KeptSums::missing(db), lacking);
        // The windows that read kept sums: each that reads one the database lacks says so.
        const QList<std::pair<QString, std::function<void()>>> windows{
            {"Leistungsbezüge Lieferanten",
             [&] { SupplierServices(db).load(QDate(2020, 1, 1), QDate(2026, 12, 31)); }},
            {"Aggregatekosten pro Kostenstelle",
             [&] { KstBelastung(db).Uebersicht({.von = QDate(2020, 1, 1), .bis = QDate(2026, 12, 31), .neu = true}); }},
            {"Kostenplanung",
             [&] {
                 InvPlanung plan(db);
                 plan.LadeKstKosten({.startJahr = 2026}, plan.Kostenstellen());
             }},
        };
        QStringList refused;
        for (const auto &[window, read] : windows) {
            try {
                read();
            } catch (const DbError &e) {
                QCOMPARE(e.message(), missing);
                refused << window;
            }
        }
        QVERIFY2(refused.contains("Leistungsbezüge Lieferanten"), qPrintable(refused.join(", ")));
        if (dropped.size() == KeptSumTables::all().size())
            QCOMPARE(refused.size(), windows.size());
        for (const KeptSumTable &t : dropped) {
            try {
                KeptSums::sums(db, t, {QDate(2020, 1, 1), QDate(2021, 1, 1)});
                QFAIL(qPrintable(t.table + " read"));
            } catch (const DbError &e) {
                QCOMPARE(e.message(), missing);
                QVERIFY(e.isRead());
            }
        }
    }
    const ToolRun found = runTool({"check", site.designation});
    QVERIFY2(found.exitCode == 1 && found.out.contains(missing) && !found.out.contains("unknown"), qPrintable(found.out));
    const ToolRun statistics = runTool({"statistics", site.designation});
    QVERIFY2(statistics.exitCode == 1 && statistics.out.contains(missing)
                 && statistics.out.contains("Indizes neu berechnet") && !statistics.out.contains("unknown"),
             qPrintable(statistics.out));
    const ToolRun upgrade = runTool({"upgrade", site.designation});
    QVERIFY2(upgrade.exitCode == 0 && upgrade.out.contains("Angelegt: " + lacking.join(", ")), qPrintable(upgrade.out));
    const ToolRun clean = runTool({"check", site.designation});
    QVERIFY2(clean.exitCode == 0 && clean.out.contains("Jede mitgeführte Summe ist gleich ihren Zeilen."),
             qPrintable(clean.out));
    const ToolRun again = runTool({"upgrade", site.designation});
    QVERIFY2(again.exitCode == 0 && again.out.contains("nichts zu ergänzen"), qPrintable(again.out));
    Db db(site.settings());
    QCOMPARE(rowsText(allSums(db)), before);
}

void TestKeptSums::windowsReadKeptSumsAtOneMoment_data()
{
    QTest::addColumn<WindowRead>("read");
    QTest::newRow("Kosten je Kostenstelle") << WindowRead(kostenJeKostenstelle);
    QTest::newRow("Investitionsplanung je Kostenstelle") << WindowRead(planungJeKostenstelle);
    QTest::newRow("Lieferantenleistungen") << WindowRead(lieferantenleistungen);
}

// Another workstation moves every amount of the site to another centre and supplier and
// commits just after the window has read its first kept sum: the window shows the site as it
// stood before, every amount on one side, never the amounts read before the commit on the
// old side and those read after it on the new one.
void TestKeptSums::windowsReadKeptSumsAtOneMoment()
{
    QFETCH(WindowRead, read);
    TestDatabase t;
    const Site site(t.db());
    Db window(t.settings());
    const QString before = read(window);
    const auto other = t.connect();

    QStringList kept;
    for (const KeptSumTable &k : KeptSumTables::all())
        kept << k.table.toUpper();
    QThread *const reader = QThread::currentThread();
    std::atomic<bool> keptRead = false;
    std::atomic<bool> moved = false;
    Db::setStatementObserver([&](const QString &sql, const QVariantList &) {
        if (QThread::currentThread() != reader || moved)
            return;
        if (keptRead) {
            moved = true;
            moveEverything(*other, site);
            return;
        }
        const QString upper = sql.toUpper();
        for (const QString &name : kept)
            if (upper.contains(name))
                keptRead = true;
    });
    const QString during = read(window);
    Db::setStatementObserver({});
    QVERIFY(moved);
    const QString after = read(window);
    QVERIFY(before != after);
    QCOMPARE(during, before);
}

void TestKeptSums::upgradeWhileWorkstationsWorkChangesNothing_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<int>("workstations");
    // The embedded engine lets the connections of one process in: there the upgrade runs
    // beside the workstations in the test's own process.
    QTest::newRow("embedded: one workstation") << false << 1;
    QTest::newRow("embedded: three workstations") << false << 3;
    QTest::newRow("server: three workstations") << true << 3;
}

// A database made before the month tables, with workstations of the site's own user writing
// completions: upgrade refuses, names how many connections are open, and changes nothing, and
// no workstation meets a failure. Once they have gone it adds the tables, the site's user gets
// the program's rights on them without another command, and a completion as that user then
// keeps every sum equal to its rows.
void TestKeptSums::upgradeWhileWorkstationsWorkChangesNothing()
{
    QFETCH(bool, server);
    QFETCH(int, workstations);
    if (server && qEnvironmentVariableIsEmpty("VEXA_SERVER"))
        QSKIP("Kein Firebird-Server: VEXA_SERVER ist nicht gesetzt (scripts/firebird-server.sh startet einen)");
    DemoCopy site(server);
    QVERIFY(!site.file.isEmpty());
    QList<KeptSumTable> months;
    QStringList lacking;
    for (const KeptSumTable &t : KeptSumTables::all())
        if (!t.monthTable.isEmpty())
            months << t.months();
    for (const KeptSumTable &t : KeptSumTables::all())
        if (std::any_of(months.cbegin(), months.cend(), [&](const KeptSumTable &m) { return m.table == t.table; }))
            lacking << t.table << t.rows;
    std::optional<Site> s;
    {
        Db db(site.settings());
        dropKeptTables(db, months);
        s.emplace(db);
    }
    const ToolRun granted = runTool({"grant", site.designation, siteUserName(server)}, server);
    QVERIFY2(granted.exitCode == 0, qPrintable(granted.out));
    {
        std::vector<std::unique_ptr<Db>> stations;
        for (int i = 0; i < workstations; ++i)
            stations.push_back(std::make_unique<Db>(site.siteUser()));
        std::atomic<bool> stop = false;
        std::atomic<int> written = 0;
        auto writing = std::async(std::launch::async, [&]() -> QString {
            try {
                for (int i = 0; !stop || written < 2 * workstations; ++i) {
                    stations[std::size_t(i % workstations)]->retrying([&](Tx &tx) {
                        tx.exec("update WalDaten set Wal_FbExtKosten = ? where Wal_Id = ?", {double(i % 7), s->done});
                    });
                    ++written;
                }
                return {};
            } catch (const DbError &e) {
                return e.message();
            }
        });
        QString refusal;
        if (server) {
            const ToolRun upgrade = runTool({"upgrade", site.designation}, true);
            QCOMPARE(upgrade.exitCode, 2);
            refusal = upgrade.out;
        } else {
            try {
                SiteRepair::upgrade(site.settings());
            } catch (const Refusal &r) {
                refusal = r.text;
            }
        }
        stop = true;
        QCOMPARE(writing.get(), QString());
        const QString open = workstations == 1 ? QStringLiteral("von einer anderen Verbindung geöffnet")
                                               : QStringLiteral("von %1 anderen Verbindungen geöffnet").arg(workstations);
        QVERIFY2(refusal.contains(open) && refusal.contains("es ist nichts geändert"), qPrintable(refusal));
        QCOMPARE(KeptSums::missing(*stations.front()), lacking);
    }
    const ToolRun upgrade = runTool({"upgrade", site.designation}, server);
    QVERIFY2(upgrade.exitCode == 0 && upgrade.out.contains("Angelegt: " + lacking.join(", "))
                 && upgrade.out.contains("Der Datenbankbenutzer " + siteUserName(server).toUpper() + " hat die Rechte"),
             qPrintable(upgrade.out));
    {
        Db station(site.siteUser());
        try {
            station.transaction([&](Tx &tx) { operations()["WALDATEN"](tx, *s); });
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message()));
        }
    }
    Db db(site.settings());
    QCOMPARE(drifted(db), QStringList());
}

void TestKeptSums::statisticsAsTheSiteUser_data()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("embedded") << false;
    QTest::newRow("server") << true;
}

// The nightly statistics as the site's own user: it rebuilds the drifted sums, which it may,
// ends with success, and names who computes the index statistics and by which command, never
// a command that would not give the right; that command then computes them.
void TestKeptSums::statisticsAsTheSiteUser()
{
    QFETCH(bool, server);
    if (server && qEnvironmentVariableIsEmpty("VEXA_SERVER"))
        QSKIP("Kein Firebird-Server: VEXA_SERVER ist nicht gesetzt (scripts/firebird-server.sh startet einen)");
    DemoCopy site(server);
    QVERIFY(!site.file.isEmpty());
    const KeptSumTable table = dailyTables().first();
    {
        Db db(site.settings());
        plantKeptRow(db, table, 100);
    }
    QVERIFY(runTool({"grant", site.designation, siteUserName(server)}, server).exitCode == 0);
    const ToolRun run = runTool({"statistics", site.designation}, server, true);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out));
    QVERIFY2(run.out.contains(table.table + ": 1 Summen aus ihren Zeilen neu aufgebaut"), qPrintable(run.out));
    QVERIFY2(run.out.contains("Die Statistik der Indizes berechnet nur der Eigentümer der Datenbank oder ein "
                              "Administrator, nicht der Datenbankbenutzer " + siteUserName(server).toUpper())
                 && run.out.contains("\"vexa-db statistics " + site.designation + "\""),
             qPrintable(run.out));
    QVERIFY2(!run.out.contains("vexa-db grant"), qPrintable(run.out));
    {
        Db db(site.settings());
        QCOMPARE(drifted(db), QStringList());
    }
    const ToolRun administrator = runTool({"statistics", site.designation}, server);
    QVERIFY2(administrator.exitCode == 0 && administrator.out.contains("Indizes neu berechnet"),
             qPrintable(administrator.out));
}

VEXA_TEST_MAIN(TestKeptSums)
#include "tst_keptsums.moc"
