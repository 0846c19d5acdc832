#pragma once

#include <QDialog>

// The program information box.
class THelpDlg : public QDialog
{
    Q_OBJECT
public:
    explicit THelpDlg(QWidget *parent = nullptr);
};
