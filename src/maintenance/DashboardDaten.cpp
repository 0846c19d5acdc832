#include "DashboardDaten.h"

#include "Db.h"
#include "DmMabDb.h"
#include "ErsteAusfuehrungen.h"
#include "Terminampel.h"
#include "ValueRanges.h"
#include "WorkOrderCodes.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr int HerkunftWartung = 1;
constexpr int AmpelFrueh = 30;
constexpr int AmpelLetztesViertel = 33;
constexpr int AmpelUeberfaellig = 34;
constexpr int GrenzeTage = 95;

QDateTime tagesBeginn(const QDate &tag)
{
    return QDateTime(tag, QTime(0, 0));
}

} // namespace

int WartungsAmpel(const QDate &soll, const QDate &max, const QDate &heute)
{
    if (heute > max)
        return AmpelUeberfaellig;
    if (heute < soll)
        return AmpelFrueh;
    if (soll == max)
        return AmpelLetztesViertel;
    // The due day itself is the first quarter; the shared light counts it among the overdue.
    if (heute == soll)
        return AmpelFrueh;
    return Terminampel(AmpelArt::Planung, tagesBeginn(soll), tagesBeginn(max), {}, tagesBeginn(heute));
}

std::optional<int> WochenDifferenz(int tage)
{
    if (std::abs(tage) >= GrenzeTage)
        return std::nullopt;
    const int wochen = tage / 7;
    const int rest = tage % 7;
    if (rest >= 4)
        return wochen + 1;
    if (rest <= -4)
        return wochen - 1;
    return wochen;
}

QList<DashboardAuftrag> OffeneStoerungen(Db &db)
{
    QList<DashboardAuftrag> liste;
    const DbRows rows = db.rows(
        "select w.Wal_Id, w.Wal_SollDatum, w.Wal_IstDatum, a.Agr_Bezeichnung, w.Wal_Bezeichnung, m.Mab_Name"
        " from WalDaten w join AgrDaten a on w.Wal_AgrId = a.Agr_Id"
        " left join MabDaten m on m.Mab_Id = w.Wal_MabId and m.Mab_StdErfass = ?"
        " where w.Wal_Herkunft = ? and w.Wal_Status < ?",
        {MitZeiterfassung, HerkunftStoerung, StatusErledigt});
    for (const DbRow &r : rows)
        liste << DashboardAuftrag{.walId = r.at(0).toInt(),
                                  .soll = r.at(1).toDateTime(),
                                  .zweitesDatum = r.at(2).toDateTime(),
                                  .aggregat = r.at(3).toString(),
                                  .text = r.at(4).toString(),
                                  .mitarbeiter = r.at(5).toString()};
    // Sorted here: asked of the database, the order would make it walk the whole table.
    std::sort(liste.begin(), liste.end(),
              [](const DashboardAuftrag &a, const DashboardAuftrag &b) { return a.walId < b.walId; });
    return liste;
}

namespace {

// The watched orders that meet `bedingung` in the list's order, the first `hoechstens` of them
// when it is given, with their traffic lights.
QList<DashboardAuftrag> ueberwachteLesen(Db &db, const QDate &heute, const QString &bedingung, QVariantList werte,
                                         std::optional<int> hoechstens = std::nullopt)
{
    // "+ 0" keeps the engine from reading the tasks or the items first and the orders through
    // them: it starts from the orders' index on status and latest date, the list's order.
    QString sql = "select w.Wal_Id, w.Wal_SollDatum, w.Wal_MaxDatum, a.Agr_Bezeichnung, t.Wat_Bezeichnung, m.Mab_Name"
                  " from WalDaten w join WatDaten t on w.Wal_WatId + 0 = t.Wat_Id"
                  " join AgrDaten a on w.Wal_AgrId + 0 = a.Agr_Id"
                  " left join MabDaten m on m.Mab_Id = w.Wal_MabId and m.Mab_StdErfass = ?"
                  " where t.Wat_UbwMax = ? and " + bedingung + " order by w.Wal_MaxDatum, w.Wal_Id";
    werte.prepend(QStringLiteral("1"));
    werte.prepend(MitZeiterfassung);
    if (hoechstens) {
        sql += " fetch first ? rows only";
        werte << *hoechstens;
    }
    QList<DashboardAuftrag> liste;
    const DbRows rows = db.rows(sql, werte);
    for (const DbRow &r : rows) {
        DashboardAuftrag a{.walId = r.at(0).toInt(),
                           .soll = r.at(1).toDateTime(),
                           .zweitesDatum = r.at(2).toDateTime(),
                           .aggregat = r.at(3).toString(),
                           .text = r.at(4).toString(),
                           .mitarbeiter = r.at(5).toString()};
        const QDate max = a.zweitesDatum.date();
        a.ampel = WartungsAmpel(a.soll.isValid() ? a.soll.date() : max, max, heute);
        liste << a;
    }
    return liste;
}

// The order of the watched list.
bool frueherUeberwacht(const DashboardAuftrag &a, const DashboardAuftrag &b)
{
    return std::pair(a.zweitesDatum, a.walId) < std::pair(b.zweitesDatum, b.walId);
}

// "Has a latest date" as "on or after the earliest day the database holds": the engine reads
// the index on status and latest date only between bounds, and without them it reads every
// open order to find the few with a latest date.
const QDateTime FruehesterTag(QDate(1, 1, 1), QTime(0, 0));

} // namespace

QList<DashboardAuftrag> UeberwachteWartungen(Db &db, const QDate &heute, const std::optional<DashboardAuftrag> &nach)
{
    // Each status not done, for the index on status and latest date.
    const QString offen = QStringLiteral("w.Wal_Status in (?, ?, ?) and ");
    const QVariantList status{StatusOffen, StatusGeplant, StatusGedruckt};
    if (!nach)
        return ueberwachteLesen(db, heute, offen + "w.Wal_MaxDatum >= ?", status + QVariantList{FruehesterTag});
    // The latest date bounded on its own as well: within the alternatives alone the engine
    // cannot use it and reads every open order.
    return ueberwachteLesen(db, heute, offen + "w.Wal_MaxDatum >= ? and (w.Wal_MaxDatum > ? or w.Wal_Id > ?)",
                            status + QVariantList{nach->zweitesDatum, nach->zweitesDatum, nach->walId});
}

QList<DashboardAuftrag> ErsteUeberwachteWartungen(Db &db, const QDate &heute, int anzahl)
{
    // The engine walks the index on status, latest date and number in the list's order for one
    // status at a time, and no further than asked: the first of the list are among the first
    // of each status.
    QList<DashboardAuftrag> liste;
    for (int status : {StatusOffen, StatusGeplant, StatusGedruckt})
        liste << ueberwachteLesen(db, heute, "w.Wal_Status = ? and w.Wal_MaxDatum >= ?", {status, FruehesterTag},
                                  anzahl);
    std::sort(liste.begin(), liste.end(), frueherUeberwacht);
    return liste.mid(0, anzahl);
}

int WochenVerteilung::summe(int jahr) const
{
    int s = 0;
    for (int n : anzahl.value(jahr))
        s += n;
    return s;
}

QList<QPointF> WochenVerteilung::punkte(int jahr, bool prozent) const
{
    const QMap<int, int> wochen = anzahl.value(jahr);
    const int gesamt = summe(jahr);
    QList<QPointF> liste;
    for (auto it = wochen.cbegin(); it != wochen.cend(); ++it)
        if (it.value() > 0)
            liste << QPointF(it.key(), prozent ? double(it.value()) / gesamt * 100.0 : double(it.value()));
    return liste;
}

void DashboardDiagramme::dazu(const DashboardDiagramme &andere)
{
    for (auto it = andere.werte.cbegin(); it != andere.werte.cend(); ++it) {
        JahresWerte &w = werte[it.key()];
        w.wartungen += it->wartungen;
        w.entstoerungen += it->entstoerungen;
        w.stunden += it->stunden;
    }
    for (auto j = andere.wochen.anzahl.cbegin(); j != andere.wochen.anzahl.cend(); ++j)
        for (auto w = j->cbegin(); w != j->cend(); ++w)
            wochen.anzahl[j.key()][w.key()] += w.value();
    wochen.von = std::min(wochen.von, andere.wochen.von);
    wochen.bis = std::max(wochen.bis, andere.wochen.bis);
}

DashboardDiagramme DashboardDiagrammeLaden(Db &db, int jahr)
{
    return DashboardJahreLaden(db, jahr, jahr - 4, jahr);
}

DashboardDiagramme DashboardJahreLaden(Db &db, int jahr, int von, int bis)
{
    // Execution dates carry a time of day: the range ends before the first day after it.
    return DashboardZeitraumLaden(db, jahr, tagesBeginn(QDate(von, 1, 1)), tagesBeginn(QDate(bis + 1, 1, 1)));
}

DashboardDiagramme DashboardZeitraumLaden(Db &db, int jahr, const QDateTime &ab, const QDateTime &bis)
{
    DashboardDiagramme d;
    d.jahr = jahr;

    // One pass over the range: per year and day difference the counts and hours, so
    // that the year charts add up the differences and the week chart groups them. Most of
    // its time is the server's sort for the grouping; grouped by the two days instead, or
    // not grouped at all and counted here, it costs as much or more. "+ 0" keeps the server
    // to the execution days' index: nearly every order is done, and finding the done ones
    // through the status index as well walks the whole register.
    // Hours past their range count as none.
    QVariantList p{HerkunftWartung, HerkunftStoerung};
    const QString stunden = ValueRanges::gezaehlt(QStringLiteral("Wal_FbIntStd"), p);
    p << StatusErledigt << ab << bis;
    const DbRows gruppen = db.rows(
        "select extract(year from Wal_IstDatum),"
        " datediff(day from cast(Wal_SollDatum as date) to cast(Wal_IstDatum as date)),"
        " count(case when Wal_Herkunft = ? then Wal_Id end),"
        " count(case when Wal_Herkunft = ? then Wal_Id end),"
        " sum(" + stunden + "), count(*)"
        " from WalDaten where Wal_Status + 0 = ? and Wal_IstDatum >= ? and Wal_IstDatum < ?"
        " group by extract(year from Wal_IstDatum),"
        " datediff(day from cast(Wal_SollDatum as date) to cast(Wal_IstDatum as date))",
        p);
    int kleinste = 0;
    int groesste = 0;
    for (const DbRow &r : gruppen) {
        const int j = r.at(0).toInt();
        JahresWerte &w = d.werte[j];
        w.wartungen += r.at(2).toInt();
        w.entstoerungen += r.at(3).toInt();
        w.stunden += r.at(4).toDouble();
        // Orders without a due day have no difference.
        if (r.at(1).isNull())
            continue;
        const std::optional<int> woche = WochenDifferenz(r.at(1).toInt());
        if (!woche)
            continue;
        d.wochen.anzahl[j][*woche] += r.at(5).toInt();
        kleinste = std::min(kleinste, *woche);
        groesste = std::max(groesste, *woche);
    }
    d.wochen.von = kleinste - 1;
    d.wochen.bis = groesste + 1;
    return d;
}

DashboardDiagramme DashboardInTeilenLaden(Db &db, int jahr,
                                          const std::function<void(const DashboardDiagramme &)> &teil,
                                          int ersterTeil)
{
    const QDateTime anfang = tagesBeginn(QDate(jahr, 1, 1));
    const QDateTime ende = tagesBeginn(QDate(jahr + 1, 1, 1));
    const std::optional<QDateTime> grenze = ErsteAusfuehrungenBis(db, anfang, ende, ersterTeil);
    DashboardDiagramme daten;
    if (grenze) {
        daten = DashboardZeitraumLaden(db, jahr, anfang, *grenze);
        teil(daten);
        daten.dazu(DashboardZeitraumLaden(db, jahr, *grenze, ende));
    } else {
        daten = DashboardZeitraumLaden(db, jahr, anfang, ende);
    }
    teil(daten);
    daten.dazu(DashboardJahreLaden(db, jahr, jahr - 4, jahr - 1));
    return daten;
}
