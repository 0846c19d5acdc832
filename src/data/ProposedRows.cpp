#include "ProposedRows.h"

#include "SearchText.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimer>

#include <algorithm>

namespace {

QList<ProposedRow> g_pending;
// Every row that is still a proposal, wherever it waits.
QList<ProposedRow> g_live;
std::function<void(const QList<ProposedRow> &)> g_keeper;
std::function<void(const ProposedRow &)> g_watcher;
quint64 g_creation = 0;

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

// "KonDaten" → "KON": the prefix that names a table's columns.
QString prefixOf(const QString &table)
{
    const QString upper = table.toUpper();
    return upper.endsWith(QLatin1String("DATEN")) ? upper.left(upper.size() - 5) : QString();
}

// "KonDaten" is tested by KON_DEL_TST; a table without such a procedure has no test.
QString deleteTestOf(Db &db, const QString &table)
{
    static QHash<QString, QString> known;
    const auto found = known.constFind(table);
    if (found != known.cend())
        return *found;
    QString procedure;
    if (const QString prefix = prefixOf(table); !prefix.isEmpty()) {
        const QString name = prefix + QStringLiteral("_DEL_TST");
        if (db.value("select 1 from rdb$procedures where rdb$procedure_name = ?", {name}).isValid())
            procedure = name;
    }
    known.insert(table, procedure);
    return procedure;
}

bool sameRow(const ProposedRow &p, const Db &db, const QString &table, const QVariant &id)
{
    return p.db == &db && p.table.compare(table, Qt::CaseInsensitive) == 0 && p.id == id;
}

// Whether the row `p` proposed names the row `id` of `table` by the schema's naming
// (LfbDaten.Lfb_KonId names a row of KonDaten).
bool namesRow(const ProposedRow &p, const QString &table, const QVariant &id)
{
    const QString own = prefixOf(p.table);
    const QString other = prefixOf(table);
    if (own.isEmpty() || other.isEmpty())
        return false;
    const QVariant named = p.written.value(own + u'_' + other + QStringLiteral("ID"));
    return !named.isNull() && !id.isNull() && named.toLongLong() == id.toLongLong();
}

// The columns that point at a row of "ArtDaten" by the schema's naming: any table's
// <X>_ARTID, and the table's own ART_PARENTID. The schema has no foreign keys, so this is
// where the program learns who uses a row.
QList<QPair<QString, QString>> referencesTo(Db &db, const QString &table)
{
    static QHash<QString, QList<QPair<QString, QString>>> known;
    const QString upper = table.toUpper();
    const auto found = known.constFind(upper);
    if (found != known.cend())
        return *found;
    QList<QPair<QString, QString>> columns;
    if (const QString prefix = prefixOf(table); !prefix.isEmpty()) {
        for (const DbRow &r : db.rows("select trim(f.rdb$relation_name), trim(f.rdb$field_name) "
                                      "from rdb$relation_fields f join rdb$relations r "
                                      "on r.rdb$relation_name = f.rdb$relation_name "
                                      "where r.rdb$view_blr is null and coalesce(r.rdb$system_flag, ?) = ? "
                                      "and (trim(f.rdb$field_name) like ? "
                                      "or (f.rdb$relation_name = ? and trim(f.rdb$field_name) = ?))",
                                      {0, 0,
                                       QVariant::fromValue(SearchText{u'_' + prefix + QStringLiteral("ID"), true, false}),
                                       upper, prefix + QStringLiteral("_PARENTID")}))
            columns.append({r.at(0).toString(), r.at(1).toString()});
    }
    known.insert(upper, columns);
    return columns;
}

// Whether another row refers to the row: it is in use and stays. Table and column are names
// from the database's catalogue, never a user's text; the row's id is bound.
bool referredTo(Tx &tx, Db &db, const ProposedRow &p)
{
    for (const auto &[table, column] : referencesTo(db, p.table))
        if (tx.row("select first 1 1 from " + table + " where " + column + " = ?", {p.id}))
            return true;
    return false;
}

} // namespace

void ProposedRows::propose(Db &db, const QString &table, const QString &key, const QVariant &id,
                           std::function<void()> withdrawn, QObject *owner)
{
    const auto written = db.row("select * from " + table + " where " + key + " = ?", {id});
    if (!written)
        return;
    // A proposal whose dialog did not show in this turn of the event loop has none.
    if (g_pending.isEmpty()) {
        handOnUntaken();
        ++g_creation;
    }
    const ProposedRow row{&db, table, key, id, *written, std::move(withdrawn), owner, owner != nullptr, g_creation};
    g_pending << row;
    g_live << row;
    if (g_watcher)
        g_watcher(row);
}

bool ProposedRows::isProposed(const Db &db, const QString &table, const QVariant &id)
{
    return std::any_of(g_live.cbegin(), g_live.cend(), [&](const ProposedRow &p) { return sameRow(p, db, table, id); });
}

void ProposedRows::settle(const Db &db, const QString &table, const QVariant &id)
{
    QList<quint64> creations;
    g_live.removeIf([&](const ProposedRow &p) {
        if (!sameRow(p, db, table, id))
            return false;
        creations << p.creation;
        return true;
    });
    // The rows its creation proposed for it (a new company's evaluation) are the user's with it.
    QList<ProposedRow> dependent;
    for (const ProposedRow &p : std::as_const(g_live))
        if (p.db == &db && creations.contains(p.creation) && namesRow(p, table, id))
            dependent << p;
    for (const ProposedRow &p : std::as_const(dependent))
        settle(*p.db, p.table, p.id);
}

void ProposedRows::settle(const QList<ProposedRow> &rows)
{
    for (const ProposedRow &p : rows)
        settle(*p.db, p.table, p.id);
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

void ProposedRows::setWatcher(std::function<void(const ProposedRow &)> watcher)
{
    g_watcher = std::move(watcher);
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
        if (!isProposed(*p.db, p.table, p.id))
            continue;
        settle(*p.db, p.table, p.id);
        if (p.hasOwner && !p.owner)
            continue;
        const QString test = deleteTestOf(*p.db, p.table);
        bool gone = false;
        try {
            gone = p.db->transaction([&](Tx &tx) {
                const auto now = tx.row("select * from " + p.table + " where " + p.key + " = ? with lock", {p.id});
                if (!now || !sameValues(*now, p.written))
                    return false;
                // The table's delete test knows what uses its rows; a table without one is used
                // by the columns that name it.
                if (test.isEmpty() ? referredTo(tx, *p.db, p) : tx.call(test, {p.id}).value("OK").toInt() != 1)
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
