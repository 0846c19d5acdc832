#pragma once

#include "DefDrucken.h"

#include <QDialog>

class Db;
class QCheckBox;
class QPushButton;
class TPrnAuswahl;

// " Listen der Definitionsdaten drucken": which of the ten definition lists to print, and
// the printer. The caller sets Alle, AllAggr, AllWal and Nr before showing it.
class TPrinterDefDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPrinterDefDlg(Db &db, QWidget *parent = nullptr);

    bool Alle = false;
    bool AllAggr = false;
    bool AllWal = false;
    int Nr = 0;

    std::array<QCheckBox *, DefListCount> CB{}; // by list number - 1
    QPushButton *BtnDrucken;
    QPushButton *BtnVorschau;
    QPushButton *BtnAbbrechen;
    TPrnAuswahl *PrnAuswahl1;

    DefListFlags checked() const;
    void BtnDruckenClick();
    void BtnVorschauClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Db &m_db;
};
