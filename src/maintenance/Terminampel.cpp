/*
 * Turns the dates of a work order into the number of a traffic-light image and supplies the texts
 * for these images and for the kinds and statuses of work orders. The image numbers of each view
 * sit in one table that both the choice and the legend read, so the two stay matched. The view
 * also decides which moment is held against the due and latest dates.
 */
#include "Terminampel.h"

#include "WorkOrderCodes.h"

#include <QStringList>

#include <cmath>

namespace {

struct AmpelBilder
{
    int ohneMax;
    int frueh;
    int viertel[4];
    int ueberfaellig;
};

AmpelBilder bilder(AmpelArt art)
{
    switch (art) {
    case AmpelArt::Lebenslauf:
        return {12, 12, {13, 14, 15, 16}, 17};
    case AmpelArt::Uebersicht:
        return {29, 30, {30, 31, 32, 33}, 34};
    case AmpelArt::Planung:
        break;
    }
    return {7, 30, {30, 31, 32, 33}, 34};
}

// Planning ignores the actual date. The life record falls back to midnight, so the time of day
// does not reduce the whole days left.
QDateTime referenz(AmpelArt art, const QDateTime &ist, const QDateTime &jetzt)
{
    switch (art) {
    case AmpelArt::Lebenslauf:
        return ist.isValid() ? ist : QDateTime(jetzt.date(), QTime(0, 0));
    case AmpelArt::Uebersicht:
        return ist.isValid() ? ist : jetzt;
    case AmpelArt::Planung:
        break;
    }
    return jetzt;
}

// Whole days from a to b, the fraction cut off towards zero.
qint64 tage(const QDateTime &a, const QDateTime &b)
{
    return qint64(std::trunc(double(a.msecsTo(b)) / 86'400'000.0));
}

} // namespace

int Terminampel(AmpelArt art, const QDateTime &soll, const QDateTime &max, const QDateTime &ist,
                const QDateTime &jetzt)
{
    const AmpelBilder b = bilder(art);
    if (!max.isValid())
        return b.ohneMax;
    const QDateTime r = referenz(art, ist, jetzt);
    // Compares days without times: a latest date of today does not count as past here, whatever
    // the hour.
    if (max.date() < r.date())
        return b.ueberfaellig;
    if (soll.isValid() && r.date() < soll.date())
        return b.frueh;
    const qint64 spanne = tage(soll, max);
    // Less than one whole day between the two dates gives 0, which the division below could not
    // take.
    if (spanne == 0)
        return b.ueberfaellig;
    const qint64 rest = tage(r, max);
    // The share of the period used up. Due on the 1st, latest on the 11th and seen on the 4th, all
    // at midnight: spanne 10, rest 7, f 0.3, so the second quarter.
    const double f = std::abs(double(spanne - rest)) / std::abs(double(spanne));
    if (f <= 0 || f > 1)
        return b.ueberfaellig;
    if (f <= 0.25)
        return b.viertel[0];
    if (f <= 0.5)
        return b.viertel[1];
    if (f <= 0.75)
        return b.viertel[2];
    return b.viertel[3];
}

QString WalArtName(int herkunft)
{
    switch (herkunft) {
    case HerkunftManuell:
        return QStringLiteral("Handeintrag");
    case HerkunftStoerung:
        return QStringLiteral("Störung");
    case HerkunftInformation:
        return QStringLiteral("Information");
    case HerkunftArbeitsanweisung:
        return QStringLiteral("Arbeitsanweisung");
    default:
        return QStringLiteral("Wartung");
    }
}

QString WalStatusName(int status)
{
    static const QStringList namen{"Offen", "Geplant", "Gedruckt", "Erledigt"};
    // A status outside 1 to 4 gives an empty string, as value() checks the index.
    return namen.value(status - 1);
}

QHash<int, QString> TerminampelNamen(AmpelArt art)
{
    const AmpelBilder b = bilder(art);
    QHash<int, QString> namen;
    // Outside the life record the first quarter shares its image with "not due yet", so this text
    // stands for both.
    for (int q = 0; q < 4; ++q)
        namen.insert(b.viertel[q], QStringLiteral("bis %1 % der Frist").arg(25 * (q + 1)));
    namen.insert(b.ueberfaellig, QStringLiteral("überfällig"));
    // In the life record one image means both: no latest date, or not due yet.
    if (art == AmpelArt::Lebenslauf)
        namen.insert(b.ohneMax, QStringLiteral("nicht fällig"));
    else if (art == AmpelArt::Uebersicht)
        namen.insert(b.ohneMax, QStringLiteral("ohne Höchstdatum"));
    return namen;
}

QHash<int, QString> WalListenBildNamen()
{
    QHash<int, QString> namen;
    const int herkuenfte[] = {1, HerkunftStoerung, HerkunftManuell, HerkunftInformation, HerkunftArbeitsanweisung};
    for (int bild = 0; bild < 5; ++bild)
        namen.insert(bild, WalArtName(herkuenfte[bild]));
    // Images 0 to 4 are taken by the kinds, so status 1 gets image 5 and status 4 image 8.
    for (int status = 1; status <= 4; ++status)
        namen.insert(status + 4, WalStatusName(status));
    return namen;
}
