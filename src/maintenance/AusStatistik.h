#pragma once

#include "ErsteAusfuehrungen.h"

// The maintenance effort of one year from a start date, per ISO calendar week or per month:
// the hours or costs of finished maintenance and faults, of work not finished yet, of the
// occurrences the time-based tasks will bring (forecast) and of miscellaneous work.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>

class Db;

enum class AusStatPerioden { Monate, Wochen };
enum class AusStatWerte { Stunden, Kosten };
// What a read is for: the chart needs the sums of each period only, the detail list every
// order and forecast occurrence with its texts.
enum class AusStatUmfang { Summen, Details };

// Category codes of a detail row.
namespace AusStatKategorie {
inline const QString ErledigteWartung = QStringLiteral("1");
inline const QString ErledigteStoerung = QStringLiteral("11");
inline const QString Diverse = QStringLiteral("13");
inline const QString OffeneWartung = QStringLiteral("2");
inline const QString OffeneStoerung = QStringLiteral("12");
inline const QString Prognose = QStringLiteral("3");
} // namespace AusStatKategorie

struct AusStatAuswahl
{
    QDate start;
    AusStatPerioden perioden = AusStatPerioden::Monate;
    AusStatWerte werte = AusStatWerte::Stunden;
    // Department (Grp_Id); 0 for all of them.
    int grpId = 0;
    // The MSR column shows the composed MSR number instead of the item's own.
    bool msrAusBaum = false;

    // A year of 365 days from the start.
    QDate ende() const { return start.addDays(364); }
};

// One work order or one forecast occurrence.
struct AusStatDetail
{
    QDate datum;
    // Wal_Id, or Wat_Id for a forecast row.
    int id = 0;
    // Hours (hours mode) or internal cost (cost mode).
    double wert = 0;
    double extern_ = 0;
    double ersatzteile = 0;
    double gesamt = 0;
    QString kategorie;
    QString aggregat;
    QString msr;
    QString bezeichnung;
};

// Moved as a block when the detail list grows.
Q_DECLARE_TYPEINFO(AusStatDetail, Q_RELOCATABLE_TYPE);

// One period row with its five sums in the order of the column captions.
struct AusStatPeriode
{
    int jahr = 0;
    // ISO week or month 1..12.
    int nummer = 0;
    QDate erster;
    QDate letzter;
    std::array<double, 5> summen{};
};

// Indexes of AusStatPeriode::summen.
namespace AusStatSumme {
// Hours mode
constexpr int ErledigteWartungen = 0;
constexpr int ErledigteStoerungen = 1;
constexpr int NichtErledigte = 2;
constexpr int Zukuenftige = 3;
constexpr int DiverseArbeiten = 4;
// Cost mode
constexpr int KostenIntern = 0;
constexpr int KostenExtern = 1;
constexpr int KostenErsatzteile = 2;
constexpr int KostenDiverse = 3;
constexpr int KostenGesamt = 4;
} // namespace AusStatSumme

class AusStatistik
{
public:
    explicit AusStatistik(Db &db) : m_db(db) {}

    // Finished, planned and printed, open work orders and the forecast, in that order: four
    // statements, whatever the size of the site (for the sums a few more, LadeSummenInTeilen).
    // With AusStatUmfang::Summen the rows carry no ids and no texts (name, item, MSR number):
    // a work-order row is the sum of the orders of one period and origin, dated on the
    // period's first day, and in hours mode a forecast row the hours of tasks due together.
    QList<AusStatDetail> LadeWartungen(const AusStatAuswahl &auswahl,
                                       AusStatUmfang umfang = AusStatUmfang::Details) const;

    // LadeWartungen's sums in two parts: the finished orders from the start up to where the
    // first `ersterTeil` of them end, handed to `erste` (when given), then the whole of them as
    // the result.
    QList<AusStatDetail> LadeSummenInTeilen(const AusStatAuswahl &auswahl,
                                            const std::function<void(const QList<AusStatDetail> &)> &erste,
                                            int ersterTeil = ErsteAusfuehrungen) const;

    // The weeks or months from the start date's to the end date's.
    static QList<AusStatPeriode> Perioden(const QDate &start, AusStatPerioden perioden);
    // Adds every detail row to the period its date falls into; rows outside add nothing.
    static void BildeSummen(QList<AusStatPeriode> &perioden, const QList<AusStatDetail> &details,
                            AusStatPerioden art, AusStatWerte werte);

    static QString Fenstertitel(const AusStatAuswahl &auswahl);
    static QStringList Spaltentitel(AusStatPerioden perioden, AusStatWerte werte);
    // `abteilung` empty for all departments.
    static QString DiagrammTitel(AusStatWerte werte, const QString &abteilung);
    static QString AchsenTitel(AusStatWerte werte);

    // The first period shown by a chart of twelve; positions run from 1 to this.
    static int LetztePosition(int periodenAnzahl);

    // Workbook rows: the caption row, then one row per period.
    static QList<QVariantList> Summentabelle(const QList<AusStatPeriode> &perioden, AusStatPerioden art,
                                             AusStatWerte werte);
    // The caption row, then the detail rows by date; one empty row when there are none.
    static QList<QVariantList> Detailtabelle(const QList<AusStatDetail> &details, AusStatWerte werte);

    // A sum as the window writes it: at most 15 significant digits, so that adding cents
    // gives cents.
    static double gerundet(double wert);

private:
    QList<AusStatDetail> Auftraege(const AusStatAuswahl &auswahl) const;
    // The sums of the orders finished from `ab` up to before `bis`.
    QList<AusStatDetail> Erledigtensummen(const AusStatAuswahl &auswahl, const QDateTime &ab,
                                          const QDateTime &bis) const;
    // Adds the sums of the planned, printed and open orders to `summen`.
    void Unerledigtensummen(const AusStatAuswahl &auswahl, QList<AusStatDetail> &summen) const;
    // Adds the forecast's rows to `details`.
    void Prognose(const AusStatAuswahl &auswahl, AusStatUmfang umfang, QList<AusStatDetail> &details) const;

    Db &m_db;
};
