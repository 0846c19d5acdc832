/*
 * Builds table specs for the ways a new row gets its id: from a procedure, from a generator, or
 * from neither. Each factory sets only the fields its way needs and leaves the others at their
 * defaults.
 */
#include "TableSpec.h"

TableSpec TableSpec::withProcedure(QString table, QString key, QString select, QString procedure,
                                   QString nameColumn)
{
    TableSpec s;
    s.table = std::move(table);
    s.key = std::move(key);
    s.select = std::move(select);
    s.ids = Ids::Procedure;
    s.newIdProcedure = std::move(procedure);
    s.nameColumn = std::move(nameColumn);
    return s;
}

TableSpec TableSpec::withGenerator(QString table, QString key, QString select)
{
    TableSpec s;
    s.table = std::move(table);
    s.key = std::move(key);
    s.select = std::move(select);
    s.ids = Ids::Generator;
    return s;
}

TableSpec TableSpec::keyedByWindow(QString table, QString key, QString select)
{
    // Shares the generator's fields, then replaces the id source, which must therefore be set
    // afterwards.
    TableSpec s = withGenerator(std::move(table), std::move(key), std::move(select));
    s.ids = Ids::None;
    return s;
}
