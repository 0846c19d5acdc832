#pragma once

#include "ColumnLayout.h"
#include "KonRules.h"
#include "ModuleWindow.h"

class Db;
class DbRow;
class GridSearchFooter;
class ListGrid;
class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QToolButton;
class QVBoxLayout;

// "Adresskartei": the companies of the address register, or the companies with their
// contact persons, in columns each user chooses per view; filters by columns and by
// contact-person categories, opens the company editor, deletes, copies an address, exports
// to Excel and hands the shown rows to the address printouts.
class TKonDatDlg : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TKonDatDlg(QWidget *parent = nullptr);
    ~TKonDatDlg() override;

    // Builds the columns of the current view (with the default layout when it has none).
    void SpaltenLaden();
    void LadeDaten();
    // Sets the condition of the category column from the checked categories.
    void KategorieFilterSetzen();
    void FilterAufbauen();
    // Keeps the floating filter panel inside the list, at its right edge.
    void FilterPanelAnpassen();
    // Opens the editor on a company and person; Neu after a record was just created.
    void DatenBearbeiten(int konId, int kopId, bool neu);
    void ZeileAktualisieren(int konId, int kopId);
    void VerwendungAktualisieren();

    void NeueFirma();
    void NeuerSachbearbeiter();
    void Loeschen();
    void AdresseKopieren();
    void ExcelExport();
    void Drucken();
    // Stretches the data columns over the grid's width; stores the widths.
    void SpaltenAufSeitenbreite();
    // Gives the data columns their catalogue widths again; stores them.
    void SpaltenInOriginalbreite();
    // Switches the display filter on or off.
    void FilterUmschalten(bool an);
    // Checks or unchecks every category of the filter list, then applies it.
    void AlleKategorien(bool an);

    // The row's company and contact person (0 none).
    int konIdDerZeile(int row) const;
    int kopIdDerZeile(int row) const;
    bool personenAnsicht() const { return m_personenAnsicht; }
    int katNrSpalte() const { return m_datenSpalten + 2; }

    QComboBox *CB0;
    ListGrid *Sg1;
    GridSearchFooter *SuchFuss;
    QFrame *PFilter;
    // "  Datenrefresh....", over the list while the in-use marks are read again.
    QLabel *PRefresh;
    QLabel *LFilterTitel;
    QGroupBox *GBSpalten;
    QListWidget *CLB1;
    QList<QLineEdit *> FilterEdits;
    QToolButton *BtnFilter;
    QToolButton *BtnSuche;
    QToolButton *BtnNeuKop;
    QToolButton *BtnLoeschen;
    QAction *MnuNeuKop;
    QAction *MnuLoeschen;
    QAction *PopNeuKop;
    QAction *PopLoeschen;
    QAction *PopZwischenablage;
    // "Beim Export Excel öffnen": the written workbook is opened after the export.
    QAction *MnuExcelOeffnen;

protected:
    void firstActivation() override;
    void activated() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void createToolBar();
    void createFilterPanel(QWidget *liste);
    void SpaltenDialog();
    void kategorieGeklickt();
    void befehleSetzen();
    void titelSetzen();
    int zeileVon(int konId, int kopId) const;
    // Whether the company still exists, with the shared company list on it; a company
    // deleted meanwhile makes the list load again.
    bool firmaAufrufen(int konId);
    QList<QVariant> zeilenWerte(const DbRow &r, const QHash<int, std::pair<QString, QString>> &kategorien) const;

    Db &m_db;
    QList<LayoutField> m_felder;
    int m_datenSpalten = 0;
    bool m_personenAnsicht = false;
    bool m_readOnly = false;
    bool m_ersteAktivierung = true;
    KonRegeln::Profil m_profil;
    QMenu *m_popup;
};
