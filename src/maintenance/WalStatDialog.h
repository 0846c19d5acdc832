#pragma once

#include "BackgroundRead.h"
#include "FaelligkeitStatus.h"
#include "GridRest.h"
#include "ListGridModel.h"
#include "ModuleWindow.h"

class ListGrid;
class QAction;
class QComboBox;

// "Wartungsliste" (module 29): every task with an interval and how far it has run towards
// its due date and its counter reading, most advanced first, for all departments or one.
// The list goes to the clipboard or a workbook; the window writes nothing.
class TWalStatDlg : public ModuleWindow
{
    Q_OBJECT
public:
    enum Col { ColSoll, ColZaehler, ColStatusDatum, ColStatusZaehler, ColMsr, ColAggregat, ColWartung, ColAbteilung,
               ColAgrId, ColWatId };

    explicit TWalStatDlg(QWidget *parent = nullptr);

    // Reads the list again for the chosen department, in the background; the user's sort
    // order stays.
    void StatusLaden();
    void BtnCopyClick();
    void BtnExportClick();
    // Shows the row's item and task in the equipment window.
    void AggregatNachschlagen();

    QComboBox *CB0;
    ListGrid *SgAnz;
    QAction *MnuExcelOeffnen;
    QAction *MnuExcelFarben;

protected:
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void spaltenBreiten();
    void zeigeZeilen(const QList<GridRow> &zeilen);

    QList<int> m_grpIds;
    QDate m_von;
    QDate m_bis;
    // The order the running read sorts its rows in.
    QList<SortKey> m_sortierung;
    BackgroundRead<QList<GridRow>> m_lesung;
    GridRest m_rest{[this] { m_lesung.finish(); }};
    // The read under way brings the rows after the first part the list shows.
    bool m_nurRest = false;
};
