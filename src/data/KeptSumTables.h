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

// What each company delivered per day: new equipment by its commissioning day (Agr_KonId,
// Agr_Preis); the quantities of the spare parts of its articles used in done work orders, per
// price (Art_KonId, Ers_Preis, Ers_Anzahl), and its external services in done work orders
// (Wal_KonId, Wal_FBExtKosten), both by the day the order was done. The parts and services
// are kept per month too: on a large site nearly every company and price has rows on every day.
const KeptSumTable &neubeschaffungJeLieferant();
const KeptSumTable &ersatzteileJeLieferant();
const KeptSumTable &dienstleistungenJeLieferant();

// The time-based tasks that are forecast, per item's cost centre (Agr_KstId as it stands),
// interval and hourly rate (Wat_StsId) and their next due day: the planned hours above zero,
// the external costs and the planned parts at their articles' current prices.
const KeptSumTable &prognoseJeKostenstelle();

// The purchase prices above zero of the items with a commissioning date, per item's cost
// centre (Agr_KstId as it stands) and whole years between two purchases (Ksv_Schritt), on the
// first day of the commissioning year.
const KeptSumTable &investitionenJeKostenstelle();

// Every kept table, the month tables among them.
QList<KeptSumTable> all();

} // namespace KeptSumTables
