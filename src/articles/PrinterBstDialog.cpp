/*
 * Sends an order by fax printout or by mail and lets the supplier's contact data be edited before
 * that. The fields write each keystroke straight into the order dataset DBArt->IBQBst;
 * bestellungSichern posts those changes before anything is printed or mailed, and done drops them
 * when the dialog closes without OK. aufbauen has to be called by the derived constructor, since
 * it creates the widgets the other methods use. Status and BstId are set from outside and must be
 * in place before the first showing.
 */
#include "PrinterBstDialog.h"

#include "BestellungDrucken.h"
#include "CachedDataset.h"
#include "DmArtDb.h"
#include "PrnPrevDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QColor Gesperrt(0xE7, 0xEF, 0xF5);

} // namespace

OrderPrintDialog::OrderPrintDialog(const PrintDialogKey &key, Db &db, QWidget *parent)
    : TPrintOptionsDlg(key, parent), m_db(db)
{
}

void OrderPrintDialog::aufbauen(QWidget *optionen)
{
    auto *choices = new QWidget(this);
    auto *layout = new QVBoxLayout(choices);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *druck = new QGroupBox(QStringLiteral("Druckoptionen"), choices);
    auto *druckLayout = new QVBoxLayout(druck);
    if (optionen)
        druckLayout->addWidget(optionen);
    RBFax = new QRadioButton(QStringLiteral("Bestellung als FAX ausdrucken"), druck);
    RBMail = new QRadioButton(
        QStringLiteral("Bestellung als Mail versenden (Wichtig: Sendeoption HTML in den Optionen anwählen !!)"), druck);
    RBFax->setObjectName(QStringLiteral("RBFax"));
    RBMail->setObjectName(QStringLiteral("RBMail"));
    druckLayout->addWidget(RBFax);
    druckLayout->addWidget(RBMail);
    layout->addWidget(druck);

    auto *partner = new QGroupBox(QStringLiteral("Bestelldaten des Lieferanten"), choices);
    auto *form = new QFormLayout(partner);
    CachedDataset &bst = DBArt->IBQBst;
    // The column name serves as the object name and as the key for writing back. The inner lambda
    // may keep the bare pointer because the names passed in are string literals. textEdited
    // reports typing only, so filling the field here does not count as a change to the order.
    const auto feld = [&](const QString &label, const char *spalte) {
        auto *edit = new QLineEdit(bst.value(QString::fromLatin1(spalte)).toString(), partner);
        edit->setObjectName(QString::fromLatin1(spalte));
        connect(edit, &QLineEdit::textEdited, this,
                [spalte](const QString &t) { DBArt->IBQBst.setValue(QString::fromLatin1(spalte), t); });
        form->addRow(label, edit);
        return edit;
    };
    EFiName = feld(QStringLiteral("Ansprechpartner:"), "Bst_FiName");
    EFiAbteilung = feld(QStringLiteral("Abteilung:"), "Bst_FiAbteilung");
    EFiTel = feld(QStringLiteral("Telefon-Nr:"), "Bst_FiTel");
    EFiFax = feld(QStringLiteral("Fax-Nr.:"), "Bst_FiFax");
    EFiEMail = feld(QStringLiteral("E-Mail Adresse"), "Bst_FiEMail");
    form->addRow(new QLabel(QStringLiteral("Daten werden vor dem Drucken bzw. E-Mail Versand gespeichert!"), partner));
    layout->addWidget(partner);
    setChoices(choices);

    // The buttons do what the order needs, not the plain print of the frame.
    disconnect(BtnDrucken, &QPushButton::clicked, this, &TPrintOptionsDlg::BtnDruckenClick);
    disconnect(BtnVorschau, &QPushButton::clicked, this, &TPrintOptionsDlg::BtnVorschauClick);
    connect(BtnDrucken, &QPushButton::clicked, this, [this] { drucken(); });
    connect(BtnVorschau, &QPushButton::clicked, this, [this] { vorschau(); });
    connect(EFiEMail, &QLineEdit::textEdited, this, &OrderPrintDialog::mailPruefen);
    // One connection is enough for both choices: the two radio buttons exclude each other, so
    // choosing the mail also toggles RBFax.
    connect(RBFax, &QRadioButton::toggled, this, &OrderPrintDialog::knoepfeSetzen);
}

// The setup runs at the first showing only, so a later one keeps the user's choice. It cannot move
// to the constructor, because Status is not known there. Above 0 the contact fields become
// read-only and take the locked colour.
void OrderPrintDialog::showEvent(QShowEvent *event)
{
    if (!m_aktiviert) {
        m_aktiviert = true;
        RBFax->setChecked(true);
        if (Status > 0) {
            for (QLineEdit *e : {EFiName, EFiAbteilung, EFiTel, EFiFax, EFiEMail}) {
                e->setReadOnly(true);
                QPalette pal = e->palette();
                pal.setColor(QPalette::Base, Gesperrt);
                e->setPalette(pal);
            }
        }
        mailPruefen();
        knoepfeSetzen();
    }
    TPrintOptionsDlg::showEvent(event);
}

// The mail needs an "@" in the address and Status 0. If the user deletes the "@" while the mail is
// chosen, the choice falls back to the fax, which in turn updates the buttons through the toggled
// signal.
void OrderPrintDialog::mailPruefen()
{
    RBMail->setEnabled(EFiEMail->text().contains(u'@') && Status == 0);
    if (!RBMail->isEnabled() && RBMail->isChecked())
        RBFax->setChecked(true);
}

// The print button changes its text with the choice, and the preview exists for the fax only.
// druckbar can block both, whichever way is chosen.
void OrderPrintDialog::knoepfeSetzen()
{
    const bool fax = RBFax->isChecked();
    BtnDrucken->setText(fax ? QStringLiteral("Drucken") : QStringLiteral("E-Mail senden"));
    BtnDrucken->setEnabled(druckbar());
    BtnVorschau->setEnabled(fax && druckbar());
}

// An order without pending changes counts as saved, so false means that a post was tried and
// failed; the callers then stop and leave the dialog open.
bool OrderPrintDialog::bestellungSichern()
{
    CachedDataset &bst = DBArt->IBQBst;
    return !bst.hasPendingChanges() || bst.post();
}

// Cancelling and closing the window end up here as well, as QDialog routes them through done.
// Changes already posted by bestellungSichern are no longer pending and therefore stay.
void OrderPrintDialog::done(int result)
{
    if (result != QDialog::Accepted && DBArt && DBArt->IBQBst.hasPendingChanges())
        DBArt->IBQBst.cancel();
    TPrintOptionsDlg::done(result);
}

// ---- TPrinterBstDlg ----------------------------------------------------------------------

TPrinterBstDlg::TPrinterBstDlg(Db &db, QWidget *parent) : OrderPrintDialog(PrintDialogs::PrinterBst, db, parent)
{
    setObjectName(QStringLiteral("PrinterBstDlg"));
    aufbauen(nullptr);
}

void TPrinterBstDlg::druckeDokument()
{
    BestellungDrucken(m_db, BstId);
}

QString TPrinterBstDlg::vorschauTitel() const
{
    return QStringLiteral("Artikelbestellung Fax");
}

// The order is saved first, so that neither the mail nor the letter goes out with contact data the
// database does not hold.
void TPrinterBstDlg::drucken()
{
    if (!bestellungSichern())
        return;
    if (RBMail->isChecked()) {
        // Handed over counts as sent; a mail program that refused it keeps the dialog open.
        if (OutlookBestellung(m_db, BstId))
            done(QDialog::Accepted);
        return;
    }
    PrnPrevDlg->printAndClose(this, [this] { druckeDokument(); }, &Gedruckt);
}

void TPrinterBstDlg::vorschau()
{
    if (!bestellungSichern())
        return;
    // Unlike the mail, the preview closes this dialog in either case: with OK if something was
    // printed from it, otherwise as cancelled.
    Gedruckt = PrnPrevDlg->showPreview(vorschauTitel(), [this] { druckeDokument(); });
    done(Gedruckt ? QDialog::Accepted : QDialog::Rejected);
}
