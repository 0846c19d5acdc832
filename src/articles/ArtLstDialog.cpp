/*
 * Fills a grid with articles grouped by type and hands the same rows on for printing. LadeDaten
 * gives the base window a query, built from the mode in CB0 and the active filter, and a function
 * that turns each result line into a grid row. The constructor sets up the columns and CB0 before
 * it loads, since a load reads CB0 and fills those columns. For a print the rows are copied into
 * the shared PrnLbDlg->SgDat before the options dialog opens.
 */
#include "ArtLstDialog.h"

#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "ListGrid.h"
#include "PrinterArtLstDialog.h"
#include "PrnLbDialog.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WorkArea.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <optional>

namespace {

constexpr int ListHelpContext = 36;
const QString ListCaption = QStringLiteral("Artikelübersicht und Einsatz");

} // namespace

TArtLstDlg::TArtLstDlg(QWidget *parent)
    : ArticleOverviewWindow(QStringLiteral("ArtLstTypFil.Ini"), QStringLiteral("ArtLstKonFil.Ini"), ColArtId, parent)
{
    setHelpContext(ListHelpContext);
    const auto amount = [] {
        return GridColumn{.caption = {}, .width = 70, .sort = SortStyle::Number, .alignment = Qt::AlignRight | Qt::AlignVCenter,
                          .decimals = 2};
    };
    const auto hidden = [] { return GridColumn{.caption = {}, .width = 0, .hidden = true, .resizable = false}; };
    // The nine columns follow the order of Col; the last two are hidden and carry the group mark
    // and the article id.
    setListColumns({{.caption = {}, .width = 30, .kind = CellKind::Image, .alignment = Qt::AlignCenter,
                     .imageText = imageNamedIn(ColBezeichnung)},
                    {.caption = {}, .width = 200}, {.caption = {}, .width = 150}, {.caption = {}, .width = 120},
                    {.caption = {}, .width = 120}, amount(), amount(), hidden(), hidden()},
                   {" Artikelbezeichnung", {}, " Artikeltyp", " Bestellnummer", " Lieferant", "Einsatz bei",
                    "Einsatz bei"},
                   {" Artikelbezeichnung", {}, " Artikeltyp", " Bestellnummer", " Lieferant", "Wartung", "Aggr."});
    for (int c = ColTechBez; c <= ColFirma; ++c)
        Sg1->mergeHeader(0, c, 2, 1);
    // The two usage columns share one heading in the upper header row and keep their own in the
    // lower one.
    Sg1->mergeHeader(0, ColWartung, 1, 2);

    CB0 = new QComboBox(this);
    CB0->setObjectName(QStringLiteral("CB0"));
    CB0->addItems({QStringLiteral("alle Artikel"), QStringLiteral("alle verwendeten Artikel"),
                   QStringLiteral("nicht verwendete Artikel")});
    m_bar->insertWidget(m_bar->actions().constFirst(), CB0);
    BtnFilter->setToolTip(QStringLiteral("Anzeige Filter aktiv/passiv (nicht bedienbar)"));
    // The button only shows whether a filter is stored: a click puts it back.
    connect(BtnFilter, &QToolButton::clicked, this, [this] { BtnFilter->setChecked(!Filter.isEmpty()); });
    m_bar->addSeparator();
    addToolButton(m_bar, QStringLiteral("BtnDrucken"), QStringLiteral("Ausdruck von Listen"), Command::Print,
                  [this] { BtnDruckenClick(); });
    QMenu *drucken = new QMenu(QStringLiteral("Drucken"), this);
    drucken->addAction(QStringLiteral("Daten drucken"), this, &TArtLstDlg::BtnDruckenClick);
    menuBar()->insertMenu(extrasMenu()->menuAction(), drucken);
    addListButtons(ListHelpContext);

    LadeDaten();
    // Connected after CB0 has its entries and the first load has run; otherwise adding the entries
    // would change the index and start a load too early.
    connect(CB0, &QComboBox::currentIndexChanged, this, [this] {
        LadeDaten();
        Sg1->setFocus();
    });
}

void TArtLstDlg::LadeDaten()
{
    setCaption(ListCaption);
    // The first types show once read, the others join them.
    const int iconStart = FmBldDlg ? FmBldDlg->StartImage : 0;
    // Mode and filter are captured by value, so the query works on the state at the time of this
    // call and reads no widget. An inactive filter reaches the query as a null pointer.
    readList(
        [mode = CB0->currentIndex(), filter = filterActive() ? std::optional<ArticleFilter>(Filter) : std::nullopt](
            Db &db) { return ArticleUsageList(db, mode, filter ? &*filter : nullptr); },
        [iconStart](const ArticleLine &l) {
            const ArticleFigures &a = l.article;
            switch (l.kind) {
            case ArticleLine::Group: {
                // The icon number counts from iconStart: icon 3 with a start of 10 gives 13. A
                // group row has "+" in ColGruppe and no article id.
                GridRow row{a.icon.toInt() + iconStart, a.typName.toUpper(), {}, {}, {}, {}, {}, QStringLiteral("+"), {}};
                CellStyle bold;
                bold.bold = true;
                for (int c = ColIcon; c <= ColGruppe; ++c)
                    row.styles.insert(c, bold);
                return row;
            }
            case ArticleLine::Article:
                return GridRow{{}, a.bezeichnung, a.techBez, a.bstNummer, a.firma, a.wartung, a.aggr, {}, a.artId};
            default:
                // A line that is neither group nor article becomes a blank row with all nine
                // cells.
                return GridRow(QVariantList(ColArtId + 1));
            }
        });
}

void TArtLstDlg::layoutColumns()
{
    const int breite = Sg1->viewport()->width();
    Sg1->setColumnWidth(ColIcon, 30);
    Sg1->setColumnWidth(ColTechBez, int(breite * 0.23));
    Sg1->setColumnWidth(ColBstNummer, int(breite * 0.17));
    Sg1->setColumnWidth(ColFirma, int(breite * 0.17));
    Sg1->setColumnWidth(ColWartung, int(breite * 0.07));
    Sg1->setColumnWidth(ColAggr, int(breite * 0.07));
    // The description column takes what the others leave, rounding losses included: of 1000 pixels
    // the others use 30 + 230 + 170 + 170 + 70 + 70 = 740, so 260 remain.
    int rest = breite;
    for (int c = ColIcon; c <= ColAggr; ++c)
        if (c != ColBezeichnung)
            rest -= Sg1->columnWidth(c);
    Sg1->setColumnWidth(ColBezeichnung, std::max(0, rest));
}

void TArtLstDlg::druckZeilenUebergeben()
{
    // The list must be complete before the copy, or the printout would lack the rows not yet read.
    waitForList();
    Sg1->readAll();
    StringGrid &sg = PrnLbDlg->SgDat;
    sg.clear();
    sg.setColumnCount(ColGruppe + 1);
    sg.setRowCount(Sg1->rowCount());
    for (int r = 0; r < Sg1->rowCount(); ++r)
        for (int c = ColIcon; c <= ColGruppe; ++c)
            sg.setCell(c, r, Sg1->rows().column(c).kind == CellKind::Image ? QString() : Sg1->text(r, c));
}

void TArtLstDlg::BtnDruckenClick()
{
    Sg1->setFocus();
    druckZeilenUebergeben();
    TPrinterArtLstDlg dialog(this);
    dialog.Typ = CB0->currentIndex();
    if (MdiRechts - MdiLinks > 0)
        centreInWorkArea(&dialog, 3);
    dialog.exec();
}
