/*
 * Lets the user pick a year and tick and drag the columns of the maintenance list. The constructor
 * fills the grid from the stored column profile, and each toggled tick decides again whether the
 * choice can be accepted. Accepting checks the choice once more, writes the ticked codes in grid
 * order and leaves the year in Jahr for the caller.
 */
#include "WalFLstDialog.h"

#include "Clock.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "ProfileFile.h"
#include "WalListe.h"
#include "WinColor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int ErstesJahr = 1990;
constexpr int SpalteHaken = 0;
constexpr int SpalteCode = 2;

} // namespace

TWalFLstDlg::TWalFLstDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WalFLstDlg"));
    setWindowTitle(QStringLiteral("Filter Wartungsliste"));

    CB0 = new QComboBox(this);
    CB0->setObjectName(QStringLiteral("CB0"));
    // The list grows with the clock: its last entry is the current year.
    for (int jahr = ErstesJahr; jahr <= Clock::today().year(); ++jahr)
        CB0->addItem(QString::number(jahr), jahr);

    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    InitGrid(Sg1);
    Sg1->setBandColor(fromWinColor(16117735));
    Sg1->setColumns({{.caption = QString(), .width = 48, .kind = CellKind::Check, .sort = SortStyle::None,
                      .alignment = Qt::AlignCenter},
                     {.caption = QString(), .width = 200, .sort = SortStyle::None},
                     {.caption = QString(), .sort = SortStyle::None, .hidden = true}});
    // The list of columns speaks for itself; it has no header row.
    Sg1->setHeaderRowHeight(0, 0);
    Sg1->setRowDragEnabled(true);
    Sg1->setMinimumSize(260, 170);
    QList<GridRow> zeilen;
    // The hidden third cell carries the column code, so a row keeps its code wherever it is
    // dragged.
    for (const auto &[code, gezeigt] : WalListeDateien::Auswahl(ProfileFile(WalListeDateien::SpaltenDatei).read()))
        zeilen << GridRow{gezeigt, WalListeSpalte::name(code), code};
    Sg1->setRows(zeilen);
    connect(Sg1, &ListGrid::checkToggled, this, &TWalFLstDlg::pruefe);

    BtnOk = new QPushButton(QStringLiteral("Übernehmen"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    connect(BtnOk, &QPushButton::clicked, this, &TWalFLstDlg::BtnOkClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    auto *jahrZeile = new QHBoxLayout;
    jahrZeile->addWidget(new QLabel(QStringLiteral("Jahr"), this));
    jahrZeile->addWidget(CB0, 1);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(BtnOk);
    knoepfe->addWidget(BtnAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(jahrZeile);
    layout->addWidget(Sg1, 1);
    layout->addLayout(knoepfe);
    // Runs last because it needs the button, the year box and the filled grid.
    pruefe();
}

void TWalFLstDlg::setJahr(int jahr)
{
    Jahr = jahr;
    const int i = CB0->findData(jahr);
    // A year outside the list selects the newest one: 0 is not found, so the last entry is taken.
    // Jahr still holds the requested value until the dialog is accepted.
    CB0->setCurrentIndex(i >= 0 ? i : CB0->count() - 1);
}

QList<int> TWalFLstDlg::gewaehlteSpalten() const
{
    QList<int> codes;
    // Walks the rows from top to bottom, so dragging a row changes the order that is written.
    for (int r = 0; r < Sg1->rowCount(); ++r)
        if (Sg1->isChecked(r, SpalteHaken))
            codes << Sg1->value(r, SpalteCode).toInt();
    return codes;
}

void TWalFLstDlg::pruefe()
{
    BtnOk->setEnabled(!gewaehlteSpalten().isEmpty() && CB0->currentIndex() >= 0);
}

void TWalFLstDlg::BtnOkClick()
{
    // Everything is checked before the profile is written, so a refused choice leaves it.
    const QList<int> codes = gewaehlteSpalten();
    bool ok = false;
    // The year is read from the shown text and must also be an entry of the list.
    const int jahr = CB0->currentText().toInt(&ok);
    if (codes.isEmpty() || !ok || CB0->findData(jahr) < 0)
        return;
    QStringList zeilen;
    for (int code : codes)
        zeilen << QString::number(code);
    ProfileFile(WalListeDateien::SpaltenDatei).write(zeilen);
    // Set before accept, so the caller finds the chosen year as soon as the dialog closes.
    Jahr = jahr;
    accept();
}
