/*
 * Lists the storage locations by name, adds new ones and hands back the one chosen by double
 * click. laden fills the grid from the database, and the names in the grid are also what a new
 * name is checked against, so erfassen runs nameChanged after each reload; otherwise the button
 * and the text colour would still reflect the old list. A double click goes through waehlen, which
 * puts the id into AktLaoId and closes the dialog with accept.
 */
#include "LaoAusDialog.h"

#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "StockLocations.h"
#include "StockRules.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Must follow the order of the columns set in the constructor and of the fields in laden's select.
// The id column is hidden and has no width.
enum Column { ColBezeichnung, ColLaoId };
}

TLaoAusDlg::TLaoAusDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LaoAusDlg"));
    setWindowTitle(QStringLiteral("Lagerort auswählen....(Doppelklick)"));
    Sg = new ListGrid(this);
    Sg->setColumns({{.caption = " Bekannte Lagerorte", .sort = SortStyle::None},
                    {.width = 0, .sort = SortStyle::None, .hidden = true}});
    Sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sg->setSelectionMode(QAbstractItemView::SingleSelection);
    InitGrid(Sg);
    // The one column of names takes the grid's width.
    Sg->horizontalHeader()->setStretchLastSection(true);
    EdOrt = new QLineEdit(this);
    BtnErfassen = new QPushButton(QStringLiteral("Erfassen"), this);
    BtnErfassen->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Sg, 1);
    layout->addWidget(new QLabel(QStringLiteral("Neuer Lagerort"), this));
    layout->addWidget(EdOrt);
    layout->addWidget(BtnErfassen);
    // Typing and pasting with the mouse both change the text: one check for both.
    connect(EdOrt, &QLineEdit::textChanged, this, &TLaoAusDlg::nameChanged);
    connect(BtnErfassen, &QPushButton::clicked, this, &TLaoAusDlg::erfassen);
    connect(Sg, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) { waehlen(index.row()); });
    TFmBldDlg::InitFormFont(this);
    resize(300, 360);
    laden();
}

// The row is chosen on showing because a caller can set AktLaoId only once the dialog exists. Id
// 0, or an id the list does not hold, falls back to the first row; an empty list gets no current
// row.
void TLaoAusDlg::showEvent(QShowEvent *event)
{
    if (Sg->rowCount() > 0) {
        const int row = AktLaoId != 0 ? Sg->findRow(ColLaoId, AktLaoId) : -1;
        Sg->setCurrentRow(row >= 0 ? row : 0);
    }
    QDialog::showEvent(event);
}

void TLaoAusDlg::laden()
{
    QList<GridRow> rows;
    for (const DbRow &r : DM1->db().rows("select Lao_Bezeichnung, Lao_Id from LaoDaten order by Lao_Bezeichnung"))
        rows << GridRow{r.at(0), r.at(1)};
    Sg->setRows(rows);
}

QStringList TLaoAusDlg::names() const
{
    QStringList list;
    for (int r = 0; r < Sg->rowCount(); ++r)
        list << Sg->text(r, ColBezeichnung);
    return list;
}

void TLaoAusDlg::nameChanged()
{
    const bool duplicate = StockRules::isDuplicateName(names(), EdOrt->text());
    QPalette palette = EdOrt->palette();
    palette.setColor(QPalette::Text, duplicate ? Qt::red : Qt::black);
    EdOrt->setPalette(palette);
    BtnErfassen->setEnabled(StockRules::canAddLocation(names(), EdOrt->text()));
}

// After a success the field is emptied for the next name and the dialog stays open, so the new
// location still has to be chosen by double click. After a database error the typed text stays for
// another try.
void TLaoAusDlg::erfassen()
{
    const QString name = EdOrt->text();
    if (!StockRules::canAddLocation(names(), name))
        return;
    try {
        if (!StockLocations::addStorageLocation(DM1->db(), name)) {
            // Another workstation entered the name meanwhile: the list shows it now.
            laden();
            nameChanged();
            return;
        }
    } catch (const DbError &) {
        showMessage(Message{MessAlgText(3), MsgType::Error, MsgButton::Ok, MsgPlacement::Standard, this});
        return;
    }
    EdOrt->clear();
    laden();
    nameChanged();
}

void TLaoAusDlg::waehlen(int row)
{
    if (row < 0 || row >= Sg->rowCount())
        return;
    AktLaoId = Sg->value(row, ColLaoId).toInt();
    accept();
}
