/*
 * Offers the parts of an organisation printout as check boxes with record counts and starts it.
 * AnzTyp must be set before the dialog is shown, because showEvent derives from it which boxes are
 * available and ticked. Both buttons hand drucken to PrnPrevDlg, and drucken passes on the state
 * of the five boxes.
 */
#include "PrinterMabDialog.h"

#include "Db.h"
#include "DmMabDb.h"
#include "FmBldDialog.h"
#include "MabDrucken.h"
#include "ThemeIcons.h"
#include "PrintOptionsLayout.h"
#include "PrnPrevDialog.h"
#include "VarGlobal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TPrinterMabDlg::TPrinterMabDlg(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("PrinterMabDlg"));
    setWindowTitle(QStringLiteral("Mitarbeiterdaten / Kostenstellen drucken"));
    setWindowIcon(parentWidget() ? parentWidget()->windowIcon() : moduleIcon(AktModul));

    auto *box = new QGroupBox(QStringLiteral("Druckbereich"), this);
    CB0 = new QCheckBox(box);
    // The counts of rates and cost centres are read once, when the dialog is created; only the
    // staff count is read again later.
    CB1 = new QCheckBox(QString("   Stundensätze (%1) drucken")
                            .arg(m_db.value("select count(Sts_Id) from StsDaten").toInt()),
                        box);
    CB2 = new QCheckBox(QString("   Kostenstellen (%1) drucken")
                            .arg(m_db.value("select count(Kst_Id) from KstDaten").toInt()),
                        box);
    CB3 = new QCheckBox(QStringLiteral("   Seite pro Abteilung"), box);
    CB4 = new QCheckBox(QStringLiteral("Deaktivierte MA ausblenden"), box);
    CB4->setChecked(true);
    // CB4 is left out, as it stays usable for every AnzTyp; the other four wait for showEvent.
    for (QCheckBox *cb : {CB0, CB1, CB2, CB3}) {
        cb->setEnabled(false);
        cb->setChecked(false);
    }
    // Called once directly, because CB0 has no text yet and setChecked does not emit clicked.
    CB4Click();
    connect(CB4, &QCheckBox::clicked, this, &TPrinterMabDlg::CB4Click);
    auto *boxes = new QVBoxLayout(box);
    for (QCheckBox *cb : {CB0, CB3, CB4, CB1, CB2})
        boxes->addWidget(cb);

    const PrintOptionsParts parts = layOutPrintOptions(this, box, QStringLiteral("MabDrucken"));
    PrnAuswahl1 = parts.frame;
    BtnDrucken = parts.drucken;
    BtnVorschau = parts.vorschau;
    BtnAbbrechen = parts.abbrechen;
    connect(BtnDrucken, &QPushButton::clicked, this, &TPrinterMabDlg::BtnDruckenClick);
    connect(BtnVorschau, &QPushButton::clicked, this, &TPrinterMabDlg::BtnVorschauClick);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterMabDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // 0 offers everything, 1 only the staff boxes, 2 only the two lists; with another value all
    // four stay disabled and unticked.
    const bool staff = AnzTyp == 0 || AnzTyp == 1;
    const bool lists = AnzTyp == 0 || AnzTyp == 2;
    for (QCheckBox *cb : {CB0, CB3}) {
        cb->setEnabled(staff);
        cb->setChecked(staff);
    }
    for (QCheckBox *cb : {CB1, CB2}) {
        cb->setEnabled(lists);
        cb->setChecked(lists);
    }
    BtnVorschau->setFocus();
}

void TPrinterMabDlg::CB4Click()
{
    // When ticked, only staff whose Mab_StdErfass equals MitZeiterfassung are counted, otherwise
    // the whole table.
    const int anzahl = CB4->isChecked()
        ? m_db.value("select count(Mab_Id) from MabDaten where Mab_StdErfass = ?", {MitZeiterfassung}).toInt()
        : m_db.value("select count(Mab_Id) from MabDaten").toInt();
    CB0->setText(QString("   Mitarbeiterdaten (%1) drucken").arg(anzahl));
}

void TPrinterMabDlg::drucken()
{
    // The boxes are passed in the order of their numbers, not in the order shown; those disabled
    // by showEvent were also unticked and arrive as false.
    MabDrucken(m_db, CB0->isChecked(), CB1->isChecked(), CB2->isChecked(), CB3->isChecked(), CB4->isChecked());
}

void TPrinterMabDlg::BtnDruckenClick()
{
    PrnPrevDlg->printAndClose(this, [this] { drucken(); });
}

void TPrinterMabDlg::BtnVorschauClick()
{
    PrnPrevDlg->showPreview(QStringLiteral("Organisationsdaten drucken"), [this] { drucken(); });
    accept();
}
