#pragma once

// Finished faults (status 4, origin 11) per fault cause and calendar year, counted or with
// their total costs summed, for the last one to three years up to a chosen year.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Db;

enum class StoWerte { Anzahl, Kosten };

// One row of the cause table: "nicht zugeordnet" (id 0) for faults without a cause, then the
// causes by name.
struct StoUrsache
{
    int id = 0;
    // As the table shows it: the cause's name after one blank.
    QString bezeichnung;
    bool angehakt = true;
    // By year, from the last display year back.
    QList<double> werte;
};

class StoStatistik
{
public:
    explicit StoStatistik(Db &db) : m_db(db) {}

    // Every row ticked, without values.
    QList<StoUrsache> LadeUrsachen() const;
    // One statement for all years. `grpId` 0 for all departments. Faults whose cause no
    // longer exists count nowhere.
    void LadeWerte(QList<StoUrsache> &ursachen, int letztesJahr, int anzahlJahre, StoWerte werte, int grpId) const;

    // The years the user may choose: the current year first, back to 1999.
    static QStringList Jahre(int aktuellesJahr);
    static QString Titel(int letztesJahr, int anzahlJahre, const QString &abteilung);
    static QString AchsenTitel(StoWerte werte);
    // The top of the value axis for the largest value drawn: 1.2 times it to the nearest
    // integer (halves to even), at least 11.
    static int AchsenMaximum(double groessterWert);
    // The table as it stands: the header row, then every cause row, ticked or not: tick,
    // cause, the values of the shown years.
    static QList<QVariantList> Exporttabelle(const QList<StoUrsache> &ursachen, int letztesJahr, int anzahlJahre);

private:
    Db &m_db;
};
