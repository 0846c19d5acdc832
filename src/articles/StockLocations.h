#pragma once

#include <QString>

#include <optional>

class Db;

// The storage locations and the location rows of stock items, each change one transaction.
namespace StockLocations {

// Inserts a storage location with an id from its generator; nothing when a location of
// that name exists already in any letter case.
std::optional<int> addStorageLocation(Db &db, const QString &name);

// The stock item's row at the storage location: the existing one, or a new row with
// stock 0 and its id from the generator.
struct LocationRow
{
    int lasId = 0;
    bool neu = false;
};
LocationRow addLocationRow(Db &db, int lagId, int laoId);

// Removes the location row only when it holds no stock, read under a lock in the same
// transaction, so that a booking of another workstation is never lost with the row, and
// when the item keeps another location, at which the parts work orders hold from the
// row are recorded from now on.
bool removeLocationRow(Db &db, int lasId);

// Removing is offered for an empty row of an item that keeps another location.
bool canRemove(double bestand, int locationRows, bool readOnly);
// Moving is offered from a row with stock to another row of the same item.
bool canMove(double bestand, int locationRows, bool readOnly);

} // namespace StockLocations
