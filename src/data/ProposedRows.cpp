#include "ProposedRows.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimer>

namespace {

quint64 g_inputMark = 0;
QList<ProposedRow> g_pending;
std::function<void(const QList<ProposedRow> &)> g_keeper;

// At the end of the turn in which rows were proposed: those no dialog took go to the keeper.
void handOnUntaken()
{
    if (!QCoreApplication::instance())
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        const QList<ProposedRow> untaken = std::exchange(g_pending, {});
        if (!untaken.isEmpty() && g_keeper)
            g_keeper(untaken);
    });
}

bool sameValues(const DbRow &a, const DbRow &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const bool nullA = a.at(i).isNull();
        if (nullA != b.at(i).isNull() || (!nullA && a.at(i) != b.at(i)))
            return false;
    }
    return true;
}

// "KonDaten" is tested by KON_DEL_TST; a table without such a procedure has no test.
QString deleteTestOf(Db &db, const QString &table)
{
    static QHash<QString, QString> known;
    const auto found = known.constFind(table);
    if (found != known.cend())
        return *found;
    QString procedure;
    if (table.endsWith(QLatin1String("Daten"), Qt::CaseInsensitive)) {
        const QString name = table.left(table.size() - 5).toUpper() + QStringLiteral("_DEL_TST");
        if (db.value("select 1 from rdb$procedures where rdb$procedure_name = ?", {name}).isValid())
            procedure = name;
    }
    known.insert(table, procedure);
    return procedure;
}

} // namespace

quint64 ProposedRows::inputMark()
{
    return g_inputMark;
}

void ProposedRows::userActed()
{
    ++g_inputMark;
    g_pending.clear();
}

void ProposedRows::propose(Db &db, const QString &table, const QString &key, const QVariant &id,
                           std::function<void()> withdrawn, QObject *owner)
{
    const auto written = db.row("select * from " + table + " where " + key + " = ?", {id});
    if (!written)
        return;
    // A proposal whose dialog did not show in this turn of the event loop has none.
    if (g_pending.isEmpty())
        handOnUntaken();
    g_pending << ProposedRow{&db, table, key, id, *written, std::move(withdrawn), owner, owner != nullptr};
}

QList<ProposedRow> ProposedRows::takePending()
{
    return std::exchange(g_pending, {});
}

void ProposedRows::restorePending(const QList<ProposedRow> &rows)
{
    if (rows.isEmpty())
        return;
    if (g_pending.isEmpty())
        handOnUntaken();
    g_pending = rows + g_pending;
}

void ProposedRows::setKeeper(std::function<void(const QList<ProposedRow> &)> keeper)
{
    g_keeper = std::move(keeper);
}

int ProposedRows::withdraw(const QList<ProposedRow> &rows)
{
    int removed = 0;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const ProposedRow &p = *it;
        if (p.hasOwner && !p.owner)
            continue;
        const QString test = deleteTestOf(*p.db, p.table);
        bool gone = false;
        try {
            gone = p.db->transaction([&](Tx &tx) {
                const auto now = tx.row("select * from " + p.table + " where " + p.key + " = ? with lock", {p.id});
                if (!now || !sameValues(*now, p.written))
                    return false;
                if (!test.isEmpty() && tx.call(test, {p.id}).value("OK").toInt() != 1)
                    return false;
                tx.exec("delete from " + p.table + " where " + p.key + " = ?", {p.id});
                return true;
            });
        } catch (const DbError &) {
            // Held by another workstation's change: it is theirs now, and stays.
        }
        if (!gone)
            continue;
        ++removed;
        if (p.withdrawn)
            p.withdrawn();
    }
    return removed;
}
