#include "StockLocations.h"

#include "Db.h"
#include "DmArtDb.h"

namespace StockLocations {

std::optional<int> addStorageLocation(Db &db, const QString &name)
{
    return db.retrying([&](Tx &tx) -> std::optional<int> {
        if (tx.value("select count(*) from LaoDaten where upper(Lao_Bezeichnung) = upper(?)", {name}).toInt() > 0)
            return std::nullopt;
        const int laoId = tx.newId("LAO_NEU").value("Id").toInt();
        tx.exec("insert into LaoDaten (Lao_Id, Lao_Bezeichnung) values (?, ?)", {laoId, name});
        return laoId;
    });
}

LocationRow addLocationRow(Db &db, int lagId, int laoId)
{
    return db.retrying([&](Tx &tx) {
        // The stock item stays locked until commit, so two workstations adding the same
        // location make one row.
        tx.row("select Lag_Id from LagDaten where Lag_Id = ? with lock", {lagId});
        const QVariant existing = tx.value("select first 1 Las_Id from LasDaten where Las_LagId = ? and "
                                           "Las_LaoId = ? order by Las_Id",
                                           {lagId, laoId});
        if (!existing.isNull())
            return LocationRow{existing.toInt(), false};
        const int lasId = tx.nextId("LasDaten");
        tx.exec("insert into LasDaten (Las_Id, Las_LagId, Las_LaoId, Las_Bestand) values (?, ?, ?, ?)",
                {lasId, lagId, laoId, 0.0});
        return LocationRow{lasId, true};
    });
}

bool removeLocationRow(Db &db, int lasId)
{
    return db.retrying([&](Tx &tx) {
        const QVariant lagId = tx.value("select Las_LagId from LasDaten where Las_Id = ?", {lasId});
        if (lagId.isNull())
            return false;
        // The stock item and its locations first, as every booking locks them.
        TDBArt::bookingLocks(tx, lagId.toInt()).take(tx);
        const auto las = tx.row("select Las_Bestand from LasDaten where Las_Id = ? with lock", {lasId});
        if (!las || las->at(0).toDouble() != 0)
            return false;
        // The parts work orders hold from the row are recorded at the item's first other
        // location, where they go back to; an item keeps at least one location.
        const std::optional<int> nach = TDBArt::firstLocation(tx, lagId.toInt(), lasId);
        if (!nach)
            return false;
        TDBArt::moveHoldings(tx, lasId, *nach);
        tx.exec("delete from LasDaten where Las_Id = ?", {lasId});
        return true;
    });
}

bool canRemove(double bestand, int locationRows, bool readOnly)
{
    return !readOnly && bestand == 0 && locationRows > 1;
}

bool canMove(double bestand, int locationRows, bool readOnly)
{
    return !readOnly && bestand > 0 && locationRows > 1;
}

} // namespace StockLocations
