#pragma once

// The cost-centre printouts. Their input is one line per table row, the row's texts joined
// by "~": name, number or MSR, new purchases, material, external services, internal costs,
// total, row mark ("S+", "S", "S++" or empty). The last line is the total line.

#include <QString>
#include <QStringList>

// All cost centres, portrait.
void KostenstellenAlleDrucken(const QString &Titel, bool AnzInv, const QStringList &zeilen);
// One cost centre in detail, landscape.
void KostenstelleEinzelDrucken(const QString &Titel, bool AnzInv, const QStringList &zeilen);
