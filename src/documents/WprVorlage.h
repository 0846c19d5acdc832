#pragma once

// A checklist template: up to 12 columns, each showing one field of a work order at a
// width in mm, one column giving the sort order, a title, a font size and the spacing of
// the columns. Kept as a ".WPR" text file in the data root's templates folder.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The fields a column can show; the code is the value stored in the file.
enum WprFeld {
    FeldKeins = 0,
    FeldReferenz = 1,
    FeldAggregat = 2,
    FeldMsr = 3,
    FeldPrioritaet = 4,
    FeldIntervall = 5,
    FeldFaellig = 6,
    FeldAusfuehrung = 7,
    FeldWartung = 8,
    FeldZeitvorgabe = 9,
    FeldFirma = 10,
    FeldZaehler = 11,
    FeldBearbeiter = 12,
    FeldGruppe = 13,
    FeldCheckbox = 14,
};
inline constexpr int WprFelder = 15;
inline constexpr int WprSpalten = 12;

// The names the designer lists the fields under, by code.
QStringList wprFeldNamen();

struct WprSpalte
{
    int feld = FeldKeins;
    bool sortieren = false;
    double laenge = 0; // mm
};

struct WprVorlage
{
    double spaltenabstand = 0; // mm
    int schriftgroesse = 0;    // index 0 to 11: the printout's size in points minus 6
    QString titel;
    std::array<WprSpalte, WprSpalten> spalten{};

    int punkte() const { return schriftgroesse + 6; }
    bool hatFelder() const;

    // The designer's rules. A field chosen for column n (0-based) while no column gives the
    // sort order makes column n the sort column.
    void feldGewaehlt(int n);
    // A click on the sort box of column n: only that column sorts, and only when it shows a
    // field; otherwise none does.
    void sortierenGeklickt(int n);
    // A column with a field and no width is given 20 mm; true when one was.
    bool breitenErgaenzen();
    // The width in mm that the columns and their spacings leave of `maxBreite`; negative when
    // they are wider.
    double restBreite(double maxBreite) const;
    // The field of the sort column: the reference when no column is marked.
    int sortFeld() const;

    // The 39 lines of the file: spacing, font size, title, then per column its field, its
    // sort mark and its width.
    QStringList zeilen() const;
    // Takes the value of one line of the file ("[KEY]=value"; other lines are skipped; a
    // column number outside 1 to 12 is ignored). False, with the reason, for a value that is
    // not a number of its range.
    bool zeileLesen(const QString &line, QString *grund = nullptr);
};

// The templates folder of the data root, found without regard to letter case.
QString vorlagenOrdner();
// The template files of the folder (name with extension, ".WPR" in any case), in name order.
QStringList vorlagenDateien();
// The path of a template file: an existing file of that name in any letter case, else the
// name as given.
QString vorlagenPfad(const QString &name);

// Loads a template file over `basis` (a key the file lacks keeps the value of `basis`);
// nullopt with a text naming the file and the damaged line in `fehler` when it cannot be read.
std::optional<WprVorlage> VorlageLaden(const QString &name, QString *fehler = nullptr, const WprVorlage &basis = {});
// Writes the template file, replacing it; false with the reason in `fehler`.
bool VorlageSpeichern(const QString &name, const WprVorlage &vorlage, QString *fehler = nullptr);

// The heading lines of a field in the printed list (none for "no field").
QStringList wprUeberschrift(int feld);

// The columns of WALGESAMT the list is ordered by: the group (department or staff member)
// when grouped, then the template's sort field; the reference when the sort field gives
// no order of its own.
QStringList wprSortierung(int sortFeld, bool sortiert, bool abteilung);
