#pragma once

#include "ColumnLayout.h"

#include <QDialog>

class Db;
class ListGrid;
class QPushButton;

// "Ansicht ... anpassen": the user chooses the columns of a configurable list and their
// order. The caller sets AnzText, AnzBereich and AnzTyp, shows the dialog modally and
// rebuilds its columns when it returns OK.
class TKonTabDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TKonTabDlg(Db &db, QWidget *parent = nullptr);

    QString AnzText;
    QString AnzBereich;
    int AnzTyp = 0;

    ListGrid *Sg1;
    QPushButton *BtnOk;
    QPushButton *BtnAbbrechen;

    // The dialog's lines as they stand, top to bottom.
    QList<LayoutChoice> choices() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void load();
    void save();
    void updateSaveButton();
    void fitColumns();

    Db &m_db;
    bool m_loaded = false;
};
