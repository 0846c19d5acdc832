#include "NumberFormat.h"

#include "VarGlobal.h"

#include <QByteArray>

#include <cmath>

QString formatZahl(double wert, int stellen, bool gruppiert)
{
    QLocale format = FmtSettings;
    format.setNumberOptions(gruppiert ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    // A value that rounds to nothing is shown without a sign.
    if (wert == 0 || (stellen >= 0 && std::abs(wert) < 0.5 * std::pow(10.0, -stellen)))
        wert = 0;
    // A value shown with the decimals it has is read to the 15 digits a double holds for
    // sure: a reading summed or scaled on the way (64617.799999999996) shows as 64.617,8.
    if (stellen < 0 && std::isfinite(wert))
        wert = QByteArray::number(wert, 'g', 15).toDouble();
    return format.toString(wert, 'f', stellen < 0 ? int(QLocale::FloatingPointShortest) : stellen);
}
