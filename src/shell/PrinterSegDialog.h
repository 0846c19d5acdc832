#pragma once

#include <QDialog>

class Db;
class QCheckBox;
class QGroupBox;
class QPushButton;
class TPrnAuswahl;

// "Benutzer / Benutzergruppen drucken": chooses whether the groups' rights, the users or
// both are printed, and the printer. The caller sets AnzTyp and fills the module rows
// (fillModuleRows) before showing it.
class TPrinterSegDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPrinterSegDlg(Db &db, QWidget *parent = nullptr);

    // What the window showed: 0 users and groups, 1 groups, 2 users.
    int AnzTyp = 0;

    QGroupBox *GroupBox1; // "Druckbereich"
    QCheckBox *CB0;       // the groups
    QCheckBox *CB1;       // the users
    QPushButton *BtnDrucken;
    QPushButton *BtnVorschau;
    QPushButton *BtnAbbrechen;
    TPrnAuswahl *PrnAuswahl1;

    void BtnDruckenClick();
    void BtnVorschauClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormActivate();

    Db &m_db;
};
