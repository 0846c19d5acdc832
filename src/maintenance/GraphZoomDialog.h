#pragma once

#include "DashboardGraphik.h"

#include <QDialog>

class CategoryChart;
class QStatusBar;

// "Zoomfunktion": one chart of the dashboard filling a window of its own, with larger texts;
// it can be copied, saved as a bitmap and printed.
class TGraphZoomDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TGraphZoomDlg(QWidget *parent = nullptr);

    // The width of the dashboard chart it enlarges: the texts grow by the ratio (not at all
    // while it is unknown).
    int OldWidth = 0;

    void setBild(const DashboardBild &bild);
    const DashboardBild &bild() const { return m_bild; }

    void Kopieren();
    void BitmapSpeichern();
    void GraphikDrucken();

    CategoryChart *Chart4;
    QStatusBar *StatusBar1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void schriftenVergroessern();

    DashboardBild m_bild;
    bool m_vergroessert = false;
};
