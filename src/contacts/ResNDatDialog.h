#pragma once

#include "BackgroundRead.h"
#include "ModuleWindow.h"
#include "ResourcePlan.h"

class CachedDataset;
class Db;
class MonthPlanner;
class QAction;
class QComboBox;
class QMenu;
class QToolButton;

// "Resourcenplanung" (module 14): one month of absences and appointments of the staff with
// time capture, a row per staff member and a column per day, holidays shaded. With the
// edit right absences are inserted, moved, resized, edited and deleted; every change is
// written at once. Work-order appointments are shown hatched and stay as planned.
class TResDatDlg : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TResDatDlg(QWidget *parent = nullptr);

    QComboBox *CB0;    // department
    QToolButton *BtnLeft;
    QComboBox *CBAnz1; // month
    QToolButton *BtnRight;
    MonthPlanner *PL1;
    QAction *MnuEinfuegen; // "Absenz einfügen"
    QAction *MnuLoeschen;  // "Absenz löschen"

    int AktJahr() const { return m_year; }
    int AktMonat() const { return m_month; }
    // The department shown; empty for all.
    QString department() const;

    void LadeZeilen();
    // Shows the chosen month: its holidays at once, its absences and appointments once the
    // read the window leaves to the background has brought them.
    void LadeMonat();
    void chooseMonth(int index);
    void BtnLeftClick();
    void BtnRightClick();
    // "Absenz einfügen" on the selected cell; opens the editor 100 ms later.
    void AbsenzEinfuegen();
    void AbsenzLoeschen();
    void AbsenzEditieren(int absId);
    void BtnFarbeClick();
    void BtnDruckenClick();
    // The absence dataset opened on the month shown, which the edits work on. Other windows
    // reuse the dataset: it is opened on the month when an edit first needs it.
    CachedDataset &absencesOfMonth();

protected:
    void firstActivation() override;
    void activated() override;
    void applyReadOnly() override;

private:
    void createMenus();
    void createToolBar();
    void readMonth();
    void itemsArrived(const QList<PlannerItem> &items);
    void absencesArrived(const QList<PlannerItem> &absences);
    // After an edit: the month read again into the dataset, the planner's items from it.
    void showEditedMonth();
    void itemChanged(int absId, int mabId, const QDateTime &start, const QDateTime &end);

    Db &m_db;
    ResourcePlan m_plan;
    CachedDataset &IBQAbs;
    QHash<int, QColor> m_colours;
    int m_year;
    int m_month;
    bool m_rw;
    bool m_firstActivation = true;
    bool m_absencesOpen = false;
    QMenu *PopupCell;
    QMenu *PopupItem;
    BackgroundRead<QList<PlannerItem>> m_read{this, [this](const QList<PlannerItem> &items) { itemsArrived(items); },
                                              [this](const QList<PlannerItem> &absences) { absencesArrived(absences); }};
};
