/*
 * Shows one month of staff absences and appointments in a planner and writes the user's edits
 * through a dataset. Items reach the planner by two routes: a background read fills it for
 * display, while edits work on the shared absence dataset, from which the planner is then
 * refilled. The index of the month box decides the month; the arrows and the box both go through
 * chooseMonth to LadeMonat. The constructor loads only the staff rows, since the items need the
 * type colours that activated() fetches first.
 */
#include "ResNDatDialog.h"

#include "AbsEdiDialog.h"
#include "CachedDataset.h"
#include "CalendarPrintDialogs.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "ShellModules.h"
#include "DmMabDb.h"
#include "MonthPlanner.h"
#include "ResFabDialog.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString AlleAbteilungen = QStringLiteral("* Alle Abteilungen");
const QColor PlannerColour = fromWinColor(15590618);

} // namespace

// The toolbar has to exist before the boxes are filled, and both boxes are filled before their
// signals are connected, so that setting the first index does not load anything. The value of m_rw
// taken here holds only until firstActivation replaces it.
TResDatDlg::TResDatDlg(QWidget *parent)
    : ModuleWindow(parent), m_db(DM1->db()), m_plan(m_db), IBQAbs(DBMab->IBQAbs), m_year(Clock::today().year()),
      m_month(Clock::today().month()), m_rw(MenTab[14].MenRw)
{
    setWindowTitle(QStringLiteral("Resourcenplanung"));
    setHelpContext(21);
    PL1 = new MonthPlanner(this);
    PL1->setObjectName(QStringLiteral("PL1"));
    PL1->setColors(fromWinColor(14811135), fromWinColor(14281964), fromWinColor(14281964), PlannerColour);
    setCentralWidget(PL1);
    createMenus();
    createToolBar();

    connect(PL1, &MonthPlanner::itemDoubleClicked, this, &TResDatDlg::AbsenzEditieren);
    connect(PL1, &MonthPlanner::itemChanged, this, &TResDatDlg::itemChanged);
    connect(PL1, &MonthPlanner::selectionChanged, this, [this](int id) {
        if (id > 0)
            statusBar()->showMessage(QString::number(id));
        else
            statusBar()->clearMessage();
    });
    // A disabled planner shows just the placeholder row, so there is nobody to enter an absence
    // for.
    connect(PL1, &MonthPlanner::cellContextMenu, this, [this](const MonthCell &, const QPoint &pos) {
        if (m_rw && PL1->isEnabled())
            PopupCell->popup(pos);
    });
    connect(PL1, &MonthPlanner::itemContextMenu, this, [this](int, const QPoint &pos) {
        if (m_rw)
            PopupItem->popup(pos);
    });

    CB0->addItem(AlleAbteilungen);
    CB0->addItems(m_plan.departments());
    CB0->setCurrentIndex(0);
    CBAnz1->addItems(ResourceMonths::entries(m_year));
    CBAnz1->setCurrentIndex(ResourceMonths::indexOf(m_year, m_month));
    connect(CB0, &QComboBox::currentIndexChanged, this, [this] {
        LadeZeilen();
        if (PL1->isEnabled())
            PL1->setFocus();
    });
    // The activated signal comes only from a choice by the user. The setCurrentIndex in
    // chooseMonth therefore does not call back into it, and the month is loaded once.
    connect(CBAnz1, &QComboBox::activated, this, &TResDatDlg::chooseMonth);
    LadeZeilen();
}

void TResDatDlg::createMenus()
{
    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    QAction *extras = extrasMenu()->menuAction();
    menuBar()->insertMenu(extras, datei);
    // The planner writes every change at once: there is nothing left to save on closing.
    setAutoSave(AutoSave::AlwaysOn);
    extrasMenu()->addAction(QStringLiteral("Info Farbgebung"), this, &TResDatDlg::BtnFarbeClick);
    QMenu *drucken = menuBar()->addMenu(QStringLiteral("Drucken"));
    drucken->addAction(QStringLiteral("Daten drucken"), this, &TResDatDlg::BtnDruckenClick);

    PopupCell = new QMenu(this);
    MnuEinfuegen = PopupCell->addAction(QStringLiteral("Absenz einfügen"), this, &TResDatDlg::AbsenzEinfuegen);
    PopupItem = new QMenu(this);
    MnuLoeschen = PopupItem->addAction(QStringLiteral("Absenz löschen"), this, &TResDatDlg::AbsenzLoeschen);
}

void TResDatDlg::createToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setMovable(false);
    bar->addWidget(new QLabel(QStringLiteral("  Abteilung: "), bar));
    CB0 = new QComboBox(bar);
    CB0->setObjectName(QStringLiteral("CB0"));
    CB0->setMinimumWidth(200);
    bar->addWidget(CB0);
    bar->addSeparator();
    BtnLeft = new QToolButton(bar);
    BtnLeft->setIcon(commandIcon(Command::PreviousPage));
    BtnLeft->setToolTip(QStringLiteral("Monat zurück"));
    connect(BtnLeft, &QToolButton::clicked, this, &TResDatDlg::BtnLeftClick);
    bar->addWidget(BtnLeft);
    CBAnz1 = new QComboBox(bar);
    CBAnz1->setObjectName(QStringLiteral("CBAnz1"));
    CBAnz1->setMinimumWidth(160);
    CBAnz1->setMaxVisibleItems(24);
    bar->addWidget(CBAnz1);
    BtnRight = new QToolButton(bar);
    BtnRight->setIcon(commandIcon(Command::NextPage));
    BtnRight->setToolTip(QStringLiteral("Monat vor"));
    connect(BtnRight, &QToolButton::clicked, this, &TResDatDlg::BtnRightClick);
    bar->addWidget(BtnRight);
    bar->addSeparator();
    bar->addAction(commandIcon(Command::Info), QStringLiteral("Farbgebung der Absenzen"), this,
                   &TResDatDlg::BtnFarbeClick);
    bar->addAction(commandIcon(Command::Print), QStringLiteral("Ausdruck Resourcenplanung"), this,
                   &TResDatDlg::BtnDruckenClick);
    bar->addAction(commandIcon(Command::Help), QStringLiteral("Hilfe zum Thema"), this, [this] { showHelpTopic(helpContext()); });
    bar->addAction(commandIcon(Command::Close), QStringLiteral("Fenster schliessen"), this, &QWidget::close);
}

QString TResDatDlg::department() const
{
    // Entry 0 stands for all departments and -1 for no selection; both give an empty string, which
    // is also what the staff query receives.
    return CB0->currentIndex() <= 0 ? QString() : CB0->currentText();
}

// Only the rows change here. The month's read takes no department, so switching the department
// needs no new read of the items.
void TResDatDlg::LadeZeilen()
{
    QList<PlannerResource> rows = m_plan.staff(department());
    const bool none = rows.isEmpty();
    // The placeholder has id 0 and goes with a disabled planner, which AbsenzEinfuegen checks, so
    // no absence is inserted for staff id 0.
    if (none)
        rows << PlannerResource{0, QStringLiteral("kein Mitarbeiter")};
    PL1->setEnabled(!none);
    PL1->setResources(rows);
    PL1->setTitle("   " + ResourceMonths::title(m_year, m_month));
}

void TResDatDlg::LadeMonat()
{
    // The year and month are derived from the box's index, so the index must be set before this is
    // called.
    const int index = CBAnz1->currentIndex();
    m_year = ResourceMonths::yearOf(index);
    m_month = ResourceMonths::monthOf(index);
    PL1->setMonth(m_year, m_month);
    PL1->setTitle("   " + ResourceMonths::title(m_year, m_month));
    // Keyed by the day of the month, with the same shade for each holiday.
    QHash<int, QColor> shading;
    const QColor shade = m_plan.holidayShade();
    for (const int day : m_plan.holidayDays(m_year, m_month))
        shading.insert(day, shade);
    PL1->setDayBackgrounds(shading);
    BtnLeft->setEnabled(index > 0);
    BtnRight->setEnabled(index < CBAnz1->count() - 1);
    // Emptying the planner removes the previous month's items at once and also lets
    // absencesArrived show the first portion, which it does only while the planner is empty.
    PL1->setItems({});
    readMonth();
}

void TResDatDlg::readMonth()
{
    // The month's appointments grow with the site's orders: the window is drawn with its
    // staff and holidays, then shows the month's absences and at last every row of the month.
    // The absence dataset is left to the edits.
    m_absencesOpen = false;
    // The read works on the Db it is handed and on copies of year, month and colours, so it does
    // not touch the window's members while the user moves on. The absences are delivered first as
    // a portion; the returned list holds the whole month and replaces them in itemsArrived.
    m_read.startInPortions(m_db.settings(), [year = m_year, month = m_month, colours = m_colours](
                                                Db &db, const BackgroundRead<QList<PlannerItem>>::Deliver &absences) {
        absences(ResourcePlan::monthAbsences(db, year, month, colours));
        return ResourcePlan::monthItems(db, year, month, colours);
    });
}

void TResDatDlg::itemsArrived(const QList<PlannerItem> &items)
{
    PL1->setItems(items);
}

void TResDatDlg::absencesArrived(const QList<PlannerItem> &absences)
{
    // Read again on an activation, the month keeps what it shows until the whole has come.
    if (PL1->items().isEmpty())
        PL1->setItems(absences);
}

CachedDataset &TResDatDlg::absencesOfMonth()
{
    // The flag is cleared by readMonth on a change of month and on each activation, so the next
    // edit opens the dataset afresh. Between edits in the same month it stays set, and the dataset
    // is used as showEditedMonth left it.
    if (!m_absencesOpen) {
        ResourcePlan::openMonth(IBQAbs, m_year, m_month);
        m_absencesOpen = true;
    }
    return IBQAbs;
}

void TResDatDlg::showEditedMonth()
{
    // A background read started before the edit would bring the old state and overwrite the new
    // one, so it is dropped before the planner is refilled.
    m_read.drop();
    // Opened again even when it is already open, so that the planner shows what was stored, not
    // what the edit assumed.
    ResourcePlan::openMonth(IBQAbs, m_year, m_month);
    m_absencesOpen = true;
    PL1->setItems(ResourcePlan::items(IBQAbs, m_colours));
}

void TResDatDlg::chooseMonth(int index)
{
    // Needed for the arrows, which arrive with a new index; after a choice in the box the index is
    // already the same.
    CBAnz1->setCurrentIndex(index);
    LadeMonat();
}

void TResDatDlg::BtnLeftClick()
{
    // The buttons are disabled at the ends of the list, but the method can also be called
    // directly, so the limit is checked here as well.
    if (CBAnz1->currentIndex() > 0)
        chooseMonth(CBAnz1->currentIndex() - 1);
}

void TResDatDlg::BtnRightClick()
{
    if (CBAnz1->currentIndex() < CBAnz1->count() - 1)
        chooseMonth(CBAnz1->currentIndex() + 1);
}

void TResDatDlg::firstActivation()
{
    // From here on the window's own read-only state decides about editing, not the menu table used
    // in the constructor.
    m_rw = !isReadOnly();
    PL1->setEditable(m_rw);
    MnuEinfuegen->setVisible(m_rw);
    MnuLoeschen->setVisible(m_rw);
}

void TResDatDlg::applyReadOnly()
{
    // The department and the month stay choosable; only the absences are not edited.
    PL1->setEditable(false);
}

void TResDatDlg::activated()
{
    // Must come before the month is read, because readMonth copies the colours into the background
    // read.
    m_colours = m_plan.typeColours();
    // The month is read again, as other windows may have changed it. The first activation
    // loads the month once, with its holidays.
    if (m_firstActivation) {
        LadeMonat();
    } else {
        // The staff may have changed too. The items stay on screen until the complete month
        // arrives, so that returning to the window does not flicker through an empty planner.
        LadeZeilen();
        readMonth();
    }
    m_firstActivation = false;
    const QDate today = Clock::today();
    // Today's cell in the first row is selected only when the current month is shown; in another
    // month the selection is left alone.
    if (today.year() == m_year && today.month() == m_month)
        PL1->selectCell({0, today.day()});
}

void TResDatDlg::AbsenzEinfuegen()
{
    // The selection may be missing or lie beyond the rows after a change of department, so it is
    // checked before the row is used as an index.
    const auto cell = PL1->selectedCell();
    if (!m_rw || !cell || !PL1->isEnabled() || cell->row >= PL1->resources().size())
        return;
    const int mabId = PL1->resources()[cell->row].id;
    const int id = ResourcePlan::insertAbsence(absencesOfMonth(), mabId, QDate(m_year, m_month, cell->day));
    // An id of 0 or less is taken as nothing inserted; the planner is then left as it is and no
    // editor opens.
    if (id <= 0)
        return;
    showEditedMonth();
    PL1->setSelectedItem(id);
    // With the window as context object, a pending call is discarded if the window is destroyed
    // within the 100 ms.
    QTimer::singleShot(100, this, [this, id] { AbsenzEditieren(id); });
}

void TResDatDlg::AbsenzLoeschen()
{
    const int id = PL1->selectedItem();
    if (!m_rw || id <= 0)
        return;
    ResourcePlan::deleteAbsence(absencesOfMonth(), id);
    // The planner is refilled before the selection is cleared, as the selected id no longer has an
    // item.
    showEditedMonth();
    PL1->setSelectedItem(-1);
}

// A double-click leads here without a check of the edit right; m_rw is passed on to the dialog
// instead.
void TResDatDlg::AbsenzEditieren(int absId)
{
    TAbsEdiDlg dlg(absencesOfMonth(), DBMab->IBQAAbt, m_rw, this);
    const QRect r = PL1->itemRect(absId);
    // The dialog is given the screen position just below the item. If the item has no valid
    // rectangle, the top left corner of the viewport is used.
    const QPoint at = PL1->viewport()->mapToGlobal(r.isValid() ? r.bottomLeft() : QPoint());
    dlg.MyItem = absId;
    dlg.AktXpos = at.x();
    dlg.AktYpos = at.y();
    dlg.exec();
    // Done however the dialog was closed, since its result is not looked at.
    showEditedMonth();
}

// Called after an item was dragged or resized in the planner. Refilling from the dataset
// afterwards makes the planner show the stored times, even if they differ from the dragged ones.
void TResDatDlg::itemChanged(int absId, int mabId, const QDateTime &start, const QDateTime &end)
{
    if (!m_rw)
        return;
    ResourcePlan::moveAbsence(absencesOfMonth(), absId, mabId, start, end);
    showEditedMonth();
}

void TResDatDlg::BtnFarbeClick()
{
    TResFabDlg dlg(m_db, this);
    dlg.exec();
}

void TResDatDlg::BtnDruckenClick()
{
    // The printout draws the planner's items.
    m_read.finish();
    TPrinterResDlg dlg(m_db, *PL1, this);
    dlg.AktJa = m_year;
    dlg.AktMo = m_month;
    // This counts the planner's rows, so without staff the placeholder makes it 1, not 0.
    dlg.AnzRes = int(PL1->resources().size());
    // The entry for all departments is used as it stands; a single one is prefixed, so "Montage"
    // becomes "Abteilung Montage".
    dlg.Titel = CB0->currentIndex() <= 0 ? CB0->currentText() : "Abteilung " + CB0->currentText();
    dlg.exec();
}
