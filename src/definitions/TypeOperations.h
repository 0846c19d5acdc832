#pragma once

#include <QSet>
#include <QString>

#include <functional>

class Db;

// Creating, copying, naming and deleting equipment and article types (AtpDaten) with their
// technical-data lines (AtlDaten).
class TypeOperations
{
public:
    static constexpr int NameLength = 30;

    explicit TypeOperations(Db &db) : m_db(db) {}

    // "Kopie von " + source, then "Kopie 1 von " + source, "Kopie 2 von " ..., each cut to
    // NameLength characters before it is tried: the first that `taken` refuses.
    static QString copyName(const QString &source, const std::function<bool(const QString &)> &taken);

    // True when another type (not ownId) has the name.
    bool nameTaken(const QString &name, int ownId);
    // The types that ATP_DEL_TST lets go.
    QSet<int> deletableTypes(const QList<int> &atpIds);

    struct Copy
    {
        int atpId = 0;
        QString name;
    };
    // Copies the type with its icon and its technical-data lines at the same positions, in one
    // transaction: the copy's id from ATP_NEU, the lines' ids from ATL_NEU. Throws DbError.
    Copy copyType(int sourceId);

    // Deletes the type with its technical-data lines in one transaction, after testing again
    // with ATP_DEL_TST that nothing uses it; false (nothing deleted) when something does.
    // Throws DbError when the database refuses: then nothing is deleted.
    bool deleteType(int atpId);

private:
    Db &m_db;
};
