#pragma once

#include "BackgroundRead.h"
#include "ColumnLayout.h"
#include "DayPlanner.h"
#include "GridRest.h"
#include "ListGridModel.h"
#include "ModuleWindow.h"

class Db;
class ListGrid;
class QAction;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;

// "Wartungen zuordnen": a day planner with one column per staff member beside the list of
// open work orders. Dragging an order onto a staff member's half-hour plans it there;
// "Wartung als OFFEN setzen" takes a planned order off the planner again.
class TWalZuoDlg : public ModuleWindow
{
    Q_OBJECT
public:
    // The MIME type of a dragged order: its Wal_Id as text.
    static const QString WalMimeType;

    explicit TWalZuoDlg(QWidget *parent = nullptr);
    ~TWalZuoDlg() override;

    // The planner's columns: the staff with time capture, of the chosen department.
    void PlanerSpaltenLaden();
    // The appointments and absences of the day shown.
    void PlanerLaden();
    // Reads the open orders again, those first by due date at once when the list is sorted
    // by it, the others in the background; the user's sort order stays.
    void ListeLaden();
    void SpaltenLaden();
    void TagZeigen(const QDate &tag);
    void TagSetzen(const QDate &tag);
    // 1 "Nebeneinander", 2 "Kalender oben", 3 "Wartungen oben".
    void LayoutSetzen(int layout);
    int layout() const { return m_layout; }

    // What a drop of order `walId` on a cell does.
    void WartungZuordnen(int walId, const PlannerCell &cell);
    // "Wartung als OFFEN setzen" for the planner's selected appointment.
    void WalLoeschen();

    // The open order of a list row; 0 for none.
    int walIdDerZeile(int row) const;

    DayPlanner *Pl1;
    ListGrid *SG1;
    QComboBox *CB0;
    QLabel *LDatum;
    QToolButton *BtnMabGruppen;
    QToolButton *BtnKalender;
    QCalendarWidget *PC1;
    QAction *MnuOffen;
    QList<QAction *> MnuLayout;

protected:
    void firstActivation() override;
    void activated() override;
    void applyReadOnly() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void createToolBar();
    QWidget *createPlannerPanel();
    void AbteilungenLaden();
    void ProfilLesen();
    void ProfilSchreiben();
    void SpaltenDialog();
    void befehleSetzen();
    void startDrag(int row);
    int gewaehlteAbteilung() const;
    void zeigeZeilen(const QList<GridRow> &zeilen);

    Db &m_db;
    QSplitter *m_splitter;
    QWidget *m_planerPanel;
    QMenu *PMItem;
    QList<LayoutField> m_felder;
    QHash<int, QColor> m_farben; // appointment kind -> colour
    int m_layout = 1;
    bool m_rw = false;
    QPoint m_dragStart;
    int m_dragRow = -1;
    // The order the running read sorts its rows in.
    QList<SortKey> m_sortierung;
    BackgroundRead<QList<GridRow>> m_lesung;
    GridRest m_rest{[this] { m_lesung.finish(); }};
    // The read under way brings the rows after the first part the list shows.
    bool m_nurRest = false;
};
