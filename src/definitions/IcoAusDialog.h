#pragma once

#include <QDialog>

class Db;
class QListWidget;

// "Symbol auswählen": the icons of IcoDaten to choose a type's icon from; the icons can be
// renamed in place and loaded again from the data root's bitmap folder.
class TIcoAusDlg : public QDialog
{
    Q_OBJECT
public:
    TIcoAusDlg(Db &db, QWidget *parent = nullptr);

    int SelNr = 0;      // the chosen icon (Ico_FilId), in and out
    bool Laden = false; // the icons were loaded again while the dialog was open
    QListWidget *LV1;

    void LadeSymbole();
    void SymboleLaden();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void select(int filId);

    Db &m_db;
    bool m_filling = false;
};
