#pragma once

#include <QDialog>

class ListGrid;
class QComboBox;
class QPushButton;

// "Filter Wartungsliste": the year of the weekly plan and which descriptive columns it shows
// in which order (ticked rows, dragged into place). "Übernehmen" writes the column profile
// only when the choice is complete: a year of the list and at least one column.
class TWalFLstDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TWalFLstDlg(QWidget *parent = nullptr);

    // In: the year to preselect; out after acceptance: the year chosen.
    int Jahr = 0;
    void setJahr(int jahr);

    QComboBox *CB0;
    ListGrid *Sg1;
    QPushButton *BtnOk;
    QPushButton *BtnAbbrechen;

    // The ticked column codes in grid order.
    QList<int> gewaehlteSpalten() const;
    void BtnOkClick();

private:
    void pruefe();
};
