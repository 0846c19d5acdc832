/*
 * Offers two cost centre printouts and prints the one that fits the caller's data. The caller
 * fills the public fields before showing the dialog, since the choice is derived from KstId on
 * each show. Printing then goes by the checked button alone.
 */
#include "PrinterKstDialog.h"

#include "FmBldDialog.h"
#include "KstDrucken.h"

#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TPrinterKstDlg::TPrinterKstDlg(QWidget *parent) : TPrintOptionsDlg(PrintDialogs::PrinterKst, parent)
{
    setObjectName(QStringLiteral("PrinterKstDlg"));
    auto *gruppe = new QGroupBox(QStringLiteral("Druckoptionen"), this);
    auto *layout = new QVBoxLayout(gruppe);
    RB1 = new QRadioButton(QStringLiteral("Ausdruck aller Kostenstellen"), gruppe);
    RB2 = new QRadioButton(QStringLiteral("Detailauszug einer Kostenstelle"), gruppe);
    RB1->setObjectName(QStringLiteral("RB1"));
    RB2->setObjectName(QStringLiteral("RB2"));
    layout->addWidget(RB1);
    layout->addWidget(RB2);
    setChoices(gruppe);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterKstDlg::showEvent(QShowEvent *event)
{
    // A KstId of -1 checks and enables RB1 only; 0 already counts as a single cost centre and
    // selects RB2.
    RB1->setChecked(KstId < 0);
    // Sibling radio buttons exclude each other, so checking RB2 is what clears a checked RB1.
    RB2->setChecked(KstId >= 0);
    RB1->setEnabled(KstId < 0);
    RB2->setEnabled(KstId >= 0);
    TPrintOptionsDlg::showEvent(event);
}

void TPrinterKstDlg::druckeDokument()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (RB1->isChecked())
            KostenstellenAlleDrucken(Titel, AnzInv, Zeilen);
        else
            KostenstelleEinzelDrucken(Titel, AnzInv, Zeilen);
    } catch (...) {
        // Qt stacks override cursors, so the failing path must also pop its own before the
        // exception goes on.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

QString TPrinterKstDlg::vorschauTitel() const
{
    return QStringLiteral("Kostenstellenbelastung");
}
