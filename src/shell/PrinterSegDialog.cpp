/*
 * Lets the user choose whether groups, users or both are printed, and starts the print or the
 * preview. FormCreate builds the window with the check boxes disabled; when it is shown,
 * FormActivate sets them from AnzTyp, which the caller must therefore assign before. Both buttons
 * hand PrnPrevDlg a function that calls SegDatenDrucken with the state of the boxes.
 */
#include "PrinterSegDialog.h"

#include "Db.h"
#include "FmBldDialog.h"
#include "PrintOptionsLayout.h"
#include "ThemeIcons.h"
#include "PrnPrevDialog.h"
#include "SegDrucken.h"
#include "VarGlobal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TPrinterSegDlg::TPrinterSegDlg(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    FormCreate();
}

void TPrinterSegDlg::FormCreate()
{
    setObjectName(QStringLiteral("PrinterSegDlg"));
    setWindowTitle(QStringLiteral("Benutzer / Benutzergruppen drucken"));
    setWindowIcon(parentWidget() ? parentWidget()->windowIcon() : moduleIcon(AktModul));

    GroupBox1 = new QGroupBox(QStringLiteral("Druckbereich"), this);
    // The counts leave out ids up to SystemVerwalterId, the same limit the tree of the user
    // administration uses.
    const int groups = m_db.value("select count(Seg_Id) from SegDaten where Seg_Id > ?", {SystemVerwalterId}).toInt();
    const int users = m_db.value("select count(Ben_Id) from BenDaten where Ben_Id > ?", {SystemVerwalterId}).toInt();
    CB0 = new QCheckBox(QString("   Benutzergruppen (%1) drucken").arg(groups), GroupBox1);
    CB1 = new QCheckBox(QString("   Benutzerdaten (%1) drucken").arg(users), GroupBox1);
    CB0->setEnabled(false);
    CB1->setEnabled(false);
    auto *boxes = new QVBoxLayout(GroupBox1);
    boxes->addWidget(CB0);
    boxes->addWidget(CB1);

    const PrintOptionsParts parts = layOutPrintOptions(this, GroupBox1, QStringLiteral("SegDrucken"));
    PrnAuswahl1 = parts.frame;
    BtnDrucken = parts.drucken;
    BtnVorschau = parts.vorschau;
    BtnAbbrechen = parts.abbrechen;
    connect(BtnDrucken, &QPushButton::clicked, this, &TPrinterSegDlg::BtnDruckenClick);
    connect(BtnVorschau, &QPushButton::clicked, this, &TPrinterSegDlg::BtnVorschauClick);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterSegDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TPrinterSegDlg::FormActivate()
{
    // AnzTyp 0 gives both boxes, 1 only the groups, 2 only the users. A box that does not apply is
    // disabled and unchecked, so its part is not printed.
    const bool groups = AnzTyp == 0 || AnzTyp == 1;
    const bool users = AnzTyp == 0 || AnzTyp == 2;
    CB0->setEnabled(groups);
    CB0->setChecked(groups);
    CB1->setEnabled(users);
    CB1->setChecked(users);
    BtnVorschau->setFocus();
}

void TPrinterSegDlg::BtnDruckenClick()
{
    // The boxes are read when the function is run, not when it is handed over.
    PrnPrevDlg->printAndClose(this, [this] { SegDatenDrucken(m_db, CB0->isChecked(), CB1->isChecked()); });
}

void TPrinterSegDlg::BtnVorschauClick()
{
    PrnPrevDlg->showPreview(QStringLiteral("Benutzer/Benutzergruppen"),
                            [this] { SegDatenDrucken(m_db, CB0->isChecked(), CB1->isChecked()); });
    accept();
}
