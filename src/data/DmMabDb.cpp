#include "DmMabDb.h"

#include "NumberFormat.h"
#include "Clock.h"
#include "DatasetFollow.h"
#include "VarGlobal.h"

#include <QSet>

TDBMab *DBMab = nullptr;

namespace {

// Abs_FetId of an absence that belongs to no holiday.
constexpr int OhneFeiertag = 0;
// The kinds from this id on are the appointments of work orders, not chosen by hand.
constexpr int ErsteAuftragsArt = 11;

const QString StsSelect = QStringLiteral("select Sts_Id, Sts_Ansatz, Sts_Name, cast(null as varchar(1)) as Anzeige "
                                         "from StsDaten order by Sts_Name");
const QString AbsSelect = QStringLiteral("select * from AbsDaten");

// Name, five blanks, the currency symbol and the rate in the locale's number format.
QString stsAnzeige(const CachedDataset &ds, int row)
{
    const QString name = ds.value(row, "Sts_Name").toString();
    const QVariant ansatz = ds.value(row, "Sts_Ansatz");
    if (ansatz.isNull())
        return name;
    return name + "     " + FmtSettings.currencySymbol() + " " + formatZahl(ansatz.toDouble(), 2)
           + " / Std. ";
}

QString kstAnzeige(const CachedDataset &ds, int row)
{
    return joinFilled({ds.value(row, "Kst_Nummer").toString(), ds.value(row, "Kst_Name").toString()}, "  ");
}

TableSpec readOnly(const QString &table, const QString &key, const QString &select, const QVariantList &params = {})
{
    TableSpec spec = TableSpec::keyedByWindow(table, key, select);
    spec.selectParams = params;
    return spec;
}

struct AbsKey
{
    int fetId;
    int mabId;
    QDate day;
    bool operator==(const AbsKey &) const = default;
};

size_t qHash(const AbsKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.fetId, k.mabId, k.day.toJulianDay());
}

struct Holiday
{
    int id;
    QVariant name;
    int jahr;
    int monat;
    int tag;
};

// Removes the rows that ended more than 366 days ago and those whose holiday no longer
// falls on their day (deleted or moved) or whose staff member has no time capture;
// rows from today on take their holiday's current name, past rows keep theirs.
AbsPruefenResult tidyHolidayRows(Tx &tx, const QDateTime &expired, const QDate &today)
{
    AbsPruefenResult r;
    r.deleted +=
        // Found among the holiday rows alone: through the index of every appointment's end the
        // engine would walk the site's years of appointments.
        int(tx.exec("delete from AbsDaten where Abs_FetId > ? and Abs_Ende + 0 < ?", {OhneFeiertag, expired}));
    r.deleted +=
        int(tx.exec("delete from AbsDaten a where a.Abs_FetId > ? and ("
                    " not exists (select 1 from MabDaten m where m.Mab_Id = a.Abs_MabId and m.Mab_StdErfass = ?)"
                    " or not exists (select 1 from FetDaten f where f.Fet_Id = a.Abs_FetId"
                    "  and f.Fet_Monat = extract(month from a.Abs_Start) and f.Fet_Tag = extract(day from a.Abs_Start)"
                    "  and (f.Fet_Jahr is null or f.Fet_Jahr = ? or f.Fet_Jahr = extract(year from a.Abs_Start))))",
                    {OhneFeiertag, MitZeiterfassung, FeiertagJedesJahr}));
    r.renamed = int(tx.exec("update AbsDaten a set a.Abs_Titel ="
                            " (select f.Fet_Bezeichnung from FetDaten f where f.Fet_Id = a.Abs_FetId)"
                            " where a.Abs_FetId > ? and a.Abs_Start >= ? and a.Abs_Titel is distinct from"
                            " (select f.Fet_Bezeichnung from FetDaten f where f.Fet_Id = a.Abs_FetId)",
                            {OhneFeiertag, QDateTime(today, QTime(0, 0))}));
    return r;
}

// Creates the missing rows, 06:00 to 18:00, of every holiday day of last, this and next
// year (or of its own year) for every staff member with time capture.
int createHolidayRows(Tx &tx, const QList<Holiday> &holidays, const QDateTime &expired, const QDate &today)
{
    QList<int> staff;
    for (const DbRow &m : tx.rows("select Mab_Id from MabDaten where Mab_StdErfass = ? order by Mab_Name",
                                  {MitZeiterfassung}))
        staff << m.at(0).toInt();
    QSet<AbsKey> existing;
    for (const DbRow &a : tx.rows("select Abs_FetId, Abs_MabId, Abs_Start from AbsDaten where Abs_FetId > ?",
                                  {OhneFeiertag}))
        existing.insert({a.at(0).toInt(), a.at(1).toInt(), a.at(2).toDateTime().date()});

    int created = 0;
    for (const Holiday &h : holidays) {
        const QList<int> years =
            h.jahr == 0 ? QList<int>{today.year() - 1, today.year(), today.year() + 1} : QList<int>{h.jahr};
        for (const int year : years) {
            // A day that the year does not have (29 February) has no absence.
            const QDate day(year, h.monat, h.tag);
            const QDateTime start(day, QTime(6, 0));
            const QDateTime end(day, QTime(18, 0));
            // A row that would count as expired at once is not created, so that the next
            // run does not delete it and create it again.
            if (!day.isValid() || end < expired)
                continue;
            for (const int mabId : staff) {
                if (existing.contains({h.id, mabId, day}))
                    continue;
                tx.exec("insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, "
                        "Abs_Titel, Abs_FetId) values (?, ?, ?, ?, ?, ?, ?, ?)",
                        {tx.nextId("AbsDaten"), mabId, AbtFeiertag, QStringLiteral(""), start, end, h.name, h.id});
                ++created;
            }
        }
    }
    return created;
}

} // namespace

TDBMab::TDBMab(Db &db, QObject *parent)
    : QObject(parent),
      IBQSts(db,
             withAfterSave(TableSpec::withProcedure("StsDaten", "Sts_Id", StsSelect, "STS_NEU"),
                           [this](CachedDataset &) { refreshIfOpen(IBQASts); }),
             "Anzeige", stsAnzeige),
      IBQMab(db,
             withAfterSave(TableSpec::withProcedure("MabDaten", "Mab_Id", "select * from MabDaten order by Mab_Name",
                                                    "MAB_NEU", "Mab_Name"),
                           [this](CachedDataset &) { refreshIfOpen(IBQAMab); })),
      IBQGrp(db,
             withAfterSave(TableSpec::withProcedure("GrpDaten", "Grp_Id", "select * from GrpDaten order by Grp_Name",
                                                    "GRP_NEU", "Grp_Name"),
                           [this](CachedDataset &) { refreshIfOpen(IBQAGrp); })),
      IBQKst(db,
             TableSpec::withProcedure("KstDaten", "Kst_Id",
                                      "select Kst_Id, Kst_Nummer, Kst_Name, Kst_Leiter, "
                                      "cast(null as varchar(1)) as Anzeige from KstDaten order by Kst_Nummer",
                                      "KST_NEU", "Kst_Name"),
             "Anzeige", kstAnzeige),
      IBQAbs(db, TableSpec::withGenerator("AbsDaten", "Abs_Id", TableSpec::noRows("AbsDaten", "Abs_Id"))),
      IBQAbt(db, withAfterSave(TableSpec::keyedByWindow("AbtDaten", "Abt_Id", "select * from AbtDaten"),
                               [this](CachedDataset &) { refreshIfOpen(IBQAAbt); })),
      IBQFet(db, TableSpec::withGenerator("FetDaten", "Fet_Id",
                                          "select * from FetDaten order by Fet_Jahr, Fet_Monat, Fet_Tag")),
      IBQAMab(db, readOnly("MabDaten", "Mab_Id", "select * from MabDaten where Mab_StdErfass = ? order by Mab_Name",
                           {MitZeiterfassung})),
      IBQAAbt(db, readOnly("AbtDaten", "Abt_Id", "select * from AbtDaten where Abt_Id < ? order by Abt_Id",
                           {ErsteAuftragsArt})),
      IBQASts(db, readOnly("StsDaten", "Sts_Id", StsSelect), "Anzeige", stsAnzeige),
      IBQAGrp(db, readOnly("GrpDaten", "Grp_Id", "select * from GrpDaten order by Grp_Name")),
      m_db(db)
{
    IBQSts.open();
    IBQMab.open();
    IBQFet.open();
    IBQAMab.open();
    IBQAbs.open();
    IBQAbt.open();
    IBQAAbt.open();
    IBQGrp.open();
    IBQKst.open();
    // The lookup lists of the other windows (departments, hourly rates) are filled from these.
    IBQASts.open();
    IBQAGrp.open();
}

TDBMab::~TDBMab()
{
    if (DBMab == this)
        DBMab = nullptr;
}

void TDBMab::openAbsences(const QDate &from, const QDate &to)
{
    const QDateTime begin(from, QTime(0, 0));
    if (!to.isValid()) {
        IBQAbs.open(AbsSelect + " where Abs_Ende >= ? order by Abs_Start", {begin});
        return;
    }
    IBQAbs.open(AbsSelect + " where Abs_Ende >= ? and Abs_Start < ? order by Abs_Start",
                {begin, QDateTime(to.addDays(1), QTime(0, 0))});
}

bool TDBMab::openAppointmentOf(int walId)
{
    IBQAbs.open(AbsSelect + " where Abs_WalId = ? order by Abs_Id", {walId});
    return !IBQAbs.isEmpty();
}

AbsPruefenResult TDBMab::AbsPruefen()
{
    const AbsPruefenResult result = runAbsPruefen();
    if ((result.created || result.deleted || result.renamed) && IBQAbs.isOpen() && !IBQAbs.hasPendingChanges())
        IBQAbs.refresh();
    return result;
}

AbsPruefenResult TDBMab::runAbsPruefen()
{
    const QDateTime now = Clock::now();
    const QDateTime expired = now.addDays(-366);
    // Two workstations checking at the same moment meet on the holiday rows' lock; the
    // later one then runs again and finds the rows the first one created.
    return m_db.retrying([&](Tx &tx) {
        // The lock keeps a second workstation from creating the same rows meanwhile.
        QList<Holiday> holidays;
        for (const DbRow &f : tx.rows("select Fet_Id, Fet_Bezeichnung, Fet_Jahr, Fet_Monat, Fet_Tag "
                                      "from FetDaten with lock"))
            holidays << Holiday{f.at(0).toInt(), f.at(1), f.at(2).toInt(), f.at(3).toInt(), f.at(4).toInt()};
        AbsPruefenResult r = tidyHolidayRows(tx, expired, now.date());
        r.created = createHolidayRows(tx, holidays, expired, now.date());
        return r;
    });
}
