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

#include <QFormLayout>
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

    const auto withUnit = [this](QLineEdit *edit) {
        auto *row = new QHBoxLayout;
        row->addWidget(edit, 1);
        auto *unit = new QLabel(this);
        m_unitLabels << unit;
        row->addWidget(unit);
        return row;
    };
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Artikel :"), Ed1);
    form->addRow(QStringLiteral("Zusatzbez. :"), Ed2);
    form->addRow(QStringLiteral("Bestell-Nr. :"), Ed3);
    form->addRow(QStringLiteral("Lagerort:"), Ed4);
    form->addRow(QStringLiteral("Aktueller Bestand:"), withUnit(Ed5));
    form->addRow(L1, withUnit(Ed6));
    form->addRow(QStringLiteral("Neuer Bestand:"), withUnit(Ed7));
    form->addRow(QStringLiteral("Buchungstext:"), Ed8);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnBuchen);
    buttons->addWidget(abbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(Ed6, &QLineEdit::textChanged, this, &TLagBuchDlg::quantityChanged);
    connect(BtnBuchen, &QPushButton::clicked, this, &TLagBuchDlg::buchen);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    TFmBldDlg::InitFormFont(this);
}

void TLagBuchDlg::showEvent(QShowEvent *event)
{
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
    if (!StockRules::canBook(EinBuchen, q, AktAnzahl) || NumberInput::of(Ed6)->check().refused())
        return;
    AnzBuch = StockRules::signedQuantity(EinBuchen, q);
    QString reason;
    try {
        if (DBArt->LagBuchen(AnzBuch, LasId, -1, StockRules::journalText(Ed8->text())).booked) {
            accept();
            return;
        }
        reason = QStringLiteral("Der Lagerort besteht nicht mehr.");
    } catch (const DbError &e) {
        reason = QString::fromUtf8(e.what());
    }
    // A booking that did not happen must not look as if it had: the user keeps the dialog
    // and learns why.
    showMessage(Message{MessAlgText(3) + QStringLiteral("\r") + reason, MsgType::Error, MsgButton::Ok,
                        MsgPlacement::Standard, this});
}
