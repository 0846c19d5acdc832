#pragma once

#include "CachedDataset.h"

#include <functional>

// A dataset with one display column composed from the row's other columns: it follows
// every edit of the row at once and is never written. The selection carries the column
// as an empty placeholder ("cast(null as varchar(1)) as Anzeige"), so that it has its
// place among the columns that views and mappers bind to; code reads it with display().
class DisplayDataset : public CachedDataset
{
    Q_OBJECT
public:
    using Compose = std::function<QString(const CachedDataset &ds, int row)>;

    DisplayDataset(Db &db, TableSpec spec, QString column, Compose compose, QObject *parent = nullptr);

    QString display(int row) const;
    QString display() const { return display(currentRow()); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool isDisplay(const QModelIndex &index) const;

    QString m_column;
    Compose m_compose;
};

// Texts joined by the separator, leaving out the empty ones.
QString joinFilled(const QStringList &parts, const QString &separator);
