#include "MainVexaProf.h"

#include "VisualStyle.h"

#include <QMdiArea>
#include <QStatusBar>

TMainForm *MainForm = nullptr;

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowIcon(applicationIcon());
    m_workArea = new QMdiArea(this);
    m_workArea->setBackground(QColor(0xC9, 0xD5, 0xE2));
    setCentralWidget(m_workArea);
    statusBar();
}

void TMainForm::bringToFront()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}
