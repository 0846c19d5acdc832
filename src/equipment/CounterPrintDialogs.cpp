#include "CounterPrintDialogs.h"

#include "CounterPrintouts.h"
#include "FmBldDialog.h"
#include "PrintOptionsLayout.h"
#include "PrnPrevDialog.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"

#include <QPushButton>

CounterPrintDialog::CounterPrintDialog(Db &db, const QString &caption, const QString &settingsKey,
                                       const QString &previewTitle, QWidget *parent)
    : QDialog(parent), m_db(db), m_previewTitle(previewTitle)
{
    setWindowTitle(caption);
    setWindowIcon(parentWidget() ? parentWidget()->windowIcon() : moduleIcon(AktModul));
    const PrintOptionsParts parts = layOutPrintOptions(this, nullptr, settingsKey);
    PrnAuswahl1 = parts.frame;
    BtnDrucken = parts.drucken;
    BtnVorschau = parts.vorschau;
    BtnAbbrechen = parts.abbrechen;
    connect(BtnDrucken, &QPushButton::clicked, this, &CounterPrintDialog::BtnDruckenClick);
    connect(BtnVorschau, &QPushButton::clicked, this, &CounterPrintDialog::BtnVorschauClick);
    TFmBldDlg::InitFormFont(this);
}

void CounterPrintDialog::BtnDruckenClick()
{
    PrnPrevDlg->printDirectly([this] { drucken(); });
    accept();
}

void CounterPrintDialog::BtnVorschauClick()
{
    PrnPrevDlg->showPreview(m_previewTitle, [this] { drucken(); });
    accept();
}

TPrinterZwDlg::TPrinterZwDlg(Db &db, const QList<int> &agrIds, QWidget *parent)
    : CounterPrintDialog(db, QStringLiteral("Aktuelle Zählwerte ausdrucken"), QStringLiteral("ZwnDrucken"),
                         QStringLiteral("Zählwertliste"), parent),
      m_agrIds(agrIds)
{
    setObjectName(QStringLiteral("PrinterZwDlg"));
}

void TPrinterZwDlg::drucken()
{
    ZaehlwerteDrucken(m_db, m_agrIds, Titel);
}

TPrinterRndDlg::TPrinterRndDlg(Db &db, QWidget *parent)
    : CounterPrintDialog(db, QStringLiteral("Leeres Ableseformular drucken"), QStringLiteral("RndDrucken"),
                         QStringLiteral("Rundgangformular ausdrucken"), parent)
{
    setObjectName(QStringLiteral("PrinterRndDlg"));
}

void TPrinterRndDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    BtnVorschau->setFocus();
}

void TPrinterRndDlg::drucken()
{
    RundgangformularDrucken(m_db, RndId);
}

TPrinterZreDlg::TPrinterZreDlg(Db &db, ZaehlerReportChart &chart, const QList<int> &agrIds, QWidget *parent)
    : CounterPrintDialog(db, QStringLiteral("Zählerreport drucken"), QStringLiteral("ZreDrucken"),
                         QStringLiteral("Zählwertreport"), parent),
      m_chart(chart), m_agrIds(agrIds)
{
    setObjectName(QStringLiteral("PrinterZreDlg"));
}

void TPrinterZreDlg::drucken()
{
    ZaehlwertreportDrucken(m_db, m_chart, m_agrIds, Titel);
}
