#pragma once

#include "LoginCheck.h"

#include <QDialog>

class Db;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: login name and password, and the change of the password. A successful
// login sets AktBenId, AktSegId, LoginPerNr and AktPerNr and closes the dialog; until then
// AktBenId and AktSegId are -1. The typed login name is kept in Login.Sav for next time.
class TPassWortDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPassWortDlg(Db &db, QWidget *parent = nullptr);

    bool changeMode() const { return m_changeMode; }
    // Where the login name is kept between runs.
    static QString loginSavPath();

    QLabel *Image1;
    QLabel *LProdukt;
    QLabel *LLogin;
    QLabel *LPasswort;
    QLabel *LPasswortNeu;
    QLabel *LBestaetigen;
    QLineEdit *EdLogin;
    QLineEdit *EdPasswort;
    QLineEdit *EdPasswortneu;
    QLineEdit *EdBestaetigen;
    QPushButton *BtnUebernehmen;
    QPushButton *BtnAendern;
    QPushButton *BtnAbbrechen;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void layoutUpTo(QLineEdit *lastEdit);
    void updateButtons();
    void BtnAendernClick();
    void BtnUebernehmenClick();
    void anmelden();
    void kennwortAendern();
    void readLoginSav();

    LoginCheck m_check;
    bool m_changeMode = false;
    // An Enter pressed in one of the fields, whose release is still to come.
    bool m_enterPressed = false;
};

// Logs the user in: as the built-in user without login mode, by the operating-system user
// name when SystemLogin finds that name, otherwise through TPassWortDlg. Sets the current
// user's globals and returns the text of the main window's status panel 0.
// *reloginEnabled (may be null) is set when the login decides whether "&An- und Abmelden"
// is enabled: false after the operating-system login, true when the dialog was offered;
// without login mode it is left as it was.
QString PasswortLesen(Db &db, QWidget *parent, bool *reloginEnabled);
