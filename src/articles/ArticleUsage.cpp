#include "ArticleUsage.h"

#include "Db.h"
#include "ProfileFile.h"

#include <QHash>

#include <algorithm>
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

// Walks the articles that pass `keep` and writes them under a heading per type name. A group
// row follows the articles without type that stand first only once a type name appears.
template<typename Keep, typename Close>
QList<ArticleLine> grouped(const QList<ArticleFigures> &articles, Keep keep, Close close)
{
    QList<ArticleLine> lines;
    lines.reserve(articles.size());
    QString group;
    bool groupOpen = false;
    for (const ArticleFigures &a : articles) {
        if (!keep(a))
            continue;
        if (a.typName != group) {
            if (groupOpen) {
                close(lines);
                lines << ArticleLine{ArticleLine::Empty, {}, 0};
            }
            lines << groupLine(a);
            group = a.typName;
            groupOpen = true;
        }
        lines << ArticleLine{ArticleLine::Article, a, a.preisEinheit * (a.aggr + a.lager)};
    }
    if (groupOpen)
        close(lines);
    return lines;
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
    const QString ohneLieferant = QStringLiteral("-1");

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
            a.konId = konId.isNull() ? ohneLieferant : konId.toString();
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

QList<ArticleLine> ArticleUsage::usageLines(const QList<ArticleFigures> &articles, int mode, const ArticleFilter *filter)
{
    const auto keep = [&](const ArticleFigures &a) {
        // Figures that cancel out (a negative planned quantity) make an article neither used
        // nor unused.
        if ((mode == Verwendete && !(a.wartung + a.aggr > 0)) || (mode == NichtVerwendete && (a.wartung != 0 || a.aggr != 0)))
            return false;
        return !(filter && filter->hides(a));
    };
    return grouped(articles, keep, [](QList<ArticleLine> &) {});
}

QList<ArticleLine> ArticleUsage::inventoryLines(const QList<ArticleFigures> &articles, const ArticleFilter *filter)
{
    const auto keep = [&](const ArticleFigures &a) { return a.aggr + a.lager > 0 && !(filter && filter->hides(a)); };
    QList<ArticleLine> lines = grouped(articles, keep, [](QList<ArticleLine> &lines) {
        double summe = 0;
        for (qsizetype i = lines.size() - 1; i >= 0 && lines[i].kind == ArticleLine::Article; --i)
            summe += lines[i].wert;
        lines << ArticleLine{ArticleLine::Subtotal, {}, summe};
    });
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
