#pragma once

#include <QMainWindow>

class QMdiArea;

// The multiple-document frame: module windows open maximised in its work area.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);

    QMdiArea *workArea() const { return m_workArea; }
    // Restores the window from the task bar and brings it to the front.
    void bringToFront();

private:
    QMdiArea *m_workArea;
};

extern TMainForm *MainForm;
