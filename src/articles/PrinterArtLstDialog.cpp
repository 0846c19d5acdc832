/*
 * Adds nothing to the common print options but a title that depends on the list's mode, and passes
 * that same title to ArtLstDrucken as the heading of the printout.
 */
#include "PrinterArtLstDialog.h"

#include "ArtLstDrucken.h"
#include "FmBldDialog.h"

TPrinterArtLstDlg::TPrinterArtLstDlg(QWidget *parent) : TPrintOptionsDlg(PrintDialogs::PrinterArtLst, parent)
{
    setObjectName(QStringLiteral("PrinterArtLstDlg"));
    setChoices(nullptr);
    TFmBldDlg::InitFormFont(this);
}

QString TPrinterArtLstDlg::caption(int typ)
{
    switch (typ) {
    case 0:
        return QStringLiteral("Lister aller Artikel");
    case 1:
        return QStringLiteral("Liste eingesetzter Artikel");
    case 2:
        return QStringLiteral("Lister nicht eingesetzter Artikel");
    default:
        return QString::fromUtf8(PrintDialogs::PrinterArtLst.caption);
    }
}

// Typ is set after construction, so the title can only be chosen on showing; an unknown mode gets
// the caption of the dialog's key.
void TPrinterArtLstDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    setWindowTitle(caption(Typ));
}

void TPrinterArtLstDlg::druckeDokument()
{
    ArtLstDrucken(caption(Typ));
}

QString TPrinterArtLstDlg::vorschauTitel() const
{
    return QStringLiteral("Artikelliste und deren Einsatz");
}
