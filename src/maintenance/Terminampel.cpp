#include "Terminampel.h"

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
    if (max.date() < r.date())
        return b.ueberfaellig;
    if (soll.isValid() && r.date() < soll.date())
        return b.frueh;
    const qint64 spanne = tage(soll, max);
    if (spanne == 0)
        return b.ueberfaellig;
    const qint64 rest = tage(r, max);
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
