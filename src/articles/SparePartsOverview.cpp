#include "SparePartsOverview.h"

#include "NumberFormat.h"
#include "Db.h"
#include "DmKonDb.h"
#include "ValueRanges.h"
#include "VarGlobal.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <map>
#include <tuple>

SparePartsPeriod SparePartsPeriod::initial(const QDate &today)
{
    const int year = today.addDays(-365).year();
    SparePartsPeriod p;
    p.m_start = p.m_rememberedStart = QDate(year, 1, 1);
    p.m_end = p.m_rememberedEnd = QDate(year, 12, 31);
    return p;
}

void SparePartsPeriod::pickStart(const QDate &start)
{
    if (m_rememberedEnd > m_rememberedStart)
        m_end = m_end.addDays(m_rememberedStart.daysTo(m_rememberedEnd));
    if (m_end < start)
        m_end = start;
    m_start = start;
    m_rememberedStart = start;
}

void SparePartsPeriod::pickEnd(const QDate &end)
{
    m_end = end;
    m_rememberedEnd = end;
}

namespace {

// A type's articles are walked along the index of type and name ("order by" keeps the engine
// in its order) and the walk stops at the first one that a task plans: a join in the inner
// read would gather every article of the type from the index before looking at the first,
// which grows with the articles.
const char *const TypesWithPlannedParts =
    "select Atp_Id from AtpDaten where exists (select Art_Id from ArtDaten where Art_AtpId = Atp_Id "
    "and exists (select Wer_Id from WerDaten where Wer_ArtId = Art_Id) order by Art_AtpId) "
    "order by Atp_Bezeichnung, Atp_Id";

// The sum of a quantity, one past its range counted as none; its bounds go first into `params`,
// as the sum stands before every other parameter of the statements below.
QString anzahl(const QString &column, QVariantList &params)
{
    return "sum(" + ValueRanges::gezaehlt(column, params) + ") as Anzahl ";
}

// One row per article and equipment type; the article's columns come along, so that an
// article id without an article row drops out here.
QString plannedParts(QVariantList &params)
{
    return "select s.ArtId, s.AgrAtpId, s.Anzahl, Art_AtpId, Art_Bezeichnung, Art_TechBez, Art_BstNummer, Kon_Firma, "
           "t.Atp_Bezeichnung, t.Atp_Icon, e.Atp_Bezeichnung "
           "from (select Wer_ArtId as ArtId, Agr_AtpId as AgrAtpId, "
        + anzahl(QStringLiteral("Wer_Anzahl"), params)
        + "from WerDaten join WatDaten on Wat_Id = Wer_WatId join AgrDaten on Agr_Id = Wat_AgrId "
          "group by Wer_ArtId, Agr_AtpId) s "
          "join ArtDaten on Art_Id = s.ArtId join AtpDaten t on t.Atp_Id = Art_AtpId "
          "left join KonDaten on Kon_Id = Art_KonId left join AtpDaten e on e.Atp_Id = s.AgrAtpId";
}
// The articles of one type, or those of them named before a name (one without a name comes
// first). Those are among the type's first articles by name, as many as precede the article
// that name belongs to: the index of type and name hands them over in its order and stops
// there, whatever the engine knows of the index, where a condition on the name would let it
// read every article of the type, or every article named before, on a site whose index
// statistics were never computed. Parameters: the number of those first articles, the type
// and the name; without a name the type alone.
QString articlesOfType(bool before)
{
    return before ? QStringLiteral("(select first ? Art_Id, Art_Bezeichnung from ArtDaten where Art_AtpId = ? "
                                   "order by Art_AtpId, Art_Bezeichnung) x")
                  : QStringLiteral("ArtDaten x");
}

QString namedBefore(bool before)
{
    return before ? QStringLiteral("(x.Art_Bezeichnung < ? or x.Art_Bezeichnung is null)")
                  : QStringLiteral("x.Art_AtpId = ?");
}

// The same for the articles of one type: the type's articles lead to their planned parts
// ("+ 0" keeps the optimiser from reading every planned part to find its article by key).
QString plannedPartsOfType(bool before, QVariantList &params)
{
    return "select s.ArtId, s.AgrAtpId, s.Anzahl, Art_AtpId, Art_Bezeichnung, Art_TechBez, Art_BstNummer, Kon_Firma, "
           "t.Atp_Bezeichnung, t.Atp_Icon, e.Atp_Bezeichnung "
           "from (select Wer_ArtId as ArtId, Agr_AtpId as AgrAtpId, "
        + anzahl(QStringLiteral("Wer_Anzahl"), params)
        + "from "
        + articlesOfType(before)
        + " join WerDaten on Wer_ArtId = x.Art_Id + 0 join WatDaten on Wat_Id = Wer_WatId "
          "join AgrDaten on Agr_Id = Wat_AgrId where "
        + namedBefore(before)
        + " group by Wer_ArtId, Agr_AtpId) s "
          "join ArtDaten on Art_Id = s.ArtId join AtpDaten t on t.Atp_Id = Art_AtpId "
          "left join KonDaten on Kon_Id = Art_KonId left join AtpDaten e on e.Atp_Id = s.AgrAtpId";
}

// Parts whose uses in the period add up to nothing are left out.
constexpr double KeinVerbrauch = 0;
// The work-order date carries a time of day: the last day counts up to its midnight. The
// orders of the period are found by their date first ("+ 0" keeps the optimiser from reading
// every used part to reach them by key), and only those with used parts meet their items,
// which are read once into a hash ("+ 0" again) instead of looked up by key for every order.
QString usedParts(QVariantList &params)
{
    return "select s.ArtId, s.AgrAtpId, s.Anzahl, Art_AtpId, Art_Bezeichnung, Art_TechBez, Art_BstNummer, Kon_Firma, "
           "t.Atp_Bezeichnung, t.Atp_Icon "
           "from (select Ers_ArtId as ArtId, Agr_AtpId as AgrAtpId, "
        + anzahl(QStringLiteral("Ers_Anzahl"), params)
        + "from WalDaten join ErsDaten on Ers_WalId = Wal_Id + 0 join AgrDaten on Agr_Id + 0 = Wal_AgrId + 0 "
          "where Wal_IstDatum >= ? and Wal_IstDatum < ? group by Ers_ArtId, Agr_AtpId) s "
          "join ArtDaten on Art_Id = s.ArtId join AtpDaten t on t.Atp_Id = Art_AtpId "
          "left join KonDaten on Kon_Id = Art_KonId "
          "where s.Anzahl > ?";
}
// The same for the articles of one type: the type's articles lead to their used parts and
// those to their orders, whose date is then only checked, rather than every order of the
// period read for a few parts ("+ 0" keeps the optimiser from either).
QString usedPartsOfType(bool before, QVariantList &params)
{
    return "select s.ArtId, s.AgrAtpId, s.Anzahl, Art_AtpId, Art_Bezeichnung, Art_TechBez, Art_BstNummer, Kon_Firma, "
           "t.Atp_Bezeichnung, t.Atp_Icon "
           "from (select Ers_ArtId as ArtId, Agr_AtpId as AgrAtpId, "
        + anzahl(QStringLiteral("Ers_Anzahl"), params)
        + "from "
        + articlesOfType(before)
        + " join ErsDaten on Ers_ArtId = x.Art_Id + 0 join WalDaten on Wal_Id = Ers_WalId "
          "join AgrDaten on Agr_Id = Wal_AgrId where "
        + namedBefore(before)
        + " and Wal_IstDatum + 0 >= ? and Wal_IstDatum + 0 < ? group by Ers_ArtId, Agr_AtpId) s "
          "join ArtDaten on Art_Id = s.ArtId join AtpDaten t on t.Atp_Id = Art_AtpId "
          "left join KonDaten on Kon_Id = Art_KonId "
          "where s.Anzahl > ?";
}

// The lines a read of the whole list brings again after a portion showed them: they are its
// first lines, and are left out of it in their order.
QList<SparePartLine> withoutShown(const QList<SparePartLine> &whole, const QList<SparePartLine> &shown)
{
    QList<SparePartLine> rest;
    qsizetype next = 0;
    for (const SparePartLine &line : whole) {
        if (next < shown.size() && line == shown[next])
            ++next;
        else
            rest << line;
    }
    return rest;
}

struct PartRow
{
    int artId = 0;
    int agrAtpId = 0;
    double anzahl = 0;
    QVariant rawAnzahl;
    QString bezeichnung, techBez, bstNummer, lieferant, typName, agrTypName;
    QVariant icon;
};

// The rows of each article type, by article name, article and equipment type. They are
// sorted here rather than by the database, which would sort the whole wide rows.
using RowsByType = QHash<int, QList<PartRow>>;

RowsByType byType(const DbRows &rows)
{
    RowsByType out;
    for (const DbRow &r : rows) {
        PartRow p;
        p.artId = r.at(0).toInt();
        p.agrAtpId = r.at(1).toInt();
        p.rawAnzahl = r.at(2);
        p.anzahl = r.at(2).toDouble();
        p.bezeichnung = r.at(4).toString();
        p.techBez = r.at(5).toString();
        p.bstNummer = r.at(6).toString();
        p.lieferant = r.at(7).toString();
        p.typName = r.at(8).toString();
        p.icon = r.at(9);
        p.agrTypName = r.size() > 10 ? r.at(10).toString() : QString();
        out[r.at(3).toInt()] << p;
    }
    for (QList<PartRow> &list : out)
        std::sort(list.begin(), list.end(), [](const PartRow &a, const PartRow &b) {
            return std::tie(a.bezeichnung, a.artId, a.agrAtpId) < std::tie(b.bezeichnung, b.artId, b.agrAtpId);
        });
    return out;
}

using Pair = std::pair<int, int>;

} // namespace

QList<int> SparePartsOverview::plannedArticleTypes() const
{
    QList<int> ids;
    for (const DbRow &r : m_db.rows(TypesWithPlannedParts))
        ids << r.at(0).toInt();
    return ids;
}

QList<SparePartLine> SparePartsOverview::load(SparePartsMode mode, const QList<int> &articleTypes,
                                              const SparePartsFilter &filter, const QDate &start,
                                              const QDate &end) const
{
    SparePartsGroup group;
    return lines(mode, visibleTypes(articleTypes, filter), 0, filter, start, end, group, false);
}

QList<int> SparePartsOverview::visibleTypes(const QList<int> &articleTypes, const SparePartsFilter &filter)
{
    QList<int> visible;
    for (int t : articleTypes)
        if (!filter.artTypes.contains(t) && !visible.contains(t))
            visible << t;
    return visible;
}

QList<SparePartLine> SparePartsOverview::lines(SparePartsMode mode, const QList<int> &visible, qsizetype from,
                                               const SparePartsFilter &filter, const QDate &start, const QDate &end,
                                               SparePartsGroup &group, bool oneType, const QVariant &before,
                                               int articles) const
{
    const bool withPlanned = mode != SparePartsMode::Used;
    const bool withUsed = mode != SparePartsMode::Planned;
    // The group suffix names the equipment types of the one visible article type.
    const bool withSuffix = visible.size() == 1;
    const QList<int> shownTypes = visible.mid(from, oneType ? 1 : -1);
    if (shownTypes.isEmpty())
        return {};

    RowsByType planned, used;
    const QVariantList period{start.startOfDay(), end.addDays(1).startOfDay()};
    const bool firstArticles = oneType && before.isValid();
    const QVariantList ofType = firstArticles ? QVariantList{articles, shownTypes.first(), before}
                                              : QVariantList{shownTypes.first()};
    if (withPlanned || withSuffix) {
        QVariantList p;
        const QString sql = oneType ? plannedPartsOfType(firstArticles, p) : plannedParts(p);
        planned = byType(m_db.rows(sql, p + (oneType ? ofType : QVariantList{})));
    }
    if (withUsed) {
        QVariantList p;
        const QString sql = oneType ? usedPartsOfType(firstArticles, p) : usedParts(p);
        used = byType(m_db.rows(sql, p + (oneType ? ofType : QVariantList{}) + period + QVariantList{KeinVerbrauch}));
    }

    QString suffix;
    if (withSuffix) {
        std::map<std::pair<QString, int>, bool> names;
        for (const PartRow &p : planned.value(visible.first()))
            if (!p.agrTypName.isEmpty() && !filter.agrTypes.contains(p.agrAtpId))
                names[{p.agrTypName, p.agrAtpId}] = true;
        QStringList list;
        for (const auto &n : names)
            list << n.first.first;
        if (!list.isEmpty())
            suffix = QStringLiteral("  (von ") + list.join(QStringLiteral(", ")) + u')';
    }

    QList<SparePartLine> lines;
    const auto article = [&](const PartRow &p) {
        if (!group.begun || p.typName != group.name) {
            if (group.begun)
                lines << SparePartLine{.kind = SparePartLine::Blank};
            SparePartLine g{.kind = SparePartLine::Group};
            g.icon = p.icon;
            g.text = p.typName.toUpper() + suffix;
            g.merged = !suffix.isEmpty();
            lines << g;
            group.name = p.typName;
            group.begun = true;
        }
        SparePartLine l;
        l.artId = p.artId;
        l.agrAtpId = p.agrAtpId;
        l.bezeichnung = p.bezeichnung;
        l.techBez = p.techBez;
        l.bstNummer = p.bstNummer;
        l.lieferant = p.lieferant;
        lines << l;
        return qsizetype(lines.size() - 1);
    };

    for (int t : shownTypes) {
        QList<PartRow> usedRows;
        for (const PartRow &u : used.value(t))
            if (!filter.agrTypes.contains(u.agrAtpId))
                usedRows << u;
        QHash<Pair, double> usedSum;
        for (const PartRow &u : usedRows)
            usedSum.insert({u.artId, u.agrAtpId}, u.anzahl);

        QSet<Pair> shown;
        if (withPlanned) {
            for (const PartRow &p : planned.value(t)) {
                if (filter.agrTypes.contains(p.agrAtpId))
                    continue;
                const qsizetype i = article(p);
                lines[i].first = p.rawAnzahl;
                if (mode == SparePartsMode::Both && usedSum.contains({p.artId, p.agrAtpId})) {
                    lines[i].second = usedSum.value({p.artId, p.agrAtpId});
                    shown.insert({p.artId, p.agrAtpId});
                }
            }
        }
        if (withUsed && !(firstArticles && withPlanned)) {
            for (const PartRow &u : usedRows) {
                if (shown.contains({u.artId, u.agrAtpId}))
                    continue;
                const qsizetype i = article(u);
                (mode == SparePartsMode::Used ? lines[i].first : lines[i].second) = u.anzahl;
            }
        }
    }
    return lines;
}

SparePartsPortions::SparePartsPortions(SparePartsMode mode, const QList<int> &articleTypes,
                                       const SparePartsFilter &filter, const QDate &start, const QDate &end,
                                       int firstArticles)
    : m_mode(mode), m_visible(SparePartsOverview::visibleTypes(articleTypes, filter)), m_filter(filter),
      m_start(start), m_end(end), m_firstArticles(firstArticles)
{
}

QList<SparePartLine> SparePartsPortions::first(Db &db)
{
    // A type whose parts are all planned on hidden equipment types shows nothing: the first
    // portion goes on to the next, so that it shows rows when the list has any. The group
    // suffix of a single type names the equipment types of all its parts: it is read whole.
    const SparePartsOverview overview(db);
    QList<SparePartLine> lines;
    while (lines.isEmpty() && m_next < m_visible.size()) {
        const QVariant before =
            m_visible.size() > 1 ? overview.nameAfter(m_visible[m_next], m_firstArticles) : QVariant();
        if (before.isValid()) {
            SparePartsGroup group = m_group;
            lines = overview.lines(m_mode, m_visible, m_next, m_filter, m_start, m_end, group, true, before,
                                   m_firstArticles);
            if (!lines.isEmpty()) {
                m_partOfType = true;
                m_shown = lines;
                return lines;
            }
        }
        lines = overview.lines(m_mode, m_visible, m_next++, m_filter, m_start, m_end, m_group, true);
    }
    return lines;
}

QList<SparePartLine> SparePartsPortions::rest(Db &db) const
{
    SparePartsGroup group = m_group;
    const QList<SparePartLine> lines =
        SparePartsOverview(db).lines(m_mode, m_visible, m_next, m_filter, m_start, m_end, group, false);
    return m_partOfType ? withoutShown(lines, m_shown) : lines;
}

QVariant SparePartsOverview::nameAfter(int articleType, int count) const
{
    const DbRows rows = m_db.rows("select first 1 skip ? Art_Bezeichnung from ArtDaten where Art_AtpId = ? "
                                  "order by Art_Bezeichnung",
                                  {count, articleType});
    if (rows.isEmpty() || rows.first().at(0).isNull())
        return {};
    return rows.first().at(0);
}

QList<SparePartsTypeCount> SparePartsOverview::articleTypeCounts() const
{
    QList<SparePartsTypeCount> out;
    for (const DbRow &r : m_db.rows("select Atp_Id, Atp_Bezeichnung, Atp_Icon, count(*) from AtpDaten "
                                    "join ArtDaten on Art_AtpId = Atp_Id join WerDaten on Wer_ArtId = Art_Id "
                                    "group by Atp_Id, Atp_Bezeichnung, Atp_Icon order by Atp_Bezeichnung, Atp_Id"))
        out << SparePartsTypeCount{r.at(0).toInt(), r.at(1).toString(), r.at(2), r.at(3).toInt()};
    return out;
}

QList<SparePartsTypeCount> SparePartsOverview::equipmentTypeCounts(const QSet<int> &hiddenArtTypes) const
{
    QList<SparePartsTypeCount> out;
    for (const DbRow &r : m_db.rows(
             "select e.Atp_Id, e.Atp_Bezeichnung, e.Atp_Icon, Art_AtpId, count(*) from WerDaten "
             "join ArtDaten on Art_Id = Wer_ArtId join WatDaten on Wat_Id = Wer_WatId "
             "join AgrDaten on Agr_Id = Wat_AgrId join AtpDaten e on e.Atp_Id = Agr_AtpId "
             "group by e.Atp_Id, e.Atp_Bezeichnung, e.Atp_Icon, Art_AtpId order by e.Atp_Bezeichnung, e.Atp_Id")) {
        if (hiddenArtTypes.contains(r.at(3).toInt()))
            continue;
        const int id = r.at(0).toInt();
        if (!out.isEmpty() && out.last().atpId == id)
            out.last().count += r.at(4).toInt();
        else
            out << SparePartsTypeCount{id, r.at(1).toString(), r.at(2), r.at(4).toInt()};
    }
    return out;
}

QString SparePartsOverview::caption(bool filterDown, const SparePartsFilter &filter)
{
    return filterDown && !filter.isEmpty() ? QStringLiteral("Wartungsersatzteile (Filter aktiv)")
                                           : QStringLiteral("Wartungsersatzteile");
}

SparePartArticle SparePartDetail::article(int artId) const
{
    SparePartArticle a;
    const DbRows rows = m_db.rows("select Atp_Bezeichnung, Art_Bezeichnung, Art_TechBez, Art_BstNummer, Art_KonId, "
                                  "Art_StkEinheit, Art_Einheit, Art_Preis, Art_Bemerkung from ArtDaten "
                                  "left join AtpDaten on Atp_Id = Art_AtpId where Art_Id = ?",
                                  {artId});
    if (rows.isEmpty())
        return a;
    const DbRow &r = rows.first();
    a.found = true;
    a.typ = r.at(0).toString();
    a.bezeichnung = r.at(1).toString();
    a.techBez = r.at(2).toString();
    a.bstNummer = r.at(3).toString();
    if (!r.at(4).isNull() && DBKon)
        a.lieferant = DBKon->LieferantenText(r.at(4).toInt()).text;
    a.einheit = r.at(6).toString();
    a.lieferung = lieferungText(r.at(5), a.einheit, r.at(7));
    a.info = r.at(8).toString();
    return a;
}

QList<SparePartTaskRow> SparePartDetail::taskRows(int artId, const QSet<int> &hiddenAgrTypes) const
{
    QList<SparePartTaskRow> out;
    for (const DbRow &r : m_db.rows("select Agr_AtpId, Agr_Bezeichnung, Agr_MaschNr, Agr_BenAdr, Wat_Bezeichnung, "
                                    "Wer_Anzahl from WerDaten join WatDaten on Wat_Id = Wer_WatId "
                                    "join AgrDaten on Agr_Id = Wat_AgrId where Wer_ArtId = ? "
                                    "order by Agr_Bezeichnung, Agr_Id, Wer_Id",
                                    {artId})) {
        if (hiddenAgrTypes.contains(r.at(0).toInt()))
            continue;
        out << SparePartTaskRow{r.at(1).toString(), r.at(2).toString(), r.at(3).toString(), r.at(4).toString(),
                                r.at(5).toDouble()};
    }
    return out;
}

QString SparePartDetail::lieferungText(const QVariant &stkEinheit, const QString &einheit, const QVariant &preis)
{
    if (stkEinheit.isNull())
        return {};
    QString text = formatZahl(stkEinheit.toDouble()) + u' ' + einheit
                   + QStringLiteral(" pro Verpakungseinheit (VE)");
    if (!preis.isNull())
        text += QStringLiteral(" zum Preis von ")
                + FmtSettings.toCurrencyString(preis.toDouble(), FmtSettings.currencySymbol(), 2)
                      .replace(QChar::Nbsp, u' ')
                + QStringLiteral(" pro VE");
    return text;
}

QString SparePartDetail::caption(double anzahl, const QString &einheit, bool filter)
{
    QLocale plain = FmtSettings;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringLiteral("Wartungsersatzteile ") + plain.toString(anzahl, 'g', QLocale::FloatingPointShortest) + u' '
           + einheit
           + (filter ? QStringLiteral(" (Detailliste Aggregatewartungen; FILTER-Aktiv)")
                     : QStringLiteral(" (Detailliste Aggregatewartungen)"));
}

QSet<int> idsFromLines(const QStringList &lines)
{
    QSet<int> ids;
    for (const QString &line : lines) {
        bool ok = false;
        const int id = line.trimmed().toInt(&ok);
        if (ok)
            ids.insert(id);
    }
    return ids;
}

QStringList linesFromIds(const QSet<int> &ids)
{
    QList<int> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList lines;
    for (int id : sorted)
        lines << QString::number(id);
    return lines;
}
