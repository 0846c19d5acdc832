#pragma once

#include <QString>

#include <functional>

class CachedDataset;

// What a dataset needs to know of its table: key, default selection, where new ids come
// from, and the few table-specific steps around saving.
struct TableSpec
{
    QString table;  // "AgrDaten"
    QString key;    // "Agr_Id"
    QString select; // the default selection, with its order

    // New ids: the table's <PREFIX>_NEU procedure (Id, Bezeichnung) when named, otherwise
    // the table's generator. Rows whose key the window sets itself take none.
    enum class Ids { Procedure, Generator, None };
    Ids ids = Ids::Generator;
    QString newIdProcedure; // "AGR_NEU"
    QString nameColumn;     // takes the procedure's default name; empty when not taken

    // A failed save goes to the caller as DbError instead of the X-3 box.
    bool reportErrorsToCaller = false;

    std::function<void(CachedDataset &)> onNewRow;   // after the new row has its id
    std::function<void(CachedDataset &)> beforePost; // stamps written with the row
    std::function<void(CachedDataset &)> afterSave;  // after a save or delete committed

    static TableSpec withProcedure(QString table, QString key, QString select, QString procedure,
                                   QString nameColumn = {});
    static TableSpec withGenerator(QString table, QString key, QString select);
    static TableSpec keyedByWindow(QString table, QString key, QString select);
};
