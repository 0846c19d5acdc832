#pragma once

#include "ModuleWindow.h"
#include "StockOverview.h"

class Db;
class ListGrid;
class QComboBox;
class QMenu;
class QToolButton;
class QTreeWidget;

// The stock overview (module 22): the storage locations with the article types stocked
// there on the left, the stock items of the chosen node and supplier in the user's column
// layout on the right. From here stock items are created, deleted, edited, ordered and
// looked up in the article register; stock is booked only in the stock item editor.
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

    QTreeWidget *TV1;
    ListGrid *Sg1;
    QComboBox *CB0;
    QToolButton *BtnBaum;

protected:
    void activated() override;

private:
    void LadeSpalten();
    void LadeLieferanten();
    void LadeZeile(int row, int lagId);
    void BearbeiteLagerartikel(int lagId, int artId, bool neu);
    void ZeigeTitel();
    StockOverview::Selection auswahl() const;
    int spalte(const QString &key) const;

    Db &m_db;
    QStringList m_felder;
    int m_konFilter = StockOverview::AlleLieferanten;
};
