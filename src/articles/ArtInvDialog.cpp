/*
 * Lists used and stocked articles by type, with prices and a bold subtotal line for each type. The
 * constructor defines columns and headers and then starts LadeDaten, which gives the base class
 * two callables: one reads the lines from the database, the other turns a line into a grid row.
 * Widths are set in two steps: firstRowsShown fits the figure columns to their content, and
 * layoutColumns divides the remaining space among the text columns.
 */
#include "ArtInvDialog.h"

#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "ListGrid.h"

#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <optional>

namespace {

constexpr int HelpContext = 55;
const QString Caption = QStringLiteral("Verwendete Artikel / Inventar");

} // namespace

TArtInvDlg::TArtInvDlg(QWidget *parent)
    : ArticleOverviewWindow(QStringLiteral("ArtInvTypFil.Ini"), QStringLiteral("ArtInvKonFil.Ini"), ColArtId, parent)
{
    setHelpContext(HelpContext);
    // The four figure columns and the two hidden ones are alike, so each call returns a fresh
    // description.
    const auto amount = [] {
        return GridColumn{.caption = {}, .width = 80, .sort = SortStyle::Number,
                          .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2};
    };
    const auto hidden = [] { return GridColumn{.caption = {}, .width = 0, .hidden = true, .resizable = false}; };
    setListColumns({{.caption = {}, .width = 30, .kind = CellKind::Image, .alignment = Qt::AlignCenter,
                     .imageText = imageNamedIn(ColBezeichnung)},
                    {.caption = {}, .width = 200}, {.caption = {}, .width = 150}, {.caption = {}, .width = 120},
                    {.caption = {}, .width = 120}, amount(), amount(), amount(), amount(), hidden(), hidden()},
                   {" Artikelbezeichnung", {}, " Artikeltyp", " Bestellnummer", " Lieferant", "Herkunft", "Herkunft",
                    "E-Preis", "Summe"},
                   {" Artikelbezeichnung", {}, " Artikeltyp", " Bestellnummer", " Lieferant", "Lager", "Aggr.",
                    "E-Preis", "Summe"});
    // These columns carry the same text in both header rows and become one cell. "Herkunft"
    // instead spans the stock and equipment columns, which keep their own names below it.
    for (int c : {ColTechBez, ColBstNummer, ColFirma, ColPreis, ColSumme})
        Sg1->mergeHeader(0, c, 2, 1);
    Sg1->mergeHeader(0, ColLager, 1, 2);

    BtnFilter->setToolTip(QStringLiteral("Anzeigefilter ein-/ ausblenden"));
    connect(BtnFilter, &QToolButton::clicked, this, [this] { LadeDaten(); });
    m_bar->addSeparator();
    addListButtons(HelpContext);

    // Comes last because the rows need the columns set above.
    LadeDaten();
}

void TArtInvDlg::LadeDaten()
{
    setCaption(Caption);
    // The first types show once read, each further type with its subtotal joins them.
    const int iconStart = FmBldDlg ? FmBldDlg->StartImage : 0;
    // The filter is copied into the reading callable, so later changes to the window's filter do
    // not affect a read under way. With the filter switched off, the list gets a null pointer and
    // is read unfiltered.
    readList(
        [filter = filterActive() ? std::optional<ArticleFilter>(Filter) : std::nullopt](Db &db) {
            return ArticleUsageList::inventory(db, filter ? &*filter : nullptr);
        },
        [iconStart](const ArticleLine &l) {
            const ArticleFigures &a = l.article;
            GridRow row;
            switch (l.kind) {
            case ArticleLine::Group:
                // The icon number is relative to the start of the type images, and the upper-case
                // name sets the heading apart from the articles.
                row = GridRow{a.icon.toInt() + iconStart, a.typName.toUpper(), {}, {}, {}, {}, {}, {}, {},
                              QStringLiteral("+"), {}};
                break;
            case ArticleLine::Subtotal:
                row = GridRow{{}, QStringLiteral("Summe"), {}, {}, {}, {}, {}, {}, l.wert, QStringLiteral("+"), {}};
                break;
            case ArticleLine::Article:
                row = GridRow{{}, a.bezeichnung, a.techBez, a.bstNummer, a.firma, a.lager, a.aggr, a.preisEinheit,
                              l.wert, {}, a.artId};
                break;
            case ArticleLine::Empty:
                // One empty cell for each column up to ColArtId, eleven in all.
                row = GridRow(QVariantList(ColArtId + 1));
                break;
            }
            if (l.kind == ArticleLine::Group || l.kind == ArticleLine::Subtotal) {
                CellStyle bold;
                bold.bold = true;
                // Bold covers columns 0 to 9; the hidden article id needs no style.
                for (int c = ColIcon; c <= ColGruppe; ++c)
                    row.styles.insert(c, bold);
            }
            return row;
        });
}

void TArtInvDlg::firstRowsShown()
{
    // Three pixels are added to each fitted width. layoutColumns must follow, since it starts from
    // these widths.
    for (int c = ColLager; c <= ColSumme; ++c) {
        Sg1->resizeColumnToContents(c);
        Sg1->setColumnWidth(c, Sg1->columnWidth(c) + 3);
    }
    layoutColumns();
}

void TArtInvDlg::layoutColumns()
{
    const int breite = Sg1->viewport()->width();
    int zahlen = 0;
    for (int c = ColLager; c <= ColSumme; ++c)
        zahlen += Sg1->columnWidth(c);
    // With a width of 1000 and figures taking 280, 690 pixels remain after the icon. Three columns
    // get 172 each and ColBezeichnung the remaining 174, including what the division dropped. The
    // limits at 0 apply when the figures alone fill the window.
    const int text = std::max(0, (breite - zahlen - 30) / 4);
    Sg1->setColumnWidth(ColIcon, 30);
    for (int c : {ColTechBez, ColBstNummer, ColFirma})
        Sg1->setColumnWidth(c, text);
    Sg1->setColumnWidth(ColBezeichnung, std::max(0, breite - zahlen - 30 - 3 * text));
}
