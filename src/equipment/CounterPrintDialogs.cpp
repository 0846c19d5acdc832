/*
 * Three variants of the print options dialog, each tying its own caption and preview title to one
 * of the counter printouts. The base class runs the dialog and calls druckeDokument and
 * vorschauTitel when it needs them. Titel and RndId are read only at printing, so the caller has
 * to set them after construction and before the user prints.
 */
#include "CounterPrintDialogs.h"

#include "CounterPrintouts.h"
#include "FmBldDialog.h"

#include <QPushButton>

namespace {

constexpr PrintDialogKey PrinterZw{"Aktuelle Zählwerte ausdrucken", "ZwnDrucken"};
constexpr PrintDialogKey PrinterRnd{"Leeres Ableseformular drucken", "RndDrucken"};
constexpr PrintDialogKey PrinterZre{"Zählerreport drucken", "ZreDrucken"};

} // namespace

TPrinterZwDlg::TPrinterZwDlg(Db &db, const QList<int> &agrIds, QWidget *parent)
    : TPrintOptionsDlg(PrinterZw, parent), m_db(db), m_agrIds(agrIds)
{
    setObjectName(QStringLiteral("PrinterZwDlg"));
    setChoices(nullptr);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterZwDlg::druckeDokument()
{
    ZaehlwerteDrucken(m_db, m_agrIds, Titel);
}

QString TPrinterZwDlg::vorschauTitel() const
{
    return QStringLiteral("Zählwertliste");
}

TPrinterRndDlg::TPrinterRndDlg(Db &db, QWidget *parent) : TPrintOptionsDlg(PrinterRnd, parent), m_db(db)
{
    setObjectName(QStringLiteral("PrinterRndDlg"));
    setChoices(nullptr);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterRndDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    // The focus is set after the base class has handled the event, so this choice comes last.
    BtnVorschau->setFocus();
}

void TPrinterRndDlg::druckeDokument()
{
    RundgangformularDrucken(m_db, RndId);
}

QString TPrinterRndDlg::vorschauTitel() const
{
    return QStringLiteral("Rundgangformular ausdrucken");
}

// The ids are copied, but the database and the chart are held by reference and must outlive the
// dialog.
TPrinterZreDlg::TPrinterZreDlg(Db &db, ZaehlerReportChart &chart, const QList<int> &agrIds, QWidget *parent)
    : TPrintOptionsDlg(PrinterZre, parent), m_db(db), m_chart(chart), m_agrIds(agrIds)
{
    setObjectName(QStringLiteral("PrinterZreDlg"));
    setChoices(nullptr);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterZreDlg::druckeDokument()
{
    ZaehlwertreportDrucken(m_db, m_chart, m_agrIds, Titel);
}

QString TPrinterZreDlg::vorschauTitel() const
{
    return QStringLiteral("Zählwertreport");
}
