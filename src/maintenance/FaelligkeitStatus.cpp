#include "FaelligkeitStatus.h"

#include "Db.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

constexpr int OhneIntervall = 0;
constexpr int IntervallZaehler = 1;
constexpr int IntervallZeit = 2;
constexpr int IntervallBeide = 3;

int prozent(double rest, double intervall)
{
    return int(std::trunc((intervall - rest) / intervall * 100.0));
}

// The latest reading of every item that has one, in one read: a reading per task read
// beside the tasks would cost an index look-up for each of tens of thousands of tasks.
QHash<int, double> LetzteZaehlerstaende(Db &db)
{
    QHash<int, double> staende;
    for (const DbRow &r : db.rows("select Zwn_AgrId, Zwn_Zaehler from (select z.Zwn_AgrId, z.Zwn_Zaehler,"
                                  " row_number() over (partition by z.Zwn_AgrId"
                                  " order by z.Zwn_Datum desc nulls last, z.Zwn_Id desc) as Nr from ZwnDaten z)"
                                  " where Nr = ?",
                                  {1}))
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

QList<FaelligkeitZeile> FaelligkeitenLaden(Db &db, int grpId, const QDate &heute)
{
    QString sql = QStringLiteral(
        "select t.Wat_Id, t.Wat_IntvTyp, t.Wat_NWartDatum, t.Wat_NWartStd, t.Wat_IntvZeit, t.Wat_IntvStd,"
        " t.Wat_Bezeichnung, a.Agr_Id, a.Agr_BenAdr, a.Agr_Bezeichnung, g.Grp_Name"
        " from WatDaten t join AgrDaten a on t.Wat_AgrId = a.Agr_Id"
        " left join GrpDaten g on a.Agr_GrpId = g.Grp_Id"
        " where t.Wat_IntvTyp > ?");
    QVariantList params{OhneIntervall};
    if (grpId > 0) {
        sql += QStringLiteral(" and a.Agr_GrpId = ?");
        params << grpId;
    }

    const QHash<int, double> staende = LetzteZaehlerstaende(db);
    const DbRows rows = db.rows(sql, params);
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
    // Sorted here: the server sorts tens of thousands of rows with all their texts, which costs
    // several times the read itself.
    std::sort(zeilen.begin(), zeilen.end(), [](const FaelligkeitZeile &a, const FaelligkeitZeile &b) {
        const int msr = a.msr.compare(b.msr);
        return msr != 0 ? msr < 0 : a.watId < b.watId;
    });
    return zeilen;
}
