/*
 * Asks how a delivered quantity is spread over the locations that hold the article, and hands the
 * parts back without booking them. The caller sets ArtId and Anzahl before showing the dialog,
 * because the first show fills the texts and the grid from them. Each edit reads the whole
 * quantity column again to decide whether the button is enabled. The button checks the same rule
 * once more, writes Verteilung and accepts; any other way out ends in a message.
 */
#include "LagZuwDialog.h"

#include "DBVexaProf.h"
#include "DialogDefaults.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "Messages.h"
#include "StockRules.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TLagZuwDlg::TLagZuwDlg(const QList<SpreadLocation> &locations, QWidget *parent)
    : QDialog(parent), m_locations(locations)
{
    setObjectName(QStringLiteral("LagZuwDlg"));
    setWindowTitle(QStringLiteral("Artikel den Lagerorten zuweisen"));
    M1 = new QLabel(this);
    M1->setWordWrap(true);
    M2 = new QLabel(this);
    M2->setWordWrap(true);
    Sg = new ListGrid(this);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The order follows the enum Column, by which the cells are read back. The hidden last column
    // carries the location row's id into the answer.
    Sg->setColumns({{.caption = " Lagerort", .width = 200, .sort = SortStyle::None},
                    {.caption = " Bestand", .width = 100, .sort = SortStyle::None, .alignment = right},
                    {.caption = "Einbuchen", .width = 100, .sort = SortStyle::None, .alignment = right,
                     .decimals = 2, .editable = true, .range = [] { return ValueRanges::bestand(QStringLiteral("Einbuchen")); }},
                    {.width = 0, .sort = SortStyle::None, .hidden = true}});
    InitGrid(Sg);
    // The quantities to book take the rest of the grid's width.
    Sg->horizontalHeader()->setStretchLastSection(true);
    BtnUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), this);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(BtnUebernehmen, &QPushButton::clicked, this, &TLagZuwDlg::uebernehmen);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(&Sg->rows(), &ListGridModel::cellEdited, this,
            [this] { BtnUebernehmen->setEnabled(DeliveryRules::spreadComplete(parts(), Anzahl)); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(abbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(M1);
    layout->addWidget(M2);
    layout->addWidget(Sg, 1);
    layout->addLayout(buttons);
    // Return ends a quantity's edit; only the button books.
    bookOnlyByButton(this);
    TFmBldDlg::InitFormFont(this);
    resize(460, 320);
}

void TLagZuwDlg::showEvent(QShowEvent *event)
{
    // A second show keeps what the user has already typed.
    if (!m_filled)
        fill();
    QDialog::showEvent(event);
}

void TLagZuwDlg::fill()
{
    m_filled = true;
    M1->setText(QStringLiteral("Der untenstehende Artikel ist an mehrerer Lagerorten eingelagert. Sie müssen "
                               "entscheiden wo die <%1> Einheiten eingelagert werden sollen!")
                    .arg(QLocale().toString(Anzahl)));
    // The inner join gives no row for an article without its LkaDaten entry; the second text then
    // stays empty.
    const auto art = DM1->db().row("select Lka_Bezeichnung, Art_Bezeichnung, Art_TechBez from ArtDaten "
                                   "join LkaDaten on Art_LkaId = Lka_Id where Art_Id = ?",
                                   {ArtId});
    M2->setText(art ? QStringList{art->at(0).toString(), art->at(1).toString(), art->at(2).toString()}.join(", ")
                    : QString());
    QList<GridRow> rows;
    // The whole quantity is proposed for the first location: 10 units over three locations start
    // as 10, empty, empty.
    for (const SpreadLocation &l : std::as_const(m_locations))
        rows << GridRow{u' ' + l.lagerort, StockRules::quantityText(l.bestand),
                        rows.isEmpty() ? QVariant(Anzahl) : QVariant(), l.lasId};
    Sg->setRows(rows);
    // The quantity to book is what the user types at once.
    if (Sg->rowCount() > 0)
        Sg->setCurrentIndex(Sg->model()->index(0, ColEinbuchen));
    Sg->setFocus();
    // The proposal is judged by the same rule as a typed quantity.
    BtnUebernehmen->setEnabled(DeliveryRules::spreadComplete(parts(), Anzahl));
}

// One entry per grid row, in row order, so an index here is also a row number. A text that gives
// no quantity becomes -1, which keeps it apart from a real 0.
QList<double> TLagZuwDlg::parts() const
{
    QList<double> list;
    for (int r = 0; r < Sg->rowCount(); ++r)
        list << StockRules::parseQuantity(Sg->text(r, ColEinbuchen)).value_or(-1);
    return list;
}

void TLagZuwDlg::uebernehmen()
{
    const QList<double> p = parts();
    // The method is public and can be called without the button, so the enabled state alone is not
    // enough.
    if (!DeliveryRules::spreadComplete(p, Anzahl))
        return;
    Verteilung.clear();
    // The columns cannot be sorted, so row r is still location r of m_locations. Parts of 0 are
    // left out.
    for (int r = 0; r < p.size(); ++r)
        if (p[r] > 0)
            Verteilung << SpreadPart{Sg->value(r, ColLasId).toInt(), p[r], m_locations.value(r).lagerort};
    accept();
}

// QDialog sends accept and reject through here, so the button "Abbrechen", Escape and closing the
// window all show the message before the dialog ends.
void TLagZuwDlg::done(int result)
{
    if (result != Accepted)
        showMessage(Message{MessArtText(41), MsgType::Error, MsgButton::Ok, MsgPlacement::Standard, this});
    QDialog::done(result);
}
