/*
 * Pure calculations behind the data sheets: each function works from its arguments and keeps no
 * state. The exception is the image lookup, which reads the image list of the global FmBldDlg.
 * Origin and status codes are first mapped to an index, and lebenslaufBild turns that index into a
 * picture.
 */
#include "DatenblattRegeln.h"

#include "FmBldDialog.h"

#include <QImage>

ZaehlwertStatistik zaehlwertStatistik(const QList<ZaehlwertZeile> &zeilen, const QDate &von, const QDate &bis)
{
    ZaehlwertStatistik s;
    for (const ZaehlwertZeile &z : zeilen) {
        s.summe += z.delta;
        // An empty list leaves the starting values and null dates, so a null date shows that no
        // row set the value.
        if (z.delta < s.minimum) {
            s.minimum = z.delta;
            s.minimumDatum = z.datum;
        }
        if (z.delta > s.maximum) {
            s.maximum = z.delta;
            s.maximumDatum = z.datum;
        }
    }
    // From the 1st to the 11th are 10 days, so a sum of 50 gives a mean of 5.
    const qint64 tage = von.daysTo(bis);
    // A range within one day has no whole day to share the sum over.
    if (tage != 0)
        s.mittelwert = s.summe / double(tage);
    return s;
}

QString zaehlwertBemerkung(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("Automatisch eingelesen");
    case 1:
        return QStringLiteral("Handeinlesung");
    case 2:
        return QStringLiteral("Handkorrektur");
    default:
        return {};
    }
}

QString herkunftKuerzel(int herkunft, bool mitDoppelpunkt)
{
    QString kuerzel;
    switch (herkunft) {
    case 0:
    case 11:
        kuerzel = QStringLiteral("ST");
        break;
    case 1:
        kuerzel = QStringLiteral("WT");
        break;
    case 10:
        kuerzel = QStringLiteral("HD");
        break;
    case 12:
        kuerzel = QStringLiteral("IN");
        break;
    case 13:
        kuerzel = QStringLiteral("AA");
        break;
    default:
        return {};
    }
    return kuerzel + (mitDoppelpunkt ? QStringLiteral(": ") : QStringLiteral("- "));
}

int herkunftBild(int herkunft)
{
    switch (herkunft) {
    case 10:
        return 2;
    case 11:
        return 1;
    case 12:
        return 3;
    case 13:
        return 4;
    default:
        return 0;
    }
}

int statusBild(int status)
{
    // Status pictures follow the five origin pictures 0 to 4: status 1 gives index 5, status 4
    // gives 8.
    return status + 4;
}

QString pfadGekuerzt(QString pfad, int maxBreite, const std::function<int(const QString &)> &breite)
{
    bool gekuerzt = false;
    // Drops one leading folder per turn: "A/B/C" becomes "B/C" and is returned as ".../B/C". The
    // limit applies to the remaining path, without the marker.
    while (breite(pfad) > maxBreite && pfad.contains(QLatin1Char('/'))) {
        pfad = pfad.mid(pfad.indexOf(QLatin1Char('/')) + 1);
        gekuerzt = true;
    }
    return gekuerzt ? ".../" + pfad : pfad;
}

QImage lebenslaufBild(int index)
{
    // The program's own images: tool, fault, person, information, document; the four states.
    static const QList<int> fixed{11, 25, 6, 26, 8, 20, 21, 22, 23};
    if (!FmBldDlg || index < 0 || index >= fixed.size())
        return {};
    return FmBldDlg->IlAtpTree.image(fixed[index]).toImage();
}
