/*
 * Prints a dashboard picture by giving seiteMitDiagramm a callback that draws it and one that
 * yields its page rectangle.
 */
#include "ZoomDrucken.h"

#include "AusStatDrucken.h"
#include "DashboardGraphik.h"
#include "PrnStandard.h"
#include "VarGlobal.h"

void GraphikDrucken(const DashboardBild &bild)
{
    seiteMitDiagramm([&](CategoryChart &chart) { ZeichneDashboard(chart, bild); },
                     [] { return QRect(QPoint(PrnLinks, PrnOben), QPoint(PrnRechts - 120, PrnUnten - 200)); },
                     QStringLiteral("Graphik"));
}
