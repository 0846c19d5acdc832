/*
 * Projects when a recurring task falls due, as dates within a range or as counts per year, and has
 * the database add up the spare-part costs of each task.
 */
#include "WplPrognose.h"

#include "Db.h"
#include "ValueRanges.h"

QList<QDate> WplFaelligkeiten(const QDate &naechste, int intervall, const QDate &start, const QDate &ende)
{
    QList<QDate> result;
    if (!naechste.isValid() || intervall < 1 || !ende.isValid())
        return result;
    // The jump rounds up to whole intervals: next due 1 January, interval 7 and start 10 January
    // are 9 days apart, so two intervals lead to 15 January.
    QDate d = naechste;
    // A next due date far in the past starts at the first due point of the range.
    if (start.isValid() && d < start)
        d = d.addDays((d.daysTo(start) + intervall - 1) / intervall * intervall);
    for (; d <= ende; d = d.addDays(intervall))
        result << d;
    return result;
}

WplJahre::WplJahre(int startJahr, int anzJahre)
{
    // Stores one boundary more than there are years, so the last year has an end too.
    for (int j = 0; j <= anzJahre; ++j)
        m_anfang << QDate(startJahr + j, 1, 1).toJulianDay();
}

QList<int> WplJahre::Faelligkeiten(const QDate &naechste, int intervall) const
{
    QList<int> result(m_anfang.size() - 1, 0);
    if (!naechste.isValid() || intervall < 1)
        return result;
    // With erste 100 and interval 30, vor(161) is 3, for days 100, 130 and 160; a due point on the
    // day itself is not counted.
    const qint64 erste = naechste.toJulianDay();
    // The due points before a day: the next due date and every interval after it.
    const auto vor = [&](qint64 tag) { return tag <= erste ? 0 : int((tag - erste + intervall - 1) / intervall); };
    for (int y = 0; y < result.size(); ++y)
        result[y] = vor(m_anfang[y + 1]) - vor(m_anfang[y]);
    return result;
}

QString WplTeilekostenSql(QVariantList &params, const QString &wer, const QString &art)
{
    // Both calls append to params, so they must run in the order their results stand in the SQL.
    const QString anzahl = ValueRanges::gezaehlt(QStringLiteral("Wer_Anzahl"), params, wer + ".Wer_Anzahl");
    const QString preis = ValueRanges::gezaehlt(QStringLiteral("Art_PreisEinheit"), params, art + ".Art_PreisEinheit");
    return "sum(" + anzahl + " * " + preis + ")";
}

QHash<int, double> WplTeilekosten(Db &db)
{
    QHash<int, double> teile;
    QVariantList params;
    const QString kosten = WplTeilekostenSql(params);
    // The inner join leaves out tasks without parts, so a missing key means no part costs.
    for (const DbRow &r : db.rows("select r.Wer_WatId, " + kosten + " from WerDaten r"
                                  " join ArtDaten p on p.Art_Id = r.Wer_ArtId group by r.Wer_WatId",
                                  params))
        teile.insert(r.at(0).toInt(), r.at(1).isNull() ? 0.0 : r.at(1).toDouble());
    return teile;
}
