/*
 * Edits the quantities of one order over the article list of its supplier. The first showing loads
 * the lines into `m_zeilen` and fills the grid from them, row for row. From then on `zeilen()` is
 * the one way back from grid to data: it lays the typed quantities over the loaded lines, and the
 * totals, the range check and the save all use its result. The caller sets `BstNr`, `KonId` and
 * `Titel` before it shows the dialog, and reads the order's lines anew when it was accepted.
 */
#include "BstAusDialog.h"

#include "NumberFormat.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "NumberInput.h"
#include "StockRules.h"
#include "VarGlobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

const QString Leer = QStringLiteral("--");

QString zahl(double wert)
{
    // The trailing space keeps right-aligned figures off the edge of the cell.
    return formatZahl(wert, 2) + u' ';
}

QString zahlOderLeer(const std::optional<double> &wert)
{
    return wert ? zahl(*wert) : Leer;
}

QString geld(const Money &wert)
{
    return wert.currencyText() + u' ';
}

} // namespace

TBstAusDlg::TBstAusDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BstAusDlg"));
    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    const auto rechts = Qt::AlignRight | Qt::AlignVCenter;
    const auto mitte = Qt::AlignCenter;
    const GridColumn versteckt{.width = 0, .sort = SortStyle::None, .hidden = true};
    // The columns stand in the order of the enum `Column`, and `laden` fills its rows in the same
    // order, so a change here needs both of the others. No column sorts: `zeilen()` relies on grid
    // row and loaded line having the same index.
    Sg1->setColumns({{.caption = "Anz.Lag.", .width = 64, .sort = SortStyle::None, .alignment = rechts},
                     {.caption = "Min.Lag.", .width = 64, .sort = SortStyle::None, .alignment = rechts},
                     {.caption = "Offen", .width = 64, .sort = SortStyle::None, .alignment = rechts},
                     {.caption = "Anzahl", .width = 64, .sort = SortStyle::None, .alignment = rechts,
                      .decimals = 2, .background = QColor(Qt::white), .editable = true,
                      // 0 takes the article out of the order.
                      .range = [] { return ValueRanges::bestellmengeOderKeine(); }},
                     {.caption = "Einheit", .width = 64, .sort = SortStyle::None, .alignment = mitte},
                     {.caption = "Stk./Einh.", .width = 64, .sort = SortStyle::None, .alignment = mitte},
                     {.caption = "Artikelbezeichnung / Nr. / Typ", .width = 260, .sort = SortStyle::None},
                     {.caption = "Bestellnummer", .width = 150, .sort = SortStyle::None},
                     {.caption = "Lieferzeit", .width = 100, .sort = SortStyle::None, .alignment = mitte},
                     {.caption = "Preis total", .width = 100, .sort = SortStyle::None, .alignment = rechts},
                     versteckt, versteckt, versteckt, versteckt, versteckt});
    InitGrid(Sg1);
    Sg1->setDefaultRowHeight(BstRegeln::ZweiZeilen);
    Sg1->setBanding(true);
    Sg1->setBandColor(QColor(0xE7, 0xEF, 0xF5));
    // Only rows that carry an article id (manual lines carry -1) take a quantity.
    Sg1->rows().setEditableCells(
        [this](int row, int column) { return column == ColAnzahl && !Sg1->text(row, ColArtId).isEmpty(); });
    connect(&Sg1->rows(), &ListGridModel::cellEdited, this, [this](int row, int column, const QVariant &) {
        if (column != ColAnzahl)
            return;
        summieren();
        // A quantity outside its range is refused at its cell when it is committed, not
        // first by the save.
        const QList<BstAusZeile> z = zeilen();
        // Only the edited line is checked here; `speichern` checks them all. After a refusal the
        // typed value stays in its cell, which becomes current again for correction.
        if (const QString refusal = row < z.size() ? OrderItems::refusal({z[row]}) : QString(); !refusal.isEmpty()) {
            showMessage(Message{refusal, MsgType::Error, MsgButton::Ok, MsgPlacement::Standard, this});
            Sg1->setCurrentIndex(Sg1->model()->index(row, ColAnzahl));
            Sg1->setFocus();
        }
    });

    PSumme = new QLabel(this);
    PSumme->setObjectName(QStringLiteral("PSumme"));
    PSumme->setFrameShape(QFrame::Panel);
    PSumme->setFrameShadow(QFrame::Sunken);
    PSumme->setMinimumWidth(140);
    PSumme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BtnSpeichern = new QPushButton(QStringLiteral("Speichern / Beenden"), this);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(BtnSpeichern, &QPushButton::clicked, this, &TBstAusDlg::speichern);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto *unten = new QHBoxLayout;
    unten->addWidget(new QLabel(QStringLiteral("Bestellsumme:"), this));
    unten->addWidget(PSumme);
    unten->addStretch();
    unten->addWidget(BtnSpeichern);
    unten->addWidget(BtnAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Sg1, 1);
    layout->addLayout(unten);
    TFmBldDlg::InitFormFont(this);
    resize(1100, 500);
}

void TBstAusDlg::showEvent(QShowEvent *event)
{
    // Loading waits for the first showing because the order's keys are set after construction. A
    // later showing does not load again, which would overwrite quantities already typed.
    if (!m_geladen)
        laden();
    QDialog::showEvent(event);
}

void TBstAusDlg::laden()
{
    m_geladen = true;
    // Keeps `summieren` from running on a grid that does not yet match `m_zeilen`. It must be
    // cleared before the call below, or the totals would stay empty.
    m_laedt = true;
    setWindowTitle(QStringLiteral("Bestellung ") + Titel + QStringLiteral(" bearbeiten"));
    m_zeilen = OrderItems::laden(DM1->db(), BstNr, KonId);
    QList<GridRow> rows;
    for (const BstAusZeile &z : std::as_const(m_zeilen)) {
        // The quantity goes in as a number, not as text: by that type `zeilen()` tells an
        // untouched cell from a typed one. The total stays empty here, and `summieren` fills it.
        rows << GridRow{zahlOderLeer(z.lagBestand),
                        zahlOderLeer(z.lagMinimum),
                        zahlOderLeer(z.offen),
                        z.anzahl,
                        z.einheit,
                        z.stkEinheit,
                        BstRegeln::bezeichnungText(z.bezeichnung),
                        z.bstNummer,
                        OrderItems::lieferzeitText(z.lieferzeit),
                        QString(),
                        QString::number(z.artId),
                        z.preis,
                        QString::number(z.batId),
                        z.lieferzeit,
                        QString()};
    }
    Sg1->setRows(rows);
    m_laedt = false;
    summieren();
    if (Sg1->rowCount() > 0)
        Sg1->setCurrentIndex(Sg1->model()->index(0, ColAnzahl));
    Sg1->setFocus();
}

QList<BstAusZeile> TBstAusDlg::zeilen() const
{
    QList<BstAusZeile> result = m_zeilen;
    // A typed text that cannot be read as a quantity falls back to the loaded one. The second
    // bound covers the time before the grid has its rows.
    for (int row = 0; row < result.size() && row < Sg1->rowCount(); ++row)
        // A quantity left as loaded keeps every decimal it has beyond the two the cell shows.
        if (const QVariant wert = Sg1->value(row, ColAnzahl); wert.typeId() == QMetaType::Double)
            result[row].anzahl = wert.toDouble();
        else
            result[row].anzahl = StockRules::parseQuantity(wert.toString()).value_or(result[row].anzahl);
    return result;
}

void TBstAusDlg::summieren()
{
    if (m_laedt)
        return;
    const QList<BstAusZeile> z = zeilen();
    Money summe;
    double menge = 0;
    for (int row = 0; row < z.size(); ++row) {
        const Money gesamt = z[row].gesamt();
        // An article that is not ordered shows an empty total instead of a zero amount, which
        // keeps the ordered lines easy to find in a long list.
        Sg1->setValue(row, ColGesamt, gesamt.isZero() ? QString() : geld(gesamt));
        summe += gesamt;
        menge += z[row].anzahl;
    }
    PSumme->setText(geld(summe));
    // One quantity above 0 is enough. With every line at 0 the order would be empty, so it cannot
    // be saved from here.
    BtnSpeichern->setEnabled(menge > 0);
}

void TBstAusDlg::speichern()
{
    // Must come before `zeilen()` reads the grid, so that a number still being typed counts. If it
    // is not accepted, the dialog stays open.
    if (!NumberInput::commitEdited(this))
        return;
    // The whole list is checked before the database is touched, so one refused line keeps all of
    // them from being written.
    if (const QString refusal = OrderItems::refusal(zeilen()); !refusal.isEmpty()) {
        showMessage(Message{refusal, MsgType::Error, MsgButton::Ok, MsgPlacement::Standard, this});
        return;
    }
    try {
        OrderItems::speichern(DM1->db(), BstNr, zeilen());
    } catch (const DbError &e) {
        // The dialog stays open with its quantities, so that the user can try again or cancel.
        showMessage(Message{MessAlgText(3) + u'\r' + e.message(), MsgType::Error, MsgButton::Ok,
                            MsgPlacement::Standard, this});
        return;
    }
    // Reached only after a successful save, since the caller takes Accepted as the sign to reload
    // the lines.
    accept();
}
