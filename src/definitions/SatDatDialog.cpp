/*
 * Edits a template's title and picks its equipment type from a grid. The constructor loads the
 * types; the caller then sets AtpId and the title, and showEvent selects the matching row.
 * Accepting copies the selected row's id back to AtpId, while cancelling leaves AtpId as it was.
 * The class only reads from the database, so storing the result is up to the caller.
 */
#include "SatDatDialog.h"

#include "Db.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "WinColor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum Column { ColIcon, ColTyp, ColId };
}

TSatDatDlg::TSatDatDlg(Db &db, QWidget *parent) : QDialog(parent, Qt::Tool), m_db(db)
{
    setWindowTitle(QStringLiteral("Daten der Vorlage berabeiten"));
    auto *layout = new QVBoxLayout(this);
    auto *titel = new QGroupBox(QStringLiteral("Titel"), this);
    auto *titelLayout = new QHBoxLayout(titel);
    titelLayout->addWidget(new QLabel(QStringLiteral("Vorlagentitel:"), titel));
    EdTitel = new QLineEdit(titel);
    EdTitel->setMaxLength(50);
    titelLayout->addWidget(EdTitel, 1);
    layout->addWidget(titel);
    auto *typ = new QGroupBox(QStringLiteral("Aggregatetyp"), this);
    auto *typLayout = new QVBoxLayout(typ);
    SgAtp = new ListGrid(typ);
    // The order must match the Column enum. The last column has no width and carries the Atp_Id
    // that findRow and accept use.
    SgAtp->setColumns({{"Icon", 60, {}, CellKind::Image, SortStyle::None, Qt::AlignCenter},
                       {" Aggregatetyp", 300, {}, CellKind::Text, SortStyle::None},
                       {{}, 0, {}, CellKind::Text, SortStyle::None, Qt::AlignLeft, -1, true}});
    if (FmBldDlg)
        SgAtp->setImages(FmBldDlg->IlAtpTree.images);
    InitGrid(SgAtp);
    SgAtp->setHeaderRowHeight(0, 26);
    SgAtp->setBanding(true);
    SgAtp->setBandColor(fromWinColor(16117735));
    SgAtp->setSelectionMode(QAbstractItemView::SingleSelection);
    SgAtp->setMinimumSize(380, 300);
    typLayout->addWidget(SgAtp);
    layout->addWidget(typ, 1);
    auto *buttons = new QHBoxLayout;
    BtnSpeichern = new QPushButton(QStringLiteral("Speichern und schliessen"), this);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(BtnSpeichern, &QPushButton::clicked, this, &TSatDatDlg::accept);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(BtnSpeichern);
    buttons->addWidget(abbrechen);
    layout->addLayout(buttons);
    connect(EdTitel, &QLineEdit::textChanged, this, [this](const QString &t) { BtnSpeichern->setEnabled(!t.isEmpty()); });
    // textChanged reports only changes, so the empty start state is set by hand; setTitle with a
    // text enables the button.
    BtnSpeichern->setEnabled(false);
    TFmBldDlg::InitFormFont(this);
    LadeTypen();
}

QString TSatDatDlg::title() const
{
    return EdTitel->text();
}

void TSatDatDlg::setTitle(const QString &title)
{
    EdTitel->setText(title);
}

void TSatDatDlg::LadeTypen()
{
    QList<GridRow> rows;
    // Its id -1 equals AtpId's default. The row also guarantees that row 0 exists for showEvent to
    // fall back on.
    rows << GridRow{QVariant(), QStringLiteral("* kein Aggregattyp"), -1};
    // Atp_Icon counts from StartImage within the image list: icon 4 with a start of 20 shows image
    // 24. A null icon leaves the cell empty.
    const int start = FmBldDlg ? FmBldDlg->StartImage : 0;
    for (const DbRow &r : m_db.rows("select Atp_Id, Atp_Bezeichnung, Atp_Icon from AtpDaten order by Atp_Bezeichnung"))
        rows << GridRow{r.value("Atp_Icon").isNull() ? QVariant() : QVariant(r.value("Atp_Icon").toInt() + start),
                        r.value("Atp_Bezeichnung").toString(), r.value("Atp_Id").toInt()};
    SgAtp->setRows(rows);
}

void TSatDatDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const int row = SgAtp->findRow(ColId, AtpId);
    // An AtpId that is not in the list falls back to row 0, so saving then yields -1.
    SgAtp->setCurrentRow(row < 0 ? 0 : row);
    EdTitel->setFocus();
}

void TSatDatDlg::accept()
{
    const int row = SgAtp->currentRow();
    AtpId = row < 0 ? -1 : SgAtp->value(row, ColId).toInt();
    QDialog::accept();
}
