/*
 * Finds one purchase order by a pattern on Bst_Nummer and leaves its id in BstNummer for the
 * caller. Showing the dialog resets field, result and button; suchen then counts the matches. No
 * match or several bring a message and leave the dialog open for another try, while exactly one
 * match accepts it.
 */
#include "BstSuchDialog.h"

#include "Db.h"
#include "FmBldDialog.h"
#include "MessArtText.h"
#include "Messages.h"
#include "PurchaseOrders.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TBstSuchDlg::TBstSuchDlg(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("BstSuchDlg"));
    setWindowTitle(QStringLiteral("Bestellung suchen"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BtnSuchen = new QPushButton(QStringLiteral("Suchen"), this);
    BtnSuchen->setDefault(true);
    connect(Edit1, &QLineEdit::textEdited, this, [this] { BtnSuchen->setEnabled(!Edit1->text().isEmpty()); });
    connect(BtnSuchen, &QPushButton::clicked, this, &TBstSuchDlg::suchen);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Bestellnummer [Vexa-20031006-02]:"), Edit1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    auto *unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(BtnSuchen);
    layout->addLayout(unten);
    TFmBldDlg::InitFormFont(this);
}

void TBstSuchDlg::showEvent(QShowEvent *event)
{
    // clear() does not emit textEdited, so the button must be enabled by hand here; otherwise it
    // would stay disabled after the user had emptied the field.
    Edit1->clear();
    BstNummer = 0;
    BtnSuchen->setEnabled(true);
    QDialog::showEvent(event);
}

void TBstSuchDlg::suchen()
{
    const QString text = Edit1->text();
    // One query gives both the count and the id: the sum over a single row is that row's Bst_Id.
    // Ids 17 and 25 would give 2 and 42, so the sum means something only once the count is known
    // to be 1.
    const auto r = m_db.row("select count(Bst_Id), sum(Bst_Id) from BstDaten where Bst_Nummer like ?",
                            {BstRegeln::suchMuster(text)});
    const int anzahl = r ? r->at(0).toInt() : 0;
    if (anzahl == 0) {
        showMessage(Message{MessArtText(60, text), MsgType::Error, MsgButton::Ok, MsgPlacement::Standard, this});
        return;
    }
    if (anzahl > 1) {
        showMessage(Message{MessArtText(61, QString::number(anzahl), text), MsgType::Error, MsgButton::Ok,
                            MsgPlacement::InWorkArea, this});
        return;
    }
    BstNummer = r->at(1).toInt();
    accept();
}
