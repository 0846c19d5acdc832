#pragma once

// Multi-year cost planning: per calendar year the replacement investments (IV), the spare-part
// and external costs (ET) and the internal service costs (DL) of each equipment item of a cost
// centre or of each cost centre, from the work orders done in the year and the forecast of the
// time-based tasks.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class Db;

enum class InvArt { Investition, Ersatzteile, Dienstleistung };

struct InvAuswahl
{
    int startJahr = 0;
    int anzJahre = 20;
    // The cost centre of the per-item view (Kst_Id); 0 the unknown centre; -1 every item.
    int kstId = -1;
    // The kinds shown, in the order IV, ET, DL.
    QList<InvArt> arten{InvArt::Investition, InvArt::Ersatzteile, InvArt::Dienstleistung};
    // The MSR column shows the composed MSR number instead of the item's own.
    bool msrAusBaum = false;

    int letztesJahr() const { return startJahr + anzJahre - 1; }
};

// One entry of the cost-centre choice and one row of the per-cost-centre view.
struct InvKostenstelle
{
    // Kst_Id; 0 the unknown centre, -1 all centres.
    int id = 0;
    QString nummer{};
    QString name{};
    // The number of its items; none while it has not been counted.
    std::optional<int> anzahl{};
};

struct InvPlanZeile
{
    // Agr_Id in the per-item view, Kst_Id (0 unknown) in the per-cost-centre view.
    int id = 0;
    // The fixed columns' texts.
    QStringList texte{};
    // One cell per shown year and kind, the kinds of a year side by side; a null value is an
    // empty cell.
    QVariantList werte{};

    bool leer() const;
};

struct InvPlanTabelle
{
    QList<InvPlanZeile> zeilen{};
    // The column sums of the value cells.
    QList<double> summen{};
    // The cost-centre choice's item counts, when the read counted them (InvPlanung::Anzahlen).
    std::optional<QHash<int, int>> anzahlen{};
};

// The costs of one year of one row before they are entered.
struct InvJahr
{
    double investition = 0;
    double intern = 0;
    double extern_ = 0;
    double ersatzteile = 0;
};

class InvPlanung
{
public:
    explicit InvPlanung(Db &db) : m_db(db) {}

    // The choice list: all centres, the unknown centre with its item count, then every centre
    // that has items, by number and name.
    QList<InvKostenstelle> Kostenstellen() const;
    // The same list without the counts: whether a centre has items is one look-up in the
    // index of the items' centre, where counting them reads every item.
    QList<InvKostenstelle> KostenstellenOhneAnzahl() const;
    // How many items each centre has, by Kst_Id; those of no valid centre under the unknown.
    QHash<int, int> Anzahlen() const;
    static void setzeAnzahlen(QList<InvKostenstelle> &stellen, const QHash<int, int> &anzahlen);

    // Takes the table with its rows and investments while the running costs are still read.
    using Vorab = std::function<void(const InvPlanTabelle &)>;

    // Each view reads the items, the done orders grouped by row and year over the shown years
    // and the time-based tasks once, and computes the forecast in memory; `vorab` gets the
    // table before the orders and tasks are read.
    InvPlanTabelle LadeAggregatKosten(const InvAuswahl &auswahl, const Vorab &vorab = {}) const;
    // The per-cost-centre view has a row for the unknown centre and one for each centre of
    // `stellen`, the choice list as Kostenstellen() reads it.
    InvPlanTabelle LadeKstKosten(const InvAuswahl &auswahl, const QList<InvKostenstelle> &stellen,
                                 const Vorab &vorab = {}) const;

    // The shown years in which an item bought at `preis` on `ibs` is bought again after every
    // service life; a life below one year means it is bought once.
    static QList<int> Investitionsjahre(double preis, const QDate &ibs, double lDauer, int startJahr, int anzJahre);
    // The cells of one row from its year costs: IV when bought, ET when external and spare
    // parts are above 0, DL when internal costs are, each on its own.
    static QVariantList Eintragen(const QList<InvJahr> &jahre, const QList<InvArt> &arten);
    static QList<double> Summen(const QList<InvPlanZeile> &zeilen, int spalten);
    // Whether the value cell `index` (0 = the first value column) lies on a coloured band: the
    // year index rounded to the nearest whole number, halves to the even one.
    static bool Band(int index, int anzArten);

    static QString Kuerzel(InvArt art);
    static QString Hinweis(InvArt art);
    // The choice entry's text, its item count in brackets once it is known, and the per-item
    // view's caption for it.
    static QString Eintrag(const InvKostenstelle &kst);
    static QString Fenstertitel(const QString &eintrag, int zeilen);

private:
    // The views' reads, each run in one snapshot: kept sums and rows read by several
    // statements show one moment, never an amount moved on one side only.
    InvPlanTabelle ladeAggregatKosten(const InvAuswahl &auswahl, const Vorab &vorab) const;
    InvPlanTabelle ladeKstKosten(const InvAuswahl &auswahl, const QList<InvKostenstelle> &stellen,
                                 const Vorab &vorab) const;

    Db &m_db;
};
