#include "ArticleUsage.h"

#include "Db.h"
#include "ProfileFile.h"
#include "SqlInList.h"
#include "ValueRanges.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

void addSums(QHash<int, double> &into, const DbRows &rows)
{
    for (const DbRow &r : rows)
        if (!r.at(0).isNull())
            into.insert(r.at(0).toInt(), r.at(1).toDouble());
}

// The ids of `column` that name no row of `known`, null among them, as a condition that the
// column's index serves: the ranges between the known ids.
QString unknownIds(const QString &column, QList<int> known, QVariantList &params)
{
    std::sort(known.begin(), known.end());
    QString condition = u'(' + column + QStringLiteral(" is null");
    int from = std::numeric_limits<int>::min();
    for (const int id : known) {
        if (id > from) {
            condition += QStringLiteral(" or ") + column + QStringLiteral(" between ? and ?");
            params << from << id - 1;
        }
        from = id + 1;
    }
    condition += QStringLiteral(" or ") + column + QStringLiteral(" >= ?)");
    params << from;
    return condition;
}

// How many articles the first portion of a list holds: enough to fill a window, also where
// the inventory leaves out the articles neither in stock nor in equipment.
constexpr int FirstArticles = 300;

// The server compares texts as if padded with blanks.
QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

QStringList idLines(const std::optional<QStringList> &lines)
{
    QStringList ids;
    if (lines)
        for (const QString &line : *lines)
            if (!line.trimmed().isEmpty())
                ids << line.trimmed();
    return ids;
}

ArticleLine groupLine(const ArticleFigures &a)
{
    ArticleLine line;
    line.kind = ArticleLine::Group;
    line.article.typName = a.typName;
    line.article.atpId = a.atpId;
    // A group of articles without type shows the first icon.
    line.article.icon = a.icon.isNull() ? QVariant(0) : a.icon;
    return line;
}

// Walks the articles that pass `keep` and writes them under a heading per type name, going on
// from `at`. A group row follows the articles without type that stand first only once a type
// name appears. `close` ends a group; the last group is left open for the caller.
template<typename Keep, typename Close>
QList<ArticleLine> grouped(const QList<ArticleFigures> &articles, Keep keep, Close close, ArticleGrouping &at)
{
    QList<ArticleLine> lines;
    lines.reserve(articles.size());
    for (const ArticleFigures &a : articles) {
        if (!keep(a))
            continue;
        if (a.typName != at.group) {
            if (at.open) {
                close(lines);
                lines << ArticleLine{ArticleLine::Empty, {}, 0};
            }
            lines << groupLine(a);
            at.group = a.typName;
            at.open = true;
        }
        lines << ArticleLine{ArticleLine::Article, a, a.preisEinheit * (a.aggr + a.lager)};
    }
    return lines;
}

const QString OhneLieferant = QStringLiteral("-1");

// The supplier as the filter files name it: "-1" for an article without one.
QString konIdText(const QVariant &konId)
{
    return konId.isNull() ? OhneLieferant : konId.toString();
}

// The register's columns that an overview shows of an article; its type, supplier and
// figures come from the ArticleLookup.
const QString ArticleColumnList = QStringLiteral("a.Art_Id, a.Art_AtpId, a.Art_KonId, a.Art_Bezeichnung, "
                                                 "a.Art_TechBez, a.Art_BstNummer, a.Art_PreisEinheit from ArtDaten a");
const QString ArticleColumns = QStringLiteral("select ") + ArticleColumnList;

} // namespace

ArticleLookup::ArticleLookup(Db &db, ArticleUsage::Figures figures) : ArticleLookup(db, figures, true) {}

ArticleLookup ArticleLookup::withoutFigures(Db &db, ArticleUsage::Figures figures)
{
    return ArticleLookup(db, figures, false);
}

ArticleLookup::ArticleLookup(Db &db, ArticleUsage::Figures figures, bool allFigures) : m_figures(figures)
{
    for (const DbRow &r : db.rows("select Atp_Id, Atp_Bezeichnung, Atp_Icon from AtpDaten"))
        m_types.insert(r.at(0).toInt(), Type{r.at(0).toString(), r.at(1).toString(), r.at(2)});
    for (const DbRow &r : db.rows("select Kon_Id, Kon_Firma from KonDaten"))
        m_suppliers.insert(r.at(0).toInt(), Supplier{r.at(0).toString(), r.at(1).toString()});
    if (allFigures)
        readFigures(db);
}

void ArticleLookup::readFigures(Db &db, const QList<int> &ids)
{
    struct Sum
    {
        QString select;
        QString article;
        QHash<int, double> &into;
        // The bounds of the summed quantity's range: a quantity past it counts as none.
        QVariantList bounds;
    };
    const auto summe = [](const QString &article, const QString &quantity, const QString &table,
                          QHash<int, double> &into) {
        QVariantList bounds;
        const QString select = "select " + article + ", sum(" + ValueRanges::gezaehlt(quantity, bounds) + ") from " + table;
        return Sum{select, article, into, bounds};
    };
    const Sum figures[] = {
        {QStringLiteral("select Agr_ArtId, count(Agr_Id) from AgrDaten"), QStringLiteral("Agr_ArtId"), m_items, {}},
        summe(QStringLiteral("Arl_ArtId"), QStringLiteral("Arl_Anzahl"), QStringLiteral("ArlDaten"), m_partsLists),
        m_figures == ArticleUsage::Einsatz
            ? summe(QStringLiteral("Wer_ArtId"), QStringLiteral("Wer_Anzahl"), QStringLiteral("WerDaten"), m_figure)
            : summe(QStringLiteral("Lag_ArtId"), QStringLiteral("Lag_Bestand"), QStringLiteral("LagDaten"), m_figure)};
    if (ids.isEmpty()) {
        for (const Sum &sum : figures) {
            sum.into.clear();
            addSums(sum.into, db.rows(sum.select + QStringLiteral(" group by ") + sum.article, sum.bounds));
        }
        m_allFigures = true;
        return;
    }
    forIdPortions(ids, [&](const QString &marks, const QVariantList &params) {
        for (const Sum &sum : figures)
            addSums(sum.into, db.rows(sum.select + QStringLiteral(" where ") + sum.article + QStringLiteral(" in (")
                                          + marks + QStringLiteral(") group by ") + sum.article,
                                      sum.bounds + params));
    });
}

QList<ArticleFigures> ArticleLookup::inOrder(const DbRows &rows) const
{
    // The rows are put in order by small keys and each article is built once, in its place:
    // building the articles first and moving them into order costs more than reading them.
    struct Key
    {
        qsizetype row;
        int artId;
        const Type *typ;
        const Supplier *firma;
        QString bezeichnung;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const DbRow &r = rows[i];
        const auto typ = r.at(1).isNull() ? m_types.constEnd() : m_types.constFind(r.at(1).toInt());
        const auto firma = r.at(2).isNull() ? m_suppliers.constEnd() : m_suppliers.constFind(r.at(2).toInt());
        keys.push_back({i, r.at(0).toInt(), typ == m_types.constEnd() ? nullptr : &*typ,
                        firma == m_suppliers.constEnd() ? nullptr : &*firma, r.at(3).toString()});
    }
    std::sort(keys.begin(), keys.end(), [](const Key &x, const Key &y) {
        if (!x.typ != !y.typ)
            return !x.typ;
        if (x.typ && x.typ != y.typ)
            if (const int c = x.typ->name.compare(y.typ->name); c != 0)
                return c < 0;
        if (!x.firma != !y.firma)
            return !x.firma;
        if (x.firma && x.firma != y.firma)
            if (const int c = x.firma->firma.compare(y.firma->firma); c != 0)
                return c < 0;
        if (const int c = x.bezeichnung.compare(y.bezeichnung); c != 0)
            return c < 0;
        return x.artId < y.artId;
    });
    QList<ArticleFigures> articles;
    articles.reserve(rows.size());
    for (const Key &k : keys) {
        const DbRow &r = rows[k.row];
        ArticleFigures &a = articles.emplace_back();
        a.artId = k.artId;
        if (k.typ) {
            a.atpId = k.typ->id;
            a.typName = k.typ->name;
            a.icon = k.typ->icon;
        }
        if (k.firma) {
            a.konId = k.firma->id;
            a.firma = k.firma->firma;
        } else {
            a.konId = konIdText(r.at(2));
        }
        a.bezeichnung = k.bezeichnung;
        a.techBez = r.at(4).toString();
        a.bstNummer = r.at(5).toString();
        a.preisEinheit = r.at(6).toDouble();
        (m_figures == ArticleUsage::Einsatz ? a.wartung : a.lager) = m_figure.value(a.artId);
        a.aggr = m_items.value(a.artId) + m_partsLists.value(a.artId);
    }
    return articles;
}

bool ArticleFilter::hides(const ArticleFigures &article) const
{
    return (!article.atpId.isEmpty() && typ.contains(article.atpId)) || kon.contains(article.konId);
}

ArticleFilter ArticleFilter::read(const QString &typFile, const QString &konFile)
{
    return {idLines(ProfileFile(typFile).read()), idLines(ProfileFile(konFile).read())};
}

bool ArticleFilter::write(const QString &typFile, const QString &konFile) const
{
    const bool typOk = ProfileFile(typFile).write(typ);
    return ProfileFile(konFile).write(kon) && typOk;
}

QList<ArticleFigures> ArticleUsage::load(Figures figures) const
{
    const ArticleLookup lookup(m_db, figures);
    return lookup.inOrder(m_db.rows(ArticleColumns));
}

bool ArticleUsage::shownInUsage(const ArticleFigures &a, int mode, const ArticleFilter *filter)
{
    // Figures that cancel out (a negative planned quantity) make an article neither used
    // nor unused.
    if ((mode == Verwendete && !(a.wartung + a.aggr > 0)) || (mode == NichtVerwendete && (a.wartung != 0 || a.aggr != 0)))
        return false;
    return !(filter && filter->hides(a));
}

QList<ArticleLine> ArticleUsage::usageLines(const QList<ArticleFigures> &articles, int mode, const ArticleFilter *filter,
                                            ArticleGrouping *grouping)
{
    ArticleGrouping fresh;
    return grouped(
        articles, [&](const ArticleFigures &a) { return shownInUsage(a, mode, filter); }, [](QList<ArticleLine> &) {},
        grouping ? *grouping : fresh);
}

QList<ArticleLine> ArticleUsage::inventoryLines(const QList<ArticleFigures> &articles, const ArticleFilter *filter,
                                                ArticleGrouping *grouping)
{
    const auto keep = [&](const ArticleFigures &a) { return a.aggr + a.lager > 0 && !(filter && filter->hides(a)); };
    // A group ends with its last article row; lines that go on from a group closed before
    // start with the empty line alone.
    const auto close = [](QList<ArticleLine> &lines) {
        if (lines.isEmpty() || lines.constLast().kind != ArticleLine::Article)
            return;
        double summe = 0;
        for (qsizetype i = lines.size() - 1; i >= 0 && lines[i].kind == ArticleLine::Article; --i)
            summe += lines[i].wert;
        lines << ArticleLine{ArticleLine::Subtotal, {}, summe};
    };
    ArticleGrouping fresh;
    ArticleGrouping &at = grouping ? *grouping : fresh;
    QList<ArticleLine> lines = grouped(articles, keep, close, at);
    if (at.open)
        close(lines);
    return lines;
}

QList<ArticleUsage::TypeChoice> ArticleUsage::typeChoices() const
{
    QList<TypeChoice> result;
    for (const DbRow &r : m_db.rows("select count(a.Art_Id), t.Atp_Id, t.Atp_Bezeichnung, t.Atp_Icon "
                                    "from AtpDaten t join ArtDaten a on a.Art_AtpId = t.Atp_Id "
                                    "group by t.Atp_Id, t.Atp_Bezeichnung, t.Atp_Icon order by t.Atp_Bezeichnung"))
        result << TypeChoice{r.at(1).toInt(), r.at(2).toString(), r.at(3), r.at(0).toInt()};
    return result;
}

QList<ArticleUsage::SupplierChoice> ArticleUsage::supplierChoices() const
{
    QList<SupplierChoice> result;
    const int ohne = m_db.value("select count(Art_Id) from ArtDaten where Art_KonId is null").toInt();
    if (ohne >= 1)
        result << SupplierChoice{-1, QStringLiteral("*ohne Lieferant"), {}, {}, ohne};
    for (const DbRow &r : m_db.rows("select count(a.Art_Id), k.Kon_Id, k.Kon_Firma, k.Kon_Strasse, k.Kon_PLZ, k.Kon_Ort "
                                    "from ArtDaten a join KonDaten k on a.Art_KonId = k.Kon_Id "
                                    "group by k.Kon_Id, k.Kon_Firma, k.Kon_Strasse, k.Kon_PLZ, k.Kon_Ort "
                                    "order by k.Kon_Firma"))
        result << SupplierChoice{r.at(1).toInt(), r.at(2).toString(), r.at(3).toString(),
                                 r.at(4).toString() + u' ' + r.at(5).toString(), r.at(0).toInt()};
    return result;
}

ArticleUsageList::ArticleUsageList(Db &db, int mode, const ArticleFilter *filter)
    : ArticleUsageList(db, ArticleUsage::Einsatz, mode, filter)
{
}

ArticleUsageList ArticleUsageList::inventory(Db &db, const ArticleFilter *filter)
{
    return ArticleUsageList(db, ArticleUsage::Inventar, ArticleUsage::AlleArtikel, filter);
}

ArticleUsageList::ArticleUsageList(Db &db, ArticleUsage::Figures figures, int mode, const ArticleFilter *filter)
    : m_db(db), m_lookup(std::make_shared<ArticleLookup>(ArticleLookup::withoutFigures(db, figures))),
      m_figures(figures), m_mode(mode), m_filter(filter ? std::optional<ArticleFilter>(*filter) : std::nullopt)
{
    // Types of the same name make one group.
    QMap<QString, QVariantList> byName;
    QList<int> known;
    for (auto it = m_lookup->types().cbegin(); it != m_lookup->types().cend(); ++it) {
        byName[it->name] << it.key();
        known << it.key();
    }
    // The articles without type stand first, those whose type no longer exists among them:
    // they are found through the index, by the ranges of ids between the types there are.
    QVariantList params;
    const QString ohneTyp = unknownIds(QStringLiteral("a.Art_AtpId"), known, params);
    m_groups << Group{ohneTyp, params};
    // Within them those without supplier, or of one that no longer exists.
    const QString ohneLieferant = unknownIds(QStringLiteral("a.Art_KonId"), m_lookup->supplierIds(), params);
    m_ohneLieferant = Group{ohneTyp + QStringLiteral(" and ") + ohneLieferant, params};
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        m_groups << Group{QStringLiteral("a.Art_AtpId in (") + sqlMarks(it->size()) + u')', *it};
}

QList<ArticleLine> ArticleUsageList::next()
{
    if (!m_firstRead) {
        m_firstRead = true;
        const QList<ArticleLine> first = readFirst();
        if (!first.isEmpty())
            return first;
    }
    if (!m_lookup->hasAllFigures())
        m_lookup->readFigures(m_db);
    QList<ArticleLine> lines;
    while (lines.isEmpty() && m_next < m_groups.size())
        lines = read(m_groups[m_next++]);
    return lines;
}

QList<ArticleLine> ArticleUsageList::readFirst()
{
    QVariantList params{FirstArticles};
    params << m_ohneLieferant.params;
    DbRows rows = m_db.rows(QStringLiteral("select first ? ") + ArticleColumnList + QStringLiteral(" where ")
                                + m_ohneLieferant.condition + QStringLiteral(" order by a.Art_Bezeichnung"),
                            params);
    // A full portion may end within names the server takes as equal and the list puts in
    // order by more: those come with the rest of their group.
    if (rows.size() == FirstArticles) {
        const QString last = withoutTrailingBlanks(rows.constLast().at(3).toString());
        while (!rows.isEmpty() && withoutTrailingBlanks(rows.constLast().at(3).toString()) == last)
            rows.removeLast();
    }
    QList<int> ids;
    ids.reserve(rows.size());
    for (const DbRow &r : rows)
        ids << r.at(0).toInt();
    if (ids.isEmpty())
        return {};
    m_delivered = QSet<int>(ids.cbegin(), ids.cend());
    m_lookup->readFigures(m_db, ids);
    // Articles without type stand under no heading and close with no sum: the rest of them
    // simply follows.
    return lines(m_lookup->inOrder(rows));
}

QList<ArticleLine> ArticleUsageList::read(const Group &group)
{
    DbRows rows = m_db.rows(ArticleColumns + QStringLiteral(" where ") + group.condition, group.params);
    if (!m_delivered.isEmpty()) {
        rows.removeIf([this](const DbRow &r) { return m_delivered.contains(r.at(0).toInt()); });
        m_delivered.clear();
    }
    // Within the type by supplier (articles without one first) and name, as the whole list.
    return lines(m_lookup->inOrder(rows));
}

QList<ArticleLine> ArticleUsageList::lines(const QList<ArticleFigures> &articles)
{
    const ArticleFilter *filter = m_filter ? &*m_filter : nullptr;
    return m_figures == ArticleUsage::Inventar ? ArticleUsage::inventoryLines(articles, filter, &m_grouping)
                                               : ArticleUsage::usageLines(articles, m_mode, filter, &m_grouping);
}
