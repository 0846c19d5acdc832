#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Wartungsbezeichnung editieren": the name of a maintenance task. The opener fills Edit1
// and reads it back after OK.
class TWatDatDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TWatDatDlg(QWidget *parent = nullptr);

    QLineEdit *Edit1;
    QPushButton *BtnSpeichern;
    QPushButton *BtnAbbrechen;

protected:
    void showEvent(QShowEvent *event) override;
};
