/*
 * Charts maintenance hours or costs by month or week from a chosen start date, for one department
 * or all, and exports or prints them. Changes of date, department, period or value kind go through
 * Aktualisieren, which rebuilds the periods and starts a background read of the sums; anzeigen
 * puts the sums into the periods and redraws. Scrolling and the switches for labels and total only
 * redraw what m_perioden already holds. Commands that need the complete sums call m_read.finish()
 * first, while the detail export runs a query of its own.
 */
#include "AusStatDialog.h"

#include "CategoryChart.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "ExcelExport.h"
#include "PrinterAusStatDialog.h"
#include "ShellModules.h"
#include "StatisticsWindowParts.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WorkArea.h"
#include "XlsxWriter.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int AusStatHelpContext = 37;

// The description follows the date text directly, so callers pass it with a leading space to keep
// the two apart in the suggested name.
SaveFileRequest exportDatei(const QString &titel, const QString &beschreibung)
{
    return xlsxExportRequest(titel, TDM1::DatumStrKurz() + beschreibung,
                             QStringLiteral("Excel Arbeitsmappe (xlsx)|*.xlsx"));
}

} // namespace

TAusStatDlg::TAusStatDlg(QWidget *parent) : ModuleWindow(parent), m_daten(DM1->db())
{
    setObjectName(QStringLiteral("AusStatDlg"));
    setHelpContext(AusStatHelpContext);
    m_auswahl.msrAusBaum = MsrAusBaum;

    Chart1 = statisticsChart(this);
    // The arrow buttons lie on the chart outside any layout, so eventFilter has to place them
    // whenever the chart is resized.
    Chart1->installEventFilter(this);
    setCentralWidget(Chart1);

    BtnLeft = new QToolButton(Chart1);
    BtnLeft->setObjectName(QStringLiteral("BtnLeft"));
    BtnLeft->setArrowType(Qt::LeftArrow);
    BtnLeft->setAutoRepeat(true);
    BtnLeft->setAutoRepeatInterval(150);
    BtnRight = new QToolButton(Chart1);
    BtnRight->setObjectName(QStringLiteral("BtnRight"));
    BtnRight->setArrowType(Qt::RightArrow);
    BtnRight->setAutoRepeat(true);
    BtnRight->setAutoRepeatInterval(300);
    connect(BtnLeft, &QToolButton::clicked, this, [this] { schiebe(-1); });
    connect(BtnRight, &QToolButton::clicked, this, [this] { schiebe(1); });

    // This creates CB0, which the next line fills. Filling it already emits currentIndexChanged,
    // and auswahlGeaendert ignores that while m_ersteAktivierung is set.
    createCommands();
    m_grpIds = fillDepartmentBox(CB0, DM1->db(), QStringLiteral("*alle Abteilungen"));
    setzeSchieber();
}

void TAusStatDlg::createCommands()
{
    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    // The year buttons only set the date; the reload follows from dateChanged. addYears moves 29
    // February to the 28th in a common year, so 29.02.2024 stepped back and forward again ends at
    // 28.02.2024.
    BtnMinusJahr =
        addTextToolButton(bar, QStringLiteral("BtnMinusJahr"), QStringLiteral("-1"), QStringLiteral("Minus 1 Jahr"),
                          [this] { PStart->setDate(PStart->date().addYears(-1)); });
    PStart = new QDateEdit(this);
    PStart->setObjectName(QStringLiteral("PStart"));
    PStart->setCalendarPopup(true);
    PStart->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    bar->addWidget(PStart);
    BtnPlusJahr =
        addTextToolButton(bar, QStringLiteral("BtnPlusJahr"), QStringLiteral("+1"), QStringLiteral("Plus 1 Jahr"),
                          [this] { PStart->setDate(PStart->date().addYears(1)); });
    bar->addSeparator();
    CB0 = new QComboBox(this);
    CB0->setObjectName(QStringLiteral("CB0"));
    CB0->setMinimumContentsLength(20);
    bar->addWidget(CB0);
    bar->addSeparator();
    BtnDienstleistungen = addTextToolButton(bar, QStringLiteral("BtnDienstleistungen"), QStringLiteral("Std."),
                                            QStringLiteral("Aufwendungen in Stunden anzeigen"),
                                            [this] { setWerte(AusStatWerte::Stunden); });
    BtnKosten = addTextToolButton(bar, QStringLiteral("BtnKosten"), QStringLiteral("Kosten"),
                                  QStringLiteral("Kosten anzeigen"), [this] { setWerte(AusStatWerte::Kosten); });
    // The click has already toggled the button. Triggering the menu action toggles that as well,
    // and its toggled handler sets the button to the action's state, so both stay equal and the
    // chart is redrawn once. MnuMark is created further down, but the lambda reads it only on a
    // click.
    BtnMark = addTextToolButton(bar, QStringLiteral("BtnMark"), QStringLiteral("Labels"),
                                QStringLiteral("Labels im Balkendiagramm anzeigen"), [this] { MnuMark->trigger(); });
    for (QToolButton *b : {BtnDienstleistungen, BtnKosten, BtnMark})
        b->setCheckable(true);
    BtnDienstleistungen->setChecked(true);
    bar->addSeparator();
    addTextToolButton(bar, QStringLiteral("BtnZwischenablage"), QStringLiteral("Kopieren"),
                      QStringLiteral("In Zwischenablage kopieren"), [this] {
                          // The read is finished first so that the copied picture shows the
                          // complete sums.
                          m_read.finish();
                          Chart1->copyToClipboard();
                      });
    addToolButton(bar, QStringLiteral("BtnExport"), QStringLiteral("Datenliste exportieren"), Command::Export,
                  [this] { BtnExportClick(); });
    addToolButton(bar, QStringLiteral("BtnDetExport"), QStringLiteral("Wartungsliste exportieren"), Command::Export,
                  [this] { BtnDetExportClick(); });
    addToolButton(bar, QStringLiteral("BtnDrucken"), QStringLiteral("Ausdruck von Listen"), Command::Print,
                  [this] { BtnDruckenClick(); });
    addToolButton(bar, QStringLiteral("BtnHelp"), QStringLiteral("Hilfe zum Thema"), Command::Help,
                  [] { showHelpTopic(AusStatHelpContext); });

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("Beenden"), this, &QWidget::close);
    QMenu *ansicht = new QMenu(QStringLiteral("&Ansicht"), this);
    MnuMonat = ansicht->addAction(QStringLiteral("Monate"), this, [this] { setPerioden(AusStatPerioden::Monate); });
    MnuWoche = ansicht->addAction(QStringLiteral("Wochen"), this, [this] { setPerioden(AusStatPerioden::Wochen); });
    ansicht->addSeparator();
    MnuDienstleistungen = ansicht->addAction(QStringLiteral("Dienstleistungen"), this,
                                             [this] { setWerte(AusStatWerte::Stunden); });
    MnuKosten = ansicht->addAction(QStringLiteral("Kosten"), this, [this] { setWerte(AusStatWerte::Kosten); });
    ansicht->addSeparator();
    MnuMark = ansicht->addAction(QStringLiteral("Markierung anzeigen"));
    MnuSumme = ansicht->addAction(QStringLiteral("Summe anzeigen"));
    for (QAction *a : {MnuMonat, MnuWoche, MnuDienstleistungen, MnuKosten, MnuMark, MnuSumme})
        a->setCheckable(true);
    // The starting states are set before the toggled handlers are connected, so no chart is drawn
    // during construction.
    MnuMonat->setChecked(true);
    MnuDienstleistungen->setChecked(true);
    MnuSumme->setChecked(true);
    connect(MnuMark, &QAction::toggled, this, [this](bool an) {
        BtnMark->setChecked(an);
        ZeichneGraphik();
    });
    connect(MnuSumme, &QAction::toggled, this, [this] { ZeichneGraphik(); });
    QMenu *exportMenu = new QMenu(QStringLiteral("&Export"), this);
    exportMenu->addAction(QStringLiteral("Datentabelle exportieren"), this, &TAusStatDlg::BtnExportClick);
    exportMenu->addAction(QStringLiteral("Wartungsliste exportieren"), this, &TAusStatDlg::BtnDetExportClick);
    QMenu *drucken = new QMenu(QStringLiteral("&Drucken"), this);
    drucken->addAction(QStringLiteral("Graphik drucken"), this, &TAusStatDlg::BtnDruckenClick);
    // Each menu goes directly before Extras, so they appear in the order of this list.
    for (QMenu *m : {datei, ansicht, exportMenu, drucken})
        menuBar()->insertMenu(extrasMenu()->menuAction(), m);

    connect(PStart, &QDateEdit::dateChanged, this, &TAusStatDlg::auswahlGeaendert);
    connect(CB0, &QComboBox::currentIndexChanged, this, &TAusStatDlg::auswahlGeaendert);
}

void TAusStatDlg::firstActivation()
{
    const QDate heute = Clock::today();
    {
        // The blocker keeps dateChanged from starting a read of its own; the start date is
        // therefore copied by hand below, and Aktualisieren runs once.
        const QSignalBlocker block(PStart);
        PStart->setDate(QDate(heute.year(), heute.month(), 1));
    }
    m_auswahl.start = PStart->date();
    Aktualisieren();
    // From here on changes of date and department reload the chart. Until then auswahlGeaendert
    // returns at once.
    m_ersteAktivierung = false;
}

void TAusStatDlg::auswahlGeaendert()
{
    if (m_ersteAktivierung)
        return;
    m_auswahl.start = PStart->date();
    Aktualisieren();
    // The chart is the timer's context object, so the call is dropped if the chart is destroyed
    // within the 100 ms.
    QTimer::singleShot(100, Chart1, [this] { Chart1->setFocus(); });
}

void TAusStatDlg::setPerioden(AusStatPerioden perioden)
{
    // A click on a checkable action toggles it, so choosing the active entry again would uncheck
    // it. Setting both states here restores the pair, and setChecked does not emit triggered, so
    // the method does not call itself.
    MnuMonat->setChecked(perioden == AusStatPerioden::Monate);
    MnuWoche->setChecked(perioden == AusStatPerioden::Wochen);
    m_auswahl.perioden = perioden;
    Aktualisieren();
}

void TAusStatDlg::setWerte(AusStatWerte werte)
{
    // Menu entries and tool buttons both arrive here, and all four are set from one value, which
    // also undoes the toggle of a click on the active choice.
    const bool kosten = werte == AusStatWerte::Kosten;
    MnuDienstleistungen->setChecked(!kosten);
    BtnDienstleistungen->setChecked(!kosten);
    MnuKosten->setChecked(kosten);
    BtnKosten->setChecked(kosten);
    m_auswahl.werte = werte;
    Aktualisieren();
}

void TAusStatDlg::Aktualisieren()
{
    // The ids run parallel to the entries of the box. value() gives a default for a position
    // without an entry, such as -1.
    m_auswahl.grpId = m_grpIds.value(CB0->currentIndex());
    setWindowTitle(AusStatistik::Fenstertitel(m_auswahl));
    // The new choice can have fewer periods than the old one, so the visible section returns to
    // the start before the arrows are set.
    m_position = 1;
    m_perioden = AusStatistik::Perioden(m_auswahl.start, m_auswahl.perioden);
    setzeSchieber();
    // The chart needs the sums only: the engine adds the orders up, the detail export reads
    // them one by one when it is asked for.
    m_read.startInPortions(DM1->db().settings(),
                           [auswahl = m_auswahl](Db &db, const BackgroundRead<QList<AusStatDetail>>::Deliver &erste) {
                               // The lambda holds its own copy of the choice and works on the Db
                               // it is given, not on m_daten, which belongs to the window's
                               // connection. The choice can thus change while the read is running.
                               return AusStatistik(db).LadeSummenInTeilen(auswahl, erste);
                           });
}

void TAusStatDlg::anzeigen(const QList<AusStatDetail> &summen)
{
    // The periods are built afresh on each call, so sums from an earlier delivery are not carried
    // into this one.
    m_perioden = AusStatistik::Perioden(m_auswahl.start, m_auswahl.perioden);
    AusStatistik::BildeSummen(m_perioden, summen, m_auswahl.perioden, m_auswahl.werte);
    ZeichneGraphik();
    setzeSchieber();
}

AusStatBild TAusStatDlg::bild() const
{
    // Chart and printout both take their picture from here and so show the same section and
    // switches. Entry 0 stands for all departments and yields an empty department name.
    return {.perioden = m_perioden,
            .art = m_auswahl.perioden,
            .werte = m_auswahl.werte,
            .position = m_position,
            .summe = MnuSumme->isChecked(),
            .markierung = MnuMark->isChecked(),
            .abteilung = CB0->currentIndex() > 0 ? CB0->currentText() : QString()};
}

void TAusStatDlg::ZeichneGraphik()
{
    ZeichneAusStat(*Chart1, bild());
}

void TAusStatDlg::schiebe(int schritte)
{
    // std::clamp requires a last position of at least 1. At position 1 a step of -1 gives 0, is
    // raised to 1 again and causes no redraw.
    const int neu = std::clamp(m_position + schritte, 1, AusStatistik::LetztePosition(int(m_perioden.size())));
    if (neu != m_position) {
        m_position = neu;
        ZeichneGraphik();
    }
    setzeSchieber();
}

void TAusStatDlg::setzeSchieber()
{
    BtnLeft->setEnabled(m_position > 1);
    BtnRight->setEnabled(m_position < AusStatistik::LetztePosition(int(m_perioden.size())));
}

bool TAusStatDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Chart1 && event->type() == QEvent::Resize) {
        // Both arrows keep 12 pixels from the edges: with a chart height of 600 and a button
        // height of 24, y is 564.
        const int y = Chart1->height() - 12 - BtnLeft->sizeHint().height();
        BtnLeft->move(12, y);
        BtnRight->move(Chart1->width() - 12 - BtnRight->sizeHint().width(), y);
    }
    // The event is passed on, so the chart still handles its own resizing.
    return ModuleWindow::eventFilter(watched, event);
}

void TAusStatDlg::BtnExportClick()
{
    // The table is built from m_perioden, which holds all sums only once the read is finished.
    m_read.finish();
    Chart1->setFocus();
    const QString datei = chooseSaveFile(this, exportDatei(QStringLiteral("Export der Summenliste"),
                                                           QStringLiteral(" Wartungsaufwendungen Uebersicht")));
    // An empty name ends the export before a workbook is built.
    if (datei.isEmpty())
        return;
    XlsxWriter book;
    book.addSheet(QStringLiteral("Aufwendungen"),
                  AusStatistik::Summentabelle(m_perioden, m_auswahl.perioden, m_auswahl.werte));
    saveWorkbook(book, datei);
}

void TAusStatDlg::BtnDetExportClick()
{
    const QString datei = chooseSaveFile(this, exportDatei(QStringLiteral("Export der Detailliste"),
                                                           QStringLiteral(" Wartungsaufwendungen Detail")));
    if (datei.isEmpty())
        return;
    // The chart's rows are sums without texts: the list reads the orders now.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared outside the try block because the rows are needed after the cursor has been
    // restored.
    QList<AusStatDetail> details;
    try {
        details = m_daten.LadeWartungen(m_auswahl, AusStatUmfang::Details);
    } catch (...) {
        // Override cursors are stacked, so an error that left here without this call would keep
        // the wait cursor on the whole application. The error itself goes on to the caller.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    XlsxWriter book;
    book.addSheet(QStringLiteral("Wartungsliste"), AusStatistik::Detailtabelle(details, m_auswahl.werte));
    saveWorkbook(book, datei);
}

void TAusStatDlg::BtnDruckenClick()
{
    m_read.finish();
    Chart1->setFocus();
    // The dialog receives the picture as it is now, with the finished sums and the visible
    // section, so bild() must come after finish().
    TPrinterAusStatDlg dlg(bild(), this);
    dlg.adjustSize();
    centreInWorkArea(&dlg, 3);
    dlg.exec();
}
