#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Db;

// One entry of the age boxes: its caption and the age in days (0: none).
struct AlterStufe
{
    QString text;
    int tage = 0;
};
// "keine", "älter 2 Jahre" ... "älter   7 Tage", in the boxes' order.
const QList<AlterStufe> &altersStufen();

// The two histories that are thinned out by age: counter readings by their date, absences
// by their end.
enum class Archiv { Zaehlwerte, Absenzen };

// What deleting by age would remove, as shown to the user. The delete takes exactly the
// rows counted here: those dated before the cut-off moment.
struct Altbestand
{
    int gesamt = 0;
    QDateTime aeltester; // invalid: the history is empty
    QDateTime stichtag;  // midnight of today minus the age; invalid without an age
    int aeltere = 0;
    int nachher = 0;
    bool loeschbar() const { return stichtag.isValid() && aeltere > 0; }
};

struct Mitarbeiter
{
    int mabId = 0;
    QString name;
};

struct MitarbeiterWartung
{
    QDateTime istDatum;
    QString bezeichnung;
    QString aggregat;
};

struct MitarbeiterAbsenz
{
    QDateTime start;
    QString typ;
    QString text;
};

struct ErledigteWartung
{
    int walId = 0;
    QDateTime istDatum;
    QString bezeichnung;
    QString aggregat;
};

struct ArtikelAnzeige
{
    QString typ;
    QString bezeichnung;
    QString spezifikation;
    QString zusatz;
    int konId = 0;
    bool lagerartikel = false;
};

// An equipment item that uses the article, and how.
struct ArtikelVerwendung
{
    int agrId = 0;
    QString name;
    QString msr;
    bool bestehendAus = false; // in its parts list
    bool alsLink = false;      // its article link
    bool wVorgabe = false;     // planned part of one of its tasks
    bool wErledigt = false;    // spare part of one of its work orders
};

struct LieferantAnzeige
{
    QString firma;
    QString zusatz;
    QString strasse;
    QString plzOrt;
    QString info;
};

// An equipment item or an article that has the company as supplier.
struct LieferantVerwendung
{
    QString name;
    bool aggregat = false;
    bool artikel = false;
    bool wartVorgabe = false;
    bool wartErledigt = false;
};

// The clean-up's operations on old or unwanted data. Each change runs in one transaction
// (the deletion of work orders one per portion): it is done as a whole or, when a
// statement fails, not at all (the DbError reaches the caller).
class DatabaseCleanup
{
public:
    explicit DatabaseCleanup(Db &db) : m_db(db) {}

    // Counts the history and, with an age, the rows dated before today minus that age.
    Altbestand altbestand(Archiv archiv, int tage) const;
    // Deletes the rows before the cut-off of the summary the user saw; returns how many went.
    int altbestandLoeschen(Archiv archiv, const Altbestand &gezeigt);

    QList<Mitarbeiter> mitarbeiter() const;
    QList<MitarbeiterWartung> wartungenVon(int mabId) const;
    QList<MitarbeiterAbsenz> absenzenVon(int mabId) const;
    // Every absence and appointment of the staff member.
    int absenzenLoeschen(int mabId);
    // Hands the absences and work orders of one staff member to another, who keeps his own.
    void zuordnen(int vonMabId, int anMabId);

    // Done work orders executed before the day, oldest first.
    QList<ErledigteWartung> erledigteVor(const QDate &tag) const;
    // Deletes the given orders that are still done, each through the one work-order delete,
    // its spare parts without booking stock back, in portions of whole orders; `fortschritt`
    // hears after each portion how many orders were gone through. A portion that fails
    // throws DbError saying how many were deleted before it; those stay deleted.
    static constexpr int WartungenJePortion = 50;
    int wartungenLoeschen(QList<int> walIds, const std::function<void(int geloescht)> &fortschritt = {});

    std::optional<ArtikelAnzeige> artikel(int artId) const;
    // The items that use the article, by name.
    QList<ArtikelVerwendung> artikelVerwendung(int artId) const;
    // Clears the article links, deletes its parts-list rows, task parts and work-order spare
    // parts, its stock item when it is one, and the article.
    void artikelLoeschen(int artId, bool lagerartikel);

    std::optional<LieferantAnzeige> lieferant(int konId) const;
    // The items and articles the company supplies, by name.
    QList<LieferantVerwendung> lieferantVerwendung(int konId) const;
    // Takes the company off items, tasks, work orders and articles and deletes it; no row
    // that pointed at it goes.
    void lieferantLoeschen(int konId);

private:
    Db &m_db;
};
