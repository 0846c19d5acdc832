#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

class Db;

// What the spare-parts overview shows.
enum class SparePartsMode { Both = 0, Planned = 1, Used = 2 };

// One line of the spare-parts overview: a group heading (article type), the empty line
// before a further group, or one article on one equipment type with its quantities.
struct SparePartLine
{
    enum Kind { Group, Blank, Article };
    Kind kind = Article;
    // Group: the type's icon and the upper-case name with the equipment-type suffix.
    QVariant icon{};
    QString text{};
    bool merged = false;
    // Article
    int artId = 0;
    int agrAtpId = 0;
    QString bezeichnung{};
    QString techBez{};
    QString bstNummer{};
    QString lieferant{};
    // The first and second quantity column; null where the line has none.
    QVariant first{};
    QVariant second{};

    bool operator==(const SparePartLine &) const = default;
};

// The types a user has hidden in the overview.
struct SparePartsFilter
{
    QSet<int> artTypes;
    QSet<int> agrTypes;
    bool isEmpty() const { return artTypes.isEmpty() && agrTypes.isEmpty(); }
};

// One type line of the filter dialog: the type, its icon and how many planned task parts
// it counts.
struct SparePartsTypeCount
{
    int atpId = 0;
    QString name;
    QVariant icon;
    int count = 0;
};

// The period of used parts the overview starts with, and how picking dates moves it.
class SparePartsPeriod
{
public:
    // 1 January to 31 December of the year of the day 365 days before today.
    static SparePartsPeriod initial(const QDate &today);

    // A new start: the end moves on by the length of the remembered period, and never
    // stays before the start. Only the start is remembered anew.
    void pickStart(const QDate &start);
    // A new end is taken as it is, also before the start.
    void pickEnd(const QDate &end);

    QDate start() const { return m_start; }
    QDate end() const { return m_end; }
    QDate rememberedStart() const { return m_rememberedStart; }
    QDate rememberedEnd() const { return m_rememberedEnd; }

private:
    QDate m_start, m_end;
    QDate m_rememberedStart, m_rememberedEnd;
};

// Where a list read in portions stands: the group heading its last line is under.
struct SparePartsGroup
{
    bool begun = false;
    QString name;
};

// The spare parts that maintenance tasks plan, and those booked on work orders done in a
// period, by article type and, within it, by article and equipment type. Reads only.
class SparePartsOverview
{
public:
    explicit SparePartsOverview(Db &db) : m_db(db) {}

    // Every article type with planned task parts, by name.
    QList<int> plannedArticleTypes() const;

    // The lines of the list for the article types given (in their order) that the filter
    // does not hide. Used parts count from the first day 00:00 to the day after the last.
    QList<SparePartLine> load(SparePartsMode mode, const QList<int> &articleTypes, const SparePartsFilter &filter,
                              const QDate &start, const QDate &end) const;

    // The filter dialog's article types: every type with planned task parts, by name.
    QList<SparePartsTypeCount> articleTypeCounts() const;
    // The filter dialog's equipment types: those that plan parts of an article type not
    // hidden, by name, each with its number of planned task parts.
    QList<SparePartsTypeCount> equipmentTypeCounts(const QSet<int> &hiddenArtTypes) const;

    static QString caption(bool filterDown, const SparePartsFilter &filter);

    // The article types given, in their order, that the filter does not hide, each once.
    static QList<int> visibleTypes(const QList<int> &articleTypes, const SparePartsFilter &filter);

private:
    friend class SparePartsPortions;

    // The lines of the visible types from `from` on, of that one alone when `oneType`,
    // after lines that ended under `group`, which then holds where these end. One type is
    // read by its articles, the rest whole. With a name `before`, the one type's lines are
    // those of its articles named before it, up to its first line of a part used but not
    // planned, which in both modes follow every planned part of the type; `before` is the
    // name that follows the type's first `articles` articles (nameAfter).
    QList<SparePartLine> lines(SparePartsMode mode, const QList<int> &visible, qsizetype from,
                               const SparePartsFilter &filter, const QDate &start, const QDate &end,
                               SparePartsGroup &group, bool oneType, const QVariant &before = {},
                               int articles = 0) const;
    // The name of the article of the type that follows its first `count` articles by name;
    // none when the type has no more, or when that name is empty.
    QVariant nameAfter(int articleType, int count) const;

    Db &m_db;
};

// The overview in two parts: the first lines, read at once, and the lines after them, which a
// caller reads where it likes (on a connection of its own, say). The first lines are those of
// the first article type that shows any; of a type with more articles than `firstArticles`,
// those of its first articles by name, so that the first part does not grow with the type.
class SparePartsPortions
{
public:
    static constexpr int FirstArticles = 100;

    SparePartsPortions(SparePartsMode mode, const QList<int> &articleTypes, const SparePartsFilter &filter,
                       const QDate &start, const QDate &end, int firstArticles = FirstArticles);

    QList<SparePartLine> first(Db &db);
    // Whether lines may follow the first portion.
    bool hasRest() const { return m_partOfType || m_next < m_visible.size(); }
    QList<SparePartLine> rest(Db &db) const;

private:
    SparePartsMode m_mode;
    QList<int> m_visible;
    SparePartsFilter m_filter;
    QDate m_start, m_end;
    int m_firstArticles;
    qsizetype m_next = 0;
    SparePartsGroup m_group;
    // The first portion held only the first articles of the type at m_next: the rest reads
    // that type whole and leaves out the lines shown.
    bool m_partOfType = false;
    QList<SparePartLine> m_shown;
};

// The article block and the task rows of the detail window of one spare part.
struct SparePartArticle
{
    bool found = false;
    QString typ, bezeichnung, techBez, bstNummer, lieferant, lieferung, info, einheit;
};

struct SparePartTaskRow
{
    QString agrBezeichnung, maschNr, benAdr, watBezeichnung;
    double anzahl = 0;
};

class SparePartDetail
{
public:
    explicit SparePartDetail(Db &db) : m_db(db) {}

    SparePartArticle article(int artId) const;
    // The task rows that plan the article, by item name, without hidden equipment types.
    QList<SparePartTaskRow> taskRows(int artId, const QSet<int> &hiddenAgrTypes) const;

    // "10 Stk pro Verpakungseinheit (VE) zum Preis von 45,50 € pro VE"; empty without pack size.
    static QString lieferungText(const QVariant &stkEinheit, const QString &einheit, const QVariant &preis);
    static QString caption(double anzahl, const QString &einheit, bool filter);

private:
    Db &m_db;
};

// Ids kept one per line in the overview's filter files; lines that are no id are skipped.
QSet<int> idsFromLines(const QStringList &lines);
QStringList linesFromIds(const QSet<int> &ids);
