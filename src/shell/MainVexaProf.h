#pragma once

#include "ModuleArea.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

class MenuMerge;
class NavigationBar;
class ModuleWindow;
class StatusPanel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;
class QTimer;

// The data root that goes with a database designation: the folder of the database file
// when the designation's first "." stands at position 5 or later, else the configured one.
QString dataRootFromDesignation(const QString &designation, const QString &configured);

class Db;
// How many connections the database has now, this one included.
int connectedUsers(Db &db);

// The multiple-document frame: the navigation bar, the work area with the module windows,
// the menus and the status bar. It opens module windows by number and logs the user in.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    ModuleArea *workArea() const { return m_workArea; }
    NavigationBar *navigation() const { return NB1; }
    StatusPanel *statusPanel(int i) const { return m_panels.value(i); }
    int loginZaehler() const { return LoginZaehler; }

    // Opens the module's window, or brings its open window to the front.
    void LadeForm(int modul);
    // Asks every module window, last opened first, and closes those that agree. True when
    // none is left open.
    bool closeAllWindows();
    QList<ModuleWindow *> moduleWindows() const;
    ModuleWindow *activeModuleWindow() const;
    // The frame's window order, front to back: the active window first. The "Fenster" menu
    // lists the first ten of it.
    QList<QMdiSubWindow *> windowOrder() const;

    void FormActivate();
    // The first activation's parameters, the login and the rights. The program start runs it
    // before the window is first shown, so that the navigation bar appears whole instead of
    // filling in a moment later; the start step after the show runs it only when that did not.
    void logIn();
    void FormResize();
    void ZeigeAktSegDaten();
    // Logs the user in (start step, "An- und Abmelden").
    void PasswortLesen();
    void Passworteingeben2Click();
    void MenNavigationClick();
    // Ends the program as "Beenden" does, for a user who cannot answer (SIGTERM at logout):
    // open dialogs are cancelled, no question is asked, module windows save only under
    // automatic saving and drop their changes otherwise.
    void endUnattended();
    // Restores the window from the task bar and brings it to the front.
    void bringToFront();

    // Compares the program's version with the one in the update folder (system parameter 2)
    // and shows the update image in status panel 4 when that one is later.
    void CheckProgramUpdate();
    // At start: opens the equipment window on a pending remote-open request.
    void OpenRemoteRequest();
    // One poll of the remote-open request file.
    void TestRemote();
    // Remote open is on when the system parameter allows it and this workstation is set up
    // for it ("PC-Remote"); the request file is polled exactly while it is on. Applied at
    // the start step and after the system settings.
    void RemoteAnwenden();
    // A click on a status panel: panel 4 with its image starts the update.
    void StatuslinePanelClick(int panel);
    QTimer *timerRemote() const { return TimerRemote; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();
    void createStatusBar();
    void deriveFolders();
    void readAnzLogin();
    void openModalModule(int modul);
    void startStep();
    void windowActivated(QMdiSubWindow *sub);
    void fillWindowMenu();
    void showHelp();
    void showProgramInfo();
    void Beenden();

    NavigationBar *NB1;
    ModuleArea *m_workArea;
    QList<StatusPanel *> m_panels;
    QMenu *m_passwort;
    QAction *m_anUndAbmelden;
    QAction *m_navigation;
    QAction *MnuHint;
    QMenu *m_fenster;
    QTimer *Timer1;
    QTimer *Timer4;
    QTimer *TimerRemote;
    QString PfadUpdate;
    QString m_pfadProgBeimTest;
    QPointer<QMdiSubWindow> m_lastActive;
    std::unique_ptr<MenuMerge> m_menuMerge;
    // The main window's own title, which a maximised module window extends with its own.
    QString m_eigenerTitel;
    int LoginZaehler = 1;
    bool m_shown = false;
    bool m_activatedOnce = false;
    bool m_loggedIn = false;
    bool m_quitOnClose = false;
};

extern TMainForm *MainForm;
