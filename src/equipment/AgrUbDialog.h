#pragma once

#include "EquipmentBySupplier.h"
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

    EquipmentBySupplier m_data;
    QList<SupplierChoice> m_choices;
    QList<SupplierListLine> m_lines;
    bool m_filling = false;
};
