/*
 * Fills and positions combo boxes whose entry 0 means no choice, with the box's signals blocked so
 * that no handler takes it for user input.
 */
#include "LookupBox.h"

#include "CachedDataset.h"

#include <QComboBox>
#include <QSignalBlocker>

void fillBox(QComboBox *box, const CachedDataset &ds, const QString &idColumn, const std::function<QString(int row)> &text)
{
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItem(QString(), QVariant());
    for (int r = 0; r < ds.rowCount(); ++r)
        box->addItem(text(r), ds.value(r, idColumn));
}

void showBoxValue(QComboBox *box, const QVariant &id)
{
    const QSignalBlocker quiet(box);
    // findData gives -1 for an unknown id, which max turns into entry 0.
    box->setCurrentIndex(id.isNull() ? 0 : std::max(0, box->findData(id.toInt())));
}
