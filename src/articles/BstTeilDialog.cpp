/*
 * Shows the lines of one order, takes the delivered quantities and dates and hands the increases
 * over for booking. BstNr, BstNummer and Titel must be set before the first showing, because that
 * is when laden reads the order. laden fills m_stored and the grid in the same sequence, and
 * updateRow and enteredLines rely on row n meaning the same line in both. speichern checks the
 * entries, asks its questions and only then has DeliveryReceipt write; on success Status holds the
 * order's new status and the dialog is accepted.
 */
#include "BstTeilDialog.h"

#include "Clock.h"
#include "DBVexaProf.h"
#include "DialogDefaults.h"
#include "DateText.h"
#include "DmArtDb.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "LagZuwDialog.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "MessageCatalog.h"
#include "NumberInput.h"
#include "Messages.h"
#include "Money.h"
#include "PurchaseOrders.h"
#include "StockRules.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPixmap stateImage(const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::darkGray);
    painter.drawEllipse(2, 2, 12, 12);
    return pixmap;
}

QString quantity(double value)
{
    return StockRules::quantityText(value) + u' ';
}

} // namespace

TBstTeilDlg::TBstTeilDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BstTeilDlg"));
    Sg1 = new ListGrid(this);
    const auto centred = Qt::AlignCenter;
    // The sequence must match the Column enum, which addresses the cells everywhere else, and the
    // GridRow built in laden. The last two columns are hidden and carry the price and the Bat_Id.
    Sg1->setColumns({{.caption = "Bestellt", .width = 64, .sort = SortStyle::None, .alignment = centred},
                     {.caption = "Einheit", .width = 64, .sort = SortStyle::None, .alignment = centred},
                     {.caption = "Status", .width = 64, .kind = CellKind::Image, .sort = SortStyle::None,
                      .alignment = centred},
                     {.caption = "Geliefert", .width = 64, .sort = SortStyle::None, .alignment = centred,
                      .decimals = 2, .editable = true, .range = [] { return ValueRanges::bestand(QStringLiteral("Geliefert")); }},
                     {.caption = "Lieferdatum", .width = 100, .sort = SortStyle::None, .alignment = centred,
                      .editable = true, .dates = true},
                     {.caption = "Stk./Einh.", .width = 84, .sort = SortStyle::None, .alignment = centred},
                     {.caption = "Artikelbezeichnung / Nr. / Typ", .width = 240, .sort = SortStyle::None},
                     {.caption = "Bestellnummer", .width = 120, .sort = SortStyle::None},
                     {.caption = "Lieferzeit", .width = 120, .sort = SortStyle::None, .alignment = centred},
                     {.width = 0, .sort = SortStyle::None, .hidden = true},
                     {.width = 0, .sort = SortStyle::None, .hidden = true}});
    // The position in this list is the number DeliveryRules::lineState returns: 0 grey for nothing
    // delivered, 1 orange for a part, 2 green for complete. Changing one side means changing the
    // other.
    Sg1->setImages({stateImage(Qt::lightGray), stateImage(QColor(0xFF, 0xA5, 0x00)), stateImage(Qt::green)});
    InitGrid(Sg1);
    // The article's name takes the rest of the grid's width.
    Sg1->horizontalHeader()->setSectionResizeMode(ColBezeichnung, QHeaderView::Stretch);
    Sg1->setDefaultRowHeight(BstRegeln::ZweiZeilen);
    connect(&Sg1->rows(), &ListGridModel::cellEdited, this, [this](int row, int, const QVariant &) { updateRow(row); });
    PmDatum = new QAction(QStringLiteral("aktuelles Datum eintragen"), Sg1);
    Sg1->addAction(PmDatum);
    Sg1->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(PmDatum, &QAction::triggered, this, &TBstTeilDlg::datumEintragen);
    // The date entry is offered only while the current cell is in the delivery date column;
    // datumEintragen checks the column again before it writes.
    connect(Sg1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { PmDatum->setVisible(current.column() == ColLieferdatum); });
    PSumme = new QLabel(this);
    BtnSpeichern = new QPushButton(QStringLiteral("Speichern und schliessen"), this);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(BtnSpeichern, &QPushButton::clicked, this, &TBstTeilDlg::speichern);
    // Return ends a cell's edit; only the button books the delivery.
    bookOnlyByButton(this);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Bestellsumme:"), this));
    bottom->addWidget(PSumme);
    bottom->addStretch();
    bottom->addWidget(BtnSpeichern);
    bottom->addWidget(abbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Sg1, 1);
    layout->addLayout(bottom);
    TFmBldDlg::InitFormFont(this);
    resize(900, 400);
}

void TBstTeilDlg::showEvent(QShowEvent *event)
{
    // Qt also sends show events when a window comes back from being hidden or minimised. Loading
    // just once keeps the quantities typed so far from being replaced by the stored ones.
    if (!m_loaded)
        laden();
    QDialog::showEvent(event);
}

void TBstTeilDlg::laden()
{
    m_loaded = true;
    setWindowTitle(QStringLiteral("Bestellung %1 bearbeiten").arg(Titel));
    m_stored.clear();
    QList<GridRow> rows;
    Money summe;
    for (const DbRow &r : DM1->db().rows(
             "select Bat_Id, Bat_ArtId, Bat_Anzahl, Bat_ArtEinheit, Bat_Geliefert, Bat_LDatum, Bat_ArtBezeichnung, "
             "Bat_ArtBstNummer, Bat_ArtLieferzeit, Bat_ArtPreis from BatDaten where Bat_BstId = ? "
             "order by Bat_ArtBezeichnung",
             {BstNr})) {
        DeliveryLine line;
        line.batId = r.at(0).toInt();
        line.artId = r.at(1).toInt();
        line.bestellt = r.at(2).toDouble();
        line.geliefert = r.at(4).toDouble();
        m_stored << line;
        const QString lieferzeit = r.at(8).toString();
        const QDate datum = r.at(5).toDate();
        // Dates and delivery times are made presentable here: an invalid date becomes an empty
        // cell, and a delivery time that is empty or "0" shows "--", while "14" shows "14 Tage".
        rows << GridRow{quantity(line.bestellt),
                        r.at(3),
                        DeliveryRules::lineState(line.bestellt, line.geliefert),
                        line.geliefert,
                        datum.isValid() ? QVariant(datum) : QVariant(),
                        r.at(3),
                        BstRegeln::bezeichnungText(r.at(6).toString()),
                        r.at(7),
                        lieferzeit.isEmpty() || lieferzeit == u'0' ? QStringLiteral("--") : lieferzeit + " Tage",
                        r.at(9),
                        line.batId};
        // The total is built from the ordered quantity, not the delivered one, so entering a
        // delivery does not change it: 3 ordered at 2.50 add 7.50 even if just 1 has arrived.
        summe += Money::product(line.bestellt, r.at(9).toDouble());
    }
    Sg1->setRows(rows);
    for (int row = 0; row < Sg1->rowCount(); ++row)
        updateRow(row);
    PSumme->setText(summe.currencyText() + u' ');
    if (Sg1->rowCount() > 0)
        Sg1->setCurrentIndex(Sg1->model()->index(0, ColGeliefert));
    Sg1->setFocus();
}

// Derives the state image and the text colour from what the quantity cell shows now, both after
// loading and after each cell edit. With 10 ordered, 4 gives state 1 in black and 12 gives state 2
// in red. A text that is not a number counts as 0 for this display, whereas enteredLines falls
// back to the loaded quantity. The colour stops before ColPreis because the columns from there on
// are hidden.
void TBstTeilDlg::updateRow(int row)
{
    if (row < 0 || row >= m_stored.size())
        return;
    const double bestellt = m_stored[row].bestellt;
    const double geliefert = StockRules::parseQuantity(Sg1->text(row, ColGeliefert)).value_or(0);
    Sg1->setValue(row, ColStatus, DeliveryRules::lineState(bestellt, geliefert));
    const QColor font = geliefert > bestellt ? QColor(Qt::red) : QColor(Qt::black);
    for (int c = 0; c < ColPreis; ++c)
        Sg1->setCellStyle(row, c, CellStyle{{}, font});
}

void TBstTeilDlg::datumEintragen()
{
    const int row = Sg1->currentRow();
    if (row >= 0 && Sg1->currentIndex().column() == ColLieferdatum)
        Sg1->setValue(row, ColLieferdatum, Clock::today());
}

// Each result starts as a copy of the loaded line, so geliefert keeps the quantity from loading
// and eingegeben carries the one from the grid. Their difference is what the user has added, and
// both later questions and the booking depend on having the two side by side.
QList<DeliveryLine> TBstTeilDlg::enteredLines() const
{
    QList<DeliveryLine> lines;
    for (int row = 0; row < m_stored.size(); ++row) {
        DeliveryLine line = m_stored[row];
        // A quantity that is not a number changes nothing.
        line.eingegeben = StockRules::parseQuantity(Sg1->text(row, ColGeliefert)).value_or(line.geliefert);
        // Leaving the date out is allowed: DeliveryReceipt::save then decides by whether the line
        // is complete.
        line.datum = DateText::readDate(Sg1->text(row, ColLieferdatum));
        lines << line;
    }
    return lines;
}

void TBstTeilDlg::speichern()
{
    // An edit still open in a cell has to be committed before enteredLines reads the grid's texts.
    // If that fails, saving stops here with nothing written.
    if (!NumberInput::commitEdited(this))
        return;
    BtnSpeichern->setFocus();
    QList<DeliveryLine> lines = enteredLines();
    if (const QString refusal = DeliveryRules::refusal(lines); !refusal.isEmpty()) {
        showMessage(Message{refusal, MsgType::Error, MsgButton::Ok, MsgPlacement::Standard, this});
        return;
    }
    // Asked once for the whole order, not per line, when a quantity newly goes beyond what was
    // ordered. Anything but Yes returns to the grid with the entries intact.
    if (DeliveryRules::needsConfirmation(lines) &&
        showMessage(Message{MessArtText(40), MsgType::Error, MsgButton::Yes | MsgButton::No, MsgPlacement::Standard,
                            this}) != MsgButton::Yes)
        return;
    DeliveryReceipt receipt(DM1->db(), BstNr, BstNummer);
    // Every question is answered before the delivery is written: no transaction waits for
    // the user.
    QHash<int, QList<SpreadPart>> spreads;
    for (DeliveryLine &line : lines) {
        // Only what was added since loading needs a storage location: 4 loaded and 10 entered
        // leave 6 to spread. Unchanged and lowered quantities are passed over here.
        const double d = line.eingegeben - line.geliefert;
        if (d <= 0)
            continue;
        const QList<SpreadLocation> locations = receipt.locations(line.artId);
        // With fewer than two locations there is nothing to choose. The line then has no entry in
        // spreads, and DeliveryReceipt::book takes the first location itself, if there is one.
        if (locations.size() < 2)
            continue;
        TLagZuwDlg spread(locations, this);
        spread.Anzahl = d;
        spread.ArtId = line.artId;
        spread.BstNummer = BstNummer;
        // The spread is stored under the Bat_Id, the key save looks it up by. Cancelling the
        // spread withdraws this line's increase alone, by setting it back to the loaded quantity;
        // the remaining lines are still asked about and saved.
        if (spread.exec() == QDialog::Accepted)
            spreads.insert(line.batId, spread.Verteilung);
        else
            line.eingegeben = line.geliefert;
    }
    // save throws DbError for its own refusals too, such as a storage location that has gone, so
    // the text of the exception is meant for the user. The dialog stays open with the entries in
    // place.
    try {
        Status = receipt.save(lines, spreads);
    } catch (const DbError &e) {
        showMessage(Message{MessAlgText(3) + QStringLiteral("\r") + QString::fromUtf8(e.what()), MsgType::Error,
                            MsgButton::Ok, MsgPlacement::Standard, this});
        return;
    }
    // DBArt can be null, so the refresh is conditional. The queries are refreshed after the save
    // so that they can pick up the new stock and status, and the order is located again last.
    if (DBArt) {
        DBArt->IBQLag.refresh();
        DBArt->IBQBst.refresh();
        DBArt->locateOrder(BstNr);
    }
    accept();
}
