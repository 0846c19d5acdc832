#pragma once

#include "DashboardGraphik.h"
#include "PrintOptionsDialog.h"

namespace PrintDialogs {
inline constexpr PrintDialogKey PrinterZoom{"Graphik drucken", "GraphDrucken"};
} // namespace PrintDialogs

// "Graphik drucken": the chart of the zoom window as it shows it.
class TPrinterZoomDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterZoomDlg(const DashboardBild &bild, QWidget *parent = nullptr);

private:
    void druckeDokument() override;
    QString vorschauTitel() const override;
    DashboardBild m_bild;
};
