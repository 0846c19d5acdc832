/*
 * Shows planned and actual costs per year in a grid, either one row per cost centre or one row per
 * item of a chosen centre. Each change of centre, years or kinds ends in Aufbauen, which starts a
 * background read with a copy of the choices. The read hands tables back to zeige, first in
 * portions and then complete, and zeige refills the grid. AktKstId decides both which read is
 * started and how its result is laid out. Hiding empty rows works on the filled grid alone and
 * needs no new read.
 */
#include "InvPlanDialog.h"

#include "Clock.h"
#include "DBVexaProf.h"
#include "ExcelExport.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "ShellModules.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int HelpContext = 48;
constexpr int ErsteStartjahr = 1995;
// Parallel to the entries of CB1: index 2 is "15  Jahre" and gives 15. Both lists have to change
// together.
const QList<int> JahresAnzahlen{5, 10, 15, 20};

// Makes a toolbar button that starts pressed, matching the menu items, which start checked too.
// The handler hangs on clicked, which setChecked does not emit, so the code can bring a button
// into line with its menu item without running the handler again.
QToolButton *schalter(QToolBar *bar, const QString &name, const QString &text, const std::function<void()> &handler)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(text);
    b->setCheckable(true);
    b->setChecked(true);
    b->setAutoRaise(true);
    QObject::connect(b, &QToolButton::clicked, bar, handler);
    bar->addWidget(b);
    return b;
}

QLabel *beschriftung(QToolBar *bar, const QString &text)
{
    auto *l = new QLabel(text, bar);
    bar->addWidget(l);
    return l;
}

} // namespace

// The first callback receives the complete table and the second the portions before it; they
// differ only in the `fertig` flag passed to zeige.
TInvPlanDlg::TInvPlanDlg(QWidget *parent)
    : ModuleWindow(parent), m_read(
                                this, [this](const InvPlanTabelle &tabelle) { zeige(tabelle, true); },
                                [this](const InvPlanTabelle &investitionen) { zeige(investitionen, false); })
{
    setObjectName(QStringLiteral("InvPlanDlg"));
    setHelpContext(HelpContext);

    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    Sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sg1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The upper header row holds the years, the lower one the kinds.
    Sg1->setHeaderRows(2);
    InitGrid(Sg1);
    Sg1->setBanding(false);
    // Tooltip events of the header arrive at its viewport, so the filter has to sit there and not
    // on the header itself.
    Sg1->header().viewport()->installEventFilter(this);
    setCentralWidget(Sg1);

    // Creates the combo boxes and connects their handlers, so it must come before the lists are
    // filled; the fills below block the signals for that reason.
    createCommands();
    ladeKostenstellen();
    {
        const QSignalBlocker b2(CB2);
        const int jahr = Clock::today().year();
        // One entry per year up to the current one: if that is 2020, the list has 26 entries and
        // the last is selected.
        for (int j = ErsteStartjahr; j <= jahr; ++j)
            CB2->addItem(QString::number(j));
        CB2->setCurrentIndex(CB2->count() - 1);
        StartJahr = jahr;
    }
    {
        const QSignalBlocker b1(CB1);
        CB1->setCurrentIndex(int(JahresAnzahlen.size()) - 1);
        AnzJahre = JahresAnzahlen.last();
    }
}

void TInvPlanDlg::createCommands()
{
    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    beschriftung(bar, QStringLiteral("  Kostenstelle:  "));
    CB0 = new QComboBox(this);
    CB0->setObjectName(QStringLiteral("CB0"));
    CB0->setMinimumContentsLength(25);
    bar->addWidget(CB0);
    beschriftung(bar, QStringLiteral("  Startjahr:  "));
    CB2 = new QComboBox(this);
    CB2->setObjectName(QStringLiteral("CB2"));
    bar->addWidget(CB2);
    beschriftung(bar, QStringLiteral("  Anz. Jahre:  "));
    CB1 = new QComboBox(this);
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->addItems({QStringLiteral("  5  Jahre"), QStringLiteral("10  Jahre"), QStringLiteral("15  Jahre"),
                   QStringLiteral("20  Jahre")});
    bar->addWidget(CB1);
    bar->addSeparator();
    // The button has already toggled itself when clicked arrives, so isChecked gives the wanted
    // new state.
    BtnLeerzeilen = schalter(bar, QStringLiteral("BtnLeerzeilen"), QStringLiteral("Leerzeilen ausblenden"),
                             [this] { SchalteLeerzeilen(BtnLeerzeilen->isChecked()); });
    BtnET = schalter(bar, QStringLiteral("BtnET"), QStringLiteral("Ersatzteile / Externe Kosten einblenden"),
                     [this] { SchalteArt(InvArt::Ersatzteile); });
    BtnDL = schalter(bar, QStringLiteral("BtnDL"), QStringLiteral("Dienstleistungen anzeigen"),
                     [this] { SchalteArt(InvArt::Dienstleistung); });
    BtnIV = schalter(bar, QStringLiteral("BtnIV"), QStringLiteral("Invetitionen anzeigen"),
                     [this] { SchalteArt(InvArt::Investition); });
    // Set after creation so that only the face is shortened; the tooltip keeps the long text.
    BtnET->setText(QStringLiteral("ET"));
    BtnDL->setText(QStringLiteral("DL"));
    BtnIV->setText(QStringLiteral("IV"));
    bar->addSeparator();
    addToolButton(bar, QStringLiteral("BtnKopieren"), QStringLiteral("In Zwischenablage kopieren"), Command::Copy,
                  [this] {
                      // Finishes a running read first, so that the copy does not take a table that
                      // is still being built.
                      m_read.finish();
                      Sg1->copyToClipboard(false);
                  });
    addToolButton(bar, QStringLiteral("BtnExport"), QStringLiteral("Export der Daten"), Command::Export,
                  [this] { BtnExportClick(); });
    addToolButton(bar, QStringLiteral("BtnHelp"), QStringLiteral("Hilfe zum Thema"), Command::Help,
                  [] { showHelpTopic(HelpContext); });

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    QMenu *ansicht = new QMenu(QStringLiteral("Ansicht"), this);
    MnuLeerzeilen = ansicht->addAction(QStringLiteral("Leerzeilen ausblenden"));
    ansicht->addSeparator();
    MnuIV = ansicht->addAction(QStringLiteral("IV Investitionskosten"));
    MnuET = ansicht->addAction(QStringLiteral("ET Ersatzteile / externe Kosten"));
    MnuDL = ansicht->addAction(QStringLiteral("DL interne Dienstleistungen"));
    for (QAction *a : {MnuLeerzeilen, MnuIV, MnuET, MnuDL}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    // A menu item has toggled itself before it is handled: the kind switch decides anew.
    connect(MnuLeerzeilen, &QAction::triggered, this, [this](bool an) { SchalteLeerzeilen(an); });
    const auto art = [this](QAction *a, InvArt k) {
        connect(a, &QAction::triggered, this, [a, k, this](bool an) {
            // Takes back the item's own toggle, because SchalteArt derives the new state from the
            // menu item. Without this a click would switch the kind back to where it was. The
            // connection uses triggered, which setChecked does not emit, so there is no recursion.
            a->setChecked(!an);
            SchalteArt(k);
        });
    };
    art(MnuIV, InvArt::Investition);
    art(MnuET, InvArt::Ersatzteile);
    art(MnuDL, InvArt::Dienstleistung);
    QMenu *exportMenu = new QMenu(QStringLiteral("Export"), this);
    exportMenu->addAction(QStringLiteral("Datentabelle exportieren"), this, &TInvPlanDlg::BtnExportClick);
    // Each menu is inserted in front of the extras menu, which gives the order Datei, Ansicht,
    // Export.
    menuBar()->insertMenu(extrasMenu()->menuAction(), datei);
    menuBar()->insertMenu(extrasMenu()->menuAction(), ansicht);
    menuBar()->insertMenu(extrasMenu()->menuAction(), exportMenu);

    // Connected after CB1 has its entries, so filling that box calls no handler.
    connect(CB0, &QComboBox::currentIndexChanged, this, &TInvPlanDlg::kostenstelleGewaehlt);
    connect(CB1, &QComboBox::currentIndexChanged, this, &TInvPlanDlg::jahreGewaehlt);
    connect(CB2, &QComboBox::currentIndexChanged, this, &TInvPlanDlg::startjahrGewaehlt);
}

// Fills the centre choice. CB0, m_kstIds and m_stellen share one index: kstenstelleGewaehlt finds
// the id by it and zeigeAnzahlen the entry to relabel. AktKstId is set by hand because the blocked
// box reports no change.
void TInvPlanDlg::ladeKostenstellen()
{
    const QSignalBlocker block(CB0);
    CB0->clear();
    m_kstIds.clear();
    m_stellen = InvPlanung(DM1->db()).KostenstellenOhneAnzahl();
    m_stellenDerErstellung = m_stellen;
    for (const InvKostenstelle &k : std::as_const(m_stellen)) {
        CB0->addItem(InvPlanung::Eintrag(k));
        m_kstIds << k.id;
    }
    CB0->setCurrentIndex(0);
    AktKstId = -1;
}

// Changes the entry texts in place instead of refilling the box. The current index stays as it is,
// so no handler starts another build. The flag makes later reads skip the counting.
void TInvPlanDlg::zeigeAnzahlen(const QHash<int, int> &anzahlen)
{
    m_anzahlenGezeigt = true;
    InvPlanung::setzeAnzahlen(m_stellen, anzahlen);
    for (int i = 0; i < m_stellen.size(); ++i)
        CB0->setItemText(i, InvPlanung::Eintrag(m_stellen[i]));
}

void TInvPlanDlg::firstActivation()
{
    // Until this is set, the choice handlers start no read.
    m_aktiviert = true;
}

void TInvPlanDlg::activated()
{
    Aufbauen();
}

// The fixed order decides the column order within each year, no matter in which order the kinds
// were switched on. SchalteArt keeps at least one kind checked, so the list is not empty.
QList<InvArt> TInvPlanDlg::Arten() const
{
    QList<InvArt> arten;
    if (MnuIV->isChecked())
        arten << InvArt::Investition;
    if (MnuET->isChecked())
        arten << InvArt::Ersatzteile;
    if (MnuDL->isChecked())
        arten << InvArt::Dienstleistung;
    return arten;
}

void TInvPlanDlg::kostenstelleGewaehlt()
{
    if (!m_aktiviert)
        return;
    // A centre deleted since the list was filled keeps its id: it has no items any more, so
    // its view is empty rather than another centre's.
    AktKstId = m_kstIds.value(CB0->currentIndex(), -1);
    Aufbauen();
    Sg1->setFocus();
}

void TInvPlanDlg::jahreGewaehlt()
{
    if (!m_aktiviert)
        return;
    AnzJahre = JahresAnzahlen.value(CB1->currentIndex(), JahresAnzahlen.last());
    Aufbauen();
    Sg1->setFocus();
}

// Unlike the other two handlers, this one stores its value even before the first activation, so
// the first build already uses it. Text that is not a number leaves the year unchanged.
void TInvPlanDlg::startjahrGewaehlt()
{
    bool ok = false;
    const int jahr = CB2->currentText().trimmed().toInt(&ok);
    if (!ok)
        return;
    StartJahr = jahr;
    if (!m_aktiviert)
        return;
    Aufbauen();
    Sg1->setFocus();
}

// Flips one kind, with the menu item as the authority and the button following it. Switching off
// is refused when the kind is the only one left: with just IV checked, `an` is false and Arten has
// one entry, so nothing changes and no read starts.
void TInvPlanDlg::SchalteArt(InvArt art)
{
    QAction *menu = art == InvArt::Investition ? MnuIV : art == InvArt::Ersatzteile ? MnuET : MnuDL;
    QToolButton *knopf = art == InvArt::Investition ? BtnIV : art == InvArt::Ersatzteile ? BtnET : BtnDL;
    const bool an = !menu->isChecked();
    if (!an && Arten().size() == 1) {
        // A click has already released the button, so it is pressed again; the menu item still has
        // its check mark.
        knopf->setChecked(true);
        return;
    }
    menu->setChecked(an);
    knopf->setChecked(an);
    Aufbauen();
}

// Applies the setting to the rows already loaded. The read is finished first, so that the filter
// and the row count in the title cover the whole table. In the view of all centres the setting is
// only remembered and takes effect when a centre's items are shown.
void TInvPlanDlg::SchalteLeerzeilen(bool an)
{
    m_read.finish();
    // Must precede blendeLeerzeilen, which reads the menu item.
    MnuLeerzeilen->setChecked(an);
    BtnLeerzeilen->setChecked(an);
    if (AktKstId == -1)
        return;
    blendeLeerzeilen();
    setzeAggregatTitel();
}

void TInvPlanDlg::Aufbauen()
{
    if (AktKstId == -1)
        LadeKstKosten();
    else
        LadeAggregatKosten();
}

// Copies the choices into one value, so that the background read works without touching the
// widgets or members of the window.
InvAuswahl TInvPlanDlg::auswahl() const
{
    return {.startJahr = StartJahr, .anzJahre = AnzJahre, .kstId = AktKstId, .arten = Arten(), .msrAusBaum = MsrAusBaum};
}

void TInvPlanDlg::LadeAggregatKosten()
{
    setWindowTitle(QStringLiteral("Tabelle wird aufgebaut ....."));
    // The lambda captures values only, not the window; mitAnzahlen is static for the same reason.
    // Whether to count is decided here, when the read starts.
    m_read.startInPortions(DM1->db().settings(), [wahl = auswahl(), zaehlen = !m_anzahlenGezeigt](
                                                     Db &db, const InvPlanung::Vorab &vorab) {
        InvPlanung plan(db);
        return mitAnzahlen(plan, zaehlen, vorab,
                           [&](const InvPlanung::Vorab &teile) { return plan.LadeAggregatKosten(wahl, teile); });
    });
}

void TInvPlanDlg::LadeKstKosten()
{
    setWindowTitle(QStringLiteral("Tabelle wird aufgebaut ....."));
    // The exchange empties the member, so only the first build of this view uses the centres read
    // at creation. They count as used once the read starts, even if it does not end.
    m_read.startInPortions(DM1->db().settings(), [wahl = auswahl(), stellen = std::exchange(m_stellenDerErstellung, {}),
                                                  zaehlen = !m_anzahlenGezeigt](Db &db, const InvPlanung::Vorab &vorab) {
        InvPlanung plan(db);
        return mitAnzahlen(plan, zaehlen, vorab, [&](const InvPlanung::Vorab &teile) {
            return plan.LadeKstKosten(wahl, stellen ? *stellen : plan.Kostenstellen(), teile);
        });
    });
}

InvPlanTabelle TInvPlanDlg::mitAnzahlen(InvPlanung &plan, bool zaehlen, const InvPlanung::Vorab &vorab,
                                        const std::function<InvPlanTabelle(const InvPlanung::Vorab &)> &laden)
{
    // A table is shown up to twice when counting: first as a portion without counts, then as the
    // final result with them. The "being built" title stays until that second display.
    InvPlanTabelle tabelle = laden(vorab);
    if (!zaehlen)
        return tabelle;
    // Counted once the whole table is on its way: the count grows with the register, the
    // table's read with the centres and groups alone.
    if (vorab)
        vorab(tabelle);
    tabelle.anzahlen = plan.Anzahlen();
    return tabelle;
}

// Lays the table out by the current AktKstId, AnzJahre and kinds, not by anything stored in the
// table. A change of these choices therefore has to be followed by Aufbauen.
void TInvPlanDlg::zeige(const InvPlanTabelle &tabelle, bool fertig)
{
    // Done before the table is shown, because the title of the item view is taken from the current
    // entry's text, which the counts change.
    if (tabelle.anzahlen && !m_anzahlenGezeigt)
        zeigeAnzahlen(*tabelle.anzahlen);
    if (AktKstId == -1)
        zeigeKstKosten(tabelle, fertig);
    else
        zeigeAggregatKosten(tabelle, fertig);
}

void TInvPlanDlg::zeigeAggregatKosten(const InvPlanTabelle &tabelle, bool fertig)
{
    zeigeTabelle(tabelle,
                 {QStringLiteral(" Aggregat:"), QStringLiteral(" Kostenstelle:"), QStringLiteral(" MSR-Adresse:")});
    optimiereSpalten(3);
    // Hiding comes after the fill, which shows all rows again, and before the title, which counts
    // the visible ones.
    blendeLeerzeilen();
    if (fertig)
        setzeAggregatTitel();
}

void TInvPlanDlg::zeigeKstKosten(const InvPlanTabelle &tabelle, bool fertig)
{
    zeigeTabelle(tabelle, {QStringLiteral(" Kostenstellen:")});
    optimiereSpalten(1);
    // Widens the fitted caption column by a further 30 percent, so 100 pixels become 130.
    Sg1->setColumnWidth(0, int(std::nearbyint(Sg1->columnWidth(0) * 1.3)));
    if (fertig)
        setWindowTitle(QStringLiteral("Investitionsplanung / Übersicht aller Kostenstellen"));
}

// Rebuilds columns, headers and rows. The layout is f caption columns, then n kinds for each year,
// then a hidden column with the row id. With three captions, 20 years and three kinds that makes 3
// + 60 + 1 = 64 columns. Other methods rely on the id being the last column and the sum being the
// last row.
void TInvPlanDlg::zeigeTabelle(const InvPlanTabelle &tabelle, const QStringList &titel)
{
    const QList<InvArt> arten = Arten();
    const int n = int(arten.size());
    const int f = int(titel.size());
    const int werte = AnzJahre * n;

    QList<GridColumn> spalten;
    for (int c = 0; c < f; ++c)
        spalten << GridColumn{.caption = titel[c], .width = 150, .sort = SortStyle::None};
    for (int i = 0; i < werte; ++i)
        spalten << GridColumn{.caption = {}, .width = 80, .sort = SortStyle::None,
                              .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2,
                              .background = InvPlanung::Band(i, n) ? fromWinColor(16117735) : QColor(Qt::white)};
    spalten << GridColumn{.caption = {}, .width = 0, .sort = SortStyle::None, .hidden = true, .resizable = false};
    Sg1->setColumns(spalten);
    for (int c = 0; c < f; ++c) {
        Sg1->setHeaderText(0, c, titel[c]);
        Sg1->setHeaderText(1, c, titel[c]);
        Sg1->mergeHeader(0, c, 2, 1);
    }
    for (int y = 0; y < AnzJahre; ++y) {
        for (int k = 0; k < n; ++k) {
            // Year y and kind k sit in column f + y * n + k: with f = 3 and n = 3, the third kind
            // of the second year is in column 3 + 3 + 2 = 8.
            Sg1->setHeaderText(0, f + y * n + k, QString::number(StartJahr + y));
            Sg1->setHeaderText(1, f + y * n + k, InvPlanung::Kuerzel(arten[k]));
        }
        // With a single kind each year has one column, so there is nothing to merge.
        if (n > 1)
            Sg1->mergeHeader(0, f + y * n, 1, n);
    }

    CellStyle fett;
    fett.bold = true;
    QList<GridRow> rows;
    rows.reserve(tabelle.zeilen.size() + 1);
    for (const InvPlanZeile &z : tabelle.zeilen) {
        QVariantList cells;
        for (const QString &t : z.texte)
            cells << t;
        cells += z.werte;
        cells << z.id;
        rows << GridRow(cells);
    }
    // Must have as many cells as the data rows: the label, f - 1 blanks, the sums, and a blank in
    // the id column. The sums line up only if there is one per value column.
    QVariantList summe{QStringLiteral("SUMME:")};
    for (int c = 1; c < f; ++c)
        summe << QVariant();
    for (double s : tabelle.summen)
        summe << s;
    summe << QVariant();
    GridRow summenZeile(summe);
    for (int c = 0; c < summe.size(); ++c)
        summenZeile.styles.insert(c, fett);
    rows << summenZeile;
    Sg1->setRows(rows);
    // Clears the hiding left by an earlier table. blendeLeerzeilen skips the last row and does not
    // run for all centres, so a row hidden before could otherwise stay hidden, even the sum.
    for (int r = 0; r < Sg1->rowCount(); ++r)
        Sg1->setRowHidden(r, false);
    Sg1->setRowHeight(Sg1->rowCount() - 1,
                      int(std::nearbyint(Sg1->verticalHeader()->defaultSectionSize() * 1.5)));
}

// Fits the columns to their contents plus 20 pixels, then gives the value columns a common width:
// 60, 75 and 70 become 75 each. The hidden id column is left out. The parameter hides the method
// of the same name in here.
void TInvPlanDlg::optimiereSpalten(int ersteWertspalte)
{
    const int letzte = Sg1->rows().columnCount() - 1;
    int breiteste = 0;
    for (int c = 0; c < letzte; ++c) {
        Sg1->resizeColumnToContents(c);
        Sg1->setColumnWidth(c, Sg1->columnWidth(c) + 20);
        if (c >= ersteWertspalte)
            breiteste = std::max(breiteste, Sg1->columnWidth(c));
    }
    for (int c = ersteWertspalte; c < letzte; ++c)
        Sg1->setColumnWidth(c, breiteste);
}

// Hides or shows each row except the sum. A row is empty when all its value cells are null; a
// stored 0 counts as a value and keeps the row. Since both states are set, switching the option
// off brings the rows back.
void TInvPlanDlg::blendeLeerzeilen()
{
    const bool aus = MnuLeerzeilen->isChecked();
    const int letzte = Sg1->rows().columnCount() - 1;
    for (int r = 0; r + 1 < Sg1->rowCount(); ++r) {
        bool leer = true;
        for (int c = ersteWertspalte(); c < letzte && leer; ++c)
            leer = Sg1->value(r, c).isNull();
        Sg1->setRowHidden(r, aus && leer);
    }
}

// Counts the rows that are not hidden, without the sum: ten rows with four hidden give five, as
// the tenth is the sum. It has to run after blendeLeerzeilen.
void TInvPlanDlg::setzeAggregatTitel()
{
    int sichtbar = 0;
    for (int r = 0; r + 1 < Sg1->rowCount(); ++r)
        if (!Sg1->isRowHidden(r))
            ++sichtbar;
    setWindowTitle(InvPlanung::Fenstertitel(CB0->currentText(), sichtbar));
}

int TInvPlanDlg::ersteWertspalte() const
{
    // Must match the number of captions that zeigeKstKosten and zeigeAggregatKosten pass to
    // zeigeTabelle.
    return AktKstId == -1 ? 1 : 3;
}

bool TInvPlanDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The kind captions under the years name their kind in full.
    if (watched == Sg1->header().viewport() && event->type() == QEvent::ToolTip) {
        const auto *hilfe = static_cast<QHelpEvent *>(event);
        const int spalte = Sg1->header().logicalIndexAt(hilfe->pos().x());
        const int oben = Sg1->header().rowHeight(0);
        const bool zweiteZeile = hilfe->pos().y() >= oben && hilfe->pos().y() < oben + Sg1->header().rowHeight(1);
        const QList<InvArt> arten = Arten();
        const int f = ersteWertspalte();
        // Outside the columns logicalIndexAt gives -1, which fails this test, as do the caption
        // columns and the id column.
        if (zweiteZeile && spalte >= f && spalte < f + AnzJahre * arten.size()) {
            // The remainder gives the kind within its year: column 8 with f = 3 and three kinds is
            // 5 % 3 = 2, the third kind shown.
            QToolTip::showText(hilfe->globalPos(), InvPlanung::Hinweis(arten[(spalte - f) % arten.size()]),
                               Sg1->header().viewport());
            return true;
        }
    }
    return ModuleWindow::eventFilter(watched, event);
}

void TInvPlanDlg::BtnExportClick()
{
    // As with copying, the export waits for the running read so that it covers the finished table.
    m_read.finish();
    exportGridToExcel(this, *Sg1, QStringLiteral("Investitionen"),
                      xlsxExportRequest(QStringLiteral("Export der Daten"), QStringLiteral("Investitionen"),
                                        QStringLiteral("Excel (xlsx)|*.xlsx")));
}
