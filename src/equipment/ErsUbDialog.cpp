/*
 * Fills a grid with suppliers, the articles bought from them and the equipment they went into, and
 * puts the ticked articles on order. First showing or a new date starts a background read:
 * zeigeArtikel takes its first portion, zeigeAlle the whole list. m_rows holds the list, and
 * m_gridRows maps a grid row to its index there, so the two have to change together: ticks, hints
 * and order marks go through that map. Ordering, export, copying and the detail switch finish a
 * running read first, so that they work on complete rows.
 */
#include "ErsUbDialog.h"

#include "DBVexaProf.h"
#include "Db.h"
#include "ExcelExport.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MainVexaProf.h"
#include "MessArtText.h"
#include "MessageCatalog.h"
#include "ModuleWindow.h"
#include "ReadOnlyMode.h"
#include "ShellModules.h"
#include "ThemeIcons.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QApplication>
#include <QDateEdit>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The module of purchase orders.
constexpr int ModulBestellwesen = 20;

constexpr int HelpContext = 30;
// Covers ColLieferantWahl (0) to ColSumme (8). The columns from ColBestellt on are hidden and only
// carry data, so they get neither styles nor measured widths.
constexpr int SichtbareSpalten = 9;
// Width kept beside each column's text.
constexpr int Reserve = 6;

const QColor LieferantGrund(0xBE, 0xA5, 0x8D);
const QColor AggregatText(0x80, 0x80, 0x80);

// Translates one list row into grid cells by its kind. Cells that a kind does not fill stay
// invalid variants and so show as blank, not as 0.
GridRow gridRow(const UsedPartRow &r)
{
    GridRow row;
    // ColAgrId is the last column, so 13 + 1 gives the 14 cells that the constructor's setColumns
    // declares. A column added behind it must move this bound too.
    row.cells = QVariantList(TErsUbDlg::ColAgrId + 1);
    QVariantList &c = row.cells;
    switch (r.kind) {
    case UsedPartRow::Supplier: {
        c[TErsUbDlg::ColLieferantWahl] = r.checked;
        c[TErsUbDlg::ColBezeichnung] = r.lieferant;
        // A supplier that is not known gets -1, because 0 is what article and equipment rows carry
        // in this column.
        c[TErsUbDlg::ColKonId] = r.bekannt ? r.konId : -1;
        c[TErsUbDlg::ColArtId] = 0;
        c[TErsUbDlg::ColAgrId] = 0;
        // The check box column of the articles has no box here: the text starts after it.
        row.merges << GridRow::Merge{TErsUbDlg::ColBezeichnung, TErsUbDlg::ColSumme - TErsUbDlg::ColBezeichnung + 1};
        // Set cell by cell over columns 0 to 8, so the two check box columns are coloured along
        // with the merged text, which spans 8 - 2 + 1 = 7 columns.
        CellStyle style;
        style.bold = true;
        style.background = LieferantGrund;
        style.foreground = QApplication::palette().color(QPalette::Base);
        for (int col = 0; col < SichtbareSpalten; ++col)
            row.styles.insert(col, style);
        break;
    }
    case UsedPartRow::Article:
        c[TErsUbDlg::ColArtikelWahl] = r.checked;
        c[TErsUbDlg::ColBezeichnung] = r.bezeichnung;
        c[TErsUbDlg::ColTechBez] = r.techBez;
        c[TErsUbDlg::ColBstNummer] = r.bstNummer;
        c[TErsUbDlg::ColAnzahl] = r.anzahl;
        c[TErsUbDlg::ColEinheit] = r.einheit;
        c[TErsUbDlg::ColPreis] = r.preisEinheit;
        c[TErsUbDlg::ColSumme] = r.summe();
        // bestellt is optional: without a value the cell stays empty, which keeps "no quantity"
        // apart from a quantity of 0.
        if (r.bestellt)
            c[TErsUbDlg::ColBestellt] = *r.bestellt;
        c[TErsUbDlg::ColKonId] = 0;
        c[TErsUbDlg::ColArtId] = r.artId;
        c[TErsUbDlg::ColAgrId] = 0;
        break;
    case UsedPartRow::Equipment: {
        // Equipment rows share the columns of the articles: the MSR address stands where an
        // article has its technical description. Price and sum stay blank.
        c[TErsUbDlg::ColBezeichnung] = r.bezeichnung;
        c[TErsUbDlg::ColTechBez] = r.benAdr;
        c[TErsUbDlg::ColAnzahl] = r.anzahl;
        c[TErsUbDlg::ColEinheit] = r.einheit;
        c[TErsUbDlg::ColKonId] = 0;
        c[TErsUbDlg::ColArtId] = 0;
        c[TErsUbDlg::ColAgrId] = r.agrId;
        CellStyle grau;
        grau.foreground = AggregatText;
        for (int col = 0; col < SichtbareSpalten; ++col)
            row.styles.insert(col, grau);
        break;
    }
    case UsedPartRow::Empty:
        break;
    }
    return row;
}

} // namespace

// Builds the widgets but reads nothing; the caller can still set StartDatum, EndDatum and KonId,
// which are picked up in showEvent.
TErsUbDlg::TErsUbDlg(Db &db, QWidget *parent) : QDialog(parent), m_data(db)
{
    setObjectName(QStringLiteral("ErsUbDlg"));
    setWindowTitle(QStringLiteral("Verwendete Ersatzteile"));
    // Its orders are the purchasing's data.
    ReadOnlyMode::alsoWrites(this, ModulBestellwesen);
    if (parent)
        setWindowIcon(parent->windowIcon());
    auto *layout = new QVBoxLayout(this);

    auto *menus = new QMenuBar(this);
    QMenu *datei = menus->addMenu(QStringLiteral("&Datei"));
    datei->addAction(QStringLiteral("&Beenden"), this, &QDialog::reject);
    QMenu *exportMenu = menus->addMenu(QStringLiteral("Export"));
    exportMenu->addAction(QStringLiteral("Datentabelle exportieren"), this, &TErsUbDlg::BtnExportClick);
    MnuExcelfarben = addExcelColoursSetting(exportMenu);
    QMenu *bestellen = menus->addMenu(QStringLiteral("Bestellen"));
    ReadOnlyMode::writes(
        bestellen->addAction(QStringLiteral("Bestellungen der Angewählten Artikel auslösen"), this, &TErsUbDlg::Bestellen));
    layout->setMenuBar(menus);

    auto *bar = new QToolBar(this);
    PStart = addDateEdit(bar, QStringLiteral("PStart"), QStringLiteral("   von: "));
    PEnde = addDateEdit(bar, QStringLiteral("PEnde"), QStringLiteral("   bis:  "));
    bar->addSeparator();
    // A running read is finished first, or the copy would lack the rows still to come.
    bar->addAction(QStringLiteral("In Zwischenablage kopieren"), this, [this] {
        m_read.finish();
        Sg1->copyToClipboard(false);
    });
    bar->addAction(commandIcon(Command::Export), QStringLiteral("Datentabelle exportieren"), this,
                   &TErsUbDlg::BtnExportClick);
    bar->addAction(commandIcon(Command::Help), QStringLiteral("Hilfe zum Thema"), this,
                   [] { showHelpTopic(HelpContext); });
    bar->addSeparator();
    BtnDetail = bar->addAction(commandIcon(Command::Info), QStringLiteral("Detailinformationen ein- / ausblenden"));
    BtnDetail->setObjectName(QStringLiteral("BtnDetail"));
    BtnDetail->setCheckable(true);
    connect(BtnDetail, &QAction::toggled, this, [this] {
        // The items come with the rest of the list: the switch waits for it.
        if (m_read.running())
            m_read.finish();
        else
            applyDetail();
        Sg1->setFocus();
    });
    // The same command as in the menu, therefore also registered with ReadOnlyMode::writes: both
    // ways to order have to be covered.
    BtnBestellen = bar->addAction(QStringLiteral("In Bestelliste aufnehmen"), this, &TErsUbDlg::Bestellen);
    BtnBestellen->setObjectName(QStringLiteral("BtnBestellen"));
    ReadOnlyMode::writes(BtnBestellen);
    layout->addWidget(bar);

    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    // None of the columns can be sorted. Grid row g is paired with m_gridRows[g] by position
    // alone, so a sorted grid would tick and order the wrong articles.
    const auto check = [] {
        return GridColumn{.caption = {}, .width = 24, .kind = CellKind::Check, .sort = SortStyle::None,
                          .alignment = Qt::AlignCenter};
    };
    const auto text = [](const char *caption) {
        return GridColumn{.caption = QString::fromUtf8(caption), .width = 120, .sort = SortStyle::None};
    };
    const auto number = [](const char *caption, bool currency = false) {
        return GridColumn{.caption = QString::fromUtf8(caption), .width = 90, .sort = SortStyle::None,
                          .alignment = Qt::AlignRight, .decimals = 2, .currency = currency};
    };
    const auto hidden = [] {
        return GridColumn{.caption = {}, .width = 0, .sort = SortStyle::None, .hidden = true, .resizable = false};
    };
    // The sequence must match enum Col, since cells are addressed by its values: nine visible
    // columns, then five hidden ones for ColBestellt, ColFrei, ColKonId, ColArtId and ColAgrId.
    Sg1->setColumns({check(), check(), text(""), text("  Artikespez. / MSR-Adresse"),
                     text("  Bestellnummer"), number("  Anzahl"), text("  Einheit"), number("  Akt. Einzelpreis", true),
                     number("  Summe", true), hidden(), hidden(), hidden(), hidden(), hidden()});
    InitGrid(Sg1);
    Sg1->setHeaderText(0, ColLieferantWahl, QStringLiteral("  Firma / Artikel / Aggregat"));
    // One caption over the two check box columns and ColBezeichnung, which have no captions of
    // their own.
    Sg1->mergeHeader(0, ColLieferantWahl, 1, 3);
    Sg1->setBanding(true);
    Sg1->setBandColor(QColor(0xE7, 0xEF, 0xF5));
    Sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sg1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Resize and tooltip events of the cell area go to the viewport, not to the grid itself, so
    // the filter has to sit there.
    Sg1->viewport()->installEventFilter(this);
    connect(Sg1, &ListGrid::checkToggled, this, &TErsUbDlg::checkToggled);
    layout->addWidget(Sg1, 1);

    connect(PStart, &QDateEdit::dateChanged, this, &TErsUbDlg::datumGeaendert);
    connect(PEnde, &QDateEdit::dateChanged, this, &TErsUbDlg::datumGeaendert);
    TFmBldDlg::InitFormFont(this);
    // Leaves a margin of 10 on every side: an area from 0 to 1000 gives position 10 and width 980.
    // With 20 or less the width or height would be zero or negative, so the default geometry
    // stays.
    if (MdiRechts - MdiLinks > 20 && MdiUnten - MdiOben > 20)
        setGeometry(MdiLinks + 10, MdiOben + 10, MdiRechts - MdiLinks - 20, MdiUnten - MdiOben - 20);
}

// The list is read when the dialog first shows, once it is painted. Coming back to it from a
// question or the save dialog keeps it as it is, with the user's ticks.
void TErsUbDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    {
        // The blockers end with this scope, so later changes by the user reach datumGeaendert
        // again.
        const QSignalBlocker a(PStart);
        const QSignalBlocker b(PEnde);
        PStart->setDate(StartDatum);
        PEnde->setDate(EndDatum);
    }
    // Set only after both edits hold the caller's range. Until then datumGeaendert returns at once
    // and cannot copy a half-set range back into StartDatum and EndDatum.
    m_shown = true;
    LadeErsatzteile();
}

// Takes both dates whichever edit changed, and starts the read anew; ticks set in the old list are
// dropped with it.
void TErsUbDlg::datumGeaendert()
{
    if (!m_shown)
        return;
    StartDatum = PStart->date();
    EndDatum = PEnde->date();
    LadeErsatzteile();
    // The focus goes to the grid a little later, once the date edit has handled its own input.
    // With Sg1 as context the call is dropped if the grid is gone by then.
    QTimer::singleShot(100, Sg1, [this] { Sg1->setFocus(); });
}

// Empties m_rows, m_gridRows and the grid together before the read starts, so no tick or hint can
// refer to a row of the former range.
void TErsUbDlg::LadeErsatzteile()
{
    setWindowTitle(UsedSpareParts::caption(StartDatum, EndDatum));
    m_rows.clear();
    applyDetail();
    // The work holds copies of the range and the supplier and uses the Db handed to it, not the
    // dialog's members, because it runs beside the user interface.
    m_read.startInPortions(m_data.db().settings(),
                           [from = StartDatum, to = EndDatum, konId = KonId](
                               Db &db, const BackgroundRead<QList<UsedPartRow>>::Deliver &first) {
                               const UsedSpareParts data(db);
                               QList<UsedPartRow> rows = data.artikel(from, to, konId);
                               // Done before the first delivery, so that the articles already show
                               // their ticks while the equipment is still being read.
                               data.PruefeBestellungen(rows);
                               first(rows);
                               return data.mitAggregaten(rows, from, to, konId);
                           });
}

// Shows the first portion and measures the columns. This is the one place that measures: equipment
// rows added later do not change m_natural.
void TErsUbDlg::zeigeArtikel(const QList<UsedPartRow> &rows)
{
    m_rows = rows;
    applyDetail();
    Sg1->fitColumnsToContents();
    m_natural.clear();
    // A column fitted to 114 is remembered as 120. applyWidths starts from these values at every
    // resize.
    for (int c = 0; c < SichtbareSpalten; ++c)
        m_natural << Sg1->columnWidth(c) + Reserve;
    applyWidths();
}

// What the user ticked while the items were read stays ticked. Without the details the grid
// shows the same rows as before.
void TErsUbDlg::zeigeAlle(QList<UsedPartRow> rows)
{
    // Must come before the move below, which replaces the rows that hold the user's ticks.
    UsedSpareParts::takeTicks(rows, m_rows);
    m_rows = std::move(rows);
    if (BtnDetail->isChecked()) {
        applyDetail();
        return;
    }
    // The grid stays as it is, but the indices shift once equipment rows lie between the articles.
    // If the first portion was supplier 0, articles 1 and 2, and an equipment row now follows
    // article 1, the map changes from 0, 1, 2 to 0, 1, 3. The condition has to match the one in
    // applyDetail.
    m_gridRows.clear();
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].kind != UsedPartRow::Equipment)
            m_gridRows << r;
}

// Reads the order state again and writes it into the existing cells instead of rebuilding the
// grid. A bestellt without a value is written as well, to clear an older quantity.
void TErsUbDlg::PruefeBestellungen()
{
    m_data.PruefeBestellungen(m_rows);
    for (int g = 0; g < m_gridRows.size(); ++g)
        if (const UsedPartRow &r = m_rows[m_gridRows[g]]; r.kind == UsedPartRow::Article)
            Sg1->setValue(g, ColBestellt, r.bestellt ? QVariant(*r.bestellt) : QVariant());
    showChecks();
}

// Writes the boxes of all shown rows from m_rows. Suppliers have theirs in column 0, articles in
// column 1, and equipment rows have none.
void TErsUbDlg::showChecks()
{
    for (int g = 0; g < m_gridRows.size(); ++g) {
        const UsedPartRow &r = m_rows[m_gridRows[g]];
        if (r.kind == UsedPartRow::Supplier)
            Sg1->setValue(g, ColLieferantWahl, r.checked);
        else if (r.kind == UsedPartRow::Article)
            Sg1->setValue(g, ColArtikelWahl, r.checked);
    }
}

// setChecked receives the whole list, as a tick can concern more than the clicked row, so all
// boxes are drawn again. A row outside the map is passed on as -1.
void TErsUbDlg::checkToggled(int row, int, bool checked)
{
    UsedSpareParts::setChecked(m_rows, m_gridRows.value(row, -1), checked);
    showChecks();
}

// The grid holds the rows shown, the equipment rows only with the details: hiding rows of a
// grid one by one costs a long list minutes.
void TErsUbDlg::applyDetail()
{
    const bool alle = BtnDetail->isChecked();
    QList<GridRow> rows;
    rows.reserve(m_rows.size());
    m_gridRows.clear();
    // Grid rows and map grow in the same pass, which keeps them equally long and in the same
    // order.
    for (int r = 0; r < m_rows.size(); ++r) {
        if (!alle && m_rows[r].kind == UsedPartRow::Equipment)
            continue;
        rows << gridRow(m_rows[r]);
        m_gridRows << r;
    }
    // Read before setRows replaces the rows. The row number is kept, not the record: 12 becomes 4
    // in a list of five rows, and -1 becomes 0.
    const int current = Sg1->currentRow();
    Sg1->setRows(rows);
    if (!rows.isEmpty())
        Sg1->setCurrentRow(std::clamp(current, 0, int(rows.size()) - 1));
}

// Does nothing before the first portion has been measured. Starting from m_natural instead of the
// present widths keeps repeated resizing from adding up.
void TErsUbDlg::applyWidths()
{
    if (m_natural.isEmpty())
        return;
    const QList<int> widths = UsedSpareParts::columnWidths(Sg1->viewport()->width(), m_natural);
    for (int c = 0; c < widths.size(); ++c)
        Sg1->setColumnWidth(c, widths[c]);
}

// The bounds matter because the mouse may be over an empty area, where the index has row and
// column -1.
QString TErsUbDlg::hint(int row, int column) const
{
    if (column != ColAnzahl || row < 0 || row >= m_gridRows.size())
        return {};
    return UsedSpareParts::hint(m_rows[m_gridRows[row]]);
}

// A resize is only observed and goes on to the grid; a tooltip event is answered here and ends
// with true, so no other tooltip replaces the hint.
bool TErsUbDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Sg1->viewport() && event->type() == QEvent::Resize)
        applyWidths();
    if (watched == Sg1->viewport() && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = Sg1->indexAt(help->pos());
        const QString text = hint(index.row(), index.column());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, Sg1->viewport());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Finishing the read first keeps zeigeAlle from exchanging m_rows while the question is open or
// the order is being written.
void TErsUbDlg::Bestellen()
{
    m_read.finish();
    if (TDM1::MessageDlgMfx(MessArtText(56), MsgType::Confirmation, MsgButton::Yes | MsgButton::No)
        == MsgButton::Yes) {
        // Stays 0 when Bestellen throws, which skips the success message below.
        double summe = 0;
        try {
            summe = m_data.Bestellen(m_rows);
        } catch (const DbError &e) {
            // With an unknown outcome the order may have gone through, so the text that nothing
            // was ordered is used only for the other errors.
            TDM1::MessageDlgPro(e.isOutcomeUnknown()
                                    ? e.message()
                                    : withReason(QStringLiteral("Die Bestellung wurde nicht ausgelöst: keiner der "
                                                                "angewählten Artikel wurde bestellt."),
                                                 e.message()),
                                MsgType::Error, MsgButton::Ok, this);
        }
        if (summe > 0) {
            // The flag is raised only if a window named BstFDatDlg is among the open module
            // windows.
            if (MainForm)
                for (ModuleWindow *w : MainForm->moduleWindows())
                    if (w->objectName() == QLatin1String("BstFDatDlg"))
                        BstGeaendert = true;
            TDM1::MessageDlgMfx(MessArtText(55), MsgType::Confirmation, MsgButton::Ok);
        }
    }
    // Runs after a No or an error too; after an unknown outcome it brings the rows in line with
    // what the database holds.
    PruefeBestellungen();
}

// Exports the grid as shown, so equipment rows are included only with the details switched on. The
// window title, which names the range, goes along, and the check boxes are left out.
void TErsUbDlg::BtnExportClick()
{
    m_read.finish();
    exportGridToExcel(
        this, *Sg1, windowTitle(),
        xlsxExportRequest(QStringLiteral("Export der Tabelle"), {}, QStringLiteral("Excel (xlsx)|*.xlsx")),
        {.checks = false, .colours = exportColours(MnuExcelfarben)});
}
