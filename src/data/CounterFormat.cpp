/*
 * Converts counter values, status and interval codes and reading dates into what the windows show
 * or compare, and parses typed values back. The functions are independent of any call order and
 * keep no changing state.
 */
#include "CounterFormat.h"

#include "DateText.h"
#include "VarGlobal.h"

#include <QRegularExpression>

#include <cmath>

QString FormatZaehlwert(double x)
{
    // Positions count from the end, so each mark lands right whatever stands before it: 1234567.89
    // becomes "1'234567.89" and then "1'234'567.89".
    QString s = QString::asprintf("%10.2f", x).trimmed();
    if (x >= 1000000)
        s.insert(s.size() - 9, QLatin1Char('\''));
    if (x >= 1000)
        s.insert(s.size() - 6, QLatin1Char('\''));
    return s;
}

std::optional<double> ZaehlwertAusText(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString ZwnStatusText(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral(" Automatisch eingelesen");
    case 1:
        return QStringLiteral(" Handeinlesung");
    case 2:
        return QStringLiteral(" Handkorrektur");
    case 3:
        return QStringLiteral(" Erfasst bei Wartung");
    default:
        return {};
    }
}

int ZaehlerIntervallTage(const QVariant &intervallCode)
{
    switch (intervallCode.toInt()) {
    case 0:
        return 365;
    case 1:
        return 1;
    case 2:
        return 7;
    case 3:
        return 14;
    case 4:
        return 30;
    default:
        return 0;
    }
}

bool ZaehlwertUeberfaellig(const QDateTime &datum, const QVariant &intervallCode, const QDateTime &jetzt)
{
    // A weekly reading (code 2) of 1 March 08:00 becomes overdue after 9 March 08:00, 1 + 7 days
    // later.
    return jetzt > datum.addDays(1 + ZaehlerIntervallTage(intervallCode));
}

QString ZaehlwertDatumText(const QDateTime &datum)
{
    // Midnight stands for "no time given", so such a reading shows its date alone.
    return DateText::of(datum, datum.time() != QTime(0, 0));
}
