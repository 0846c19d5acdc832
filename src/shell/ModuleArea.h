#pragma once

#include <QMdiArea>

// The main window's work area, which holds the module windows. The main window keeps to the
// screen whatever it holds: a module window never widens the area to its own minimum size,
// and cascading and tiling place every window inside the area, however many there are. A
// window given less room than its controls need shows what fits, as a window the user makes
// small does.
class ModuleArea : public QMdiArea
{
    Q_OBJECT
public:
    explicit ModuleArea(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

    // Adds a module window; its frame may then become as small as a title bar.
    QMdiSubWindow *addModuleWindow(QWidget *window);
    // "Uebereinander" and "Nebeneinader".
    void cascade();
    void tile();

private:
    // Moves and shrinks every window that is not minimised into the visible area.
    void keepInside();
};
