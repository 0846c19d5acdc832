/*
 * Collects the file links of three tables into one list of uniform rows and writes a changed link
 * back to the table it came from. Each row carries its source and key, which together identify the
 * database record; relink needs only these two. The static helpers work on a list already loaded
 * and address its rows by index, so the list must keep its order between finding the rows of the
 * same file and describing them.
 */
#include "DocumentOverview.h"

#include "Db.h"
#include "DocumentLinks.h"

#include <QFileInfo>

#include <algorithm>

namespace {

bool listed(const QString &link)
{
    return !link.isEmpty() && !DocumentLink::isWebLink(link);
}

OverviewRow fileRow(LinkSource source, int key, const QString &stored, const QString &dokPfad)
{
    OverviewRow row;
    row.source = source;
    row.key = key;
    row.stored = stored;
    // The stored text stays beside the local path, because it is independent of the current
    // document root and can be expanded again.
    row.expanded = DocumentLink::localPath(stored, dokPfad);
    row.found = QFileInfo::exists(DocumentLink::localPath(stored, dokPfad));
    return row;
}

} // namespace

// The overview window keeps this name in a hidden column and maps it back to the source before
// relinking.
QString sourceTable(LinkSource source)
{
    switch (source) {
    case LinkSource::Ado: return QStringLiteral("AdoDaten");
    case LinkSource::Waa: return QStringLiteral("WaaDaten");
    case LinkSource::Saa: return QStringLiteral("SaaDaten");
    }
    return {};
}

QList<OverviewRow> DocumentOverview::load(const QString &dokPfad)
{
    QList<OverviewRow> rows;
    // Columns are read by position because Atp_Bezeichnung occurs twice: 8 is the article's type,
    // 12 the item's. The article is joined only when the link names no item, so an item takes
    // precedence if both are set.
    for (const DbRow &r : m_db.rows(
             "select a.Ado_Id, a.Ado_LinkDatei, a.Ado_Bezeichnung, a.Ado_Referenz, a.Ado_AgrId,"
             " r.Art_Id, r.Art_Bezeichnung, r.Art_TechBez, rt.Atp_Bezeichnung,"
             " g.Agr_Id, g.Agr_Bezeichnung, g.Agr_BenAdr, gt.Atp_Bezeichnung"
             " from AdoDaten a"
             " left join ArtDaten r on a.Ado_AgrId is null and r.Art_Id = a.Ado_ArtId"
             " left join AtpDaten rt on rt.Atp_Id = r.Art_AtpId"
             " left join AgrDaten g on g.Agr_Id = a.Ado_AgrId"
             " left join AtpDaten gt on gt.Atp_Id = g.Agr_AtpId"
             " order by a.Ado_Id")) {
        const QString link = r.at(1).toString();
        if (!listed(link))
            continue;
        OverviewRow row = fileRow(LinkSource::Ado, r.at(0).toInt(), link, dokPfad);
        row.bezeichnung = r.at(2).toString();
        row.referenz = r.at(3).toString();
        // The left joins give a null owner id when the owner's record is gone. Neither branch then
        // applies, and the row keeps an empty kind and owner.
        if (r.at(4).isNull() && !r.at(5).isNull()) {
            row.kind = QStringLiteral("Artikel");
            row.typ = r.at(8).toString();
            row.owner = r.at(6).toString();
            row.msr = r.at(7).toString();
        } else if (!r.at(4).isNull() && !r.at(9).isNull()) {
            row.kind = QStringLiteral("Aggregat");
            row.typ = r.at(12).toString();
            row.owner = r.at(10).toString();
            row.msr = r.at(11).toString();
        }
        rows << row;
    }
    // The inner join leaves out an instruction whose template is gone; a template without a type
    // still appears, with an empty type.
    for (const DbRow &r : m_db.rows("select s.Saa_Id, s.Saa_InfoDatei, p.Atp_Bezeichnung from SaaDaten s"
                                    " join SatDaten t on t.Sat_Id = s.Saa_SatId"
                                    " left join AtpDaten p on p.Atp_Id = t.Sat_AtpId"
                                    " where s.Saa_InfoDatei is not null order by s.Saa_Id")) {
        const QString link = r.at(1).toString();
        if (!listed(link))
            continue;
        OverviewRow row = fileRow(LinkSource::Saa, r.at(0).toInt(), link, dokPfad);
        row.bezeichnung = QStringLiteral("Infodatei zu Wartung");
        row.kind = QStringLiteral("Wartungsvorlage");
        row.typ = r.at(2).toString();
        row.owner = row.msr = QStringLiteral("--");
        rows << row;
    }
    // Few of a site's task instructions name an info file: they are found in the index of the
    // links (every stored link sorts at or after the empty text; "is not null" would read every
    // instruction of every task), and the few are then sorted.
    for (const DbRow &r : m_db.rows("select w.Waa_Id, w.Waa_InfoDatei, t.Wat_Bezeichnung, g.Agr_Bezeichnung,"
                                    " g.Agr_BenAdr, p.Atp_Bezeichnung from WaaDaten w"
                                    " join WatDaten t on t.Wat_Id = w.Waa_WatId"
                                    " join AgrDaten g on g.Agr_Id = t.Wat_AgrId"
                                    " left join AtpDaten p on p.Atp_Id = g.Agr_AtpId"
                                    " where w.Waa_InfoDatei >= ? order by w.Waa_Id + 0",
                                    {QString()})) {
        const QString link = r.at(1).toString();
        if (!listed(link))
            continue;
        OverviewRow row = fileRow(LinkSource::Waa, r.at(0).toInt(), link, dokPfad);
        row.bezeichnung = QStringLiteral("Infodatei zu Wartung");
        row.kind = QStringLiteral("Wartung");
        // Only rows from this table carry a task name; in the others the field stays empty.
        row.wartung = r.at(2).toString();
        row.owner = r.at(3).toString();
        row.msr = r.at(4).toString();
        row.typ = r.at(5).toString();
        rows << row;
    }
    return rows;
}

QString DocumentOverview::displayName(const QString &link, bool fullPath)
{
    if (fullPath)
        return link;
    // Takes whichever separator comes last, as a path may mix both: in "a/b\c.pdf" they stand at 1
    // and 3, so the name starts at 4. Without any separator both searches give -1 and the link is
    // returned whole.
    const qsizetype cut = std::max(link.lastIndexOf(u'\\'), link.lastIndexOf(u'/'));
    return cut < 0 ? link : link.mid(cut + 1);
}

QList<int> DocumentOverview::sameFile(const QList<OverviewRow> &rows, int row)
{
    // The index must lie within the list. The row itself is skipped, paths are compared with case,
    // and a row with an empty path has no partners.
    QList<int> same;
    for (int i = 0; i < rows.size(); ++i)
        if (i != row && !rows[row].expanded.isEmpty() && rows[i].expanded == rows[row].expanded)
            same << i;
    return same;
}

QString DocumentOverview::description(const QList<OverviewRow> &rows, int row)
{
    // The row number comes first so the dialog can hand it back, and the reference last because it
    // may itself contain "~". An example is "3~Pumpe~M1~Datenblatt~Rev 2".
    const OverviewRow &r = rows[row];
    return QStringList{QString::number(row), r.owner, r.msr, r.bezeichnung, r.referenz}.join(u'~');
}

void DocumentOverview::relink(const QList<OverviewRow> &rows, const QString &stored)
{
    QList<OverviewRow> ordered = rows;
    // Sorts a copy by source in enum order, then by key. Two relinks running at once thus reach
    // the rows they share in the same order, whatever order the user's list had.
    std::sort(ordered.begin(), ordered.end(), [](const OverviewRow &a, const OverviewRow &b) {
        return a.source != b.source ? a.source < b.source : a.key < b.key;
    });
    // All updates share one transaction, so a failure at a later row also takes back the earlier
    // ones.
    m_db.transaction([&](Tx &tx) {
        for (const OverviewRow &r : ordered) {
            switch (r.source) {
            case LinkSource::Ado: tx.exec("update AdoDaten set Ado_LinkDatei = ? where Ado_Id = ?", {stored, r.key}); break;
            case LinkSource::Waa: tx.exec("update WaaDaten set Waa_InfoDatei = ? where Waa_Id = ?", {stored, r.key}); break;
            case LinkSource::Saa: tx.exec("update SaaDaten set Saa_InfoDatei = ? where Saa_Id = ?", {stored, r.key}); break;
            }
        }
    });
}
