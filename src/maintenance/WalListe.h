#pragma once

// The weekly maintenance plan of one year: one row per pair of equipment item and task, one
// cell per ISO calendar week holding the origin of the work order or forecast that falls
// into it, done orders marked with a ".".

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>

class Db;

// The weeks of a plan year: the ISO weeks 1 to W of the year, from the Monday of week 1 to
// the Sunday of week W. Days of 29 to 31 December may belong to week 1 of the next year and
// days of 1 to 3 January to the last week of the year before; they count where their week
// belongs.
struct WalListeJahr
{
    int jahr = 0;
    int wochen = 0;
    QDate erster;
    QDate letzter;

    static WalListeJahr von(int jahr);
    // The week of the day in this plan, 1 to W; 0 when the day lies outside it.
    int woche(const QDate &tag) const;
    // For each month the last week that stands under it: the week holding its last day.
    std::array<int, 12> monatsEnden() const;
    // "Wartungen vom 04.01.2021 bis 02.01.2022"
    QString titel() const;
};

// One week cell: the origin (HrkDaten) of the order or task, 0 without one, and whether the
// entry is a planned, printed or done order.
struct WalListeZelle
{
    int herkunft = -1;
    bool erledigt = false;

    bool leer() const { return herkunft < 0; }
    // "7." for a planned or done order of origin 7, "7" for an open one or a forecast.
    QString code() const;
    // The key of the cell's colour in the colour file: "7e" or "7o".
    QString farbSchluessel() const;
};

// The descriptive columns, by code as the column profile stores them.
namespace WalListeSpalte {
constexpr int Msr = 0;
constexpr int Aggregat = 1;
constexpr int Wartung = 2;
constexpr int Abteilung = 3;
constexpr int Intervall = 4;
constexpr int Anzahl = 5;
// Name in the filter dialog and header in the list.
QString name(int code);
QString titel(int code);
} // namespace WalListeSpalte

struct WalListeZeile
{
    int agrId = 0;
    int watId = 0;
    // The descriptive texts by column code, taken from the record that created the row.
    std::array<QString, WalListeSpalte::Anzahl> texte;
    // Week 1 at index 0.
    QList<WalListeZelle> wochen;
};

// The interval text of a task: "" (none), "500 Std." (hours), "30 Tage" (time or both).
QString WalListeIntervall(const QVariant &typ, const QVariant &stunden, const QVariant &tage);

// The items of a part of the plan: a condition on the register (as `a`) that the engine
// reads along `index`, with its parameters, and the ids of the items the part keeps of those
// the condition gives. Every statement of the part reaches its orders and tasks through it.
struct WalListeTeil
{
    QString bedingung;
    QVariantList params;
    QString index;
    QSet<int> ids;
};

class WalListe
{
public:
    explicit WalListe(Db &db) : m_db(db) {}

    // The rows of the year for the items of the departments shown (0: items without a
    // department), unsorted: planned, printed and done orders by their execution date, then
    // open orders by their due date, then the forecast of the time-based tasks; a later entry
    // of a week replaces an earlier one.
    QList<WalListeZeile> Lade(const WalListeJahr &jahr, const QSet<int> &abteilungen) const;
    // The rows as the list first shows them: sorted by the descriptive columns in the order
    // of the user's profile (see Sortiere).
    QList<WalListeZeile> LadeSortiert(const WalListeJahr &jahr, const QSet<int> &abteilungen,
                                      const QList<int> &spalten) const;

    // Sorts by the given columns, left to right, alphabetically ignoring case; equal rows
    // keep their order.
    static void Sortiere(QList<WalListeZeile> &zeilen, const QList<int> &spalten, bool absteigend = false);

private:
    friend class WalListePortionen;

    // The rows of the items of `teil` alone (all without one), without those of the items `ohne`.
    QList<WalListeZeile> lade(const WalListeJahr &jahr, const QSet<int> &abteilungen,
                              const std::optional<WalListeTeil> &teil, const QSet<int> &ohne) const;

    Db &m_db;
};

// The plan sorted as the list first shows it, in two parts: the rows of the items that come
// first by the profile's leading columns of the item's own texts (MSR number, name,
// department), read at once by those items, and the rows of all other items, which a caller
// reads where it likes (on a connection of its own, say). Only a profile whose first column
// is such a text comes apart so: every row of an item stands behind those of the items
// before it.
class WalListePortionen
{
public:
    // About a screen of items: most have more than one task, some no entry in the year.
    static constexpr int ErsteAggregate = 40;

    WalListePortionen(const WalListeJahr &jahr, const QSet<int> &abteilungen, const QList<int> &spalten,
                      int anzahl = ErsteAggregate);

    static bool passend(const QList<int> &spalten);

    QList<WalListeZeile> erste(Db &db);
    // Whether items are left after the first part.
    bool hatRest() const { return !m_alle; }
    QList<WalListeZeile> rest(Db &db) const;

private:
    WalListeJahr m_jahr;
    QSet<int> m_abteilungen;
    QList<int> m_spalten;
    int m_anzahl;
    QSet<int> m_erste;
    bool m_alle = false;
};

// The user's files of the plan.
namespace WalListeDateien {
inline const QString SpaltenDatei = QStringLiteral("WLstFil.Ini");
inline const QString AbteilungenDatei = QStringLiteral("WaLstFil.Ini");
inline const QString FarbenDatei = QStringLiteral("WColFil.Ini");

// The column codes of a profile; empty when it cannot be used (missing, or no valid code).
QList<int> Spalten(const std::optional<QStringList> &zeilen);
// The rows of the column choice: the profile's codes ticked in its order, then the others
// unticked in code order.
QList<QPair<int, bool>> Auswahl(const std::optional<QStringList> &zeilen);
// The ids of the hidden departments.
QSet<int> Ausgeblendet(const std::optional<QStringList> &zeilen);
// Colour by key ("7o", "7e"); a value that is not a whole number gives its key no colour.
QHash<QString, QColor> Farben(const std::optional<QStringList> &zeilen);
} // namespace WalListeDateien

// One row of the colour choice: the origin (0 for orders and tasks without one) with the
// colours of its open and of its planned or done entries as Windows colour values.
struct WalListeFarbe
{
    int id = 0;
    QString name;
    qint64 offen = 0;
    qint64 erledigt = 0;
};

namespace WalListeFarben {
// "* ohne Wartungsherkunft" and then every origin by name, with the colours of the file.
QList<WalListeFarbe> Lade(Db &db, const std::optional<QStringList> &datei);
// Two lines per row: id + "o-" + open colour, id + "e-" + planned or done colour.
QStringList Zeilen(const QList<WalListeFarbe> &farben);
} // namespace WalListeFarben

// The hint of a week cell: the origin's name ("* ohne Wartungsherkunft" for 0, empty when
// unknown) with " (offen)" or " (gepl./erl.)".
QString WalListeHinweis(const WalListeZelle &zelle, const QHash<int, QString> &herkunftNamen);
