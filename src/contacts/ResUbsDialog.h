#pragma once

#include "AbsenceOverview.h"
#include "ModuleWindow.h"

class AbsenceChart;
class Db;
class QAction;
class QComboBox;
class QScrollBar;
class QToolButton;

// "Absenzübersicht" (module 24): the absences of the staff with time capture as bars on a
// time axis of 105, 154 or 189 days from a Monday, a row per staff member, weekends and
// holidays as stripes, for all staff or one department. It only reads.
class TResUbsDlg : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TResUbsDlg(QWidget *parent = nullptr);

    QComboBox *CBGrp;
    QToolButton *Btn105;
    QToolButton *Btn154;
    QToolButton *Btn189;
    QToolButton *BtnFilter;
    QToolButton *BtnLeft = nullptr;
    QToolButton *BtnRight = nullptr;
    QScrollBar *SB1 = nullptr;
    AbsenceChart *DBChart1 = nullptr;
    QAction *MnuTitel;
    QAction *MnuDreiD;
    QAction *Mnu105;
    QAction *Mnu154;
    QAction *Mnu189;

    QDateTime periodStart() const { return m_start; }
    int periodLength() const { return m_length; }
    int rowCount() const { return int(m_rows.size()); }
    AbsenceRowLayout rowLayout() const { return m_layout; }

    void choosePeriod(int length);
    void BtnLeftClick();
    void BtnRightClick();
    void departmentChosen(int index);
    void SB1Change(int position);
    void titleToggled(bool visible);
    void BtnDruckenClick();
    void LadeDiagramm();
    // The right mouse button let go after dragging the time axis: the period starts there.
    void chartDragged(const QDateTime &axisMinimum);

protected:
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void createToolBar();
    QWidget *createChartArea();
    void LadeMitarbeiter();
    void applyPeriod();
    void SetzeTitel();
    void movePeriod(int days);

    Db &m_db;
    AbsenceOverview m_data;
    QList<std::pair<int, QString>> m_departments;
    int m_grpId = 0;
    QList<StaffRow> m_rows;
    AbsenceRowLayout m_layout;
    QDateTime m_start;
    int m_length = 105;
    QList<QColor> m_colours;
    bool m_creating = true;
    bool m_activatedBefore = false;
};
