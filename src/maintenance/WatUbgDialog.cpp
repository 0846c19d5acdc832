/*
 * Lets the user pick a superior task from a list, or none, by double-click. AgrId, AktWatId and
 * UWatId must be set before the first showing, which reads the candidates. UWatId is both the
 * preselection and the result; cancelling leaves it as it was.
 */
#include "WatUbgDialog.h"

#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "TaskRules.h"
#include "WinColor.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum UbgColumn { UbgNr, UbgBezeichnung, UbgId };
}

TWatUbgDlg::TWatUbgDlg(Db &db, QWidget *parent) : QDialog(parent, Qt::Tool), m_db(db)
{
    setWindowTitle(QStringLiteral("Übergeordnete Wartung auswählen (Anwahl mit Doppelklick)"));
    resize(602, 383);
    auto *layout = new QVBoxLayout(this);
    SgWat = new ListGrid(this);
    SgWat->setColumns({{.caption = "Nr.", .width = 90, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
                       {.caption = " Bezeichnung", .width = 480, .sort = SortStyle::None},
                       {.sort = SortStyle::None, .hidden = true}});
    InitGrid(SgWat);
    SgWat->setBanding(true);
    SgWat->setBandColor(fromWinColor(16117735));
    SgWat->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgWat->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(SgWat, 1);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    layout->addWidget(abbrechen, 0, Qt::AlignRight);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(SgWat, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) { Waehlen(index.row()); });
    TFmBldDlg::InitFormFont(this);
}

void TWatUbgDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown)
        Anzeigen();
}

void TWatUbgDlg::Anzeigen()
{
    m_shown = true;
    // Row 0 stands for "no superior task" with the id -1, so candidate i is found in grid row i +
    // 1 and its number equals its row.
    QList<GridRow> rows{GridRow{QStringLiteral("*"), QStringLiteral(" keine übergeordnete Wartung"), -1}};
    const QList<TaskEntry> tasks = SuperiorTask::candidates(m_db, AgrId.toInt(), AktWatId);
    for (int i = 0; i < tasks.size(); ++i)
        rows << GridRow{QString::number(i + 1), " " + tasks[i].bezeichnung, tasks[i].watId};
    SgWat->setRows(rows);
    const int current = SgWat->findRow(UbgId, UWatId);
    // A UWatId that is not among the candidates selects row 0.
    SgWat->setCurrentRow(current < 0 ? 0 : current);
}

void TWatUbgDlg::Waehlen(int row)
{
    if (row < 0 || row >= SgWat->rowCount())
        return;
    // The id must be stored before accept(), since the opener may read it as soon as the dialog
    // closes.
    UWatId = SgWat->value(row, UbgId).toInt();
    accept();
}
