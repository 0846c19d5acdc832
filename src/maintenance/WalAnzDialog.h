#pragma once

#include "ProfileFile.h"

#include <QDialog>

class ListGrid;
class QPushButton;
class QRadioButton;

// "Anzeige definieren ...": which parts make up the caption of an order node, in which
// order (rows dragged into place), and whether the status view sorts by date or by
// caption; OK writes "WalAnz.Ini".
class TWalAnzDlg : public QDialog
{
    Q_OBJECT
public:
    TWalAnzDlg(const ProfileFile &file, QWidget *parent = nullptr);

    QRadioButton *RB0;
    QRadioButton *RB1;
    ListGrid *Sg1;
    QPushButton *BtnOk;

    void BtnOkClick();

private:
    void checksChanged();
    // The tick column takes a fifth of the grid's width, the part's name the rest.
    void columnWidths();

    ProfileFile m_file;
};
