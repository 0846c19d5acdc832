#include "ArticleUsage.h"

#include "Db.h"
#include "ProfileFile.h"
#include "SqlInList.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace {

QHash<int, double> sums(Db &db, const QString &sql)
{
    QHash<int, double> result;
    for (const DbRow &r : db.rows(sql))
        if (!r.at(0).isNull())
            result.insert(r.at(0).toInt(), r.at(1).toDouble());
    return result;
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

} // namespace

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
    const QHash<int, double> items = sums(m_db, "select Agr_ArtId, count(Agr_Id) from AgrDaten group by Agr_ArtId");
    const QHash<int, double> partsLists = sums(m_db, "select Arl_ArtId, sum(Arl_Anzahl) from ArlDaten group by Arl_ArtId");
    const QHash<int, double> tasks = figures == Einsatz
        ? sums(m_db, "select Wer_ArtId, sum(Wer_Anzahl) from WerDaten group by Wer_ArtId")
        : QHash<int, double>();
    const QHash<int, double> stock = figures == Inventar
        ? sums(m_db, "select Lag_ArtId, sum(Lag_Bestand) from LagDaten group by Lag_ArtId")
        : QHash<int, double>();
    // Types and suppliers are few: looked up here, the register is read without joins and
    // ordered here by type name, supplier and name (missing values first), which spares the
    // server a sort of every article with its long texts.
    struct Typ
    {
        QString id;
        QString name;
        QVariant icon;
    };
    QHash<int, Typ> typen;
    for (const DbRow &r : m_db.rows("select Atp_Id, Atp_Bezeichnung, Atp_Icon from AtpDaten"))
        typen.insert(r.at(0).toInt(), {r.at(0).toString(), r.at(1).toString(), r.at(2)});
    struct Firma
    {
        QString id;
        QString name;
    };
    QHash<int, Firma> firmen;
    for (const DbRow &r : m_db.rows("select Kon_Id, Kon_Firma from KonDaten"))
        firmen.insert(r.at(0).toInt(), {r.at(0).toString(), r.at(1).toString()});

    const DbRows rows = m_db.rows("select Art_Id, Art_AtpId, Art_KonId, Art_Bezeichnung, Art_TechBez, Art_BstNummer, "
                                  "Art_PreisEinheit from ArtDaten");
    struct Key
    {
        bool ohneTyp, ohneFirma;
    };
    std::vector<ArticleFigures> all;
    std::vector<Key> keys;
    all.reserve(rows.size());
    keys.reserve(rows.size());
    for (const DbRow &r : rows) {
        ArticleFigures a;
        a.artId = r.at(0).toInt();
        const auto typ = r.at(1).isNull() ? typen.constEnd() : typen.constFind(r.at(1).toInt());
        const bool ohneTyp = typ == typen.constEnd();
        if (!ohneTyp) {
            a.atpId = typ->id;
            a.typName = typ->name;
            a.icon = typ->icon;
        }
        const QVariant konId = r.at(2);
        const auto firma = konId.isNull() ? firmen.constEnd() : firmen.constFind(konId.toInt());
        const bool ohneFirma = firma == firmen.constEnd();
        if (!ohneFirma) {
            a.konId = firma->id;
            a.firma = firma->name;
        } else {
            a.konId = konIdText(konId);
        }
        a.bezeichnung = r.at(3).toString();
        a.techBez = r.at(4).toString();
        a.bstNummer = r.at(5).toString();
        a.preisEinheit = r.at(6).toDouble();
        a.wartung = tasks.value(a.artId);
        a.aggr = items.value(a.artId) + partsLists.value(a.artId);
        a.lager = stock.value(a.artId);
        all.push_back(std::move(a));
        keys.push_back({ohneTyp, ohneFirma});
    }
    // Positions are sorted, not the articles: moving articles with their texts about costs
    // more than comparing them.
    std::vector<int> order(all.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int i, int j) {
        const ArticleFigures &x = all[size_t(i)];
        const ArticleFigures &y = all[size_t(j)];
        if (keys[size_t(i)].ohneTyp != keys[size_t(j)].ohneTyp)
            return keys[size_t(i)].ohneTyp;
        if (const int c = x.typName.compare(y.typName); c != 0)
            return c < 0;
        if (keys[size_t(i)].ohneFirma != keys[size_t(j)].ohneFirma)
            return keys[size_t(i)].ohneFirma;
        if (const int c = x.firma.compare(y.firma); c != 0)
            return c < 0;
        if (const int c = x.bezeichnung.compare(y.bezeichnung); c != 0)
            return c < 0;
        return x.artId < y.artId;
    });
    QList<ArticleFigures> articles;
    articles.reserve(qsizetype(all.size()));
    for (const int i : order)
        articles << std::move(all[size_t(i)]);
    return articles;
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
    : m_db(db), m_figures(figures), m_mode(mode),
      m_filter(filter ? std::optional<ArticleFilter>(*filter) : std::nullopt)
{
    // Types of the same name make one group.
    QMap<QString, QVariantList> byName;
    QList<int> known;
    for (const DbRow &r : db.rows("select Atp_Id, Atp_Bezeichnung from AtpDaten")) {
        byName[r.at(1).toString()] << r.at(0);
        known << r.at(0).toInt();
    }
    // The articles without type stand first, those whose type no longer exists among them:
    // they are found through the index, by the ranges of ids between the types there are.
    std::sort(known.begin(), known.end());
    QString ohneTyp = QStringLiteral("a.Art_AtpId is null");
    QVariantList params;
    int from = std::numeric_limits<int>::min();
    for (const int id : known) {
        if (id > from) {
            ohneTyp += QStringLiteral(" or a.Art_AtpId between ? and ?");
            params << from << id - 1;
        }
        from = id + 1;
    }
    ohneTyp += QStringLiteral(" or a.Art_AtpId >= ?");
    params << from;
    m_groups << Group{ohneTyp, params};
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        m_groups << Group{QStringLiteral("a.Art_AtpId in (") + sqlMarks(it->size()) + u')', *it};
}

QList<ArticleLine> ArticleUsageList::next()
{
    QList<ArticleLine> lines;
    while (lines.isEmpty() && m_next < m_groups.size())
        lines = read(m_groups[m_next++]);
    return lines;
}

QList<ArticleLine> ArticleUsageList::read(const Group &group)
{
    const bool inventar = m_figures == ArticleUsage::Inventar;
    QList<ArticleFigures> articles;
    QList<bool> ohneFirma;
    for (const DbRow &r : m_db.rows(
             QStringLiteral("select a.Art_Id, t.Atp_Id, t.Atp_Bezeichnung, t.Atp_Icon, a.Art_KonId, k.Kon_Id, k.Kon_Firma, "
                            "a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, a.Art_PreisEinheit, ")
                 + (inventar ? QStringLiteral("(select sum(Lag_Bestand) from LagDaten where Lag_ArtId = a.Art_Id), ")
                             : QStringLiteral("(select sum(Wer_Anzahl) from WerDaten where Wer_ArtId = a.Art_Id), "))
                 + "(select count(Agr_Id) from AgrDaten where Agr_ArtId = a.Art_Id), "
             "(select sum(Arl_Anzahl) from ArlDaten where Arl_ArtId = a.Art_Id) "
             "from ArtDaten a left join AtpDaten t on t.Atp_Id = a.Art_AtpId "
             "left join KonDaten k on k.Kon_Id = a.Art_KonId where " + group.condition,
             group.params)) {
        ArticleFigures a;
        a.artId = r.at(0).toInt();
        if (!r.at(1).isNull()) {
            a.atpId = r.at(1).toString();
            a.typName = r.at(2).toString();
            a.icon = r.at(3);
        }
        a.konId = konIdText(r.at(4));
        a.firma = r.at(6).toString();
        a.bezeichnung = r.at(7).toString();
        a.techBez = r.at(8).toString();
        a.bstNummer = r.at(9).toString();
        a.preisEinheit = r.at(10).toDouble();
        (inventar ? a.lager : a.wartung) = r.at(11).toDouble();
        a.aggr = r.at(12).toDouble() + r.at(13).toDouble();
        articles << a;
        ohneFirma << r.at(5).isNull();
    }
    // Within the type by supplier (articles without one first) and name, as the whole list.
    std::vector<int> order(size_t(articles.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int i, int j) {
        const ArticleFigures &x = articles[i];
        const ArticleFigures &y = articles[j];
        if (ohneFirma[i] != ohneFirma[j])
            return bool(ohneFirma[i]);
        if (const int c = x.firma.compare(y.firma); c != 0)
            return c < 0;
        if (const int c = x.bezeichnung.compare(y.bezeichnung); c != 0)
            return c < 0;
        return x.artId < y.artId;
    });
    QList<ArticleFigures> ordered;
    ordered.reserve(articles.size());
    for (const int i : order)
        ordered << articles[i];
    const ArticleFilter *filter = m_filter ? &*m_filter : nullptr;
    return inventar ? ArticleUsage::inventoryLines(ordered, filter, &m_grouping)
                    : ArticleUsage::usageLines(ordered, m_mode, filter, &m_grouping);
}
