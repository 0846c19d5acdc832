/*
 * Shows two colours for each origin and lets the user change them by double-click. m_farben is the
 * working copy, with the entry of a grid row at the same index, so the rows must not be sorted or
 * moved. waehleFarbe changes an entry and zeigeFarben repaints its row; BtnOkClick writes the list
 * to the profile file. Leaving by Abbrechen drops the changes.
 */
#include "WalColDialog.h"

#include "InitGrid.h"
#include "ListGrid.h"
#include "ProfileFile.h"
#include "WinColor.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int SpalteOffen = 1;
constexpr int SpalteErledigt = 2;
// Grey text on the chosen colours, so that it reads on dark and light ones alike.
constexpr qint64 Schrift = 8421504;

TWalColDlg::FarbWaehler &farbWaehler()
{
    // The static is built at the first call, so the default chooser is in place before
    // setFarbWaehler can exchange it.
    static TWalColDlg::FarbWaehler waehler = [](const QColor &start, QWidget *parent) {
        return QColorDialog::getColor(start, parent);
    };
    return waehler;
}

} // namespace

TWalColDlg::FarbWaehler TWalColDlg::setFarbWaehler(FarbWaehler waehler)
{
    // The replacement holds for dialogs opened later too, until the returned chooser is set again.
    return std::exchange(farbWaehler(), std::move(waehler));
}

TWalColDlg::TWalColDlg(Db &db, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WalColDlg"));
    setWindowTitle(QStringLiteral("Farbdefinition.."));

    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    InitGrid(Sg1);
    const QString hinweis = QStringLiteral("Auswahl der Farbe durch Doppelklick");
    Sg1->setColumns({{.caption = QStringLiteral("Wartungsherkunft"), .width = 240, .sort = SortStyle::None},
                     {.caption = QStringLiteral("Farbe (offen)"), .width = 100, .sort = SortStyle::None,
                      .alignment = Qt::AlignCenter},
                     {.caption = QStringLiteral("Farbe (gepl. /erl.)"), .width = 120, .sort = SortStyle::None,
                      .alignment = Qt::AlignCenter}});
    Sg1->setMinimumSize(500, 240);
    // Single cells are selected, because the column decides which of the two colours is meant.
    Sg1->setSelectionBehavior(QAbstractItemView::SelectItems);
    Sg1->setToolTip(hinweis);
    m_farben = WalListeFarben::Lade(db, ProfileFile(WalListeDateien::FarbenDatei).read());
    QList<GridRow> zeilen;
    // For id 3 the row shows "3" on the open colour and "3." on the other.
    for (const WalListeFarbe &f : m_farben)
        zeilen << GridRow{f.name, QString::number(f.id), QString::number(f.id) + "."};
    Sg1->setRows(zeilen);
    for (int r = 0; r < m_farben.size(); ++r)
        zeigeFarben(r);
    connect(Sg1, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { waehleFarbe(index.row(), index.column()); });

    BtnOk = new QPushButton(QStringLiteral("Übernehmen"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    connect(BtnOk, &QPushButton::clicked, this, &TWalColDlg::BtnOkClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(BtnOk);
    knoepfe->addWidget(BtnAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Sg1, 1);
    layout->addLayout(knoepfe);
    if (!m_farben.isEmpty())
        Sg1->setCurrentIndex(Sg1->model()->index(0, SpalteOffen));
}

void TWalColDlg::zeigeFarben(int row)
{
    const WalListeFarbe &f = m_farben[row];
    Sg1->setCellStyle(row, SpalteOffen, {.background = fromWinColor(f.offen), .foreground = fromWinColor(Schrift)});
    Sg1->setCellStyle(row, SpalteErledigt,
                      {.background = fromWinColor(f.erledigt), .foreground = fromWinColor(Schrift)});
}

void TWalColDlg::waehleFarbe(int row, int column)
{
    // A double-click on the name column ends here.
    if (row < 0 || row >= m_farben.size() || (column != SpalteOffen && column != SpalteErledigt))
        return;
    // The reference points into m_farben, so the assignment below is what zeigeFarben paints and
    // BtnOkClick writes.
    qint64 &wert = column == SpalteOffen ? m_farben[row].offen : m_farben[row].erledigt;
    const QColor farbe = farbWaehler()(fromWinColor(wert), this);
    // A cancelled colour dialog returns an invalid colour; the entry then keeps its value.
    if (!farbe.isValid())
        return;
    wert = toWinColor(farbe);
    zeigeFarben(row);
}

void TWalColDlg::BtnOkClick()
{
    ProfileFile(WalListeDateien::FarbenDatei).write(WalListeFarben::Zeilen(m_farben));
    accept();
}
