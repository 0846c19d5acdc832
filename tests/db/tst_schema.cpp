#include "DBVexaProf.h"
#include "DmArtDb.h"
#include "DmDefDb.h"
#include "DmKonDb.h"
#include "DmMabDb.h"
#include "DmWatDb.h"
#include "KeptSumTables.h"
#include "MessageRecorder.h"
#include "OpenAppointmentMark.h"
#include "PasswordHash.h"
#include "StoredTests.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <ibase.h>

#include <latch>
#include <optional>
#include <thread>

namespace {

// Every new-id procedure of the schema; its table is the prefix + "Daten", its key prefix + "_Id".
const QStringList NewIdPrefixes = {"AGR", "ART", "ATL", "ATP", "BAT", "BEN", "BKO", "BST", "GRP", "HRK", "KAT",
                                   "KON", "KOP", "KST", "LAG", "LAO", "LKA", "MAB", "PRI", "SAA", "SAT", "SEG",
                                   "SRK", "STS", "TED", "WAA", "WAT", "WFD", "WLA", "WPR", "ZEI", "ZST"};

QString tableOf(const QString &prefix) { return prefix + "Daten"; }
QString keyOf(const QString &prefix) { return prefix + "_Id"; }

int newId(Db &db, const QString &prefix)
{
    return db.newId(prefix + "_NEU").value("ID").toInt();
}

void addNewIdRows()
{
    QTest::addColumn<QString>("prefix");
    for (const QString &prefix : NewIdPrefixes)
        QTest::newRow(qPrintable(prefix + "_NEU")) << prefix;
}

// The tables, views and procedures that the program relies on.
const QStringList Tables = {
    "SYSDATEN", "BENDATEN", "SEGDATEN", "ICODATEN", "IDXDATEN", "NNJDATEN", "TABDATEN", "TAIDATEN", "PLZDATEN",
    "AGRDATEN", "AGTDATEN", "ATPDATEN", "ATLDATEN", "TEDDATEN", "PRIDATEN", "ZSTDATEN", "LBNDATEN", "ADODATEN",
    "ZWNDATEN", "ZWADATEN", "RNDDATEN", "RIDDATEN", "ZEIDATEN", "ZERDATEN", "ZINDATEN", "ZTYDATEN",
    "WATDATEN", "WAADATEN", "WERDATEN", "WALDATEN", "WABDATEN", "WFBDATEN", "WFDDATEN", "WLADATEN", "SATDATEN",
    "SAADATEN", "WPRDATEN", "WSTDATEN", "WESDATEN", "HRKDATEN", "SRKDATEN", "WGEDATEN", "WGADATEN",
    "ARTDATEN", "ARDDATEN", "ARLDATEN", "ERSDATEN", "LKADATEN", "LAGDATEN", "LASDATEN", "LAODATEN", "LLIDATEN",
    "BSTDATEN", "BATDATEN", "BKODATEN",
    "KONDATEN", "KOPDATEN", "KATDATEN", "KASDATEN", "KAFDATEN", "LFBDATEN", "LFEDATEN", "LFIDATEN", "LFKDATEN",
    "LFQDATEN", "LFRDATEN", "LFSDATEN", "LFTDATEN", "LFUDATEN", "MABDATEN", "GRPDATEN", "STSDATEN", "KSTDATEN",
    "ABSDATEN", "ABTDATEN", "FETDATEN"};
const QStringList Views = {"WALOFFEN", "WALGEPLANT", "WALGEDRUCKT", "WALERLEDIGT", "WALGESAMT", "ABSWALOFFEN",
                           "KONLFB", "KONLFBKOP", "KAT_TXT", "LAO_TXT", "LAGARTATP", "ERS_RES", "BST_OFF",
                           "KON_DEL_SEL", "KSKANTEILE", "KSIANTEILE", "LSNANTEILE", "LSEANTEILE", "LSDANTEILE",
                           "LSEMONATSANTEILE", "LSDMONATSANTEILE", "KSPANTEILE", "KSVANTEILE"};

QStringList procedures()
{
    QStringList names;
    for (const QString &prefix : NewIdPrefixes)
        names << prefix + "_NEU";
    for (const char *prefix : {"ATP", "BKO", "GRP", "HRK", "KON", "KOP", "KST", "LAO", "MAB", "PRI", "SRK", "STS", "TED",
                               "ZST"})
        names << QString(prefix) + "_DEL_TST";
    names << "BEN_NAM_TST" << "GRP_NAM_TST" << "KAT_NAM_TST" << "SEG_NAM_TST" << "MAB_DAT_TST" << "TAB_INS"
          << "TAB_UPD";
    return names;
}

QSet<QString> names(Db &db, const QString &sql)
{
    QSet<QString> result;
    for (const DbRow &r : db.rows(sql))
        result.insert(r.at(0).toString());
    return result;
}

QSet<QString> tables(Db &db)
{
    return names(db, "select trim(rdb$relation_name) from rdb$relations "
                     "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null");
}

QSet<QString> views(Db &db)
{
    return names(db, "select trim(rdb$relation_name) from rdb$relations "
                     "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is not null");
}

QSet<QString> storedProcedures(Db &db)
{
    return names(db, "select trim(rdb$procedure_name) from rdb$procedures where coalesce(rdb$system_flag, 0) = 0");
}

// Every table, view and procedure of the program's contract is there, and no view or
// procedure beyond it.
void verifyObjects(Db &db)
{
    const QSet<QString> missing = QSet<QString>(Tables.begin(), Tables.end()) - tables(db);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringList(missing.begin(), missing.end()).join(", ")));
    QCOMPARE(Tables.size(), 76);
    QCOMPARE(views(db), QSet<QString>(Views.begin(), Views.end()));
    const QStringList expected = procedures();
    QCOMPARE(expected.size(), 53);
    QCOMPARE(storedProcedures(db), QSet<QString>(expected.begin(), expected.end()));
}

} // namespace

class TestSchemaObjects : public QObject
{
    Q_OBJECT

private slots:
    void objects();
    void booleanComparesWithTrueAndFalse();
    void noIndexIsTheLeadOfAnother();
    void catalogueNamesAreQuotedWhole();
};

void TestSchemaObjects::objects()
{
    TestDatabase t;
    verifyObjects(t.db());
}

// The program's SQL text compares the truth columns with the words True and False.
void TestSchemaObjects::booleanComparesWithTrueAndFalse()
{
    TestDatabase t;
    t.db().exec("insert into TedDaten (Ted_Id, Ted_Bezeichnung, Ted_GrpId, Ted_Grp) values (?, ?, ?, ?)",
                {1, "Elektrische Daten", 0, true});
    t.db().exec("insert into TedDaten (Ted_Id, Ted_Bezeichnung, Ted_GrpId, Ted_Grp) values (?, ?, ?, ?)",
                {2, "Nennspannung", 1, false});
    const DbRows groups = t.db().rows("Select * from TedDaten where Ted_Grp=True");
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.first()["TED_ID"].toInt(), 1);
    QCOMPARE(t.db().value("Select Ted_Id from TedDaten where Ted_Grp=False").toInt(), 2);
}

// An index whose columns lead another index of the table adds nothing but a choice: where
// the site's index statistics were never computed the optimiser takes the narrower one, and
// a read for a type's first articles by name reads every article of the type.
void TestSchemaObjects::noIndexIsTheLeadOfAnother()
{
    TestDatabase t;
    QHash<QString, QStringList> columns;
    QHash<QString, QString> keyOf;
    for (const DbRow &r : t.db().rows("select trim(i.rdb$index_name), trim(i.rdb$relation_name), "
                                      "coalesce(i.rdb$index_type, 0), trim(s.rdb$field_name) "
                                      "from rdb$indices i join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
                                      "where coalesce(i.rdb$system_flag, 0) = 0 order by 1, s.rdb$field_position")) {
        columns[r.at(0).toString()] << r.at(3).toString();
        keyOf[r.at(0).toString()] = r.at(1).toString() + u'/' + r.at(2).toString();
    }
    QVERIFY(columns.size() > 50);
    QStringList leads;
    for (auto a = columns.cbegin(); a != columns.cend(); ++a)
        for (auto b = columns.cbegin(); b != columns.cend(); ++b)
            if (a.key() != b.key() && keyOf[a.key()] == keyOf[b.key()] && b->size() > a->size()
                && b->mid(0, a->size()) == *a)
                leads << a.key() + " leads " + b.key();
    QCOMPARE(leads, QStringList());
}

// A name read from the catalogue, such as one with a quote a user's own table may have, names
// that table and nothing more in the statements the tool and the checks put it into.
void TestSchemaObjects::catalogueNamesAreQuotedWhole()
{
    TestDatabase t;
    const QString name = QStringLiteral("L \"A\"; drop table KonDaten");
    t.db().exec("create table " + quotedName(name) + " (Id integer)");
    t.db().exec("insert into " + quotedName(name) + " (Id) values (?)", {7});
    QCOMPARE(t.db().value("select Id from " + quotedName(name)).toInt(), 7);
    QCOMPARE(t.db().value("select trim(rdb$relation_name) from rdb$relations where rdb$relation_name = ?", {name})
                 .toString(),
             name);
    QVERIFY(tables(t.db()).contains(QStringLiteral("KONDATEN")));
}

class TestNewIdProcedures : public QObject
{
    Q_OBJECT

private slots:
    void twoConnectionsAtOnceGetDifferentIds_data() { addNewIdRows(); }
    void twoConnectionsAtOnceGetDifferentIds();
    void stepsOverRowsStoredWithTheirOwnId_data() { addNewIdRows(); }
    void stepsOverRowsStoredWithTheirOwnId();
};

// Two workstations draw an id while both their transactions are open.
void TestNewIdProcedures::twoConnectionsAtOnceGetDifferentIds()
{
    QFETCH(QString, prefix);
    TestDatabase t;
    auto other = t.connect();
    std::latch bothDrawn(2);
    int ids[2] = {0, 0};
    QString failures[2];
    auto draw = [&](Db &db, int i) {
        bool arrived = false;
        try {
            db.transaction([&](Tx &tx) {
                ids[i] = tx.newId(prefix + "_NEU").value("ID").toInt();
                arrived = true;
                bothDrawn.arrive_and_wait();
            });
        } catch (const DbError &e) {
            failures[i] = e.message();
            if (!arrived)
                bothDrawn.count_down();
        }
    };
    std::thread second([&] { draw(*other, 1); });
    draw(t.db(), 0);
    second.join();
    QVERIFY2(failures[0].isEmpty() && failures[1].isEmpty(), qPrintable(failures[0] + failures[1]));
    QVERIFY(ids[0] > 0 && ids[1] > 0);
    QVERIFY(ids[0] != ids[1]);
}

// A copied branch stores rows with the highest id + 1, which is the id the generator would hand
// out next: the procedure must step over it.
void TestNewIdProcedures::stepsOverRowsStoredWithTheirOwnId()
{
    QFETCH(QString, prefix);
    TestDatabase t;
    Db &db = t.db();
    const int highest = std::max(db.value("select gen_id(" + generatorOf(tableOf(prefix)) + ", 0) from rdb$database")
                                     .toInt(),
                                 db.value("select coalesce(max(" + keyOf(prefix) + "), 0) from " + tableOf(prefix))
                                     .toInt());
    const QString insert = "insert into " + tableOf(prefix) + " (" + keyOf(prefix) + ") values (?)";
    db.exec(insert, {highest + 1});

    const int id = newId(db, prefix);
    QVERIFY(id > highest + 1);
    db.exec(insert, {id});
}

class TestDeleteAndNameTests : public QObject
{
    Q_OBJECT

private slots:
    void deleteTestFollowsReference_data();
    void deleteTestFollowsReference();
    void nameTestCountsOnlyOtherRows_data();
    void nameTestCountsOnlyOtherRows();
    void staffTestChecksNameAndPersonnelNumber();
    void deleteTestsStopAtTheFirstReference();
};

void TestDeleteAndNameTests::deleteTestFollowsReference_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("referrer");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("inUse");

    // Columns that end in another table's prefix and "Id" but are no use of its row.
    const QHash<QString, QString> noUse = {
        // A generation run keeps its departments as history.
        {"WGA_GRPID", "GRP"},
        // A type's technical-data lines go with the type.
        {"ATL_ATPID", "ATP"},
        // The group of a technical-data item is a technical-data row, not a department.
        {"TED_GRPID", "GRP"},
    };
    // Every reference column of the program's tables to a row that has a delete test: the
    // column's name ends in that row's prefix and "Id", and it is not its own table's key.
    TestDatabase t;
    const DbRows references =
        t.db().rows("select trim(p.rdb$procedure_name), trim(f.rdb$relation_name), trim(f.rdb$field_name) "
                    "from rdb$procedures p join rdb$relation_fields f "
                    "on trim(f.rdb$field_name) like '%' || substring(p.rdb$procedure_name from 1 for 3) || 'ID' "
                    "where trim(p.rdb$procedure_name) like ? order by 1, 2, 3",
                    {QStringLiteral("%_DEL_TST")});
    int found = 0;
    for (const DbRow &r : references) {
        const QString prefix = r.at(0).toString().left(3);
        const QString table = r.at(1).toString();
        const QString column = r.at(2).toString();
        if (!Tables.contains(table) || column == prefix + "_ID")
            continue;
        const QString referrer = table.left(table.size() - 5);
        const bool inUse = noUse.value(column) != prefix;
        QTest::newRow(qPrintable(prefix + "_DEL_TST " + column)) << prefix << referrer << column << inUse;
        ++found;
    }
    QVERIFY(found > 30);
    // A technical-data group is in use while it holds items.
    QTest::newRow("TED_DEL_TST Ted_GrpId") << "TED" << "TED" << "Ted_GrpId" << true;
    // Holiday absences are generated for every staff member with time capture and go with him.
    QTest::newRow("MAB_DEL_TST holiday absence") << "MAB" << "ABS" << "Abs_MabId, Abs_FetId" << false;
}

void TestDeleteAndNameTests::deleteTestFollowsReference()
{
    QFETCH(QString, prefix);
    QFETCH(QString, referrer);
    QFETCH(QString, column);
    QFETCH(bool, inUse);
    TestDatabase t;
    Db &db = t.db();
    const int id = db.nextId(tableOf(prefix));
    db.exec("insert into " + tableOf(prefix) + " (" + keyOf(prefix) + ") values (?)", {id});
    QVERIFY(deleteAllowed(db, prefix + "_DEL_TST", id));

    const QStringList columns = column.split(", ");
    // Not every referring table draws its keys from a generator (an evaluation has its company's).
    const int referrerId =
        db.value("select coalesce(max(" + keyOf(referrer) + "), 0) + 1 from " + tableOf(referrer)).toInt();
    QVariantList values = {referrerId, id};
    if (columns.size() > 1)
        values << 7;
    db.exec("insert into " + tableOf(referrer) + " (" + keyOf(referrer) + ", " + column + ") values ("
                + QStringList(values.size(), "?").join(", ") + ")",
            values);
    QCOMPARE(deleteAllowed(db, prefix + "_DEL_TST", id), !inUse);
}

namespace {

// The outermost subqueries "exists(...)" of a procedure's source, each with its parentheses
// balanced; one nested in another is checked as part of it.
QStringList existsSubqueries(const QString &source)
{
    QStringList found;
    static const QRegularExpression start(QStringLiteral(R"(\bexists\s*\()"), QRegularExpression::CaseInsensitiveOption);
    qsizetype end = 0;
    for (auto it = start.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        if (m.capturedStart() < end)
            continue;
        int depth = 1;
        for (end = m.capturedEnd(); end < source.size() && depth > 0; ++end)
            depth += source[end] == u'(' ? 1 : source[end] == u')' ? -1 : 0;
        found << source.mid(m.capturedEnd(), end - 1 - m.capturedEnd());
    }
    return found;
}

} // namespace

// A delete test runs for every node of a window's tree. Each reference it looks up must end
// at the first referring row the index gives: a lookup that first gathers every referring
// row into a bitmap (the plain plan) grows with the years of work orders a staff member or
// a type collects.
void TestDeleteAndNameTests::deleteTestsStopAtTheFirstReference()
{
    TestDatabase t;
    Db &db = t.db();
    const DbRows procedures = db.rows("select trim(rdb$procedure_name), rdb$procedure_source from rdb$procedures "
                                      "where trim(rdb$procedure_name) like ? order by 1",
                                      {QStringLiteral("%_DEL_TST")});
    QVERIFY(procedures.size() > 10);
    QStringList failures;
    for (const DbRow &p : procedures) {
        const QStringList lookups = existsSubqueries(p.at(1).toString());
        QVERIFY2(!lookups.isEmpty(), qPrintable(p.at(0).toString()));
        for (const QString &lookup : lookups) {
            const QString plan = db.plan("select 1 from rdb$database where exists("
                                         + QString(lookup).replace(":ID", "?", Qt::CaseInsensitive) + ")");
            static const QRegularExpression tableRead(QStringLiteral(R"re(Table "(?!RDB\$DATABASE")[^"]+".* Full Scan)re"));
            if (plan.contains("Bitmap") || plan.contains("Sort") || tableRead.match(plan).hasMatch())
                failures << p.at(0).toString() + ": " + lookup.simplified() + "\n" + plan;
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
}

void TestDeleteAndNameTests::nameTestCountsOnlyOtherRows_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("nameColumn");
    QTest::newRow("BEN_NAM_TST") << "BEN" << "Ben_Name";
    QTest::newRow("GRP_NAM_TST") << "GRP" << "Grp_Name";
    QTest::newRow("KAT_NAM_TST") << "KAT" << "Kat_Name";
    QTest::newRow("SEG_NAM_TST") << "SEG" << "Seg_Name";
}

// A new row comes with the default name of its new-id procedure; saving it tests that name.
void TestDeleteAndNameTests::nameTestCountsOnlyOtherRows()
{
    QFETCH(QString, prefix);
    QFETCH(QString, nameColumn);
    TestDatabase t;
    Db &db = t.db();
    const QString test = prefix + "_NAM_TST";
    const DbRow fresh = db.newId(prefix + "_NEU");
    const int id = fresh.value("ID").toInt();
    const QString name = fresh.value("BEZEICHNUNG").toString();
    QVERIFY(!name.isEmpty());
    QVERIFY(nameFree(db, test, id, name));

    db.exec("insert into " + tableOf(prefix) + " (" + keyOf(prefix) + ", " + nameColumn + ") values (?, ?)",
            {id, name});
    QVERIFY(nameFree(db, test, id, name));
    QVERIFY(!nameFree(db, test, id + 1, name.toUpper()));
}

void TestDeleteAndNameTests::staffTestChecksNameAndPersonnelNumber()
{
    TestDatabase t;
    Db &db = t.db();
    const DbRow fresh = db.newId("MAB_NEU");
    const int id = fresh.value("ID").toInt();
    const QString name = fresh.value("BEZEICHNUNG").toString();
    QCOMPARE(MAB_DAT_TST(db, id, name, "2001"), 0);
    db.exec("insert into MabDaten (Mab_Id, Mab_Name, Mab_PerNr) values (?, ?, ?)", {id, name, "2001"});
    QCOMPARE(MAB_DAT_TST(db, id, name, "2001"), 0);
    QCOMPARE(MAB_DAT_TST(db, id + 1, name, "2002"), 1);
    QCOMPARE(MAB_DAT_TST(db, id + 1, "Anna Muster", "2001"), 2);
    QCOMPARE(MAB_DAT_TST(db, id + 1, name, "2001"), 3);
}

namespace {

// Where the database no longer knows the appointments of open orders: appointments whose mark
// is wrong, and the view of open appointments when it lists others than those of open orders.
QStringList openAppointmentFaults(Db &db)
{
    QStringList wrong;
    for (int absId : appointmentsMarkedWrongly(db))
        wrong << "mark of " + QString::number(absId);
    const auto ids = [&](const QString &sql, const QVariantList &params) {
        QList<int> out;
        for (const DbRow &r : db.rows(sql, params))
            out << r.at(0).toInt();
        return out;
    };
    if (ids("select Abs_Id from ABSWALOFFEN order by Abs_Start, Abs_Id", {})
        != ids("select s.Abs_Id from AbsDaten s join WalDaten w on w.Wal_Id = s.Abs_WalId where w.Wal_Status < ? "
               "order by s.Abs_Start, s.Abs_Id",
               {int(StatusErledigt)}))
        wrong << "the view";
    return wrong;
}

// The indexes of tables that hold rows, and those among them whose selectivity is unset.
struct IndexStatistics
{
    int filled = 0;
    QStringList unset;
};

IndexStatistics indexStatistics(const DbSettings &settings)
{
    Db db(settings);
    const DbRows indexes = db.rows("select trim(rdb$index_name), trim(rdb$relation_name), rdb$statistics "
                                   "from rdb$indices where coalesce(rdb$system_flag, 0) = 0");
    IndexStatistics result;
    for (const DbRow &index : indexes) {
        if (!db.row("select first 1 1 from " + quotedName(index.at(1).toString())))
            continue;
        ++result.filled;
        if (index.at(2).toDouble() <= 0)
            result.unset << index.at(0).toString();
    }
    return result;
}

struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The tool as an administrator runs it: on a local file without a password, embedded, as
// `user` when given; on a server (`server`) as the environment's administrator. `input` is
// what a script hands it on standard input.
ToolRun runTool(const QStringList &arguments, const QString &user = {}, bool server = false,
                const QByteArray &input = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!server)
        env.remove("ISC_PASSWORD");
    if (user.isEmpty() && !server)
        env.remove("ISC_USER");
    else if (!user.isEmpty())
        env.insert("ISC_USER", user);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VEXA_DB_TOOL), arguments);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestDemoDatabase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void opensInTheProgram();
    void everyViewHasRows();
    void newIdsLieBeyondTheStoredRows();
    void counterTasksHoldTheirNewestOrdersDueReading();
    void loginModeIsSwitchedByTheTool();
    void loginModeNeedsSomebodyWhoKeepsUsers();
    void documentLinksFindTheirFiles();
    void appointmentsOfOpenOrdersAreMarked();
    void indexesOfFilledTablesHaveStatistics();
    void statisticsAreComputedByTheTool();
    void keptSumsAreFoldedByTheTool();

private:
    QTemporaryDir m_dir;
    DbSettings m_settings;
};

// Each case works on its own copy of the demo database built with the project.
void TestDemoDatabase::init()
{
    const QString path = m_dir.filePath(QString(QTest::currentTestFunction()) + ".fdb");
    QVERIFY(QFile::copy(QStringLiteral(VEXA_DEMO_DB), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    m_settings = DbSettings();
    m_settings.designation = path;
}

void TestDemoDatabase::opensInTheProgram()
{
    TDM1 dm(m_settings);
    QCOMPARE(dm.sysWert(10), QString("Kreisklinikum Neckartal gGmbH"));
    verifyObjects(dm.db());
}

void TestDemoDatabase::everyViewHasRows()
{
    Db db(m_settings);
    for (const QString &view : Views)
        QVERIFY2(db.value("select count(*) from " + view).toInt() > 0, qPrintable(view + " is empty"));
}

// The demo rows carry ids of their own; ids drawn afterwards must not meet them.
void TestDemoDatabase::newIdsLieBeyondTheStoredRows()
{
    Db db(m_settings);
    const DbRows tables = db.rows(
        "select trim(r.rdb$relation_name) from rdb$relations r "
        "where coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_blr is null "
        "and exists (select 1 from rdb$generators g "
        "            where g.rdb$generator_name = 'GEN_' || left(r.rdb$relation_name, 3) || '_ID') "
        "and exists (select 1 from rdb$relation_fields f where f.rdb$relation_name = r.rdb$relation_name "
        "            and f.rdb$field_name = left(r.rdb$relation_name, 3) || '_ID')");
    QVERIFY(tables.size() > 60);
    for (const DbRow &row : tables) {
        const QString table = row.at(0).toString();
        const int highest = db.value("select coalesce(max(" + table.left(3) + "_ID), 0) from " + table).toInt();
        QVERIFY2(db.nextId(table) > highest, qPrintable(table));
    }
}

// As generation leaves them: a counter task's last value is the due reading recorded with
// its newest order, so completing that order before the reading still moves the task.
void TestDemoDatabase::counterTasksHoldTheirNewestOrdersDueReading()
{
    Db db(m_settings);
    const DbRows tasks = db.rows("select w.Wat_Id, w.Wat_LWartStd, o.Wal_SollZaehler from WatDaten w "
                                 "join WalDaten o on o.Wal_Id = (select first 1 n.Wal_Id from WalDaten n "
                                 "  where n.Wal_WatId = w.Wat_Id order by n.Wal_SollDatum desc, n.Wal_Id desc) "
                                 "where w.Wat_IntvTyp in (?, ?) and w.Wat_LWartStd is not null",
                                 {1, 3});
    QVERIFY(tasks.size() > 5);
    for (const DbRow &t : tasks)
        QVERIFY2(!isNullValue(t.at(2)) && t.at(1).toLongLong() == t.at(2).toLongLong(),
                 qPrintable(t.at(0).toString()));
}

void TestDemoDatabase::loginModeIsSwitchedByTheTool()
{
    const auto tool = [&](const QString &state) {
        QProcess p;
        p.start(QStringLiteral(VEXA_DB_TOOL), {"login", m_settings.designation, state});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    };
    const auto loginModus = [&] {
        return Db(m_settings).value("select Sys_ParWert from SysDaten where Sys_Id = 200").toString();
    };
    QCOMPARE(loginModus(), QString("0"));
    tool("on");
    QCOMPARE(loginModus(), QString("1"));
    tool("off");
    QCOMPARE(loginModus(), QString("0"));
    QProcess wrong;
    wrong.start(QStringLiteral(VEXA_DB_TOOL), {"login", m_settings.designation, "ja"});
    QVERIFY(wrong.waitForFinished(60000));
    QCOMPARE(wrong.exitCode(), 2);
}

namespace {

QString loginModus(const DbSettings &settings)
{
    return Db(settings).value("select coalesce(Sys_ParWert, '') from SysDaten where Sys_Id = 200").toString();
}

// The tool's refusal to switch login mode on: it says whether login mode stays off or is on
// already, names what is missing and the command that sets the administrator's password,
// and changes nothing.
void verifyLoginModeRefused(const DbSettings &settings)
{
    const QString before = loginModus(settings);
    const bool on = !before.isEmpty() && before != "0";
    const ToolRun run = runTool({"login", settings.designation, "on"});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QString("vexa-db: %1 niemand könnte sich anmelden, der Benutzer verwalten darf, denn der "
                              "Administrator Sysadmin hat kein Kennwort, und kein Benutzer mit Kennwort gehört zu "
                              "einer Gruppe mit dem Schreibrecht (Read/Write) für \"Benutzer / Gruppen\". Setzen Sie "
                              "%2das Kennwort des Administrators Sysadmin mit \"vexa-db password %3\".\n")
                          .arg(on ? "Der Login-Modus ist eingeschaltet, aber" : "Der Login-Modus bleibt aus:",
                               on ? "" : "zuerst ", settings.designation));
    QCOMPARE(loginModus(settings), before);
}

} // namespace

// The demo site's way in is its management group, which may edit users and groups: without
// that right nobody could let anybody in after login mode is on.
void TestDemoDatabase::loginModeNeedsSomebodyWhoKeepsUsers()
{
    {
        Db db(m_settings);
        QCOMPARE(db.value("select SEG_MB3 from SegDaten s join BenDaten b on b.Ben_SegId = s.Seg_Id "
                          "where b.Ben_Name = ?",
                          {"akrause"})
                     .toString(),
                 QString("T"));
        db.exec("update SegDaten set SEG_MB3 = ? where Seg_Id > ?", {"F", 1});
    }
    verifyLoginModeRefused(m_settings);
    // A site in login mode already, from before: the refusal says so.
    Db(m_settings).exec("update SysDaten set Sys_ParWert = ? where Sys_Id = ?", {"1", 200});
    verifyLoginModeRefused(m_settings);
}

// The demo site's document links find files the tool lays down, except a few left out on
// purpose; the site's document folder points at them.
void TestDemoDatabase::documentLinksFindTheirFiles()
{
    const QString folder = m_dir.filePath("Dokumente");
    QProcess p;
    p.start(QStringLiteral(VEXA_DB_TOOL), {"documents", m_settings.designation, folder});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    Db db(m_settings);
    QCOMPARE(db.value("select Sys_ParWert from SysDaten where Sys_Id = 1").toString(), folder);
    int found = 0, missing = 0;
    for (const DbRow &r : db.rows("select Ado_LinkDatei from AdoDaten")) {
        const QString path = r.at(0).toString().replace("[DOKPFAD]", folder);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            QVERIFY2(file.read(5) == "%PDF-", qPrintable(path));
            ++found;
        } else {
            ++missing;
        }
    }
    QVERIFY(found > missing);
    QVERIFY(missing > 0);
}

// The demo data writes appointments and their orders in an order of its own.
void TestDemoDatabase::appointmentsOfOpenOrdersAreMarked()
{
    Db db(m_settings);
    QVERIFY(db.value("select count(*) from ABSWALOFFEN").toInt() > 0);
    QCOMPARE(openAppointmentFaults(db), QStringList());
}

// An index whose selectivity stayed at zero after the rows came in leads the optimiser to
// read along another index; a site as the tool makes it has them all computed.
void TestDemoDatabase::indexesOfFilledTablesHaveStatistics()
{
    const IndexStatistics statistics = indexStatistics(m_settings);
    QVERIFY(statistics.filled > 50);
    QCOMPARE(statistics.unset, QStringList());
}

// A site's statistics stay as they were computed while its tables grow; the tool's own step
// computes them anew on a site in use.
void TestDemoDatabase::statisticsAreComputedByTheTool()
{
    const auto selectivity = [&] {
        return Db(m_settings).value("select rdb$statistics from rdb$indices where rdb$index_name = 'IDX_KON_FIRMA'").toDouble();
    };
    {
        Db db(m_settings);
        db.transaction([](Tx &tx) {
            for (int i = 0; i < 500; ++i)
                tx.exec("insert into KonDaten (Kon_Id, Kon_Firma) values (?, ?)",
                        {900000 + i, QString("Neue Firma %1").arg(i)});
        });
    }
    const double before = selectivity();
    const int firms = Db(m_settings).value("select count(distinct Kon_Firma) from KonDaten").toInt();
    QVERIFY(before > 1.5 / firms);
    const ToolRun computed = runTool({"statistics", m_settings.designation});
    QVERIFY2(computed.exitCode == 0, qPrintable(computed.err));
    QCOMPARE(float(selectivity()), float(1.0 / firms));
    QVERIFY(indexStatistics(m_settings).unset.isEmpty());
}

namespace {

// The kept-sum tables that are empty or hold more than one row for a key and day.
QStringList unfoldedKeptSums(const DbSettings &settings)
{
    Db db(settings);
    QStringList unfolded;
    for (const KeptSumTable &t : KeptSumTables::all())
        if (db.value("select count(*) from " + t.table).toInt() == 0 || keptGroupsOfManyRows(db, t) > 0)
            unfolded << t.table;
    return unfolded;
}

} // namespace

// The sums the database keeps are folded into one row per key and day on a site as the tool
// makes it, also without statistics, and again by the tool's statistics step on a site in use.
void TestDemoDatabase::keptSumsAreFoldedByTheTool()
{
    QCOMPARE(unfoldedKeptSums(m_settings), QStringList());
    {
        Db db(m_settings);
        db.exec("update WalDaten set Wal_FbExtKosten = coalesce(Wal_FbExtKosten, ?) + ? where Wal_Status = ?", {0, 1, 4});
        db.exec("update AgrDaten set Agr_Preis = Agr_Preis + ? where Agr_Preis > ?", {1, 0});
    }
    QVERIFY(!unfoldedKeptSums(m_settings).isEmpty());
    const ToolRun computed = runTool({"statistics", m_settings.designation});
    QVERIFY2(computed.exitCode == 0, qPrintable(computed.err));
    QCOMPARE(unfoldedKeptSums(m_settings), QStringList());

    DbSettings withoutStatistics;
    withoutStatistics.designation = m_dir.filePath("ohne-statistik.fdb");
    const ToolRun made = runTool({"create", withoutStatistics.designation, "--demo", "--no-statistics"});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    QCOMPARE(unfoldedKeptSums(withoutStatistics), QStringList());
}

// The data modules' reads of the tables that grow with the site must find their rows through
// an index: a table read whole, or an index walked from end to end to deliver rows in order,
// takes longer with every year of work orders. The server's own plans say which it does.
class TestQueryPlans : public QObject
{
    Q_OBJECT

private slots:
    void dataModulesReadGrowingTablesByIndex();

private:
    // Runs what the windows ask of the data modules, so that their statements are prepared.
    static void runDataModules(TDM1 &dm);
    // The plan lines of a statement that read a growing table from end to end.
    static QStringList fullScans(const QString &plan, const QHash<QString, QString> &tableOfIndex);
};

// The tables that a site's years of work fill: equipment, tasks, work orders with their
// details and appointments, spare parts, readings, the stock journal and order lines.
const QSet<QString> GrowingTables = {"AGRDATEN", "LBNDATEN", "AGTDATEN", "WATDATEN", "WAADATEN", "WERDATEN",
                                     "WALDATEN", "WABDATEN", "WFBDATEN", "WFDDATEN", "WLADATEN", "ERSDATEN",
                                     "ABSDATEN", "ZWADATEN", "ZWNDATEN", "LLIDATEN", "BATDATEN"};

QStringList TestQueryPlans::fullScans(const QString &plan, const QHash<QString, QString> &tableOfIndex)
{
    static const QRegularExpression table(QStringLiteral(R"re(Table "(\w+)"(?: as "[^"]*")* Full Scan)re"));
    static const QRegularExpression index(QStringLiteral(R"re(Index "(\w+)" Full Scan)re"));
    QStringList found;
    for (const QString &line : plan.split(u'\n')) {
        const auto t = table.match(line);
        const auto i = index.match(line);
        if ((t.hasMatch() && GrowingTables.contains(t.captured(1)))
            || (i.hasMatch() && GrowingTables.contains(tableOfIndex.value(i.captured(1)))))
            found << line.trimmed();
    }
    return found;
}

void TestQueryPlans::runDataModules(TDM1 &dm)
{
    Db &db = dm.db();
    TDBKon kon(db);
    TDBMab mab(db);
    TDBDef def(db);
    TDBArt art(db);
    TDBWat wat(db);
    const auto order = db.row("select first 1 Wal_Id, Wal_WatId, Wal_AgrId from WalDaten "
                              "where Wal_WatId > 0 and exists (select 1 from AbsDaten where Abs_WalId = Wal_Id) "
                              "order by Wal_Id desc");
    QVERIFY(order);
    const int walId = order->at(0).toInt();
    const int watId = order->at(1).toInt();
    const int agrId = order->at(2).toInt();
    QVERIFY(wat.openWorkOrder(walId));
    wat.openWorkOrderDetails(walId);
    QVERIFY(mab.openAppointmentOf(walId));
    mab.openAbsences(QDate::currentDate());
    mab.openAbsences(QDate::currentDate().addDays(-30), QDate::currentDate());
    mab.AbsPruefen();
    QVERIFY(wat.openTask(watId));
    wat.openTasksOf(agrId);
    wat.openTaskInstructions(watId);
    wat.openReadingsOf(agrId);
    wat.openRounds();
    wat.openRoundStops(db.value("select min(Rnd_Id) from RndDaten").toInt());
    wat.WatLetzterMa(watId);
    wat.ZeigeUWat(watId);
    QVERIFY(wat.CreateWartung(watId, true, true, false) > 0);
    QVERIFY(art.openItem(agrId));
    art.openChildrenOf(agrId);
    art.openLongNumber(agrId);
    const auto location = db.row("select first 1 Las_Id from LasDaten order by Las_Id");
    QVERIFY(location);
    art.LagBuchen(-1, location->at(0).toInt(), walId, QStringLiteral("Entnahme"));
    art.LagBuchen(1, location->at(0).toInt(), walId, QStringLiteral("Rückgabe"));
    art.ArtBestellen(db.value("select min(Kon_Id) from KonDaten").toInt(),
                     db.value("select min(Art_Id) from ArtDaten").toInt(), 1);
    art.LadeDelArt({db.value("select min(Art_Id) from ArtDaten").toInt()});
    // The open appointments the planner shows, and the manual order of a tree level.
    dm.openAAbs();
    dm.openAAbs(db.value("select first 1 Mab_PerNr from MabDaten where Mab_PerNr is not null").toString());
    dm.openIdxOfChildren(agrId);
}

void TestQueryPlans::dataModulesReadGrowingTablesByIndex()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plans.fdb");
    QVERIFY(QFile::copy(QStringLiteral(VEXA_DEMO_DB), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    DbSettings settings;
    settings.designation = path;
    MessageRecorder messages;
    TDM1 dm(settings);
    runDataModules(dm);
    QVERIFY(messages.messages.isEmpty());

    Db &db = dm.db();
    QHash<QString, QString> tableOfIndex;
    for (const DbRow &r : db.rows("select trim(rdb$index_name), trim(rdb$relation_name) from rdb$indices"))
        tableOfIndex.insert(r.at(0).toString(), r.at(1).toString());
    // Every statement this connection prepared: those of the data modules and the lines above.
    const DbRows statements = db.rows("select mon$sql_text from mon$statements "
                                      "where mon$attachment_id = current_connection and mon$sql_text is not null");
    static const QRegularExpression growing("\\b(" + QStringList(GrowingTables.begin(), GrowingTables.end()).join('|')
                                                + "|ABSWALOFFEN)\\b",
                                            QRegularExpression::CaseInsensitiveOption);
    int checked = 0;
    QStringList failures;
    for (const DbRow &r : statements) {
        const QString sql = r.at(0).toString();
        if (sql.contains("mon$", Qt::CaseInsensitive) || !growing.match(sql).hasMatch())
            continue;
        ++checked;
        const QString plan = db.plan(sql);
        const QStringList scans = fullScans(plan, tableOfIndex);
        if (!scans.isEmpty()) {
            qWarning("%s\n%s\n", qPrintable(sql), qPrintable(plan));
            failures << scans.join(", ");
        }
    }
    QVERIFY2(checked > 30, qPrintable(QString::number(checked)));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
}

namespace {

constexpr auto SiteUser = "VEXA_SITE";

// Every statement by which the program reads, writes, runs or draws on an object of the
// database, one per right, for every object its catalogue lists: a table is read, written
// to, changed and deleted from (without touching a row), a view read, a procedure run
// (with empty inputs), a generator drawn from.
struct Access
{
    QString what;
    QString sql;
    bool procedure = false;
    // The refusal names the object itself; a write may first meet what a trigger touches.
    bool namesItself = false;
};

QList<Access> everyAccess(Db &db)
{
    QList<Access> list;
    const QString own = QStringLiteral("coalesce(rdb$system_flag, 0) = 0");
    for (const DbRow &r : db.rows("select trim(r.rdb$relation_name), r.rdb$view_blr is null, "
                                  "(select first 1 trim(f.rdb$field_name) from rdb$relation_fields f "
                                  "where f.rdb$relation_name = r.rdb$relation_name order by f.rdb$field_position) "
                                  "from rdb$relations r where " + own)) {
        const QString name = '"' + r.at(0).toString() + '"';
        list << Access{r.at(0).toString(), "select first 1 * from " + name, false, true};
        if (!r.at(1).toBool())
            continue;
        const QString column = '"' + r.at(2).toString() + '"';
        list << Access{r.at(0).toString(), "insert into " + name + " select * from " + name + " where 1 = 0"}
             << Access{r.at(0).toString(), "update " + name + " set " + column + " = " + column + " where 1 = 0"}
             << Access{r.at(0).toString(), "delete from " + name + " where 1 = 0"};
    }
    for (const DbRow &r : db.rows("select trim(p.rdb$procedure_name), (select count(*) from rdb$procedure_parameters a "
                                  "where a.rdb$procedure_name = p.rdb$procedure_name and a.rdb$parameter_type = 0) "
                                  "from rdb$procedures p where " + own)) {
        QStringList marks;
        for (int i = 0; i < r.at(1).toInt(); ++i)
            marks << "null";
        const QString inputs = marks.isEmpty() ? QString() : "(" + marks.join(", ") + ")";
        list << Access{r.at(0).toString(), "execute procedure \"" + r.at(0).toString() + '"' + inputs, true};
    }
    for (const DbRow &r : db.rows("select trim(rdb$generator_name) from rdb$generators where " + own))
        list << Access{r.at(0).toString(), "select gen_id(\"" + r.at(0).toString() + "\", 1) from rdb$database",
                       false, true};
    return list;
}

// The refusal, or empty when the server let the statement through. A procedure run with
// empty inputs may fail on its own rules, which is no refusal.
std::optional<DbError> refusal(Db &db, const Access &access)
{
    try {
        db.transaction([&](Tx &tx) { tx.rows(access.sql); });
    } catch (const DbError &e) {
        if (!access.procedure || e.hasCode(isc_no_priv))
            return e;
    }
    return std::nullopt;
}

} // namespace

// A site's own database user instead of SYSDBA: the schema grants nothing to anyone, and
// "vexa-db grant" gives a user what the program reads, writes, runs and draws ids from.
class TestProgramRights : public QObject
{
    Q_OBJECT

private slots:
    void withoutRightsEveryAccessIsRefusedInGerman();
    void grantedUserReachesEveryObject();
    void toolChecksAWorkstationsAccess();
    void toolNamesTheServerItCannotReach_data();
    void toolNamesTheServerItCannotReach();
    void everyCommandRefusesBadArgumentsBeforeOpening_data();
    void everyCommandRefusesBadArgumentsBeforeOpening();
    void grantTellsOfANameTheServerDoesNotKnow();
    void toolOnAServerNamesWhatIsWrong();
    void everyCommandOnAWrongFileSaysWhichItIs_data();
    void everyCommandOnAWrongFileSaysWhichItIs();
};

namespace {

// The commands of the tool's usage, each with the words of its arguments ("DATEI|HOST:PFAD",
// "BENUTZER", "on|off", ...); optional ones in brackets are left out.
QList<QStringList> usageCommands()
{
    const ToolRun usage = runTool({});
    QList<QStringList> commands;
    static const QRegularExpression line(QStringLiteral("^\\s*(?:Aufruf:\\s*)?vexa-db\\s+(\\S+)(.*)$"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(usage.err); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QStringList words{m.captured(1)};
        bool optional = false;
        for (const QString &word : m.captured(2).split(u' ', Qt::SkipEmptyParts)) {
            optional = optional || word.startsWith(u'[');
            if (!optional)
                words << word;
            optional = optional && !word.endsWith(u']');
        }
        commands << words;
    }
    return commands;
}

// An argument that is wrong, and the words its refusal must hold; {path} stands for the
// path of a database that is not there, {folder} for a folder of the test.
struct BadArgument
{
    const char *name;
    QString value;
    QString refusal;
};

// By the word of the usage that the argument stands for; the database in two kinds, for a
// command that opens one and for create.
QList<BadArgument> badArguments(const QString &word, bool create)
{
    if (word == QLatin1String("DATEI|HOST:PFAD") && create)
        return {{"empty database", "", "Es ist keine Datenbank angegeben."},
                {"existing database", "{existing}", "{existing} gibt es schon"},
                {"missing folder", "{folder}/fehlt/neu.fdb", "Den Ordner {folder}/fehlt gibt es nicht."}};
    if (word == QLatin1String("DATEI|HOST:PFAD"))
        return {{"empty database", "", "Es ist keine Datenbank angegeben."},
                {"mistyped path", "{path}", "Die Datenbank {path} gibt es nicht."},
                {"folder", "{folder}", "{folder} ist ein Ordner, keine Datenbank."}};
    if (word == QLatin1String("BENUTZER"))
        return {{"empty user", "", "Der Name des Datenbankbenutzers ist leer."},
                {"PUBLIC", "PUBLIC", "PUBLIC ist kein Datenbankbenutzer"},
                {"public", "public", "PUBLIC ist kein Datenbankbenutzer"},
                {"200 characters", QString(200, u'a'), "200 Zeichen lang; möglich sind höchstens 31 Zeichen"},
                {"statement", "x to public", "kein gültiger Name eines Datenbankbenutzers"}};
    if (word == QLatin1String("ORDNER"))
        return {{"empty folder", "", "Es ist kein Ordner für die Dokumente angegeben."}};
    if (word == QLatin1String("on|off"))
        return {{"neither on nor off", "ja", "mit on oder off geschaltet"}};
    return {};
}

} // namespace

void TestProgramRights::everyCommandRefusesBadArgumentsBeforeOpening_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal");
    const QList<QStringList> commands = usageCommands();
    QCOMPARE(commands.size(), 8);
    for (const QStringList &words : commands)
        for (int i = 1; i < words.size(); ++i) {
            const QList<BadArgument> bad = badArguments(words[i], words[0] == QLatin1String("create"));
            QVERIFY2(!bad.isEmpty(), qPrintable("no bad arguments for " + words[i]));
            for (const BadArgument &b : bad)
                QTest::addRow("%s: %s", qPrintable(words[0]), b.name) << words << i << b.value << b.refusal;
        }
    const QStringList scale{"create", "DATEI|HOST:PFAD", "--scale", "N"};
    QTest::newRow("create: --scale no number")
        << scale << 3 << "x" << "--scale erwartet eine Zahl größer als 0 und höchstens 1000, nicht \"x\".";
    QTest::newRow("create: --scale beyond its range")
        << scale << 3 << "99999999999"
        << "--scale erwartet eine Zahl größer als 0 und höchstens 1000, nicht \"99999999999\".";
}

// Every argument is checked before anything is opened or created: the refusal says in
// German what is wrong, and the mistyped path stays without a database.
void TestProgramRights::everyCommandRefusesBadArgumentsBeforeOpening()
{
    QFETCH(QStringList, words);
    QFETCH(int, position);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    TestDatabase t;
    t.disconnect();
    QTemporaryDir dir;
    const QString missing = dir.filePath("tippfehler.fdb");
    const auto fill = [&](QString text) {
        return text.replace("{path}", missing).replace("{existing}", t.path()).replace("{folder}", dir.path());
    };
    QStringList arguments;
    for (int i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (i == position)
            arguments << fill(value);
        else if (i == 0 || word.startsWith(u'-'))
            arguments << word;
        else if (word == QLatin1String("DATEI|HOST:PFAD"))
            arguments << (words[0] == QLatin1String("create") ? dir.filePath("neu.fdb") : t.path());
        else if (word == QLatin1String("BENUTZER"))
            arguments << QStringLiteral("vexa_site");
        else if (word == QLatin1String("ORDNER"))
            arguments << dir.filePath("Dokumente");
        else
            arguments << QStringLiteral("on");
    }
    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith("vexa-db: ") && run.err.contains(fill(refusal)), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QVERIFY(!QFile::exists(missing));
    QVERIFY(!QFile::exists(dir.filePath("neu.fdb")));
    QVERIFY(!QFile::exists(dir.filePath("Dokumente")));
}

// A role of the database is refused once the database is open; a name the server's list
// of users does not hold is granted with a warning that says so.
void TestProgramRights::grantTellsOfANameTheServerDoesNotKnow()
{
    TestDatabase t;
    t.db().exec("create role VEXA_ROLLE");
    t.disconnect();
    const ToolRun role = runTool({"grant", t.path(), "vexa_rolle"});
    QCOMPARE(role.exitCode, 1);
    QCOMPARE(role.err, QString("vexa-db: VEXA_ROLLE ist eine Rolle der Datenbank, kein Datenbankbenutzer; die Rechte "
                               "des Programms erhält nur ein einzelner Datenbankbenutzer.\n"));
    const ToolRun admin = runTool({"grant", t.path(), "RDB$ADMIN"});
    QCOMPARE(admin.exitCode, 1);
    QVERIFY2(admin.err.contains("RDB$ADMIN ist eine Rolle der Datenbank"), qPrintable(admin.err));
    const ToolRun unknown = runTool({"grant", t.path(), "vexa_niemand"});
    QVERIFY2(unknown.exitCode == 0, qPrintable(unknown.err));
    QVERIFY2(unknown.out.startsWith("Der Datenbankbenutzer VEXA_NIEMAND hat die Rechte des Programms erhalten: "),
             qPrintable(unknown.out));
    QVERIFY2(unknown.out.contains("\nAchtung: "), qPrintable(unknown.out));
    QVERIFY2(unknown.out.contains(" VEXA_NIEMAND"), qPrintable(unknown.out));
}

// On a server the database is the server's to find: a missing one or a folder is named as
// such in German, and a user of the server's list is granted without a warning.
void TestProgramRights::toolOnAServerNamesWhatIsWrong()
{
    const QString server = qEnvironmentVariable("VEXA_SERVER");
    if (server.isEmpty())
        QSKIP("Kein Firebird-Server: VEXA_SERVER ist nicht gesetzt (scripts/firebird-server.sh startet einen)");
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vexa-db-XXXXXX"));
    QFile::setPermissions(dir.path(), QFile::Permissions(0x7777));
    const QString missing = server + u':' + dir.filePath("tippfehler.fdb");
    for (const QStringList &arguments :
         {QStringList{"check", missing}, QStringList{"grant", missing, "vexa_site"}, QStringList{"login", missing, "on"},
          QStringList{"documents", missing, dir.filePath("Dokumente")}}) {
        const ToolRun run = runTool(arguments, {}, true);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, "vexa-db: Die Datenbank " + missing + " gibt es nicht.\n");
    }
    // A folder is the server's to open: it answers in the same words as the tool does for a
    // local one.
    const QString folder = server + u':' + dir.path();
    for (const QStringList &arguments : {QStringList{"grant", folder, "vexa_site"}, QStringList{"check", folder},
                                         QStringList{"login", folder, "on"}, QStringList{"password", folder}}) {
        const ToolRun run = runTool(arguments, {}, true);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, "vexa-db: " + folder + " ist ein Ordner, keine Datenbank.\n");
    }
    const QString path = dir.filePath("vexa.fdb");
    QVERIFY(QFile::copy(QStringLiteral(VEXA_TEMPLATE_DB), path));
    QFile::setPermissions(path, QFile::Permissions(0x6666));
    const ToolRun known = runTool({"grant", server + u':' + path, qEnvironmentVariable("VEXA_SITE_USER")}, {}, true);
    QVERIFY2(known.exitCode == 0, qPrintable(known.err));
    QVERIFY2(!known.out.contains("Achtung"), qPrintable(known.out));
    const ToolRun unknown = runTool({"grant", server + u':' + path, "vexa_niemand"}, {}, true);
    QVERIFY2(unknown.exitCode == 0, qPrintable(unknown.err));
    QVERIFY2(unknown.out.contains("\nAchtung: der Datenbankserver kennt keinen Benutzer VEXA_NIEMAND"),
             qPrintable(unknown.out));
}

namespace {

// A file that the tool meets where it expects a database of the program, as the test lays it
// down in `folder`; its name in the tool's words.
enum class WrongFile { Text, Empty, OtherProgram, Missing, NoServer };

QString layDown(WrongFile kind, const QString &folder)
{
    const QString path = folder + QStringLiteral("/vexa.fdb");
    if (kind == WrongFile::Text || kind == WrongFile::Empty) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        if (kind == WrongFile::Text)
            file.write(QByteArray("Inventur 2026;Halle 3\n").repeated(2000));
    } else if (kind == WrongFile::OtherProgram) {
        // Another program's database, with a table of a name the program has too.
        const auto db = Db::create(DbSettings{path});
        db->exec("create table Kunden (Kd_Id integer, Kd_Name varchar(40))");
        db->exec("create table SysDaten (Sys_Id integer)");
        db->exec("insert into Kunden (Kd_Id, Kd_Name) values (?, ?)", {1, QStringLiteral("Meier")});
    }
    QFile::setPermissions(path, QFile::Permissions(0x6666));
    return path;
}

// What a file holds: its bytes, or for a database its tables and rows as the engine reads them
// (opening a database writes to its header), through the server when the file is on one.
QString contentOf(WrongFile kind, const QString &path, bool server)
{
    if (kind == WrongFile::OtherProgram) {
        Db db(server ? DbSettings::fromEnvironment(qEnvironmentVariable("VEXA_SERVER") + u':' + path) : DbSettings{path});
        QStringList lines;
        for (const DbRow &r : db.rows("select trim(rdb$relation_name) from rdb$relations "
                                      "where coalesce(rdb$system_flag, 0) = 0 order by 1"))
            lines << r.at(0).toString();
        for (const DbRow &r : db.rows("select Kd_Id, Kd_Name from Kunden"))
            lines << r.at(0).toString() + u' ' + r.at(1).toString();
        return lines.join(u'\n');
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex()) : QStringLiteral("(none)");
}

} // namespace

Q_DECLARE_METATYPE(WrongFile)

void TestProgramRights::everyCommandOnAWrongFileSaysWhichItIs_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<WrongFile>("kind");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("said");
    const QList<std::tuple<const char *, WrongFile, bool, QString>> kinds{
        {"text file", WrongFile::Text, false, "Die Datei {path} ist keine Datenbank."},
        {"empty file", WrongFile::Empty, false, "Die Datei {path} ist keine Datenbank."},
        {"another program's database", WrongFile::OtherProgram, false,
         "{path} ist keine Datenbank des Programms: ihr fehlen "},
        {"server that does not answer", WrongFile::NoServer, false,
         "Der Datenbankserver 127.0.0.1 ist auf Port 1 nicht erreichbar."},
        {"server: text file", WrongFile::Text, true, "Die Datei {path} ist keine Datenbank."},
        {"server: another program's database", WrongFile::OtherProgram, true,
         "{path} ist keine Datenbank des Programms: ihr fehlen "},
        {"server: missing path", WrongFile::Missing, true, "Die Datenbank {path} gibt es nicht."},
    };
    for (const QStringList &words : usageCommands()) {
        if (words[0] == QLatin1String("create"))
            continue;
        for (const auto &[name, kind, server, said] : kinds)
            QTest::addRow("%s: %s", qPrintable(words[0]), name) << words << kind << server << said;
    }
}

// Whatever the command, a file that holds no database, another program's database, a database
// the server does not have and a server that does not answer: the tool says which of these it
// is in German, ends with a status that is no success, advises none of its own commands, and
// leaves the file as it was.
void TestProgramRights::everyCommandOnAWrongFileSaysWhichItIs()
{
    QFETCH(QStringList, words);
    QFETCH(WrongFile, kind);
    QFETCH(bool, server);
    QFETCH(QString, said);
    if (server && qEnvironmentVariableIsEmpty("VEXA_SERVER"))
        QSKIP("Kein Firebird-Server: VEXA_SERVER ist nicht gesetzt (scripts/firebird-server.sh startet einen)");
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vexa-db-XXXXXX"));
    QFile::setPermissions(dir.path(), QFile::Permissions(0x7777));
    const QString path = layDown(kind, dir.path());
    QString designation = path;
    if (kind == WrongFile::NoServer)
        designation = QStringLiteral("127.0.0.1/1:") + dir.filePath("vexa.fdb");
    else if (server)
        designation = qEnvironmentVariable("VEXA_SERVER") + u':' + path;
    const QString before = contentOf(kind, path, server);
    QStringList arguments{words[0], designation};
    if (words.contains(QLatin1String("BENUTZER")))
        arguments << QStringLiteral("vexa_site");
    else if (words.contains(QLatin1String("ORDNER")))
        arguments << dir.filePath("Dokumente");
    else if (words.contains(QLatin1String("on|off")))
        arguments << QStringLiteral("on");
    const ToolRun run = runTool(arguments, {}, server, "Zentrale 7\n");
    QVERIFY2(run.exitCode > 0, qPrintable(QString::number(run.exitCode) + run.err));
    QVERIFY2(run.err.startsWith("vexa-db: " + QString(said).replace("{path}", designation)), qPrintable(run.err));
    QVERIFY2(!run.err.contains("vexa-db upgrade") && !run.err.contains("vexa-db grant"), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(contentOf(kind, path, server), before);
    QVERIFY(!QFile::exists(dir.filePath("Dokumente")));
}

void TestProgramRights::withoutRightsEveryAccessIsRefusedInGerman()
{
    TestDatabase t;
    const QList<Access> accesses = everyAccess(t.db());
    DbSettings settings = t.settings();
    settings.user = QStringLiteral("vexa_site");
    Db site(settings);
    const QString command = QString("\"vexa-db grant %1 %2\".").arg(t.path(), SiteUser);
    QVERIFY(accesses.size() > 300);
    for (const Access &access : accesses) {
        const auto e = refusal(site, access);
        QVERIFY2(e, qPrintable(access.sql));
        QVERIFY2(e->message().startsWith(QString("Der Datenbankbenutzer %1 hat kein ").arg(SiteUser)),
                 qPrintable(e->message()));
        QVERIFY2(e->message().contains(" " + access.what + ". ") || !access.namesItself, qPrintable(e->message()));
        QVERIFY2(e->message().endsWith(command), qPrintable(e->message()));
        QVERIFY2(!e->message().contains("permission"), qPrintable(e->message()));
    }
    try {
        site.rows("select * from IcoDaten");
        QFAIL("read without the right");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QString("Der Datenbankbenutzer VEXA_SITE hat kein Leserecht für die Tabelle ICODATEN. "
                                      "Der Administrator der Datenbank gibt ihm die Rechte des Programms mit dem "
                                      "Befehl \"vexa-db grant %1 VEXA_SITE\".")
                                  .arg(t.path()));
    }
}

void TestProgramRights::grantedUserReachesEveryObject()
{
    TestDatabase t;
    const QList<Access> accesses = everyAccess(t.db());
    // The tool opens the file with an engine of its own.
    t.disconnect();
    const ToolRun granted = runTool({"grant", t.path(), "vexa_site"});
    QVERIFY2(granted.exitCode == 0, qPrintable(granted.err));
    QVERIFY2(granted.out.startsWith("Der Datenbankbenutzer VEXA_SITE hat die Rechte des Programms erhalten: "),
             qPrintable(granted.out));
    DbSettings settings = t.settings();
    settings.user = SiteUser;
    {
        Db site(settings);
        for (const Access &access : accesses) {
                const auto e = refusal(site, access);
            QVERIFY2(!e, qPrintable(access.sql + ": " + (e ? e->message() : QString())));
        }
    }
    // Granting again changes nothing.
    QCOMPARE(runTool({"grant", t.path(), "vexa_site"}).out, granted.out);
    // A name that is no plain user name never reaches the statement.
    const ToolRun odd = runTool({"grant", t.path(), "x to public"});
    QCOMPARE(odd.exitCode, 2);
    QVERIFY2(odd.err.contains("kein gültiger Name eines Datenbankbenutzers"), qPrintable(odd.err));
}

void TestProgramRights::toolChecksAWorkstationsAccess()
{
    TestDatabase t;
    t.disconnect();
    const ToolRun refused = runTool({"check", t.path()}, "vexa_site");
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.startsWith("vexa-db: Der Datenbankbenutzer VEXA_SITE hat kein Leserecht für "),
             qPrintable(refused.err));
    QVERIFY(runTool({"grant", t.path(), "vexa_site"}).exitCode == 0);
    const ToolRun ok = runTool({"check", t.path()}, "vexa_site");
    QVERIFY2(ok.exitCode == 0, qPrintable(ok.err));
    QVERIFY2(QRegularExpression("^Verbindung in Ordnung: .* als Datenbankbenutzer VEXA_SITE, \\d+ Tabellen und "
                                "23 Sichten lesbar.\nJede mitgeführte Summe ist gleich ihren Zeilen.\n$")
                 .match(ok.out)
                 .hasMatch(),
             qPrintable(ok.out));
}

void TestProgramRights::toolNamesTheServerItCannotReach_data()
{
    QTest::addColumn<QString>("designation");
    QTest::addColumn<QString>("server");
    // Nothing listens on port 1.
    QTest::newRow("host/port:path") << "127.0.0.1/1:/srv/vexa/vexa.fdb" << "127.0.0.1 ist auf Port 1";
    QTest::newRow("inet URL") << "inet://127.0.0.1:1//srv/vexa/vexa.fdb" << "127.0.0.1 ist auf Port 1";
}

void TestProgramRights::toolNamesTheServerItCannotReach()
{
    QFETCH(QString, designation);
    QFETCH(QString, server);
    for (const QStringList &arguments : {QStringList{"login", designation, "on"}, QStringList{"check", designation},
                                         QStringList{"grant", designation, "vexa_site"}}) {
        const ToolRun run = runTool(arguments);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, "vexa-db: Der Datenbankserver " + server + " nicht erreichbar.\n");
    }
}

// A new site's way in: the built-in administrator's password, set with the tool.
class TestAdministratorPassword : public QObject
{
    Q_OBJECT

private slots:
    void newSiteLogsInOnlyAfterThePasswordIsSet();
    void refusedInputLeavesThePassword_data();
    void refusedInputLeavesThePassword();
};

void TestAdministratorPassword::newSiteLogsInOnlyAfterThePasswordIsSet()
{
    TestDatabase t;
    t.disconnect();
    verifyLoginModeRefused(t.settings());

    const ToolRun set = runTool({"password", t.path()}, {}, false, "Zentrale 7\n");
    QVERIFY2(set.exitCode == 0, qPrintable(set.err));
    QCOMPARE(set.out, QString("Das Kennwort des Administrators Sysadmin ist gesetzt; er meldet sich mit dem "
                              "Benutzernamen Sysadmin an.\n"));
    const QString stored = Db(t.settings()).value("select Ben_Passwort from BenDaten where Ben_Id = 1").toString();
    QVERIFY2(PasswordHash::isHash(stored) && !stored.contains("Zentrale"), qPrintable(stored));
    QVERIFY(PasswordHash::matches(stored, "Zentrale 7"));

    const ToolRun on = runTool({"login", t.path(), "on"});
    QVERIFY2(on.exitCode == 0, qPrintable(on.err));
    QCOMPARE(loginModus(t.settings()), QString("1"));
}

void TestAdministratorPassword::refusedInputLeavesThePassword_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("refusal");
    const QString none = "Es ist kein Kennwort eingegeben; das Kennwort bleibt, wie es war.";
    const QString noText = "Die Eingabe ist kein gültiger UTF-8-Text und lässt sich im Anmeldedialog nicht eingeben; "
                           "das Kennwort bleibt, wie es war.";
    const auto control = [](const QString &code) {
        return "Die Eingabe enthält ein Steuerzeichen (U+" + code
            + "), das sich im Anmeldedialog nicht eingeben lässt; das Kennwort bleibt, wie es war.";
    };
    QTest::newRow("no input") << QByteArray() << none;
    QTest::newRow("empty line") << QByteArray("\n") << none;
    QTest::newRow("NUL inside") << QByteArray("Zentrale\0" "7\n", 11) << control("0000");
    QTest::newRow("NUL alone") << QByteArray("\0\n", 2) << control("0000");
    QTest::newRow("escape") << QByteArray("Zentrale\x1b" "7\n") << control("001B");
    QTest::newRow("Latin-1 umlaut") << QByteArray("Gr\xfcn\n") << noText;
    QTest::newRow("cut UTF-8") << QByteArray("Gr\xc3\n") << noText;
    QTest::newRow("overlong UTF-8") << QByteArray("\xc0\xafx\n") << noText;
}

// Refused input leaves the password as it was: none on a new site, the old one once set.
void TestAdministratorPassword::refusedInputLeavesThePassword()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, refusal);
    TestDatabase t;
    t.disconnect();
    const auto stored = [&] { return Db(t.settings()).value("select Ben_Passwort from BenDaten where Ben_Id = 1").toString(); };
    const ToolRun onNewSite = runTool({"password", t.path()}, {}, false, input);
    QCOMPARE(onNewSite.exitCode, 2);
    QCOMPARE(onNewSite.err, "vexa-db: " + refusal + "\n");
    QCOMPARE(stored(), QString());

    QCOMPARE(runTool({"password", t.path()}, {}, false, "Zentrale 7\n").exitCode, 0);
    const QString set = stored();
    const ToolRun again = runTool({"password", t.path()}, {}, false, input);
    QCOMPARE(again.exitCode, 2);
    QCOMPARE(again.err, "vexa-db: " + refusal + "\n");
    QCOMPARE(stored(), set);
    QVERIFY(PasswordHash::matches(stored(), "Zentrale 7"));
}

// One statement of a test case with its values.
struct Write
{
    QString sql;
    QVariantList params;
};
using Writes = QList<Write>;
Q_DECLARE_METATYPE(Writes)

// The appointments of open orders are found by a mark the database keeps on each appointment.
// Whatever a writer does to an order or an appointment, the mark must say whether the
// appointment's order is open, and the view of open appointments must hold exactly the
// appointments of open orders.
class TestOpenAppointmentMark : public QObject
{
    Q_OBJECT

private slots:
    void followsEveryWrite_data();
    void followsEveryWrite();
};

// Orders 101 (planned), 102 (finished) and 103 (open), each with an appointment (201, 202,
// 203), and an absence (204) without an order; then the statements of the case.
void TestOpenAppointmentMark::followsEveryWrite_data()
{
    const QString status = QStringLiteral("update WalDaten set Wal_Status = ? where Wal_Id = ?");
    const QString neuerTermin = QStringLiteral("insert into AbsDaten (Abs_Id, Abs_WalId, Abs_Start) values (?, ?, ?)");
    const QString neueWartung = QStringLiteral("insert into WalDaten (Wal_Id, Wal_Status) values (?, ?)");
    const QString terminZu = QStringLiteral("update AbsDaten set Abs_WalId = ? where Abs_Id = ?");
    const QDateTime morgen(QDate(2026, 3, 12), QTime(8, 0));
    QTest::addColumn<Writes>("writes");
    QTest::newRow("as written") << Writes{};
    QTest::newRow("order finished") << Writes{{status, {4, 101}}};
    QTest::newRow("finished order opened again") << Writes{{status, {1, 102}}};
    QTest::newRow("open order printed") << Writes{{status, {3, 101}}};
    QTest::newRow("status emptied") << Writes{{status, {QVariant(), 101}}};
    QTest::newRow("status given again") << Writes{{status, {QVariant(), 101}}, {status, {2, 101}}};
    QTest::newRow("every order finished at once") << Writes{{"update WalDaten set Wal_Status = ?", {4}}};
    QTest::newRow("other columns of the orders") << Writes{{"update WalDaten set Wal_Bezeichnung = ?", {"x"}}};
    QTest::newRow("open order deleted") << Writes{{"delete from WalDaten where Wal_Id = ?", {101}}};
    QTest::newRow("finished order deleted") << Writes{{"delete from WalDaten where Wal_Id = ?", {102}}};
    QTest::newRow("open order's id changed") << Writes{{"update WalDaten set Wal_Id = ? where Wal_Id = ?", {111, 101}}};
    QTest::newRow("order takes the id of appointments without an order")
        << Writes{{neuerTermin, {205, 112, morgen}}, {"update WalDaten set Wal_Id = ? where Wal_Id = ?", {112, 103}}};
    QTest::newRow("appointment written before its open order")
        << Writes{{neuerTermin, {205, 104, morgen}}, {neueWartung, {104, 1}}};
    QTest::newRow("appointment written before its finished order")
        << Writes{{neuerTermin, {205, 104, morgen}}, {neueWartung, {104, 4}}};
    QTest::newRow("appointment of a finished order") << Writes{{neuerTermin, {205, 102, morgen}}};
    QTest::newRow("appointment moved to a finished order") << Writes{{terminZu, {102, 201}}};
    QTest::newRow("appointment moved to an open order") << Writes{{terminZu, {103, 202}}};
    QTest::newRow("appointment loses its order") << Writes{{terminZu, {QVariant(), 201}}};
    QTest::newRow("appointments moved in time") << Writes{{"update AbsDaten set Abs_Start = ?", {morgen}}};
    QTest::newRow("a writer's own mark")
        << Writes{{"update AbsDaten set Abs_WalOffen = ?", {1}},
                  {"insert into AbsDaten (Abs_Id, Abs_WalId, Abs_WalOffen) values (?, ?, ?)", {205, 101, 0}}};
}

void TestOpenAppointmentMark::followsEveryWrite()
{
    QFETCH(Writes, writes);
    TestDatabase t;
    Db &db = t.db();
    for (const auto &[walId, status] : {std::pair{101, 2}, {102, 4}, {103, 1}})
        db.exec("insert into WalDaten (Wal_Id, Wal_Status) values (?, ?)", {walId, status});
    const QDate tag(2026, 3, 9);
    for (const auto &[absId, walId, start] : {std::tuple{201, QVariant(101), QDateTime(tag, QTime(9, 0))},
                                              {202, QVariant(102), QDateTime(tag, QTime(8, 0))},
                                              {203, QVariant(103), QDateTime(tag, QTime(8, 0))},
                                              {204, QVariant(), QDateTime(tag, QTime(7, 0))}})
        db.exec("insert into AbsDaten (Abs_Id, Abs_WalId, Abs_Start) values (?, ?, ?)", {absId, walId, start});
    for (const Write &w : writes)
        db.exec(w.sql, w.params);
    QCOMPARE(openAppointmentFaults(db), QStringList());
}

VEXA_TEST_MAIN(TestSchemaObjects, TestNewIdProcedures, TestDeleteAndNameTests, TestDemoDatabase, TestQueryPlans,
               TestProgramRights, TestAdministratorPassword, TestOpenAppointmentMark)
#include "tst_schema.moc"
