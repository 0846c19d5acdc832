#pragma once

#include "ArtAusSettings.h"

#include <QDialog>

#include <optional>

class Db;
class ListGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The category tree of the article picker: categories nested by parent, the articles of a
// category read when it is first opened.
class TArtAusFrm : public QWidget
{
    Q_OBJECT
public:
    enum Role { StateRole = Qt::UserRole, KindRole };
    enum Kind { KindRoot = 0, KindKategorie = 3, KindArtikel = 4 };

    explicit TArtAusFrm(Db &db, QWidget *parent = nullptr);

    // Builds the tree and restores the opened categories and the selected node.
    void LadeDaten(const ArtAusSettings &state);
    // Opens the article's category path and selects it; false when it does not exist.
    bool GeheZu(int artId);
    // The opened categories and the selected node, into `state`.
    void SaveTree(ArtAusSettings &state) const;
    bool isLoaded() const { return m_root != nullptr; }
    QTreeWidgetItem *root() const { return m_root; }
    QTreeWidgetItem *kategorie(int lkaId) const { return m_kategorien.value(lkaId); }
    QTreeWidgetItem *artikel(int artId) const;

    QTreeWidget *TV1;
    QGroupBox *PFenster;
    QLabel *TitelRechts;
    QWidget *PDaten;
    // The read-only fields of the data panel, in the order shown.
    QList<QLineEdit *> Felder;

private:
    void expandCategory(QTreeWidgetItem *item);
    // Shows the article of an article node in the data panel; hides it on other nodes.
    void TV1SelectionChanged(QTreeWidgetItem *item);

    Db &m_db;
    QTreeWidgetItem *m_root = nullptr;
    QHash<int, QTreeWidgetItem *> m_kategorien;
};

// "Artikel auswählen": picks one article from the register, from a filtered list or from
// the category tree; a double click chooses. Mode, filters and tree state are kept per user.
class TArtAusDlg : public QDialog
{
    Q_OBJECT
public:
    enum { Gewaehlt = 1, Abgebrochen = 2 };
    enum Column { ColKategorie, ColBezeichnung, ColTechBez, ColBstNummer, ColLieferant, ColArtId, ColLkaId, ColAtpId };

    // What a caller does: the chosen article, nothing when cancelled.
    static std::optional<int> Auswaehlen(const QString &titel, QWidget *owner = nullptr);

    explicit TArtAusDlg(QWidget *parent = nullptr);

    int ArtId = 0;
    int LkaId = 0;
    int ArtAtpId = 0;
    int LObj = 0;
    QString Titel;

    // Every article with a category; only those of the supplier AuswahlKonId chose
    // (-1: those without supplier).
    void ListeLaden();
    void FilterAnwenden();
    void Baumansicht();
    void Listenansicht();
    bool baumModus() const { return m_baum; }
    // Double click on a list row / a tree node.
    void Sg1DblClick(int row);
    void TV1DblClick(QTreeWidgetItem *item);

    ListGrid *Sg1;
    QLineEdit *Fs[ArtAusSettings::FilterCount];
    QLabel *LStatus;
    TArtAusFrm *ArtAusFrm;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Column 0 takes 18 % of the width, columns 1 to 3 20 % each, column 4 the rest; each
    // filter edit lies under its column.
    void Sg1Resize();
    void zeigeModus();
    void updateStatus();
    ArtAusSettings currentSettings() const;

    Db &m_db;
    bool m_baum = false;
    bool m_baumGebaut = false;
    int m_initObj = 0;
    int m_geladen = 0;
    ArtAusSettings m_settings;
    QStackedWidget *m_pages;
    QToolButton *m_baumButton;
    QToolButton *m_listButton;
};
