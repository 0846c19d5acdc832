#pragma once

#include <QList>
#include <QPointer>

class QAction;
class QMainWindow;
class QMenuBar;

// One menu bar, as in every multiple-document program: while a module window is maximised
// its menus stand in the main window's bar. A module menu of the same title takes the main
// menu's place ("Datei", "Extras"); the others follow the module menu they follow in the
// module window. A module window that is not maximised keeps its menus.
class MenuMerge
{
public:
    explicit MenuMerge(QMenuBar *mainBar);

    // Shows the menus that go with the active module window (none: the main menus alone).
    void follow(QMainWindow *active);

private:
    void restore();

    QMenuBar *m_bar;
    QList<QAction *> m_own;
    QPointer<QMainWindow> m_merged;
};
