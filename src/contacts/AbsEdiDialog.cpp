/*
 * Shows one absence row in a dialog and writes the edits back. The caller sets MyItem and the
 * position after construction; showEvent then places the window and load fills the controls from
 * the dataset. The save button, reject and closeEvent all go through save and stay open when it
 * fails, while the cancel button bypasses it. m_done records that the outcome is settled, so that
 * closing does not save again.
 */
#include "AbsEdiDialog.h"

#include "CachedDataset.h"
#include "FmBldDialog.h"
#include "VarGlobal.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

TAbsEdiDlg::TAbsEdiDlg(CachedDataset &abs, CachedDataset &types, bool rw, QWidget *parent)
    : QDialog(parent), m_abs(abs), m_types(types), m_rw(rw)
{
    setObjectName(QStringLiteral("AbsEdiDlg"));
    setWindowTitle(QStringLiteral("Absenzdaten editieren"));

    CBTyp = new QComboBox(this);
    CBTyp->setMaxVisibleItems(14);
    DTStartDatum = new QDateEdit(this);
    DTStartZeit = new QTimeEdit(this);
    DTEndDatum = new QDateEdit(this);
    DTEndZeit = new QTimeEdit(this);
    for (QDateEdit *d : {DTStartDatum, DTEndDatum}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    for (QTimeEdit *t : {DTStartZeit, DTEndZeit})
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    Memo1 = new QPlainTextEdit(this);

    auto *typBox = new QGroupBox(QStringLiteral("Absenztyp"), this);
    auto *typForm = new QFormLayout(typBox);
    typForm->addRow(QStringLiteral("Bezeichnung:"), CBTyp);
    auto *timeBox = new QGroupBox(QStringLiteral("Datums und Zeitangaben"), this);
    auto *timeForm = new QFormLayout(timeBox);
    timeForm->addRow(QStringLiteral("Startdatum:"), DTStartDatum);
    timeForm->addRow(QStringLiteral("Startzeit:"), DTStartZeit);
    timeForm->addRow(QStringLiteral("Enddatum:"), DTEndDatum);
    timeForm->addRow(QStringLiteral("Endzeit:"), DTEndZeit);
    auto *noteBox = new QGroupBox(QStringLiteral("Bemerkungen"), this);
    auto *noteForm = new QFormLayout(noteBox);
    noteForm->addRow(QStringLiteral("Klartext::"), Memo1);

    BtnSichern = new QPushButton(QStringLiteral("Beenden / Sichern"), this);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(BtnSichern, &QPushButton::clicked, this, &TAbsEdiDlg::BtnSichernClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &TAbsEdiDlg::BtnAbbrechenClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSichern);
    buttons->addWidget(BtnAbbrechen);

    auto *main = new QVBoxLayout(this);
    main->addWidget(typBox);
    main->addWidget(timeBox);
    main->addWidget(noteBox);
    main->addLayout(buttons);

    // The type's id travels as item data: load finds the entry by it and save reads it back, so
    // the names need not be unique.
    for (int r = 0; r < m_types.rowCount(); ++r)
        CBTyp->addItem(m_types.value(r, "Abt_Name").toString(), m_types.value(r, "Abt_Id"));
    // Without the edit right the absence is only shown.
    for (QWidget *w : std::initializer_list<QWidget *>{CBTyp, DTStartDatum, DTStartZeit, DTEndDatum, DTEndZeit})
        w->setEnabled(m_rw);
    Memo1->setReadOnly(!m_rw);
    TFmBldDlg::InitFormFont(this);
}

void TAbsEdiDlg::place()
{
    // With MdiRechts at 1000 and a width of 400, an AktXpos of 80 stays 80, 300 becomes 250, and
    // 700 becomes 580, which leaves 20 free at the right edge.
    const int left = AktXpos <= 100                   ? AktXpos
                     : AktXpos < MdiRechts - width() ? AktXpos - 50
                                                      : MdiRechts - width() - 20;
    const int top = AktYpos < MdiUnten - height() ? AktYpos : MdiUnten - height() - 20;
    move(left, top);
}

void TAbsEdiDlg::load()
{
    // locate also makes the row current, and the reads below and later in save rely on that.
    if (!m_abs.locate("Abs_Id", MyItem))
        return;
    CBTyp->setCurrentIndex(CBTyp->findData(m_abs.value("Abs_Typ").toInt()));
    const QDateTime start = m_abs.value("Abs_Start").toDateTime();
    const QDateTime end = m_abs.value("Abs_Ende").toDateTime();
    DTStartDatum->setDate(start.date());
    DTStartZeit->setTime(start.time());
    DTEndDatum->setDate(end.date());
    DTEndZeit->setTime(end.time());
    Memo1->setPlainText(m_abs.value("Abs_Text").toString());
}

void TAbsEdiDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    place();
    load();
}

bool TAbsEdiDlg::save()
{
    // The dataset is shared, so its current row may no longer be the one shown; writing then would
    // change another absence. Both cases count as success, which lets the dialog close.
    if (!m_rw || m_abs.value("Abs_Id").toInt() != MyItem)
        return true;
    // A stored type missing from the list leaves the box without a selection and the data invalid;
    // the row then keeps its type.
    const QVariant typ = CBTyp->currentData();
    if (typ.isValid() && typ.toInt() != m_abs.value("Abs_Typ").toInt())
        m_abs.setValue("Abs_Typ", typ);
    // Each field is set only when it differs, so that closing an unchanged dialog leaves nothing
    // pending and posts nothing.
    const QDateTime start(DTStartDatum->date(), DTStartZeit->time());
    const QDateTime end(DTEndDatum->date(), DTEndZeit->time());
    if (start != m_abs.value("Abs_Start").toDateTime())
        m_abs.setValue("Abs_Start", start);
    if (end != m_abs.value("Abs_Ende").toDateTime())
        m_abs.setValue("Abs_Ende", end);
    if (Memo1->toPlainText() != m_abs.value("Abs_Text").toString())
        m_abs.setValue("Abs_Text", Memo1->toPlainText());
    return !m_abs.hasPendingChanges() || m_abs.post();
}

void TAbsEdiDlg::BtnSichernClick()
{
    // Taking the focus away makes a date or time field settle text still being typed before save
    // reads it.
    Memo1->setFocus();
    if (!save())
        return;
    m_done = true;
    accept();
}

void TAbsEdiDlg::BtnAbbrechenClick()
{
    // A post that failed earlier can have left changes in the row; they are dropped here. The base
    // class's reject is then called directly, because the override below would save.
    if (m_abs.hasPendingChanges())
        m_abs.cancel();
    m_done = true;
    QDialog::reject();
}

// Closing in another way keeps what was typed.
void TAbsEdiDlg::reject()
{
    // Escape ends up here, too. A failed save returns without closing, so the input stays on
    // screen.
    if (!m_done && !save())
        return;
    m_done = true;
    QDialog::reject();
}

void TAbsEdiDlg::closeEvent(QCloseEvent *event)
{
    if (!m_done && !save()) {
        event->ignore();
        return;
    }
    // This has to be set before the base class runs, since QDialog's closeEvent calls reject,
    // which would otherwise save a second time.
    m_done = true;
    QDialog::closeEvent(event);
}
