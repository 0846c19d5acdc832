#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class Db;

// The supplier choice of the article windows: 0 every article, -1 the articles without
// supplier, above 0 the articles of that company.
struct KonFilterSql
{
    QString condition; // "" or a condition on the articles' a.Art_KonId, to be joined with "where"/"and"
    QVariantList params;
};
KonFilterSql konFilterSql(int konFilter);

// One category of the article register.
struct ArtKategorie
{
    int id = 0;
    int parentId = -1;
    QString bezeichnung;
};

// One article as the tree shows it.
struct ArtKnoten
{
    int artId = 0;
    int lkaId = 0;
    QString bezeichnung;
    QString techBez;
    QVariant atpIcon; // null when the article has no type or the type no icon
    // Read with the articles of an opened category only.
    bool verwendet = false;
};

// How article nodes are captioned.
enum class ArtAnzeige { Bezeichnung, Nummer, Kombiniert };
QString artKnotenText(ArtAnzeige anzeige, const QString &bezeichnung, const QString &techBez);

// One entry of the supplier box.
struct LieferantEintrag
{
    QString text;
    int konId = 0;
};

// The stock of one article as the article page shows it.
struct ArtLagerstand
{
    bool lagerartikel = false;
    int lagId = 0;
    double bestand = 0;
    QString lagerort;
};

// What the article register reads for its tree and pages: every category in one query,
// which categories hold articles in one query, the articles of one category
// when it is opened, and the texts of nodes already loaded.
class ArticleTreeData
{
public:
    explicit ArticleTreeData(Db &db) : m_db(db) {}

    QList<ArtKategorie> kategorien();
    // The categories that hold articles under the supplier choice.
    QSet<int> kategorienMitArtikeln(int konFilter);
    // The category's articles, each with its mark of being in use, in one statement.
    QList<ArtKnoten> artikelDerKategorie(int lkaId, int konFilter);
    // The given articles (those whose nodes are loaded), read in a few statements.
    QList<ArtKnoten> artikel(const QList<int> &artIds);

    // "* Alle Lieferanten", every supplier that has articles by name, "* ohne Lieferantenangabe".
    QList<LieferantEintrag> lieferantenAuswahl();
    // The given units together with every unit articles use, without blanks, sorted.
    QStringList einheiten(const QStringList &vorgabe);
    ArtLagerstand lagerstand(int artId);
    // Whether another article than artId has exactly this name (or with `nummer` this number).
    bool schonVergeben(int artId, const QString &text, bool nummer);

private:
    Db &m_db;
};
