#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CategoryChart;
class Db;

// The periods the counter report offers, by their index in the list "7 Tage" .. "365 Tage".
inline constexpr int ZeitraumAnzahl = 8;
// "7 Tage" .. "365 Tage".
QString ZeitraumText(int index);
// Days from the start day to the last day of the period: "7 Tage" ends on the 7th day
// including the start day, "60 Tage" spans 61 days.
int ZeitraumSpanne(int index);
// The comparison with last year's period is offered up to "90 Tage".
bool VergleichMoeglich(int index);

// "Ein Monat vorwärts" / "Ein Monat zurück" on the start date. Forward, the 31st of January,
// March, May, July, August and October becomes the 30th and a day past the 28th of January the
// 28th; back, the same holds for March, May, July, August, October and December and past the
// 28th of March. A step onto February thus lands on the 28th at most, in every year.
QDate MonatVor(const QDate &datum);
QDate MonatZurueck(const QDate &datum);

// A report definition, the contents of a ".Rpz" file: lines key=value.
struct ZaehlerReportVorlage
{
    // The start dates the date picker offers.
    static inline const QDate ErsterStart{1900, 1, 1};
    static inline const QDate LetzterStart{2999, 12, 31};

    QDate start;
    int tageIndex = 0;
    QString titel = QStringLiteral("Zählwertreport");
    bool max26 = true;
    bool vorjahr = false;
    // The chosen counters (Agr_Id), in grid order.
    QList<int> nr;

    // What the report shows on opening before a file is read: a start 8 days back.
    static ZaehlerReportVorlage standard(const QDate &heute);

    // Takes every line it recognises, in any order; a line whose value is missing or no whole
    // number (or a start the date picker cannot show) keeps the current value, a period
    // outside the list becomes the first one, and
    // lines of any other key are ignored. The chosen counters are exactly those of the
    // "NR=" lines.
    void anwenden(const QStringList &zeilen, const QDate &heute);
    // START, TAGE, TITEL, MAX, one NR per counter, VJAHR.
    QStringList zeilen(const QDate &heute) const;
};

inline const QString ReportStandardDatei = QStringLiteral("Default.Rpz");

// The report definition files in the data root's profile folder. Only the bare file name is
// kept: a file chosen elsewhere is read and written in the profile folder.
class ReportVorlageDatei
{
public:
    explicit ReportVorlageDatei(const QString &dataRoot);

    QString folder() const;
    QString path(const QString &name) const;
    static QString bareName(const QString &chosenPath);
    // Nothing when the file is missing, unreadable or damaged.
    std::optional<QStringList> lesen(const QString &name) const;
    bool schreiben(const QString &name, const QStringList &zeilen) const;

private:
    QString m_dataRoot;
};

// What the chart of one counter shows: a bar per day of the period, last year's same days
// with the comparison, and the unit on the value axis.
struct ZaehlerReportWerte
{
    QList<QDate> tage;
    QList<double> werte;
    QList<double> vorjahr; // empty without the comparison
    QString achsenTitel;
};

// Reads the deltas of a counter for the report: the history's first value of each day and
// the current reading on its day.
ZaehlerReportWerte ZaehlerReportLaden(Db &db, int agrId, const QDate &start, int tageIndex, bool vergleich);

// The report's chart settings and the chart they drive: the counter report window shows one
// counter in it, the report printout loads one counter after another into it.
class ZaehlerReportChart
{
public:
    ZaehlerReportChart(Db &db, CategoryChart *chart);

    QDate start;
    int tageIndex = 0;
    bool max26 = true;
    bool vergleich = false;
    // Drawn for paper: the day labels carry four-digit years, as every date on paper does.
    bool papier = false;

    CategoryChart *chart() const { return m_chart; }
    QDate ende() const { return start.addDays(ZeitraumSpanne(tageIndex)); }
    // Bar widths and outlines by period and comparison; the value axis from 0 (to 26 when
    // limited).
    void achsenEinrichten();
    // The chart of one item; an empty chart for an id below 0.
    void LadeWerte(int id);

private:
    void wertebereich();

    Db &m_db;
    CategoryChart *m_chart;
};
