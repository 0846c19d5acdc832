/*
 * Lists the contact persons of one company and returns the one double-clicked. The caller sets
 * KonId, Firma and, for a preselection, KopId before the dialog is shown, because the first show
 * event reads them. After Accepted, KopId holds the choice; after a cancel it is unchanged. A
 * hidden last column carries each person's id, which serves both to preselect and to choose.
 */
#include "KopAusDialog.h"

#include "Db.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TKopAusDlg::TKopAusDlg(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("KopAusDlg"));
    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    Sg1->setColumns({{.caption = " Name", .width = 150, .sort = SortStyle::None},
                     {.caption = " Abteilung", .width = 150, .sort = SortStyle::None},
                     {.caption = " Telefon", .width = 150, .sort = SortStyle::None},
                     {.caption = " Fax ", .width = 150, .sort = SortStyle::None},
                     {.caption = " EMail", .width = 200, .sort = SortStyle::None},
                     {.width = 0, .sort = SortStyle::None, .hidden = true}});
    InitGrid(Sg1);
    Sg1->setBanding(true);
    Sg1->setBandColor(QColor(0xE7, 0xEF, 0xF5));
    Sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(Sg1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) { waehlen(index.row()); });
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto *unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(abbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Sg1, 1);
    layout->addLayout(unten);
    TFmBldDlg::InitFormFont(this);
    resize(820, 300);
}

void TKopAusDlg::showEvent(QShowEvent *event)
{
    if (!m_geladen)
        laden();
    QDialog::showEvent(event);
}

void TKopAusDlg::laden()
{
    // Set first, so showing the dialog again keeps the list instead of querying it again.
    m_geladen = true;
    setWindowTitle(QStringLiteral("Liste aller bekannten Kontaktpersonen der Firma <%1>").arg(Firma));
    QList<GridRow> rows;
    for (const DbRow &r : m_db.rows("select Kop_Name, Kop_Abteilung, Kop_Tel, Kop_Fax, Kop_EMail, Kop_Id from KopDaten "
                                    "where Kop_KonId = ? order by Kop_Name, Kop_Id",
                                    {KonId}))
        rows << GridRow{r.at(0), r.at(1), r.at(2), r.at(3), r.at(4), r.at(5).toInt()};
    Sg1->setRows(rows);
    // A KopId of 0, or one that is not in this company's list, preselects nothing.
    const int row = KopId > 0 ? Sg1->findRow(ColKopId, KopId) : -1;
    if (row >= 0)
        Sg1->setCurrentRow(row);
}

// A row without a valid id leaves the dialog open and KopId untouched.
void TKopAusDlg::waehlen(int row)
{
    const int kopId = Sg1->value(row, ColKopId).toInt();
    if (row < 0 || kopId <= 0)
        return;
    KopId = kopId;
    accept();
}

void TKopAusDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int breite = Sg1->viewport()->width();
    // The first four columns get 30/200, or 15 %, of the width each and EMail the rest. At 790
    // pixels, 118.5 is cut to 118, which leaves 318. At 100 pixels only 40 would remain, so the
    // minimum of 50 applies.
    const int spalte = int(breite / 200.0 * 30);
    for (int c = ColName; c <= ColFax; ++c)
        Sg1->setColumnWidth(c, spalte);
    Sg1->setColumnWidth(ColEMail, qMax(50, breite - 4 * spalte));
}
