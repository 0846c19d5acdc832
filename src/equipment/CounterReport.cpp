/*
 * Supplies the counter report: its periods, the stored report templates, the daily values and the
 * chart that shows them. A template is read as text lines and applied to a ZaehlerReportVorlage,
 * which can write itself back as such lines. For the chart, LadeWerte builds the day labels, has
 * ZaehlerReportLaden fetch one value per day, adds the bars and then adjusts bar width and value
 * axis. A period is passed around as an index into the two tables below, and labels and values
 * must cover the same days in the same order.
 */
#include "CounterReport.h"

#include "CategoryChart.h"
#include "DateText.h"
#include "Db.h"
#include "Paths.h"
#include "ProfileFile.h"
#include "TextFile.h"
#include "VarGlobal.h"

#include <QBarSeries>
#include <QBarSet>
#include <QFileInfo>
#include <QHash>
#include <QPen>
#include <QValueAxis>

namespace {

// Spannen is the distance from the first to the last day, Tage the number shown to the user. Index
// 0 adds 6 days to the start, which gives the 7 days of its text. Both tables must keep the same
// order, since one index reads both.
constexpr int Spannen[ZeitraumAnzahl] = {6, 13, 20, 30, 60, 90, 180, 365};
constexpr int Tage[ZeitraumAnzahl] = {7, 14, 21, 31, 60, 90, 180, 365};

// A day back a year, as the comparison counts it.
constexpr int VorjahrTage = 365;

// No value for text that is not a whole number, so that callers can tell it from a real 0 and keep
// their setting.
std::optional<int> ganzeZahl(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The first delta of each day within [von, von + tage], read in one query.
QHash<QDate, double> tageswerte(Db &db, int agrId, const QDate &von, int tage)
{
    QHash<QDate, double> werte;
    // The upper bound is midnight after the last day and is itself excluded. From 1 March with
    // tage 6, everything before 8 March 0:00 counts, seven full days.
    const DbRows rows = db.rows("select Zwa_Datum, Zwa_Delta from ZwaDaten where Zwa_AgrId = ? and Zwa_Datum >= ? "
                                "and Zwa_Datum < ? order by Zwa_Datum, Zwa_Id",
                                {agrId, QDateTime(von, QTime(0, 0)), QDateTime(von.addDays(tage + 1), QTime(0, 0))});
    for (const DbRow &r : rows) {
        const QDate tag = r.at(0).toDateTime().date();
        // Rows come in order of time and id, so keeping the first entry keeps the day's earliest
        // reading.
        if (!werte.contains(tag))
            werte.insert(tag, r.at(1).toDouble());
    }
    return werte;
}

} // namespace

QString ZeitraumText(int index)
{
    return QString::number(Tage[qBound(0, index, ZeitraumAnzahl - 1)]) + QStringLiteral(" Tage");
}

int ZeitraumSpanne(int index)
{
    return Spannen[qBound(0, index, ZeitraumAnzahl - 1)];
}

bool VergleichMoeglich(int index)
{
    // Indexes 0 to 5 are the periods of up to 90 days; longer ones have no comparison.
    return index >= 0 && index <= 5;
}

namespace {

// Pulls back the 31st in the months `kuerzen` and a day past the 28th in `vorFebruar`, then
// steps the month.
QDate monatsSchritt(const QDate &datum, int schritt, const QList<int> &kuerzen, int vorFebruar)
{
    // The day is shortened before the step, so that it exists in the target month: 31 March
    // becomes 30 April, and 31 January first 30, then 28 February, in leap years too. A shortened
    // day does not grow back: another step from 30 April leads to 30 May.
    int tag = datum.day();
    if (tag == 31 && kuerzen.contains(datum.month()))
        tag = 30;
    if (datum.month() == vorFebruar && tag > 28)
        tag = 28;
    // Stepping from the first of the month leaves the day out of the calculation and carries the
    // year along, as from December to January.
    const QDate monat = QDate(datum.year(), datum.month(), 1).addMonths(schritt);
    return QDate(monat.year(), monat.month(), tag);
}

} // namespace

QDate MonatVor(const QDate &datum)
{
    return monatsSchritt(datum, 1, {1, 3, 5, 7, 8, 10}, 1);
}

QDate MonatZurueck(const QDate &datum)
{
    return monatsSchritt(datum, -1, {3, 5, 7, 8, 10, 12}, 3);
}

ZaehlerReportVorlage ZaehlerReportVorlage::standard(const QDate &heute)
{
    ZaehlerReportVorlage v;
    v.start = heute.addDays(-8);
    return v;
}

void ZaehlerReportVorlage::anwenden(const QStringList &zeilen, const QDate &heute)
{
    // The counters are replaced as a whole, while any other setting without a line of its own
    // keeps its present value.
    nr.clear();
    for (const QString &zeile : zeilen) {
        if (zeile.startsWith(QLatin1String("START="))) {
            // The start is stored as days before today and so moves with the calendar: 8 read on
            // 20 March gives 12 March. An unreadable number or a day outside the permitted range
            // leaves the start as it was.
            const std::optional<int> n = ganzeZahl(zeile.mid(6));
            const QDate tag = n ? heute.addDays(-*n) : QDate();
            if (tag.isValid() && tag >= ErsterStart && tag <= LetzterStart)
                start = tag;
        } else if (zeile.startsWith(QLatin1String("TAGE="))) {
            // A number outside the table selects the first period; text that is no number changes
            // nothing.
            if (const std::optional<int> i = ganzeZahl(zeile.mid(5)))
                tageIndex = *i >= 0 && *i < ZeitraumAnzahl ? *i : 0;
        } else if (zeile.startsWith(QLatin1String("TITEL="))) {
            titel = zeile.mid(6);
        } else if (zeile.startsWith(QLatin1String("MAX="))) {
            // Only an exact "JA" switches this on; any other text switches it off.
            max26 = zeile.mid(4) == QLatin1String("JA");
        } else if (zeile.startsWith(QLatin1String("NR="))) {
            if (const std::optional<int> id = ganzeZahl(zeile.mid(3)))
                nr.append(*id);
        } else if (zeile.startsWith(QLatin1String("VJAHR="))) {
            vorjahr = zeile.mid(6) == QLatin1String("JA");
        }
    }
}

QStringList ZaehlerReportVorlage::zeilen(const QDate &heute) const
{
    const auto janein = [](bool b) { return b ? QStringLiteral("JA") : QStringLiteral("NEIN"); };
    // The counterpart of anwenden: the keywords and the day count back from today must match what
    // is read there.
    QStringList z{QStringLiteral("START=") + QString::number(start.daysTo(heute)),
                  QStringLiteral("TAGE=") + QString::number(tageIndex), QStringLiteral("TITEL=") + titel,
                  QStringLiteral("MAX=") + janein(max26)};
    for (int id : nr)
        z << QStringLiteral("NR=") + QString::number(id);
    z << QStringLiteral("VJAHR=") + janein(vorjahr);
    return z;
}

ReportVorlageDatei::ReportVorlageDatei(const QString &dataRoot) : m_dataRoot(dataRoot) {}

QString ReportVorlageDatei::folder() const
{
    return ProfileFile::folder(m_dataRoot);
}

QString ReportVorlageDatei::path(const QString &name) const
{
    return ProfileFile(m_dataRoot, QString(), bareName(name)).path();
}

QString ReportVorlageDatei::bareName(const QString &chosenPath)
{
    // Keeps only the last part of a path, so a template picked in another folder is still looked
    // up by its bare name in the profile folder.
    return QFileInfo(chosenPath).fileName();
}

std::optional<QStringList> ReportVorlageDatei::lesen(const QString &name) const
{
    return ProfileFile(m_dataRoot, QString(), bareName(name)).read();
}

bool ReportVorlageDatei::schreiben(const QString &name, const QStringList &zeilen) const
{
    return ProfileFile(m_dataRoot, QString(), bareName(name)).write(zeilen);
}

ZaehlerReportWerte ZaehlerReportLaden(Db &db, int agrId, const QDate &start, int tageIndex, bool vergleich)
{
    ZaehlerReportWerte w;
    const int spanne = ZeitraumSpanne(tageIndex);
    QHash<QDate, double> werte = tageswerte(db, agrId, start, spanne);
    // A reading of the period's last day is taken whatever its time of day.
    if (const auto aktuell = db.row("select Zwn_Datum, Zwn_Delta from ZwnDaten where Zwn_AgrId = ? and Zwn_Datum >= ? "
                                    "and Zwn_Datum < ?",
                                    {agrId, QDateTime(start, QTime(0, 0)), QDateTime(start.addDays(spanne + 1), QTime(0, 0))})) {
        const QDate tag = aktuell->at(0).toDateTime().date();
        // The archived value wins; the current reading only fills a day for which ZwaDaten has
        // none.
        if (!werte.contains(tag))
            werte.insert(tag, aktuell->at(1).toDouble());
    }
    QHash<QDate, double> vorjahr;
    if (vergleich)
        vorjahr = tageswerte(db, agrId, start.addDays(-VorjahrTage), spanne);
    // Every day of the period gets an entry, with 0 where no value was found, so that the lists
    // share one index. The last year's list stays empty without a comparison.
    for (int i = 0; i <= spanne; ++i) {
        const QDate tag = start.addDays(i);
        w.tage << tag;
        w.werte << werte.value(tag);
        // The same 365 days as in the query, so each day finds its partner. Across a leap day the
        // date shifts by one: 10 March 2024 is compared with 11 March 2023.
        if (vergleich)
            w.vorjahr << vorjahr.value(tag.addDays(-VorjahrTage));
    }
    const auto einheit = db.row("select z.Zei_Bezeichnung from AgrDaten a left outer join ZeiDaten z "
                                "on a.Agr_ZEinheit = z.Zei_Id where a.Agr_Id = ?",
                                {agrId});
    // The fallback applies when the item itself is not found. An item without a unit gets the
    // title with nothing after "in".
    w.achsenTitel = einheit ? QStringLiteral("Anzeige in ") + einheit->at(0).toString() : QStringLiteral("Anzeige im Std.");
    return w;
}

ZaehlerReportChart::ZaehlerReportChart(Db &db, CategoryChart *chart) : m_db(db), m_chart(chart) {}

void ZaehlerReportChart::achsenEinrichten()
{
    // The comparison is switched off for good here: going back to a shorter period does not bring
    // it back.
    if (!VergleichMoeglich(tageIndex))
        vergleich = false;
    // Shares of a day's width taken by the bars: narrower where many days stand side by side.
    const QList<QBarSet *> sets = m_chart->barSeries()->barSets();
    const bool umrandet = tageIndex <= 4 || (tageIndex == 5 && !vergleich);
    // The share grows with the number of bar sets: one set takes 0.3 of the day, two take 0.6, and
    // a single set over the longest period 0.05. Counting at least one set keeps the width above
    // zero while the chart is empty.
    qreal anteil = (tageIndex == 7 ? 0.05 : 0.3) * qMax<qsizetype>(1, sets.size());
    if (tageIndex == 5 && vergleich)
        anteil = 0.3; // this year 0.2, last year 0.1
    m_chart->setBarWidth(anteil);
    for (QBarSet *set : sets)
        set->setPen(umrandet ? QPen(Qt::black) : QPen(Qt::NoPen));
    wertebereich();
}

void ZaehlerReportChart::wertebereich()
{
    QValueAxis *achse = m_chart->valueAxis();
    // The fixed scale runs from 0 to 26 with a tick at every second value, 14 in all.
    if (max26) {
        m_chart->setValueRange(0, 26);
        achse->setTickType(QValueAxis::TicksDynamic);
        achse->setTickAnchor(0);
        achse->setTickInterval(2);
    } else {
        // Large counters would draw thousands of ticks at a fixed step of 2.
        achse->setTickType(QValueAxis::TicksFixed);
        m_chart->setValueRangeAutomatic();
    }
}

void ZaehlerReportChart::LadeWerte(int id)
{
    // Settled before anything is built, because legend, labels and query all depend on it.
    if (!VergleichMoeglich(tageIndex))
        vergleich = false;
    m_chart->clearSeries();
    m_chart->setLegendVisible(vergleich);
    QStringList labels;
    for (int i = 0; i <= ZeitraumSpanne(tageIndex); ++i) {
        const QDate tag = start.addDays(i);
        // With a comparison the label leaves out the year, as bars of two years stand over the
        // same day.
        labels << (vergleich ? FmtSettings.toString(tag, QStringLiteral("dd.MMM"))
                   : papier  ? DateText::of(tag)
                             : DateText::onAxis(tag));
    }
    m_chart->setCategories(labels);
    // A negative id loads no counter and leaves an empty chart with the day labels.
    if (id >= 0) {
        const ZaehlerReportWerte w = ZaehlerReportLaden(m_db, id, start, tageIndex, vergleich);
        m_chart->addBars(QStringLiteral("Werte ") + QString::number(start.year()), w.werte);
        if (vergleich)
            m_chart->addBars(QStringLiteral("Werte ") + QString::number(start.year() - 1), w.vorjahr);
        m_chart->setValueAxisTitle(w.achsenTitel);
    }
    // Comes last, since width and outlines are set from the bar sets just added.
    achsenEinrichten();
}
