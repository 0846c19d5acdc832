#include "WorkArea.h"

#include "VarGlobal.h"

#include <QWidget>

void centreInWorkArea(QWidget *window, int heightDivisor)
{
    window->move(MdiLinks + (MdiRechts - MdiLinks - window->width()) / 2,
                 MdiOben + (MdiUnten - MdiOben - window->height()) / heightDivisor);
}
