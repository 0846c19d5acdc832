/*
 * Computes the due values of a maintenance task and writes tasks and templates to the database.
 * TaskDue takes six values out of a dataset row, completes them for the interval type and puts the
 * changed ones back; insertFromTemplate() uses the same completion for a new task. TaskEditing
 * makes each of its writes in one transaction, and copySteps() works inside the caller's, so a
 * copied task or template never appears without its instructions.
 */
#include "TaskEditing.h"

#include "CachedDataset.h"
#include "InstructionStore.h"
#include "RowLocks.h"
#include "TaskRules.h"

#include <QtMath>

namespace {

bool isEmpty(const QVariant &v)
{
    // Blanks count as empty, but 0 does not: an interval of 0 stays and gets no default.
    return v.isNull() || v.toString().trimmed().isEmpty();
}

QVariant dayOf(const QDate &d)
{
    // An invalid time makes QDateTime take midnight, so the value stands for the day alone.
    return QDateTime(d, QTime());
}

// of() and writeTo() pair these names with their field arrays by position, so the three lists must
// keep the same order.
const QStringList DueColumns{"Wat_IntvStd", "Wat_LWartStd", "Wat_NWartStd", "Wat_IntvZeit", "Wat_LWartDatum", "Wat_NWartDatum"};

// The template's columns that a task takes over, task column first.
const QList<QPair<QString, QString>> TemplateColumns{
    {"Wat_StsId", "Sat_StsId"},       {"Wat_HrkId", "Sat_HrkId"},       {"Wat_WprId", "Sat_WprId"},
    {"Wat_IntvStd", "Sat_IntvStd"},   {"Wat_IntvZeit", "Sat_IntvZeit"}, {"Wat_IntvTyp", "Sat_IntvTyp"},
    {"Wat_VwzStd", "Sat_VWZStd"},     {"Wat_VwzZeit", "Sat_VWZZeit"}};

// Copies the instructions of a task to a template or back, number, text and file each.
void copySteps(Tx &tx, const QString &fromTyp, int fromOwner, const QString &toTyp, int toOwner)
{
    // The callers pass "WAA" and "SAA", in either direction; the result is dereferenced, so a type
    // name must be one that InstructionKind knows.
    const InstructionKind from = *InstructionKind::of(fromTyp);
    const InstructionKind to = *InstructionKind::of(toTyp);
    // Ordered by number and then id, and the new ids are drawn in that order: instructions sharing
    // a number keep their sequence in the copy.
    const DbRows rows = tx.rows("select " + from.textColumn + ", " + from.fileColumn + ", " + from.numberColumn + " from "
                                    + from.table + " where " + from.ownerColumn + " = ? order by " + from.numberColumn
                                    + ", " + from.idColumn,
                                {fromOwner});
    for (const DbRow &r : rows)
        tx.insert(to.table, {to.idColumn, to.ownerColumn, to.textColumn, to.fileColumn, to.numberColumn},
                      {tx.nextId(to.table), toOwner, r.at(0), r.at(1), r.at(2)});
}

} // namespace

TaskDue TaskDue::of(const CachedDataset &wat)
{
    TaskDue d;
    // Pointers into `d`, so that the loop fills its fields directly, in the order of DueColumns.
    QVariant *fields[] = {&d.intvStd, &d.lWartStd, &d.nWartStd, &d.intvZeit, &d.lWartDatum, &d.nWartDatum};
    for (int i = 0; i < DueColumns.size(); ++i)
        *fields[i] = wat.value(DueColumns.at(i));
    return d;
}

void TaskDue::writeTo(CachedDataset &wat) const
{
    const QVariant fields[] = {intvStd, lWartStd, nWartStd, intvZeit, lWartDatum, nWartDatum};
    // The comparison keeps a row whose values all match out of edit, so that merely passing
    // through a field leaves nothing to save.
    for (int i = 0; i < DueColumns.size(); ++i)
        if (wat.value(DueColumns.at(i)) != fields[i])
            wat.setValue(DueColumns.at(i), fields[i]);
}

void TaskDue::completeCounter()
{
    // An interval of 500 and a last reading of 1200 give 1700; with both empty the result is 1000,
    // 0 and 1000. A next reading held before is replaced.
    if (isEmpty(intvStd))
        intvStd = 1000;
    if (isEmpty(lWartStd))
        lWartStd = 0;
    // Added as 64-bit numbers: a sum past the INTEGER column is refused where it is
    // written, never turned negative on the way.
    nWartStd = intvStd.toLongLong() + lWartStd.toLongLong();
}

void TaskDue::completeTime(const QDate &lastDefault)
{
    // An interval of 30 and a last date of 1 March give 31 March. The time of day of the last date
    // does not carry over to the next one.
    if (isEmpty(intvZeit))
        intvZeit = 30;
    if (isEmpty(lWartDatum))
        lWartDatum = dayOf(lastDefault);
    nWartDatum = dayOf(lWartDatum.toDateTime().date().addDays(intvZeit.toInt()));
}

// Type 3 completes both columns, type 0 neither; the values of a column that is not monitored stay
// as they are.
void TaskDue::complete(int intvTyp, const QDate &lastDefault)
{
    if (counterMonitored(intvTyp))
        completeCounter();
    if (timeMonitored(intvTyp))
        completeTime(lastDefault);
}

namespace {

// Lowers the column's maximum by the other addend: a maximum of 5000 and another value of 1200
// leave 3800. A negative other value counts as 0, or it would raise the limit above what the
// column itself takes.
ValueRange unterSumme(const QString &column, const QVariant &andererWert)
{
    ValueRange bereich = *ValueRanges::ofColumn(column);
    bereich.max -= std::max(0.0, andererWert.toDouble());
    return bereich;
}

} // namespace

ValueRange intervallBereich(const QVariant &lWartStd)
{
    return unterSumme(QStringLiteral("Wat_IntvStd"), lWartStd);
}

ValueRange letzteWartungBereich(const QVariant &intvStd)
{
    return unterSumme(QStringLiteral("Wat_LWartStd"), intvStd);
}

int intvTypOf(bool counter, bool time)
{
    return (counter ? 1 : 0) + (time ? 2 : 0);
}

bool counterMonitored(int intvTyp)
{
    // Compared with whole values, not bits: a type outside 1 to 3 is monitored neither by counter
    // nor by time.
    return intvTyp == 1 || intvTyp == 3;
}

bool timeMonitored(int intvTyp)
{
    return intvTyp == 2 || intvTyp == 3;
}

bool warningTooLong(const QVariant &window, const QVariant &interval)
{
    // Parsed from text so that null and empty values fail the conversion and return false. An
    // interval of 30 gives 14.7, cut to 14: a window of 14 passes, 15 is too long.
    bool okWindow = false, okInterval = false;
    const double w = window.toString().toDouble(&okWindow);
    const double i = interval.toString().toDouble(&okInterval);
    return okWindow && okInterval && w > std::trunc(i * 0.49);
}

double planKosten(double material, const QVariant &intStd, const QVariant &ansatz, const QVariant &extKosten)
{
    // Null values count as 0. Material 20, 2 hours at 45 and external cost 100 make 210.
    return material + intStd.toDouble() * ansatz.toDouble() + extKosten.toDouble();
}

QDate TaskEditing::letzteWartungVorgabe(int agrId, const QDate &heute)
{
    // An item that is not found and one without a date both lead to `heute`.
    const QVariant ibs = m_db.value("select Agr_IBSDatum from AgrDaten where Agr_Id = ?", {agrId});
    return ibs.isValid() && !ibs.isNull() ? ibs.toDateTime().date() : heute;
}

int TaskEditing::nextNummer(int agrId)
{
    // Relies on tasksOfItem() returning the highest number last. Gaps are not filled: 1, 2 and 5
    // are followed by 6.
    const QList<TaskEntry> tasks = tasksOfItem(m_db, agrId);
    return tasks.isEmpty() ? 1 : tasks.last().nummer.toInt() + 1;
}

int TaskEditing::insert(int agrId, const QString &bezeichnung)
{
    const int nummer = nextNummer(agrId);
    return m_db.transaction([&](Tx &tx) {
        const int watId = tx.nextId(QStringLiteral("WatDaten"));
        // The number is stored as text, which is why readers convert it before they compare or
        // count.
        tx.insert("WatDaten", {"Wat_Id", "Wat_AgrId", "Wat_Nummer", "Wat_Bezeichnung"},
                  {watId, agrId, QString::number(nummer), bezeichnung});
        return watId;
    });
}

void TaskEditing::remove(int watId)
{
    m_db.retrying([&](Tx &tx) {
        // The planned parts' triggers lock their articles and then the task, and the task's
        // subtasks lose it: all taken first.
        RowLocks()
            .addFound(tx, QStringLiteral("ArtDaten"), "select Wer_ArtId from WerDaten where Wer_WatId = ?", {watId})
            .add(QStringLiteral("WatDaten"), watId)
            .addFound(tx, QStringLiteral("WatDaten"), "select Wat_Id from WatDaten where Wat_UWatId = ?", {watId})
            .addFound(tx, QStringLiteral("WerDaten"), "select Wer_Id from WerDaten where Wer_WatId = ?", {watId})
            .take(tx);
        // Dependent rows go first and the subtasks let go of the task before its own row is
        // deleted. The subtasks themselves remain.
        tx.exec("delete from WaaDaten where Waa_WatId = ?", {watId});
        tx.exec("delete from WerDaten where Wer_WatId = ?", {watId});
        tx.exec("update WatDaten set Wat_UWatId = null where Wat_UWatId = ?", {watId});
        tx.exec("delete from WatDaten where Wat_Id = ?", {watId});
    });
}

QList<int> TaskEditing::templatesNamed(const QString &bezeichnung, int atpId)
{
    // In SQL "= ?" never matches null, so templates without a type need their own query.
    const DbRows rows = atpId > 0
        ? m_db.rows("select Sat_Id from SatDaten where Sat_AtpId = ? and Sat_Bezeichnung = ? order by Sat_Id", {atpId, bezeichnung})
        : m_db.rows("select Sat_Id from SatDaten where Sat_AtpId is null and Sat_Bezeichnung = ? order by Sat_Id", {bezeichnung});
    QList<int> ids;
    for (const DbRow &r : rows)
        ids << r.at(0).toInt();
    return ids;
}

int TaskEditing::copyToTemplate(int watId, int atpId, int overwriteSatId)
{
    return m_db.transaction([&](Tx &tx) {
        const auto task = tx.row("select * from WatDaten where Wat_Id = ?", {watId});
        if (!task)
            return 0;
        if (overwriteSatId > 0) {
            // The delete is also the test for existence: no row hit means the template is gone,
            // and at this point nothing has been written.
            if (tx.exec("delete from SatDaten where Sat_Id = ?", {overwriteSatId}) == 0)
                return 0;
            tx.exec("delete from SaaDaten where Saa_SatId = ?", {overwriteSatId});
        }
        // The overwriting copy gets a fresh id; the old Sat_Id is not used again.
        const int satId = tx.nextId(QStringLiteral("SatDaten"));
        QStringList columns{"Sat_Id", "Sat_Bezeichnung"};
        QVariantList values{satId, task->value("Wat_Bezeichnung")};
        // Null values are left out of the insert, so those columns are not named in it.
        for (const auto &[watColumn, satColumn] : TemplateColumns)
            if (!task->value(watColumn).isNull()) {
                columns << satColumn;
                values << task->value(watColumn);
            }
        // Without a type the column stays unset, and templatesNamed() finds the template through
        // its "is null" query.
        if (atpId > 0) {
            columns << "Sat_AtpId";
            values << atpId;
        }
        tx.insert("SatDaten", columns, values);
        copySteps(tx, QStringLiteral("WAA"), watId, QStringLiteral("SAA"), satId);
        return satId;
    });
}

int TaskEditing::insertFromTemplate(int agrId, int satId, const QDate &heute)
{
    const int nummer = nextNummer(agrId);
    return m_db.transaction([&](Tx &tx) {
        const auto sat = tx.row("select * from SatDaten where Sat_Id = ?", {satId});
        if (!sat)
            return 0;
        const int watId = tx.nextId(QStringLiteral("WatDaten"));
        QStringList columns{"Wat_Id", "Wat_AgrId", "Wat_Nummer", "Wat_Bezeichnung"};
        QVariantList values{watId, agrId, QString::number(nummer), sat->value("Sat_Bezeichnung")};
        QHash<QString, QVariant> taken;
        for (const auto &[watColumn, satColumn] : TemplateColumns)
            taken.insert(watColumn, sat->value(satColumn));
        // The last readings start out null, so complete() fills them: a template of type 2 with 30
        // days, taken over on 1 March, gets 1 March as last and 31 March as next date.
        TaskDue due;
        due.intvStd = taken.value("Wat_IntvStd");
        due.intvZeit = taken.value("Wat_IntvZeit");
        const QVariant typ = taken.value("Wat_IntvTyp");
        // A template without an interval type hands over its intervals unchanged, and the task
        // gets no last or next values.
        if (!typ.isNull())
            due.complete(typ.toInt(), heute);
        // Written back because complete() may have replaced an empty interval by its default.
        taken["Wat_IntvStd"] = due.intvStd;
        taken["Wat_IntvZeit"] = due.intvZeit;
        for (const auto &[column, value] : {QPair<QString, QVariant>{"Wat_LWartStd", due.lWartStd}, {"Wat_NWartStd", due.nWartStd},
                                            {"Wat_LWartDatum", due.lWartDatum}, {"Wat_NWartDatum", due.nWartDatum}})
            taken.insert(column, value);
        // The hash has no fixed order; name and value are appended in the same step, which keeps
        // the two lists paired.
        for (auto it = taken.begin(); it != taken.end(); ++it)
            if (!it.value().isNull()) {
                columns << it.key();
                values << it.value();
            }
        tx.insert("WatDaten", columns, values);
        copySteps(tx, QStringLiteral("SAA"), satId, QStringLiteral("WAA"), watId);
        return watId;
    });
}
