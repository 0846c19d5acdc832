/*
 * Starts the revision report from the common print dialog, to which it adds no choices, only an
 * empty widget. Titel is read when druckeDokument() runs, so it has to be set before then.
 */
#include "PrinterAgrRevDialog.h"

#include "FmBldDialog.h"
#include "RevisionsberichtDrucken.h"

#include <QPushButton>
#include <QWidget>

TPrinterAgrRevDlg::TPrinterAgrRevDlg(Db &db, QWidget *parent)
    : TPrintOptionsDlg(PrintDialogs::PrinterAgrRev, parent), m_db(db)
{
    setObjectName(QStringLiteral("PrinterAgrRevDlg"));
    setChoices(new QWidget(this));
    TFmBldDlg::InitFormFont(this);
}

void TPrinterAgrRevDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    BtnVorschau->setFocus();
}

void TPrinterAgrRevDlg::druckeDokument()
{
    RevisionsberichtDrucken(m_db, Titel);
}

QString TPrinterAgrRevDlg::vorschauTitel() const
{
    return QStringLiteral("Revisionsbericht ausdrucken");
}
