#pragma once

#include "TaskRules.h"

#include <QDialog>

#include <optional>

class Db;
class ListGrid;
class QPushButton;

// "Wartungsreihenfolge anpassen": the order of an equipment item's tasks.
class TWatReiDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TWatReiDlg(Db &db, QWidget *parent = nullptr);

    QString SelAgr; // Agr_Id of the item

    ListGrid *SgWat;
    QPushButton *BtnUp;
    QPushButton *BtnDown;
    QPushButton *BtnSpeichern;
    QPushButton *BtnAbbrechen;

    // The activation: lists the tasks and selects the first.
    void Anzeigen();
    void Verschieben(bool nachOben);
    // Writes the order in one transaction and closes with OK; X-3 when the database refused.
    void SpeichernClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill(int selected);
    void buttonsFollow();

    Db &m_db;
    std::optional<TaskOrder> m_order;
};
