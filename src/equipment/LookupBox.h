#pragma once

#include <QString>

#include <functional>

class CachedDataset;
class QComboBox;

// Fills a lookup box with the ids and texts of a list, with an empty first entry for "none".
void fillBox(QComboBox *box, const CachedDataset &ds, const QString &idColumn, const std::function<QString(int row)> &text);
// Shows the entry of the id; null or an id not in the list shows "none".
void showBoxValue(QComboBox *box, const QVariant &id);
