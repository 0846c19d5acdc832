#pragma once

#include <QString>

class Db;

// What became of an article the user asked to delete.
enum class ArtLoeschen {
    Geloescht,
    Gesperrt,     // a stock item, an equipment item, a parts list, a task or a work order refers to it
    NichtGefunden // another workstation deleted it already
};

// The structure changes of the article register, each one transaction that checks the
// database itself, so that what another workstation did in the meantime counts.
class ArticleEditing
{
public:
    explicit ArticleEditing(Db &db) : m_db(db) {}

    // A category may go only while no article (of any supplier) and no category lies below it.
    bool kategorieLoeschbar(int lkaId);
    // Deletes the category when it is still empty; false when it was not deleted.
    bool kategorieLoeschen(int lkaId);
    // Deletes the article with its technical data and document links when nothing refers to it.
    ArtLoeschen artikelLoeschen(int artId);
    // A copy of the article in category lkaId, named "Kopie von " + the first 50 characters of
    // the name, with copies of its technical data and document links; 0 when the source is gone.
    int artikelKopieren(int quelleId, int lkaId);
    // Hangs the article into another category; false when it is gone.
    bool artikelVerschieben(int artId, int lkaId);
    // Hangs the category below parentId (-1: top level); false when it is gone or the new
    // parent lies inside its own branch.
    bool kategorieVerschieben(int lkaId, int parentId);

    static QString kopieName(const QString &name);

private:
    Db &m_db;
};
