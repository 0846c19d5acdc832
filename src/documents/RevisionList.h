#pragma once

// The work orders a revision report can list: the completed maintenance and fault orders of
// an equipment branch in a date range, grouped by item in the branch's tree order, each
// item's orders by date. Every value is bound; the branch is matched in memory, so that a
// large branch costs one query.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class Db;

struct RevisionListRow
{
    int walId = 0;
    int agrId = 0;
    int herkunft = 0;
    int status = 0;
    QDateTime istDatum;
    QString agrBezeichnung;
    QString benAdr;
    QString walBezeichnung;
    QString mabName;
};

// `branch`: the item's and its descendants' ids in tree order. Maintenance orders (origins 1
// and 10) with `wartungen`, faults (11) with `stoerungen`; executed from `von` through the
// whole day `bis`; only state 4 (completed).
QList<RevisionListRow> revisionListRows(Db &db, const QList<int> &branch, const QDate &von, const QDate &bis,
                                        bool wartungen, bool stoerungen);

// The path of an item from the root, names joined by "\".
QString equipmentPathText(Db &db, int agrId);
