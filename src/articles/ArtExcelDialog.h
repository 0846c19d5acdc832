#pragma once

#include <QDialog>

class ListGrid;
class QComboBox;
class QProgressBar;
class QPushButton;

// "Export von Artikelinformationen": the articles of the chosen types to an Excel workbook,
// on one sheet or one sheet per type with its technical data. Opened by the article window
// with its supplier choice.
class TArtExcelDlg : public QDialog
{
    Q_OBJECT
public:
    enum Column { ColAnwahl, ColTyp, ColAnzahl, ColAtpId };

    explicit TArtExcelDlg(int konFilter, QWidget *parent = nullptr);

    void AlleAnwaehlen(bool an);
    // Asks for the file and writes the workbook; returns the file written, empty when none.
    QString BtnExportClick();

    QComboBox *CB1;
    ListGrid *SgAtp;
    QPushButton *BtnExport;
    QProgressBar *PBar1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_konFilter;
};
