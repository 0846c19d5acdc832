#include "FaelligkeitStatus.h"

#include "Db.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr int OhneIntervall = 0;
constexpr int IntervallZaehler = 1;
constexpr int IntervallZeit = 2;
constexpr int IntervallBeide = 3;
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

int DatumStatus(int typ, const QDate &naechste, int intervall, const QDate &heute)
{
    const qint64 d = heute.daysTo(naechste);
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

// The same tasks where only their own columns are read: for all departments the tasks alone
// say it, where the join would look up an item for each of tens of thousands of tasks.
QString aufgabenOhneAggregate(int grpId, QVariantList &params)
{
    if (grpId > 0)
        return Aufgaben + aufgabenBedingung(grpId, params);
    params << OhneIntervall;
    return QStringLiteral(" from WatDaten t where t.Wat_IntvTyp > ?");
}

// The tasks with their status, those of `bedingung` only when given.
QList<FaelligkeitZeile> faelligkeiten(Db &db, int grpId, const QDate &heute, const QString &bedingung,
                                      const QVariantList &bedingungParams, const QHash<int, double> &staende)
{
    QVariantList params;
    const QString wo = aufgabenBedingung(grpId, params);
    const DbRows rows = db.rows(
        "select t.Wat_Id, t.Wat_IntvTyp, t.Wat_NWartDatum, t.Wat_NWartStd, t.Wat_IntvZeit, t.Wat_IntvStd,"
        " t.Wat_Bezeichnung, a.Agr_Id, a.Agr_BenAdr, a.Agr_Bezeichnung, g.Grp_Name"
            + Aufgaben + " left join GrpDaten g on a.Agr_GrpId = g.Grp_Id" + wo + bedingung,
        params + bedingungParams);
    QList<FaelligkeitZeile> zeilen;
    zeilen.reserve(rows.size());
    for (const DbRow &r : rows) {
        FaelligkeitZeile z;
        z.watId = r.at(0).toInt();
        z.typ = r.at(1).toInt();
        z.agrId = r.at(7).toInt();
        z.msr = r.at(8).toString();
        z.aggregat = r.at(9).toString();
        z.wartung = r.at(6).toString();
        z.abteilung = r.at(10).toString();
        if (z.typ == IntervallZeit || z.typ == IntervallBeide) {
            z.naechsteDatum = r.at(2).toDateTime().date();
            if (z.naechsteDatum.isValid())
                z.datumStatus = DatumStatus(z.typ, z.naechsteDatum, r.at(4).toInt(), heute);
        }
        if (z.typ == IntervallZaehler || z.typ == IntervallBeide) {
            z.naechsterStand = r.at(3);
            z.zaehlerStatus = ZaehlerStatus(r.at(3).toDouble(), staende.value(z.agrId), r.at(5).toInt());
        }
        zeilen << std::move(z);
    }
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

} // namespace

QList<FaelligkeitZeile> FaelligkeitenLaden(Db &db, int grpId, const QDate &heute)
{
    QList<FaelligkeitZeile> zeilen = faelligkeiten(db, grpId, heute, {}, {}, LetzteZaehlerstaende(db));
    sortiere(zeilen);
    return zeilen;
}

FaelligkeitPortionen::FaelligkeitPortionen(int grpId, const QDate &heute, int anzahl)
    : m_grpId(grpId), m_heute(heute), m_anzahl(anzahl)
{
}

QList<FaelligkeitZeile> FaelligkeitPortionen::erste(Db &db)
{
    // The date status of every task watched by time, from the few columns it is computed of,
    // tells where the first part ends; only its tasks are then read whole, by their ids.
    QVariantList params;
    const QString von = aufgabenOhneAggregate(m_grpId, params);
    params << IntervallZeit << IntervallBeide;
    struct Status
    {
        QVariant watId;
        int agrId;
        int status;
    };
    QList<Status> alle;
    for (const DbRow &r : db.rows("select t.Wat_Id, t.Wat_AgrId, t.Wat_IntvTyp, t.Wat_NWartDatum, t.Wat_IntvZeit"
                                      + von + " and t.Wat_IntvTyp in (?, ?) and t.Wat_NWartDatum is not null",
                                  params)) {
        const QDate naechste = r.at(3).toDateTime().date();
        if (naechste.isValid())
            alle << Status{r.at(0), r.at(1).toInt(), DatumStatus(r.at(2).toInt(), naechste, r.at(4).toInt(), m_heute)};
    }
    if (alle.size() < m_anzahl)
        return {};
    std::nth_element(alle.begin(), alle.begin() + (m_anzahl - 1), alle.end(),
                     [](const Status &a, const Status &b) { return a.status > b.status; });
    m_schwelle = alle[m_anzahl - 1].status;
    QVariantList aufgaben;
    QSet<int> aggregate;
    for (const Status &a : alle)
        if (a.status >= *m_schwelle) {
            aufgaben << a.watId;
            aggregate.insert(a.agrId);
        }
    // The latest readings of the part's items alone, unless they are too many to name.
    QVariantList agrIds;
    for (int id : aggregate)
        agrIds << id;
    const QHash<int, double> staende = agrIds.size() <= MeisteIds
        ? LetzteZaehlerstaende(db, " where " + idBedingung(QStringLiteral("z.Zwn_AgrId"), agrIds), agrIds)
        : LetzteZaehlerstaende(db);
    QList<FaelligkeitZeile> zeilen;
    for (qsizetype i = 0; i < aufgaben.size(); i += MeisteIds) {
        const QVariantList teil = aufgaben.mid(i, MeisteIds);
        zeilen += faelligkeiten(db, m_grpId, m_heute, " and " + idBedingung(QStringLiteral("t.Wat_Id"), teil), teil,
                                staende);
    }
    sortiere(zeilen);
    return zeilen;
}

QList<FaelligkeitZeile> FaelligkeitPortionen::rest(Db &db) const
{
    QList<FaelligkeitZeile> zeilen = FaelligkeitenLaden(db, m_grpId, m_heute);
    if (m_schwelle)
        zeilen.removeIf([this](const FaelligkeitZeile &z) { return imErstenTeil(z, *m_schwelle); });
    return zeilen;
}
