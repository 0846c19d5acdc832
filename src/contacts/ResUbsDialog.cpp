/*
 * Draws the absences of the staff as bars over a movable period, with stripes for weekends and
 * holidays. The start, the length and the chosen department are the state behind the picture: each
 * control changes one of them and then has the chart rebuilt, through applyPeriod or movePeriod.
 * LadeMitarbeiter must have run before LadeDiagramm, which places the bars by the loaded rows. The
 * constructor draws the first picture, and later activations read staff and absences again.
 */
#include "ResUbsDialog.h"

#include "AbsenceChart.h"
#include "CalendarPrintDialogs.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "ShellModules.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace {

const QColor WeekendColour(0xD8, 0xD8, 0xD8);

} // namespace

// The order matters: the menus and toolbar come before the chart, so their first checked states
// must not reach it, and the rows and the start date must be set before applyPeriod. While
// m_creating is true, departmentChosen does nothing.
TResUbsDlg::TResUbsDlg(QWidget *parent) : ModuleWindow(parent), m_db(DM1->db()), m_data(m_db)
{
    setWindowTitle(QStringLiteral("Abwesenheitsliste"));
    setHelpContext(27);
    createMenus();
    createToolBar();
    setCentralWidget(createChartArea());

    CBGrp->addItem(QStringLiteral("*Alle Gruppen"));
    m_departments = m_data.departments();
    for (const auto &[id, name] : m_departments)
        CBGrp->addItem(name);
    CBGrp->setCurrentIndex(0);
    connect(CBGrp, &QComboBox::currentIndexChanged, this, &TResUbsDlg::departmentChosen);

    m_colours = m_data.typeColours();
    const QStringList names = m_data.typeNames();
    QList<LegendEntry> legend;
    // The legend names types 0 to 4 and leaves out those without a name. Colour 5 is shown as the
    // holidays, as it also colours their stripes.
    for (int t = 0; t < 5; ++t)
        if (!names[t].isEmpty())
            legend << LegendEntry{names[t], m_colours[t]};
    legend << LegendEntry{QStringLiteral("Feiertage"), m_colours[5]};
    DBChart1->setLegend(legend);
    DBChart1->setBackground(fromWinColor(16117735));
    // The label function reads m_start each time it is called, so it follows a moved period
    // without being set again.
    DBChart1->setTopLabel([this](const QDate &day) { return AbsenceRules::weekLabel(day, m_start.date()); });

    LadeMitarbeiter();
    m_start = AbsenceRules::periodStart(Clock::today());
    DBChart1->setValueRange(0, 160);
    applyPeriod();
    Btn105->setChecked(true);
    m_creating = false;
}

void TResUbsDlg::createMenus()
{
    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("Beenden"), this, &QWidget::close);
    QMenu *anzeige = new QMenu(QStringLiteral("&Anzeige"), this);
    MnuTitel = anzeige->addAction(QStringLiteral("Titel sichtbar"));
    MnuTitel->setCheckable(true);
    MnuTitel->setChecked(true);
    // Connected after the first setChecked, because titleToggled uses the chart, which does not
    // exist yet.
    connect(MnuTitel, &QAction::toggled, this, &TResUbsDlg::titleToggled);
    MnuDreiD = anzeige->addAction(QStringLiteral("Diagramm 3D"));
    MnuDreiD->setCheckable(true);
    connect(MnuDreiD, &QAction::toggled, this, [this](bool on) { DBChart1->set3D(on); });
    anzeige->addSeparator();
    Mnu105 = anzeige->addAction(QStringLiteral("Anzeige ca. 3 1/2 Monate"), this, [this] { choosePeriod(105); });
    Mnu154 = anzeige->addAction(QStringLiteral("Anzeige ca. 5 Monate"), this, [this] { choosePeriod(154); });
    Mnu189 = anzeige->addAction(QStringLiteral("Anzeige ca. 6 Monate"), this, [this] { choosePeriod(189); });
    // The three entries are not in an exclusive group; choosePeriod keeps exactly one of them
    // checked.
    for (QAction *a : {Mnu105, Mnu154, Mnu189})
        a->setCheckable(true);
    Mnu105->setChecked(true);
    QAction *extras = extrasMenu()->menuAction();
    menuBar()->insertMenu(extras, datei);
    menuBar()->insertMenu(extras, anzeige);
    // The overview only reads.
    setAutoSave(AutoSave::Absent);
    QMenu *drucken = menuBar()->addMenu(QStringLiteral("Drucken"));
    drucken->addAction(QStringLiteral("Absenzdaten drucken"), this, &TResUbsDlg::BtnDruckenClick);
}

void TResUbsDlg::createToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setMovable(false);
    bar->addWidget(new QLabel(QStringLiteral("  Gruppenauswahl:  "), bar));
    CBGrp = new QComboBox(bar);
    CBGrp->setObjectName(QStringLiteral("CBGrp"));
    CBGrp->setMinimumWidth(200);
    bar->addWidget(CBGrp);
    bar->addSeparator();
    const auto periodButton = [&](const QString &text, int length) {
        auto *b = new QToolButton(bar);
        b->setText(text);
        b->setToolTip(text);
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Connected to clicked, not toggled, so that the setChecked calls in choosePeriod do not
        // start it again.
        connect(b, &QToolButton::clicked, this, [this, length] { choosePeriod(length); });
        bar->addWidget(b);
        return b;
    };
    Btn105 = periodButton(QStringLiteral("Anzeige 3 1/2 Monate"), 105);
    Btn154 = periodButton(QStringLiteral("Anzeige 5 Monate"), 154);
    Btn189 = periodButton(QStringLiteral("Anzeige 6 Monate"), 189);
    bar->addSeparator();
    BtnFilter = new QToolButton(bar);
    BtnFilter->setIcon(commandIcon(Command::Calendar));
    BtnFilter->setToolTip(QStringLiteral("Samstage, Sontage, Feiertage ausblenden"));
    BtnFilter->setCheckable(true);
    BtnFilter->setChecked(true);
    // Connected after the button is checked, as the chart is still null here. LadeDiagramm later
    // takes the state over from the button.
    connect(BtnFilter, &QToolButton::toggled, this, [this](bool on) { DBChart1->setStripesVisible(on); });
    bar->addWidget(BtnFilter);
    bar->addAction(commandIcon(Command::Print), QStringLiteral("Ausdruck von Listen"), this,
                   &TResUbsDlg::BtnDruckenClick);
    bar->addAction(commandIcon(Command::Help), QStringLiteral("Hilfe zum Thema"), this, [this] { showHelpTopic(helpContext()); });
}

QWidget *TResUbsDlg::createChartArea()
{
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    DBChart1 = new AbsenceChart(area);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    connect(DBChart1, &AbsenceChart::timeRangeDragged, this, &TResUbsDlg::chartDragged);
    SB1 = new QScrollBar(Qt::Vertical, area);
    SB1->setSingleStep(20);
    SB1->setPageStep(20);
    connect(SB1, &QScrollBar::valueChanged, this, &TResUbsDlg::SB1Change);
    grid->addWidget(DBChart1, 0, 0);
    grid->addWidget(SB1, 0, 1);

    // The arrows are children of the chart and lie on top of it outside any layout, so eventFilter
    // has to place them. Held down, a button repeats its click every 150 ms and the period keeps
    // moving.
    const auto arrow = [&](Command icon, const QString &hint, void (TResUbsDlg::*slot)()) {
        auto *b = new QToolButton(DBChart1);
        b->setIcon(commandIcon(icon));
        b->setToolTip(hint);
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(150);
        b->setAutoRepeatInterval(150);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    BtnLeft = arrow(Command::PreviousPage, QStringLiteral("Zeitachse verschieben --> Richtung Vergangenheit)"),
                    &TResUbsDlg::BtnLeftClick);
    BtnRight = arrow(Command::NextPage, QStringLiteral("Zeitachse verschieben --> Richtung Zukunft)"),
                     &TResUbsDlg::BtnRightClick);
    // Installed only when both arrows exist, because the filter uses them on every resize of the
    // chart.
    DBChart1->installEventFilter(this);
    return area;
}

// Reads the rows for m_grpId, where 0 means all staff. The chart is not redrawn, so the callers
// follow up with applyPeriod.
void TResUbsDlg::LadeMitarbeiter()
{
    m_rows = m_data.staff(m_grpId);
}

// Rebuilds labels, stripes, bars and scroll range from the loaded rows and the current period. It
// leaves the time axis alone, which applyPeriod and movePeriod set beforehand.
void TResUbsDlg::LadeDiagramm()
{
    const int n = int(m_rows.size());
    m_layout = AbsenceRules::layout(n);
    QList<ChartLabel> labels;
    // Maps a staff id to its height on the value axis, so that each absence finds its row without
    // a search.
    QHash<int, double> valueOf;
    for (int i = 0; i < n; ++i) {
        labels << ChartLabel{m_layout.valueOf(i), m_rows[i].name + "  "};
        valueOf.insert(m_rows[i].mabId, m_layout.valueOf(i));
    }
    // Without staff, a single blank label is passed instead of an empty list.
    if (n == 0)
        labels << ChartLabel{130, QStringLiteral(" ")};
    DBChart1->setRowLabels(labels);
    // Bars take 60 % of the row spacing but at most 12: a spacing of 10 gives 6, a spacing of 30
    // would give 18 and is cut to 12.
    DBChart1->setBarHeight(std::min(m_layout.spacing * 0.6, 12.0));

    QList<ChartStripe> stripes;
    for (const AbsenceRules::Stripe &s : AbsenceRules::stripes(m_start, m_length, m_data.holidays()))
        stripes << ChartStripe{s.at, s.holiday ? m_colours[5] : WeekendColour};
    DBChart1->setStripes(stripes);
    DBChart1->setStripesVisible(BtnFilter->isChecked());

    QList<ChartBar> bars;
    // The same range as the time axis: one day before the start up to the start plus the length,
    // so 106 days for a length of 105.
    for (const AbsenceBar &a : m_data.absences(m_grpId, m_start.addDays(-1), m_start.addDays(m_length))) {
        const auto y = valueOf.constFind(a.mabId);
        // Absences of people without a row are skipped, as are types outside 0 to 9. The colour
        // list must therefore hold at least ten entries.
        if (y != valueOf.constEnd() && a.typ >= 0 && a.typ < 10)
            bars << ChartBar{a.start, a.end, *y, m_colours[a.typ]};
    }
    DBChart1->setBars(bars);

    const int maximum = AbsenceRules::scrollMaximum(n);
    // From 15 rows on the scroll bar is shown and the right margin is wider.
    DBChart1->setRightMargin(n < 15 ? 3 : 7);
    SB1->setVisible(n >= 15);
    SB1->setRange(0, maximum);
    SB1->setValue(0);
    // Set explicitly, because the scroll bar sends no valueChanged when it already stood at 0.
    // Each rebuild thus starts at the top again.
    DBChart1->setValueRange(0, 160);
}

void TResUbsDlg::SB1Change(int position)
{
    // The visible section stays 160 high and slides down: position 20 shows -20 to 140.
    DBChart1->setValueRange(-position, 160 - position);
}

void TResUbsDlg::SetzeTitel()
{
    // An empty department stands for all staff, so the box's own "*Alle Gruppen" does not get into
    // the title.
    const QString department = m_grpId == 0 ? QString() : CBGrp->currentText();
    const QString staff = AbsenceRules::staffText(department, int(m_rows.size()));
    DBChart1->setTitle(AbsenceRules::chartTitle(m_start, m_length, staff));
    // The caption depends on whether the chart shows its title, which is why titleToggled comes
    // back here.
    const QString caption = AbsenceRules::caption(m_start, m_length, staff, DBChart1->isTitleVisible());
    setWindowTitle(isReadOnly() ? caption + " (RO)" : caption);
}

void TResUbsDlg::applyPeriod()
{
    DBChart1->setTimeRange(m_start.addDays(-1), m_start.addDays(m_length));
    DBChart1->setLabelDays(AbsenceRules::labelDays(m_start, m_length));
    // The longer periods turn the date labels upright: 105 days stay horizontal, 154 and 189 are
    // set at 90 degrees.
    DBChart1->setBottomLabelAngle(m_length >= 146 ? 90 : 0);
    LadeDiagramm();
    SetzeTitel();
}

// Clicking the entry already chosen would uncheck it; setting all six states here checks it again
// and keeps menu and toolbar in step.
void TResUbsDlg::choosePeriod(int length)
{
    m_length = length;
    Btn105->setChecked(length == 105);
    Btn154->setChecked(length == 154);
    Btn189->setChecked(length == 189);
    Mnu105->setChecked(length == 105);
    Mnu154->setChecked(length == 154);
    Mnu189->setChecked(length == 189);
    applyPeriod();
}

// Does the same as applyPeriod except for the label angle, which depends only on the length and so
// does not change.
void TResUbsDlg::movePeriod(int days)
{
    m_start = m_start.addDays(days);
    DBChart1->setTimeRange(m_start.addDays(-1), m_start.addDays(m_length));
    DBChart1->setLabelDays(AbsenceRules::labelDays(m_start, m_length));
    SetzeTitel();
    LadeDiagramm();
}

void TResUbsDlg::chartDragged(const QDateTime &axisMinimum)
{
    m_start = AbsenceRules::startAfterDrag(axisMinimum);
    applyPeriod();
}

void TResUbsDlg::BtnLeftClick()
{
    // The step depends on the length shown, and both arrows use the same one, so a click left and
    // a click right cancel out.
    movePeriod(-AbsenceRules::step(m_length));
}

void TResUbsDlg::BtnRightClick()
{
    movePeriod(AbsenceRules::step(m_length));
}

void TResUbsDlg::departmentChosen(int index)
{
    if (m_creating)
        return;
    // Entry 0 is "*Alle Gruppen", so the list is shifted by one: entry 3 belongs to
    // m_departments[2]. An index outside the list falls back to all staff.
    m_grpId = index <= 0 || index > m_departments.size() ? 0 : m_departments[index - 1].first;
    LadeMitarbeiter();
    applyPeriod();
}

void TResUbsDlg::titleToggled(bool visible)
{
    DBChart1->setTitleVisible(visible);
    SetzeTitel();
}

void TResUbsDlg::activated()
{
    DBChart1->setFocus();
    // The constructor has already loaded everything, so the first activation skips the second
    // read. Later ones pick up changes made elsewhere.
    if (m_activatedBefore) {
        LadeMitarbeiter();
        applyPeriod();
    }
    m_activatedBefore = true;
}

// The arrows stay at the chart's lower right corner.
bool TResUbsDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBChart1 && event->type() == QEvent::Resize) {
        // Measured from the chart's right and bottom edges. In a chart of 800 by 600 the right
        // arrow sits at 743, 546; with a button width of 24 the left one starts at 715, leaving a
        // gap of 4.
        BtnRight->move(DBChart1->width() - 57, DBChart1->height() - 54);
        BtnLeft->move(DBChart1->width() - 57 - BtnLeft->sizeHint().width() - 4, DBChart1->height() - 54);
    }
    return ModuleWindow::eventFilter(watched, event);
}

void TResUbsDlg::BtnDruckenClick()
{
    DBChart1->setFocus();
    TPrinterAbsDlg dlg(*DBChart1, this);
    // The dialog works on this very chart, so the grid is black only while it is open. Afterwards
    // the fixed grey is set, not a remembered colour.
    DBChart1->setGridColor(Qt::black);
    dlg.exec();
    DBChart1->setGridColor(QColor(0x80, 0x80, 0x80));
}
