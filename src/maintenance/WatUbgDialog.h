#pragma once

#include <QDialog>

class Db;
class ListGrid;

// "Übergeordnete Wartung auswählen (Anwahl mit Doppelklick)": the superior task of a task.
// The first row stands for no superior.
class TWatUbgDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TWatUbgDlg(Db &db, QWidget *parent = nullptr);

    QString AgrId;   // the item
    int AktWatId = 0; // the task being edited
    int UWatId = 0;   // in: the current superior or 0; out: the chosen Wat_Id, -1 for none

    ListGrid *SgWat;

    // The activation: lists the candidates and selects the current superior.
    void Anzeigen();
    // A double click on a row: takes it and closes with OK.
    void Waehlen(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    Db &m_db;
    bool m_shown = false;
};
