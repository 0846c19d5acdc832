#pragma once

// The sums the database keeps per key and day (KeptSums.h), each table once for its readers
// and for vexa-db, which folds them all.

#include "KeptSums.h"

namespace KeptSumTables {

// The amounts of the done work orders per item's cost centre (Agr_KstId as it stands) and
// day of execution: material, services, internal.
const KeptSumTable &kostenJeKostenstelle();
// The purchase prices above zero of the items per cost centre (Agr_KstId as it stands) and
// day of commissioning, null for items without one.
const KeptSumTable &neubeschaffungenJeKostenstelle();

QList<KeptSumTable> all();

} // namespace KeptSumTables
