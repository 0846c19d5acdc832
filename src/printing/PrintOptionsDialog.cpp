/*
 * Connects a print-options dialog to the shared preview window: setChoices() builds the controls,
 * and both print buttons first commit edited fields, then pass druckeDokument() to PrnPrevDlg as a
 * callback.
 */
#include "PrintOptionsDialog.h"

#include "NumberInput.h"
#include "PrintOptionsLayout.h"
#include "PrnPrevDialog.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"

#include <QPushButton>

TPrintOptionsDlg::TPrintOptionsDlg(const PrintDialogKey &key, QWidget *parent)
    : QDialog(parent), m_settingsKey(QString::fromUtf8(key.settingsKey))
{
    setWindowTitle(QString::fromUtf8(key.caption));
    setWindowIcon(parentWidget() ? parentWidget()->windowIcon() : moduleIcon(AktModul));
}

// Needs one call before the dialog is shown, since the frame and button pointers stay null until
// then.
void TPrintOptionsDlg::setChoices(QWidget *choices)
{
    const PrintOptionsParts parts = layOutPrintOptions(this, choices, m_settingsKey);
    PrnAuswahl1 = parts.frame;
    BtnDrucken = parts.drucken;
    BtnVorschau = parts.vorschau;
    BtnAbbrechen = parts.abbrechen;
    connect(BtnDrucken, &QPushButton::clicked, this, &TPrintOptionsDlg::BtnDruckenClick);
    connect(BtnVorschau, &QPushButton::clicked, this, &TPrintOptionsDlg::BtnVorschauClick);
}

void TPrintOptionsDlg::BtnDruckenClick()
{
    // A field that refuses its text is corrected before anything is printed.
    if (!NumberInput::commitEdited(this))
        return;
    PrnPrevDlg->printAndClose(this, [this] { druckeDokument(); }, &Gedruckt);
}

void TPrintOptionsDlg::BtnVorschauClick()
{
    if (!NumberInput::commitEdited(this))
        return;
    // Gedruckt is stored before accept() so that a caller waiting on the dialog reads this run's
    // result.
    Gedruckt = PrnPrevDlg->showPreview(vorschauTitel(), [this] { druckeDokument(); });
    accept();
}
