#pragma once

// The sums the database keeps per key and day (KeptSums.h), each table once for its readers
// and for vexa-db, which folds them all.

#include "KeptSums.h"

namespace KeptSumTables {

// The amounts of the done work orders per item's cost centre (Agr_KstId as it stands) and
// day of execution: material, services, internal.
const KeptSumTable &kostenJeKostenstelle();

QList<KeptSumTable> all();

} // namespace KeptSumTables
