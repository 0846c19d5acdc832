#pragma once

#include "BackgroundRead.h"
#include "ColumnLayout.h"
#include "GridRest.h"
#include "ModuleWindow.h"
#include "PlanningList.h"

class Db;
class ListGrid;
class QListWidget;
class QToolButton;
class StatusPanel;

// "Wartungsliste (nach Datum)" (module 36): the work orders of a date range and the due
// points of time-based tasks that no order exists for yet, in the user's columns, with the
// sums of hours and costs in the status bar, copy and Excel export.
class TWalPlnDlg : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TWalPlnDlg(QWidget *parent = nullptr);

    ListGrid *SgAnz;
    QListWidget *CL1; // departments: "Aggregate ohne Abteilungszuordnung" (id 0) and every one
    QToolButton *BtnAbteilungen;
    QToolButton *BtnBallon;
    QList<StatusPanel *> SB1;

    PlanningListSettings Ansicht;

    void LadeWartungsliste();
    void SpaltenLaden();
    // "Anzeige definieren": the display dialog; OK rebuilds columns and rows.
    void BtnFilterClick();
    // Applies the dialog's outcome as OK does.
    void AnsichtUebernehmen(const PlanningListSettings &ansicht);
    void BtnExportClick();
    // The ticked departments, 0 for equipment without one.
    QList<int> abteilungen() const;

protected:
    void firstActivation() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void createToolBar();
    void AbteilungenLaden();
    void PlnFilAnwenden();
    // What the background read brings: the rows the grid does not show yet and the sums.
    struct Nachgelesen
    {
        QList<GridRow> zeilen;
        QStringList summen;
        // The whole list, sorted so: the grid shows no first portion of it.
        bool ganz = false;
        QList<SortKey> sortiertNach;
    };
    void zeigeNachgelesen(const Nachgelesen &gelesen);

    Db &m_db;
    ColumnLayout m_layout;
    QList<LayoutField> m_felder;
    QList<int> m_gelesen; // departments the rows were read for
    BackgroundRead<Nachgelesen> m_lesung;
    GridRest m_rest{[this] { m_lesung.finish(); }};
};
