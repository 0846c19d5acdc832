/*
 * Prints the picking list without taking any data itself: RuestlisteDrucken gets no arguments, so
 * its content must be in place beforehand.
 */
#include "PrinterRslDialog.h"

#include "FmBldDialog.h"
#include "WalDrucken.h"

#include <QPushButton>

namespace {
constexpr PrintDialogKey PrinterRsl{"Rüstliste drucken", "RslDrucken"};
}

TPrinterRslDlg::TPrinterRslDlg(QWidget *parent) : TPrintOptionsDlg(PrinterRsl, parent)
{
    setObjectName(QStringLiteral("PrinterRslDlg"));
    // The parent may be null, and then the icon is left alone.
    if (parent)
        setWindowIcon(parent->windowIcon());
    setChoices(nullptr);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterRslDlg::druckeDokument()
{
    RuestlisteDrucken();
}

QString TPrinterRslDlg::vorschauTitel() const
{
    return QStringLiteral("Matarialrüstliste");
}

void TPrinterRslDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    // Set after the base class has handled the event, so this focus comes last.
    BtnVorschau->setFocus();
}
