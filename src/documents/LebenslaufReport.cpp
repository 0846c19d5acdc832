/*
 * Gathers the WalDaten entries of a set of items within a date range as texts ready for printing.
 * lebenslaufReportZeilen reads them by date, sorts them, drops those of other items and asks
 * lebReportZugelassen whether the ticked boxes admit each one.
 */
#include "LebenslaufReport.h"

#include "Db.h"
#include "PrintJob.h"
#include "VarGlobal.h"

#include <QSet>

#include <algorithm>

// One box of each group must be ticked: origin 12 with status 4 needs Information and Erledigt. An
// origin above 13 or a status other than 1, 2 and 4 is refused.
bool lebReportZugelassen(int herkunft, int status, const std::array<bool, RepTemplate::BoxCount> &boxen)
{
    bool art = false;
    if (herkunft < 11)
        art = boxen[RepTemplate::Wartungen];
    else if (herkunft == 11)
        art = boxen[RepTemplate::Stoerungen];
    else if (herkunft == 12)
        art = boxen[RepTemplate::Information];
    else if (herkunft == 13)
        art = boxen[RepTemplate::Anweisungen];
    bool zustand = false;
    if (status == 1)
        zustand = boxen[RepTemplate::Offen];
    else if (status == 2)
        zustand = boxen[RepTemplate::Geplant];
    else if (status == 4)
        zustand = boxen[RepTemplate::Erledigt];
    return art && zustand;
}

QList<LebReportZeile> lebenslaufReportZeilen(Db &db, const QList<int> &zweig, const QDate &von, const QDate &bis,
                                             const std::array<bool, RepTemplate::BoxCount> &boxen)
{
    // The range is half open, so the whole last day counts: with bis on 31 March, an entry of
    // 23:59 that day lies before bisEnde, 1 April at midnight.
    const QDateTime ab(von, QTime());
    const QDateTime bisEnde(bis.addDays(1), QTime());
    const bool offen = boxen[RepTemplate::Offen];
    const QString sql = QStringLiteral(
        "select w.Wal_Id, w.Wal_AgrId, w.Wal_Herkunft, w.Wal_Status, w.Wal_SollDatum, w.Wal_IstDatum, "
        "a.Agr_Bezeichnung, a.Agr_BenAdr, w.Wal_Bezeichnung, m.Mab_Name, w.Wal_Zaehlerstand, w.Wal_PlanStd, "
        "w.Wal_FbIntStd, w.Wal_FbTotKosten from WalDaten w left join AgrDaten a on w.Wal_AgrId = a.Agr_Id "
        "left join MabDaten m on w.Wal_MabId = m.Mab_Id where ((w.Wal_IstDatum >= ? and w.Wal_IstDatum < ?)");
    // sql leaves its outer bracket open; both branches close it.
    DbRows rows = offen ? db.rows(sql + " or (w.Wal_SollDatum >= ? and w.Wal_SollDatum < ?))", {ab, bisEnde, ab, bisEnde})
                        : db.rows(sql + ")", {ab, bisEnde});
    // By the actual date, those without one first; sorted here, so that the statement keeps
    // to the date indexes.
    std::stable_sort(rows.begin(), rows.end(), [](const DbRow &a, const DbRow &b) {
        // false sorts before true, which puts entries without an actual date first. Equal dates
        // are ordered by Wal_Id.
        const auto key = [](const DbRow &r) { return std::pair(!r.at(5).isNull(), r.at(5).toDateTime()); };
        return std::pair(key(a), a.at(0).toInt()) < std::pair(key(b), b.at(0).toInt());
    });
    const QSet<int> imZweig(zweig.begin(), zweig.end());
    QList<LebReportZeile> result;
    for (const DbRow &r : rows) {
        if (r.at(1).isNull() || !imZweig.contains(r.at(1).toInt()))
            continue;
        LebReportZeile z;
        z.walId = r.at(0).toInt();
        z.agrId = r.at(1).toInt();
        z.herkunft = r.at(2).toInt();
        // A missing status becomes -1, which no box admits.
        z.status = r.at(3).isNull() ? -1 : r.at(3).toInt();
        // A null origin would read as 0 and pass as maintenance, so it is excluded explicitly.
        if (r.at(2).isNull() || !lebReportZugelassen(z.herkunft, z.status, boxen))
            continue;
        auto datum = [](const QVariant &v) {
            return v.isNull() ? QString() : printDate(QDateTime(v.toDateTime().date(), QTime()));
        };
        // A null number prints as zero with two decimals, while a null date stays empty.
        auto zahl = [](const QVariant &v) { return FmtSettings.toString(v.toDouble(), 'f', 2); };
        z.texte = {datum(r.at(4)),         datum(r.at(5)),          r.at(6).toString(), r.at(7).toString(),
                   r.at(8).toString(),     r.at(9).toString(),      zahl(r.at(10)),     zahl(r.at(11)),
                   zahl(r.at(12)),         zahl(r.at(13))};
        result << z;
    }
    return result;
}
