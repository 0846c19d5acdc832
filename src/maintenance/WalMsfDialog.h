#pragma once

#include <QDialog>

class QLineEdit;

// "Neuer MSR-Filtertext": asks for a new text of the overview's MSR filter.
class TWalMsfDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TWalMsfDlg(QWidget *parent = nullptr);

    QString FText;
    QLineEdit *Ed1;

    // "Übernehmen": OK with the text, Cancel when it is empty.
    void BtnUebernehmenClick();
};
