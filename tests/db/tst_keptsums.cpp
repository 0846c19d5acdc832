// The sums the database keeps per key and day against what the world does to them: two
// workstations whose transactions interleave, amounts past their ranges stored by an
// outside program, and a kept table that drifted from its rows, which vexa-db finds and
// rebuilds.

#include "KeptSumTables.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ValueRanges.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include <future>
#include <thread>

namespace {

// A small site on which each table a kept-sum trigger reads or writes has rows that count:
// an item of centre 1 with a price, an article of supplier 1 with a unit price, a forecast
// task of the item with a planned part of the article, an open order of the task and a done
// one, each with a part of the article.
struct Site
{
    explicit Site(Db &db)
    {
        kst1 = insertRow(db, "KstDaten", {"Kst_Name"}, {"Werkstatt"});
        kst2 = insertRow(db, "KstDaten", {"Kst_Name"}, {"Halle"});
        kon1 = insertRow(db, "KonDaten", {"Kon_Firma"}, {"Lieferant 1"});
        kon2 = insertRow(db, "KonDaten", {"Kon_Firma"}, {"Lieferant 2"});
        agr = insertRow(db, "AgrDaten", {"Agr_Bezeichnung", "Agr_KstId", "Agr_KonId", "Agr_Preis", "Agr_IbsDatum", "Agr_LDauer"},
                        {"Pumpe", kst1, kon1, 1000.0, QDateTime(QDate(2020, 3, 1), QTime()), 8.0});
        art = insertRow(db, "ArtDaten", {"Art_Bezeichnung", "Art_KonId", "Art_PreisEinheit"}, {"Dichtung", kon1, 2.5});
        wat = insertRow(db, "WatDaten",
                        {"Wat_AgrId", "Wat_Bezeichnung", "Wat_IntvTyp", "Wat_IntvZeit", "Wat_NWartDatum", "Wat_IntStd",
                         "Wat_ExtKosten"},
                        {agr, "Wartung", 2, 30, QDateTime(QDate(2027, 1, 10), QTime()), 2.0, 10.0});
        insertRow(db, "WerDaten", {"Wer_WatId", "Wer_ArtId", "Wer_Anzahl"}, {wat, art, 4.0});
        open = insertRow(db, "WalDaten", {"Wal_AgrId", "Wal_WatId", "Wal_Status", "Wal_Bezeichnung"}, {agr, wat, 1, "offen"});
        done = insertRow(db, "WalDaten",
                         {"Wal_AgrId", "Wal_WatId", "Wal_Status", "Wal_Bezeichnung", "Wal_IstDatum", "Wal_KonId",
                          "Wal_FbExtKosten", "Wal_FbIntKosten", "Wal_FbErsKosten"},
                         {agr, wat, 4, "erledigt", QDateTime(QDate(2026, 11, 2), QTime(10, 0)), kon1, 50.0, 20.0, 7.5});
        part(db, open);
        part(db, done);
    }

    void part(Db &db, int walId) const
    {
        insertRow(db, "ErsDaten", {"Ers_WalId", "Ers_ArtId", "Ers_Anzahl", "Ers_Preis"}, {walId, art, 3.0, 2.5});
    }

    int kst1 = 0, kst2 = 0, kon1 = 0, kon2 = 0, agr = 0, art = 0, wat = 0, open = 0, done = 0;
};

// What the program's operations write, by the table they write: the statements of a change
// of cost centre, of supplier and price, of a completion, of a new due day, of spare parts
// saved onto orders and of a planned part added.
using Operation = std::function<void(Tx &, const Site &)>;

const QHash<QString, Operation> &operations()
{
    static const QHash<QString, Operation> ops{
        {"AGRDATEN",
         [](Tx &tx, const Site &s) { tx.exec("update AgrDaten set Agr_KstId = ? where Agr_Id = ?", {s.kst2, s.agr}); }},
        {"ARTDATEN",
         [](Tx &tx, const Site &s) {
             tx.exec("update ArtDaten set Art_KonId = ?, Art_PreisEinheit = ? where Art_Id = ?", {s.kon2, 3.5, s.art});
         }},
        {"WALDATEN",
         [](Tx &tx, const Site &s) {
             tx.exec("update WalDaten set Wal_Status = 4, Wal_IstDatum = ?, Wal_KonId = ?, Wal_FbExtKosten = ?, "
                     "Wal_FbIntKosten = ?, Wal_FbErsKosten = ? where Wal_Id = ?",
                     {QDateTime(QDate(2026, 12, 1), QTime(9, 0)), s.kon1, 40.0, 30.0, 7.5, s.open});
         }},
        {"WATDATEN",
         [](Tx &tx, const Site &s) {
             tx.exec("update WatDaten set Wat_LWartDatum = ?, Wat_NWartDatum = ? where Wat_Id = ?",
                     {QDateTime(QDate(2026, 12, 1), QTime()), QDateTime(QDate(2027, 2, 9), QTime()), s.wat});
         }},
        {"ERSDATEN",
         [](Tx &tx, const Site &s) {
             for (const int walId : {s.open, s.done})
                 tx.exec("insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId, Ers_Anzahl, Ers_Preis) values (?, ?, ?, ?, ?)",
                         {tx.nextId("ErsDaten"), walId, s.art, 1.0, 2.5});
         }},
        {"WERDATEN",
         [](Tx &tx, const Site &s) {
             tx.exec("insert into WerDaten (Wer_Id, Wer_WatId, Wer_ArtId, Wer_Anzahl) values (?, ?, ?, ?)",
                     {tx.nextId("WerDaten"), s.wat, s.art, 2.0});
         }},
    };
    return ops;
}

QString trimmed(const QVariant &v)
{
    return v.toString().trimmed().toUpper();
}

QSet<QString> keptTables()
{
    QSet<QString> names;
    for (const KeptSumTable &t : KeptSumTables::all())
        names << t.table.toUpper();
    return names;
}

// The pairs of tables a kept sum joins: a trigger on one table that writes a kept table and
// reads another table, as the database's dependencies name them. Each pair once, in order
// of names.
QList<QPair<QString, QString>> joinedTables(Db &db)
{
    const QSet<QString> kept = keptTables();
    QHash<QString, QSet<QString>> reads;
    QHash<QString, QString> on;
    for (const DbRow &r : db.rows("select t.rdb$trigger_name, t.rdb$relation_name, d.rdb$depended_on_name "
                                  "from rdb$triggers t join rdb$dependencies d on d.rdb$dependent_name = t.rdb$trigger_name "
                                  "where coalesce(t.rdb$system_flag, 0) = 0 and d.rdb$dependent_type = 2 "
                                  "and d.rdb$depended_on_type = 0")) {
        on[trimmed(r.at(0))] = trimmed(r.at(1));
        reads[trimmed(r.at(0))] << trimmed(r.at(2));
    }
    QSet<QPair<QString, QString>> pairs;
    for (auto it = reads.cbegin(); it != reads.cend(); ++it) {
        if (!it->intersects(kept))
            continue;
        const QString &table = on[it.key()];
        for (const QString &other : *it)
            if (other != table && !kept.contains(other))
                pairs << (table < other ? qMakePair(table, other) : qMakePair(other, table));
    }
    QList<QPair<QString, QString>> list(pairs.cbegin(), pairs.cend());
    std::sort(list.begin(), list.end());
    return list;
}

// Every key and day of every kept table whose sum differs from its rows, one line each.
QStringList drifted(Db &db)
{
    QStringList lines;
    for (const KeptSumTable &t : KeptSumTables::all())
        for (const KeptSumDrift &d : KeptSums::drift(db, t))
            lines << KeptSums::describe(t, d);
    return lines;
}

struct ToolRun
{
    int exitCode = -1;
    QString out;
};

ToolRun runTool(const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("ISC_PASSWORD");
    env.remove("ISC_USER");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VEXA_DB_TOOL), arguments);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

// A value past the column's range that its type holds: 1e308 in a floating-point column,
// else ten times the range's top.
QVariant outsideValue(const QString &column, bool floating)
{
    if (floating)
        return 1e308;
    return ValueRanges::ofColumn(column)->max * 10 + 1;
}

} // namespace

Q_DECLARE_METATYPE(KeptSumTable)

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

VEXA_TEST_MAIN(TestKeptSums)
#include "tst_keptsums.moc"
