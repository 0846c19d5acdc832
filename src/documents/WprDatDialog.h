#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Reportname (Filebezeichnung eingeben)": asks for the name of a new checklist template.
// Only letters A to Z, digits and "_" can be typed; a name that is empty or already taken
// (in any letter case) cannot be taken over. The caller fills LB0 with the existing file
// names in upper case and reads Filbez (the name as typed + ".WPR") after OK.
class TWprDatDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TWprDatDlg(QWidget *parent = nullptr);

    QStringList LB0;
    QString Filbez;

    QLineEdit *EdName;
    QPushButton *BtnUebernehmen;
    QPushButton *BtnAbbrechen;

    bool nameFrei() const;
    void BtnUebernehmenClick();
};
