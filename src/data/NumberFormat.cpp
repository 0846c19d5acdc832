#include "NumberFormat.h"

#include "VarGlobal.h"

#include <cmath>

QString formatZahl(double wert, int stellen, bool gruppiert)
{
    QLocale format = FmtSettings;
    format.setNumberOptions(gruppiert ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    // A value that rounds to nothing is shown without a sign.
    if (wert == 0 || (stellen >= 0 && std::abs(wert) < 0.5 * std::pow(10.0, -stellen)))
        wert = 0;
    return format.toString(wert, 'f', stellen < 0 ? int(QLocale::FloatingPointShortest) : stellen);
}
