#pragma once

#include <QDialog>

class Db;
class ListGrid;
class QLineEdit;
class QPushButton;

// "Daten der Vorlage berabeiten": a maintenance template's title and equipment type.
class TSatDatDlg : public QDialog
{
    Q_OBJECT
public:
    TSatDatDlg(Db &db, QWidget *parent = nullptr);

    int AtpId = -1; // the chosen type, -1 for "* kein Aggregattyp"; in and out
    QString title() const;
    void setTitle(const QString &title);

    QLineEdit *EdTitel;
    ListGrid *SgAtp;
    QPushButton *BtnSpeichern;

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LadeTypen();

    Db &m_db;
};
