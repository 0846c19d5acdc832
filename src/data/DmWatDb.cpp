#include "DmWatDb.h"

#include "Clock.h"
#include "DmMabDb.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "SqlInList.h"
#include "ValueRanges.h"

#include <algorithm>

TDBWat *DBWat = nullptr;

namespace {

TableSpec namedList(const QString &prefix, const QString &select)
{
    return TableSpec::withProcedure(prefix + "Daten", prefix + "_Id", select, prefix.toUpper() + "_NEU",
                                    prefix + "_Bezeichnung");
}

TableSpec numbered(const QString &prefix, const QString &select)
{
    return TableSpec::withGenerator(prefix + "Daten", prefix + "_Id", select);
}

TableSpec windowKeyed(const QString &prefix, const QString &select)
{
    return TableSpec::keyedByWindow(prefix + "Daten", prefix + "_Id", select);
}

QString allOf(const QString &prefix)
{
    return "select * from " + prefix + "Daten";
}

QString noneOf(const QString &prefix)
{
    return TableSpec::noRows(prefix + "Daten", prefix + "_Id");
}

bool isSet(const QVariant &id)
{
    return !id.isNull() && id.toInt() > 0;
}

// ---------------------------------------------------------------------------------------
// References

QString formatReference(const QString &prefix, qint64 number)
{
    return prefix
           + (number < 10000 ? QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')) : QString::number(number));
}

// The number that the leading digits of the text stand for; 0 when there are none.
qint64 leadingNumber(QStringView text)
{
    qsizetype digits = 0;
    while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9')
        ++digits;
    bool ok = false;
    const qint64 n = text.left(digits).toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

// The highest number among the stored references of the year, compared as numbers: in
// text order "2026-9999" would follow "2026-10000".
qint64 highestStored(Tx &tx, const QString &prefix)
{
    qint64 highest = 0;
    for (const DbRow &r : tx.rows("select Wal_Referenz from WalDaten where Wal_Referenz starting with ?", {prefix}))
        highest = std::max(highest, leadingNumber(QStringView(r.at(0).toString()).mid(prefix.size())));
    return highest;
}

// The number after `last`, stored as the year's counter. A reference stored without the
// counter (imported rows) that the number would meet makes the counter jump past the
// stored ones.
qint64 storeNext(Tx &tx, int jahr, const QString &prefix, qint64 last)
{
    qint64 number = last + 1;
    if (tx.value("select count(*) from WalDaten where Wal_Referenz = ?", {formatReference(prefix, number)}).toInt() > 0)
        number = std::max(number, highestStored(tx, prefix) + 1);
    tx.exec("update WrfDaten set Wrf_Nummer = ? where Wrf_Jahr = ?", {number, jahr});
    return number;
}

// The year's counter row holds the last number drawn. Locking it makes a second
// workstation wait until this transaction ends and then read the number drawn here, so no
// number is drawn twice. The first draw of a year starts after the references already
// stored.
qint64 drawNumber(Tx &tx, int jahr)
{
    const QString prefix = QString::number(jahr) + "-";
    const auto counter = tx.row("select Wrf_Nummer from WrfDaten where Wrf_Jahr = ? with lock", {jahr});
    if (!counter) {
        const qint64 number = highestStored(tx, prefix) + 1;
        tx.exec("insert into WrfDaten (Wrf_Jahr, Wrf_Nummer) values (?, ?)", {jahr, number});
        return number;
    }
    return storeNext(tx, jahr, prefix, counter->at(0).toLongLong());
}

QString drawReference(Tx &tx, int jahr)
{
    return formatReference(QString::number(jahr) + "-", drawNumber(tx, jahr));
}

// ---------------------------------------------------------------------------------------
// Work-order creation

// Driven by the task's orders: a join lets the server start from the staff members and
// read every order of each.
const QString LetzterMaSql = QStringLiteral(
    "select first 1 w.Wal_MabId from WalDaten w where w.Wal_WatId = ? and exists "
    "(select 1 from MabDaten m where m.Mab_Id = w.Wal_MabId and m.Mab_StdErfass = ?) order by w.Wal_Id desc");

// The task's own number of days; empty, not a number or negative means the default.
int allowedDays(const QVariant &taskDays, int defaultDays)
{
    bool ok = false;
    const int days = taskDays.toString().trimmed().toInt(&ok);
    return ok && days >= 0 ? days : defaultDays;
}

// The task with its hourly rate.
const QString TaskSql =
    QStringLiteral("select w.*, s.Sts_Ansatz from WatDaten w left join StsDaten s on s.Sts_Id = w.Wat_StsId where ");

// The planned spare parts with their prices, led by the task's index; a condition on the
// article would lead the server through every planned part of the site. Their order is
// PartsOrder.
const QString SparePartsSql =
    QStringLiteral("select r.Wer_WatId, r.Wer_ArtId, r.Wer_Anzahl, a.Art_PreisEinheit, r.Wer_Id from WerDaten r "
                   "left join ArtDaten a on a.Art_Id = r.Wer_ArtId where ");
const QList<int> PartsOrder{0, 4};

const QString InstructionsSql =
    QStringLiteral("select Waa_WatId, Waa_Nummer, Waa_Bezeichnung, Waa_InfoDatei, Waa_Id from WaaDaten where ");
const QList<int> InstructionsOrder{0, 1, 4};

// The rows of tasks in the order of their index: by the columns given, a null first as the
// engine orders it. Sorted here, as for a list of tasks the engine would give that order by
// walking the whole index.
DbRows inIndexOrder(DbRows rows, const QList<int> &columns)
{
    std::stable_sort(rows.begin(), rows.end(), [&](const DbRow &a, const DbRow &b) {
        for (const int c : columns) {
            const QVariant x = a.at(c);
            const QVariant y = b.at(c);
            if (x.isNull() != y.isNull())
                return x.isNull();
            if (!x.isNull() && x.toLongLong() != y.toLongLong())
                return x.toLongLong() < y.toLongLong();
        }
        return false;
    });
    return rows;
}

// The latest reading of each item: the latest date, a reading without date before any
// dated one, the later entry among readings of one date.
const QString ReadingsSql = QStringLiteral(
    "select Zwn_AgrId, Zwn_Zaehler from (select Zwn_AgrId, Zwn_Zaehler, row_number() over (partition by Zwn_AgrId "
    "order by Zwn_Datum desc nulls last, Zwn_Id desc) as Folge from ZwnDaten where ");

// Copies the task's planned spare parts to the order and returns what the priced ones cost.
double copySpareParts(Tx &tx, const DbRows &parts, int walId)
{
    double costs = 0;
    for (const DbRow &part : parts) {
        if (part["Wer_ArtId"].toInt() <= 0)
            continue;
        const QVariant price = ValueRanges::gespeichert("Art_PreisEinheit", part["Art_PreisEinheit"]);
        const QVariant anzahl = ValueRanges::gespeichert("Wer_Anzahl", part["Wer_Anzahl"]);
        if (!price.isNull())
            costs += anzahl.toDouble() * price.toDouble();
        tx.exec("insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId, Ers_Anzahl, Ers_Status, Ers_Preis) "
                "values (?, ?, ?, ?, ?, ?)",
                {tx.nextId("ErsDaten"), walId, part["Wer_ArtId"], anzahl, 0, price.isNull() ? 0.0 : price.toDouble()});
    }
    return costs;
}

void copyInstructions(Tx &tx, const DbRows &instructions, int walId)
{
    for (const DbRow &waa : instructions) {
        // A run of orders copies thousands of instructions: their ids come in blocks, and an
        // instruction without text takes the default name WLA_NEU would give it.
        const int wlaId = tx.nextId("WlaDaten");
        const QString text = waa["Waa_Bezeichnung"].toString();
        const QString info = waa["Waa_InfoDatei"].toString();
        tx.exec("insert into WlaDaten (Wla_Id, Wla_WalId, Wla_Nummer, Wla_Bezeichnung, Wla_InfoDatei) "
                "values (?, ?, ?, ?, ?)",
                {wlaId, walId, waa["Waa_Nummer"], text.isEmpty() ? QStringLiteral("Neue Anweisung %1").arg(wlaId) : text,
                 info.isEmpty() ? QVariant() : QVariant(info)});
    }
}

// The rows of a set-based read, by the id in their first column, in the order read.
QHash<int, DbRows> byFirstColumn(const DbRows &rows)
{
    QHash<int, DbRows> grouped;
    for (const DbRow &r : rows)
        grouped[r.at(0).toInt()] << r;
    return grouped;
}

} // namespace

// System parameter 41 "0" proposes a staff member; 48 is the default number of days
// allowed for the execution.
WartungAnlage::WartungAnlage(Tx &tx) : m_tx(tx)
{
    QHash<int, QString> values;
    for (const DbRow &r : tx.rows("select Sys_Id, Sys_ParWert from SysDaten where Sys_Id in (?, ?)", {41, 48}))
        values.insert(r.at(0).toInt(), r.at(1).toString().trimmed());
    bool ok = false;
    const int staff = values.value(41).toInt(&ok);
    m_proposeStaff = ok && staff == 0;
    const int days = values.value(48).toInt(&ok);
    if (ok && days >= 1)
        m_defaultDays = days;
}

void WartungAnlage::preload(const QList<int> &watIds)
{
    QList<int> items;
    forIdPortions(watIds, [&](const QString &marks, const QVariantList &ids) {
        for (const DbRow &r : m_tx.rows(TaskSql + "w.Wat_Id in (" + marks + ")", ids)) {
            m_tasks.insert(r["Wat_Id"].toInt(), r);
            items << r["Wat_AgrId"].toInt();
        }
        const QHash<int, DbRows> parts =
            byFirstColumn(inIndexOrder(m_tx.rows(SparePartsSql + "r.Wer_WatId in (" + marks + ")", ids), PartsOrder));
        const QHash<int, DbRows> instructions = byFirstColumn(
            inIndexOrder(m_tx.rows(InstructionsSql + "Waa_WatId in (" + marks + ")", ids), InstructionsOrder));
        for (const QVariant &id : ids) {
            m_preloaded.insert(id.toInt());
            m_parts.insert(id.toInt(), parts.value(id.toInt()));
            m_instructions.insert(id.toInt(), instructions.value(id.toInt()));
        }
    });
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    forIdPortions(items, [&](const QString &marks, const QVariantList &ids) {
        for (const QVariant &id : ids)
            m_readings.insert(id.toInt(), QVariant());
        for (const DbRow &r : m_tx.rows(ReadingsSql + "Zwn_AgrId in (" + marks + ")) where Folge = 1", ids))
            m_readings.insert(r.at(0).toInt(), r.at(1));
    });
}

void WartungAnlage::advance(int watId, const QVariant &lWartStd, const QVariant &nWartStd, const QVariant &lWartDatum,
                            const QVariant &nWartDatum)
{
    m_tx.exec("update WatDaten set Wat_LWartStd = ?, Wat_NWartStd = ?, Wat_LWartDatum = ?, Wat_NWartDatum = ? "
              "where Wat_Id = ?",
              {lWartStd, nWartStd, lWartDatum, nWartDatum, watId});
    m_advanced.insert(watId, {lWartStd, lWartDatum, nWartDatum});
}

std::optional<DbRow> WartungAnlage::task(int watId)
{
    if (m_preloaded.contains(watId))
        return m_tasks.contains(watId) ? std::optional<DbRow>(m_tasks.value(watId)) : std::nullopt;
    return m_tx.row(TaskSql + "w.Wat_Id = ?", {watId});
}

DbRows WartungAnlage::spareParts(int watId)
{
    return m_preloaded.contains(watId) ? m_parts.value(watId)
                                       : inIndexOrder(m_tx.rows(SparePartsSql + "r.Wer_WatId = ?", {watId}), PartsOrder);
}

DbRows WartungAnlage::instructions(int watId)
{
    return m_preloaded.contains(watId)
               ? m_instructions.value(watId)
               : inIndexOrder(m_tx.rows(InstructionsSql + "Waa_WatId = ?", {watId}), InstructionsOrder);
}

QVariant WartungAnlage::latestReading(const QVariant &agrId)
{
    const auto known = m_readings.constFind(agrId.toInt());
    if (known != m_readings.cend())
        return *known;
    const auto r = m_tx.row(ReadingsSql + "Zwn_AgrId = ?) where Folge = 1", {agrId});
    return r ? r->at(1) : QVariant();
}

QVariant WartungAnlage::proposedStaff(int watId, const QVariant &stsId, bool letzterMa)
{
    if (letzterMa) {
        const int last = m_tx.value(LetzterMaSql, {watId, MitZeiterfassung}).toInt();
        if (last >= 1)
            return last;
    }
    const auto known = m_staffOfRate.constFind(stsId.toInt());
    if (known != m_staffOfRate.cend())
        return *known;
    const QVariant mab = m_tx.value("select first 1 Mab_Id from MabDaten where Mab_StdErfass = ? and Mab_StsId = ? "
                                    "order by Mab_Name, Mab_Id",
                                    {MitZeiterfassung, stsId});
    m_staffOfRate.insert(stsId.toInt(), mab);
    return mab;
}

QString WartungAnlage::reference(int jahr)
{
    const QString prefix = QString::number(jahr) + "-";
    if (m_year != jahr) {
        storeCounter();
        m_number = drawNumber(m_tx, jahr);
        m_year = jahr;
        m_storedNumber = m_checkedUpTo = m_number;
    } else {
        m_number = nextFreeNumber(prefix, m_number + 1);
    }
    return formatReference(prefix, m_number);
}

// The first number from `number` on that no stored reference of the year uses. The numbers
// ahead are checked a block at a time, one statement a block; a number that a reference
// stored without the counter (imported rows) uses makes the count jump past the stored ones.
qint64 WartungAnlage::nextFreeNumber(const QString &prefix, qint64 number)
{
    constexpr int NumbersPerCheck = 64;
    if (number <= m_checkedUpTo)
        return number;
    QVariantList references;
    for (int i = 0; i < NumbersPerCheck; ++i)
        references << formatReference(prefix, number + i);
    qint64 firstTaken = 0;
    for (const DbRow &r : m_tx.rows("select Wal_Referenz from WalDaten where Wal_Referenz in ("
                                        + sqlMarks(NumbersPerCheck) + ")",
                                    references)) {
        const qint64 taken = leadingNumber(QStringView(r.at(0).toString()).mid(prefix.size()));
        if (firstTaken == 0 || taken < firstTaken)
            firstTaken = taken;
    }
    if (firstTaken == number) {
        m_checkedUpTo = std::max(number, highestStored(m_tx, prefix) + 1);
        return m_checkedUpTo;
    }
    m_checkedUpTo = firstTaken == 0 ? number + NumbersPerCheck - 1 : firstTaken - 1;
    return number;
}

void WartungAnlage::storeCounter()
{
    if (m_year == 0 || m_number == m_storedNumber)
        return;
    m_tx.exec("update WrfDaten set Wrf_Nummer = ? where Wrf_Jahr = ?", {m_number, m_year});
    m_storedNumber = m_number;
}

// The orders are numbered in the order they were made, the years in ascending order, so
// that two transactions that span a change of year lock the years' counters in one order.
// Each order is inserted with its reference: inserted before and numbered by an update, an
// order would be written twice, and its triggers run twice.
void WartungAnlage::finish()
{
    std::stable_sort(m_unnumbered.begin(), m_unnumbered.end(),
                     [](const Unnumbered &a, const Unnumbered &b) { return a.jahr < b.jahr; });
    for (Unnumbered &order : m_unnumbered)
        m_tx.insert("WalDaten", order.columns << QStringLiteral("Wal_Referenz"),
                    order.values << reference(order.jahr));
    m_unnumbered.clear();
    storeCounter();
}

int WartungAnlage::CreateWartung(int WatId, bool Neu, bool LetzterMa, bool Istdatum)
{
    Tx &tx = m_tx;
    const auto found = task(WatId);
    if (!found)
        return -1;
    const DbRow &wat = *found;
    const QDateTime now = Clock::now();
    const int walId = tx.nextId("WalDaten");

    QStringList columns;
    QVariantList values;
    auto set = [&](const QString &column, const QVariant &value) {
        columns << column;
        values << value;
    };
    set("Wal_Id", walId);
    set("Wal_WatId", WatId);
    set("Wal_Status", 1);
    set("Wal_Bezeichnung", "[" + wat["Wat_Nummer"].toString() + "] " + wat["Wat_Bezeichnung"].toString());
    set("Wal_AgrId", wat["Wat_AgrId"]);
    set("Wal_Herkunft", 1);

    // A counter-only task is due now, whatever dates it carries.
    const auto advanced = m_advanced.constFind(WatId);
    const bool wasAdvanced = advanced != m_advanced.cend();
    const QVariant base = !wasAdvanced ? (Neu ? wat["Wat_NWartDatum"] : wat["Wat_LWartDatum"])
                                       : (Neu ? advanced->nWartDatum : advanced->lWartDatum);
    const QDateTime soll = base.isNull() || wat["Wat_IntvTyp"].toInt() <= 1 ? now : base.toDateTime();
    set("Wal_SollDatum", soll);
    // The task was advanced for this order: its last counter value is the order's due
    // reading, by which a completion before that reading still moves the task.
    const int typ = wat["Wat_IntvTyp"].toInt();
    const QVariant dueReading =
        wasAdvanced ? advanced->lWartStd : ValueRanges::gespeichert("Wat_LWartStd", wat["Wat_LWartStd"]);
    if (!Neu && (typ == 1 || typ == 3) && !dueReading.isNull())
        set("Wal_SollZaehler", dueReading);
    if (wat["Wat_UbwMax"].toString().trimmed() == QLatin1String("1"))
        set("Wal_MaxDatum",
            soll.addDays(allowedDays(ValueRanges::gespeichert("Wat_UbwTage", wat["Wat_UbwTage"]), m_defaultDays)));
    if (Istdatum)
        set("Wal_IstDatum", soll);
    if (isSet(wat["Wat_KonId"]))
        set("Wal_KonId", wat["Wat_KonId"]);

    double rate = 0;
    if (isSet(wat["Wat_StsId"])) {
        set("Wal_PlanStsId", wat["Wat_StsId"]);
        rate = ValueRanges::gespeichert("Sts_Ansatz", wat["Sts_Ansatz"]).toDouble();
        if (m_proposeStaff) {
            const QVariant mab = proposedStaff(WatId, wat["Wat_StsId"], LetzterMa);
            if (!mab.isNull())
                set("Wal_MabId", mab);
        }
    }
    const QVariant planStd = ValueRanges::gespeichert("Wat_IntStd", wat["Wat_IntStd"]);
    const double hours = planStd.toDouble();
    if (!planStd.isNull())
        set("Wal_PlanStd", hours);
    const QVariant extKosten = ValueRanges::gespeichert("Wat_ExtKosten", wat["Wat_ExtKosten"]);
    const double external = extKosten.toDouble();
    if (!extKosten.isNull())
        set("Wal_PlanExtKosten", external);
    if (isSet(wat["Wat_WprId"]))
        set("Wal_WprId", wat["Wat_WprId"]);
    if (isSet(wat["Wat_HrkId"]))
        set("Wal_HrkId", wat["Wat_HrkId"]);
    if (const QVariant reading = ValueRanges::gespeichert("Zwn_Zaehler", latestReading(wat["Wat_AgrId"]));
        !reading.isNull())
        set("Wal_Zaehlerstand", reading);

    const double parts = copySpareParts(tx, spareParts(WatId), walId);
    const double internal = hours * rate;
    if (internal > 0)
        set("Wal_PlanIntKosten", internal);
    if (parts > 0) {
        set("Wal_PlanErsKosten", parts);
        set("Wal_FbErsKosten", parts);
        set("Wal_FbTotKosten", parts);
    }
    const double total = internal + external + parts;
    if (total > 0)
        set("Wal_PlanTotKosten", total);

    tx.exec("insert into WfbDaten (Wfb_Id, Wfb_WalId) values (?, ?)", {tx.nextId("WfbDaten"), walId});
    copyInstructions(tx, instructions(WatId), walId);

    m_unnumbered.append({now.date().year(), columns, values});
    return walId;
}

TDBWat::TDBWat(Db &db, QObject *parent)
    : QObject(parent),
      IBQWat(db, namedList("Wat", noneOf("Wat"))),
      IBQWaa(db, namedList("Waa", noneOf("Waa"))),
      IBQWpr(db, namedList("Wpr", allOf("Wpr") + " order by Wpr_Id")),
      IBQWal(db, numbered("Wal", noneOf("Wal"))),
      IBQWab(db, numbered("Wab", noneOf("Wab"))),
      IBQWfb(db, numbered("Wfb", noneOf("Wfb"))),
      IBQWfd(db, namedList("Wfd", noneOf("Wfd"))),
      IBQWla(db, namedList("Wla", noneOf("Wla"))),
      IBQSat(db, namedList("Sat", allOf("Sat") + " order by Sat_Bezeichnung")),
      IBQSaa(db, namedList("Saa", allOf("Saa"))),
      IBQZei(db, namedList("Zei", allOf("Zei") + " order by Zei_Bezeichnung")),
      IBQZwn(db, numbered("Zwn", noneOf("Zwn"))),
      IBQZwa(db, numbered("Zwa", noneOf("Zwa"))),
      IBQRnd(db, numbered("Rnd", noneOf("Rnd"))),
      IBQRid(db, numbered("Rid", noneOf("Rid"))),
      IBQWst(db, windowKeyed("Wst", allOf("Wst"))),
      IBQWes(db, windowKeyed("Wes", allOf("Wes"))),
      IBQZin(db, windowKeyed("ZIn", allOf("ZIn") + " order by ZIn_Intervall")),
      IBQZTy(db, windowKeyed("ZTy", allOf("ZTy") + " order by ZTy_Bezeichnung")),
      IBQZer(db, windowKeyed("Zer", allOf("Zer") + " order by Zer_Bezeichnung")),
      m_db(db)
{
    for (CachedDataset *ds : {&IBQWat, &IBQWpr, &IBQWal, &IBQWab, &IBQWfb, &IBQZei, &IBQZin, &IBQZTy, &IBQZer,
                              &IBQZwn, &IBQZwa, &IBQWst, &IBQWes, &IBQSat, &IBQSaa, &IBQWfd, &IBQWaa, &IBQWla,
                              &IBQRnd, &IBQRid})
        ds->open();
}

TDBWat::~TDBWat()
{
    if (DBWat == this)
        DBWat = nullptr;
}

int TDBWat::CreateWartung(int WatId, bool Neu, bool LetzterMa, bool Istdatum)
{
    try {
        return m_db.retrying([&](Tx &tx) { return CreateWartung(tx, WatId, Neu, LetzterMa, Istdatum); });
    } catch (const DbError &e) {
        // After a commit cut off the order may exist: "not saved" would mislead.
        showMessage(e.isOutcomeUnknown() ? e.message() : MessAlgText(3), MsgType::Error, MsgButton::Ok);
        return -1;
    }
}

int TDBWat::CreateWartung(Tx &tx, int WatId, bool Neu, bool LetzterMa, bool Istdatum)
{
    WartungAnlage anlage(tx);
    const int walId = anlage.CreateWartung(WatId, Neu, LetzterMa, Istdatum);
    anlage.finish();
    return walId;
}

QString TDBWat::CreateWalRef(int Jahr)
{
    return m_db.retrying([&](Tx &tx) { return drawReference(tx, Jahr); });
}

int TDBWat::WatLetzterMa(int WatId)
{
    const QVariant mab = m_db.value(LetzterMaSql, {WatId, MitZeiterfassung});
    return mab.isNull() ? -1 : mab.toInt();
}

QString TDBWat::ZeigeUWat(int WatId)
{
    if (WatId < 0)
        return {};
    const auto wat = m_db.row("select Wat_Nummer, Wat_Bezeichnung from WatDaten where Wat_Id = ?", {WatId});
    if (!wat)
        return {};
    return "[" + wat->value("Wat_Nummer").toString() + "] " + wat->value("Wat_Bezeichnung").toString();
}

bool TDBWat::openWorkOrder(int walId)
{
    IBQWal.open("select * from WalDaten where Wal_Id = ?", {walId});
    return !IBQWal.isEmpty();
}

void TDBWat::openWorkOrderDetails(int walId)
{
    IBQWab.open("select * from WabDaten where Wab_WalId = ? order by Wab_Id", {walId});
    IBQWfb.open("select * from WfbDaten where Wfb_WalId = ? order by Wfb_Id", {walId});
    IBQWla.open("select * from WlaDaten where Wla_WalId = ? order by Wla_Nummer, Wla_Id", {walId});
    IBQWfd.open("select * from WfdDaten where Wfd_WalId = ? order by Wfd_Nummer, Wfd_Id", {walId});
}

bool TDBWat::openTask(int watId)
{
    IBQWat.open("select * from WatDaten where Wat_Id = ?", {watId});
    return !IBQWat.isEmpty();
}

void TDBWat::openTasksOf(int agrId)
{
    IBQWat.open("select * from WatDaten where Wat_AgrId = ? order by Wat_Bezeichnung", {agrId});
}

void TDBWat::openTaskInstructions(int watId)
{
    IBQWaa.open("select * from WaaDaten where Waa_WatId = ? order by Waa_Nummer, Waa_Id", {watId});
}

void TDBWat::openReadingsOf(int agrId)
{
    IBQZwn.open("select * from ZwnDaten where Zwn_AgrId = ?", {agrId});
    IBQZwa.open("select * from ZwaDaten where Zwa_AgrId = ? order by Zwa_Datum", {agrId});
}

void TDBWat::openRounds()
{
    IBQRnd.open("select * from RndDaten order by Rnd_Bezeichnung");
}

void TDBWat::openRoundStops(int rndId)
{
    IBQRid.open("select * from RidDaten where Rid_RndId = ? order by Rid_Pos", {rndId});
}
