/*
 * Answers reads of one column with text composed on each call, leaves the rest to the base
 * dataset, and signals that column as changed after an accepted edit, so views ask again.
 */
#include "DisplayDataset.h"

DisplayDataset::DisplayDataset(Db &db, TableSpec spec, QString column, Compose compose, QObject *parent)
    : CachedDataset(db, std::move(spec), parent), m_column(std::move(column)), m_compose(std::move(compose))
{
}

QString DisplayDataset::display(int row) const
{
    // The callback only gets rows that exist; without one the text is empty.
    if (row < 0 || row >= rowCount())
        return {};
    return m_compose(*this, row);
}

bool DisplayDataset::isDisplay(const QModelIndex &index) const
{
    return index.isValid() && index.column() == column(m_column);
}

QVariant DisplayDataset::data(const QModelIndex &index, int role) const
{
    if (isDisplay(index) && (role == Qt::DisplayRole || role == Qt::EditRole))
        return display(index.row());
    return CachedDataset::data(index, role);
}

bool DisplayDataset::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // An edit of the display column is refused before the base sees it.
    if (isDisplay(index) || !CachedDataset::setData(index, value, role))
        return false;
    const int c = column(m_column);
    if (c >= 0)
        emit dataChanged(this->index(index.row(), c), this->index(index.row(), c));
    return true;
}

Qt::ItemFlags DisplayDataset::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags f = CachedDataset::flags(index);
    // Only the editable bit is cleared; the base's other flags stay.
    return isDisplay(index) ? f & ~Qt::ItemIsEditable : f;
}

QString joinFilled(const QStringList &parts, const QString &separator)
{
    QStringList filled;
    // Parts "A", "" and "B" with separator "-" give "A-B"; a part of blanks still counts as
    // filled.
    for (const QString &p : parts)
        if (!p.isEmpty())
            filled << p;
    return filled.join(separator);
}
