/*
 * Shows in a grid where one article is used, one row per equipment item. The constructor sets up
 * the columns, Init gives the grid its look and a header of two rows, and LadeDaten replaces the
 * rows with the result of a WhereUsed query. The order of the values in a row, of the column
 * definitions and of the Column enum must stay the same, because rows are filled by position.
 */
#include "ArtNacFrame.h"

#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "WhereUsed.h"

#include <QGuiApplication>
#include <QVBoxLayout>

TArtNacFrm::TArtNacFrm(QWidget *parent) : QWidget(parent), m_db(DM1->db())
{
    setObjectName(QStringLiteral("ArtNacFrm"));
    Sg = new ListGrid(this);
    Sg->setObjectName(QStringLiteral("Sg"));
    const auto number = [](const char *caption) {
        return GridColumn{.caption = caption, .sort = SortStyle::Number, .alignment = Qt::AlignCenter, .decimals = -1};
    };
    Sg->setColumns({{.caption = " Aggr.Bezeichnung"}, {.caption = " MSR-Nummer"}, number("Verwendet in"),
                    number(""), number(""), {.caption = "Einheit", .alignment = Qt::AlignCenter},
                    // The item's id finds the row; the user reads the item by its name.
                    {.caption = "Einheit", .sort = SortStyle::Number, .alignment = Qt::AlignCenter, .hidden = true}});
    Sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Sg);
}

void TArtNacFrm::Init()
{
    TFmBldDlg::InitFormFont(this);
    InitGrid(Sg);
    Sg->setBanding(true);
    Sg->setBandColor(QColor(0xE7, 0xEF, 0xF5));
    Sg->setHeaderRows(2);
    // The three quantity columns share the merged title "Verwendet in" and get their own captions
    // from the second row; the name, MSR and unit cells span both rows.
    const QStringList top{" Aggr.Bezeichnung", " MSR-Nummer", "Verwendet in", "", "", "Einheit", ""};
    const QStringList second{" Aggr.Bezeichnung / Hirarchie", " MSR-Nummer", "Aggregat", "Wart. neu", "Wart. erl", "",
                             "Einheit"};
    for (int c = 0; c < top.size(); ++c) {
        Sg->setHeaderText(0, c, top[c]);
        Sg->setHeaderText(1, c, second[c]);
    }
    Sg->mergeHeader(0, ColName, 2, 1);
    Sg->mergeHeader(0, ColMsr, 2, 1);
    Sg->mergeHeader(0, ColAggregat, 1, 3);
    Sg->mergeHeader(0, ColEinheit, 2, 1);
    Sg->setHeaderRowHeight(0, 19);
    Sg->setHeaderRowHeight(1, 19);
}

void TArtNacFrm::LadeDaten(int ArtId, double &Anzahl)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const WhereUsedResult used = WhereUsed(m_db).laden(ArtId);
    QList<GridRow> rows;
    // The unit comes from the article, not from the row, so it repeats on each line.
    for (const WhereUsedRow &r : used.rows)
        rows << GridRow{r.name, r.msr, r.aggregat, r.wartNeu, r.wartErl, used.einheit, r.agrId};
    Sg->setRows(rows);
    // The default order applies only while no sort order is set, so loading another article keeps
    // the one in force.
    if (Sg->sortOrder().isEmpty())
        Sg->sortBy({{ColMsr, Qt::DescendingOrder}});
    Sg->fitColumnsToContents();
    Anzahl = used.anzahl;
    QGuiApplication::restoreOverrideCursor();
}
