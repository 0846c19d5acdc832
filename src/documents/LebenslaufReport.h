#pragma once

// The entries of a life-record report: the work orders of an equipment branch in a date
// range, narrowed by kind and status, with the text of each report column. Every value is
// bound; the branch is matched in memory, so that a large branch costs one statement.

#include "RepTemplate.h"

#include <QDate>
#include <QList>
#include <QVariant>

#include <array>

class Db;

struct LebReportZeile
{
    int walId = 0;
    int agrId = 0;
    int herkunft = 0;
    int status = 0;
    // The cell texts by field code (index 0 is code 1): dates in the short format, numbers
    // with two decimals (null as 0).
    std::array<QString, RepTemplate::CodeCount> texte;
    QString text(int code) const { return texte.at(code - 1); }
};

// `boxen` as RepTemplate::boxen. With "Offen" ticked a work order counts also when only its
// planned date lies in the range; otherwise the actual date decides. Status 3 (printed)
// never counts.
QList<LebReportZeile> lebenslaufReportZeilen(Db &db, const QList<int> &zweig, const QDate &von, const QDate &bis,
                                             const std::array<bool, RepTemplate::BoxCount> &boxen);

// Whether the kind and status boxes admit a work order.
bool lebReportZugelassen(int herkunft, int status, const std::array<bool, RepTemplate::BoxCount> &boxen);
