/*
 * The window for the costs per cost centre: it collects centre, date range and options, shows the
 * summary or one centre's detail in a table, and offers copy, export and print. A changed input
 * first adjusts the columns and then reloads through `neuLaden`, which picks the view. `lese`
 * empties the table and starts the read; `zeigeVorab` and `zeigeZeilen` put its results into the
 * table. The finished lines also stay in `m_zeilen` as the source for printing. Copy, export and
 * print call `m_read.finish()` first, because until the read is done the table is empty or lacks
 * its amounts.
 */
#include "KstUbDialog.h"

#include "Clock.h"
#include "DBVexaProf.h"
#include "ExcelExport.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "PrinterKstDialog.h"
#include "SaveDialog.h"
#include "ShellModules.h"
#include "ThemeIcons.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WinColor.h"
#include "WorkArea.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int HelpContext = 32;
constexpr int Betragsbreite = 95;

// The table's rows of the lines, built beside the window: amounts as numbers, the headers,
// the orders' totals and the grand total in bold.
QList<GridRow> gridRows(const QList<KstZeile> &zeilen)
{
    QList<GridRow> rows;
    rows.reserve(zeilen.size());
    for (const KstZeile &z : zeilen) {
        // An invalid QVariant leaves the cell empty, where a 0 would show up as an amount in
        // headers and spacers.
        const auto zahl = [&](double v) { return z.werte ? QVariant(v) : QVariant(); };
        // The cells follow the column order set in the constructor; the last two belong to its
        // hidden columns.
        GridRow row{z.name, z.nummer, zahl(z.neu), zahl(z.betraege.material), zahl(z.betraege.dienstleistungen),
                    zahl(z.betraege.intern), zahl(z.total), z.marke(), QString()};
        QList<int> fett;
        if (z.art == KstZeile::Art::Summe)
            fett = {TKstUbDlg::ColName, TKstUbDlg::ColNummer, TKstUbDlg::ColNeu, TKstUbDlg::ColMaterial,
                    TKstUbDlg::ColDienst, TKstUbDlg::ColIntern, TKstUbDlg::ColTotal};
        else if (z.art == KstZeile::Art::Kopf)
            fett = {TKstUbDlg::ColName, TKstUbDlg::ColNummer, TKstUbDlg::ColTotal};
        else if (z.art == KstZeile::Art::Auftrag)
            fett = {TKstUbDlg::ColTotal};
        // First-use lines and spacers leave `fett` empty and so get no styles.
        for (int c : fett)
            row.styles.insert(c, CellStyle{.background = {}, .foreground = {}, .bold = true});
        rows << row;
    }
    return rows;
}

} // namespace

TKstUbDlg::TKstUbDlg(QWidget *parent) : ModuleWindow(parent), m_daten(DM1->db())
{
    setObjectName(QStringLiteral("KstUbDlg"));
    setWindowTitle(QStringLiteral("Kosten pro Kostenstelle"));
    setHelpContext(HelpContext);

    Sg2 = new ListGrid(this);
    Sg2->setObjectName(QStringLiteral("Sg2"));
    const auto betrag = [] {
        return GridColumn{.caption = {}, .width = Betragsbreite, .sort = SortStyle::None,
                          .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2};
    };
    const auto versteckt = [] { return GridColumn{.caption = {}, .width = 0, .sort = SortStyle::None, .hidden = true, .resizable = false}; };
    Sg2->setColumns({{.caption = {}, .width = 300, .sort = SortStyle::None},
                     {.caption = {}, .width = 180, .sort = SortStyle::None}, betrag(), betrag(), betrag(), betrag(),
                     betrag(), versteckt(), versteckt()});
    Sg2->setHeaderRows(2);
    InitGrid(Sg2);
    Sg2->setHeaderRowHeight(0, 21);
    Sg2->setHeaderRowHeight(1, 21);
    const QStringList oben{" Kostenstelle/Aggregat", " MSR-/Wartungsnummer", " Neubeschaffung", " Externe laufende Kosten",
                           " Externe laufende Kosten", "Int. Kosten", "Tot. Kosten"};
    const QStringList unten{{}, {}, {}, " Material", " Dienstleistungen", {}, {}};
    for (int c = 0; c < oben.size(); ++c) {
        Sg2->setHeaderText(0, c, oben[c]);
        Sg2->setHeaderText(1, c, unten[c]);
    }
    // These columns have one caption over both header rows. Material and Dienst instead share the
    // upper cell and keep their own captions below it.
    for (int c : {ColName, ColNummer, ColNeu, ColIntern, ColTotal})
        Sg2->mergeHeader(0, c, 2, 1);
    Sg2->mergeHeader(0, ColMaterial, 1, 2);
    Sg2->setBanding(true);
    Sg2->setBandColor(fromWinColor(16117735));
    Sg2->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The name column takes up the remaining width, so a resize of the viewport has to reach
    // `eventFilter`.
    Sg2->viewport()->installEventFilter(this);
    setCentralWidget(Sg2);

    createCommands();
    const QDate heute = Clock::today();
    {
        // Presets the whole previous calendar year: opened on any day of 2024, the range is 1
        // January to 31 December 2023. The blockers keep the two changes from reaching the reload
        // handlers.
        const QSignalBlocker b1(PStart), b2(PEnde);
        PStart->setDate(QDate(heute.year() - 1, 1, 1));
        PEnde->setDate(QDate(heute.year() - 1, 12, 31));
    }
    ladeKostenstellen();
    TFmBldDlg::InitFormFont(this);
}

void TKstUbDlg::createCommands()
{
    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    CB0 = new QComboBox(this);
    CB0->setObjectName(QStringLiteral("CB0"));
    CB0->setMinimumContentsLength(30);
    bar->addWidget(CB0);
    bar->addSeparator();
    PStart = addDateEdit(bar, QStringLiteral("PStart"), QStringLiteral("von:   "));
    PEnde = addDateEdit(bar, QStringLiteral("PEnde"), QStringLiteral("  bis: "));
    bar->addSeparator();
    // The button decides both whether the purchase column is visible and whether purchases count
    // in the totals, so new widths alone would not do and the data is read again.
    BtnInvestition = addToolButton(bar, QStringLiteral("BtnInvestition"), QStringLiteral("Neubeschaffungen einblenden"),
                                   Command::New, [this] {
                                       spaltenBreiten();
                                       neuLaden();
                                   });
    BtnInvestition->setCheckable(true);
    addToolButton(bar, QStringLiteral("BtnZwischenablage"), QStringLiteral("In Zwischenablage kopieren"), Command::Copy,
                  [this] {
                      m_read.finish();
                      Sg2->copyToClipboard(false);
                  });
    addToolButton(bar, QStringLiteral("BtnExport"), QStringLiteral("Export der Daten"), Command::Export,
                  [this] { BtnExportClick(); });
    addToolButton(bar, QStringLiteral("BtnDrucken"), QStringLiteral("Ausdruck von Listen"), Command::Print,
                  [this] { BtnDruckenClick(); });
    addToolButton(bar, QStringLiteral("BtnHelp"), QStringLiteral("Hilfe zum Thema"), Command::Help,
                  [] { showHelpTopic(HelpContext); });

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    QMenu *ansicht = new QMenu(QStringLiteral("&Ansicht"), this);
    MnuIBSDatum = ansicht->addAction(QStringLiteral("Aggregate ohne IBS-Datum Inv. immer einblenden "));
    MnuIBSDatum->setCheckable(true);
    MnuIBSDatum->setChecked(true);
    QMenu *exportMenu = new QMenu(QStringLiteral("&Export"), this);
    exportMenu->addAction(QStringLiteral("Datentabelle exportieren"), this, &TKstUbDlg::BtnExportClick);
    MnuExcelOeffnen = exportMenu->addAction(QStringLiteral("Beim Export Excel öffnen"));
    MnuExcelfarben = exportMenu->addAction(QStringLiteral("Excelfarben verwenden"));
    for (QAction *a : {MnuExcelOeffnen, MnuExcelfarben}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    QMenu *drucken = new QMenu(QStringLiteral("&Drucken"), this);
    drucken->addAction(QStringLiteral("Daten drucken"), this, &TKstUbDlg::BtnDruckenClick);
    // Each menu goes directly before the extras menu, so they end up in the order of this list.
    for (QMenu *m : {datei, ansicht, exportMenu, drucken})
        menuBar()->insertMenu(extrasMenu()->menuAction(), m);

    // While `m_creating` is set the input handlers do nothing; the first load is up to
    // `firstActivation`.
    connect(CB0, &QComboBox::currentIndexChanged, this, [this] {
        if (m_creating)
            return;
        spaltenBreiten();
        neuLaden();
    });
    // `triggered` comes from the user's choice only, not from setChecked, so setting the check
    // mark in code starts no read.
    connect(MnuIBSDatum, &QAction::triggered, this, [this] {
        if (m_creating)
            return;
        spaltenBreiten();
        neuLaden();
    });
    for (QDateEdit *d : {PStart, PEnde})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (m_creating)
                return;
            spaltenBreiten();
            neuLaden();
            // Hands the focus from the date field back to the table shortly after the change. With
            // Sg2 as context the call is dropped if the table no longer exists.
            QTimer::singleShot(100, Sg2, [this] { Sg2->setFocus(); });
        });
}

void TKstUbDlg::ladeKostenstellen()
{
    // Without the blocker, clearing and refilling the box would fire the reload handler. Entry i
    // of the box is entry i of `m_wahl`, which `kstId` relies on, so both are filled together.
    const QSignalBlocker block(CB0);
    m_wahl = m_daten.Kostenstellen();
    CB0->clear();
    for (const KstWahl &w : m_wahl)
        CB0->addItem(w.text);
    CB0->setCurrentIndex(0);
}

int TKstUbDlg::kstId() const
{
    // With no current entry the index is -1, and `value` then returns a default KstWahl, whose id
    // -1 means all centres.
    return m_wahl.value(CB0->currentIndex()).id;
}

KstAuswahl TKstUbDlg::auswahl() const
{
    // A copy of the inputs as they are now, so changing them later does not affect a read already
    // started.
    return {.von = PStart->date(), .bis = PEnde->date(), .neu = BtnInvestition->isChecked(),
            .ohneIbs = MnuIBSDatum->isChecked(), .msrAusBaum = MsrAusBaum};
}

// Widths first, then the summary, as the box starts on all centres. `m_creating` is cleared last,
// so that no input handler starts a second load before this one.
void TKstUbDlg::firstActivation()
{
    spaltenBreiten();
    LadeUebersicht();
    Sg2->setFocus();
    m_creating = false;
}

void TKstUbDlg::neuLaden()
{
    if (detailModus())
        LadeDetail();
    else
        LadeUebersicht();
}

void TKstUbDlg::LadeUebersicht()
{
    setWindowTitle(KstBelastung::TitelUebersicht(PStart->date(), PEnde->date()));
    Sg2->setHeaderText(0, ColName, QStringLiteral(" Kostenstelle"));
    Sg2->setHeaderText(0, ColNummer, QString());
    // The read uses the Db it is handed, not `m_daten`, which is bound to the window's own
    // connection.
    lese([auswahl = auswahl()](Db &db, const KstBelastung::Vorab &vorab) {
        return KstBelastung(db).Uebersicht(auswahl, vorab);
    });
}

void TKstUbDlg::LadeDetail()
{
    setWindowTitle(KstBelastung::TitelDetail(PStart->date(), PEnde->date(), CB0->currentText()));
    Sg2->setHeaderText(0, ColName, QStringLiteral(" Aggregat/Wartung"));
    Sg2->setHeaderText(0, ColNummer, QStringLiteral(" MSR-/Wartungsnummer"));
    // The detail has no early lines, so its second parameter stays unused and the table remains
    // empty until the whole result is there.
    lese([kstId = kstId(), auswahl = auswahl()](Db &db, const KstBelastung::Vorab &) {
        return KstBelastung(db).Detail(kstId, auswahl);
    });
}

void TKstUbDlg::lese(std::function<QList<KstZeile>(Db &, const KstBelastung::Vorab &)> zeilen)
{
    // Old lines go at once, so that they never stand under the new title and are not printed with
    // it.
    m_zeilen.clear();
    Sg2->clearRows();
    m_read.startInPortions(DM1->db().settings(), [zeilen = std::move(zeilen)](
                                                     Db &db, const BackgroundRead<Gelesen>::Deliver &vorab) {
        const auto gelesen = [](QList<KstZeile> z) {
            Gelesen g;
            // The rows must be built before `z` is moved away in the next step.
            g.rows = gridRows(z);
            g.zeilen = std::move(z);
            return g;
        };
        return gelesen(zeilen(db, [&](const QList<KstZeile> &ohneBetraege) { vorab(gelesen(ohneBetraege)); }));
    });
}

// Shows the centres while their amounts are still being read. `m_zeilen` stays empty, so these
// lines cannot get into a printout, and the focus is left where it is.
void TKstUbDlg::zeigeVorab(const Gelesen &vorab)
{
    Sg2->setRows(vorab.rows);
    Sg2->setCurrentRow(0);
    Sg2->scrollToTop();
}

void TKstUbDlg::zeigeZeilen(const Gelesen &gelesen)
{
    // Set together with the table rows, so that print and table show the same read.
    m_zeilen = gelesen.zeilen;
    Sg2->setRows(gelesen.rows);
    Sg2->setCurrentRow(0);
    Sg2->scrollToTop();
    Sg2->setFocus();
}

void TKstUbDlg::spaltenBreiten()
{
    const bool detail = detailModus();
    const bool neu = BtnInvestition->isChecked();
    // The amount columns keep at least their fixed width but never cut the widest header.
    const int betrag = std::max(Betragsbreite,
                                Sg2->header().fontMetrics().horizontalAdvance(QStringLiteral(" Dienstleistungen")) + 12);
    // Widths from ColNummer on, in column order, with 0 hiding a column; ColName gets the rest,
    // but at least 10. In a viewport of 1000 with amount columns of 120 and no purchases, the
    // detail leaves 1000 - 180 - 4 * 120 = 340 for the name, the summary 520.
    const QList<int> breiten{detail ? 180 : 0, neu ? betrag : 0, betrag, betrag, betrag, betrag};
    int rest = Sg2->viewport()->width();
    for (int i = 0; i < breiten.size(); ++i) {
        Sg2->setColumnHidden(ColNummer + i, breiten[i] == 0);
        if (breiten[i] > 0)
            Sg2->setColumnWidth(ColNummer + i, breiten[i]);
        rest -= breiten[i];
    }
    Sg2->setColumnWidth(ColName, std::max(10, rest));
}

bool TKstUbDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Sg2->viewport() && event->type() == QEvent::Resize)
        spaltenBreiten();
    // The event is passed on, so the table still handles its own resize.
    return ModuleWindow::eventFilter(watched, event);
}

void TKstUbDlg::BtnExportClick()
{
    m_read.finish();
    exportGridToExcel(this, *Sg2, QStringLiteral("Kosten_Kostenstelle"),
                      xlsxExportRequest(QStringLiteral("Export der Daten"),
                                        TDM1::DatumStrKurz() + QStringLiteral(" Kosten pro Kostenstelle"),
                                        QStringLiteral("Excel (xlsx)|*.xlsx")),
                      {.colours = exportColours(MnuExcelfarben)});
}

void TKstUbDlg::BtnDruckenClick()
{
    m_read.finish();
    Sg2->setFocus();
    TPrinterKstDlg dlg(this);
    dlg.Titel = windowTitle();
    // Has to match the state under which the lines were read, since their totals include purchases
    // only when the button is checked.
    dlg.AnzInv = BtnInvestition->isChecked();
    dlg.SDatum = PStart->date();
    dlg.EDatum = PEnde->date();
    dlg.KstId = kstId();
    // Taken from the lines and not from the table, because the print marks differ from the table's
    // for first-use lines.
    dlg.Zeilen = KstBelastung::Druckzeilen(m_zeilen);
    dlg.adjustSize();
    centreInWorkArea(&dlg, 3);
    dlg.exec();
}
