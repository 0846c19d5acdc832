/*
 * Translates document links between stored and local form, and loads and saves the ordered link
 * list of one item or article. Saving compares the edited list with the rows now in the database
 * and with the ids the caller loaded earlier, which lets it tell a row the user removed from one
 * added elsewhere. The menu function is independent of the database: it derives the state of the
 * commands from the list's current position and link.
 */
#include "DocumentLinks.h"

#include "Db.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace DocumentLink {

QString storedForm(const QString &path, const QString &dokPfad)
{
    // Every path starts with an empty text, so without this check a missing root would put the
    // placeholder in front of any path.
    if (dokPfad.isEmpty() || !path.startsWith(dokPfad, Qt::CaseInsensitive))
        return path;
    // With the root "D:/Dok", "d:/dok/plan.pdf" is stored as "[DOKPFAD]/plan.pdf"; expanding it
    // yields the root in its configured spelling.
    return Placeholder + path.mid(dokPfad.size());
}

QString expanded(const QString &stored, const QString &dokPfad)
{
    if (dokPfad.isEmpty() || !stored.startsWith(Placeholder, Qt::CaseInsensitive))
        return stored;
    return dokPfad + stored.mid(Placeholder.size());
}

QString localPath(const QString &stored, const QString &dokPfad)
{
    QString path = expanded(stored, dokPfad);
#ifndef Q_OS_WIN
    // Only file paths are converted; a backslash inside a web address belongs to the address and
    // has to stay.
    if (!isAddress(path))
        path.replace(u'\\', u'/');
#endif
    return path;
}

QString infoTextForAddress(const QString &address)
{
    return address.left(49);
}

std::optional<QDateTime> lastWriteTime(const QString &fileName)
{
    QFile file(fileName);
    // Opening the file is the test: one that exists but may not be read also gives nullopt.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QFileInfo(file).lastModified().toLocalTime();
}

} // namespace DocumentLink

namespace {

// Shared by load and save. rowOf reads these columns by name, and the trailing space separates the
// table from the "where" appended to it.
const QString Columns = QStringLiteral("select Ado_Id, Ado_Bezeichnung, Ado_Referenz, Ado_LinkDatei, Ado_Pos from AdoDaten ");

DocumentRow rowOf(const DbRow &r)
{
    return {r["Ado_Bezeichnung"].toString(), r["Ado_Referenz"].toString(), r["Ado_LinkDatei"].toString(),
            r["Ado_Id"].toInt()};
}

} // namespace

QList<DocumentRow> DocumentLinkStore::load(const DocumentOwner &owner)
{
    const DbRows rows = owner.isArticle()
                            ? m_db.rows(Columns + "where Ado_ArtId = ? order by Ado_Pos, Ado_Id", {owner.artId})
                            : m_db.rows(Columns + "where Ado_AgrId = ? order by Ado_Pos, Ado_Id", {owner.agrId});
    QList<DocumentRow> list;
    for (const DbRow &r : rows)
        list << rowOf(r);
    return list;
}

QList<int> DocumentLinkStore::save(Tx &tx, const DocumentOwner &owner, const QList<DocumentRow> &rows,
                                   const QList<int> &loaded)
{
    // A save names the item when it has one; only an article's own window passes no item.
    const bool ofItem = owner.agrId != 0;
    const QString ownerColumn = ofItem ? QStringLiteral("Ado_AgrId") : QStringLiteral("Ado_ArtId");
    const int ownerId = ofItem ? owner.agrId : owner.artId;

    struct Stored
    {
        DocumentRow row;
        int pos = 0;
    };
    // Read inside the transaction, so the comparison runs against the present rows and not against
    // what the window once loaded.
    QHash<int, Stored> stored;
    for (const DbRow &r : tx.rows(Columns + "where " + ownerColumn + " = ?", {ownerId}))
        stored.insert(r["Ado_Id"].toInt(), {rowOf(r), r["Ado_Pos"].toInt()});

    QList<int> ids;
    for (int i = 0; i < rows.size(); ++i) {
        const DocumentRow &row = rows[i];
        // Positions are renumbered from 1 without gaps, so moving or removing one row also updates
        // the rows whose place shifts.
        const int pos = i + 1;
        const auto found = stored.constFind(row.id);
        // A row with an id that the owner no longer has, perhaps deleted elsewhere meanwhile,
        // falls through to the insert and gets a new id.
        if (row.id != 0 && found != stored.constEnd()) {
            if (!found->row.sameContent(row) || found->pos != pos)
                tx.exec("update AdoDaten set Ado_Bezeichnung = ?, Ado_Referenz = ?, Ado_LinkDatei = ?, Ado_Pos = ? "
                        "where Ado_Id = ?",
                        {row.bezeichnung, row.referenz, row.link, pos, row.id});
            // Taking out each row that was matched leaves in the map just those missing from the
            // edited list.
            stored.remove(row.id);
            ids << row.id;
            continue;
        }
        const int id = tx.nextId(QStringLiteral("AdoDaten"));
        tx.exec("insert into AdoDaten (Ado_Id, " + ownerColumn
                    + ", Ado_Bezeichnung, Ado_Referenz, Ado_LinkDatei, Ado_Pos) values (?, ?, ?, ?, ?, ?)",
                {id, ownerId, row.bezeichnung, row.referenz, row.link, pos});
        ids << id;
    }
    QList<int> removed;
    // With 5, 6 and 7 loaded, 5 and 7 kept, and 9 added elsewhere, the map still holds 6 and 9.
    // Only 6 was loaded, so only 6 is deleted.
    for (int id : loaded)
        if (stored.contains(id))
            removed << id;
    std::sort(removed.begin(), removed.end());
    for (int id : removed)
        tx.exec("delete from AdoDaten where Ado_Id = ?", {id});
    return ids;
}

QList<int> DocumentLinkStore::save(const DocumentOwner &owner, const QList<DocumentRow> &rows, const QList<int> &loaded)
{
    return m_db.transaction([&](Tx &tx) { return save(tx, owner, rows, loaded); });
}

QStringList DocumentLinkStore::documentTypes()
{
    QStringList types;
    for (const DbRow &r : m_db.rows("select Ado_Bezeichnung from AdoDaten group by Ado_Bezeichnung"))
        if (const QString t = r.at(0).toString(); !t.isEmpty())
            types << t;
    // The comparison respects case: a stored "datenblatt" does not keep "Datenblatt" from being
    // added.
    for (const char *usual : {"Elektroschema", "Datenblatt", "Grundrissplan"})
        if (!types.contains(QLatin1String(usual)))
            types << QString::fromUtf8(usual);
    std::sort(types.begin(), types.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0; });
    return types;
}

DocumentMenu documentMenu(const DocumentMenuInput &in)
{
    const bool edit = !in.viewOnly;
    const bool hasRows = in.rowCount > 0;
    const bool hasLink = hasRows && !in.link.isEmpty();
    const bool fileLink = hasLink && !DocumentLink::isWebLink(in.link);
    DocumentMenu m;
    m.neuesDokument = m.neuerWeblink = m.typListe = {edit, true};
    // Each pair is {shown, enabled}. This command also accepts web links, while removing the link
    // and showing the change date need a file link.
    m.linkAendern = {true, hasLink && edit};
    m.linkEntfernen = {edit, fileLink && edit};
    m.dokumentEntfernen = {edit, hasRows && edit};
    // The move commands vanish at the ends of the list: of three rows, row 0 offers no move up and
    // row 2 no move down.
    m.nachOben = {edit && hasRows && in.currentRow > 0, true};
    m.nachUnten = {edit && hasRows && in.currentRow < in.rowCount - 1, true};
    m.aenderungsdatum = {true, in.currentColumn == 2 && edit && fileLink};
    return m;
}
