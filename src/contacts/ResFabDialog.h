#pragma once

#include <QDialog>

class Db;
class QLineEdit;
class QFrame;

// "Farbinfo": the names and colours of the absence and appointment types.
class TResFabDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TResFabDlg(Db &db, QWidget *parent = nullptr);

    // The nine rows in their order: types 0 to 5, 15, 14, 13.
    static const QList<int> &types();
    QList<QLineEdit *> names;
    QList<QFrame *> colours;

protected:
    void showEvent(QShowEvent *event) override;
};
