#pragma once

#include "ThemeIcons.h"

#include <functional>

class QDateEdit;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QWidget;

// The parts that the module windows with a tree on the left and record pages on the right
// share, so that they look and behave alike.

// A panel in the shared title colour.
QLabel *titlePanel(const QString &text, QWidget *parent);

// A tool-bar button named `name` with its hint and icon that runs `handler`; it takes the
// read-only role of its icon (ReadOnlyMode::commandRole).
QToolButton *addToolButton(QToolBar *bar, const QString &name, const QString &hint, Command icon,
                           const std::function<void()> &handler);
// The same with a caption in place of the icon.
QToolButton *addTextToolButton(QToolBar *bar, const QString &name, const QString &text, const QString &hint,
                               const std::function<void()> &handler);
// A tool-bar date field named `name` behind its label, with the calendar to drop down.
QDateEdit *addDateEdit(QToolBar *bar, const QString &name, const QString &label);

// The left side: a title panel over the tree, which is drawn in the tree colour, reads only,
// and opens `popup` on a right click. The panel is named "PTree", its title "PTreeTitel".
QWidget *treePanel(const QString &title, QTreeWidget *tree, QMenu *popup);

// The right side: the title panel "TitelRechts" (rich text) over the stacked pages "PC1".
QWidget *pagesPanel(QLabel *&title, QStackedWidget *&pages);

// The splitter between the two sides. Moving it sets TreeFaktor; whenever the window is
// resized the tree takes that share of its width again (keepTreeFaktor, also for a window
// that read its share from its profile). The tree side keeps that share whatever it shows: a
// caption of an opened branch that needs more scrolls sideways, whole, within it.
QSplitter *treeSplitter(QWidget *window, QWidget *tree, QWidget *pages);
void keepTreeFaktor(QSplitter *splitter, int windowWidth);

// A one-shot 50 ms timer that, when started, gives the focus to the widget `target` names
// then: the entry the user chose to correct after a check refused it.
QTimer *refocusTimer(QObject *owner, const std::function<QWidget *()> &target);
