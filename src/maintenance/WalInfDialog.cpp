/*
 * Shows one info entry of the maintenance history for editing and writes it back to the database.
 * The fields are only a view: what the user changes goes into m_entry, and saving works from
 * there. m_loading is set while the code itself fills fields, so that the change handlers do not
 * take this for user input. The entry is loaded when the dialog is shown, and closing runs through
 * done, which saves pending changes first or keeps the dialog open.
 */
#include "WalInfDialog.h"

#include "NumberFormat.h"
#include "CachedDataset.h"
#include "DateInput.h"
#include "FmBldDialog.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "NumberInput.h"
#include "ReadOnlyMode.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Null gives an empty field, so that a missing value is not shown as 0.
QString numberText(const QVariant &v)
{
    return v.isNull() ? QString() : formatZahl(v.toDouble(), -1);
}

} // namespace

// Builds the form, fills the staff list and ties each field to m_entry. No entry is loaded yet,
// which is why the handlers test m_entry before they use it.
TWalInfDlg::TWalInfDlg(Db &db, QWidget *parent) : QDialog(parent, Qt::Tool), m_db(db)
{
    setWindowTitle(QStringLiteral("Wartungen"));
    resize(542, 565);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    LbAggregat = new QLabel(this);
    LbAggregat->setAutoFillBackground(true);
    LbAggregat->setStyleSheet("background-color: " + fromWinColor(16117735).name() + ";");
    form->addRow(QStringLiteral("Aggregat:"), LbAggregat);
    EdDatum = new QLineEdit(this);
    SBDatum = new QToolButton(this);
    SBDatum->setText(QStringLiteral("..."));
    SBDatum->setToolTip(QStringLiteral("Aktuelles Datum eintragen"));
    ReadOnlyMode::writes(SBDatum);
    auto *datum = new QHBoxLayout;
    datum->addWidget(EdDatum, 1);
    datum->addWidget(SBDatum);
    form->addRow(QStringLiteral("Datum:"), datum);
    EdTitel = new QLineEdit(this);
    EdTitel->setMaxLength(255);
    form->addRow(QStringLiteral("Titel:"), EdTitel);
    MemoBemerkung = new QPlainTextEdit(this);
    form->addRow(QStringLiteral("Bemerkung:"), MemoBemerkung);
    CBBearbeiter = new QComboBox(this);
    form->addRow(QStringLiteral("Bearbeiter:"), CBBearbeiter);
    EdZaehler = new QLineEdit(this);
    LbEinheit = new QLabel(this);
    auto *zaehler = new QHBoxLayout;
    zaehler->addWidget(EdZaehler, 1);
    zaehler->addWidget(LbEinheit);
    form->addRow(QStringLiteral("Zählerstand: "), zaehler);
    EdAufwand = new QLineEdit(this);
    auto *aufwand = new QHBoxLayout;
    aufwand->addWidget(EdAufwand, 1);
    aufwand->addWidget(new QLabel(QStringLiteral("Std."), this));
    form->addRow(QStringLiteral("Aufwand:"), aufwand);
    EdKosten = new QLineEdit(this);
    form->addRow(QStringLiteral("Kosten:"), EdKosten);
    layout->addLayout(form);
    auto *separator = new QFrame(this);
    separator->setFixedHeight(1);
    separator->setStyleSheet("background-color: " + fromWinColor(12493965).name() + ";");
    layout->addWidget(separator);
    auto *buttons = new QHBoxLayout;
    BtnSpeichern = new QPushButton(QStringLiteral("Speichern"), this);
    BtnDrucken = new QPushButton(QStringLiteral("Drucken"), this);
    BtnDrucken->setEnabled(false);
    auto *hilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    BtnBeenden = new QPushButton(QStringLiteral("Beenden"), this);
    buttons->addWidget(BtnSpeichern);
    buttons->addWidget(BtnDrucken);
    buttons->addStretch();
    buttons->addWidget(hilfe);
    buttons->addWidget(BtnBeenden);
    layout->addLayout(buttons);

    // The id travels as item data: show finds the entry's staff member by it and the activated
    // handler stores it. Sorting by id as well keeps people of the same name in a fixed order.
    for (const DbRow &r : m_db.rows("select Mab_Id, Mab_Name from MabDaten order by Mab_Name, Mab_Id"))
        CBBearbeiter->addItem(r.at(1).toString(), r.at(0));

    // The button is itself the user's consent, so no question is asked here; done passes true
    // instead.
    connect(BtnSpeichern, &QPushButton::clicked, this, [this] { InfoSpeichern(false); });
    connect(BtnBeenden, &QPushButton::clicked, this, &QDialog::reject);
    connect(SBDatum, &QToolButton::clicked, this, [this] {
        if (!m_entry)
            return;
        // The entry sets the date and the field is then refilled from it, so both agree.
        m_entry->setDatumJetzt();
        m_loading = true;
        DateInput::show(EdDatum, m_entry->value("Wal_IstDatum"));
        m_loading = false;
    });
    // textEdited comes from typing only, not from setText, so refilling a field does not write its
    // formatted text back into the entry.
    const auto edited = [this](QLineEdit *edit, const std::function<void(const QString &)> &apply) {
        connect(edit, &QLineEdit::textEdited, this, [this, apply](const QString &text) {
            if (!m_loading && m_entry)
                apply(text);
        });
    };
    // The date is read whole when the field is left or the entry saved.
    DateInput::attach(EdDatum, true, [this](std::optional<QDateTime> datum) {
        // Without isModified, merely leaving the field would set the date again. An input without
        // a date is passed on as a null QDateTime.
        if (!m_loading && m_entry && EdDatum->isModified())
            m_entry->setDatumGetippt(datum.value_or(QDateTime()));
    });
    // An emptied title is stored as null, not as an empty string.
    edited(EdTitel, [this](const QString &t) { m_entry->setValue("Wal_Bezeichnung", t.isEmpty() ? QVariant() : QVariant(t)); });
    edited(EdZaehler, [this](const QString &t) { m_entry->setValue("Wal_Zaehlerstand", number(t)); });
    edited(EdKosten, [this](const QString &t) { m_entry->setValue("Wal_FbIntKosten", number(t)); });
    // Costs are read back after the hours are set, because setAufwand may have changed them in the
    // entry; m_loading keeps that refresh from counting as input.
    edited(EdAufwand, [this](const QString &t) {
        m_entry->setAufwand(m_db, number(t));
        m_loading = true;
        EdKosten->setText(numberText(m_entry->value("Wal_FbIntKosten")));
        m_loading = false;
    });
    // The result of ofColumn is dereferenced untested, so each column named here must have a range
    // there.
    for (const auto &[edit, column] : {QPair<QLineEdit *, QString>{EdZaehler, "Wal_Zaehlerstand"},
                                       {EdAufwand, "Wal_FbIntStd"}, {EdKosten, "Wal_FbIntKosten"}})
        NumberInput::attach(edit, *ValueRanges::ofColumn(column));
    // textChanged also fires for setPlainText, unlike textEdited, so the m_loading test is what
    // keeps loading an entry from writing to it.
    connect(MemoBemerkung, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading || !m_entry)
            return;
        QString text = MemoBemerkung->toPlainText();
        // A limit of 0 or less means none. With a limit of 100, pasting 130 characters leaves the
        // first 100 in both the field and the entry.
        if (LaengeWfbBez > 0 && text.size() > LaengeWfbBez) {
            text.truncate(LaengeWfbBez);
            m_loading = true;
            MemoBemerkung->setPlainText(text);
            m_loading = false;
        }
        m_entry->setBemerkung(text);
    });
    // activated reports only a choice by the user, not the setCurrentIndex in show.
    connect(CBBearbeiter, &QComboBox::activated, this, [this] {
        if (!m_loading && m_entry)
            m_entry->setValue("Wal_MabId", CBBearbeiter->currentData());
    });
    TFmBldDlg::InitFormFont(this);
}

// Turns field text into a column value: blank text gives null, and so does text that lese cannot
// read. Callers cannot tell the two apart; refusing bad input is left to NumberInput.
QVariant TWalInfDlg::number(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<double> value = ValueRanges::lese(text);
    return value ? QVariant(*value) : QVariant();
}

// Loads only while there is no entry, so hiding the dialog and showing it again keeps unsaved
// input.
void TWalInfDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_entry)
        InfoZeigen();
}

// Loads the entry that AktWalId names at this moment and opens the fields for editing only if Rw
// is set. When nothing is found, m_entry stays empty and the next showEvent tries again.
void TWalInfDlg::InfoZeigen()
{
    m_entry = InfoEntry::load(m_db, AktWalId);
    if (!m_entry)
        return;
    setWindowTitle("Lebenslaufeintrag [INFO] Referenz: " + m_entry->referenz());
    show(*m_entry);
    BtnSpeichern->setEnabled(Rw);
    for (QLineEdit *e : {EdDatum, EdTitel, EdZaehler, EdAufwand, EdKosten})
        e->setReadOnly(!Rw);
    MemoBemerkung->setReadOnly(!Rw);
    CBBearbeiter->setEnabled(Rw);
    SBDatum->setEnabled(Rw);
}

void TWalInfDlg::show(const InfoEntry &e)
{
    // Must stay set until the last field is filled; otherwise setPlainText below would hand the
    // remark back to the entry as an edit.
    m_loading = true;
    LbAggregat->setText(e.itemName());
    LbEinheit->setText(e.unit());
    const QVariant ist = e.value("Wal_IstDatum");
    DateInput::show(EdDatum, ist);
    EdTitel->setText(e.value("Wal_Bezeichnung").toString());
    MemoBemerkung->setPlainText(e.bemerkung());
    // An id that is not in the list gives index -1, which leaves the box without a selection.
    CBBearbeiter->setCurrentIndex(CBBearbeiter->findData(e.value("Wal_MabId")));
    EdZaehler->setText(numberText(e.value("Wal_Zaehlerstand")));
    EdAufwand->setText(numberText(e.value("Wal_FbIntStd")));
    EdKosten->setText(numberText(e.value("Wal_FbIntKosten")));
    m_loading = false;
}

// Returns whether the caller may go on, not whether something was written: true also without an
// entry, without write permission, without changes or after the user declines. False means that a
// field refused its value or the save failed.
bool TWalInfDlg::InfoSpeichern(bool frage)
{
    if (!m_entry || !Rw)
        return true;
    // Has to come before isModified, since a field still being edited, such as the date, may reach
    // the entry only now.
    if (!NumberInput::commitEdited(this))
        return false;
    if (!m_entry->isModified())
        return true;
    // With AutoSichern changes are saved without asking. Any answer but Yes discards them by
    // loading the stored entry again.
    if (frage && !AutoSichern
        && showMessage(Message{MessAlgText(10), MsgType::Confirmation, MsgButton::Yes | MsgButton::No,
                               MsgPlacement::OnForm, this})
               != MsgButton::Yes) {
        m_entry = InfoEntry::load(m_db, AktWalId);
        if (m_entry)
            show(*m_entry);
        return true;
    }
    try {
        m_entry->save(m_db);
    } catch (const DbError &e) {
        // m_entry keeps the changes after a failed save, so the user can try again.
        showMessage(Message{failureText(e), MsgType::Error, MsgButton::Ok, MsgPlacement::OnForm, this});
        return false;
    }
    return true;
}

// Beenden, Escape and the window's close button all arrive here through reject, so none of them
// bypasses the save. The refusal test stands first because a true result there skips InfoSpeichern
// altogether.
void TWalInfDlg::done(int result)
{
    // A value the entry refuses, or a failed save, keeps the dialog open with what was typed;
    // cancelled while a field refuses what it shows, it goes without saving once the user says so.
    if ((result == QDialog::Rejected && Rw && NumberInput::cancelledWithARefusal(this)) || InfoSpeichern(true))
        QDialog::done(result);
}
