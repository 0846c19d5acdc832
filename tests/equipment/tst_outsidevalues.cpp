// Values past the ranges the program keeps reach the database from outside: a counter
// collector, an import, a time before the range was kept. One such stored value must not
// keep any operation from creating its rows: each succeeds with the value counted as none.
// Only generation may pass over a task, naming the task and the field as the window shows
// it, and the editor of an order may refuse a value the order itself holds, naming the
// field. The columns are those the range table knows, found in the demo site's schema;
// every stored row of one column at a time holds a value past its range, written by SQL
// as a collector does.

#include "CounterReadings.h"
#include "DeliveryReceipt.h"
#include "DmArtDb.h"
#include "DmWatDb.h"
#include "FixedClock.h"
#include "LifeRecord.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ValueRanges.h"
#include "WalGenEngine.h"
#include "WalOverviewData.h"
#include "WorkOrderCodes.h"
#include "WorkOrderEdit.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <limits>

namespace {

// A column the range table knows, with what its type holds.
struct RangedColumn
{
    QString table;
    QString column;
    bool text = false;
    double typeMin = -std::numeric_limits<double>::max();
    double typeMax = std::numeric_limits<double>::max();
};

// The type's bounds from the catalogue: field type and scale.
RangedColumn rangedColumn(const DbRow &r)
{
    RangedColumn c{r.at(0).toString(), r.at(1).toString()};
    const int type = r.at(2).toInt();
    const double scale = std::pow(10.0, r.at(3).toInt());
    const auto whole = [&](double max) {
        c.typeMin = -max * scale;
        c.typeMax = max * scale;
    };
    switch (type) {
    case 7: whole(32767); break;
    case 8: whole(2147483647.0); break;
    case 16: whole(9.2e18); break;
    case 10: whole(3.4e38); break;
    case 14:
    case 37: c.text = true; break;
    default: break;
    }
    return c;
}

QList<RangedColumn> rangedColumns(Db &db)
{
    QList<RangedColumn> list;
    for (const DbRow &r : db.rows(
             "select trim(rf.rdb$relation_name), trim(rf.rdb$field_name), f.rdb$field_type, f.rdb$field_scale "
             "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
             "join rdb$relations t on t.rdb$relation_name = rf.rdb$relation_name "
             "where coalesce(t.rdb$system_flag, 0) = 0 and t.rdb$view_blr is null "
             "order by 1, 2"))
        if (ValueRanges::ofColumn(r.at(1).toString()))
            list << rangedColumn(r);
    return list;
}

// A value past the column's range that its type can hold: above the range where it can,
// else below.
double outsideValue(const RangedColumn &c)
{
    const ValueRange range = *ValueRanges::ofColumn(c.column);
    const double above = range.max * 10 + 1;
    if (c.text || above <= c.typeMax)
        return above;
    return range.min - 1;
}

// Whether a refusal speaks of a field as the windows name them, not of a column.
bool namesAField(const QString &text)
{
    static const QRegularExpression column(QStringLiteral("\\b[A-Z]{3}_[A-Z0-9]+\\b"));
    return text.contains(QRegularExpression(QStringLiteral("<[^<>]+>"))) && !column.match(text).hasMatch();
}

} // namespace

Q_DECLARE_METATYPE(RangedColumn)

class TestOutsideValues : public QObject
{
    Q_OBJECT

private slots:
    void everyOperationCreatesItsRows_data();
    void everyOperationCreatesItsRows();
};

void TestOutsideValues::everyOperationCreatesItsRows_data()
{
    QTest::addColumn<RangedColumn>("column");
    QTemporaryDir dir;
    const QString path = copyOfDemoDatabase(dir);
    QVERIFY(!path.isEmpty());
    Db db(DbSettings{path});
    const QList<RangedColumn> columns = rangedColumns(db);
    QVERIFY(columns.size() > 40);
    for (const RangedColumn &c : columns)
        QTest::newRow(qPrintable(c.table + "." + c.column)) << c;
}

void TestOutsideValues::everyOperationCreatesItsRows()
{
    QFETCH(RangedColumn, column);
    FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    QTemporaryDir dir;
    const QString path = copyOfDemoDatabase(dir);
    QVERIFY(!path.isEmpty());
    Db db(DbSettings{path});
    const double outside = outsideValue(column);
    // As a collector writes it: the cast keeps the value from the data layer's range.
    if (column.text)
        db.exec("update " + column.table + " set " + column.column + " = ?", {QString::number(outside, 'f', 0)});
    else
        db.exec("update " + column.table + " set " + column.column + " = cast(? as double precision)", {outside});

    // The rows stored before, by their key (the table's prefix and "_Id"; else by the value
    // itself, which then only tells rows past the range).
    const QString key = db.value("select count(*) from rdb$relation_fields where rdb$relation_name = ? and "
                                 "rdb$field_name = ?",
                                 {column.table, column.table.left(3) + "_ID"})
                                .toInt()
                            ? column.table.left(3) + "_ID"
                            : QStringLiteral("null");
    QSet<QString> before;
    for (const DbRow &r : db.rows("select " + key + " from " + column.table))
        before << r.at(0).toString();

    MessageRecorder messages;
    TDBWat wat(db);
    TDBArt art(db);
    QStringList faults;
    // `row`: the operation shows the stored row, so that a refusal naming the field names
    // the row too (the order open in its editor).
    const auto run = [&](const QString &operation, const std::function<void()> &work, bool row = false) {
        messages.messages.clear();
        QStringList refusals;
        try {
            work();
        } catch (const DbError &e) {
            refusals << e.message();
        }
        // Questions on the way (open instructions) are answered.
        for (const Message &m : messages.messages)
            if (m.type == MsgType::Error)
                refusals << m.text;
        for (const QString &refusal : std::as_const(refusals))
            if (!row || !namesAField(refusal))
                faults << operation + ": " + refusal;
    };

    const int agrId = db.value("select first 1 Zwn_AgrId from ZwnDaten order by Zwn_Id").toInt();
    QVERIFY(agrId > 0);
    run("Generierung", [&] {
        WalGenAuftrag auftrag{QDate(2027, 3, 31)};
        for (const DbRow &r : db.rows("select Abt_Id from AbtDaten"))
            auftrag.abteilungen << r.at(0).toInt();
        auftrag.abteilungen << 0;
        const WalGenErgebnis e = WalGenEngine(db).run(auftrag);
        if (!e.abgeschlossen)
            faults << "Generierung: " + e.fehler;
        for (const WalGenUebersprungen &u : e.uebersprungen)
            if (!namesAField(u.grund) || u.wartung.isEmpty())
                faults << "Generierung: " + u.wartung + ": " + u.grund;
    });
    run("Störung", [&] { WalOverviewData(db).neueStoerung(wat, agrId, WalFilter{}); });
    run("Lebenslauf", [&] { LifeRecord::neuerEintrag(db, wat, agrId, HerkunftManuell, Clock::now()); });
    run("Zählerstand", [&] {
        ZaehlwertEingabe eingabe;
        eingabe.absDelta = 5;
        eingabe.datum = Clock::now();
        CounterReadings(db).ZaehlwertSpeichern(agrId, eingabe);
    });
    run("Abschluss", [&] {
        const int walId = db.value("select first 1 Wal_Id from WalDaten where Wal_WatId > 0 and Wal_Status < ? "
                                   "order by Wal_Id",
                                   {int(StatusErledigt)})
                              .toInt();
        QVERIFY(walId > 0);
        WorkOrderEdit edit(db, wat, WorkOrderKind::Wartung, WorkOrderSettings::fromDb(db, false, 0));
        QVERIFY(edit.LadeDaten(walId));
        edit.setValue("Wal_IstDatum", Clock::now());
        edit.statusGewaehlt(StatusErledigt);
        edit.Speichern(false);
    }, column.table == QLatin1String("WALDATEN"));
    const int lasId = db.value("select first 1 Las_Id from LasDaten order by Las_Id").toInt();
    run("Buchung", [&] { art.LagBuchen(1, lasId, -1, QStringLiteral("Zugang")); });
    const DbRow artikel = *db.row("select first 1 Lag_ArtId from LagDaten join LasDaten on Las_LagId = Lag_Id "
                                  "where Las_Id = ?",
                                  {lasId});
    const int konId = db.value("select first 1 Kon_Id from KonDaten order by Kon_Id").toInt();
    OrderResult order;
    run("Bestellung", [&] { order = art.ArtBestellen(konId, artikel.at(0).toInt(), 2); });
    run("Lieferung", [&] {
        QList<DeliveryLine> lines;
        for (const DbRow &r : db.rows("select Bat_Id, Bat_ArtId from BatDaten where Bat_BstId = ?", {order.bstId}))
            lines << DeliveryLine{r.at(0).toInt(), r.at(1).toInt(), 2, 0, 2, std::nullopt};
        QVERIFY(!lines.isEmpty());
        DeliveryReceipt(db, order.bstId, QStringLiteral("B-1")).save(lines, {});
    });
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

    // No row took the value over, nor any other past the range.
    const ValueRange range = *ValueRanges::ofColumn(column.column);
    for (const DbRow &r : db.rows("select " + key + ", " + column.column + " from " + column.table)) {
        const QVariant v = r.at(1);
        if (v.isNull() || v.toString().trimmed().isEmpty() || range.contains(v.toDouble()))
            continue;
        QVERIFY2(before.contains(r.at(0).toString()) && v.toDouble() == outside,
                 qPrintable(column.table + " " + r.at(0).toString() + ": " + v.toString()));
    }
}

VEXA_TEST_MAIN(TestOutsideValues)

#include "tst_outsidevalues.moc"
