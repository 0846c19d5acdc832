#pragma once

#include <QStringList>

class Db;

// Runs schema scripts against a fresh database. Structure statements commit one by one
// (later statements need them); runs of data statements share one transaction.
class SchemaBuilder
{
public:
    explicit SchemaBuilder(Db &db) : m_db(db) {}
    // Runs every script of a resource folder in name order.
    void runFolder(const QString &folder);
    void runScript(const QString &name, const QString &text);
    // Runs, in name order, the scripts of a resource folder that create one of `relations`
    // (tables or views the database lacks, any letter case), as they stand: what a database made
    // before them needs to have them as a new one has. A script that would create a relation
    // the database already has is refused before anything runs. Returns the scripts run.
    QStringList runScriptsCreating(const QString &folder, const QStringList &relations);
    // Firebird computes an index's selectivity only when the index is built or asked to;
    // indexes made on empty tables keep zero after the rows arrive, and the optimiser then
    // picks indexes that read a whole year or register. Run once the data is in, and again on
    // a site in use as its tables grow. Returns how many indexes it computed.
    int computeIndexStatistics();
    // The tables and views a script creates, upper case.
    static QStringList createdRelations(const QString &script);

private:
    Db &m_db;
};
