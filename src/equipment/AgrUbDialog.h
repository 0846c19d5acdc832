#pragma once

#include "BackgroundRead.h"
#include "EquipmentBySupplier.h"
#include "GridRest.h"
#include "ModuleWindow.h"

class ListGrid;
class QAction;
class QComboBox;

// "Aggregateübersicht Lieferanten" (module 15): the equipment items listed under their
// supplier, for every supplier, the items without supplier, or one chosen supplier, sorted
// by MSR number or by type. The choice is rebuilt at every activation, so it follows the
// data whenever the user comes back to the window.
class TAgrUbDlg : public ModuleWindow
{
    Q_OBJECT
public:
    enum Col { ColIcon, ColTyp, ColBez, ColMsr, ColUeber, ColKind = 7 };

    explicit TAgrUbDlg(QWidget *parent = nullptr);

    QComboBox *CB0;
    QAction *BtnDrucken;
    QAction *SortMsr;
    QAction *SortTyp;
    ListGrid *Sg1;

    // The id the current choice stands for (see EquipmentBySupplier).
    int choiceId() const;
    void LadeDaten();
    void BtnExportClick();
    void BtnDruckenClick();

protected:
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CB0Change();
    void fillChoices();
    void applyWidths();
    // Lines of the list with the grid's rows of them, which the read builds too.
    struct Part
    {
        QList<SupplierListLine> lines;
        QList<GridRow> rows;
    };
    static Part part(QList<SupplierListLine> lines, int iconStart);
    // The first lines of a list read in two parts.
    void firstArrived(const Part &first);
    // The lines after the first ones, or the whole list when it came in one part.
    void listArrived(const Part &part);
    // Counts the suppliers' items in the background once the choice was filled anew.
    void countSuppliersItems();
    // The choice's texts with the suppliers' numbers of items.
    void showCounts(const QList<SupplierChoice> &choices);

    EquipmentBySupplier m_data;
    QList<SupplierChoice> m_choices;
    // Every line the grid holds or will hold; the printout takes them once the read is done.
    QList<SupplierListLine> m_lines;
    bool m_filling = false;
    bool m_countsDue = false;
    BackgroundRead<Part> m_read{this, [this](const Part &part) { listArrived(part); },
                                [this](const Part &first) { firstArrived(first); }};
    GridRest m_rest{[this] { m_read.finish(); }};
    BackgroundRead<QList<SupplierChoice>> m_counts{this, [this](const QList<SupplierChoice> &choices) { showCounts(choices); }};
};
