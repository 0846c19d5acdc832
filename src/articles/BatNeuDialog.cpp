/*
 * Edits one order line directly in the current row of a dataset that the caller owns. The
 * constructor copies the row into input fields; speichern checks the numbers, writes back what
 * differs and posts. Both buttons end in done, which cancels the row's changes unless
 * m_gespeichert is set, so that flag must be set after a successful post and before accept.
 */
#include "BatNeuDialog.h"

#include "NumberFormat.h"
#include "CachedDataset.h"
#include "FmBldDialog.h"
#include "DialogParts.h"
#include "Messages.h"
#include "NumberInput.h"
#include "ValueRanges.h"
#include "VarGlobal.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The multi-line field has no length limit of its own, so the constructor enforces this one; a
// line break counts too.
constexpr int BezeichnungMax = 80;

// A null gives an empty field, which keeps a missing number apart from a 0.
QString zahlText(const QVariant &wert)
{
    return wert.isNull() ? QString() : formatZahl(wert.toDouble());
}

} // namespace

TBatNeuDlg::TBatNeuDlg(CachedDataset &bat, bool neu, QWidget *parent) : QDialog(parent), Neu(neu), m_bat(bat)
{
    setObjectName(QStringLiteral("BatNeuDlg"));
    setWindowTitle(neu ? QStringLiteral("Neuer manueller Artikel erfassen") : QStringLiteral("Manueller Artikel bearbeiten"));
    EAnzahl = new QLineEdit(zahlText(bat.value("Bat_Anzahl")), this);
    EStkEinheit = new QLineEdit(bat.value("Bat_StkEinheit").toString(), this);
    EEinheit = new QLineEdit(bat.value("Bat_ArtEinheit").toString(), this);
    EEinheit->setMaxLength(20);
    MBezeichnung = new QPlainTextEdit(bat.value("Bat_ArtBezeichnung").toString(), this);
    MBezeichnung->setFixedHeight(70);
    // Connected after the stored text is loaded, so only later edits are cut. The cut takes the
    // end: 3 characters inserted into a full field push out the last 3.
    connect(MBezeichnung, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = MBezeichnung->toPlainText();
        if (text.size() > BezeichnungMax) {
            // Without the blocker setPlainText would enter this handler again. The new text puts
            // the cursor at the start, hence the move.
            const QSignalBlocker block(MBezeichnung);
            MBezeichnung->setPlainText(text.left(BezeichnungMax));
            MBezeichnung->moveCursor(QTextCursor::End);
        }
    });
    EBstNummer = new QLineEdit(bat.value("Bat_ArtBstNummer").toString(), this);
    EBstNummer->setMaxLength(60);
    ELieferzeit = new QLineEdit(bat.value("Bat_ArtLieferzeit").toString(), this);
    ELieferzeit->setMaxLength(40);
    EPreis = new QDoubleSpinBox(this);
    EPreis->setDecimals(2);
    const ValueRange preis = *ValueRanges::ofColumn(QStringLiteral("Bat_ArtPreis"));
    // The range comes before the value because a spin box clamps to its current range, by default
    // 0 to 99.99: a price of 250 would become 99.99.
    EPreis->setRange(preis.min, preis.max);
    EPreis->setValue(bat.value("Bat_ArtPreis").toDouble());
    for (QLineEdit *e : {EAnzahl, EStkEinheit, EEinheit, EBstNummer, ELieferzeit})
        e->setObjectName(QStringLiteral("Edit"));
    NumberInput::attach(EAnzahl, ValueRanges::bestellmenge());
    NumberInput::attach(EStkEinheit, *ValueRanges::ofColumn(QStringLiteral("Bat_StkEinheit")));

    auto *gruppe = new QGroupBox(QStringLiteral("Artikelbestelldaten"), this);
    auto *form = new QFormLayout(gruppe);
    form->addRow(QStringLiteral("Anzahl:"), EAnzahl);
    form->addRow(QStringLiteral("Stück pro Einheit:"), EStkEinheit);
    form->addRow(QStringLiteral("Einheit:"), EEinheit);
    form->addRow(QStringLiteral("Bezeichnung:"), MBezeichnung);
    form->addRow(QStringLiteral("Bestellnummer:"), EBstNummer);
    auto *lieferzeit = new QHBoxLayout;
    lieferzeit->addWidget(ELieferzeit);
    lieferzeit->addWidget(new QLabel(QStringLiteral("Tage"), this));
    form->addRow(QStringLiteral("Lieferzeit:"), lieferzeit);
    form->addRow(QStringLiteral("Preis:"), EPreis);

    BtnSpeichern = new QPushButton(QStringLiteral("Speichern / Schliessen"), this);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(BtnSpeichern, &QPushButton::clicked, this, &TBatNeuDlg::speichern);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto *unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(BtnSpeichern);
    unten->addWidget(abbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ruleLine(this, QStringLiteral("#BEA48D")));
    layout->addWidget(gruppe);
    layout->addWidget(ruleLine(this, QStringLiteral("#BEA48D")));
    layout->addLayout(unten);
    TFmBldDlg::InitFormFont(this);
}

void TBatNeuDlg::speichern()
{
    // Writing only what differs leaves the row's state alone when nothing was edited, and the post
    // below can be skipped.
    const auto setzen = [this](const char *spalte, const QVariant &wert) {
        const QString name = QString::fromLatin1(spalte);
        if (m_bat.value(name) != wert)
            m_bat.setValue(name, wert);
    };
    // Both fields are checked before the first write, so a refusal leaves the row untouched and
    // the dialog open.
    const NumberReading anzahl = NumberInput::of(EAnzahl)->check();
    const NumberReading stkEinheit = NumberInput::of(EStkEinheit)->check();
    if (anzahl.refused() || stkEinheit.refused())
        return;
    // An empty quantity orders nothing: refused as 0.
    if (!anzahl.wert) {
        showMessage(Message{ValueRanges::bestellmenge().refusal(0), MsgType::Error, MsgButton::Ok,
                            MsgPlacement::Standard, this});
        EAnzahl->setFocus();
        return;
    }
    setzen("Bat_Anzahl", anzahl.wert ? QVariant(*anzahl.wert) : QVariant());
    setzen("Bat_StkEinheit", stkEinheit.wert ? QVariant(qint64(*stkEinheit.wert)) : QVariant());
    setzen("Bat_ArtEinheit", EEinheit->text());
    setzen("Bat_ArtBezeichnung", MBezeichnung->toPlainText());
    setzen("Bat_ArtBstNummer", EBstNummer->text());
    setzen("Bat_ArtLieferzeit", ELieferzeit->text());
    setzen("Bat_ArtPreis", EPreis->value());
    // A failed post keeps the dialog open with its entries, and closing it then still cancels the
    // row.
    if (m_bat.state() != CachedDataset::State::Browse && !m_bat.post())
        return;
    m_gespeichert = true;
    accept();
}

// Overridden here and not in reject, because QDialog leads accept, reject, Escape and the window's
// close button through done.
void TBatNeuDlg::done(int result)
{
    if (!m_gespeichert)
        m_bat.cancel();
    QDialog::done(result);
}
