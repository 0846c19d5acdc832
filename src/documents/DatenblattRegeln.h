#pragma once

// Rules of the equipment data sheets that need no page: the statistics of counter readings,
// the prefixes and icons of life-record entries by origin, the shortened structure path.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct ZaehlwertZeile
{
    QDateTime datum;
    double delta = 0;
};

struct ZaehlwertStatistik
{
    double summe = 0;
    // None when the range has no whole day (start and end on the same day).
    std::optional<double> mittelwert;
    double minimum = 9999999999.0;
    QDateTime minimumDatum;
    double maximum = 0;
    QDateTime maximumDatum;
};

// Over the rows in the order printed (the current reading, then the history newest first):
// the minimum keeps the first row of the smallest delta, the maximum the first of the
// greatest above 0; the mean is the sum per whole day of the range.
ZaehlwertStatistik zaehlwertStatistik(const QList<ZaehlwertZeile> &zeilen, const QDate &von, const QDate &bis);

// Remark of a reading by its status ("Automatisch eingelesen", "Handeinlesung",
// "Handkorrektur"; any other status none).
QString zaehlwertBemerkung(int status);

// Prefix of a life-record entry by its origin: the short list's ("WT: ") or the expense
// list's ("WT- "); origin 0 counts as a fault.
QString herkunftKuerzel(int herkunft, bool mitDoppelpunkt);
// Image index of an origin and of a status in the life-record images.
int herkunftBild(int herkunft);
int statusBild(int status);

// The structure path cut from the top until it is at most `maxBreite` wide (as `breite`
// measures it), then marked with ".../" in front; a path without "/" stays whole.
QString pfadGekuerzt(QString pfad, int maxBreite, const std::function<int(const QString &)> &breite);

class QImage;
// The image of the life-record image list (origins 0 to 4, statuses 5 to 8); a null image
// when it has none.
QImage lebenslaufBild(int index);
