#pragma once

// The completion cases that the work-order editor and the batch acknowledgement share. A row
// is a task as generation left it for a planned order (intervals of 20 days and 500 h), the
// order's due date, execution and reading, another workstation's move of the task while the
// order is saved done, and the task's last values afterwards; its next values are always the
// last ones plus the interval. The item has no counter of its own, so the order's reading
// is the one that counts. The clock stands at 28.06.2024 12:00.

#include "OtherWorkstation.h"
#include "TestDatabase.h"
#include "WorkOrderEdit.h"

#include <QTest>

#include <memory>

namespace CompletionCases {

inline QDateTime am(int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(2024, m, d), QTime(h, min));
}

inline const QDateTime Jetzt = am(6, 28, 12);
constexpr int Tage = 20;
constexpr int Stunden = 500;

inline void rows()
{
    QTest::addColumn<QString>("p40");
    QTest::addColumn<int>("typ");
    QTest::addColumn<QVariant>("lastStd");
    QTest::addColumn<QDateTime>("lastDate");
    QTest::addColumn<QDateTime>("soll");
    QTest::addColumn<QVariant>("sollStd"); // the counter value generation wrote for the order
    QTest::addColumn<QDateTime>("ist");
    QTest::addColumn<QVariant>("reading");
    QTest::addColumn<QVariant>("meanwhile"); // another workstation's new last value
    QTest::addColumn<QVariant>("expStd");
    QTest::addColumn<QDateTime>("expDate");

    const QVariant keiner;
    const QDateTime ohne;
    QTest::newRow("time, early: the due date generation gave")
        << "1" << 2 << keiner << am(4, 9) << am(4, 9) << keiner << am(4, 5, 9) << keiner << keiner << keiner
        << am(4, 5, 9);
    QTest::newRow("time, late") << "1" << 2 << keiner << am(4, 9) << am(4, 9) << keiner << am(4, 12, 10) << keiner
                                << keiner << keiner << am(4, 12, 10);
    QTest::newRow("time, static") << "0" << 2 << keiner << am(4, 9) << am(4, 9) << keiner << am(4, 5, 9) << keiner
                                  << keiner << keiner << am(4, 9);
    QTest::newRow("time, older catch-up order after a newer one")
        << "1" << 2 << keiner << am(4, 29) << am(4, 9) << keiner << am(4, 10) << keiner << keiner << keiner
        << am(4, 29);
    QTest::newRow("time, older catch-up order executed after the newer one's due date")
        << "1" << 2 << keiner << am(4, 29) << am(4, 9) << keiner << am(5, 2, 8) << keiner << keiner << keiner
        << am(5, 2, 8);
    QTest::newRow("time, moved meanwhile by another workstation")
        << "1" << 2 << keiner << am(4, 9) << am(4, 9) << keiner << am(4, 5, 9) << keiner << QVariant(am(4, 20))
        << keiner << am(4, 20);
    QTest::newRow("hours, reading with a fraction") << "1" << 1 << QVariant(63000) << ohne << am(6, 20) << keiner
                                                   << am(6, 27, 10) << QVariant(63597.3) << keiner
                                                   << QVariant(63597) << ohne;
    QTest::newRow("hours, fraction to the nearest") << "1" << 1 << QVariant(1000) << ohne << am(6, 20) << keiner
                                                   << am(6, 27, 10) << QVariant(1180.7) << keiner
                                                   << QVariant(1181) << ohne;
    QTest::newRow("hours, static") << "0" << 1 << QVariant(1000) << ohne << am(6, 20) << QVariant(1000)
                                   << am(6, 27, 10) << QVariant(1180.7) << keiner << QVariant(1000) << ohne;
    // Catch-up generation wrote the due reading ahead of the item's reading (within the
    // warning window): the order done before that reading still moves the task.
    QTest::newRow("hours, early: the due reading generation gave")
        << "1" << 1 << QVariant(1500) << ohne << am(6, 20) << QVariant(1500) << am(6, 27, 10) << QVariant(1480.4)
        << keiner << QVariant(1480) << ohne;
    QTest::newRow("hours, older catch-up order after a newer one")
        << "1" << 1 << QVariant(1700) << ohne << am(6, 20) << QVariant(1200) << am(6, 27, 10) << QVariant(1150.0)
        << keiner << QVariant(1700) << ohne;
    QTest::newRow("hours, older order after a newer one, past its own due reading")
        << "1" << 1 << QVariant(1700) << ohne << am(6, 20) << QVariant(1200) << am(6, 27, 10) << QVariant(1250.0)
        << keiner << QVariant(1700) << ohne;
    QTest::newRow("hours, moved meanwhile by another workstation")
        << "1" << 1 << QVariant(1500) << ohne << am(6, 20) << QVariant(1500) << am(6, 27, 10) << QVariant(1480.0)
        << QVariant(1600) << QVariant(1600) << ohne;
    QTest::newRow("hours, no reading") << "1" << 1 << QVariant(700) << ohne << am(6, 20) << QVariant(700)
                                       << am(6, 27, 10) << keiner << keiner << QVariant(700) << ohne;
    QTest::newRow("both, early: the due point generation gave")
        << "1" << 3 << QVariant(1200) << am(4, 9) << am(4, 9) << QVariant(1200) << am(4, 5, 9) << QVariant(1180.4)
        << keiner << QVariant(1180) << am(4, 9);
    QTest::newRow("both, older order after a newer one")
        << "1" << 3 << QVariant(1700) << am(4, 29) << am(4, 9) << QVariant(1200) << am(4, 10) << QVariant(1250.0)
        << keiner << QVariant(1700) << am(4, 29);
}

// The site of the current row: an item without counter, staff member "Meier" with time
// capture, the task and its planned order.
class Fall
{
public:
    Fall()
    {
        QFETCH(int, typ);
        QFETCH(QVariant, lastStd);
        QFETCH(QDateTime, lastDate);
        QFETCH(QDateTime, soll);
        QFETCH(QVariant, sollStd);
        QFETCH(QDateTime, ist);
        QFETCH(QVariant, reading);
        Db &d = db();
        const int agrId = insertRow(d, "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr"},
                                    {1, "Kompressor", "KO-1"});
        mabId = insertRow(d, "MabDaten", {"Mab_Name", "Mab_StdErfass"}, {"Meier", 1});
        m_watId = insertRow(d, "WatDaten",
                            {"Wat_Bezeichnung", "Wat_AgrId", "Wat_IntvTyp", "Wat_IntvZeit", "Wat_IntvStd",
                             "Wat_LWartStd", "Wat_NWartStd", "Wat_LWartDatum", "Wat_NWartDatum"},
                            {"Druckprüfung", agrId, typ, Tage, Stunden, lastStd, naechster(lastStd),
                             datum(lastDate), datum(naechster(lastDate))});
        walId = insertRow(d, "WalDaten",
                          {"Wal_WatId", "Wal_AgrId", "Wal_Status", "Wal_Herkunft", "Wal_SollDatum", "Wal_SollZaehler",
                           "Wal_IstDatum", "Wal_MabId", "Wal_Zaehlerstand", "Wal_Bezeichnung", "Wal_Referenz"},
                          {m_watId, agrId, 2, 1, soll, sollStd, ist, mabId, reading, "Druckprüfung", "2024-0584"});
    }

    Db &db() { return m_tdb.db(); }

    WorkOrderSettings settings()
    {
        QFETCH(QString, p40);
        for (const auto &[id, wert] : {std::pair{40, p40}, std::pair{42, QStringLiteral("1")}}) {
            db().exec("delete from SysDaten where Sys_Id = ?", {id});
            db().exec("insert into SysDaten (Sys_Id, Sys_ParWert) values (?, ?)", {id, wert});
        }
        return WorkOrderSettings::fromDb(db(), false);
    }

    // Another workstation's move of the task, when the row has one: its transaction holds
    // the task's row until a moment after this workstation went ahead.
    std::unique_ptr<OtherWorkstation> inzwischen()
    {
        QFETCH(QVariant, meanwhile);
        if (!meanwhile.isValid())
            return nullptr;
        const int watId = m_watId;
        return std::make_unique<OtherWorkstation>(m_tdb, [meanwhile, watId](Tx &tx) {
            if (meanwhile.typeId() == QMetaType::QDateTime)
                tx.exec("update WatDaten set Wat_LWartDatum = ?, Wat_NWartDatum = ? where Wat_Id = ?",
                        {meanwhile, meanwhile.toDateTime().addDays(Tage), watId});
            else
                tx.exec("update WatDaten set Wat_LWartStd = ?, Wat_NWartStd = ? where Wat_Id = ?",
                        {meanwhile, meanwhile.toInt() + Stunden, watId});
        });
    }

    // The order is done with its reading as entered; the task holds the expected values.
    void pruefen()
    {
        QFETCH(QVariant, reading);
        QFETCH(QVariant, expStd);
        QFETCH(QDateTime, expDate);
        const DbRow wal = *db().row("select Wal_Status, Wal_Zaehlerstand from WalDaten where Wal_Id = ?", {walId});
        QCOMPARE(wal["Wal_Status"].toInt(), int(StatusErledigt));
        QCOMPARE(zahl(wal["Wal_Zaehlerstand"]), zahl(reading));
        const DbRow wat = *db().row("select * from WatDaten where Wat_Id = ?", {m_watId});
        QCOMPARE(ganz(wat["Wat_LWartStd"]), ganz(expStd));
        QCOMPARE(ganz(wat["Wat_NWartStd"]), ganz(naechster(expStd)));
        QCOMPARE(wat["Wat_LWartDatum"].toDateTime(), expDate);
        QCOMPARE(wat["Wat_NWartDatum"].toDateTime(), naechster(expDate));
    }

    int walId = 0;
    int mabId = 0;

private:
    static QVariant naechster(const QVariant &stand)
    {
        return stand.isValid() ? QVariant(stand.toInt() + Stunden) : QVariant();
    }
    static QDateTime naechster(const QDateTime &datum)
    {
        return datum.isValid() ? datum.addDays(Tage) : QDateTime();
    }
    static QVariant datum(const QDateTime &d) { return d.isValid() ? QVariant(d) : QVariant(); }
    static QVariant ganz(const QVariant &v) { return isNullValue(v) ? QVariant() : QVariant(v.toLongLong()); }
    static QVariant zahl(const QVariant &v) { return isNullValue(v) ? QVariant() : QVariant(v.toDouble()); }

    TestDatabase m_tdb;
    int m_watId = 0;
};

} // namespace CompletionCases
