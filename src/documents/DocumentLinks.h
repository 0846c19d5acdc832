#pragma once

#include "LinkRule.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Db;
class Tx;

// How links to documents are kept: a file below the document root is stored with the
// placeholder "[DOKPFAD]" in place of the root, so that moving the documents needs only a
// new root; web addresses are stored as entered.
namespace DocumentLink {

inline const QString Placeholder = QStringLiteral("[DOKPFAD]");

// The stored form of a chosen file: the root's characters at its start (in any case, as a
// plain text prefix) become the placeholder; any other path stays as chosen.
QString storedForm(const QString &path, const QString &dokPfad);
// The full form of a stored link: a leading placeholder (in any case) becomes the current
// root. Without a root the link stays as stored.
QString expanded(const QString &stored, const QString &dokPfad);
// What a stored link names on this computer: expanded; a file with the system's
// backslashes as folder separators, an address as stored.
QString localPath(const QString &stored, const QString &dokPfad);
// The info text of a web link: the address, cut to 49 characters from 50 on.
QString infoTextForAddress(const QString &address);
// When a file was last written, in local time with daylight saving; nullopt when it
// cannot be opened for reading.
std::optional<QDateTime> lastWriteTime(const QString &fileName);

} // namespace DocumentLink

// One row of an owner's document list, in list order.
struct DocumentRow
{
    QString bezeichnung; // document type
    QString referenz;    // info text
    QString link;        // stored form
    int id = 0;          // Ado_Id; 0 for a row not stored yet

    bool sameContent(const DocumentRow &o) const
    {
        return bezeichnung == o.bezeichnung && referenz == o.referenz && link == o.link;
    }
};

// The owner of a list: an equipment item or an article.
struct DocumentOwner
{
    int agrId = 0;
    int artId = 0;
    // The article's list when an article is named, else the item's.
    bool isArticle() const { return artId != 0; }
};

// The document links (AdoDaten) of one owner, read and written by condition.
class DocumentLinkStore
{
public:
    explicit DocumentLinkStore(Db &db) : m_db(db) {}

    QList<DocumentRow> load(const DocumentOwner &owner);
    // Writes the list back in the caller's transaction: rows whose content or position
    // changed are updated, new rows get ids from the generator, the loaded rows missing
    // from the list (the ones the user removed) are deleted, and nothing else is written:
    // a link another workstation added meanwhile stays. Returns the ids of the rows in
    // list order.
    static QList<int> save(Tx &tx, const DocumentOwner &owner, const QList<DocumentRow> &rows,
                           const QList<int> &loaded);
    // The same in a transaction of its own.
    QList<int> save(const DocumentOwner &owner, const QList<DocumentRow> &rows, const QList<int> &loaded);
    // The document types in use by any owner, with the usual ones, sorted.
    QStringList documentTypes();

private:
    Db &m_db;
};

// Which commands of a document list's popup menu are offered and usable now.
struct DocumentMenuInput
{
    bool viewOnly = false;
    int rowCount = 0;      // rows of the list
    int currentRow = -1;   // from 0
    int currentColumn = 0;
    QString link;          // of the current row, stored form
};

struct MenuItemState
{
    bool shown = false;
    bool enabled = false;
};

struct DocumentMenu
{
    MenuItemState neuesDokument, neuerWeblink, typListe, linkAendern, linkEntfernen, dokumentEntfernen, nachOben,
        nachUnten, aenderungsdatum;
};

DocumentMenu documentMenu(const DocumentMenuInput &in);
