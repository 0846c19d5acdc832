#pragma once

#include "PrintOptionsDialog.h"
#include "StatistikDiagramme.h"

namespace PrintDialogs {
inline constexpr PrintDialogKey PrinterStoUb{"Störstatistik drucken", "StoUbsDrucken"};
} // namespace PrintDialogs

// "Störstatistik drucken": the chart of the fault statistics as the window shows it.
class TPrinterStoUbDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterStoUbDlg(const StoStatBild &bild, QWidget *parent = nullptr);

private:
    void druckeDokument() override;
    QString vorschauTitel() const override;
    StoStatBild m_bild;
};
