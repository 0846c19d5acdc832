#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class Db;
class DbRow;

// One article of the register with the figures the article overviews show. Figures are 0
// where the article has no row.
struct ArticleFigures
{
    int artId = 0;
    // The type's id as the filter files hold it; empty for an article without type.
    QString atpId;
    QString typName;
    QVariant icon;
    // The supplier's id as the filter files hold it, "-1" for an article without supplier.
    QString konId;
    QString bezeichnung;
    QString techBez;
    QString bstNummer;
    QString firma;
    double preisEinheit = 0;
    // Pieces the maintenance tasks plan.
    double wartung = 0;
    // Items linked to the article plus its pieces in all parts lists.
    double aggr = 0;
    // Pieces in stock.
    double lager = 0;
};

// The hidden article types and suppliers of an overview, kept as id texts one a line in two
// per-user files.
struct ArticleFilter
{
    QStringList typ;
    QStringList kon;

    bool isEmpty() const { return typ.isEmpty() && kon.isEmpty(); }
    bool hides(const ArticleFigures &article) const;

    // The two files of the current user; a missing or unreadable file gives an empty list.
    static ArticleFilter read(const QString &typFile, const QString &konFile);
    bool write(const QString &typFile, const QString &konFile) const;
};

// One line of an article overview: a group heading per article type, an article, an empty
// line between groups, or the value subtotal that closes a group of the inventory.
struct ArticleLine
{
    enum Kind { Group, Article, Empty, Subtotal };
    Kind kind = Article;
    // Group: the type's name and icon; Article: the article.
    ArticleFigures article;
    // Article of the inventory: its value; Subtotal: the group's sum.
    double wert = 0;
};

// Where a list of grouped lines stands after the articles written so far: the type name of
// the group written last, if any.
struct ArticleGrouping
{
    QString group;
    bool open = false;
};

// The article register with the use of each article, read in a few set-based queries, and the
// lines of the two overviews built from it. Reads only.
class ArticleUsage
{
public:
    enum Mode { AlleArtikel = 0, Verwendete = 1, NichtVerwendete = 2 };
    // Which figures besides the pieces in equipment: planned by tasks, or in stock.
    enum Figures { Einsatz, Inventar };

    explicit ArticleUsage(Db &db) : m_db(db) {}

    // Every article by type name, supplier and name, with what equipment holds and, by
    // `figures`, what tasks plan or what is in stock.
    QList<ArticleFigures> load(Figures figures) const;

    // The usage list: articles of the mode that the filter (when active) lets through, a group
    // heading before each new type name. With `grouping` the lines continue those written
    // before, and `grouping` is where they end.
    static QList<ArticleLine> usageLines(const QList<ArticleFigures> &articles, int mode,
                                         const ArticleFilter *filter, ArticleGrouping *grouping = nullptr);
    // Whether the usage list in `mode` shows the article.
    static bool shownInUsage(const ArticleFigures &article, int mode, const ArticleFilter *filter);
    // The inventory: articles in equipment or in stock that the filter (when active) lets
    // through, valued, each type group closed by its subtotal. With `grouping` the lines
    // continue those written before; each call then has to hold whole types, as a group is
    // closed where the call's articles end.
    static QList<ArticleLine> inventoryLines(const QList<ArticleFigures> &articles, const ArticleFilter *filter,
                                             ArticleGrouping *grouping = nullptr);

    // The choices of the filter dialog.
    struct TypeChoice
    {
        int atpId = 0;
        QString name;
        QVariant icon;
        int count = 0;
    };
    struct SupplierChoice
    {
        int konId = 0;
        QString firma;
        QString strasse;
        QString ort;
        int count = 0;
    };
    QList<TypeChoice> typeChoices() const;
    // "*ohne Lieferant" (id -1) first while articles without supplier exist, then every
    // supplier of articles by company name.
    QList<SupplierChoice> supplierChoices() const;

private:
    Db &m_db;
};

// What the overviews add to the register's rows: types and suppliers, which are few, and the
// figures of every article, each table summed by one grouped read. The articles themselves
// are then read without joins or sub-queries: a sub-query per article costs the engine an
// index look-up per article and table, several times the grouped reads of the small tables.
class ArticleLookup
{
public:
    struct Type
    {
        QString id;
        QString name;
        QVariant icon;
    };

    // The types, suppliers and the figures of every article.
    ArticleLookup(Db &db, ArticleUsage::Figures figures);
    // The types and suppliers; figures come with readFigures.
    static ArticleLookup withoutFigures(Db &db, ArticleUsage::Figures figures);

    // The figures of the articles `ids`, each table read through the index of its article;
    // without ids, every article's, each table summed by one grouped read.
    void readFigures(Db &db, const QList<int> &ids = {});
    bool hasAllFigures() const { return m_allFigures; }

    const QHash<int, Type> &types() const { return m_types; }
    // The ids of every supplier there is.
    QList<int> supplierIds() const { return m_suppliers.keys(); }
    // The articles of rows of the register (id, type, supplier, name, technical name, order
    // number, unit price) by type name, supplier and name, those without type or supplier
    // (also those whose type or supplier no longer exists) first, with their figures.
    QList<ArticleFigures> inOrder(const QList<DbRow> &rows) const;

private:
    ArticleLookup(Db &db, ArticleUsage::Figures figures, bool allFigures);

    struct Supplier
    {
        QString id;
        QString firma;
    };
    bool m_allFigures = false;
    QHash<int, double> m_items;
    QHash<int, double> m_partsLists;
    // What tasks plan or what is in stock, by the figures asked for.
    QHash<int, double> m_figure;
    ArticleUsage::Figures m_figures;
    QHash<int, Type> m_types;
    QHash<int, Supplier> m_suppliers;
};

// The usage list or the inventory read a portion at a time, so that their windows show the
// first articles without reading the whole register: a portion is the articles of one type
// name (the first those without type), read through the index of their type, and put in order
// by supplier and name. The very first portion is the first articles of the list by name,
// those without type and supplier, read through the index of names with their own figures,
// so that it stays the same on a site of any size; the figures of all articles are read once,
// when the next portion is asked for. Reads only.
class ArticleUsageList
{
public:
    // The usage list in `mode`.
    ArticleUsageList(Db &db, int mode, const ArticleFilter *filter);
    // The inventory, each type's subtotal in the portion of its type.
    static ArticleUsageList inventory(Db &db, const ArticleFilter *filter);

    // The lines of the next type that has articles to show, its heading before them; empty
    // once every type was read.
    QList<ArticleLine> next();

private:
    struct Group
    {
        QString condition;
        QVariantList params;
    };
    ArticleUsageList(Db &db, ArticleUsage::Figures figures, int mode, const ArticleFilter *filter);
    QList<ArticleLine> readFirst();
    QList<ArticleLine> read(const Group &group);
    QList<ArticleLine> lines(const QList<ArticleFigures> &articles);

    Db &m_db;
    std::shared_ptr<ArticleLookup> m_lookup;
    ArticleUsage::Figures m_figures;
    int m_mode;
    std::optional<ArticleFilter> m_filter;
    QList<Group> m_groups;
    // The articles without type or supplier, which stand first.
    Group m_ohneLieferant;
    qsizetype m_next = 0;
    bool m_firstRead = false;
    // The articles the first portion held, left out when their group is read.
    QSet<int> m_delivered;
    ArticleGrouping m_grouping;
};
