#pragma once

#include "Db.h"

#include <QDateTime>

#include <optional>

// The number of orders the first part of such a chart holds at most.
constexpr int ErsteAusfuehrungen = 1000;

// A chart over a range of executed work orders draws its first part from orders a fixed
// number long, however many the site holds, and adds the rest as it comes: where the first
// `anzahl` orders executed from `ab` up to before `bis` end, by execution time. The orders at
// the moment returned and after it are the rest; none when the range holds no more than
// `anzahl` orders.
inline std::optional<QDateTime> ErsteAusfuehrungenBis(Db &db, const QDateTime &ab, const QDateTime &bis, int anzahl)
{
    // The index on the execution day is walked that far and no further.
    const std::optional<DbRow> grenze =
        db.row("select Wal_IstDatum from WalDaten where Wal_IstDatum >= ? and Wal_IstDatum < ?"
               " order by Wal_IstDatum offset ? rows fetch next 1 row only",
               {ab, bis, anzahl});
    if (!grenze)
        return std::nullopt;
    return grenze->at(0).toDateTime();
}
