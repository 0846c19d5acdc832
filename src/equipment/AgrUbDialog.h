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
    QList<GridRow> gridRows(const QList<SupplierListLine> &lines) const;
    // The lines after the first ones, read in the background.
    void restArrived(const QList<SupplierListLine> &lines);
    // The choice's texts with the suppliers' numbers of items, counted in the background.
    void showCounts(const QList<SupplierChoice> &choices);

    EquipmentBySupplier m_data;
    QList<SupplierChoice> m_choices;
    // Every line the grid holds or will hold; the printout takes them once the read is done.
    QList<SupplierListLine> m_lines;
    bool m_filling = false;
    BackgroundRead<QList<SupplierListLine>> m_read{this, [this](const QList<SupplierListLine> &lines) { restArrived(lines); }};
    GridRest m_rest{[this] { m_read.finish(); }};
    BackgroundRead<QList<SupplierChoice>> m_counts{this, [this](const QList<SupplierChoice> &choices) { showCounts(choices); }};
};
