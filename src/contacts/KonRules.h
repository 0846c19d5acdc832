#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

class Db;
class DbRow;
class QDate;

// The address register's rules that hold beside its windows.
namespace KonRegeln {

// Lfb_Status of a supplier not yet evaluated.
constexpr int NichtBeurteilt = 0;
// Kat_Id of the "no category" entry of the address filter.
constexpr int OhneKategorie = 0;

// The catalogue numbers of a view's columns when the user has no layout for it yet.
QList<int> standardFeldNrs();
// A view lists contact persons when one of its columns shows contact-person data.
bool istPersonenAnsicht(const QStringList &feldIds);
// The category numbers of a list row: "-0-" when the row has none (and in the company view).
QString katNr(const QString &katNrDerPerson);
// The condition of the category column for the checked categories, in list order: a row
// passes when it holds one of them. No category checked gives an empty condition.
QString kategorieBedingung(const QList<int> &katIds);
// Image of the evaluation status: status + 2, 2 for a company without evaluation.
int statusBild(const QVariant &lfbStatus);
// Image of the in-use mark: none (-1), 1 for the company, 20 for company and person.
int verwendungsBild(bool firmaVerwendet, bool personVerwendet);
// What the images of the two columns say, by image.
QHash<int, QString> adressBildNamen();
// Whether a row can be deleted: not in read-only mode, and a company in use only through
// its contact persons in the person view.
bool loeschbar(bool verwendet, bool personenAnsicht, bool hatPerson, bool readOnly);
QString fensterTitel(int zeilen);
// An e-mail address is shown as a link when something follows its first "@".
bool istMailLink(const QString &text);
// A web address is shown as a link when it starts with "WWW.".
bool istWebLink(const QString &text);

// The per-user file KON1: display filter and search footer were on.
struct Profil
{
    bool filter = false;
    bool suche = false;
};
QString profilPfad();
// Missing or unreadable: both off, and an empty file is written in its place.
Profil profilLesen(const QString &fileName);
void profilSchreiben(const QString &fileName, const Profil &profil);

// The towns of a postcode directory entry, the empty ones left out.
QStringList orteZurPlz(Db &db, const QString &plz);
// Switches a category on or off in the user's category filter.
void kategorieFilterSetzen(Db &db, int benId, int katId, bool eingeschaltet);

// Deletes a company with its persons, evaluation and their category rows when the address
// register's in-use rule, checked in the delete's own transaction, still allows it; false
// (nothing deleted) when it is in use by now.
bool firmaLoeschen(Db &db, int konId);
// Creates the company's evaluation row with status 0 when it has none and the company still
// exists; true when created.
bool beurteilungSicherstellen(Db &db, int konId);

// A line of the category dialog: the category, the person's assignment (0 none), checked.
struct Zuordnung
{
    int katId = 0;
    int kasId = 0;
    bool zugeordnet = false;
};
// Writes the changed assignments of a person in one transaction (new ids from the
// generator); true when anything was written.
bool zuordnungenSchreiben(Db &db, int kopId, const QList<Zuordnung> &zeilen);

// The text of an evaluation criterion: the list's text of the stored id, "--" when the id
// is empty or not in the list.
QString kriteriumText(const QVariant &id, const QList<std::pair<int, QString>> &liste);

// Companies with their evaluation whose next evaluation was due before `heute`, by firm.
QList<DbRow> verfalleneBeurteilungen(Db &db, const QDate &heute);

// The slots of an address-label sheet (rows 1..10, columns 1..3) and the job's walk over
// them. Marked slots of the first sheet are used already: they are skipped and their mark
// consumed.
struct EtikettPlatz
{
    int seite = 1;
    int zeile = 1;
    int spalte = 1;
};
class EtikettenBogen
{
public:
    using Marken = std::array<std::array<bool, 10>, 3>; // [column - 1][row - 1]
    EtikettenBogen(int zeilen, int spalten, const Marken &marken);

    // The next free slot in which `passt` says the label fits. A slot where it does not fit
    // stays empty. nullopt when a whole sheet's worth of slots held none: the job ends there
    // rather than feeding empty sheets for ever.
    std::optional<EtikettPlatz> naechster(const std::function<bool(int zeile, int spalte)> &passt);
    // The marks not passed over yet.
    const Marken &marken() const { return m_marken; }

private:
    void weiter();

    int m_zeilen;
    int m_spalten;
    Marken m_marken;
    EtikettPlatz m_platz;
};

} // namespace KonRegeln
