#pragma once

#include <QDialog>

class Db;
class QLineEdit;
class QPushButton;

// "Bestellung suchen": finds one order by a part of its number.
class TBstSuchDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TBstSuchDlg(Db &db, QWidget *parent = nullptr);

    // The Bst_Id of the order found; 0 until found.
    int BstNummer = 0;

    void suchen();

    QLineEdit *Edit1;
    QPushButton *BtnSuchen;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Db &m_db;
};
