/*
 * Describes the editable definition lists and loads, saves and deletes their rows. Each list is a
 * DefListe found by its tree code, which names the table, columns, texts and delete test, so the
 * same code serves them all. Reading and deleting run as SQL on the database, while edits go
 * through the shared datasets that defDataset() picks. A row remembers its loaded values, and
 * write() uses them to find what has changed. Codes 20 and 21 both stand for TedDaten, the first
 * for entries without a group and the second for one group's members.
 */
#include "DefLists.h"

#include "CachedDataset.h"
#include "DmDefDb.h"
#include "DmWatDb.h"
#include "MessDefText.h"

#include <QCollator>

#include <algorithm>

namespace {

// Derives the database names from the prefix: "Hrk" gives HrkDaten, Hrk_Id, Hrk_Bezeichnung and
// the procedure HRK_DEL_TST. A list that departs from this pattern changes the fields afterwards.
DefListe oneField(int code, const QString &prefix, const QString &header, int max, const QString &title,
                  const QString &menuDelete, const QString &popupDelete, const QString &popupNew,
                  const QString &menuNew, int question, const QString &questionPrefix)
{
    DefListe l;
    l.code = code;
    l.table = prefix + "Daten";
    l.key = prefix + "_Id";
    l.field1 = prefix + "_Bezeichnung";
    l.header1 = header;
    l.max1 = max;
    l.title = title;
    l.menuDelete = menuDelete;
    l.popupDelete = popupDelete;
    l.popupNew = popupNew;
    l.menuNew = menuNew;
    l.deleteTest = prefix.toUpper() + "_DEL_TST";
    l.question = question;
    l.questionPrefix = questionPrefix;
    return l;
}

// Starts from the one-column list and then moves the description to the second column, putting the
// short sign first. questionColumn 2 makes the delete question name the description, not the sign.
DefListe withSign(int code, const QString &prefix, const QString &title, const QString &menuDelete,
                  const QString &popupDelete, const QString &popupNew, int question, const QString &questionPrefix)
{
    DefListe l = oneField(code, prefix, " Kurzzeichen", 3, title, menuDelete, popupDelete, popupNew, popupNew,
                          question, questionPrefix);
    l.field1 = prefix + "_KZeichen";
    l.field2 = prefix + "_Bezeichnung";
    l.header2 = " Beschreibung";
    l.max2 = 60;
    l.signCentred = true;
    l.questionColumn = 2;
    return l;
}

// Both codes get the same description; load() and write() tell them apart by code alone.
DefListe technicalData(int code)
{
    DefListe l = oneField(code, "Ted", " Beschreibung", 30, "Daten einer technische Datengruppe bearbeiten",
                          "Technische Daten", "Technische Daten", "Neue technische Daten", "Neue technische Daten",
                          7, QString());
    l.field2 = "Ted_Einheit";
    l.header2 = " Einheit";
    l.max2 = 12;
    return l;
}

const QList<DefListe> &lists()
{
    // Built once at the first call and not changed afterwards, so the pointers that defListe()
    // hands out stay valid.
    static const QList<DefListe> all = [] {
        QList<DefListe> l;
        l << withSign(13, "Pri", "Prioritäten bearbeiten", "Priorität ", "Priorität", "Neue Priorität", 6,
                      "AGGREGATEPRIORITET ");
        l << withSign(14, "Zst", "Aggregatezustände bearbeiten", "Zustand", "Zustand", "Neuer Zustand", 5,
                      "AGGREGATEZUSTAND ");
        l << oneField(15, "Hrk", " Wartungsherkunft", 60, "Wartungsherkünfte bearbeiten", "Wartungsherkunft",
                      "Wartungsherkunft", "Neue Wartungsherkunft", "Neue Wartungsherkunft", 6, "WARTUNGSHERKUNFT ");
        l << oneField(16, "Srk", " Störursache", 60, "Störungsursachen bearbeiten", "Störursache", "Störursache",
                      "Neue Störursache", "Neue Störursache", 6, "STÖRURSACHE ");
        l << oneField(17, "Bko", " Kommisionsnummer", 30, "Bestell-Kommisionsnummern bearbeiten",
                      "Bestell-Kommisionsnummern", "Kommisionsnummer", "Neue Kommisionsnummer",
                      "Neue Bestell-Komm-Nr.", 6, "BESTELL-KOMMISIONSNUMMER ");
        l << oneField(18, "Lao", " Lagerort", 30, "Lagerorte bearbeiten", "Lagerorte", "Lagerort", "Neuer Lagerort",
                      "Neuer Lagerort", 5, "LAGERORT ");
        l << technicalData(20) << technicalData(21);
        DefListe zei = oneField(50, "Zei", " Zählereinheiten", 10, "Zählereinheiten", "Zählereinheiten",
                                "Zählereinheit", "Neue Zählereinheit", QString(), 5, "ZÄHLEREINHEIT ");
        // Counter units have no delete procedure. The empty name makes inUse() and markUse() look
        // in AgrDaten directly.
        zei.deleteTest.clear();
        l << zei;
        return l;
    }();
    return all;
}

QString cellText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QString DefListe::deleteQuestion(const QString &column1, const QString &column2) const
{
    return MessDefText(question, questionPrefix + (questionColumn == 2 ? column2 : column1));
}

// Yields nullptr for a code that has no list here, so callers with a variable code have to check.
const DefListe *defListe(int code)
{
    for (const DefListe &l : lists())
        if (l.code == code)
            return &l;
    return nullptr;
}

CachedDataset &defDataset(int code)
{
    switch (code) {
    case 13: return DBDef->IBQPri;
    case 14: return DBDef->IBQZst;
    case 15: return DBDef->IBQHrk;
    case 16: return DBDef->IBQSrk;
    case 17: return DBDef->IBQBko;
    case 18: return DBDef->IBQLao;
    case 50: return DBWat->IBQZei;
    // Serves 20 and 21, but also any unknown code, which would then work on the technical data.
    default: return DBDef->IBQTed;
    }
}

bool DefZeile::changed() const
{
    // An empty new row is not a change, so write() does not insert it. A stored row whose texts
    // were cleared does count and is saved.
    if (f1.isEmpty() && f2.isEmpty() && !hasId())
        return false;
    return f1 != loaded1 || f2 != loaded2;
}

bool DefZeile::editable(const DefListe &list) const
{
    // Only stored technical data can be locked: their id has to be a whole number of 0 or more, so
    // a row with id -1 is read-only. New rows can be edited in each list.
    if (!list.isTechnicalData() || !hasId())
        return true;
    bool number = false;
    const int value = id.toString().toInt(&number);
    return number && value >= 0;
}

QList<DefZeile> DefLists::load(const DefListe &list, int groupId)
{
    QString sql = "select * from " + list.table;
    QVariantList params;
    if (list.code == 20) {
        // Null stands for "no group" in older or plain rows alike, so both columns accept it next
        // to the fixed value.
        sql += " where (Ted_Grp = ? or Ted_Grp is null) and (Ted_GrpId is null or Ted_GrpId = ?)";
        params << false << TedOhneGruppe;
    } else if (list.code == 21) {
        sql += " where Ted_GrpId = ?";
        params << groupId;
    }
    QList<DefZeile> rows;
    for (const DbRow &r : m_db.rows(sql, params)) {
        DefZeile z;
        z.id = r.value(list.key);
        z.f1 = z.loaded1 = cellText(r.value(list.field1));
        if (list.twoFields())
            z.f2 = z.loaded2 = cellText(r.value(list.field2));
        rows << z;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorted here and not in SQL, to follow the language's letter order and ignore case. The sort
    // is stable, so rows with equal first columns keep the order in which they were read.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const DefZeile &a, const DefZeile &b) { return collator.compare(a.f1, b.f1) < 0; });
    markUse(list, rows);
    return rows;
}

bool DefLists::inUse(Tx &tx, const DefListe &list, int id)
{
    if (list.deleteTest.isEmpty())
        return tx.value("select first 1 Agr_Id from AgrDaten where Agr_ZEinheit = ?", {id}).isValid();
    // Only an explicit 1 in OK means free. A null result converts to 0 and counts as in use, so a
    // row is not deleted on an unclear answer.
    return tx.call(list.deleteTest, {id}).value("OK").toInt() != 1;
}

void DefLists::markUse(const DefListe &list, QList<DefZeile> &rows)
{
    m_db.transaction([&](Tx &tx) {
        // The units in use are fetched with one query for the whole list; the other lists need one
        // procedure call per row.
        QSet<int> usedUnits;
        if (list.deleteTest.isEmpty())
            for (const DbRow &r :
                 tx.rows("select Agr_ZEinheit from AgrDaten where Agr_ZEinheit is not null group by Agr_ZEinheit"))
                usedUnits.insert(r.at(0).toInt());
        for (DefZeile &z : rows) {
            // New rows are not in the database yet and keep the status they have.
            if (!z.hasId())
                continue;
            const int id = z.id.toInt();
            const bool used = list.deleteTest.isEmpty() ? usedUnits.contains(id) : inUse(tx, list, id);
            z.status = used ? DefZeile::InUse : DefZeile::Free;
        }
    });
}

bool DefLists::write(const DefListe &list, int groupId, QList<DefZeile> &rows)
{
    CachedDataset &ds = defDataset(list.code);
    for (DefZeile &z : rows) {
        if (!z.changed())
            continue;
        if (z.hasId()) {
            // The row is no longer in the dataset: it is passed over and stays marked as changed,
            // and the others are still saved.
            if (!ds.locate(list.key, z.id))
                continue;
        } else {
            if (!ds.insert())
                return false;
            // Ties a new entry to the open group; without it load() would not find the entry there
            // again.
            if (list.code == 21)
                ds.setValue("Ted_GrpId", groupId);
        }
        ds.setValue(list.field1, z.f1);
        if (list.twoFields())
            ds.setValue(list.field2, z.f2);
        if (!ds.post())
            return false;
        // Taking over the id and the saved texts turns a new row into a stored one. If a later row
        // fails, the next write() leaves out those already saved and does not insert them twice.
        z.id = ds.value(list.key);
        z.loaded1 = z.f1;
        z.loaded2 = z.f2;
    }
    return true;
}

bool DefLists::deleteRow(const DefListe &list, int id)
{
    const bool deleted = m_db.transaction([&](Tx &tx) {
        // Tested again in the same transaction as the delete, because the status from markUse()
        // may be out of date by now.
        if (inUse(tx, list, id))
            return false;
        tx.exec("delete from " + list.table + " where " + list.key + " = ?", {id});
        return true;
    });
    // The delete went past the dataset, which would otherwise go on showing the row.
    if (deleted)
        defDataset(list.code).refresh();
    return deleted;
}

// A group is a TedDaten row with Ted_Grp set and the unit "TITEL". Returns its new id, or 0 when
// it could not be created; a failed post is cancelled so that no half-made row stays in the
// dataset.
int DefLists::newGroup()
{
    CachedDataset &ted = DBDef->IBQTed;
    if (!ted.insert())
        return 0;
    ted.setValue("Ted_Bezeichnung", QStringLiteral("Neue technische Datengruppe"));
    ted.setValue("Ted_Grp", true);
    ted.setValue("Ted_Einheit", QStringLiteral("TITEL"));
    if (!ted.postProposal()) {
        ted.cancel();
        return 0;
    }
    return ted.value("Ted_Id").toInt();
}

bool DefLists::deleteGroup(int grpId)
{
    // defListe() cannot return nullptr here, as code 21 is always in the list.
    return deleteRow(*defListe(21), grpId);
}

QList<std::pair<int, QString>> DefLists::moveTargets(int groupId)
{
    QList<std::pair<int, QString>> targets;
    // "No group" is offered only to entries that are in one; the query likewise leaves out the
    // current group.
    if (groupId != NoGroup)
        targets.append({0, QStringLiteral("keine Gruppe")});
    for (const DbRow &r : m_db.rows("select Ted_Id, Ted_Bezeichnung from TedDaten where Ted_Grp = ? and Ted_Id <> ? "
                                    "order by Ted_Bezeichnung",
                                    {true, groupId}))
        targets.append({r.at(0).toInt(), r.at(1).toString()});
    return targets;
}

bool DefLists::moveItem(int tedId, int targetGroup)
{
    CachedDataset &ted = DBDef->IBQTed;
    // An entry that is not in the dataset leaves nothing to move and counts as success; false
    // means that saving failed.
    if (!ted.locate("Ted_Id", tedId))
        return true;
    ted.setValue("Ted_GrpId", targetGroup);
    return ted.post();
}
