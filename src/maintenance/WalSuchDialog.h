#pragma once

#include <QDialog>

class Db;
class ListGrid;
class QComboBox;
class QGroupBox;
class QPushButton;

// "Wartungen suchen": finds work orders by a text in their reference, equipment name, MSR
// address or description; a double click on a result chooses it.
class TWalSuchDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TWalSuchDlg(Db &db, QWidget *parent = nullptr);

    int Filter = 0; // 0 all orders, 1 open, 2 planned or printed, 3 done
    int WalId = 0;  // the chosen order

    QComboBox *CB1;
    QPushButton *BtnStart;
    QGroupBox *GB2;
    ListGrid *Sg1;

    void BtnStartClick();
    // A double click on a result row.
    void choose(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void textChanged();

    Db &m_db;
};
