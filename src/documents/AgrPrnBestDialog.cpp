/*
 * Lets the user pick equipment types found below one item and sends the items of the picked types
 * to the print dialog. The constructor takes the item from the first entry of the list it is given
 * and shows its path; the branch below is read when the dialog is first shown. From then on
 * m_auswahl holds the ticks and counts, while the grid is a picture of it that is rebuilt or
 * corrected after a change. Printing passes the chosen ids through the shared list PrnLbDlg->LB0,
 * which must be filled before the print dialog runs.
 */
#include "AgrPrnBestDialog.h"

#include "Db.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "PrnLbDialog.h"
#include "ThemeIcons.h"
#include "TreePrintDialogs.h"
#include "VarGlobal.h"
#include "WorkArea.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor Hell(0xF5, 0xEF, 0xE7);
const QColor Grau(0x80, 0x80, 0x80);

} // namespace

TAgrPrnBestDlg::TAgrPrnBestDlg(Db &db, const QStringList &LB0, QWidget *parent)
    : QDialog(parent), SgAgr(new ListGrid(this)), SgAtp(new ListGrid(this)), EdAnzahl(new QLineEdit(this)),
      BtnExport(new QPushButton(QStringLiteral("Drucken"), this)), m_db(db)
{
    setObjectName(QStringLiteral("AgrPrnBestDlg"));
    setWindowTitle(QStringLiteral("Drucken von Informationen (Bestehend aus)"));
    setWindowIcon(parent ? parent->windowIcon() : moduleIcon(AktModul));
    SgAgr->setObjectName(QStringLiteral("SgAgr"));
    SgAtp->setObjectName(QStringLiteral("SgAtp"));
    EdAnzahl->setObjectName(QStringLiteral("EdAnzahl"));
    BtnExport->setObjectName(QStringLiteral("BtnExport"));

    SgAgr->setColumns({{.caption = {}, .width = 40, .kind = CellKind::Image, .alignment = Qt::AlignCenter},
                       {.caption = {}, .width = 500},
                       {.hidden = true}});
    InitGrid(SgAgr);
    SgAgr->setSelectionMode(QAbstractItemView::NoSelection);
    SgAgr->setFocusPolicy(Qt::NoFocus);
    SgAgr->horizontalHeader()->setStretchLastSection(false);
    SgAgr->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    SgAgr->setStyleSheet(QStringLiteral("QTableView { background: %1; }").arg(Hell.name()));
    // Without FmBldDlg there is no image list to borrow, and the item is shown by its path alone.
    if (FmBldDlg)
        SgAgr->setImages(FmBldDlg->IL1.images);
    SgAgr->setFixedHeight(2 * 27 + 2 * SgAgr->frameWidth());

    // The columns stand in the order of TypSpalte, and typenZeigen() fills its rows in the same
    // order. The two hidden ones carry the type id and the mark of a grouping type.
    SgAtp->setColumns({{.caption = QStringLiteral("Anwahl"), .width = 60, .kind = CellKind::Check,
                        .sort = SortStyle::None, .alignment = Qt::AlignCenter},
                       {.caption = QStringLiteral(" Aggregatetyp"), .width = 300},
                       {.caption = QStringLiteral("Anz. Aggregate"), .width = 120, .sort = SortStyle::Number,
                        .alignment = Qt::AlignCenter},
                       {.hidden = true},
                       {.hidden = true}});
    InitGrid(SgAtp);
    SgAtp->setBanding(true);
    SgAtp->setBandColor(Hell);
    SgAtp->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    connect(SgAtp, &ListGrid::checkToggled, this, &TAgrPrnBestDlg::typGeklickt);
    auto *menu = new QMenu(this);
    menu->addAction(QStringLiteral("Alle Artikeltypen auswählen"), this, [this] { alleTypen(true); });
    menu->addAction(QStringLiteral("Alle Artikeltypen abwählen"), this, [this] { alleTypen(false); });
    SgAtp->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SgAtp, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &pos) { menu->popup(SgAtp->viewport()->mapToGlobal(pos)); });

    EdAnzahl->setReadOnly(true);
    EdAnzahl->setText(QStringLiteral("0"));
    EdAnzahl->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(Hell.name()));
    EdAnzahl->setMaximumWidth(120);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnExport, &QPushButton::clicked, this, &TAgrPrnBestDlg::BtnExportClick);
    // Nothing is chosen before the branch is read; AuswahlZaehlen() enables the button once the
    // count is not 0.
    BtnExport->setEnabled(false);

    auto *unten = new QHBoxLayout;
    auto *anzahl = new QFormLayout;
    anzahl->addRow(QStringLiteral("Ausgewählte Objekte: "), EdAnzahl);
    unten->addLayout(anzahl);
    unten->addStretch();
    unten->addWidget(BtnExport);
    unten->addWidget(abbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SgAgr);
    layout->addWidget(SgAtp, 1);
    layout->addLayout(unten);
    TFmBldDlg::InitFormFont(this);
    resize(560, 480);
    // Centring is done only when the dialog fits into the work area both ways.
    if (MdiRechts - MdiLinks > width() && MdiUnten - MdiOben > height())
        centreInWorkArea(this, 2);

    bool ok = false;
    // An empty list yields an empty string here, which does not convert, so AgrId becomes -1 just
    // as for text that is no number. PfadAnzeigen() then leaves the path empty.
    const int id = LB0.value(0).trimmed().toInt(&ok);
    AgrId = ok ? id : -1;
    // The single row has to exist before PfadAnzeigen() writes into its first two cells.
    SgAgr->setRows({GridRow{QVariant(), QString(), AgrId}});
    PfadAnzeigen();
}

// Reading is tied to the first showing only. Later show events keep the list and the ticks the
// user has set.
void TAgrPrnBestDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_geladen)
        return;
    BaumLaden();
    SgAtp->setFocus();
}

// Climbs from the item to the root by Agr_ParentId and puts each name in front of the ones found
// before. Item 7 "Pumpe" with parent 3 "Halle", which has no parent, gives "Halle\Pumpe".
void TAgrPrnBestDlg::PfadAnzeigen()
{
    QStringList pfad;
    QSet<int> gesehen;
    int id = AgrId;
    // The set of visited ids ends the climb when parents form a ring, which would otherwise never
    // reach a null parent.
    while (id >= 0 && !gesehen.contains(id)) {
        gesehen.insert(id);
        const auto r = m_db.row("select Agr_Bezeichnung, Agr_ParentId from AgrDaten where Agr_Id = ?", {id});
        if (!r)
            break;
        pfad.prepend(r->at(0).toString());
        id = r->at(1).isNull() ? -1 : r->at(1).toInt();
    }
    SgAgr->setValue(0, 1, pfad.join(QLatin1Char('\\')));
    // The outer join keeps an item that has no type; its icon is then null and the image cell
    // stays empty.
    const QVariant icon = m_db.value("select t.Atp_Icon from AgrDaten a left outer join AtpDaten t on a.Agr_AtpId = t.Atp_Id "
                                     "where a.Agr_Id = ?",
                                     {AgrId});
    SgAgr->setValue(0, 0, icon.isNull() ? QVariant() : icon);
}

// Calling this again reads the branch anew and replaces the whole grid. The selection must be
// loaded before the rows and the count are taken from it.
void TAgrPrnBestDlg::BaumLaden()
{
    m_geladen = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_auswahl.laden(m_db, AgrId);
    QApplication::restoreOverrideCursor();
    typenZeigen();
    AuswahlZaehlen();
}

void TAgrPrnBestDlg::typenZeigen()
{
    QList<GridRow> rows;
    for (const BestehendAusAuswahl::Typ &t : m_auswahl.typen()) {
        GridRow row{t.gewaehlt, t.name, t.anzahl, t.atpId, t.ebene ? QStringLiteral("Ebene") : QString()};
        // Only the three visible cells are greyed, so a type that cannot be ticked is recognisable
        // as such.
        if (t.ebene)
            for (int c = Anwahl; c <= Anzahl; ++c)
                row.styles.insert(c, CellStyle{.foreground = Grau});
        rows << row;
    }
    SgAtp->setRows(rows);
}

void TAgrPrnBestDlg::typGeklickt(int row, int column, bool checked)
{
    if (column != Anwahl)
        return;
    // The type is found by its hidden id, because sorting the grid separates the row number from
    // the position in m_auswahl.
    const int atpId = SgAtp->value(row, Id).toInt();
    for (BestehendAusAuswahl::Typ &t : m_auswahl.typen())
        if (t.atpId == atpId) {
            // A grouping type carries no items of its own to print.
            t.gewaehlt = checked && !t.ebene;
            // The grid has already drawn the tick when this is called, so it is taken back to
            // match the selection.
            if (t.ebene && checked)
                SgAtp->setValue(row, Anwahl, false);
        }
    AuswahlZaehlen();
}

// The grid is rebuilt from the selection afterwards, so that the ticks shown are the ones that
// m_auswahl really accepted.
void TAgrPrnBestDlg::alleTypen(bool waehlen)
{
    m_auswahl.alleWaehlen(waehlen);
    typenZeigen();
    AuswahlZaehlen();
}

void TAgrPrnBestDlg::AuswahlZaehlen()
{
    const int anzahl = m_auswahl.anzahl();
    EdAnzahl->setText(QString::number(anzahl));
    BtnExport->setEnabled(anzahl != 0);
}

void TAgrPrnBestDlg::BtnExportClick()
{
    const QList<int> ids = m_auswahl.gewaehlteAggregate();
    // The list is shared, so entries of an earlier print have to go first. Items 12 and 40 are
    // then handed over as the strings "12" and "40".
    PrnLbDlg->LB0.clear();
    for (int id : ids)
        PrnLbDlg->LB0 << QString::number(id);
    // Shows the number of ids actually handed over, in place of the count from AuswahlZaehlen().
    EdAnzahl->setText(QString::number(ids.size()));
    TPrinterAgrBestDlg dialog(m_db, this);
    dialog.adjustSize();
    if (MdiRechts - MdiLinks > dialog.width())
        centreInWorkArea(&dialog, 3);
    dialog.exec();
}
