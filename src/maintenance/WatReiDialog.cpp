/*
 * Lets the user move the tasks of one equipment item up and down and saves the new order. The
 * opener sets SelAgr before showing the dialog, and the first showing reads the tasks into
 * m_order. Moves change m_order in memory, after which fill rebuilds the grid from it; the
 * database is written in SpeichernClick.
 */
#include "WatReiDialog.h"

#include "CachedDataset.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "Messages.h"
#include "WinColor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum ReiColumn { ColNr, ColBezeichnung, ColId, ColNummer };
}

TWatReiDlg::TWatReiDlg(Db &db, QWidget *parent) : QDialog(parent, Qt::Tool), m_db(db)
{
    setWindowTitle(QStringLiteral("Wartungsreihenfolge anpassen"));
    resize(629, 416);
    auto *layout = new QHBoxLayout(this);
    SgWat = new ListGrid(this);
    SgWat->setColumns({{.caption = "Nr.", .width = 90, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
                       {.caption = " Bezeichnung", .width = 420, .sort = SortStyle::None},
                       {.sort = SortStyle::None, .hidden = true},
                       {.sort = SortStyle::None, .hidden = true}});
    InitGrid(SgWat);
    SgWat->setBanding(true);
    SgWat->setBandColor(fromWinColor(16117735));
    SgWat->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgWat->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(SgWat, 1);
    auto *side = new QVBoxLayout;
    BtnUp = new QPushButton(QStringLiteral("▲"), this);
    BtnDown = new QPushButton(QStringLiteral("▼"), this);
    BtnSpeichern = new QPushButton(QStringLiteral("Speichern und schliessen"), this);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    side->addWidget(BtnUp);
    side->addWidget(BtnDown);
    side->addStretch();
    side->addWidget(BtnSpeichern);
    side->addWidget(BtnAbbrechen);
    layout->addLayout(side);
    connect(BtnUp, &QPushButton::clicked, this, [this] { Verschieben(true); });
    connect(BtnDown, &QPushButton::clicked, this, [this] { Verschieben(false); });
    connect(BtnSpeichern, &QPushButton::clicked, this, &TWatReiDlg::SpeichernClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(SgWat, &QAbstractItemView::clicked, this, &TWatReiDlg::buttonsFollow);
    TFmBldDlg::InitFormFont(this);
}

void TWatReiDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Read once: a later showing of the same dialog keeps the order and any moves not yet saved.
    if (!m_order)
        Anzeigen();
}

void TWatReiDlg::Anzeigen()
{
    m_order.emplace(tasksOfItem(m_db, SelAgr.toInt()));
    fill(0);
}

void TWatReiDlg::fill(int selected)
{
    QList<GridRow> rows;
    const QList<TaskEntry> &tasks = m_order->tasks();
    // The number shown is the position, counted from 1, so it is renewed after each move. The
    // hidden cells hold the task's id and its stored number.
    for (int i = 0; i < tasks.size(); ++i)
        rows << GridRow{QString::number(i + 1), " " + tasks[i].bezeichnung, tasks[i].watId, tasks[i].nummer};
    SgWat->setRows(rows);
    if (!rows.isEmpty())
        SgWat->setCurrentRow(selected);
    buttonsFollow();
}

void TWatReiDlg::buttonsFollow()
{
    const int row = SgWat->currentRow();
    // Before the tasks are read there is no order, and the three buttons stay disabled. Saving
    // becomes possible once the order differs from the one read.
    BtnUp->setEnabled(m_order && m_order->canMove(row, true));
    BtnDown->setEnabled(m_order && m_order->canMove(row, false));
    BtnSpeichern->setEnabled(m_order && m_order->changed());
}

void TWatReiDlg::Verschieben(bool nachOben)
{
    if (!m_order)
        return;
    // The result is the task's new row, or negative when it could not move. Moving row 2 up gives
    // 1, and fill(1) keeps the same task selected for the next click.
    const int target = m_order->move(SgWat->currentRow(), nachOben);
    if (target >= 0)
        fill(target);
}

void TWatReiDlg::SpeichernClick()
{
    if (!m_order || !m_order->changed())
        return;
    try {
        m_order->save(m_db);
    } catch (const DbError &e) {
        showMessage(Message{failureText(e), MsgType::Error, MsgButton::Ok, MsgPlacement::OnForm, this});
        // The dialog stays open after an error, so the user can try again or cancel.
        return;
    }
    accept();
}
