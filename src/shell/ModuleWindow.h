#pragma once

#include <QList>
#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
struct ProposedRow;

// The base of every module window: it takes its module number when it is created, shows
// the module's icon, honours the group's rights (" (RO)" and a read-only mode that
// writes nothing), stamps when it was left and when its data changed, and asks before
// closing with unsaved changes.
//
// A record the window creates in place (its "new" command writes the row with a proposed
// name as the program's proposal and shows it in the window, no dialog opening) is the
// window's creation until the user saves or changes it: closed with nothing changed, the
// window removes each such row that is still a proposal, as a cancelled creation dialog
// does. Held: only rows proposed while the window had the keyboard, at most until it closes.
class ModuleWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit ModuleWindow(QWidget *parent = nullptr);
    ~ModuleWindow() override;

    int modul() const { return m_modul; }
    bool isReadOnly() const { return m_readOnly; }
    int helpContext() const { return m_helpContext; }

    // Called by the main window when the window comes to the front and when it is left.
    void FormActivate();
    void FormDeactivate();

    // Always answers: true when the window may close. Asks X-10 first when there are
    // unsaved changes, unless automatic saving is on. Windows with save points of their own
    // answer through them.
    virtual void FormCloseQuery(bool &canClose);
    // Closes without asking again (the close query has been answered already).
    void closeApproved();
    // Gets ready to close without a question: saves under automatic saving, otherwise (or
    // when that save fails) drops the unsaved changes.
    void closeUnattended();

    // Saves the window's changes; refuses in read-only mode. Stamps the module's data as
    // changed after a successful save.
    bool Speichern();

    // Before the user leaves the record shown for another (a node of the window's tree chosen
    // by a click or a key, a new record): its unsaved changes are saved after X-10, or dropped
    // on "Nein". False when the save is refused: the user stays on the record with his input.
    // Every tree of a module window asks this before its node changes.
    bool mayLeaveRecord();

    // True when data of the given module was saved after this window was last left.
    bool dataChangedSince(int ownerModule) const;

protected:
    virtual bool hasUnsavedChanges() const { return false; }
    // A value the record shown cannot be saved with (a name or number another record holds)
    // is refused with the window's own message before any question to save it: true when the
    // user stays on the record to correct it.
    virtual bool refusedBeforeAsking() { return false; }
    virtual bool saveChanges() { return true; }
    virtual void discardChanges() {}
    // Work done once, when the window is first activated.
    virtual void firstActivation() {}
    // Work done at every activation (reloads that depend on other windows).
    virtual void activated() {}
    // Work done when the window is left for another one.
    virtual void deactivated() {}
    // Makes the window's editing controls read-only; its writing commands and keys are locked
    // by the shared rule already (ReadOnlyMode::lockCommands), by what they declare.
    virtual void applyReadOnly();

    void setHelpContext(int context) { m_helpContext = context; }
    // The window's "Extras" menu with "Navigationsmenü" and "Autosichern".
    QMenu *extrasMenu() const { return m_extras; }
    // How a window offers "Autosichern": the program's one switch, always on and not to be
    // changed (a window that saves every change at once), or not at all.
    enum class AutoSave { Switch, AlwaysOn, Absent };
    void setAutoSave(AutoSave mode);
    // The switch's caption where the window names it otherwise ("automatisch sichern").
    void setAutoSaveCaption(const QString &caption);

    void closeEvent(QCloseEvent *event) override;

private:
    // Shows the program's switch in every window that offers it.
    static void showAutoSichern();

    // The user changed what the window shows: the records created in it are his, whether he
    // saves the change or not.
    void typedInto();
    // The window that takes the records created in place in it.
    static ModuleWindow *creatingWindow();

    int m_modul;
    int m_helpContext = 1;
    QList<ProposedRow> m_proposed; // the rows created in place and not saved since
    bool m_readOnly = false;
    bool m_activatedOnce = false;
    bool m_closeApproved = false;
    QMenu *m_extras;
    QAction *m_navigation;
    QAction *m_autoSichern;
    AutoSave m_autoSave = AutoSave::Switch;
};
