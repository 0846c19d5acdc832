#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Db;

// One equipment item that uses an article, with the quantities per kind of use; a use
// that does not apply is empty.
struct WhereUsedRow
{
    int agrId = 0;
    QString name;       // the parent's name and " // " in front, when the parent is not a level
    QString msr;
    QVariant aggregat;  // 1 when the item is the article, plus its parts-list quantity
    QVariant wartNeu;   // planned in the item's maintenance tasks
    QVariant wartErl;   // used in the item's work orders
};

struct WhereUsedResult
{
    QList<WhereUsedRow> rows; // in the order first met
    QString einheit;          // the article's unit
    double anzahl = 0;        // every quantity shown, added up
};

// Where an article is used: the items that are the article, list it in their parts list,
// plan it in their tasks or used it in their work orders, one row per item.
class WhereUsed
{
public:
    explicit WhereUsed(Db &db) : m_db(db) {}
    WhereUsedResult laden(int artId);

private:
    Db &m_db;
};
