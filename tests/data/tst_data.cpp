/*
 * Runs the Qt Test suites for the database layer and for the text, number, money, range and date
 * helpers that feed it. Qt calls a slot whose name ends in _data first to fill a table, then the
 * slot of the same name once per row, which fetches the values with QFETCH. Tests that need a
 * database create a TestDatabase of their own, write through its connection and read back to see
 * what was stored. Refusals are expected as a DbError, whose message is compared because users
 * read it. The main macro at the end lists the classes to run.
 */
#include "DBVexaProf.h"
#include "DateText.h"
#include "VarGlobal.h"
#include "FixedClock.h"
#include "MessageRecorder.h"
#include "Money.h"
#include "SearchText.h"
#include "SqlInList.h"
#include "SqlScript.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "NumberFormat.h"
#include "ValueRanges.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QSet>
#include <QUrl>

#include <cmath>
#include <limits>

// Covers the path between Qt values and database columns: binding, refusing, transactions, locks,
// id generators and reading in portions. The slots do not depend on each other's order, because
// each creates its own database or needs none.
class TestDb : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void storedAsSentOrRefused_data();
    void storedAsSentOrRefused();
    void clearedNumberIntoRequiredColumnNamesIt();
    void tooLongTextNamesItsLimit();
    void searchTextsStandForThemselves_data();
    void searchTextsStandForThemselves();
    void searchTextOnlyAfterLike();
    void rolledBackTransactionLeavesNothing();
    void lockedRowFailsWithinTimeout();
    void errorsSayWhatFailed_data();
    void errorsSayWhatFailed();
    void generatorsGiveNewIds();
    void generatorCatchesUpWithRowsBesideIt();
    void idsOfOneTransactionAreDrawnInBlocks_data();
    void idsOfOneTransactionAreDrawnInBlocks();
    void readsAloneRunReadOnly();
    void idListsAreReadInPortions_data();
    void idListsAreReadInPortions();
};

void TestDb::roundTrip_data()
{
    // The column name goes into the SQL text, while the value is bound as a parameter. A new row
    // therefore needs a column that roundTrip creates in T_TYPES.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");

    const QString umlauts = QStringLiteral("Prüfung der Lüftungsanlage: Öl, Maß, ÄÖÜ äöü ß €");
    QTest::newRow("integer") << "I" << QVariant(-123456);
    // 1 shifted by 40 is 1,099,511,627,776, which no 32-bit integer holds. A binding that narrowed
    // the value on the way would show here.
    QTest::newRow("64-bit integer") << "B" << QVariant(qlonglong(1) << 40);
    QTest::newRow("double 2.5") << "D" << QVariant(2.5);
    QTest::newRow("double tiny") << "D" << QVariant(1e-12);
    QTest::newRow("boolean true") << "F" << QVariant(true);
    QTest::newRow("boolean false") << "F" << QVariant(false);
    QTest::newRow("apostrophe") << "V" << QVariant(QStringLiteral("O'Brien's Pumpe; drop table x"));
    QTest::newRow("umlauts varchar") << "V" << QVariant(umlauts);
    QTest::newRow("umlauts text blob") << "TB" << QVariant(umlauts);
    // The text has 48 characters, so 3,000 repeats make 144,000. That is far more than a varchar
    // can take and has to be carried as a blob.
    QTest::newRow("long text blob") << "TB" << QVariant(umlauts.repeated(3000));
    // The length 4 is needed because the first byte is zero; without it the array would end there
    // and be empty. Repeated, it makes 80,000 bytes, including zero bytes and bytes that are not
    // valid UTF-8.
    QTest::newRow("binary blob") << "BB" << QVariant(QByteArray("\x00\x01\xff\x7f", 4).repeated(20000));
    QTest::newRow("date") << "DA" << QVariant(QDate(2026, 12, 10));
    QTest::newRow("date far past") << "DA" << QVariant(QDate(1858, 11, 17));
    QTest::newRow("timestamp") << "TS" << QVariant(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 58, 123)));
    QTest::newRow("time") << "TI" << QVariant(QTime(9, 5, 3, 70));
    // Adds one row per column type with an invalid QVariant, which has to come back as null. A
    // column added to T_TYPES should be added to this list too.
    for (const char *column : {"I", "B", "D", "F", "V", "TB", "BB", "DA", "TS", "TI"})
        QTest::newRow(qPrintable(QString("null %1").arg(column))) << column << QVariant();
}

void TestDb::roundTrip()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    TestDatabase t;
    // The table is created anew for each data row, which works only because every run starts with
    // a fresh TestDatabase.
    t.db().exec("create table T_TYPES (ID integer, I integer, B bigint, D double precision, F boolean, "
                "V varchar(200), TB blob sub_type text, BB blob sub_type binary, DA date, TS timestamp, TI time)");
    // A column name cannot be a bound parameter, so it is concatenated. It comes from the fixed
    // names in roundTrip_data.
    t.db().exec("insert into T_TYPES (ID, " + column + ") values (?, ?)", {1, value});

    const QVariant back = t.db().value("select " + column + " from T_TYPES where ID = ?", {1});
    // Null rows end here, because in SQL a comparison with null is never true and the search by
    // value further down would count 0 rows.
    if (value.isNull()) {
        QVERIFY(back.isNull());
        return;
    }
    QCOMPARE(back, value);
    // The value also finds its row when it is the condition.
    if (column != "TB" && column != "BB")
        QCOMPARE(t.db().value("select count(*) from T_TYPES where " + column + " = ?", {value}).toInt(), 1);
}

void TestDb::storedAsSentOrRefused_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    // When refused is true, the write must throw a DbError and leave no row. Otherwise stored is
    // what must be read back, and an invalid QVariant there stands for null.
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QVariant>("stored");
    const double inf = std::numeric_limits<double>::infinity();

    QTest::newRow("text beyond 65,535 bytes") << "VL" << QVariant(QString(70000, 'x')) << true << QVariant();
    // 8,001 characters are one more than varchar(8000) takes. The text has to be refused as a
    // whole, not cut to fit.
    QTest::newRow("text beyond its column") << "VL" << QVariant(QString(8001, 'x')) << true << QVariant();
    // This text has 11 characters for a varchar(10). The next row has 10, although they take 20
    // bytes in UTF-8, so the two together show that the limit counts characters and not bytes.
    QTest::newRow("umlauts beyond its column") << "V" << QVariant(QStringLiteral("ÄÖÜäöüßÄÖÜx")) << true << QVariant();
    QTest::newRow("umlauts filling its column")
        << "V" << QVariant(QStringLiteral("ÄÖÜäöüßÄÖÜ")) << false << QVariant(QStringLiteral("ÄÖÜäöüßÄÖÜ"));
    QTest::newRow("long text into a blob")
        << "TB" << QVariant(QString(100000, 'y')) << false << QVariant(QString(100000, 'y'));
    // A value with a fraction is refused by an integer column, whether it comes as text with a
    // point, as text with a comma or as a double. It is never rounded silently. "12" and 12.0 lose
    // nothing and are stored as 12.
    QTest::newRow("12.5 into an integer") << "I" << QVariant(QStringLiteral("12.5")) << true << QVariant();
    QTest::newRow("12,5 into an integer") << "I" << QVariant(QStringLiteral("12,5")) << true << QVariant();
    QTest::newRow("double 12.5 into an integer") << "I" << QVariant(12.5) << true << QVariant();
    QTest::newRow("12 as text into an integer") << "I" << QVariant(QStringLiteral("12")) << false << QVariant(12);
    QTest::newRow("12.0 into an integer") << "I" << QVariant(12.0) << false << QVariant(12);
    // NaN and the infinities are valid doubles in C++, but they must not reach a column, where
    // later sums would be spoiled by them.
    QTest::newRow("NaN") << "D" << QVariant(std::nan("")) << true << QVariant();
    QTest::newRow("+Inf") << "D" << QVariant(inf) << true << QVariant();
    QTest::newRow("-Inf") << "D" << QVariant(-inf) << true << QVariant();
    QTest::newRow("cleared date and time") << "TS" << QVariant(QDateTime()) << false << QVariant();
    QTest::newRow("cleared date") << "DA" << QVariant() << false << QVariant();
    // This variant has the type QDate but carries no value, and it counts as cleared just like the
    // untyped one. The date in the next row is a value that was given and is wrong, so it is
    // refused instead of becoming null.
    QTest::newRow("cleared date of its type") << "DA" << QVariant(QMetaType::fromType<QDate>()) << false << QVariant();
    // Qt holds a day that does not exist as a null date; it is not a cleared field.
    QTest::newRow("29.02.2023") << "DA" << QVariant(QDate(2023, 2, 29)) << true << QVariant();
    QTest::newRow("29.02.2023 with a time") << "TS" << QVariant(QDateTime(QDate(2023, 2, 29), QTime(8, 0))) << true
                                            << QVariant();
    QTest::newRow("29.02.2024") << "DA" << QVariant(QDate(2024, 2, 29)) << false << QVariant(QDate(2024, 2, 29));
    // In a number column, empty or blank text means a cleared field and becomes null. In a text
    // column the empty text stays an empty text, which is why the test compares null and value
    // separately.
    QTest::newRow("empty text into an integer") << "I" << QVariant(QString()) << false << QVariant();
    QTest::newRow("blanks into a double") << "D" << QVariant(QStringLiteral("  ")) << false << QVariant();
    QTest::newRow("empty text into a text") << "V" << QVariant(QString("")) << false << QVariant(QString(""));
    // A lone surrogate is half of a UTF-16 pair and has no UTF-8 encoding. It has to be refused,
    // since a converter would otherwise put a replacement character in its place. The complete
    // pair U+1F527 passes: two QChar units, one character.
    QTest::newRow("lone high surrogate") << "V" << QVariant(QString(QChar(0xD800))) << true << QVariant();
    QTest::newRow("lone low surrogate into a blob")
        << "TB" << QVariant(QStringLiteral("a") + QChar(0xDC00)) << true << QVariant();
    QTest::newRow("surrogate pair") << "V" << QVariant(QStringLiteral("\U0001F527")) << false
                                    << QVariant(QStringLiteral("\U0001F527"));
}

// Empty text for a number is turned into null, which the not null column then rejects. The message
// has to name the column, so that the user knows which field to fill in.
void TestDb::clearedNumberIntoRequiredColumnNamesIt()
{
    TestDatabase t;
    t.db().exec("create table T_REQUIRED (ID integer, MENGE integer not null)");
    try {
        t.db().exec("insert into T_REQUIRED (ID, MENGE) values (?, ?)", {1, QString()});
        QFAIL("stored instead of refused");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains("MENGE"), qPrintable(e.message()));
    }
}

// Writes one value and follows one of two paths. A DbError is right only for rows marked refused,
// and the table must then be empty; a write that succeeds must read back as the stored value.
void TestDb::storedAsSentOrRefused()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(bool, refused);
    QFETCH(QVariant, stored);
    TestDatabase t;
    t.db().exec("create table T_VALUES (ID integer, I integer, D double precision, V varchar(10), "
                "VL varchar(8000), TB blob sub_type text, DA date, TS timestamp)");
    const QString insert = "insert into T_VALUES (ID, " + column + ") values (?, ?)";
    try {
        t.db().exec(insert, {1, value});
        // Reached only when the statement did not throw. For a row marked refused, this is the
        // failure.
        QVERIFY2(!refused, "stored instead of refused");
    } catch (const DbError &e) {
        QVERIFY2(refused, qPrintable(e.message()));
        // The count shows two things: the refused statement stored nothing, and the connection
        // still works after the error.
        QCOMPARE(t.db().value("select count(*) from T_VALUES").toInt(), 0);
        return;
    }
    const QVariant back = t.db().value("select " + column + " from T_VALUES where ID = ?", {1});
    // Nullness is compared first, so that an empty text read back as null, or the reverse, cannot
    // pass as equal.
    QCOMPARE(back.isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(back, stored);
}

// The message must begin with the column name in capitals and give the length that was sent,
// 70000. The same statement is then run with a short value, to show that the failure did not spoil
// it for later use.
void TestDb::tooLongTextNamesItsLimit()
{
    TestDatabase t;
    try {
        t.db().exec("update SysDaten set Sys_ParWert = ? where Sys_Id = ?", {QString(70000, 'x'), 10});
        QFAIL("no error");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains("70000") && e.message().startsWith("SYS_PARWERT:"), qPrintable(e.message()));
    }
    // The statement still runs with a value that fits.
    QCOMPARE(t.db().exec("update SysDaten set Sys_ParWert = ? where Sys_Id = ?", {"A", 10}), 1);
}

// A search text finds the rows that hold it as typed, in a column shorter than the text too.
void TestDb::searchTextsStandForThemselves_data()
{
    // The numbers in found are ids, which are positions in the values list of the test counted
    // from 1. For example, 2 stands for FILTER_A.
    QTest::addColumn<QVariant>("search");
    QTest::addColumn<QList<int>>("found");
    QTest::newRow("percent") << SearchText::contains("%") << QList<int>{1};
    // FILTERXA is among the values for this row's sake. If the underscore still acted as the
    // wildcard for one character, "_A" would find ids 2 and 5 instead of 2 alone.
    QTest::newRow("underscore") << SearchText::contains("_A") << QList<int>{2};
    QTest::newRow("backslash") << SearchText::contains("\\") << QList<int>{3};
    QTest::newRow("quote") << SearchText::contains("O'B") << QList<int>{4};
    // 250 characters are compared with a varchar(8). The search has to answer with no rows, not
    // with an error about the length of the parameter.
    QTest::newRow("longer than the column") << SearchText::contains(QString(250, u'x')) << QList<int>{};
    // Without a star, fromStars looks for the whole value. With one, as in the next row, the star
    // stands for any rest, while the backslash before it is still an ordinary character.
    QTest::newRow("the whole value of a filter without stars") << SearchText::fromStars("FILTER_A") << QList<int>{2};
    QTest::newRow("the start of a filter with a star") << SearchText::fromStars("C:\\*") << QList<int>{3};
}

void TestDb::searchTextsStandForThemselves()
{
    QFETCH(QVariant, search);
    QFETCH(QList<int>, found);
    TestDatabase t;
    t.db().exec("create table T_SUCHE (ID integer, V varchar(8))");
    const QStringList values{"50% Last", "FILTER_A", "C:\\x", "O'Brien", "FILTERXA"};
    for (int i = 0; i < values.size(); ++i)
        t.db().exec("insert into T_SUCHE (ID, V) values (?, ?)", {i + 1, values[i]});
    QList<int> ids;
    // The statement has a plain "like ?" with no escape clause. Callers need not add one, because
    // a SearchText parameter is enough for percent, underscore and backslash to be taken as typed.
    for (const DbRow &r : t.db().rows("select ID from T_SUCHE where V like ? order by ID", {search}))
        ids << r.at(0).toInt();
    QCOMPARE(ids, found);
}

// A SearchText makes sense only as a pattern. After "=" it would be compared as a literal value
// and quietly find nothing, so it is refused with a message that counts parameters from 1.
void TestDb::searchTextOnlyAfterLike()
{
    TestDatabase t;
    try {
        t.db().value("select count(*) from SysDaten where Sys_ParWert = ?", {SearchText::contains("x")});
        QFAIL("no error");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QString("Parameter 1: Ein Suchtext kann nur nach \"like\" stehen."));
    }
}

void TestDb::rolledBackTransactionLeavesNothing()
{
    TestDatabase t;
    // The transaction passes on whatever its function throws, a foreign exception type included,
    // and rolls back first. The count afterwards has to be 0 although the insert itself succeeded.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, t.db().transaction([](Tx &tx) {
        tx.exec("insert into NNJDATEN (NNJ_ID, NNJ_TEXT) values (?, ?)", {7, "Vielleicht"});
        throw std::runtime_error("halfway");
    }));
    QCOMPARE(t.db().value("select count(*) from NNJDATEN where NNJ_ID = ?", {7}).toInt(), 0);

    // A failing statement in the middle takes the earlier ones with it.
    QVERIFY_THROWS_EXCEPTION(DbError, t.db().transaction([](Tx &tx) {
        tx.exec("insert into NNJDATEN (NNJ_ID, NNJ_TEXT) values (?, ?)", {8, "Eins"});
        // The second insert repeats id 8 and fails. The DbError leaves the function uncaught,
        // which is what makes the transaction undo the first insert.
        tx.exec("insert into NNJDATEN (NNJ_ID, NNJ_TEXT) values (?, ?)", {8, "Doppelt"});
    }));
    QCOMPARE(t.db().value("select count(*) from NNJDATEN where NNJ_ID = ?", {8}).toInt(), 0);
}

// The first connection changes a row and keeps its transaction open while the second one tries to
// change the same row. The second must get an error that isLockConflict recognises, and within ten
// seconds, so that a window does not freeze.
void TestDb::lockedRowFailsWithinTimeout()
{
    TestDatabase t;
    auto other = t.connect();
    QElapsedTimer timer;
    bool conflict = false;
    t.db().transaction([&](Tx &tx) {
        tx.exec("update SysDaten set Sys_ParWert = ? where Sys_Id = ?", {"A", 10});
        timer.start();
        // The error is caught inside the transaction's function on purpose. If it escaped, the
        // first transaction would roll back as well, and the "A" expected at the end would not be
        // committed.
        try {
            other->exec("update SysDaten set Sys_ParWert = ? where Sys_Id = ?", {"B", 10});
        } catch (const DbError &e) {
            conflict = e.isLockConflict();
        }
    });
    QVERIFY(conflict);
    QVERIFY2(timer.elapsed() < 10000, "the second writer must not hang on the lock");
    // Read through the second connection, so it also shows that this connection is usable after
    // its conflict and sees the committed value.
    QCOMPARE(other->value("select Sys_ParWert from SysDaten where Sys_Id = ?", {10}).toString(), QString("A"));
}

// The expected text is only a part of the message and is compared without regard to case, since
// the rest of the wording comes from elsewhere.
void TestDb::errorsSayWhatFailed_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown table") << "select * from GibtEsNicht" << QVariantList{} << "GIBTESNICHT";
    QTest::newRow("too few parameters") << "select * from SysDaten where Sys_Id = ?" << QVariantList{}
                                        << "Parameter";
    QTest::newRow("text for a number") << "select * from SysDaten where Sys_Id = ?" << QVariantList{"abc"}
                                       << "conversion";
}

void TestDb::errorsSayWhatFailed()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    QFETCH(QString, expected);
    TestDatabase t;
    try {
        t.db().rows(sql, params);
        QFAIL("no error");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(expected, Qt::CaseInsensitive), qPrintable(e.message()));
        // The error carries the statement exactly as the caller passed it, so it can be matched to
        // its place in the program.
        QCOMPARE(e.sql(), sql);
    }
}

// Two connections draw from the same generator. The ids must differ even though neither connection
// has stored a row yet.
void TestDb::generatorsGiveNewIds()
{
    TestDatabase t;
    auto other = t.connect();
    const int a = t.db().nextId("BenDaten");
    const int b = other->nextId("BenDaten");
    QVERIFY(a > 1);
    QVERIFY(b != a);
}

// Rows may get ids that were not drawn from the generator. If the first draw gives 10, rows 11 and
// 16 are stored beside it, and the next draw must be 17. It goes past the highest id and does not
// use the gap at 12, which would run into 16 a little later.
void TestDb::generatorCatchesUpWithRowsBesideIt()
{
    TestDatabase t;
    const int next = t.db().nextId("KatDaten") + 1;
    t.db().exec("insert into KatDaten (Kat_Id, Kat_Name) values (?, 'a')", {next});
    t.db().exec("insert into KatDaten (Kat_Id, Kat_Name) values (?, 'b')", {next + 5});
    QCOMPARE(t.db().nextId("KatDaten"), next + 6);
}

void TestDb::idsOfOneTransactionAreDrawnInBlocks_data()
{
    // Rows stored with ids of their own, as offsets beyond the generator's next id.
    QTest::addColumn<QList<int>>("ownIdsAhead");
    QTest::newRow("generator alone") << QList<int>{};
    QTest::newRow("rows with ids of their own ahead") << QList<int>{0, 1, 40, 41, 300};
}

// Draws 300 ids in one transaction while other ids are already taken ahead of the generator and a
// second connection draws in the middle. No id may come twice or hit an existing row, and the
// drawing has to cost few statements.
void TestDb::idsOfOneTransactionAreDrawnInBlocks()
{
    QFETCH(QList<int>, ownIdsAhead);
    TestDatabase t;
    auto other = t.connect();
    // This draw fixes the base for the offsets. If it gives 10, next is 11, and the offsets 0, 1,
    // 40, 41 and 300 occupy the ids 11, 12, 51, 52 and 311, in the way of the blocks to be drawn.
    const int next = t.db().nextId("KatDaten") + 1;
    for (const int offset : ownIdsAhead)
        t.db().exec("insert into KatDaten (Kat_Id, Kat_Name) values (?, ?)",
                    {next + offset, QStringLiteral("eigen %1").arg(offset)});

    constexpr int Rows = 300;
    QSet<int> ids;
    int statements = 0;
    // The observer is set on the class, not on one connection, and it refers to a local counter.
    // It therefore has to be cleared again before this function ends.
    Db::setStatementObserver([&](const QString &, const QVariantList &) { ++statements; });
    t.db().transaction([&](Tx &tx) {
        for (int i = 0; i < Rows; ++i) {
            const int id = tx.nextId("KatDaten");
            tx.exec("insert into KatDaten (Kat_Id, Kat_Name) values (?, ?)", {id, QStringLiteral("neu %1").arg(i)});
            ids.insert(id);
            if (i == Rows / 2) // another workstation draws meanwhile and stores its row at once
                ids.insert(other->nextId("KatDaten"));
        }
    });
    Db::setStatementObserver({});

    // A QSet drops duplicates, so 301 entries prove that the 300 ids of the transaction and the
    // one of the other connection all differ.
    QCOMPARE(ids.size(), Rows + 1);
    for (const int offset : ownIdsAhead)
        QVERIFY(!ids.contains(next + offset));
    // Two statements per id drew them before: now a dozen blocks at most.
    QVERIFY2(statements - Rows <= 12, qPrintable(QString::number(statements - Rows)));
}

// Asks the database itself, through its monitoring table, whether the current transaction is
// read-only. Single reads through value and rows must say 1, and a read inside a transaction block
// must say 0, because it belongs to the writing transaction.
void TestDb::readsAloneRunReadOnly()
{
    TestDatabase t;
    const QString readOnly =
        QStringLiteral("select mon$read_only from mon$transactions where mon$transaction_id = current_transaction");
    QCOMPARE(t.db().value(readOnly).toInt(), 1);
    QCOMPARE(t.db().rows(readOnly).value(0).at(0).toInt(), 1);
    // A read inside a writing transaction stays in it and sees its uncommitted rows.
    const int katId = t.db().nextId("KatDaten");
    t.db().transaction([&](Tx &tx) {
        QCOMPARE(tx.value(readOnly).toInt(), 0);
        tx.exec("insert into KatDaten (Kat_Id, Kat_Name) values (?, ?)", {katId, QStringLiteral("x")});
        QCOMPARE(tx.value("select count(*) from KatDaten where Kat_Name = ?", {QStringLiteral("x")}).toInt(), 1);
    });
    // An update with a returning clause delivers a value and so could slip through the reading
    // method. The read-only transaction has to reject it. The row with katId exists by now, so the
    // statement would have had something to change.
    QVERIFY_THROWS_EXCEPTION(DbError, t.db().value("update KatDaten set Kat_Name = ? where Kat_Id = ? returning Kat_Id",
                                                   {QStringLiteral("y"), katId}));
    QCOMPARE(t.db().value("select count(*) from KatDaten where Kat_Name = ?", {QStringLiteral("y")}).toInt(), 0);
}

void TestDb::idListsAreReadInPortions_data()
{
    QTest::addColumn<int>("count");
    // The sizes of the calls in order. 1,200 ids give 500, 500 and 200, and an empty list gives no
    // call at all, so a caller never builds an "in ()" without ids.
    QTest::addColumn<QList<int>>("portions");
    QTest::newRow("none") << 0 << QList<int>{};
    QTest::newRow("one") << 1 << QList<int>{1};
    QTest::newRow("a full portion") << 500 << QList<int>{500};
    QTest::newRow("one beyond") << 501 << QList<int>{500, 1};
    QTest::newRow("several") << 1200 << QList<int>{500, 500, 200};
}

void TestDb::idListsAreReadInPortions()
{
    QFETCH(int, count);
    QFETCH(QList<int>, portions);
    QList<int> ids;
    for (int i = 0; i < count; ++i)
        ids << 1000 + i;
    QList<int> sizes;
    QList<int> seen;
    // The callback receives the question marks and the matching parameters for one portion. Both
    // must have the same count, since the caller puts the marks into the SQL and binds the
    // parameters beside them.
    forIdPortions(ids, [&](const QString &marks, const QVariantList &params) {
        QCOMPARE(marks, sqlMarks(params.size()));
        QCOMPARE(marks.count(u'?'), params.size());
        sizes << int(params.size());
        for (const QVariant &id : params)
            seen << id.toInt();
    });
    QCOMPARE(sizes, portions);
    // The portions put together must give the ids in their first order, with none lost or repeated
    // at the borders between portions.
    QCOMPARE(seen, ids);
    QCOMPARE(sqlMarks(3), QStringLiteral("?, ?, ?"));
}

class TestSqlScript : public QObject
{
    Q_OBJECT

private slots:
    void splits();
};

// A semicolon ends a statement only outside of quotes and comments, and only while it is the
// terminator. The script has one in each of these places, plus a doubled apostrophe that must not
// end its text.
void TestSqlScript::splits()
{
    const QString script = QStringLiteral(
        "-- heading; with a semicolon\n"
        "create table A (X varchar(10));\n"
        "insert into A values ('a;b'); /* ; */ insert into A values ('it''s');\n"
        "COMMIT;\n"
        "SET TERM ^ ;\n"
        "create procedure P as begin insert into A values ('x'); end^\n"
        "SET TERM ; ^\n"
        "insert into A values ('z');\n");
    const QStringList s = splitSqlScript(script);
    // Five statements remain: the table, two inserts, the procedure and the last insert. COMMIT
    // and both SET TERM lines are not among them. Between the SET TERM lines "^" is the
    // terminator, so the semicolon inside the procedure stays part of its body.
    QCOMPARE(s.size(), 5);
    QCOMPARE(s[1], QStringLiteral("insert into A values ('a;b')"));
    QCOMPARE(s[2], QStringLiteral("insert into A values ('it''s')"));
    QCOMPARE(s[3], QStringLiteral("create procedure P as begin insert into A values ('x'); end"));
    QCOMPARE(s[4], QStringLiteral("insert into A values ('z')"));
}

// Stands in for the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name as a string, so it has to remain a slot called open
    // with one QUrl argument.
    void open(const QUrl &url) { urls << url; }
};

class TestDM1 : public QObject
{
    Q_OBJECT

private slots:
    void datumStrKurz_data();
    void datumStrKurz();
    void zeitStr_data();
    void zeitStr();
    void systemParameters();
    void openFile_data();
    void openFile();
    void openWebLinkWithoutScheme();
    void iconsAreRenamedThroughIBQIco();
    void manualOrderOfOneParentsChildren();
    void openAppointmentsOfWorkOrders();
};

void TestDM1::datumStrKurz_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("expected");
    // The result is year, month and day with two digits each and no separators, so 1 January 2030
    // becomes 300101 with its zeros kept.
    QTest::newRow("new year 2030") << QDate(2030, 1, 1) << "300101";
    QTest::newRow("december") << QDate(2026, 12, 10) << "261210";
}

void TestDM1::datumStrKurz()
{
    QFETCH(QDate, today);
    QFETCH(QString, expected);
    // DatumStrKurz takes no argument and reads the day from the clock, so the fixed clock has to
    // exist before the call.
    FixedClock clock(QDateTime(today, QTime(8, 0)));
    QCOMPARE(TDM1::DatumStrKurz(), expected);
}

void TestDM1::zeitStr_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full hour") << QTime(14, 0, 0, 0) << "14:0:0.0";
    // No part is filled up with zeros. The 70 after the point are 70 milliseconds, not seven
    // tenths of a second, so this text must not be read as a decimal fraction.
    QTest::newRow("no zero fill") << QTime(9, 5, 3, 70) << "9:5:3.70";
}

void TestDM1::zeitStr()
{
    QFETCH(QTime, now);
    QFETCH(QString, expected);
    FixedClock clock(QDateTime(QDate(2026, 12, 12), now));
    QCOMPARE(TDM1::ZeitStr(), expected);
}

void TestDM1::systemParameters()
{
    TestDatabase t;
    TDM1 dm(t.settings());
    QCOMPARE(dm.sysWert(56), QString("6"));
    QCOMPARE(dm.sysWert(10), QString());
    QCOMPARE(dm.sysWert(9999), QString());
    QCOMPARE(dm.IBQNNJ().size(), 2);
    QCOMPARE(dm.IBQNNJ().last()["NNJ_TEXT"].toString(), QString("Ja"));
    // Tests run in the C locale; the program's dates and numbers are German all the same.
    QCOMPARE(FmtSettings.toString(QDate(2026, 12, 10), QLocale::ShortFormat), QString("10.12.26"));
    QCOMPARE(FmtSettings.toString(2.5, 'f', 1), QString("2,5"));
}

void TestDM1::openFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty name") << "" << QStringList{};
    // The folder /tmp exists, so the message is about the file. In the next row the folder itself
    // does not exist, and the message must name that as the cause instead.
    QTest::newRow("missing file") << "/tmp/vexa-gibt-es-nicht.pdf" << QStringList{"Datei wurde nicht gefunden."};
    QTest::newRow("missing folder") << "/tmp/vexa-gibt-es-nicht/plan.pdf"
                                    << QStringList{"Verzeichnis wurde nicht gefunden."};
}

void TestDM1::openFile()
{
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    // The recorder has to be in place before OpenFile runs, because the messages it collects are
    // the only result the test can look at.
    MessageRecorder recorder;
    TDM1::OpenFile(name);
    QCOMPARE(recorder.texts(), expected);
}

// A web link without a scheme is a web address, not a file named "www.firma.de".
void TestDM1::openWebLinkWithoutScheme()
{
    UrlCatcher browser;
    // The handler takes over http addresses for the whole process, so no real browser starts. It
    // is removed right after the call, because it points to a local object that ends with this
    // function.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    MessageRecorder recorder;
    TDM1::OpenFile(QStringLiteral("www.firma.de"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(recorder.texts(), QStringList());
    QCOMPARE(browser.urls, QList<QUrl>{QUrl(QStringLiteral("http://www.firma.de"))});
}

void TestDM1::iconsAreRenamedThroughIBQIco()
{
    TestDatabase t;
    // The row is stored before TDM1 is created, because IBQIco is already open when the
    // constructor returns and is searched without being read again.
    t.db().exec("insert into IcoDaten (Ico_Id, Ico_FilId, Ico_Name) values (?, ?, ?)", {7, 7, "Standard"});
    TDM1 dm(t.settings());
    QVERIFY(dm.IBQIco.isOpen());
    QVERIFY(dm.IBQIco.locate("Ico_Id", 7));
    // The change applies to the row that locate has just made current, and post writes it. The
    // check then reads the table through the database connection and not through IBQIco, so it
    // sees what was really stored.
    dm.IBQIco.setValue("Ico_Name", QStringLiteral("Pumpe"));
    QVERIFY(dm.IBQIco.post());
    QCOMPARE(t.db().value("select Ico_Name from IcoDaten where Ico_Id = ?", {7}).toString(), QStringLiteral("Pumpe"));
}

// Groups 2, 3 and 4 are children of 1, and group 5 is a child of 2. Groups 2, 3 and 5 have an
// order row whose position equals their id, while 4 has none. Opening the children of 1 must give
// two rows and leave out the one of group 5.
void TestDM1::manualOrderOfOneParentsChildren()
{
    TestDatabase t;
    Db &db = t.db();
    for (int id : {2, 3, 4})
        db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId) values (?, ?)", {id, 1});
    db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId) values (?, ?)", {5, 2});
    for (int id : {2, 3, 5})
        db.exec("insert into IdxDaten (Idx_Id, Idx_AgrId, Idx_Pos) values (?, ?, ?)", {id, id, id});
    TDM1 dm(t.settings());
    QVERIFY(!dm.IBQIdx.isOpen());

    dm.openIdxOfChildren(1);
    QCOMPARE(dm.IBQIdx.rowCount(), 2);
    QVERIFY(!dm.IBQIdx.locate("Idx_AgrId", 5));
    QVERIFY(dm.IBQIdx.locate("Idx_AgrId", 3));
    dm.IBQIdx.setValue("Idx_Pos", 1);
    // The new position of group 3 has not been posted explicitly when the insert begins. The final
    // check for 3:1 makes sure that starting a new row does not lose it.
    QVERIFY(dm.IBQIdx.insert());
    dm.IBQIdx.setValue("Idx_Id", 4);
    dm.IBQIdx.setValue("Idx_AgrId", 4);
    dm.IBQIdx.setValue("Idx_Pos", 2);
    QVERIFY(dm.IBQIdx.post());
    const DbRows rows = db.rows("select Idx_AgrId, Idx_Pos from IdxDaten order by Idx_AgrId");
    QStringList order;
    for (const DbRow &r : rows)
        order << QString("%1:%2").arg(r.at(0).toInt()).arg(r.at(1).toInt());
    // Each entry is group:position. Group 3 moved to 1 and group 4 was added at 2, while group 2
    // and group 5, which has another parent, keep their positions.
    QCOMPARE(order, QStringList({"2:2", "3:1", "4:2", "5:5"}));
}

// Order 2 has status 4 and must not be listed. The other two come by start time, so order 3 of 12
// December stands before order 1 of 14 December. With the personnel number P1, only order 1 is
// left.
void TestDM1::openAppointmentsOfWorkOrders()
{
    TestDatabase t;
    Db &db = t.db();
    db.exec("insert into MabDaten (Mab_Id, Mab_Name, Mab_PerNr) values (?, ?, ?)", {1, "Meier", "P1"});
    db.exec("insert into MabDaten (Mab_Id, Mab_Name, Mab_PerNr) values (?, ?, ?)", {2, "Huber", "P2"});
    const QList<std::tuple<int, int, int, QDateTime>> orders = {
        {1, 2, 1, QDateTime(QDate(2026, 12, 14), QTime(8, 0))},
        {2, 4, 1, QDateTime(QDate(2026, 12, 13), QTime(8, 0))}, // done: not listed
        {3, 2, 2, QDateTime(QDate(2026, 12, 12), QTime(8, 0))},
    };
    // The id of the order also serves as the id of its appointment, which keeps the two tables
    // easy to match.
    for (const auto &[walId, status, mabId, start] : orders) {
        db.exec("insert into WalDaten (Wal_Id, Wal_Status) values (?, ?)", {walId, status});
        db.exec("insert into AbsDaten (Abs_Id, Abs_MabId, Abs_WalId, Abs_Start, Abs_Typ) values (?, ?, ?, ?, 15)",
                {walId, mabId, walId, start});
    }
    TDM1 dm(t.settings());
    QVERIFY(!dm.IBQAAbs.isOpen());

    dm.openAAbs();
    QCOMPARE(dm.IBQAAbs.rowCount(), 2);
    QCOMPARE(dm.IBQAAbs.value(0, "Wal_Id").toInt(), 3);
    QCOMPARE(dm.IBQAAbs.value(1, "Wal_Id").toInt(), 1);
    dm.openAAbs("P1");
    QCOMPARE(dm.IBQAAbs.rowCount(), 1);
    QCOMPARE(dm.IBQAAbs.value("Mab_Name").toString(), QStringLiteral("Meier"));
    // The list is for reading only, so its cells must not offer editing.
    QVERIFY(!(dm.IBQAAbs.flags(dm.IBQAAbs.index(0, 0)) & Qt::ItemIsEditable));
}

// ---------------------------------------------------------------------------------------

Q_DECLARE_METATYPE(ValueRange)

// Lines of an order: quantity and unit price.
using Lines = QList<std::pair<double, double>>;

// Checks that amounts are added exactly and rounded only when shown or asked for, half a cent away
// from zero.
class TestMoney : public QObject
{
    Q_OBJECT
private slots:
    // Qt runs init before every test and every data row. The number format is global, so it is set
    // here and not left to whatever another class did before.
    void init() { FmtSettings = QLocale(QLocale::German, QLocale::Germany); }
    void roundsOnce_data();
    void roundsOnce();
    void showsEverySumOfItsRanges_data();
    void showsEverySumOfItsRanges();
    void userFormat();
};

void TestMoney::roundsOnce_data()
{
    // Each line is a quantity and a unit price; the amount is their exact sum.
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("3 x 12,345 is 37,035") << Lines{{3, 12.345}} << qint64(3704);
    QTest::newRow("the order of 47,285")
        << Lines{{3, 12.345}, {1, 10.25}} << qint64(4729);
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 267. The decimal value the user meant is 2.675, and its half cent rounds up to 268.
    QTest::newRow("2,675 a hair below in binary") << Lines{{1, 2.675}} << qint64(268);
    QTest::newRow("1,5 x 0,35") << Lines{{1.5, 0.35}} << qint64(53);
    QTest::newRow("0,1 + 0,2") << Lines{{1, 0.1}, {1, 0.2}} << qint64(30);
    QTest::newRow("below half a cent") << Lines{{1, 0.0049}} << qint64(0);
    // Minus half a cent becomes -1 and not 0, so a credit has the same size as the charge it
    // cancels.
    QTest::newRow("half away from zero below 0") << Lines{{-1, 0.005}} << qint64(-1);
    QTest::newRow("a large order") << Lines{{250000, 99999.995}} << qint64(2499999875000);
}

void TestMoney::roundsOnce()
{
    // The alias Lines is needed here: the comma inside the pair type would otherwise split the
    // arguments of the macro.
    QFETCH(Lines, lines);
    QFETCH(qint64, cents);
    Money total;
    for (const auto &[anzahl, preis] : lines)
        total += Money::product(anzahl, preis);
    QCOMPARE(total.rounded(), cents);
}

void TestMoney::showsEverySumOfItsRanges_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QString>("text");
    const double top = ValueRanges::MengeMax;
    QTest::newRow("the largest price") << Lines{{1, top}} << "9.999.999.999.999,99";
    // Two lines of 1e13 make 2e13, or 2e19 millionths. A signed 64-bit number ends near 9.2e18, so
    // a sum kept in such a number would wrap over.
    QTest::newRow("past 2^63 millionths") << Lines{{1, 1e13}, {1, 1e13}} << "20.000.000.000.000,00";
    QTest::newRow("the largest quantity at the largest price")
        << Lines{{1e13, 1e13}} << "100.000.000.000.000.000.000.000.000,00";
    // 1,000 lines of 1e26 each add up to 1e29. A double has about 16 significant digits, so the
    // shown text also depends on the amount not being held in one.
    QTest::newRow("a thousand such lines") << Lines(1000, {1e13, 1e13})
                                           << "100.000.000.000.000.000.000.000.000.000,00";
    QTest::newRow("a credit") << Lines{{1, 5}, {-1, 1e13}} << "-9.999.999.999.995,00";
}

// No sum of accepted quantities and prices wraps over or loses a digit.
void TestMoney::showsEverySumOfItsRanges()
{
    QFETCH(Lines, lines);
    QFETCH(QString, text);
    Money total;
    for (const auto &[anzahl, preis] : lines)
        total += Money::product(anzahl, preis);
    QCOMPARE(total.text(), text);
    QCOMPARE(total.currencyText(), text + QStringLiteral("\u00a0€"));
}

void TestMoney::userFormat()
{
    // 3 x 12.345 is 37.035, and with 1,197.53 the sum is 1,234.565, which shows as 1.234,57. The
    // half cent survives the addition and is rounded only in the text.
    const Money amount = Money::product(3, 12.345) + Money::of(1197.53);
    QCOMPARE(amount.text(), QStringLiteral("1.234,57"));
    QCOMPARE(amount.currencyText(), QStringLiteral("1.234,57\u00a0€"));
    QCOMPARE(amount.currencyText(QStringLiteral("CHF")), QStringLiteral("1.234,57\u00a0CHF"));
    // The number of decimals can be chosen when the text is made. With three, the value 2.675 is
    // shown as it is, since a Money keeps more than whole cents.
    QCOMPARE(Money::of(2.675).text(3), QStringLiteral("2,675"));
    QVERIFY(Money::product(0, 12.5).isZero());
}

// Every number a window shows, in the user's format.
class TestNumberFormat : public QObject
{
    Q_OBJECT
private slots:
    void init() { FmtSettings = QLocale(QLocale::German, QLocale::Germany); }
    void german_data();
    void german();
};

void TestNumberFormat::german_data()
{
    QTest::addColumn<double>("wert");
    // The number of decimals to show; -1 means as many as the value itself has.
    QTest::addColumn<int>("stellen");
    QTest::addColumn<bool>("gruppiert");
    QTest::addColumn<QString>("text");
    QTest::newRow("stock of 4 in two decimals") << 4.0 << 2 << false << "4,00";
    QTest::newRow("no grouping where the format has none") << 1234.5 << 2 << false << "1234,50";
    QTest::newRow("grouped") << 1234.5 << 2 << true << "1.234,50";
    QTest::newRow("as many decimals as it has") << 0.005 << -1 << true << "0,005";
    // -0.001 rounds to zero in two decimals. The minus sign has to go with it, or the user would
    // see "-0,00".
    QTest::newRow("rounds to nothing without a sign") << -0.001 << 2 << false << "0,00";
    // This double is what remains of 64617.8 after adding up readings. Its last binary digits are
    // noise and must not appear when all decimals are asked for.
    QTest::newRow("a reading summed on the way") << 64617.799999999996 << -1 << true << "64.617,8";
    QTest::newRow("every decimal typed") << 1234567.891 << -1 << true << "1.234.567,891";
    QTest::newRow("1e15 in digits") << 1e15 << -1 << true << "1.000.000.000.000.000";
    QTest::newRow("beyond any column in digits") << 1.5e20 << -1 << true << "150.000.000.000.000.000.000";
    // Neighbouring doubles of this size lie about 4.3 billion apart, so their exact binary value
    // would fill the last places with meaningless digits. Zeros are expected there, and no
    // exponent.
    QTest::newRow("a value past a column in digits") << 3.0000000001e25 << -1 << true
                                                     << "30.000.000.001.000.000.000.000.000";
}

void TestNumberFormat::german()
{
    QFETCH(double, wert);
    QFETCH(int, stellen);
    QFETCH(bool, gruppiert);
    QFETCH(QString, text);
    QCOMPARE(formatZahl(wert, stellen, gruppiert), text);
}

// The ranges of entered numbers and the message a value beyond one gets.
class TestValueRanges : public QObject
{
    Q_OBJECT
private slots:
    void init() { FmtSettings = QLocale(QLocale::German, QLocale::Germany); }
    void refusal_data();
    void refusal();
    void wholeCounterValue_data();
    void wholeCounterValue();
    void typedNumber_data();
    void typedNumber();
    void everyNumericColumnRefusesWhatItCannotMean();
};

// Each row pairs a range with a value and the complete message. Bounds, grouping and decimals in
// the messages follow the German format, so init must have set it.
void TestValueRanges::refusal_data()
{
    QTest::addColumn<ValueRange>("bereich");
    QTest::addColumn<double>("wert");
    QTest::addColumn<QString>("meldung"); // empty: the value is taken
    QTest::addColumn<bool>("getippt"); // typed by the user rather than stored or computed
    const QString zaehler = QStringLiteral("Erlaubt sind Werte mit bis zu 2 Nachkommastellen von 0 bis 2.147.483.647.");
    const QString menge =
        QStringLiteral("Erlaubt sind Werte mit bis zu 2 Nachkommastellen größer als 0 und höchstens 9.999.999.999.999,99.");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const ValueRange z = ValueRanges::zaehlerstand();
    const ValueRange m = ValueRanges::menge();
    QTest::newRow("reading 0") << z << 0.0 << QString() << false;
    // The upper bound belongs to the range: 2,147,483,647 is accepted. For a quantity it is the
    // lower bound that is excluded, so 0 is refused with "größer als 0".
    QTest::newRow("reading at the INTEGER limit") << z << 2147483647.0 << QString() << false;
    QTest::newRow("reading 3e9") << z << 3e9
                                 << "Der Wert 3.000.000.000 im Feld <Zählerstand> ist nicht zulässig. " + zaehler << false;
    QTest::newRow("reading below 0") << z << -5.0 << "Der Wert -5 im Feld <Zählerstand> ist nicht zulässig. " + zaehler << false;
    QTest::newRow("reading past any column in digits")
        << z << 3.0000000001e25
        << "Der Wert 30.000.000.001.000.000.000.000.000 im Feld <Zählerstand> ist nicht zulässig. " + zaehler << false;
    // NaN cannot be printed as a value in a sentence, so it gets a message of its own, as infinity
    // does further down.
    QTest::newRow("reading no number") << z << nan << "Im Feld <Zählerstand> steht keine gültige Zahl. " + zaehler << false;
    QTest::newRow("quantity with decimals") << m << 2.5 << QString() << false;
    QTest::newRow("quantity at what the column shows") << m << 9999999999999.99 << QString() << false;
    QTest::newRow("quantity 0") << m << 0.0 << "Der Wert 0 im Feld <Menge> ist nicht zulässig. " + menge << false;
    QTest::newRow("quantity -4") << m << -4.0 << "Der Wert -4 im Feld <Menge> ist nicht zulässig. " + menge << false;
    QTest::newRow("quantity 1e15") << m << 1e15
                                   << "Der Wert 1.000.000.000.000.000 im Feld <Menge> ist nicht zulässig. " + menge << false;
    QTest::newRow("quantity 1e9 in the user's grouping")
        << ValueRanges::bestand(QStringLiteral("Bestand")) << -1e9
        << "Der Wert -1.000.000.000 im Feld <Bestand> ist nicht zulässig. Erlaubt sind Werte mit bis zu 2 Nachkommastellen von 0 bis "
           "9.999.999.999.999,99." << false;
    QTest::newRow("quantity infinite") << m << inf << "Im Feld <Menge> steht keine gültige Zahl. " + menge << false;
    // A typed value keeps to the decimals its field shows; a stored one keeps its own.
    const ValueRange anzahl{QStringLiteral("Anzahl"), 0, ValueRanges::MengeMax, false, 2};
    QTest::newRow("typed with a third decimal")
        << anzahl << 2.555
        << "Der Wert 2,555 im Feld <Anzahl> ist nicht zulässig. Erlaubt sind Werte mit bis zu 2 Nachkommastellen von 0 bis "
           "9.999.999.999.999,99." << true;
    QTest::newRow("stored with a third decimal") << anzahl << 2.555 << QString() << false;
    QTest::newRow("typed with the decimals shown") << anzahl << 2.55 << QString() << true;
    // This double is not exactly 1234567890123.45. The count of decimals has to work on the
    // decimal number it stands for, or a correctly typed value would be refused.
    QTest::newRow("typed large with the decimals shown") << anzahl << 1234567890123.45 << QString() << true;
    // 0.25 lies within 0 to 10 and is refused only for its second decimal. The message changes to
    // the singular, "einer Nachkommastelle".
    QTest::newRow("typed with one decimal where one is shown")
        << ValueRange{QStringLiteral("Tage"), 0, 10, false, 1} << 0.25
        << "Der Wert 0,25 im Feld <Tage> ist nicht zulässig. Erlaubt sind Werte mit einer Nachkommastelle von 0 bis 10." << true;
    QTest::newRow("typed fraction of a whole number")
        << ValueRanges::tage(QStringLiteral("Tage")) << 1.5
        << "Der Wert 1,5 im Feld <Tage> ist nicht zulässig. Erlaubt sind ganze Zahlen von 0 bis 36.500." << true;
}

void TestValueRanges::refusal()
{
    QFETCH(ValueRange, bereich);
    QFETCH(double, wert);
    QFETCH(bool, getippt);
    QFETCH(QString, meldung);
    QCOMPARE(getippt ? bereich.typedRefusal(wert) : bereich.refusal(wert), meldung);
    // contains must agree with refusal, so a caller may use either. Typed rows are left out,
    // because 2.555 lies inside its range and is still refused for its decimals when typed.
    if (!getippt)
        QCOMPARE(bereich.contains(wert), meldung.isEmpty());
}

void TestValueRanges::wholeCounterValue_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<QVariant>("ganz"); // invalid: the INTEGER counter columns cannot take it
    // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 would become 4. This differs from
    // Money, which rounds half away from zero.
    QTest::newRow("half to even") << 2.5 << QVariant(qint64(2));
    QTest::newRow("limit") << 2147483647.0 << QVariant(qint64(2147483647));
    // The limit applies after rounding: 2147483647.5 goes to 2147483648, which is one too many.
    // The value must give no result instead of being cut back to the limit.
    QTest::newRow("rounded past the limit") << 2147483647.5 << QVariant();
    QTest::newRow("3e9") << 3e9 << QVariant();
    // Converting a double this large to a 64-bit integer is undefined in C++, so the range has to
    // be judged before the conversion.
    QTest::newRow("1e300") << 1e300 << QVariant();
    QTest::newRow("lowest") << -2147483648.0 << QVariant(qint64(-2147483648LL));
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QVariant();
}

void TestValueRanges::wholeCounterValue()
{
    QFETCH(double, wert);
    QFETCH(QVariant, ganz);
    const std::optional<qint64> result = ValueRanges::ganzzahlig(wert);
    QCOMPARE(result ? QVariant(*result) : QVariant(), ganz);
}

void TestValueRanges::typedNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("wert"); // invalid: no number
    // A point followed by three digits groups thousands, so "2.500" is 2500 and "1.095" is 1095.
    // In "2.5" only one digit follows, and the point is read as a decimal point.
    QTest::newRow("grouped hours") << "2.500" << QVariant(2500.0);
    QTest::newRow("grouped days") << "1.095" << QVariant(1095.0);
    QTest::newRow("grouped millions") << "2.000.000.000" << QVariant(2e9);
    QTest::newRow("decimal comma") << " 2,5 " << QVariant(2.5);
    // Reading only turns text into a number. Whether 3,000,000,000 is allowed in a field is for
    // its range to decide, which can then give the proper message.
    QTest::newRow("past INTEGER") << "3000000000" << QVariant(3e9);
    QTest::newRow("exponent") << "1e308" << QVariant(1e308);
    QTest::newRow("decimal point") << "2.5" << QVariant(2.5);
    QTest::newRow("negative") << "-5" << QVariant(-5.0);
    QTest::newRow("empty") << "  " << QVariant();
    QTest::newRow("letters") << "zwei" << QVariant();
    QTest::newRow("trailing letters") << "12a" << QVariant();
}

void TestValueRanges::typedNumber()
{
    QFETCH(QString, text);
    QFETCH(QVariant, wert);
    const std::optional<double> gelesen = ValueRanges::lese(text);
    QCOMPARE(gelesen ? QVariant(*gelesen) : QVariant(), wert);
}

// Every numeric column of the schema, as the database describes it, refuses NaN, the
// infinities, a negative value where its range starts at 0 and the first value past its
// range, on every way a write takes (an insert that names its columns, a statement whose
// own description names them), with the German message naming the field.
void TestValueRanges::everyNumericColumnRefusesWhatItCannotMean()
{
    TestDatabase t;
    // Reads the columns from the system tables, so a new column is tested without being listed
    // here. System tables, views and computed columns are left out because a program does not
    // write to them. The names are trimmed since they can come padded with blanks.
    const DbRows columns = t.db().rows(
        "select trim(rf.rdb$relation_name), trim(rf.rdb$field_name), f.rdb$field_type, f.rdb$field_scale "
        "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
        "where r.rdb$system_flag = 0 and r.rdb$view_blr is null and f.rdb$field_type in (7, 8, 10, 16, 27) "
        "and f.rdb$computed_blr is null order by 1, 2");
    // If the query found nothing, the loop would not run and the test would pass without checking.
    // This bound and the one on checked at the end prevent that.
    QVERIFY(columns.size() > 100);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    int checked = 0;
    for (const DbRow &c : columns) {
        const QString table = c.at(0).toString();
        const QString column = c.at(1).toString();
        const int type = c.at(2).toInt();
        const bool ganz = type == 7 || type == 8 || type == 16;
        // Values of quantities, hours, costs and readings have their own range; every
        // floating-point column holds such a value.
        const std::optional<ValueRange> eigen = ValueRanges::ofColumn(column);
        // A floating-point column has no natural limit like an integer type, so it must have a
        // range defined for its name. A new one without it fails here, with the column named.
        if (!ganz)
            QVERIFY2(eigen, qPrintable(column + " has no range of its own"));
        const double typMax = type == 7 ? 32767.0 : 2147483647.0;
        // The limits of the type go in as bounds. For type 7 these are -32768 and 32767.
        const ValueRange bereich = ValueRanges::forColumn(column, -typMax - 1, typMax, ganz);
        QList<double> werte{nan, inf, -inf};
        // -1 is tried only where the range starts at 0. Other columns may hold negative values,
        // and there it would rightly be stored.
        if (bereich.min == 0)
            werte << -1.0;
        if (ganz || eigen)
            werte << bereich.max + 1;
        for (const double wert : werte) {
            const QString was = table + "." + column + " = " + QString::number(wert);
            for (const bool benannt : {true, false}) {
                try {
                    // Every attempt gets a transaction of its own, because the expected error ends
                    // it and rolls it back.
                    t.db().transaction([&](Tx &tx) {
                        if (benannt)
                            tx.insert(table, {column}, {wert});
                        else
                            tx.exec("update " + table + " set " + column + " = ? where 1 = 0", {wert});
                    });
                    QFAIL(qPrintable(was + " was taken"));
                } catch (const DbError &e) {
                    QVERIFY2(e.namesField(), qPrintable(was + ": " + e.message()));
                    QCOMPARE(e.field(), column.toUpper());
                    // The message from the write must be the same text that the range gives when
                    // asked directly, so the user reads one wording for the same mistake.
                    QCOMPARE(e.message(), bereich.refusal(wert));
                }
                ++checked;
            }
        }
    }
    // More than 100 columns with at least three values and two ways each give at least 606 checks,
    // so the bound of 500 leaves a little room.
    QVERIFY(checked > 500);
}

// What German users type as a date, read by the one rule; and how a date is written.
class TestDateText : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("withTime");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime none;
        const auto at = [](int y, int m, int d, QTime t = QTime(0, 0)) { return QDateTime(QDate(y, m, d), t); };
        QTest::newRow("short") << "8.12.26" << false << at(2026, 12, 8);
        QTest::newRow("two-digit day and month") << "08.12.26" << false << at(2026, 12, 8);
        QTest::newRow("four-digit year") << "08.12.2026" << false << at(2026, 12, 8);
        // Without a year, the year comes from the date given to read as today, here 16 December
        // 2026. The 8th is already past by then, yet it stays in 2026.
        QTest::newRow("this year") << "8.12." << false << at(2026, 12, 8);
        QTest::newRow("this year, no dot") << "8.12" << false << at(2026, 12, 8);
        QTest::newRow("blanks around") << " 8.12.26 " << false << at(2026, 12, 8);
        QTest::newRow("six digits") << "081226" << false << at(2026, 12, 8);
        QTest::newRow("eight digits") << "08122026" << false << at(2026, 12, 8);
        QTest::newRow("ISO") << "2027-08-18" << false << at(2027, 8, 18);
        // Two digits of a year are read in a window around today. From 2026, 75 means 2075, which
        // is 49 years ahead, while 76 would be 50 years ahead and therefore means 1976.
        QTest::newRow("49 years ahead") << "1.1.75" << false << at(2075, 1, 1);
        QTest::newRow("50 years back") << "1.1.76" << false << at(1976, 1, 1);
        QTest::newRow("last century, four digits") << "1.1.1926" << false << at(1926, 1, 1);
        QTest::newRow("with time") << "04.01.2027 08:30" << true << at(2027, 1, 4, QTime(8, 30));
        QTest::newRow("short with time") << "4.1.27 8:30" << true << at(2027, 1, 4, QTime(8, 30));
        // A time in a field that takes only a date makes the whole text invalid. It is not dropped
        // silently, since the user would believe it was stored.
        QTest::newRow("time where none is taken") << "04.01.2027 08:30" << false << none;
        QTest::newRow("no such day") << "31.02.26" << false << none;
        QTest::newRow("no such month") << "8.13.26" << false << none;
        QTest::newRow("three-digit year") << "8.12.202" << false << none;
        QTest::newRow("day only") << "8" << false << none;
        QTest::newRow("letters") << "morgen" << false << none;
        QTest::newRow("time beyond the day") << "8.12.26 25:00" << true << none;
        QTest::newRow("empty") << "" << false << none;
    }

    void read()
    {
        QFETCH(QString, typed);
        QFETCH(bool, withTime);
        QFETCH(QDateTime, expected);
        // Today is passed in as a fixed date, so the rows about this year and the century do not
        // change with the day the tests run.
        const std::optional<QDateTime> read = DateText::read(typed, withTime, QDate(2026, 12, 16));
        QCOMPARE(read.value_or(QDateTime()), expected);
    }

    // What the program writes it reads back as the same date, in every year a site holds.
    void writtenReadsBack_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::newRow("today") << QDateTime(QDate(2026, 12, 16), QTime(0, 0));
        // This date needs four digits when written. As "08.12.26" it would be read back as 2026;
        // in the same way 2099 in the next row would turn into 1999.
        QTest::newRow("last century") << QDateTime(QDate(1926, 12, 8), QTime(0, 0));
        QTest::newRow("far ahead") << QDateTime(QDate(2099, 1, 31), QTime(0, 0));
        QTest::newRow("with time") << QDateTime(QDate(2027, 1, 4), QTime(8, 30));
    }

    void writtenReadsBack()
    {
        QFETCH(QDateTime, moment);
        // Midnight is written as a date without a time. The text is still read back with times
        // allowed, so that setting has to accept a plain date too.
        const QString text = DateText::of(moment, moment.time() != QTime(0, 0));
        QCOMPARE(text.left(10), moment.date().toString("dd.MM.yyyy"));
        QCOMPARE(DateText::read(text, true, QDate(2026, 12, 16)).value_or(QDateTime()), moment);
        QCOMPARE(DateText::of(QVariant(moment.date())), moment.date().toString("dd.MM.yyyy"));
        QCOMPARE(DateText::of(QVariant()), QString());
    }
};

// A test class runs only if it is listed here. The moc file is included after it because classes
// with Q_OBJECT in a source file need their generated code in the same unit.
VEXA_TEST_MAIN(TestDb, TestSqlScript, TestDM1, TestMoney, TestNumberFormat, TestValueRanges, TestDateText)
#include "tst_data.moc"
