#pragma once

#include "PrintOptionsDialog.h"
#include "StatistikDiagramme.h"

namespace PrintDialogs {
inline constexpr PrintDialogKey PrinterAusStat{"Aufwendungen drucken", "AusStatDlg"};
} // namespace PrintDialogs

// "Aufwendungen drucken": the chart of the effort statistics as the window shows it.
class TPrinterAusStatDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterAusStatDlg(const AusStatBild &bild, QWidget *parent = nullptr);

private:
    void druckeDokument() override;
    QString vorschauTitel() const override;
    AusStatBild m_bild;
};
