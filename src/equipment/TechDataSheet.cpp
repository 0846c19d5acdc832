/*
 * Builds the list of technical data for an item or article, tracks edits to it and stores them.
 * load() picks the owner, lays out one row per list position and then fills in the stored values.
 * The row index is the position in the type's list, and write(), markSaved() and atpMod() rely on
 * that. Saving takes two steps: write() works in the caller's transaction and returns what it
 * wrote, and markSaved() takes that result over after the commit.
 */
#include "TechDataSheet.h"

#include "Db.h"

#include <QHash>

namespace {

// The statements of one value table; names only, every value is bound.
struct ValueTable
{
    QString values;   // the stored values of one object: id, item, value
    // The lock lets write() compare the stored value with the loaded one and then update it, with
    // no other transaction changing it in between.
    QString lock;     // one stored value, locked until commit
    QString existing; // the value row of an object and item
    QString update;
    QString insert;
    QString table;
};

// Owner::None also gets the AgtDaten set, so callers rule it out first.
const ValueTable &valueTable(TechDataSheet::Owner owner)
{
    // The strings follow the field order of ValueTable. All are QString, so a swapped pair would
    // still compile. load() reads the first statement's columns by index: id, item, value.
    static const ValueTable agt{
        QStringLiteral("select Agt_Id, Agt_TedId, Agt_TechDat from AgtDaten where Agt_AgrId = ?"),
        QStringLiteral("select Agt_TechDat from AgtDaten where Agt_Id = ? with lock"),
        QStringLiteral("select Agt_Id from AgtDaten where Agt_AgrId = ? and Agt_TedId = ?"),
        QStringLiteral("update AgtDaten set Agt_TechDat = ? where Agt_Id = ?"),
        QStringLiteral("insert into AgtDaten (Agt_Id, Agt_AgrId, Agt_TechDat, Agt_TedId) values (?, ?, ?, ?)"),
        QStringLiteral("AgtDaten")};
    static const ValueTable ard{
        QStringLiteral("select Ard_Id, Ard_TedId, Ard_TechDat from ArdDaten where Ard_ArtId = ?"),
        QStringLiteral("select Ard_TechDat from ArdDaten where Ard_Id = ? with lock"),
        QStringLiteral("select Ard_Id from ArdDaten where Ard_ArtId = ? and Ard_TedId = ?"),
        QStringLiteral("update ArdDaten set Ard_TechDat = ? where Ard_Id = ?"),
        QStringLiteral("insert into ArdDaten (Ard_Id, Ard_ArtId, Ard_TechDat, Ard_TedId) values (?, ?, ?, ?)"),
        QStringLiteral("ArdDaten")};
    return owner == TechDataSheet::Owner::Artikel ? ard : agt;
}

const QString TypeList = QStringLiteral("select t.Ted_Id, t.Ted_Bezeichnung, t.Ted_Einheit, l.Atl_GPos "
                                        "from AtlDaten l join TedDaten t on t.Ted_Id = l.Atl_TedId "
                                        "where l.Atl_AtpId = ? order by l.Atl_GPos");

const QString Homepage = QStringLiteral("Homepage Corvane: www.corvane.de");

QString changedMeanwhile(const TedRow &row)
{
    return QStringLiteral("Der Wert von <%1> wurde inzwischen von einem anderen Benutzer geändert.").arg(row.name);
}

} // namespace

QString TedRow::shownName() const
{
    return isHeading() ? name : QStringLiteral("   ") + name;
}

TechDataSheet TechDataSheet::load(Db &db, int agrId, int artId, int atpId, bool readOnly)
{
    TechDataSheet sheet;
    if (agrId > 0 && artId <= 0) {
        sheet.m_owner = Owner::Aggregat;
        sheet.m_ownerId = agrId;
    } else if (artId > 0) {
        sheet.m_owner = Owner::Artikel;
        sheet.m_ownerId = artId;
    }
    // With agrId 5 and artId 9 the owner is article 9, and the rows are locked even for a user who
    // may edit.
    sheet.m_readOnlyLook = readOnly || (agrId > 0 && artId > 0);
    // Row 0 exists even without a type, which is the state isEmpty() tests for.
    sheet.rows.resize(1);
    if (sheet.m_owner == Owner::None || atpId <= 0)
        return sheet;

    for (const DbRow &r : db.rows(TypeList, {atpId})) {
        const QVariant gpos = r.value("Atl_GPos");
        const int pos = gpos.toInt();
        if (gpos.isNull() || pos < 0)
            continue;
        // Positions may have gaps: a list with only position 3 gives four rows, of which 0 to 2
        // keep tedId 0.
        if (sheet.rows.size() <= pos)
            sheet.rows.resize(pos + 1);
        TedRow &row = sheet.rows[pos];
        row.tedId = r.value("Ted_Id").toInt();
        row.name = r.value("Ted_Bezeichnung").toString();
        row.unit = r.value("Ted_Einheit").toString();
        row.readOnly = sheet.m_readOnlyLook;
    }

    QHash<int, std::pair<int, QString>> stored; // Ted_Id -> (value id, value)
    // If an object has several values for one item, the first one read counts.
    for (const DbRow &r : db.rows(valueTable(sheet.m_owner).values, {sheet.m_ownerId}))
        if (!stored.contains(r.at(1).toInt()))
            stored.insert(r.at(1).toInt(), {r.at(0).toInt(), r.at(2).toString()});
    for (TedRow &row : sheet.rows) {
        const auto it = stored.constFind(row.tedId);
        if (!row.hasItem() || it == stored.constEnd())
            continue;
        row.valueId = it->first;
        // Both fields start equal, so isChanged() reports only later edits.
        row.value = row.loaded = it->second;
    }
    return sheet;
}

bool TechDataSheet::isModified() const
{
    for (const TedRow &row : rows)
        if (row.isChanged())
            return true;
    return false;
}

// A DbError can come after some rows were already written, so the caller must roll back the whole
// transaction.
TedSaved TechDataSheet::write(Tx &tx) const
{
    TedSaved saved;
    if (m_owner == Owner::None || isEmpty())
        return saved;
    const ValueTable &table = valueTable(m_owner);
    for (int i = 0; i < rows.size(); ++i) {
        const TedRow &row = rows[i];
        if (!row.isChanged())
            continue;
        int id = row.valueId;
        if (id != 0) {
            const auto current = tx.row(table.lock, {id});
            if (!current)
                throw DbError(QStringLiteral("Der Wert von <%1> wurde inzwischen von einem anderen Benutzer gelöscht.")
                                  .arg(row.name));
            // Compares with the value as loaded, not as edited: loaded "10", edited "12", stored
            // now "11" is a conflict.
            if (current->at(0).toString() != row.loaded)
                throw DbError(changedMeanwhile(row));
            tx.exec(table.update, {row.value, id});
        } else {
            // No value was stored at loading time, so a row found now was added since.
            if (tx.value(table.existing, {m_ownerId, row.tedId}).isValid())
                throw DbError(changedMeanwhile(row));
            id = tx.nextId(table.table);
            tx.exec(table.insert, {id, m_ownerId, row.value, row.tedId});
        }
        saved.rows.append({i, id, row.value});
    }
    return saved;
}

void TechDataSheet::markSaved(const TedSaved &saved)
{
    for (const TedSaved::Written &w : saved.rows) {
        // The sheet may have fewer rows by now than when write() ran.
        if (w.row >= rows.size())
            continue;
        // With the id set, the next save updates this row instead of inserting a second one.
        rows[w.row].valueId = w.valueId;
        // Takes the written value, not the row's current one, so an edit made after write() still
        // counts as changed.
        rows[w.row].loaded = w.value;
    }
}

// Compares positions and item ids only; a renamed item or a new unit is not noticed.
bool TechDataSheet::atpMod(Db &db, int atpId) const
{
    QList<std::pair<int, int>> keys; // (position, Ted_Id)
    for (int pos = 0; pos < rows.size(); ++pos)
        if (rows[pos].hasItem())
            keys.append({pos, rows[pos].tedId});
    // Each list entry strikes out its key. With rows (1,10) and (2,20), an entry (2,30) finds no
    // match and returns true; a list of just (1,10) leaves (2,20) over, which also means a
    // difference.
    for (const DbRow &r : db.rows(TypeList, {atpId}))
        if (!keys.removeOne({r.value("Atl_GPos").toInt(), r.value("Ted_Id").toInt()}))
            return true;
    return !keys.isEmpty();
}

QStringList TechDataSheet::exportLines() const
{
    QStringList lines;
    // An unused position gives just the separator, so line numbers keep matching positions. Units
    // are not exported.
    for (const TedRow &row : rows)
        lines << (row.hasItem() ? row.shownName() : QString()) + QStringLiteral(":  ") + row.value;
    lines << Homepage;
    return lines;
}
