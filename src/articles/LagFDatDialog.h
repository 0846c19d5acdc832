#pragma once

#include "BackgroundRead.h"
#include "ColumnLayout.h"
#include "GridRest.h"
#include "ListGridModel.h"
#include "ModuleWindow.h"
#include "StockOverview.h"

#include <optional>

class Db;
class ListGrid;
class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The stock overview (module 22): the storage locations with the article types stocked
// there on the left, the stock items of the chosen node and supplier in the user's column
// layout on the right. From here stock items are created, deleted, edited, ordered, printed,
// exported and looked up in the article register; stock is booked only in the stock item
// editor.
class TLagFDatDlg : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TLagFDatDlg(QWidget *parent = nullptr);

    void LadeBaum();
    void LadeLager();
    void NeuerLagerartikel();
    void LagerartikelLoeschen();
    void Bestellen();
    void ArtikelNachschlagen();
    void SpaltenDialog();
    void SpaltenAufSeitenbreite();
    void SpaltenOptimal();
    void SpaltenInOriginalbreite();
    void ExcelExport();
    void Drucken();
    void AktualisiereZeilen();
    // The data rows shown (the empty row of an empty list is not one).
    int datenZeilen() const;

    QTreeWidget *TV1;
    ListGrid *Sg1;
    QComboBox *CB0;
    QToolButton *BtnBaum;
    QToolButton *BtnFilter;
    QToolButton *BtnBestellen;
    QLabel *TitelRechts;
    QDockWidget *PFilter;
    QLabel *PDaten;
    QAction *PmArtikel;

protected:
    void firstActivation() override;
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LadeSpalten();
    void FilterMaskeAufbauen();
    void FilterUmschalten(bool an);
    void LadeLieferanten();
    // Builds the tree again and selects the type node of the place.
    void AktualisiereBaum(const StockOverview::TreePlace &ort);
    // Replaces the placeholder of a location node by the types stocked there.
    void TypenLaden(QTreeWidgetItem *ortNode);
    void LadeZeile(int row, int lagId);
    void BearbeiteLagerartikel(int lagId, int artId, bool neu);
    // What the background read of a list hands over: behind the first rows, first the number of
    // stock items of the selection with the items whose article is gone, then the rows after
    // the first ones; of a list without first rows, every row in the list's order.
    struct Nachgelesen
    {
        int gesamt = 0;
        QList<GridRow> zeilen;
    };
    // Shows the first rows of a list, or `alle` its rows; an empty list as its empty row.
    void zeigeErsteZeilen(QList<GridRow> rows, bool alle);
    // The count has come, with the items whose article is gone, which go first.
    void zaehlungAngekommen(const Nachgelesen &zaehlung);
    void restAngekommen(const Nachgelesen &rest);
    void lieferantenAngekommen(const QList<StockOverview::Supplier> &lieferanten);
    void ZeigeTitel();
    void befehleSetzen();
    ColumnLayout spaltenLayout() const;
    StockOverview::Selection auswahl() const;
    int spalte(const QString &key) const;

    Db &m_db;
    QList<LayoutField> m_layout;
    QStringList m_felder;
    QList<QLineEdit *> m_filterEdits;
    QList<QObject *> m_neuBefehle;
    QList<QObject *> m_loeschBefehle;
    int m_konFilter = StockOverview::AlleLieferanten;
    bool m_ersterAufruf = true;
    bool m_leer = false; // the list holds only the empty, hidden row
    // The stock items of the selection, also those not read yet; unknown until counted.
    std::optional<int> m_gesamt;
    // Counting every article per supplier grows with the register: the choice of all
    // suppliers is there at once, the others come when they are counted.
    BackgroundRead<QList<StockOverview::Supplier>> m_lieferanten;
    BackgroundRead<Nachgelesen> m_nachlesen;
    GridRest m_rest;
    // The list waits for its rest in the middle of taking rows: it must not be refilled then.
    bool m_restWartet = false;
    // Items without article that came while the list waited; they join the rest.
    QList<GridRow> m_ohneArtikel;
};
