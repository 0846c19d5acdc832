/*
 * Prints a single work order either as its documentation or as a work report. showEvent() looks up
 * the order's origin, preselects the form from it and from WalStatus, and puts the order id into
 * the shared PrnLbDlg->LB0. druckeDokument() and the preview title both follow the radio button
 * chosen at that moment.
 */
#include "PrinterWdoDialog.h"

#include "Db.h"
#include "FmBldDialog.h"
#include "PrnLbDialog.h"
#include "WartungsdokumentDrucken.h"
#include "WartungsrapportDrucken.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TPrinterWdoDlg::TPrinterWdoDlg(Db &db, QWidget *parent) : TPrintOptionsDlg(PrintDialogs::PrinterWdo, parent), m_db(db)
{
    setObjectName(QStringLiteral("PrinterWdoDlg"));
    auto *box = new QGroupBox(QStringLiteral("Dokument"), this);
    RB0 = new QRadioButton(QStringLiteral("Wartungsdokumentation"), box);
    RB1 = new QRadioButton(QStringLiteral("Wartungsrapport"), box);
    CB0 = new QCheckBox(QStringLiteral("Maschinennummer einblenden"), box);
    CB1 = new QCheckBox(QStringLiteral("Kostenstellenbezeichnung einblenden"), box);
    CB2 = new QCheckBox(QStringLiteral("Zählerstände einblenden"), box);
    RB0->setChecked(true);
    auto *layout = new QVBoxLayout(box);
    for (QWidget *w : std::initializer_list<QWidget *>{RB0, RB1, CB0, CB1, CB2})
        layout->addWidget(w);
    setChoices(box);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterWdoDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    setWindowTitle("Drucken Wartungsdokument Referenz : " + RefNr);
    // Only maintenance and fault orders have a work-report form; an unfinished one is
    // offered as that form, a finished one as its documentation.
    const int herkunft = m_db.value("select Wal_Herkunft from WalDaten where Wal_Id = ?", {WalId}).toInt();
    // An origin of 5 with status 3 selects the report; with status 4 the current choice stays,
    // which is RB0 after construction. WalStatus and WalId must be set before the dialog is shown.
    RB1->setEnabled(herkunft < 12);
    if (RB1->isEnabled() && WalStatus < 4)
        RB1->setChecked(true);
    // The call for the work report takes no order id, so the list is reduced to this one order.
    PrnLbDlg->LB0 = QStringList{QString::number(WalId)};
}

void TPrinterWdoDlg::druckeDokument()
{
    // The three check boxes affect only the work report; the documentation is printed without
    // regard to them.
    if (RB0->isChecked())
        WartungsdokumentDrucken(m_db, WalId, true);
    else
        WartungsrapportDrucken(m_db, CB0->isChecked(), CB1->isChecked(), CB2->isChecked());
}

QString TPrinterWdoDlg::vorschauTitel() const
{
    return RB0->isChecked() ? QStringLiteral("Wartungsdokumentation") : QStringLiteral("Wartungsformular");
}
