/*
 * Lists the settings of the given counters in a grid and writes that grid to an Excel file. The
 * constructor does all the reading: it queries the items that have a counter type, keeps those
 * whose ids were passed in, and fills the grid once. ExcelExport later works from the grid alone,
 * so the file reflects the state when the dialog was opened.
 */
#include "ZwlExpDialog.h"

#include "CounterReadings.h"
#include "Db.h"
#include "ExcelExport.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "ThemeIcons.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "ZwlInfDialog.h"

#include <QSet>
#include <QToolBar>
#include <QVBoxLayout>

// The display mode only selects the title and is kept in AnzTyp; which counters appear depends on
// agrIds alone.
TZwlExpDlg::TZwlExpDlg(Db &db, const QList<int> &agrIds, int anzTyp, QWidget *parent)
    : QDialog(parent), Sg1(new ListGrid(this)), AnzTyp(anzTyp)
{
    setObjectName(QStringLiteral("ZwlExpDlg"));
    setWindowTitle(TZwlInfDlg::captionFor(anzTyp));
    setWindowIcon(moduleIcon(AktModul));
    InitGrid(Sg1);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    // The captions, the Column enum and the cells of each row below share one order, so a new
    // column has to be added at the same place in all three.
    Sg1->setColumns({{.caption = QStringLiteral("Vater-Objekt "), .width = 200},
                     {.caption = QStringLiteral("Aggregatebezeichnung"), .width = 200},
                     {.caption = QStringLiteral(" MSR-Adresse"), .width = 150},
                     {.caption = QStringLiteral("Zählertyp"), .width = 120},
                     {.caption = QStringLiteral(" SPS-Referenz"), .width = 120},
                     {.caption = QStringLiteral("Zählwertfaktor"), .width = 100, .alignment = Qt::AlignRight | Qt::AlignVCenter},
                     {.caption = QStringLiteral("Zähler-Einheit"), .width = 100, .alignment = Qt::AlignCenter},
                     {.caption = QStringLiteral("Erfassungsart"), .width = 110, .alignment = Qt::AlignCenter},
                     {.caption = QStringLiteral("Intervall"), .width = 80, .alignment = Qt::AlignCenter}});
    // A set makes the test per row cheap. An empty id list leaves the grid without rows.
    const QSet<int> wanted(agrIds.begin(), agrIds.end());
    QList<GridRow> rows;
    // The outer joins keep a counter whose parent, type, unit or acquisition entry is missing;
    // those cells just stay empty. Rows come sorted by description, not in tree order.
    for (const DbRow &r : db.rows("select p.Agr_Bezeichnung as Vater, a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr, "
                                  "a.Agr_ZSpsName, a.Agr_ZFaktor, a.Agr_ZIntervall, t.Zty_Bezeichnung, "
                                  "e.Zer_Bezeichnung, z.Zei_Bezeichnung from AgrDaten a "
                                  "left outer join AgrDaten p on p.Agr_Id = a.Agr_ParentId "
                                  "left outer join ZtyDaten t on t.Zty_Id = a.Agr_ZtyId "
                                  "left outer join ZeiDaten z on z.Zei_Id = a.Agr_ZEinheit "
                                  "left outer join ZerDaten e on e.Zer_Id = a.Agr_ZErfassung "
                                  "where a.Agr_ZtyId > ? order by a.Agr_Bezeichnung",
                                  {OhneZaehlertyp})) {
        // Filtering here keeps the query at one parameter however many ids are passed.
        if (!wanted.contains(r["Agr_Id"].toInt()))
            continue;
        const QVariant faktor = r["Agr_ZFaktor"];
        const QVariant intervall = r["Agr_ZIntervall"];
        rows.append(GridRow({r["Vater"].toString(), r["Agr_Bezeichnung"].toString(), r["Agr_BenAdr"].toString(),
                             r["Zty_Bezeichnung"].toString(), r["Agr_ZSpsName"].toString(),
                             faktor.isNull() ? QVariant() : QVariant(faktor.toDouble()), r["Zei_Bezeichnung"].toString(),
                             r["Zer_Bezeichnung"].toString(), intervall.isNull() ? QVariant() : QVariant(intervall.toInt())}));
    }
    Sg1->setRows(rows);
    // Needs the rows in place, because the widths follow the contents.
    for (int c : {ColName, ColMsr, ColTyp, ColSps})
        Sg1->resizeColumnToContents(c);

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolButton(bar, QStringLiteral("Excelexport"), QStringLiteral("Excelexport"), Command::Export, [this] { ExcelExport(); });
    addToolButton(bar, QStringLiteral("Beenden"), QStringLiteral("Beenden"), Command::Close, [this] { close(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(Sg1);
    resize(900, 500);
}

QString TZwlExpDlg::ExcelExport()
{
    // Passes the grid itself, so no second query can make the file differ from the list.
    return exportGridToExcel(this, *Sg1, QStringLiteral("Zählerliste"),
                             xlsxExportRequest({}, {}, QStringLiteral("Excel (xlsx)|*.xlsx|Excel (xls)|*.xls")));
}
