#pragma once

#include "BackgroundRead.h"
#include "DashboardGraphik.h"
#include "GridRest.h"
#include "ListGridModel.h"
#include "ModuleWindow.h"

class CategoryChart;
class ListGrid;
class QAction;
class QComboBox;
struct GridColumn;

// "Dashboard Vexa-Professional" (module 25): the open faults, the watched work orders with
// their traffic lights and four charts over the five years up to the chosen one. Everything
// is read again at every activation, the charts in the background, the chosen year first,
// and the watched orders after their first ones; a double click opens a work order in its
// editor or a chart in the zoom window. The window writes nothing.
class TDashBoardDlg : public ModuleWindow
{
    Q_OBJECT
public:
    // Columns of both lists; the work order's id is the hidden last one.
    enum Col { ColBild, ColDatum1, ColDatum2, ColAggregat, ColText, ColMitarbeiter, ColWalId };

    explicit TDashBoardDlg(QWidget *parent = nullptr);

    // The chosen year, the last of the five the charts show.
    int jahr() const;
    // Reads the chosen year's values in the background and draws them, then the four years
    // before it.
    void DiagrammeLesen();
    // Draws the charts in the chosen mode, from the data at hand when they are of the
    // chosen year.
    void DiagrammeAufbauen();
    // Read a list again and select the given work order's row (none for -1). The watched
    // orders after the first ones follow from the background.
    void StoerungenLaden(int walId);
    void WartungenLaden(int walId);
    // Opens the work order of a list row in the editor, with the edit right of the
    // work-order overview, and reads that list again.
    void Oeffnen(ListGrid *grid, int row);
    // Opens a chart (1 to 4) in the zoom window, with the data of the read under way.
    void Zoomen(int nummer);
    DashboardBild bild(int nummer) const;

    QComboBox *CB2;
    ListGrid *SgStoe;
    ListGrid *SgWal;
    CategoryChart *Chart1;
    CategoryChart *Chart2;
    CategoryChart *Chart3;
    CategoryChart *Chart4;
    QAction *MnuAbsolut;
    QAction *MnuProzent;

protected:
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ListGrid *neueListe(const QString &name, const QList<GridColumn> &columns);
    void spaltenBreiten(ListGrid *grid);
    // The width that shows a column's header whole.
    void auswaehlen(ListGrid *grid, int walId);
    void zeichnen(const DashboardDiagramme &daten);

    DashboardDiagramme m_daten;
    QList<CategoryChart *> m_charts;
    BackgroundRead<DashboardDiagramme> m_read{this, [this](const DashboardDiagramme &daten) { zeichnen(daten); },
                                              [this](const DashboardDiagramme &teil) { zeichnen(teil); }};
    BackgroundRead<QList<GridRow>> m_wartungen{this,
                                               [this](const QList<GridRow> &rest) { m_restDerWartungen.arrived(rest); }};
    GridRest m_restDerWartungen{[this] { m_wartungen.finish(); }};
};
