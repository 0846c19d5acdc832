#include "AusStatistik.h"

#include "Db.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "WorkOrderCodes.h"
#include "WorkOrderRules.h"
#include "WplPrognose.h"

#include <QHash>

#include <algorithm>

namespace {

const QString DatumFormat = QStringLiteral("dd.MM.yyyy");


double zahl(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

bool istWartung(const QVariant &herkunft)
{
    return herkunft.isNull() || herkunft.toInt() == 1 || herkunft.toInt() == 10;
}

QString kategorieErledigt(const QVariant &herkunft)
{
    if (istWartung(herkunft))
        return AusStatKategorie::ErledigteWartung;
    switch (herkunft.toInt()) {
    case 11: return AusStatKategorie::ErledigteStoerung;
    case 12: return AusStatKategorie::Diverse;
    default: return {};
    }
}

QString kategorieGeplant(const QVariant &herkunft)
{
    if (istWartung(herkunft))
        return AusStatKategorie::OffeneWartung;
    switch (herkunft.toInt()) {
    case 11: return AusStatKategorie::OffeneStoerung;
    case 12: return AusStatKategorie::Diverse;
    default: return {};
    }
}

// The equipment and MSR columns, the joins behind them and the department condition that
// every statement shares. An item without a composed MSR number keeps its rows.
struct Aggregatteil
{
    QString spalten;
    QString joins;
    QString bedingung;
};

Aggregatteil aggregatteil(const AusStatAuswahl &auswahl, const QString &agrIdSpalte)
{
    Aggregatteil t;
    t.joins = " join AgrDaten a on a.Agr_Id = " + agrIdSpalte;
    if (auswahl.msrAusBaum) {
        t.spalten = QStringLiteral(", a.Agr_Bezeichnung, l.Lbn_Bezeichnung as Msr");
        t.joins += QStringLiteral(" left join LbnDaten l on l.Lbn_Id = a.Agr_Id");
    } else {
        t.spalten = QStringLiteral(", a.Agr_Bezeichnung, a.Agr_BenAdr as Msr");
    }
    if (auswahl.grpId != 0)
        t.bedingung = QStringLiteral(" and a.Agr_GrpId = ?");
    return t;
}

// Only the department condition, for a read without the item's texts: the join is needed
// for the department alone.
Aggregatteil nurAbteilung(const AusStatAuswahl &auswahl, const QString &agrIdSpalte)
{
    Aggregatteil t;
    if (auswahl.grpId != 0) {
        t.joins = " join AgrDaten a on a.Agr_Id = " + agrIdSpalte;
        t.bedingung = QStringLiteral(" and a.Agr_GrpId = ?");
    }
    return t;
}

// Dates carry a time of day: a range of days is [first day 00:00, day after the last 00:00).
std::pair<QDateTime, QDateTime> bereichsGrenzen(const AusStatAuswahl &auswahl)
{
    return {QDateTime(auswahl.start, QTime(0, 0)), QDateTime(auswahl.ende().addDays(1), QTime(0, 0))};
}

QVariantList bereich(const AusStatAuswahl &auswahl)
{
    const auto [anfang, ende] = bereichsGrenzen(auswahl);
    return {anfang, ende};
}

// The parameter of the department condition, when there is one.
QVariantList abteilung(const AusStatAuswahl &auswahl)
{
    return auswahl.grpId != 0 ? QVariantList{auswahl.grpId} : QVariantList{};
}

// The equipment and MSR columns follow the statement's own columns, from `erste` on.
void aggregatFelder(AusStatDetail &d, const DbRow &r, int erste)
{
    d.aggregat = r.at(erste).toString();
    d.msr = r.at(erste + 1).toString();
}

// A stored amount of the column as the details take it: past its range none, as the sums
// count it.
QVariant betrag(const char *spalte, const QVariant &gespeichert)
{
    return ValueRanges::gespeichert(QLatin1String(spalte), gespeichert);
}

// Planned internal cost of a task: its hours at its rate; 0 without hours or rate.
double planIntern(const QVariant &stunden, const QVariant &ansatz)
{
    return zahl(stunden) > 0 && !ansatz.isNull() ? zahl(stunden) * ansatz.toDouble() : 0.0;
}

// The condition under which a finished order counts. An order done by an outside company has
// costs but no internal hours: in cost mode any cost lets it count. An empty cost column holds
// no amount, as one of 0 does.
QString erledigtWert(bool kosten)
{
    return kosten ? QStringLiteral(" and (w.Wal_FbIntStd > ? or w.Wal_FbIntKosten <> ? or w.Wal_FbExtKosten <> ?"
                                   " or w.Wal_FbSonKosten <> ? or w.Wal_FbErsKosten <> ? or w.Wal_FbTotKosten <> ?)")
                  : QStringLiteral(" and w.Wal_FbIntStd > ?");
}

QVariantList erledigtWertParams(bool kosten)
{
    return kosten ? QVariantList{0, 0, 0, 0, 0, 0} : QVariantList{0};
}

// The first day of the period a date column's value falls into: the Monday of its ISO week
// (the engine counts weekdays from Sunday, 0) or the first of its month. Any day of a period
// finds the period's row, so its first day stands for the period's sums.
QString periodenAnfang(AusStatPerioden perioden, const QString &spalte)
{
    const QString tag = "cast(" + spalte + " as date)";
    return perioden == AusStatPerioden::Wochen
               ? "dateadd(day, -mod(extract(weekday from " + spalte + ") + 6, 7), " + tag + ")"
               : "dateadd(day, 1 - extract(day from " + spalte + "), " + tag + ")";
}

// The sums of a grouped read from column `erste` on; the engine gives a sum as null when no
// row had a value.
void summierteWerte(AusStatDetail &d, const DbRow &r, int erste, bool kosten)
{
    d.wert = zahl(r.at(erste));
    if (kosten) {
        d.extern_ = zahl(r.at(erste + 1));
        d.ersatzteile = zahl(r.at(erste + 2));
        d.gesamt = zahl(r.at(erste + 3));
    }
}

} // namespace

QList<AusStatDetail> AusStatistik::LadeWartungen(const AusStatAuswahl &auswahl, AusStatUmfang umfang) const
{
    if (umfang == AusStatUmfang::Summen)
        return LadeSummenInTeilen(auswahl, {});
    QList<AusStatDetail> details = Auftraege(auswahl);
    Prognose(auswahl, umfang, details);
    return details;
}

QList<AusStatDetail> AusStatistik::Auftraege(const AusStatAuswahl &auswahl) const
{
    const bool kosten = auswahl.werte == AusStatWerte::Kosten;
    QList<AusStatDetail> details;

    // Finished orders. Nearly every order is finished, so the year's are found by the date
    // index alone.
    {
        const Aggregatteil agr = aggregatteil(auswahl, QStringLiteral("w.Wal_AgrId"));
        const DbRows rows = m_db.rows(
            "select w.Wal_Id, w.Wal_Bezeichnung, w.Wal_Herkunft, w.Wal_IstDatum, w.Wal_FbIntStd, w.Wal_FbIntKosten,"
            " w.Wal_FbExtKosten, w.Wal_FbSonKosten, w.Wal_FbErsKosten, w.Wal_FbTotKosten"
                + agr.spalten + " from WalDaten w" + agr.joins
                + " where w.Wal_Status + 0 = ? and w.Wal_IstDatum >= ? and w.Wal_IstDatum < ?" + erledigtWert(kosten)
                + agr.bedingung,
            QVariantList{StatusErledigt} + bereich(auswahl) + erledigtWertParams(kosten) + abteilung(auswahl));
        // Sized once for the finished orders, nearly all of the rows: reserving again for each
        // later part would copy every row already read.
        details.reserve(rows.size());
        for (const DbRow &r : rows) {
            AusStatDetail d;
            d.id = r.at(0).toInt();
            d.bezeichnung = r.at(1).toString();
            d.kategorie = kategorieErledigt(r.at(2));
            d.datum = r.at(3).toDate();
            if (kosten) {
                d.wert = zahl(betrag("Wal_FbIntKosten", r.at(5)));
                d.extern_ = zahl(betrag("Wal_FbExtKosten", r.at(6))) + zahl(betrag("Wal_FbSonKosten", r.at(7)));
                d.ersatzteile = zahl(betrag("Wal_FbErsKosten", r.at(8)));
                d.gesamt = zahl(betrag("Wal_FbTotKosten", r.at(9)));
            } else {
                d.wert = zahl(betrag("Wal_FbIntStd", r.at(4)));
            }
            aggregatFelder(d, r, 10);
            details << std::move(d);
        }
    }

    // Planned, printed and open orders carry their task's planned values; actual hours come
    // only with completion, so they qualify by their planned hours. Without its task an
    // order has no planned values and is left out.
    const auto unerledigte = [&](bool offen) {
        const Aggregatteil agr = aggregatteil(auswahl, QStringLiteral("w.Wal_AgrId"));
        const QString datum = offen ? QStringLiteral("w.Wal_SollDatum") : QStringLiteral("w.Wal_IstDatum");
        const QString status = offen ? QStringLiteral("w.Wal_Status = ?") : QStringLiteral("w.Wal_Status in (?, ?)");
        const QVariantList statusWerte = offen ? QVariantList{StatusOffen} : QVariantList{StatusGeplant, StatusGedruckt};
        // In cost mode an open order is described by its work-order text.
        const bool text = offen && kosten;
        const DbRows rows = m_db.rows(
            "select w.Wal_Id, w.Wal_Bezeichnung, w.Wal_Herkunft, " + datum
                + " as Datum, w.Wal_FbSonKosten, w.Wal_FbErsKosten, t.Wat_IntStd, t.Wat_ExtKosten, s.Sts_Ansatz"
                + agr.spalten
                + (text ? QStringLiteral(", (select first 1 b.Wab_Bezeichnung from WabDaten b"
                                         " where b.Wab_WalId = w.Wal_Id order by b.Wab_Id) as Wab_Bezeichnung")
                        : QString())
                + " from WalDaten w join WatDaten t on t.Wat_Id = w.Wal_WatId" + agr.joins
                + " left join StsDaten s on s.Sts_Id = t.Wat_StsId where " + status + " and " + datum + " >= ? and "
                + datum + " < ? and w.Wal_PlanStd > ?" + (kosten ? QString() : QStringLiteral(" and t.Wat_IntStd > ?"))
                + agr.bedingung,
            statusWerte + bereich(auswahl) + (kosten ? QVariantList{0} : QVariantList{0, 0}) + abteilung(auswahl));
        for (const DbRow &r : rows) {
            AusStatDetail d;
            d.id = r.at(0).toInt();
            d.bezeichnung = (text ? r.at(11) : r.at(1)).toString();
            d.kategorie = offen ? AusStatKategorie::OffeneWartung : kategorieGeplant(r.at(2));
            d.datum = r.at(3).toDate();
            if (kosten) {
                d.wert = planIntern(betrag("Wat_IntStd", r.at(6)), betrag("Sts_Ansatz", r.at(8)));
                d.extern_ = zahl(betrag("Wat_ExtKosten", r.at(7))) + zahl(betrag("Wal_FbSonKosten", r.at(4)));
                d.ersatzteile = zahl(betrag("Wal_FbErsKosten", r.at(5)));
                d.gesamt = d.wert + d.extern_ + d.ersatzteile;
            } else {
                d.wert = zahl(betrag("Wat_IntStd", r.at(6)));
            }
            aggregatFelder(d, r, 9);
            details << std::move(d);
        }
    };
    unerledigte(false);
    unerledigte(true);

    return details;
}

QList<AusStatDetail> AusStatistik::LadeSummenInTeilen(const AusStatAuswahl &auswahl,
                                                      const std::function<void(const QList<AusStatDetail> &)> &erste,
                                                      int ersterTeil) const
{
    const auto [anfang, ende] = bereichsGrenzen(auswahl);
    QList<AusStatDetail> summen;
    if (const std::optional<QDateTime> grenze = ErsteAusfuehrungenBis(m_db, anfang, ende, ersterTeil)) {
        summen = Erledigtensummen(auswahl, anfang, *grenze);
        if (erste)
            erste(summen);
        summen << Erledigtensummen(auswahl, *grenze, ende);
    } else {
        summen = Erledigtensummen(auswahl, anfang, ende);
        if (erste)
            erste(summen);
    }
    Unerledigtensummen(auswahl, summen);
    Prognose(auswahl, AusStatUmfang::Summen, summen);
    return summen;
}

QList<AusStatDetail> AusStatistik::Erledigtensummen(const AusStatAuswahl &auswahl, const QDateTime &ab,
                                                    const QDateTime &bis) const
{
    // The chart shows sums only: the engine adds the orders up per period and origin, which
    // decides their category, and hands over a few rows a week instead of every order.
    const bool kosten = auswahl.werte == AusStatWerte::Kosten;
    const Aggregatteil agr = nurAbteilung(auswahl, QStringLiteral("w.Wal_AgrId"));
    QList<AusStatDetail> summen;
    QVariantList p;
    QString werte;
    if (kosten) {
        werte = "sum(" + ValueRanges::gezaehlt(QStringLiteral("Wal_FbIntKosten"), p, QStringLiteral("w.Wal_FbIntKosten"));
        werte += "), sum(coalesce("
                 + ValueRanges::gezaehlt(QStringLiteral("Wal_FbExtKosten"), p, QStringLiteral("w.Wal_FbExtKosten"));
        werte += ", 0) + coalesce("
                 + ValueRanges::gezaehlt(QStringLiteral("Wal_FbSonKosten"), p, QStringLiteral("w.Wal_FbSonKosten"));
        werte += ", 0)), sum("
                 + ValueRanges::gezaehlt(QStringLiteral("Wal_FbErsKosten"), p, QStringLiteral("w.Wal_FbErsKosten"));
        werte += "), sum(" + ValueRanges::gezaehlt(QStringLiteral("Wal_FbTotKosten"), p, QStringLiteral("w.Wal_FbTotKosten"))
                 + ")";
    } else {
        werte = "sum(" + ValueRanges::gezaehlt(QStringLiteral("Wal_FbIntStd"), p, QStringLiteral("w.Wal_FbIntStd")) + ")";
    }
    const DbRows rows = m_db.rows(
        "select " + periodenAnfang(auswahl.perioden, QStringLiteral("w.Wal_IstDatum")) + ", w.Wal_Herkunft, " + werte
            + " from WalDaten w" + agr.joins
            + " where w.Wal_Status + 0 = ? and w.Wal_IstDatum >= ? and w.Wal_IstDatum < ?" + erledigtWert(kosten)
            + agr.bedingung + " group by 1, 2",
        p + QVariantList{StatusErledigt, ab, bis} + erledigtWertParams(kosten) + abteilung(auswahl));
    for (const DbRow &r : rows) {
        AusStatDetail d;
        d.datum = r.at(0).toDate();
        d.kategorie = kategorieErledigt(r.at(1));
        summierteWerte(d, r, 2, kosten);
        summen << std::move(d);
    }
    return summen;
}

void AusStatistik::Unerledigtensummen(const AusStatAuswahl &auswahl, QList<AusStatDetail> &summen) const
{
    const bool kosten = auswahl.werte == AusStatWerte::Kosten;
    const Aggregatteil agr = nurAbteilung(auswahl, QStringLiteral("w.Wal_AgrId"));
    // The values of an unfinished order are those of its task, as in the detail list; each
    // sum adds the very values a detail row holds. A value past its range counts as none.
    QVariantList p;
    const auto intern = [&] {
        const QString stunden = ValueRanges::gezaehlt(QStringLiteral("Wat_IntStd"), p, QStringLiteral("t.Wat_IntStd"));
        QString sql = "coalesce(iif(" + stunden + " > 0, ";
        sql += ValueRanges::gezaehlt(QStringLiteral("Wat_IntStd"), p, QStringLiteral("t.Wat_IntStd")) + " * ";
        return sql + ValueRanges::gezaehlt(QStringLiteral("Sts_Ansatz"), p, QStringLiteral("s.Sts_Ansatz")) + ", 0), 0)";
    };
    const auto extern_ = [&] {
        const QString kosten =
            "coalesce(" + ValueRanges::gezaehlt(QStringLiteral("Wat_ExtKosten"), p, QStringLiteral("t.Wat_ExtKosten"));
        return kosten + ", 0) + coalesce("
               + ValueRanges::gezaehlt(QStringLiteral("Wal_FbSonKosten"), p, QStringLiteral("w.Wal_FbSonKosten")) + ", 0)";
    };
    const auto teile = [&] {
        return "coalesce(" + ValueRanges::gezaehlt(QStringLiteral("Wal_FbErsKosten"), p, QStringLiteral("w.Wal_FbErsKosten"))
               + ", 0)";
    };
    for (const bool offen : {false, true}) {
        const QString datum = offen ? QStringLiteral("w.Wal_SollDatum") : QStringLiteral("w.Wal_IstDatum");
        const QString status = offen ? QStringLiteral("w.Wal_Status = ?") : QStringLiteral("w.Wal_Status in (?, ?)");
        const QVariantList statusWerte = offen ? QVariantList{StatusOffen} : QVariantList{StatusGeplant, StatusGedruckt};
        p.clear();
        QString werte;
        if (kosten) {
            werte = "sum(" + intern() + ")";
            werte += ", sum(" + extern_() + ")";
            werte += ", sum(" + teile() + ")";
            werte += ", sum(" + intern();
            werte += " + (" + extern_() + ")";
            werte += " + " + teile() + ")";
        } else {
            werte = "sum(" + ValueRanges::gezaehlt(QStringLiteral("Wat_IntStd"), p, QStringLiteral("t.Wat_IntStd")) + ")";
        }
        const DbRows rows = m_db.rows(
            "select " + periodenAnfang(auswahl.perioden, datum) + ", w.Wal_Herkunft, " + werte
                + " from WalDaten w join WatDaten t on t.Wat_Id = w.Wal_WatId" + agr.joins
                + (kosten ? QStringLiteral(" left join StsDaten s on s.Sts_Id = t.Wat_StsId") : QString()) + " where "
                + status + " and " + datum + " >= ? and " + datum + " < ? and w.Wal_PlanStd > ?"
                + (kosten ? QString() : QStringLiteral(" and t.Wat_IntStd > ?")) + agr.bedingung + " group by 1, 2",
            p + statusWerte + bereich(auswahl) + (kosten ? QVariantList{0} : QVariantList{0, 0}) + abteilung(auswahl));
        for (const DbRow &r : rows) {
            AusStatDetail d;
            d.datum = r.at(0).toDate();
            d.kategorie = offen ? AusStatKategorie::OffeneWartung : kategorieGeplant(r.at(1));
            summierteWerte(d, r, 2, kosten);
            summen << std::move(d);
        }
    }
}

void AusStatistik::Prognose(const AusStatAuswahl &auswahl, AusStatUmfang umfang, QList<AusStatDetail> &details) const
{
    const bool kosten = auswahl.werte == AusStatWerte::Kosten;
    // Forecast of the time-based tasks with planned hours. A task due after the end has no
    // occurrence in the year. Nearly every task is one: for the sums their texts are left
    // unread.
    const bool texte = umfang == AusStatUmfang::Details;
    const Aggregatteil agr = texte ? aggregatteil(auswahl, QStringLiteral("t.Wat_AgrId"))
                                   : nurAbteilung(auswahl, QStringLiteral("t.Wat_AgrId"));
    // Planned hours past their range are none: such a task is left out as one without hours.
    QVariantList p{IntervallZeit};
    const QString stundenGeplant =
        ValueRanges::gezaehlt(QStringLiteral("Wat_IntStd"), p, QStringLiteral("t.Wat_IntStd"));
    p += QVariantList{0, KuerzestesIntervall, QDateTime(auswahl.ende().addDays(1), QTime(0, 0))} + abteilung(auswahl);
    const QString bedingung = " where t.Wat_IntvTyp >= ? and " + stundenGeplant
                              + " > ? and t.Wat_IntvZeit >= ? and t.Wat_NWartDatum < ?" + agr.bedingung;
    // Tasks with the same due day and interval fall due together: for the hours of the
    // sums a few hundred groups stand for tens of thousands of tasks.
    if (!texte && !kosten) {
        QVariantList stundenBereich;
        const QString stunden =
            ValueRanges::gezaehlt(QStringLiteral("Wat_IntStd"), stundenBereich, QStringLiteral("t.Wat_IntStd"));
        const DbRows gruppen = m_db.rows("select cast(t.Wat_NWartDatum as date) as Datum, t.Wat_IntvZeit, sum("
                                             + stunden + ") from WatDaten t" + agr.joins + bedingung
                                             + " group by 1, 2",
                                         stundenBereich + p);
        for (const DbRow &r : gruppen) {
            AusStatDetail d;
            d.kategorie = AusStatKategorie::Prognose;
            d.wert = zahl(r.at(2));
            for (const QDate &termin :
                 WplFaelligkeiten(r.at(0).toDate(), r.at(1).toInt(), auswahl.start, auswahl.ende())) {
                d.datum = termin;
                details << d;
            }
        }
        return;
    }
    const DbRows rows = m_db.rows(
        "select t.Wat_Id, t.Wat_NWartDatum, t.Wat_IntvZeit, t.Wat_IntStd, t.Wat_ExtKosten, s.Sts_Ansatz"
            + (texte ? QStringLiteral(", t.Wat_Bezeichnung") : QString()) + agr.spalten + " from WatDaten t"
            + agr.joins + " left join StsDaten s on s.Sts_Id = t.Wat_StsId" + bedingung,
        p);
    QList<std::pair<const DbRow *, QList<QDate>>> faellig;
    for (const DbRow &r : rows) {
        QList<QDate> termine = WplFaelligkeiten(r.at(1).toDate(), r.at(2).toInt(), auswahl.start, auswahl.ende());
        if (!termine.isEmpty())
            faellig.append({&r, std::move(termine)});
    }
    // In cost mode the planned parts of every task, summed per task in one read rather
    // than in a sub-query for each task; a year that no task falls due in needs none.
    const QHash<int, double> teile = kosten && !faellig.isEmpty() ? WplTeilekosten(m_db) : QHash<int, double>{};
    for (const auto &[task, termine] : faellig) {
        const DbRow &r = *task;
        AusStatDetail d;
        d.id = r.at(0).toInt();
        d.kategorie = AusStatKategorie::Prognose;
        if (kosten) {
            d.wert = planIntern(betrag("Wat_IntStd", r.at(3)), betrag("Sts_Ansatz", r.at(5)));
            d.extern_ = zahl(betrag("Wat_ExtKosten", r.at(4)));
            d.ersatzteile = teile.value(d.id);
            d.gesamt = d.wert + d.extern_ + d.ersatzteile;
        } else {
            d.wert = zahl(betrag("Wat_IntStd", r.at(3)));
        }
        if (texte) {
            d.bezeichnung = r.at(6).toString();
            aggregatFelder(d, r, 7);
        }
        for (const QDate &termin : termine) {
            d.datum = termin;
            details << d;
        }
    }
}

QList<AusStatPeriode> AusStatistik::Perioden(const QDate &start, AusStatPerioden perioden)
{
    QList<AusStatPeriode> result;
    const QDate ende = start.addDays(364);
    if (perioden == AusStatPerioden::Wochen) {
        // From the Monday of the start date's week to the week that holds the end date.
        for (QDate montag = start.addDays(1 - start.dayOfWeek()); montag <= ende; montag = montag.addDays(7)) {
            AusStatPeriode p;
            p.nummer = montag.weekNumber(&p.jahr);
            p.erster = montag;
            p.letzter = montag.addDays(6);
            result << p;
        }
    } else {
        for (QDate erster(start.year(), start.month(), 1); erster <= ende; erster = erster.addMonths(1)) {
            AusStatPeriode p;
            p.jahr = erster.year();
            p.nummer = erster.month();
            p.erster = erster;
            p.letzter = erster.addMonths(1).addDays(-1);
            result << p;
        }
    }
    return result;
}

void AusStatistik::BildeSummen(QList<AusStatPeriode> &perioden, const QList<AusStatDetail> &details,
                               AusStatPerioden art, AusStatWerte werte)
{
    QHash<qint64, int> zeile;
    for (int i = 0; i < perioden.size(); ++i)
        zeile.insert(qint64(perioden[i].jahr) * 100 + perioden[i].nummer, i);
    for (const AusStatDetail &d : details) {
        if (!d.datum.isValid())
            continue;
        int jahr = d.datum.year();
        const int nummer = art == AusStatPerioden::Wochen ? d.datum.weekNumber(&jahr) : d.datum.month();
        const auto it = zeile.constFind(qint64(jahr) * 100 + nummer);
        if (it == zeile.constEnd())
            continue;
        std::array<double, 5> &s = perioden[*it].summen;
        const auto add = [&s](int spalte, double wert) { s[spalte] += wert; };
        if (werte == AusStatWerte::Kosten) {
            add(d.kategorie == AusStatKategorie::Diverse ? AusStatSumme::KostenDiverse : AusStatSumme::KostenIntern, d.wert);
            add(AusStatSumme::KostenExtern, d.extern_);
            add(AusStatSumme::KostenErsatzteile, d.ersatzteile);
            add(AusStatSumme::KostenGesamt, d.gesamt);
        } else if (d.kategorie == AusStatKategorie::ErledigteWartung) {
            add(AusStatSumme::ErledigteWartungen, d.wert);
        } else if (d.kategorie == AusStatKategorie::ErledigteStoerung) {
            add(AusStatSumme::ErledigteStoerungen, d.wert);
        } else if (d.kategorie == AusStatKategorie::OffeneWartung || d.kategorie == AusStatKategorie::OffeneStoerung) {
            add(AusStatSumme::NichtErledigte, d.wert);
        } else if (d.kategorie == AusStatKategorie::Prognose) {
            add(AusStatSumme::Zukuenftige, d.wert);
        } else if (d.kategorie == AusStatKategorie::Diverse) {
            add(AusStatSumme::DiverseArbeiten, d.wert);
        }
    }
    for (AusStatPeriode &p : perioden)
        for (double &s : p.summen)
            s = gerundet(s);
}

double AusStatistik::gerundet(double wert)
{
    return QString::number(wert, 'g', 15).toDouble();
}

QString AusStatistik::Fenstertitel(const AusStatAuswahl &auswahl)
{
    return (auswahl.werte == AusStatWerte::Kosten ? QStringLiteral("Wartungskosten vom ")
                                                  : QStringLiteral("Dienstleistungen vom "))
           + auswahl.start.toString(DatumFormat) + " bis " + auswahl.ende().toString(DatumFormat)
           + (auswahl.perioden == AusStatPerioden::Wochen ? QStringLiteral(" pro Kalenderwoche")
                                                          : QStringLiteral(" pro Monat"));
}

QStringList AusStatistik::Spaltentitel(AusStatPerioden perioden, AusStatWerte werte)
{
    QStringList titel{QStringLiteral("JAHR:")};
    if (perioden == AusStatPerioden::Wochen)
        titel << QStringLiteral("KALENDERWOCHE:") << QStringLiteral("ERSTER WOCHENTAG:")
              << QStringLiteral("LETZTER WOCHENTAG:");
    else
        titel << QStringLiteral("MONAT:");
    if (werte == AusStatWerte::Kosten)
        titel << QStringLiteral("KOSTEN INTERN:") << QStringLiteral("KOSTEN EXTERN:")
              << QStringLiteral("KOSTEN ERSATZTEILE:") << QStringLiteral("KOSTEN DIVERSE ARBEITEN:")
              << QStringLiteral("KOSTEN GESAMT:");
    else
        titel << QStringLiteral("ERLEDIGTE WARTUNGEN [STD]:") << QStringLiteral("ERLEDIGTE STÖRUNGEN [STD]:")
              << QStringLiteral("NICHT ERLEDIGTE WARTUNGEN / STÖRUNGEN  [STD]:")
              << QStringLiteral("ZUKÜNFTIGE WARTUNGEN [STD]:") << QStringLiteral("DIVERSE ARBEITEN [STD]:");
    return titel;
}

QString AusStatistik::DiagrammTitel(AusStatWerte werte, const QString &abteilung)
{
    if (werte == AusStatWerte::Kosten)
        return abteilung.isEmpty() ? QStringLiteral("Wartungskosten aller Abteilungen")
                                   : "Wartungskosten der Abt. " + abteilung;
    return abteilung.isEmpty() ? QStringLiteral("Int. Wartungsaufwendungen [Std.] aller Abteilungen")
                               : "Int. Wartungsaufwendungen [Std.] Abt. " + abteilung;
}

QString AusStatistik::AchsenTitel(AusStatWerte werte)
{
    return werte == AusStatWerte::Kosten ? "Kosten in " + FmtSettings.currencySymbol()
                                         : QStringLiteral("Aufwendungen in Std.");
}

int AusStatistik::LetztePosition(int periodenAnzahl)
{
    return std::max(1, periodenAnzahl - 11);
}

QList<QVariantList> AusStatistik::Summentabelle(const QList<AusStatPeriode> &perioden, AusStatPerioden art,
                                                AusStatWerte werte)
{
    QList<QVariantList> rows;
    QVariantList kopf;
    for (const QString &t : Spaltentitel(art, werte))
        kopf << t;
    rows << kopf;
    for (const AusStatPeriode &p : perioden) {
        QVariantList row{p.jahr, p.nummer};
        if (art == AusStatPerioden::Wochen)
            row << p.erster << p.letzter;
        for (double s : p.summen)
            row << s;
        rows << row;
    }
    return rows;
}

QList<QVariantList> AusStatistik::Detailtabelle(const QList<AusStatDetail> &details, AusStatWerte werte)
{
    const bool kosten = werte == AusStatWerte::Kosten;
    QList<QVariantList> rows;
    QVariantList kopf{QStringLiteral("DATUM"), QStringLiteral("AGGREGAT"), QStringLiteral("MSR-NUMMER"),
                      QStringLiteral("WARTUNG")};
    if (kosten)
        kopf << QStringLiteral("KOSTEN INTERN:") << QStringLiteral("KOSTEN EXTERN:")
             << QStringLiteral("KOSTEN ERSATZTEILE:") << QStringLiteral("KOSTEN GESAMT:");
    else
        kopf << QStringLiteral("AUFWENDUNGEN [STD]:");
    rows << kopf;
    QList<const AusStatDetail *> sortiert;
    for (const AusStatDetail &d : details)
        sortiert << &d;
    std::stable_sort(sortiert.begin(), sortiert.end(),
                     [](const AusStatDetail *a, const AusStatDetail *b) { return a->datum < b->datum; });
    for (const AusStatDetail *d : sortiert) {
        QVariantList row{d->datum, d->aggregat, d->msr, d->bezeichnung, d->wert};
        if (kosten)
            row << d->extern_ << d->ersatzteile << d->gesamt;
        rows << row;
    }
    if (sortiert.isEmpty())
        rows << QVariantList(kopf.size());
    return rows;
}
