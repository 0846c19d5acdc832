/*
 * Builds the tree of an installation's counters, reduced to the items that match a mode and the
 * branches leading to them. build reads all items and counters at once, while firstBranches reads
 * one top branch after another until a first view is filled. Both hand their rows to assemble,
 * which picks the counters, adds their ancestors and sorts the siblings, so a branch comes out the
 * same either way. The file also judges the age of readings and converts the tree's saved
 * settings.
 */
#include "CounterTree.h"

#include "CounterFormat.h"
#include "Db.h"
#include "TreeRules.h"
#include "VarGlobal.h"

#include <QSet>

#include <algorithm>

// No value means that no interval is set, which callers can tell from an interval of 0 days:
// ZaehlerImModus then never calls the reading expired, whereas ZaehlerStatusVon counts on with 0.
std::optional<int> ZaehlerIntervall(const QVariant &intervallCode)
{
    if (intervallCode.isNull() || !intervallCode.isValid())
        return std::nullopt;
    return ZaehlerIntervallTage(intervallCode);
}

bool ZaehlerImModus(ZaehlerModus modus, const ZaehlerEintrag &eintrag, const QDateTime &jetzt)
{
    switch (modus) {
    case ZaehlerModus::Alle:
        return true;
    case ZaehlerModus::Verfallen: {
        const std::optional<int> tage = ZaehlerIntervall(eintrag.intervall);
        // The due time is compared with the start of today, so a counter does not expire in the
        // middle of a day. A reading of 1 March 10:00 with 7 days is due on 8 March 10:00 and
        // counts as expired from 9 March 0:00.
        return eintrag.wert && tage && eintrag.wert->datum.addDays(*tage) < QDateTime(jetzt.date(), QTime(0, 0));
    }
    case ZaehlerModus::OhneWert:
        return !eintrag.wert;
    case ZaehlerModus::Handablesung:
        return eintrag.erfassung == 2;
    }
    return false;
}

// Allows two days beyond the interval and compares with the exact time, unlike the expired mode. A
// reading of 1 March 10:00 with 7 days stays valid up to and including 10 March 10:00, so on 9
// March it is listed as expired while its status is still valid.
ZaehlerStatus ZaehlerStatusVon(const ZaehlerEintrag &eintrag, const QDateTime &jetzt)
{
    if (!eintrag.wert)
        return StatusOhneWert;
    const int tage = ZaehlerIntervall(eintrag.intervall).value_or(0);
    return jetzt <= eintrag.wert->datum.addDays(2 + tage) ? StatusGueltig : StatusUeberschritten;
}

bool langeMsrNummern(Db &db)
{
    return db.value("select Sys_ParWert from SysDaten where Sys_Id = ?", {103}).toString().trimmed() == QLatin1String("1");
}

// The long text is used just when it is asked for and not null; an empty but non-null one is taken
// as it is.
QString msrText(const QVariant &lbnBezeichnung, const QVariant &benAdr, bool lange)
{
    return (lange && !lbnBezeichnung.isNull() ? lbnBezeichnung : benAdr).toString();
}

namespace {

Zaehlwert readingOf(const DbRow &r)
{
    return {r["Zwn_Id"].toInt(),     r["Zwn_AgrId"].toInt(),   r["Zwn_Zaehler"].toDouble(),
            r["Zwn_Delta"].toDouble(), r["Zwn_Datum"].toDateTime(), r["Zwn_Status"].toInt()};
}

// An item from the columns Agr_Id, Agr_ParentId, Agr_BenAdr, Agr_Bezeichnung, in this order:
// by position, as it is read for every item of the site.
ZaehlerKnoten knotenOf(const DbRow &r)
{
    ZaehlerKnoten k;
    k.agrId = r.at(0).toInt();
    k.parentId = r.at(1).toInt();
    k.benAdr = r.at(2).toString();
    k.bezeichnung = r.at(3).toString();
    return k;
}

} // namespace

namespace {

// The counters' columns beside the item's: its reading settings and its current reading, the
// newest of its rows first.
const QString CounterColumns = QStringLiteral("a.Agr_ZErfassung, a.Agr_ZIntervall, a.Agr_ZSpsName, z.*");
// The newest reading of each item comes first because assemble passes over further rows of an item
// it has taken. The higher id decides between equal dates, and a reading without a date comes
// after the dated ones.
const QString CounterOrder = QStringLiteral(" order by a.Agr_Id, z.Zwn_Datum desc nulls last, z.Zwn_Id desc");

} // namespace

// Of several items without a parent the one with the lowest id is the root. Without such an item
// both ways of building return an empty tree.
std::optional<ZaehlerKnoten> CounterTree::root()
{
    const DbRows roots = m_db.rows("select first 1 Agr_Id, Agr_ParentId, Agr_BenAdr, Agr_Bezeichnung from AgrDaten "
                                   "where Agr_ParentId < ? order by Agr_Id",
                                   {KeinParent});
    if (roots.isEmpty())
        return std::nullopt;
    return knotenOf(roots.first());
}

QHash<int, int> CounterTree::firstPositions()
{
    // Grouped over the positions alone: grouped together with the items, the engine would sort
    // every item with its texts.
    QHash<int, int> positions;
    for (const DbRow &r : m_db.rows("select Idx_AgrId, min(Idx_Pos) from IdxDaten group by Idx_AgrId"))
        positions.insert(r.at(0).toInt(), r.at(1).toInt());
    return positions;
}

// The outer join keeps counters without a reading, which the mode for missing values needs. The
// root is left out of the counters because assemble walks from each counter up to it.
ZaehlerBaum CounterTree::build(ZaehlerModus modus, const QDateTime &jetzt, bool manualOrder)
{
    const std::optional<ZaehlerKnoten> wurzel = root();
    if (!wurzel)
        return {};
    const QHash<int, int> positions = firstPositions();
    QHash<int, ZaehlerKnoten> items;
    for (const DbRow &r : m_db.rows("select Agr_Id, Agr_ParentId, Agr_BenAdr, Agr_Bezeichnung from AgrDaten")) {
        ZaehlerKnoten k = knotenOf(r);
        // An item without a position gets 0 and so comes before those with positive ones in the
        // manual order.
        k.idxPos = positions.value(k.agrId);
        items.insert(k.agrId, k);
    }
    const DbRows counters = m_db.rows("select a.Agr_Id, " + CounterColumns +
                                          " from AgrDaten a left outer join ZwnDaten z on z.Zwn_AgrId = a.Agr_Id "
                                          "where a.Agr_ZtyId > ? and a.Agr_Id <> ?" + CounterOrder,
                                      {OhneZaehlertyp, wurzel->agrId});
    return assemble(*wurzel, items, counters, modus, jetzt, manualOrder);
}

// The branches are sorted before they are read, so the ones loaded are the first the user will
// see. The limit is checked between branches: the last one may go beyond the number of lines, but
// it is never cut.
ZaehlerBaum CounterTree::firstBranches(ZaehlerModus modus, const QDateTime &jetzt, bool manualOrder, int lines)
{
    ZaehlerBaum baum;
    baum.wurzel = root();
    if (!baum.wurzel)
        return baum;
    const int rootId = baum.wurzel->agrId;
    const QHash<int, int> positions = firstPositions();
    QList<ZaehlerKnoten> branches;
    for (const DbRow &r : m_db.rows("select Agr_Id, Agr_ParentId, Agr_BenAdr, Agr_Bezeichnung from AgrDaten "
                                    "where Agr_ParentId = ? and Agr_Id <> ?",
                                    {rootId, rootId})) {
        ZaehlerKnoten k = knotenOf(r);
        k.idxPos = positions.value(k.agrId);
        branches.append(k);
    }
    sortSiblings(branches, manualOrder);

    // Each branch whole, as the whole tree holds it, until the branches and the lines below
    // them fill the first view.
    int shown = 0;
    for (const ZaehlerKnoten &branch : std::as_const(branches)) {
        if (shown >= lines)
            break;
        QHash<int, ZaehlerKnoten> items;
        DbRows counters;
        // The recursion starts at the branch and joins each found item's children. An item with
        // several readings comes back in several rows; inserting it again under its id does no
        // harm.
        for (const DbRow &r : m_db.rows("with recursive zweig (id) as ("
                                        " select cast(? as integer) from rdb$database"
                                        " union all select a.Agr_Id from AgrDaten a join zweig on a.Agr_ParentId = zweig.id)"
                                        " select a.Agr_Id, a.Agr_ParentId, a.Agr_BenAdr, a.Agr_Bezeichnung, a.Agr_ZtyId, " +
                                            CounterColumns +
                                            " from zweig join AgrDaten a on a.Agr_Id = zweig.id"
                                            " left outer join ZwnDaten z on z.Zwn_AgrId = a.Agr_Id" +
                                            CounterOrder,
                                        {branch.agrId})) {
            ZaehlerKnoten k = knotenOf(r);
            k.idxPos = positions.value(k.agrId);
            items.insert(k.agrId, k);
            // The same condition as in the query of build. Items without a counter type still go
            // into items, as assemble needs them as ancestors.
            if (r["Agr_ZtyId"].toInt() > OhneZaehlertyp && k.agrId != rootId)
                counters.append(r);
        }
        const ZaehlerBaum zweig = assemble(*baum.wurzel, items, counters, modus, jetzt, manualOrder);
        // No child below the root means that nothing in this branch matches the mode; it is
        // dropped and does not use up any lines.
        if (!zweig.kinder.contains(rootId))
            continue;
        // Appending keeps the order: each pass adds its one branch to the root's list, and the
        // branches come already sorted.
        for (auto it = zweig.kinder.cbegin(); it != zweig.kinder.cend(); ++it)
            baum.kinder[it.key()] += it.value();
        // Counts the branch and its direct children, not the deeper levels: a branch with 4
        // children adds 5.
        shown += 1 + int(zweig.kinder.value(branch.agrId).size());
    }
    return baum;
}

ZaehlerBaum CounterTree::assemble(const ZaehlerKnoten &wurzel, const QHash<int, ZaehlerKnoten> &items,
                                  const DbRows &counters, ZaehlerModus modus, const QDateTime &jetzt, bool manualOrder)
{
    ZaehlerBaum baum;
    baum.wurzel = wurzel;
    const int rootId = wurzel.agrId;
    QHash<int, ZaehlerKnoten> nodes;
    for (const DbRow &r : counters) {
        const int agrId = r["Agr_Id"].toInt();
        if (nodes.contains(agrId))
            continue; // an older second current row left by the collector
        ZaehlerEintrag e{agrId, r["Agr_ZErfassung"].toInt(), r["Agr_ZIntervall"], r["Agr_ZSpsName"].toString(), {}};
        if (!r["Zwn_Id"].isNull())
            e.wert = readingOf(r);
        if (!ZaehlerImModus(modus, e, jetzt))
            continue;
        ZaehlerKnoten k = items.value(agrId);
        k.zaehler = e;
        nodes.insert(agrId, k);
    }

    // The branches leading to the counters, each ancestor once.
    const QList<int> counterIds = nodes.keys();
    // Climbs from each counter until it meets the root or an item already in the tree. With
    // counters 30 and 31 under 20, 20 under 10 and 10 under the root, the first climb adds 20 and
    // 10, and the second stops at 20. The set seen ends the climb when parents form a circle. The
    // ids were copied beforehand because the loop inserts into nodes.
    for (int agrId : counterIds) {
        QSet<int> seen{agrId};
        int parent = nodes.value(agrId).parentId;
        while (parent != rootId && !nodes.contains(parent) && !seen.contains(parent)) {
            seen.insert(parent);
            if (!items.contains(parent)) {
                ZaehlerKnoten missing;
                missing.agrId = parent;
                missing.parentId = rootId;
                missing.gefunden = false;
                nodes.insert(parent, missing);
                break;
            }
            nodes.insert(parent, items.value(parent));
            parent = items.value(parent).parentId;
        }
    }

    // The hash yields its nodes in no fixed order, so the lists have to be sorted afterwards.
    for (const ZaehlerKnoten &k : std::as_const(nodes))
        baum.kinder[k.parentId].append(k);
    for (QList<ZaehlerKnoten> &siblings : baum.kinder)
        sortSiblings(siblings, manualOrder);
    return baum;
}

// The id as the last criterion makes the order complete: items with the same caption keep their
// sequence from one build to the next. In the manual order, equal positions fall back to the
// captions.
void CounterTree::sortSiblings(QList<ZaehlerKnoten> &siblings, bool manualOrder)
{
    std::sort(siblings.begin(), siblings.end(), [manualOrder](const ZaehlerKnoten &a, const ZaehlerKnoten &b) {
        if (manualOrder && a.idxPos != b.idxPos)
            return a.idxPos < b.idxPos;
        const int c = compareCaptions(a.bezeichnung, b.bezeichnung);
        return c != 0 ? c < 0 : a.agrId < b.agrId;
    });
}

// Both lines count or neither: a valid mode beside a ratio of 1.5 gives the defaults for both. The
// ratio must lie strictly between 0 and 1, and the mode is checked before the cast so that no
// value outside 1 to 4 gets into the enum.
ZwlTreeSettings ZwlTreeSettings::parse(const std::optional<QStringList> &lines)
{
    ZwlTreeSettings s;
    if (!lines || lines->size() < 2)
        return s;
    bool modeOk = false;
    bool ratioOk = false;
    const int mode = lines->at(0).trimmed().toInt(&modeOk);
    const double ratio = FmtSettings.toDouble(lines->at(1).trimmed(), &ratioOk);
    if (!modeOk || mode < 1 || mode > 4 || !ratioOk || ratio <= 0 || ratio >= 1)
        return s;
    s.modus = static_cast<ZaehlerModus>(mode);
    s.treeFaktor = ratio;
    return s;
}

QStringList ZwlTreeSettings::lines() const
{
    // A tree narrower than 5 percent is saved as 0.2, so that it does not open almost closed next
    // time: 0.03 becomes 0.2, while 0.05 is kept.
    return {QString::number(static_cast<int>(modus)), FmtSettings.toString(treeFaktor < 0.05 ? 0.2 : treeFaktor)};
}
