/*
 * Orders captions through one collator, which keeps the default locale of the first call.
 */
#include "CaptionOrder.h"

#include <QCollator>
#include <QLocale>

int compareCaptions(const QString &a, const QString &b)
{
    static const QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}
