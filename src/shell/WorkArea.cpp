#include "WorkArea.h"

#include "ScreenPlacement.h"
#include "VarGlobal.h"

#include <QEvent>
#include <QSize>
#include <QWidget>

namespace {

void place(QWidget *window, int heightDivisor)
{
    window->move(MdiLinks + (MdiRechts - MdiLinks - window->width()) / 2,
                 MdiOben + (MdiUnten - MdiOben - window->height()) / heightDivisor);
}

// Places a window once more as it is shown, at the size it is shown at: placed at the size it
// had before its layout gave it its own, it would stand off its place by the difference.
class PlaceWhenShown : public QObject
{
public:
    PlaceWhenShown(QWidget *window, int heightDivisor) : QObject(window), m_heightDivisor(heightDivisor)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *window = static_cast<QWidget *>(watched);
            place(window, m_heightDivisor);
            keepOnScreen(window);
            deleteLater();
        }
        return false;
    }

private:
    int m_heightDivisor;
};

} // namespace

void centreInWorkArea(QWidget *window, int heightDivisor)
{
    place(window, heightDivisor);
    if (!window->isVisible())
        new PlaceWhenShown(window, heightDivisor);
}

void fillWorkArea(QWidget *window, int margin, const QSize &fallback)
{
    if (MdiRechts - MdiLinks > 2 * margin && MdiUnten - MdiOben > 2 * margin)
        window->setGeometry(MdiLinks + margin, MdiOben + margin, MdiRechts - MdiLinks - 2 * margin,
                            MdiUnten - MdiOben - 2 * margin);
    else
        window->resize(fallback);
}
