/*
 * Lets the user book a quantity into or out of one storage location of a stock item. The caller
 * sets the public fields, among them EinBuchen, AktAnzahl and LasId, before the dialog is shown,
 * and fill() copies them to the edits on the first show. A change of the quantity runs
 * quantityChanged(), which recomputes the new stock and enables or disables the booking button.
 * buchen() tests the quantity again and books through DBArt; success closes the dialog as
 * accepted, anything else leaves it open with a message.
 */
#include "LagBuchDialog.h"

#include "NumberFormat.h"
#include "DmArtDb.h"
#include "FmBldDialog.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "NumberInput.h"
#include "StockRules.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString number(double value)
{
    return formatZahl(value, 2, false);
}

} // namespace

TLagBuchDlg::TLagBuchDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LagBuchDlg"));
    const auto readOnly = [this] {
        auto *e = new QLineEdit(this);
        e->setReadOnly(true);
        // The colour is changed on a copy of the palette, so the edit keeps its other colours.
        QPalette p = e->palette();
        p.setColor(QPalette::Base, fromWinColor(16117735));
        e->setPalette(p);
        // A text longer than its field is read from its start.
        connect(e, &QLineEdit::textChanged, e, [e] { e->setCursorPosition(0); });
        return e;
    };
    Ed1 = readOnly();
    Ed2 = readOnly();
    Ed3 = readOnly();
    Ed4 = readOnly();
    Ed5 = readOnly();
    Ed6 = new QLineEdit(this);
    Ed7 = readOnly();
    Ed8 = new QLineEdit(this);
    // The quantity starts at 0, which books nothing: the button waits for a quantity.
    NumberInput::attach(Ed6, ValueRanges::menge())->setNotGiven(0);
    L1 = new QLabel(this);
    BtnBuchen = new QPushButton(this);
    BtnBuchen->setEnabled(false);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);

    // The unit is not known yet while the constructor runs. The labels are therefore collected in
    // m_unitLabels, and fill() writes ArtEinheit into them later.
    const auto withUnit = [this](QLineEdit *edit) {
        auto *row = new QHBoxLayout;
        row->addWidget(edit, 1);
        auto *unit = new QLabel(this);
        m_unitLabels << unit;
        row->addWidget(unit);
        return row;
    };
    // The article and the booking each on a panel of their own, the labels of both in one
    // column.
    const auto panel = [this] {
        auto *p = new QFrame(this);
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, fromWinColor(12493965));
        p->setPalette(pal);
        auto *form = new QFormLayout(p);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        return std::pair{p, form};
    };
    const auto [artikel, artikelForm] = panel();
    artikelForm->addRow(QStringLiteral("Artikel :"), Ed1);
    artikelForm->addRow(QStringLiteral("Zusatzbez. :"), Ed2);
    artikelForm->addRow(QStringLiteral("Bestell-Nr. :"), Ed3);
    artikelForm->addRow(QStringLiteral("Lagerort:"), Ed4);
    const auto [buchung, buchungsForm] = panel();
    buchungsForm->addRow(QStringLiteral("Aktueller Bestand:"), withUnit(Ed5));
    buchungsForm->addRow(L1, withUnit(Ed6));
    buchungsForm->addRow(QStringLiteral("Neuer Bestand:"), withUnit(Ed7));
    buchungsForm->addRow(QStringLiteral("Buchungstext:"), Ed8);
    // Room for an article's name and a booking text as they are usually written.
    for (QLineEdit *e : {Ed1, Ed2, Ed8})
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 50);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnBuchen);
    buttons->addWidget(abbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(artikel);
    layout->addWidget(buchung);
    layout->addLayout(buttons);

    connect(Ed6, &QLineEdit::textChanged, this, &TLagBuchDlg::quantityChanged);
    connect(BtnBuchen, &QPushButton::clicked, this, &TLagBuchDlg::buchen);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    TFmBldDlg::InitFormFont(this);
}

void TLagBuchDlg::showEvent(QShowEvent *event)
{
    // The fields are filled once. Hiding and showing the dialog again must not reset a quantity or
    // booking text the user has already typed.
    if (!m_filled)
        fill();
    QDialog::showEvent(event);
}

void TLagBuchDlg::fill()
{
    m_filled = true;
    setWindowTitle(EinBuchen ? QStringLiteral("Einbuchen von Artikeln") : QStringLiteral("Ausbuchen von Artikeln"));
    L1->setText(EinBuchen ? QStringLiteral("Einbuchen von") : QStringLiteral("Ausbuchen von"));
    BtnBuchen->setText(EinBuchen ? QStringLiteral("Einbuchen") : QStringLiteral("Ausbuchen"));
    Ed1->setText(ArtBez);
    Ed2->setText(ArtTechBez);
    Ed3->setText(ArtBstNr);
    Ed4->setText(LagerOrt);
    Ed5->setText(number(AktAnzahl));
    // If this changes the text, quantityChanged() runs at once. The new stock and the button are
    // still set below, because setting an unchanged text emits no signal.
    Ed6->setText(number(0));
    Ed7->setText(number(AktAnzahl));
    Ed8->setText(StockRules::presetBookingText(AktBenName));
    for (QLabel *unit : std::as_const(m_unitLabels))
        unit->setText(ArtEinheit);
    BtnBuchen->setEnabled(false);
    Ed6->setFocus();
    Ed6->selectAll();
}

double TLagBuchDlg::quantity() const
{
    // A text that cannot be parsed as a quantity counts as 0, so half-typed input leaves the
    // displayed stock computable.
    return StockRules::parseQuantity(Ed6->text()).value_or(0);
}

void TLagBuchDlg::quantityChanged()
{
    const double q = quantity();
    BtnBuchen->setEnabled(StockRules::canBook(EinBuchen, q, AktAnzahl));
    Ed7->setText(number(StockRules::newStock(EinBuchen, q, AktAnzahl)));
}

void TLagBuchDlg::buchen()
{
    const double q = quantity();
    // The button state follows the quantity rule alone. The input check of the field can still
    // refuse the text, so both are asked again before anything is written.
    if (!StockRules::canBook(EinBuchen, q, AktAnzahl) || NumberInput::of(Ed6)->check().refused())
        return;
    // AnzBuch is set before the booking is tried and keeps its value when that fails. A caller may
    // rely on it after the dialog was accepted, not after a cancel.
    AnzBuch = StockRules::signedQuantity(EinBuchen, q);
    QString reason;
    try {
        if (DBArt->LagBuchen(AnzBuch, LasId, -1, StockRules::journalText(Ed8->text())).booked) {
            accept();
            return;
        }
        // Reached when the call returned without an exception but reports nothing booked; a
        // database error supplies its own text instead.
        reason = QStringLiteral("Der Lagerort besteht nicht mehr.");
    } catch (const DbError &e) {
        reason = QString::fromUtf8(e.what());
    }
    // A booking that did not happen must not look as if it had: the user keeps the dialog
    // and learns why.
    showMessage(Message{MessAlgText(3) + QStringLiteral("\r") + reason, MsgType::Error, MsgButton::Ok,
                        MsgPlacement::Standard, this});
}
