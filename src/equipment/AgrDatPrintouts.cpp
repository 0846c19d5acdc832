// The equipment window's hand-overs to the tree, task, counter-chart and parts-list
// printouts.
#include "AgrDatDialog.h"

#include "AgrPrnBestDialog.h"
#include "CounterTab.h"
#include "DBVexaProf.h"
#include "EquipmentTree.h"
#include "FmBldDialog.h"
#include "ThemeIcons.h"
#include "TimeBarChart.h"
#include "TreeEditing.h"
#include "TreePrintDialogs.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WorkArea.h"

#include <QApplication>
#include <QDateTimeAxis>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

void TAgrDatDlg::buildTreePrintouts()
{
    // The chart returns to the view the window gave it, whatever the printout showed.
    const QDateTimeAxis *achse = ZaehlerTab->Chart1->timeAxis();
    // Whole calendar days between the axis ends: 1 March to 31 March gives 30. AgrZwDruckenClick
    // hands this number to its dialog, so it is read here, while the window's own range is still
    // set.
    m_zaehlerAnsichtTage = int(achse->min().daysTo(achse->max()));
    auto *bar = findChild<QToolBar *>(QStringLiteral("AdvToolBar1"));
    addToolButton(bar, "AdvToolBarMenuButton1", "Bestehend aus ... Informationen drucken", Command::Print,
                  [this] { BestehendAusDruckenClick(); });
}

void TAgrDatDlg::AgbDruckenClick()
{
    pasteReset();
    QTreeWidgetItem *node = TV1->currentItem();
    // No selection gives 0, and an id below 1 ends the method before the shared tree is touched.
    const int id = node ? EquipmentTree::idOf(node) : 0;
    if (id < 1)
        return;
    // AgwDruckenClick fills the same scratch tree, so each of the two clears it once its modal
    // dialog has closed.
    ScratchTree &tk1 = FmBldDlg->TK1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ZweigLaden(DM1->db(), id, tk1);
    // Restored before exec(), otherwise the wait cursor would stay for as long as the dialog is
    // open.
    QApplication::restoreOverrideCursor();
    TPrinterAgbDlg dialog(DM1->db(), tk1, this);
    dialog.AnzTyp = int(TV1->anzeigeModus());
    dialog.Nummer = id;
    dialog.AgrText = node->text(0);
    dialog.exec();
    tk1.clear();
}

void TAgrDatDlg::AgwDruckenClick()
{
    // The id comes from AktAgrId, not from the selected node, which only has to exist.
    const int id = AktAgrId.toInt();
    if (!TV1->currentItem() || id == 0)
        return;
    ScratchTree &tk1 = FmBldDlg->TK1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ZweigLaden(DM1->db(), id, tk1);
    pasteReset();
    QApplication::restoreOverrideCursor();
    // An empty branch opens no dialog, but the tree is still cleared below.
    if (!tk1.isEmpty()) {
        TPrinterAgwDlg dialog(DM1->db(), tk1, this);
        dialog.exec();
    }
    tk1.clear();
}

void TAgrDatDlg::AgrZwDruckenClick()
{
    pasteReset();
    ZaehlerTab->Chart1->setFocus();
    TPrinterAgrZwDlg dialog(*ZaehlerTab->Chart1, m_zaehlerAnsichtTage, this);
    dialog.adjustSize();
    centreInWorkArea(&dialog, 3);
    dialog.AgrBez = bezeichnung();
    dialog.exec();
}

void TAgrDatDlg::BestehendAusDruckenClick()
{
    pasteReset();
    QTreeWidgetItem *node = TV1->currentItem();
    // With nothing selected, startItem gets -1 and the dialog still opens.
    FmBldDlg->LB0 = startItem(node ? EquipmentTree::idOf(node) : -1);
    TAgrPrnBestDlg dialog(DM1->db(), FmBldDlg->LB0, this);
    dialog.exec();
}
