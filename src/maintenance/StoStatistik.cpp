#include "StoStatistik.h"

#include "Db.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "WorkOrderRules.h"

#include <QDateTime>
#include <QHash>

#include <cmath>

namespace {

constexpr int ErstesJahr = 1999;

} // namespace

QList<StoUrsache> StoStatistik::LadeUrsachen() const
{
    QList<StoUrsache> ursachen{{.id = 0, .bezeichnung = QStringLiteral("nicht zugeordnet"), .angehakt = true, .werte = {}}};
    for (const DbRow &r : m_db.rows("select Srk_Id, Srk_Bezeichnung from SrkDaten order by Srk_Bezeichnung"))
        ursachen << StoUrsache{.id = r.at(0).toInt(),
                               .bezeichnung = " " + r.at(1).toString(),
                               .angehakt = true,
                               .werte = {}};
    return ursachen;
}

void StoStatistik::LadeWerte(QList<StoUrsache> &ursachen, int letztesJahr, int anzahlJahre, StoWerte werte,
                             int grpId) const
{
    const int erstesJahr = letztesJahr - anzahlJahre + 1;
    // Execution dates carry a time of day: the years run up to 1 January of the next one.
    QVariantList p{StatusErledigt, QDateTime(QDate(erstesJahr, 1, 1), QTime(0, 0)),
                   QDateTime(QDate(letztesJahr + 1, 1, 1), QTime(0, 0))};
    QString abteilung;
    if (grpId != 0) {
        abteilung = QStringLiteral(" and a.Agr_GrpId = ?");
        p << grpId;
    }
    QVariantList wertBereich;
    const QString wert = werte == StoWerte::Kosten
        ? "sum(" + ValueRanges::gezaehlt(QStringLiteral("Wal_FbTotKosten"), wertBereich, QStringLiteral("w.Wal_FbTotKosten")) + ")"
        : QStringLiteral("count(w.Wal_Id)");
    // Faults are a small part of a year's orders, nearly all of which are finished: the years'
    // faults are found by the index of the faults' execution dates (IDX_WAL_STOERUNG_ISTDATUM),
    // whose key is null for every other order. The key is written as the index defines it,
    // its origin a number, or the engine cannot use it.
    const QString stoerungDatum =
        QStringLiteral("iif(w.Wal_Herkunft = %1, w.Wal_IstDatum, null)").arg(HerkunftStoerung);
    const DbRows rows = m_db.rows(
        "select extract(year from w.Wal_IstDatum) as Jahr, w.Wal_SrkId, " + wert + " as Wert from WalDaten w"
            + (grpId != 0 ? QStringLiteral(" join AgrDaten a on a.Agr_Id = w.Wal_AgrId") : QString())
            + " where w.Wal_Status + 0 = ? and " + stoerungDatum + " >= ? and " + stoerungDatum + " < ?"
            + abteilung + " group by extract(year from w.Wal_IstDatum), w.Wal_SrkId",
        wertBereich + p);
    // Faults without a cause belong to "nicht zugeordnet", whose id is 0.
    QHash<QPair<int, int>, double> ergebnis;
    for (const DbRow &r : rows) {
        const QVariant srk = r.value("Wal_SrkId");
        ergebnis.insert({r.value("Jahr").toInt(), srk.isNull() ? 0 : srk.toInt()},
                        r.value("Wert").isNull() ? 0.0 : r.value("Wert").toDouble());
    }
    for (StoUrsache &u : ursachen) {
        u.werte.clear();
        for (int jahr = letztesJahr; jahr >= erstesJahr; --jahr)
            u.werte << ergebnis.value({jahr, u.id}, 0.0);
    }
}

QStringList StoStatistik::Jahre(int aktuellesJahr)
{
    QStringList jahre;
    for (int j = aktuellesJahr; j >= ErstesJahr; --j)
        jahre << QString::number(j);
    return jahre;
}

QString StoStatistik::Titel(int letztesJahr, int anzahlJahre, const QString &abteilung)
{
    if (anzahlJahre > 1)
        return QStringLiteral("Störstatistik von %1 bis %2 (%3)").arg(letztesJahr - anzahlJahre + 1).arg(letztesJahr).arg(abteilung);
    return QStringLiteral("Störstatistik %1 (%2)").arg(letztesJahr).arg(abteilung);
}

QString StoStatistik::AchsenTitel(StoWerte werte)
{
    return werte == StoWerte::Kosten ? "Aufwand in " + FmtSettings.currencySymbol() : QStringLiteral("Anzahl Störungen");
}

int StoStatistik::AchsenMaximum(double groessterWert)
{
    const double oben = 1.2 * groessterWert;
    if (oben < 10)
        return 11;
    // The default rounding of the floating-point environment takes halves to the even neighbour.
    return int(std::nearbyint(oben));
}

QList<QVariantList> StoStatistik::Exporttabelle(const QList<StoUrsache> &ursachen, int letztesJahr, int anzahlJahre)
{
    QList<QVariantList> rows;
    QVariantList kopf{QStringLiteral("Störherkunft"), QStringLiteral("Störherkunft")};
    for (int i = 0; i < anzahlJahre; ++i)
        kopf << letztesJahr - i;
    rows << kopf;
    for (const StoUrsache &u : ursachen) {
        QVariantList row{u.angehakt, u.bezeichnung};
        for (int i = 0; i < anzahlJahre; ++i)
            row << u.werte.value(i);
        rows << row;
    }
    return rows;
}
