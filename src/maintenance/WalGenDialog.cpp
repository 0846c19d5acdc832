/*
 * Runs the generation of work orders from a dialog and keeps the window responsive meanwhile. The
 * ticked departments, the date and the options become one order for WalGenEngine, which works on
 * the same thread and calls back after each portion of tasks. That callback shows the progress,
 * lets pending clicks through and passes on a cancel. The flag m_laeuft guards against a second
 * start, changed ticks and closing during a run, while m_rw holds the user's right. After a run
 * the department list is read again to show the new log entries.
 */
#include "WalGenDialog.h"

#include "Clock.h"
#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "GenInfDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MessWatText.h"
#include "Messages.h"
#include "ShellModules.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"
#include "WalGenRules.h"
#include "WinColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString Leerlauf = QStringLiteral("Im Leerlauf .......");
const QString UnbekannteAbteilung = QStringLiteral("*unbekannte Abteilung");

// Options start from system parameters: empty means unticked, else ticked unless 0.
bool angehakt(const QString &wert)
{
    bool ok = false;
    const int n = wert.trimmed().toInt(&ok);
    return !wert.trimmed().isEmpty() && (!ok || n != 0);
}

} // namespace

TWalGenDlg::TWalGenDlg(TDM1 &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("WalGenDlg"));
    setWindowTitle(QStringLiteral("Wartungen generieren"));
    setWindowIcon(moduleIcon(21));
    resize(760, 560);
    // Read once on opening; the right then holds for the life of the dialog.
    m_rw = MenTab[21].MenRw;

    Pmd = new QDateEdit(Clock::today(), this);
    Pmd->setObjectName(QStringLiteral("Pmd"));
    Pmd->setCalendarPopup(true);
    Pmd->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    SgAbt = new ListGrid(this);
    SgAbt->setObjectName(QStringLiteral("SgAbt"));
    // The order must match the enum in the header, since cells are read by those numbers. The
    // last, hidden column holds the department id.
    SgAbt->setColumns({
        GridColumn{.caption = QStringLiteral("Anwahl"), .width = 80, .kind = CellKind::Check,
                   .alignment = Qt::AlignCenter, .background = palette().color(QPalette::Window)},
        GridColumn{.caption = QStringLiteral(" Abteilung")},
        GridColumn{.caption = QStringLiteral(" Generiert am"), .width = 130, .alignment = Qt::AlignCenter},
        GridColumn{.caption = QStringLiteral(" Generiert bis"), .width = 130, .alignment = Qt::AlignCenter},
        GridColumn{.caption = QStringLiteral(" Generierung durch")},
        GridColumn{.width = 0, .hidden = true},
    });
    CB0 = new QCheckBox(QStringLiteral("Alle Wartungen werden im gegebenen Interventionszeitraum nachgeholt"), this);
    CB1 = new QCheckBox(
        QStringLiteral("Mitarbeiterzuordnung auf der Basis des zuletzt zugeortneten Mitarbeites"), this);
    CB2 = new QCheckBox(QStringLiteral("Als Ausführungsdatum wird das Fälligkeitsdatum übernommen (gesetzt)!"), this);
    LGeprueft = new QLabel(QStringLiteral("0"), this);
    LFaellig = new QLabel(QStringLiteral("0"), this);
    PB1 = new QProgressBar(this);
    PB1->setTextVisible(false);
    LStatus = new QLabel(Leerlauf, this);
    Label1 = new QLabel(QStringLiteral("Generierung erfolgreich beendet"), this);
    Label1->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    Label1->hide();
    BtnGen = new QPushButton(QStringLiteral("Generieren"), this);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnAbbrechen->setEnabled(false);
    BtnInfo = new QPushButton(QStringLiteral("Info..."), this);
    Button1 = new QPushButton(QStringLiteral("Hilfe"), this);
    BtnBeenden = new QPushButton(QStringLiteral("Beenden"), this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    // Each date change restarts the 200 ms, so the question about the date comes once the user
    // pauses, not at every keystroke.
    Timer1->setSingleShot(true);

    auto *layout = new QVBoxLayout(this);
    auto *datum = new QHBoxLayout;
    datum->addWidget(new QLabel(QStringLiteral("Wartungen generieren bis am :"), this));
    datum->addWidget(Pmd);
    datum->addStretch();
    layout->addLayout(datum);
    layout->addWidget(new QLabel(QStringLiteral("Abteilungen auswählen:"), this));
    layout->addWidget(SgAbt, 1);
    layout->addWidget(CB0);
    layout->addWidget(CB1);
    layout->addWidget(CB2);
    auto *zaehler = new QGridLayout;
    zaehler->addWidget(new QLabel(QStringLiteral("Geprüft:"), this), 0, 0);
    zaehler->addWidget(LGeprueft, 0, 1);
    zaehler->addWidget(new QLabel(QStringLiteral("Fällig:"), this), 1, 0);
    zaehler->addWidget(LFaellig, 1, 1);
    zaehler->setColumnStretch(2, 1);
    zaehler->addWidget(Label1, 0, 2, 2, 1, Qt::AlignCenter);
    layout->addLayout(zaehler);
    layout->addWidget(PB1);
    layout->addWidget(LStatus);
    auto *separator = new QFrame(this);
    separator->setFixedHeight(1);
    separator->setStyleSheet("background-color: " + fromWinColor(12493965).name() + ";");
    layout->addWidget(separator);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnGen);
    buttons->addWidget(BtnAbbrechen);
    buttons->addWidget(BtnInfo);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(BtnBeenden);
    layout->addLayout(buttons);

    connect(Pmd, &QDateEdit::dateChanged, this, &TWalGenDlg::PmdChange);
    connect(Timer1, &QTimer::timeout, this, &TWalGenDlg::Timer1Timer);
    connect(BtnGen, &QPushButton::clicked, this, &TWalGenDlg::BtnGenClick);
    // Only sets the flag; the run ends when its next progress report returns false.
    connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { m_abbrechen = true; });
    connect(BtnInfo, &QPushButton::clicked, this, [this] { TGenInfDlg(m_dm.db(), this).exec(); });
    connect(Button1, &QPushButton::clicked, this, [] { showHelpTopic(25); });
    connect(BtnBeenden, &QPushButton::clicked, this, [this] { done(1); });
    // Without the right the ticks stay as they are.
    connect(SgAbt, &ListGrid::checkToggled, this, [this](int row, int column, bool checked) {
        // The signal arrives after the tick has changed, so writing the opposite value puts the
        // old state back.
        if (!m_rw || m_laeuft)
            SgAbt->setValue(row, column, !checked);
    });

    TFmBldDlg::InitFormFont(this);
    InitGrid(SgAbt);
    SgAbt->setBanding(true);
    // Resize events of the grid's inner area reach the dialog only through this filter.
    SgAbt->viewport()->installEventFilter(this);
    LadeAbteilungen(true);
    CB1->setChecked(angehakt(m_dm.sysWert(44)));
    CB0->setChecked(angehakt(m_dm.sysWert(46)));
    CB2->setChecked(angehakt(m_dm.sysWert(47)));
    // Must follow the building of all controls: it switches them according to the right and the
    // idle state.
    setzeLaufend(false);
}

void TWalGenDlg::LadeAbteilungen(bool vorbelegen)
{
    // The highest Wga_Id per department marks its latest run; keyed by department for the lookup
    // below.
    QHash<int, DbRow> letzte;
    for (const DbRow &r : m_dm.db().rows("select w.Wga_GrpId, w.Wga_IstDatum, w.Wga_BisDatum, w.Wga_Bearbeiter "
                                         "from WgaDaten w where w.Wga_Id = (select max(x.Wga_Id) from WgaDaten x "
                                         "where x.Wga_GrpId = w.Wga_GrpId)"))
        letzte.insert(r.at(0).toInt(), r);
    // Department 0 is put in by hand and listed first, whether or not equipment lacks a
    // department. The engine reads a missing department as 0 as well, so ticking this row covers
    // such equipment.
    QList<QPair<int, QString>> abteilungen{{0, UnbekannteAbteilung}};
    for (const DbRow &r : m_dm.db().rows("select g.Grp_Id, g.Grp_Name from GrpDaten g where exists "
                                         "(select 1 from AgrDaten a where a.Agr_GrpId = g.Grp_Id) "
                                         "order by g.Grp_Name, g.Grp_Id"))
        abteilungen.append({r.at(0).toInt(), r.at(1).toString()});
    QList<GridRow> rows;
    for (const auto &[id, name] : abteilungen) {
        const auto it = letzte.constFind(id);
        const bool gefunden = it != letzte.cend();
        const QString bearbeiter = gefunden ? it->at(3).toString() : QString();
        // Ticks need a former run by the current user and `vorbelegen`; without it every row
        // starts unticked.
        rows << GridRow{vorbelegen && gefunden && bearbeiter == AktBenName,
                        name,
                        gefunden ? it->at(1).toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString(),
                        gefunden ? it->at(2).toDateTime().toString(QStringLiteral("dd.MM.yyyy")) : QString(),
                        bearbeiter,
                        QString::number(id)};
    }
    SgAbt->setRows(rows);
    sizeColumns();
}

void TWalGenDlg::sizeColumns()
{
    // The date columns are 130 wide, or as wide as a date with its time in the form font.
    const int datum = std::max(130, SgAbt->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00:00")) + 16);
    // A viewport of 700 with date columns of 130 leaves 700 - 80 - 260 = 360, shared as 183 for
    // the name and 177 for the user. A narrow grid gives 0 instead of a negative width.
    const int rest = std::max(0, SgAbt->viewport()->width() - 80 - 2 * datum);
    SgAbt->setColumnWidth(ColAnwahl, 80);
    SgAbt->setColumnWidth(ColIstDatum, datum);
    SgAbt->setColumnWidth(ColBisDatum, datum);
    SgAbt->setColumnWidth(ColName, rest / 2 + 3);
    SgAbt->setColumnWidth(ColBearbeiter, std::max(0, rest - rest / 2 - 3));
}

// The widths follow the grid's own size, which it has only once it is laid out and shown.
bool TWalGenDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SgAbt->viewport() && event->type() == QEvent::Resize)
        sizeColumns();
    // The event is passed on, so the grid still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

void TWalGenDlg::PmdChange()
{
    // A finished run leaves the button off; choosing another date is what releases it again, given
    // the right.
    BtnGen->setEnabled(m_rw);
    LGeprueft->setText(QStringLiteral("0"));
    LFaellig->setText(QStringLiteral("0"));
    Label1->hide();
    Timer1->start();
}

void TWalGenDlg::Timer1Timer()
{
    if (!WalGenRules::datumFragen(Pmd->date(), Clock::now()))
        return;
    // Answering No goes back to today. If that changes the date, PmdChange runs again and restarts
    // the timer, so the new date passes through the same check.
    if (showMessage(MessWatText(146), MsgType::Confirmation, MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        Pmd->setDate(Clock::today());
}

void TWalGenDlg::setzeLaufend(bool laufend)
{
    // Set before the controls change, as BtnGenClick, reject and the tick handler rely on this
    // flag and not on the buttons.
    m_laeuft = laufend;
    for (QWidget *w : std::initializer_list<QWidget *>{Pmd, CB0, CB1})
        w->setEnabled(m_rw && !laufend);
    BtnGen->setEnabled(m_rw && !laufend);
    BtnBeenden->setEnabled(!laufend);
    BtnInfo->setEnabled(!laufend);
    BtnAbbrechen->setEnabled(laufend);
}

void TWalGenDlg::zeigeStand(const WalGenStand &stand)
{
    LGeprueft->setText(QString::number(stand.geprueft));
    LFaellig->setText(QString::number(stand.faellig));
    // A maximum of 0 would turn the bar into a busy indicator, so an empty state shows 0 of 1.
    PB1->setMaximum(std::max(1, stand.schritte));
    // QProgressBar ignores values beyond its maximum, hence the cap.
    PB1->setValue(std::min(stand.schritt, PB1->maximum()));
}

void TWalGenDlg::BtnGenClick()
{
    // The method is public, so a disabled button alone would not keep out a call without the right
    // or during a run.
    if (!m_rw || m_laeuft)
        return;
    WalGenAuftrag auftrag;
    auftrag.bisDatum = Pmd->date();
    auftrag.nachholen = CB0->isChecked();
    auftrag.letzterMa = CB1->isChecked();
    auftrag.istDatum = CB2->isChecked();
    auftrag.bearbeiter = AktBenName;
    for (int r = 0; r < SgAbt->rowCount(); ++r)
        if (SgAbt->isChecked(r, ColAnwahl))
            auftrag.abteilungen << SgAbt->text(r, ColId).toInt();

    Label1->hide();
    // Cleared before the start, otherwise an earlier cancel would stop this run at its first
    // report.
    m_abbrechen = false;
    setzeLaufend(true);
    LStatus->setText(QStringLiteral("Wartungen generieren..."));
    zeigeStand({});
    // Paints the cleared counters and the new status before the engine occupies the thread.
    QApplication::processEvents();
    // The engine reports after each portion of up to 100 tasks: a pass over 250 tasks reports
    // after 100, 200 and 250. Clicks are handled only at these points, so a cancel takes effect
    // between transactions and what was committed before it stays.
    m_ergebnis = WalGenEngine(m_dm.db()).run(auftrag, [this](const WalGenStand &stand) {
        zeigeStand(stand);
        QApplication::processEvents();
        return !m_abbrechen;
    });
    // The final counts are filled in after a cancel or a database error too.
    zeigeStand(m_ergebnis.stand);
    Label1->setVisible(m_ergebnis.abgeschlossen);
    setzeLaufend(false);
    // Must come after setzeLaufend, which has just switched the button on; it prevents the same
    // date from being run twice by accident.
    BtnGen->setEnabled(false);
    // Covers a cancel as well as a database error, since both leave the run incomplete.
    if (!m_ergebnis.abgeschlossen)
        showMessage(MessWatText(144), MsgType::Error, MsgButton::Ok);
    // Skipped tasks do not make a run incomplete, so this warning can follow a successful one.
    if (const QString uebersprungen = m_ergebnis.uebersprungenText(); !uebersprungen.isEmpty())
        showMessage(uebersprungen, MsgType::Warning, MsgButton::Ok);
    // Shows the dates of the new run and clears the ticks, so a further run needs a fresh choice
    // of departments.
    LadeAbteilungen(false);
    PB1->setValue(0);
    LStatus->setText(Leerlauf);
}

void TWalGenDlg::reject()
{
    // Closing the window while it runs cancels the run; the window stays until it stopped.
    if (m_laeuft) {
        // Escape and the window's close button both end up here. The flag is read at the next
        // progress report; once the run has stopped, the user has to close the window again.
        m_abbrechen = true;
        return;
    }
    QDialog::reject();
}
