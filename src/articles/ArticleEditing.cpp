/*
 * Deletes, copies and moves articles and categories in the database. Each change runs as a
 * function passed to Db::retrying, which may run it more than once, so the functions keep their
 * working data local and start afresh each time. Checks that decide about a change are made inside
 * the same transaction as the change. Results tell the caller whether a record was found and
 * changed.
 */
#include "ArticleEditing.h"

#include "Db.h"

#include <QSet>

namespace {

// Only the source name is cut; the prefix adds 10 characters, so a name of 70 characters gives a
// copy name of 60.
constexpr int KopieNameLaenge = 50;

// Every table that refers to an article; an article they name stays.
const char *const Verwendungen[] = {
    "select first 1 1 from LagDaten where Lag_ArtId = ?", "select first 1 1 from AgrDaten where Agr_ArtId = ?",
    "select first 1 1 from ArlDaten where Arl_ArtId = ?", "select first 1 1 from ErsDaten where Ers_ArtId = ?",
    "select first 1 1 from WerDaten where Wer_ArtId = ?"};

} // namespace

QString ArticleEditing::kopieName(const QString &name)
{
    return QStringLiteral("Kopie von ") + name.left(KopieNameLaenge);
}

// A mere look at the current state, without a lock. The answer can be outdated a moment later,
// which is why kategorieLoeschen asks both questions again.
bool ArticleEditing::kategorieLoeschbar(int lkaId)
{
    return !m_db.value("select first 1 1 from ArtDaten where Art_LkaId = ?", {lkaId}).isValid()
        && !m_db.value("select first 1 1 from LkaDaten where Lka_ParentId = ?", {lkaId}).isValid();
}

bool ArticleEditing::kategorieLoeschen(int lkaId)
{
    return m_db.retrying([&](Tx &tx) {
        // The lock keeps another workstation from hanging an article or a category into it
        // between the check and the delete.
        if (!tx.row("select Lka_Id from LkaDaten where Lka_Id = ? with lock", {lkaId}))
            return false;
        if (tx.value("select first 1 1 from ArtDaten where Art_LkaId = ?", {lkaId}).isValid()
            || tx.value("select first 1 1 from LkaDaten where Lka_ParentId = ?", {lkaId}).isValid())
            return false;
        tx.exec("delete from LkaDaten where Lka_Id = ?", {lkaId});
        return true;
    });
}

// Locks the article row first, so a missing article is told apart from one still in use. The first
// reference found ends the check, before anything is deleted.
ArtLoeschen ArticleEditing::artikelLoeschen(int artId)
{
    return m_db.retrying([&](Tx &tx) {
        if (!tx.row("select Art_Id from ArtDaten where Art_Id = ? with lock", {artId}))
            return ArtLoeschen::NichtGefunden;
        for (const char *sql : Verwendungen)
            if (tx.value(QString::fromLatin1(sql), {artId}).isValid())
                return ArtLoeschen::Gesperrt;
        // The technical data and document links go before the article they refer to.
        tx.exec("delete from ArdDaten where Ard_ArtId = ?", {artId});
        tx.exec("delete from AdoDaten where Ado_ArtId = ?", {artId});
        tx.exec("delete from ArtDaten where Art_Id = ?", {artId});
        return ArtLoeschen::Geloescht;
    });
}

// Copies the article row column by column, whatever columns the table has, and replaces just the
// id, the category and the name. A column added to the table later is therefore copied without a
// change here.
int ArticleEditing::artikelKopieren(int quelleId, int lkaId)
{
    return m_db.retrying([&](Tx &tx) {
        const DbTable quelle = tx.table("select * from ArtDaten where Art_Id = ?", {quelleId});
        if (quelle.rows.isEmpty())
            return 0;
        const int neuId = tx.newId("ART_NEU").value("Id").toInt();
        QStringList columns;
        QVariantList values;
        for (int i = 0; i < quelle.columns.size(); ++i) {
            // Column names are compared in upper case, so the spelling the database returns does
            // not matter.
            const QString column = quelle.columns.at(i).toUpper();
            columns << column;
            if (column == QLatin1String("ART_ID"))
                values << neuId;
            else if (column == QLatin1String("ART_LKAID"))
                values << lkaId;
            else if (column == QLatin1String("ART_BEZEICHNUNG"))
                values << kopieName(quelle.rows.first().at(i).toString());
            else
                values << quelle.rows.first().at(i);
        }
        tx.insert(QStringLiteral("ArtDaten"), columns, values);
        // The technical data and links get ids of their own and point to the new article; they are
        // inserted in the order of the originals.
        for (const DbRow &r : tx.rows("select Ard_TedId, Ard_TechDat from ArdDaten where Ard_ArtId = ? order by Ard_Id",
                                      {quelleId}))
            tx.insert(QStringLiteral("ArdDaten"), {"Ard_Id", "Ard_ArtId", "Ard_TedId", "Ard_TechDat"},
                      {tx.nextId("ArdDaten"), neuId, r.at(0), r.at(1)});
        for (const DbRow &r : tx.rows("select Ado_Bezeichnung, Ado_Referenz, Ado_LinkDatei, Ado_Pos from AdoDaten "
                                      "where Ado_ArtId = ? order by Ado_Id",
                                      {quelleId}))
            tx.insert(QStringLiteral("AdoDaten"),
                      {"Ado_Id", "Ado_ArtId", "Ado_Bezeichnung", "Ado_Referenz", "Ado_LinkDatei", "Ado_Pos"},
                      {tx.nextId("AdoDaten"), neuId, r.at(0), r.at(1), r.at(2), r.at(3)});
        return neuId;
    });
}

bool ArticleEditing::artikelVerschieben(int artId, int lkaId)
{
    return m_db.retrying([&](Tx &tx) {
        // No updated row means that the article is gone, which gives false.
        return tx.exec("update ArtDaten set Art_LkaId = ? where Art_Id = ?", {lkaId, artId}) > 0;
    });
}

bool ArticleEditing::kategorieVerschieben(int lkaId, int parentId)
{
    return m_db.retrying([&](Tx &tx) {
        // Walks up from the new parent: meeting the category itself means a circle.
        QSet<int> gesehen;
        // If 7 lies below 3, moving 3 below 7 walks 7, then 3, and is refused; a category below
        // itself is refused at the first step. The set ends the walk should the stored data
        // already contain a circle.
        for (int id = parentId; id > 0 && !gesehen.contains(id);) {
            if (id == lkaId)
                return false;
            gesehen.insert(id);
            const QVariant parent = tx.value("select Lka_ParentId from LkaDaten where Lka_Id = ?", {id});
            // A null parent, or a parent record that does not exist, ends the walk like the top
            // level does.
            id = parent.isNull() ? -1 : parent.toInt();
        }
        return tx.exec("update LkaDaten set Lka_ParentId = ? where Lka_Id = ?", {parentId, lkaId}) > 0;
    });
}
