#include "ValueRanges.h"

#include "NumberFormat.h"

#include <cmath>
#include <limits>

bool ValueRange::contains(double wert) const
{
    if (!std::isfinite(wert) || wert > max)
        return false;
    return ueberMin ? wert > min : wert >= min;
}

QString ValueRange::refusal(double wert) const
{
    if (contains(wert))
        return {};
    const QString bereich = ueberMin ? QStringLiteral("größer als %1 und höchstens %2")
                                     : QStringLiteral("von %1 bis %2");
    const QString erlaubt = QStringLiteral("Erlaubt sind Werte ")
                            + bereich.arg(ValueRanges::zahlText(min), ValueRanges::zahlText(max)) + u'.';
    // "nan" and "inf" are no words of the user's.
    if (!std::isfinite(wert))
        return QStringLiteral("Im Feld <%1> steht keine gültige Zahl. ").arg(feld) + erlaubt;
    return QStringLiteral("Der Wert %1 im Feld <%2> ist nicht zulässig. ").arg(ValueRanges::zahlText(wert), feld)
           + erlaubt;
}

namespace ValueRanges {

ValueRange zaehlerstand(const QString &feld)
{
    return {feld, 0, ZaehlerMax};
}

ValueRange zaehlerDelta(const QString &feld)
{
    return {feld, -ZaehlerMax, ZaehlerMax};
}

ValueRange menge(const QString &feld)
{
    return {feld, 0, MengeMax, true};
}

ValueRange bestand(const QString &feld)
{
    return {feld, 0, MengeMax};
}

std::optional<qint64> ganzzahlig(double wert)
{
    if (!std::isfinite(wert))
        return std::nullopt;
    const double ganz = std::nearbyint(wert);
    if (ganz < std::numeric_limits<qint32>::min() || ganz > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint64(ganz);
}

QString zahlText(double wert)
{
    return formatZahl(wert);
}

} // namespace ValueRanges
