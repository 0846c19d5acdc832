#include "FaelligkeitStatus.h"

#include "Db.h"
#include "WorkOrderCodes.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The most ids a statement names one by one.
constexpr qsizetype MeisteIds = 500;

int prozent(double rest, double intervall)
{
    return int(std::trunc((intervall - rest) / intervall * 100.0));
}

// The latest reading of every item that has one, in one read: a reading per task read
// beside the tasks would cost an index look-up for each of tens of thousands of tasks.
QHash<int, double> LetzteZaehlerstaende(Db &db, const QString &bedingung = {}, const QVariantList &params = {})
{
    QHash<int, double> staende;
    for (const DbRow &r : db.rows("select Zwn_AgrId, Zwn_Zaehler from (select z.Zwn_AgrId, z.Zwn_Zaehler,"
                                  " row_number() over (partition by z.Zwn_AgrId"
                                  " order by z.Zwn_Datum desc nulls last, z.Zwn_Id desc) as Nr from ZwnDaten z"
                                  + bedingung + ") where Nr = ?",
                                  params + QVariantList{1}))
        staende.insert(r.at(0).toInt(), r.at(1).toDouble());
    return staende;
}

} // namespace

namespace {

// The whole days from `jetzt` to `naechste`, cut towards zero.
qint64 TageBis(const QDateTime &naechste, const QDateTime &jetzt)
{
    // Counted on the calendar and the clock as they read, so that a day is a day also where
    // the clocks change.
    const double tage = double(jetzt.date().daysTo(naechste.date()))
                        + double(naechste.time().msecsSinceStartOfDay() - jetzt.time().msecsSinceStartOfDay())
                              / (24.0 * 3600 * 1000);
    return qint64(std::trunc(tage));
}

} // namespace

int DatumStatus(int typ, const QDateTime &naechste, int intervall, const QDateTime &jetzt)
{
    const qint64 d = TageBis(naechste, jetzt);
    if (typ == IntervallBeide && d <= 0)
        return 100;
    if (intervall == 0 || d == intervall)
        return 0;
    return prozent(double(d), double(intervall));
}

int ZaehlerStatus(double naechsterStand, double stand, int intervall)
{
    const double h = std::trunc(naechsterStand - stand);
    if (h <= 0)
        return 100;
    if (intervall == 0 || h == intervall)
        return 0;
    return prozent(h, double(intervall));
}

namespace {

// The tasks with an interval and their items.
const QString Aufgaben = QStringLiteral(" from WatDaten t join AgrDaten a on t.Wat_AgrId = a.Agr_Id");

// Narrows them to the items of one department (0: all).
QString aufgabenBedingung(int grpId, QVariantList &params)
{
    params << OhneIntervall;
    if (grpId <= 0)
        return QStringLiteral(" where t.Wat_IntvTyp > ?");
    params << grpId;
    return QStringLiteral(" where t.Wat_IntvTyp > ? and a.Agr_GrpId = ?");
}

// The columns of a task of the list, with its item and department, and where they come from.
const QString Spalten = "select t.Wat_Id, t.Wat_IntvTyp, t.Wat_NWartDatum, t.Wat_NWartStd, t.Wat_IntvZeit,"
                        " t.Wat_IntvStd, t.Wat_Bezeichnung, a.Agr_Id, a.Agr_BenAdr, a.Agr_Bezeichnung, g.Grp_Name"
                        + Aufgaben + " left join GrpDaten g on a.Agr_GrpId = g.Grp_Id";

bool mitZaehler(int typ)
{
    return typ == IntervallZaehler || typ == IntervallBeide;
}

// A task of Spalten with its status; `staende` holds the latest reading of its item when
// it is watched by counter.
FaelligkeitZeile zeile(const DbRow &r, const QDateTime &jetzt, const QHash<int, double> &staende)
{
    FaelligkeitZeile z;
    z.watId = r.at(0).toInt();
    z.typ = r.at(1).toInt();
    z.agrId = r.at(7).toInt();
    z.msr = r.at(8).toString();
    z.aggregat = r.at(9).toString();
    z.wartung = r.at(6).toString();
    z.abteilung = r.at(10).toString();
    if (z.typ == IntervallZeit || z.typ == IntervallBeide) {
        const QDateTime naechste = r.at(2).toDateTime();
        z.naechsteDatum = naechste.date();
        if (naechste.isValid())
            z.datumStatus = DatumStatus(z.typ, naechste, r.at(4).toInt(), jetzt);
    }
    if (mitZaehler(z.typ)) {
        z.naechsterStand = r.at(3);
        z.zaehlerStatus = ZaehlerStatus(r.at(3).toDouble(), staende.value(z.agrId), r.at(5).toInt());
    }
    return z;
}

// Every task with an interval and its status.
QList<FaelligkeitZeile> faelligkeiten(Db &db, int grpId, const QDateTime &jetzt, const QHash<int, double> &staende)
{
    QVariantList params;
    const QString wo = aufgabenBedingung(grpId, params);
    const DbRows rows = db.rows(Spalten + wo, params);
    QList<FaelligkeitZeile> zeilen;
    zeilen.reserve(rows.size());
    for (const DbRow &r : rows)
        zeilen << zeile(r, jetzt, staende);
    return zeilen;
}

// Sorted here: the server sorts tens of thousands of rows with all their texts, which costs
// several times the read itself.
void sortiere(QList<FaelligkeitZeile> &zeilen)
{
    std::sort(zeilen.begin(), zeilen.end(), [](const FaelligkeitZeile &a, const FaelligkeitZeile &b) {
        const int msr = a.msr.compare(b.msr);
        return msr != 0 ? msr < 0 : a.watId < b.watId;
    });
}

// "<spalte> in (?, ...)" for the ids given.
QString idBedingung(const QString &spalte, const QVariantList &ids)
{
    return spalte + " in (" + QStringList(ids.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + ")";
}

bool imErstenTeil(const FaelligkeitZeile &z, int schwelle)
{
    return !z.datumStatus.isNull() && z.datumStatus.toInt() >= schwelle;
}

// A task watched by time with its date status.
struct DatumKandidat
{
    DbRow zeile;
    QDateTime naechste;
    int status = 0;
};

// The tasks watched by time of one interval of a day or more and one type. In such a group
// the date status falls as the due date moves on, so the tasks due first are its most
// advanced; the index on interval, type and due date gives them without touching the others.
// Type 0 holds the few tasks without such an interval, whose status does not follow their
// due date: they are read whole.
struct DatumGruppe
{
    int intervall = 0;
    int typ = 0;
    QList<DatumKandidat> aufgaben;
};

// The tasks of a department (0: all) that have a due date, for the reads below.
QString mitDatum(int grpId, QVariantList &params)
{
    if (grpId <= 0)
        return Spalten + " where t.Wat_NWartDatum is not null";
    params << grpId;
    return Spalten + " where a.Agr_GrpId = ? and t.Wat_NWartDatum is not null";
}

QList<DatumKandidat> kandidaten(const DbRows &rows, const QDateTime &jetzt)
{
    QList<DatumKandidat> result;
    for (const DbRow &r : rows) {
        const QDateTime naechste = r.at(2).toDateTime();
        result << DatumKandidat{r, naechste, DatumStatus(r.at(1).toInt(), naechste, r.at(4).toInt(), jetzt)};
    }
    return result;
}

// The intervals of a day or more that tasks run on, one step through the index each. The
// next one is asked for as "at least one day more": past a value the engine would walk every
// task of that interval.
QList<int> intervalle(Db &db)
{
    QList<int> result;
    for (int ab = 1;; ab = result.last() + 1) {
        const QVariant naechstes =
            db.value("select first 1 Wat_IntvZeit from WatDaten where Wat_IntvZeit >= ? order by Wat_IntvZeit", {ab});
        if (!naechstes.isValid())
            return result;
        result << naechstes.toInt();
        if (result.last() == std::numeric_limits<int>::max())
            return result;
    }
}

// The group's tasks by due date: with `bis` only those that fall due before it, and with
// `hoechstens` no more than that many.
void gruppeLesen(Db &db, int grpId, const QDateTime &jetzt, DatumGruppe &gruppe, const QDate &bis, int hoechstens = 0)
{
    QVariantList params;
    QString sql = mitDatum(grpId, params) + " and t.Wat_IntvZeit = ? and t.Wat_IntvTyp = ?";
    params << gruppe.intervall << gruppe.typ;
    if (bis.isValid()) {
        sql += " and t.Wat_NWartDatum < ?";
        params << QDateTime(bis, QTime(0, 0));
    }
    // Where the site's index statistics were never computed the engine reads the site's tasks
    // due before `bis` along the date alone and sorts them: the read names the group's index.
    sql += " plan join (join (t order IDX_WAT_INTV_FAELLIG, a index (PK_AGRDATEN)), g index (PK_GRPDATEN))"
           " order by t.Wat_NWartDatum";
    if (hoechstens > 0) {
        sql += " rows ?";
        params << hoechstens;
    }
    gruppe.aufgaben = kandidaten(db.rows(sql, params), jetzt);
}

// The first day from the day of `ab` on whose start a task of the group stands below the
// status `schwelle`: the status falls as the due time moves on, so every task due from then
// on stands below it.
QDate ersterTagUnter(const DatumGruppe &g, const QDateTime &ab, int schwelle, const QDateTime &jetzt)
{
    QDate tag = ab.date();
    while (DatumStatus(g.typ, QDateTime(tag, QTime(0, 0)), g.intervall, jetzt) >= schwelle)
        tag = tag.addDays(1);
    return tag;
}

// The `anzahl`-th highest of the statuses, once there are that many.
std::optional<int> statusAnStelle(QList<int> status, int anzahl)
{
    if (status.size() < anzahl)
        return std::nullopt;
    std::nth_element(status.begin(), status.begin() + (anzahl - 1), status.end(), std::greater<>());
    return status[anzahl - 1];
}

// The groups that may hold some of the `anzahl` tasks most advanced by date, each with its
// first tasks: all of them that stand at or above the `anzahl`-th status of the tasks read
// before it, and no more than `anzahl`. A group's first task tells how far it goes, so the
// groups are read most advanced first, and those that cannot reach the tasks already found
// are left unread: however many tasks the site holds, only a few groups' first tasks are
// read.
QList<DatumGruppe> datumGruppen(Db &db, int grpId, const QDateTime &jetzt, int anzahl)
{
    QList<DatumGruppe> gruppen;
    for (int intervall : intervalle(db))
        for (int typ : {IntervallZeit, IntervallBeide}) {
            DatumGruppe g{intervall, typ, {}};
            gruppeLesen(db, grpId, jetzt, g, {}, 1);
            if (!g.aufgaben.isEmpty())
                gruppen << g;
        }
    std::stable_sort(gruppen.begin(), gruppen.end(), [](const DatumGruppe &a, const DatumGruppe &b) {
        return a.aufgaben.first().status > b.aufgaben.first().status;
    });
    QVariantList params;
    const QString von = mitDatum(grpId, params);
    params << 1 << IntervallZeit << IntervallBeide;
    QList<DatumGruppe> result{DatumGruppe{0, 0,
                                          kandidaten(db.rows(von
                                                                 + " and (t.Wat_IntvZeit < ? or t.Wat_IntvZeit is null)"
                                                                   " and t.Wat_IntvTyp in (?, ?)",
                                                             params),
                                                     jetzt)}};
    QList<int> status;
    for (const DatumKandidat &a : std::as_const(result.first().aufgaben))
        status << a.status;
    for (DatumGruppe &g : gruppen) {
        const DatumKandidat erste = g.aufgaben.first();
        const std::optional<int> grenze = statusAnStelle(status, anzahl);
        if (grenze && erste.status < *grenze)
            break;
        gruppeLesen(db, grpId, jetzt, g, grenze ? ersterTagUnter(g, erste.naechste, *grenze, jetzt) : QDate(),
                    anzahl);
        for (const DatumKandidat &a : std::as_const(g.aufgaben))
            status << a.status;
        result << g;
    }
    return result;
}

} // namespace

QList<FaelligkeitZeile> FaelligkeitenLaden(Db &db, int grpId, const QDateTime &jetzt)
{
    QList<FaelligkeitZeile> zeilen = faelligkeiten(db, grpId, jetzt, LetzteZaehlerstaende(db));
    sortiere(zeilen);
    return zeilen;
}

FaelligkeitPortionen::FaelligkeitPortionen(int grpId, const QDateTime &jetzt, int anzahl)
    : m_grpId(grpId), m_jetzt(jetzt), m_anzahl(anzahl)
{
}

QList<FaelligkeitZeile> FaelligkeitPortionen::erste(Db &db)
{
    // The tasks that may be among the most advanced by date, found through the index with
    // their items, tell where the first part ends, and they hold it.
    QList<DatumGruppe> gruppen = datumGruppen(db, m_grpId, m_jetzt, m_anzahl);
    QList<int> status;
    for (const DatumGruppe &g : std::as_const(gruppen))
        for (const DatumKandidat &a : g.aufgaben)
            status << a.status;
    const std::optional<int> anzahlter = statusAnStelle(status, m_anzahl);
    if (!anzahlter)
        return {};
    // The part ends above the status of the `anzahl`-th task: the tasks that share it are
    // the more the larger the site, and they come with the rest. Only when the first tasks
    // all share it does the part hold them.
    const int grenze = *anzahlter;
    const bool darueber = std::any_of(status.cbegin(), status.cend(), [grenze](int s) { return s > grenze; });
    m_schwelle = darueber ? grenze + 1 : grenze;
    QList<DbRow> teil;
    QSet<int> aggregate;
    for (DatumGruppe &g : gruppen) {
        // A group whose first tasks all reach the threshold may hold more that tie with it.
        if (g.typ != 0 && g.aufgaben.size() == m_anzahl && g.aufgaben.last().status >= *m_schwelle)
            gruppeLesen(db, m_grpId, m_jetzt, g, ersterTagUnter(g, g.aufgaben.last().naechste, *m_schwelle, m_jetzt));
        for (const DatumKandidat &a : std::as_const(g.aufgaben))
            if (a.status >= *m_schwelle) {
                teil << a.zeile;
                if (mitZaehler(a.zeile.at(1).toInt()))
                    aggregate.insert(a.zeile.at(7).toInt());
            }
    }
    // The latest readings of the items of the part's tasks watched by counter too, unless
    // they are too many to name.
    QVariantList agrIds;
    for (int id : aggregate)
        agrIds << id;
    const QHash<int, double> staende =
        agrIds.isEmpty() ? QHash<int, double>{}
        : agrIds.size() <= MeisteIds
            ? LetzteZaehlerstaende(db, " where " + idBedingung(QStringLiteral("z.Zwn_AgrId"), agrIds), agrIds)
            : LetzteZaehlerstaende(db);
    QList<FaelligkeitZeile> zeilen;
    zeilen.reserve(teil.size());
    for (const DbRow &r : std::as_const(teil))
        zeilen << zeile(r, m_jetzt, staende);
    sortiere(zeilen);
    return zeilen;
}

QList<FaelligkeitZeile> FaelligkeitPortionen::rest(Db &db) const
{
    QList<FaelligkeitZeile> zeilen = FaelligkeitenLaden(db, m_grpId, m_jetzt);
    if (m_schwelle)
        zeilen.removeIf([this](const FaelligkeitZeile &z) { return imErstenTeil(z, *m_schwelle); });
    return zeilen;
}
