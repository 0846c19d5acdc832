#pragma once

#include <QDialog>
#include <QStringList>

class ListGrid;
class QPushButton;

// "Dokumentationslink ändern ...": the other links to the same file, each with a check box,
// to change together with the one whose button was pressed. Rows come in as
// "row~owner~msr~type~reference" (LBC); after "Übernehmen" LBC holds the chosen row numbers.
class TDokchkDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TDokchkDlg(QWidget *parent = nullptr);

    QStringList LBC;
    ListGrid *Sg;
    QPushButton *BtnUebernehmen;
    QPushButton *BtnAbbrechen;

    void BtnUebernehmenClick();

protected:
    void showEvent(QShowEvent *event) override;
};
