#pragma once

#include "ArtListStore.h"
#include "ValueRanges.h"

#include <QWidget>

#include <optional>

class Db;
class ListGrid;
class QAction;
class QMenu;
class Tx;

// An article chosen from the parts lists of sub-equipment, with its summed quantity; a
// negative quantity means the article was not chosen.
struct ArtMenge
{
    int artId = 0;
    double anzahl = 0;
};

// The one article list of the system: the parts list of an equipment item ("ARL"), the
// spare parts planned for a maintenance task ("WER") and the spare parts of a work order
// ("ERS"). It loads the rows of one owner, lets the user add, remove and count articles,
// and writes the list back when the owner saves; a work order's list with `Lager` also
// takes its parts from stock.
//
// An owner sets Typ and RW, calls Init once, LadeDaten(ownerId) whenever its record
// changes, and when Modify is set saves with Speichern(ownerId) or, inside its own
// transaction, with Speichern(tx, ownerId) followed by Modify = false after the commit.
class TArtLstFrm : public QWidget
{
    Q_OBJECT
public:
    enum Column {
        ColAnzahl, ColEinheit, ColLager, ColLagerorte, ColBezeichnung, ColTechBez, ColBstNummer, ColLieferant,
        ColPreis, ColArtId, ColReserviert, ColLagId, ColLasIds
    };

    explicit TArtLstFrm(QWidget *parent = nullptr);

    QString Typ = QStringLiteral("ARL"); // "ARL", "WER" or "ERS", any case
    bool RW = true;                       // the owner's edit right
    int SId = 0;                          // the owner id of the last LadeDaten
    bool Modify = false;                  // changed since the last load or save
    bool LagOrt = false;                  // some stock item has several locations (set by Init)
    bool Lager = false;                   // "ERS": take the parts from stock when saving

    // Once, after Typ and RW are set.
    void Init();
    void LadeDaten(int Id);
    // Re-reads the article data of every row (after articles were edited elsewhere).
    void DatenRefresh();
    // Writes the list back for owner `Id` in a transaction of its own; nothing for Id <= 0.
    void Speichern(int Id);
    // The same inside the owner's transaction; Modify stays until the owner clears it
    // after its commit. Safe to run again when the owner's transaction is retried.
    void Speichern(Tx &tx, int Id) const;
    // The rows that save locks, for an owner's transaction that takes them before its first write.
    RowLocks locks(Tx &tx, int Id) const;
    // The material cost: quantity times unit price over all rows.
    double GesamtPreis() const;
    void SpaltenOptimieren();

    // The rows as a save writes them, in grid order.
    QList<ArtListEntry> Eintraege() const;
    int ArtIdAt(int row) const;

    // Popup commands.
    void PmArtCheckListeClick();
    void PmArtBaumAuswahlClick();
    void ArtAgrAuswahlClick();
    void PmArtEntfernenClick();
    void PmLagerortClick();

    // What the commands do with a picker's answer.
    void ArtikelListeGewaehlt(const QList<int> &artIds);
    void ArtikelGewaehlt(int artId);
    void UnterlagerteGewaehlt(const QList<ArtMenge> &mengen);
    void LagerortReihenfolgeGewaehlt(const QString &lasIds);
    // The hint of a data cell: "Reserviert : " and the quantity on a row with a reservation.
    QString Hinweis(int row, int column) const;
    // Sets the quantity of a row as the user types it ("2,5" in a German locale); false, and
    // nothing set, for text that is no number or a quantity outside the lists' range.
    bool setAnzahl(int row, const QString &text);
    // The range of the list's quantities, as its column holds them.
    ValueRange anzahlBereich() const;

    ListGrid *Sg;
    QMenu *PMartikel;
    QAction *PmArtCheckListe;
    QAction *PmArtBaumAuswahl;
    QAction *ArtAgrAuswahl;
    QAction *PmArtListeBearbeiten;
    QAction *PmArtEntfernen;
    QAction *PmLagerort;

signals:
    // The user changed the list.
    void modified();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ArtListTyp typ() const;
    ArtListStore store() const;
    void ZeigeDaten(const ArtListLine &line, bool neu);
    void fillRow(int row, const ArtListLine &line);
    void setModify();
    void updateMenu(int row, int column);
    void showMenu(const QPoint &pos);

    Db &m_db;
    QHash<int, double> m_preis; // unit price by article
    QPoint m_menuPos;
};
