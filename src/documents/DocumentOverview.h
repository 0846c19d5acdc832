#pragma once

#include <QList>
#include <QString>

class Db;

// Where a listed link is kept: a document link of an equipment item or article, or the info
// file of an instruction of a maintenance task or template.
enum class LinkSource { Ado, Waa, Saa };

QString sourceTable(LinkSource source);

// One linked file of the document overview.
struct OverviewRow
{
    LinkSource source = LinkSource::Ado;
    int key = 0;         // Ado_Id, Waa_Id or Saa_Id
    QString stored;      // the link as stored
    QString expanded;    // the full path on this computer
    bool found = false;  // the file exists
    QString bezeichnung; // document type, or "Infodatei zu Wartung"
    QString referenz;
    QString kind;        // "Aggregat", "Artikel", "Wartung", "Wartungsvorlage"; empty without owner
    QString typ;         // the owner's type
    QString owner;       // equipment item or article; "--" for a template
    QString wartung;     // the task of a task instruction
    QString msr;         // MSR address or technical name; "--" for a template
};

// The document overview: every linked file of the site (web links and empty links left
// out), and pointing links to another file.
class DocumentOverview
{
public:
    explicit DocumentOverview(Db &db) : m_db(db) {}

    // Document links first (in id order), then template and task instruction files. A task
    // instruction whose equipment item is gone is left out; a document link whose owner is
    // gone is listed without kind.
    QList<OverviewRow> load(const QString &dokPfad);

    // The file name part of a link (after its last "\" or "/"), or the whole link.
    static QString displayName(const QString &link, bool fullPath);
    // The other rows that name the same file (the same full path), in list order.
    static QList<int> sameFile(const QList<OverviewRow> &rows, int row);
    // "row~owner~msr~type~reference": how a row is offered for relinking.
    static QString description(const QList<OverviewRow> &rows, int row);

    // Points the rows' links to the stored link, each in its own table (a document link
    // without owner too), in one transaction in key order. Throws DbError (nothing
    // changed) when the database refuses.
    void relink(const QList<OverviewRow> &rows, const QString &stored);

private:
    Db &m_db;
};
