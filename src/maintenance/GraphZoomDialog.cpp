/*
 * Shows one dashboard chart enlarged in a tool window and passes it on to the clipboard, a BMP
 * file or the print dialog, all three from the chart's context menu. setBild keeps the chart's
 * data and draws it; copying and saving then take a picture of the drawn chart, while printing
 * hands over the data. The texts grow on showing, by a step that depends on OldWidth, so the
 * caller has to set OldWidth before the window is shown.
 */
#include "GraphZoomDialog.h"

#include "ReadOnlyMode.h"
#include "CategoryChart.h"
#include "Messages.h"
#include "PrinterZoomDialog.h"
#include "SaveDialog.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QClipboard>
#include <QDir>
#include <QImageWriter>
#include <QMenu>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

QFont groesser(QFont font, int punkte)
{
    font.setPointSizeF(font.pointSizeF() + punkte);
    return font;
}

// The chart as a picture on white; the window keeps its background.
QImage aufWeiss(CategoryChart &chart)
{
    // The brush is kept and put back because the picture is taken from the very chart on screen,
    // which would otherwise stay white after copying or saving.
    const QBrush hintergrund = chart.chart()->backgroundBrush();
    chart.setBackgroundColor(Qt::white);
    const QImage bild = chart.toImage();
    chart.chart()->setBackgroundBrush(hintergrund);
    return bild;
}

} // namespace

TGraphZoomDlg::TGraphZoomDlg(QWidget *parent) : QDialog(parent)
{
    // It shows a chart, and saves it only to a file.
    ReadOnlyMode::optOut(this);
    setObjectName(QStringLiteral("GraphZoomDlg"));
    setWindowTitle(QStringLiteral("Zoomfunktion"));
    setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Chart4 = new CategoryChart(this);
    Chart4->setObjectName(QStringLiteral("Chart4"));
    Chart4->setInteractive(false);
    // With this policy Qt emits customContextMenuRequested for a right click, which the connection
    // below answers. The position arrives in the chart's coordinates and has to be mapped to the
    // screen for the menu.
    Chart4->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Chart4, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("kopieren in Zwischenablage"), this, &TGraphZoomDlg::Kopieren);
        menu.addAction(QStringLiteral("als Bitmap speichern"), this, &TGraphZoomDlg::BitmapSpeichern);
        menu.addAction(QStringLiteral("Graphik drucken"), this, &TGraphZoomDlg::GraphikDrucken);
        menu.exec(Chart4->mapToGlobal(pos));
    });
    layout->addWidget(Chart4, 1);
    StatusBar1 = new QStatusBar(this);
    layout->addWidget(StatusBar1);
}

void TGraphZoomDlg::setBild(const DashboardBild &bild)
{
    // The data is kept as well as drawn, since GraphikDrucken needs it later.
    m_bild = bild;
    ZeichneDashboard(*Chart4, m_bild);
}

void TGraphZoomDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first showing: coming back from the print or save dialog shows the window
    // again and must not make the texts grow once more.
    if (!m_vergroessert && OldWidth > 0) {
        m_vergroessert = true;
        schriftenVergroessern();
    }
}

void TGraphZoomDlg::schriftenVergroessern()
{
    // Three quarters of the width ratio, rounded, are the points added to each font: a chart 1200
    // wide made from one of 400 gives 3 * 0.75 = 2.25, so 2 points. At equal widths it is 0.75, so
    // 1 point.
    const int a = int(std::lround(double(Chart4->width()) / OldWidth * 0.75));
    for (QAbstractAxis *axis : {static_cast<QAbstractAxis *>(Chart4->valueAxis()),
                                static_cast<QAbstractAxis *>(Chart4->categoryAxis())}) {
        axis->setLabelsFont(groesser(axis->labelsFont(), a));
        axis->setTitleFont(groesser(axis->titleFont(), a));
    }
    Chart4->chart()->setTitleFont(groesser(Chart4->chart()->titleFont(), a));
    Chart4->setTitle(Chart4->title());
}

void TGraphZoomDlg::Kopieren()
{
    QApplication::clipboard()->setImage(aufWeiss(*Chart4));
}

void TGraphZoomDlg::BitmapSpeichern()
{
    QString datei = chooseSaveFile(this, {.title = QStringLiteral("als Bitmap speichern"),
                                          .folder = {},
                                          .fileName = {},
                                          .filter = QStringLiteral("Bitmap|*.bmp"),
                                          .defaultSuffix = {}});
    // An empty name means there is no file to write, so it ends without a message.
    if (datei.isEmpty())
        return;
    // Compared in upper case, so "plan.Bmp" does not get a second ending, while "plan" becomes
    // "plan.bmp".
    if (!datei.toUpper().contains(QLatin1String(".BMP")))
        datei += QStringLiteral(".bmp");
    // The format is given outright, so the writer does not have to derive it from the file name.
    // RGB32 has no alpha channel, which loses nothing visible on the white background.
    QImageWriter writer(datei, "bmp");
    if (!writer.write(aufWeiss(*Chart4).convertToFormat(QImage::Format_RGB32)))
        showMessage("Die Datei <" + QDir::toNativeSeparators(datei) + "> konnte nicht geschrieben werden.\r"
                        + writer.errorString(),
                    MsgType::Error);
}

void TGraphZoomDlg::GraphikDrucken()
{
    TPrinterZoomDlg dialog(m_bild, this);
    dialog.exec();
}
