#include "EquipmentBySupplier.h"

#include "Db.h"
#include "SqlInList.h"
#include "TreeRules.h"

#include <QSet>

#include <algorithm>

namespace {

bool isEbene(const QVariant &ebene)
{
    return !ebene.isNull() && ebene.toInt() != 0;
}

QString itemSelect()
{
    return QStringLiteral("select a.Agr_Id, a.Agr_KonId, t.Atp_Icon, t.Atp_Bezeichnung, a.Agr_Bezeichnung, a.Agr_BenAdr "
                          "from AgrDaten a join AtpDaten t on a.Agr_AtpId = t.Atp_Id ");
}

// The items in the order of the sort choice, by MSR number or by type name, then by id, an
// empty value first, as the server orders them. Sorted here: the server would sort every item
// with its long texts.
DbRows sorted(DbRows rows, EquipmentBySupplier::Sort sort)
{
    const int column = sort == EquipmentBySupplier::ByMsr ? 5 : 3;
    std::stable_sort(rows.begin(), rows.end(), [column](const DbRow &x, const DbRow &y) {
        const QVariant &vx = x.at(column);
        const QVariant &vy = y.at(column);
        if (vx.isNull() != vy.isNull())
            return vx.isNull();
        if (const int c = vx.toString().compare(vy.toString()); c != 0)
            return c < 0;
        return x.at(0).toInt() < y.at(0).toInt();
    });
    return rows;
}

// Structure levels are left out where items are listed without their supplier heading:
// their type's Atp_Ebene is set.
const QString NotEbene = QStringLiteral("(t.Atp_Ebene is null or t.Atp_Ebene = ?) ");

// The suppliers that have items, by company name.
const QString SuppliersWithItems = QStringLiteral(
    "select k.Kon_Id, k.Kon_Firma, k.Kon_PLZ, k.Kon_Ort from KonDaten k where exists (select 1 from AgrDaten a "
    "where a.Agr_KonId = k.Kon_Id) "
    "order by k.Kon_Firma, k.Kon_PLZ, k.Kon_Id");

SupplierListLine separatorLine()
{
    return SupplierListLine{SupplierListLine::Separator, {}, {}, {}, {}, {}, {}};
}

SupplierListLine headingLine(const QString &text)
{
    return SupplierListLine{SupplierListLine::Heading, text, {}, {}, {}, {}, {}};
}

// A supplier's heading from its id, company, postcode and town.
QString heading(const DbRow &supplier)
{
    return supplier.at(1).toString() + " // " + supplier.at(2).toString() + " " + supplier.at(3).toString();
}

} // namespace

QList<SupplierChoice> EquipmentBySupplier::choices() const
{
    QList<SupplierChoice> list = suppliers();
    count(list);
    return list;
}

QList<SupplierChoice> EquipmentBySupplier::suppliers() const
{
    QList<SupplierChoice> list{{QStringLiteral("alle Aggregate"), AllItems, {}},
                               {QStringLiteral("Alle Aggr. mit Lieferant"), WithSupplier, {}},
                               {QStringLiteral("Alle Aggr. ohne Lieferant"), WithoutSupplier, {}}};
    // Each supplier asks for its first item along the supplier index: nothing here grows
    // with the register.
    for (const DbRow &r : m_db.rows(SuppliersWithItems))
        list << SupplierChoice{r.at(1).toString(), r.at(0).toInt(), r.at(1).toString()};
    return list;
}

void EquipmentBySupplier::count(QList<SupplierChoice> &choices) const
{
    QHash<int, int> counts;
    // Every item of the supplier counts, with a type or without.
    for (const DbRow &r : m_db.rows("select Agr_KonId, count(*) from AgrDaten where Agr_KonId is not null "
                                    "group by Agr_KonId"))
        counts.insert(r.at(0).toInt(), r.at(1).toInt());
    for (SupplierChoice &c : choices)
        if (c.id > 0)
            c.text = c.firma + " (" + QString::number(counts.value(c.id)) + ")";
}

QString EquipmentBySupplier::caption(int index, const QString &choiceText)
{
    switch (index) {
    case 0:
        return QStringLiteral("Aggregateübersicht sortiert nach Lieferanten (alle Aggregate / alle Lieferanten)");
    case 1:
        return QStringLiteral("Aggregateübersicht sortiert nach Lieferanten (alle Aggregate / alle bekannten Lieferanten)");
    case 2:
        return QStringLiteral("Aggregateübersicht sortiert nach Lieferanten (alle Aggregate ohne zugeordneten Lieferanten)");
    default:
        return "Aggregateübersicht des Lieferanten: " + choiceText;
    }
}

QString EquipmentBySupplier::printLine(const SupplierListLine &line)
{
    QStringList fields(8);
    switch (line.kind) {
    case SupplierListLine::Heading:
        fields[0] = line.heading;
        fields[7] = QStringLiteral("S");
        break;
    case SupplierListLine::Item:
        fields[1] = line.typ;
        fields[2] = line.bezeichnung;
        fields[3] = line.msr;
        fields[4] = line.uebergeordnet;
        break;
    case SupplierListLine::Separator:
        break;
    }
    return fields.join(u'~');
}

QList<int> EquipmentBySupplier::columnWidths(int gridWidth, int iconWidth, const QList<int> &fitted)
{
    QList<int> widths{iconWidth};
    int sum = 0;
    for (int w : fitted)
        sum += w;
    const int room = gridWidth - iconWidth;
    const double f = sum > 0 ? double(room) / sum : 1;
    int used = iconWidth;
    for (int c = 0; c < 3 && c < fitted.size(); ++c) {
        widths << int(fitted[c] * f);
        used += widths.last();
    }
    // Five more than the rest, then narrowed until every column fits, but not below 10.
    const int rest = gridWidth - used;
    widths << (rest + 5 <= 10 ? rest + 5 : std::max(rest, 10));
    widths << 0 << 0 << 0 << 0;
    return widths;
}

EquipmentBySupplier::Tree EquipmentBySupplier::loadTree(QSet<int> &parents) const
{
    Tree tree;
    const DbRows rows = m_db.rows("select a.Agr_Id, a.Agr_Bezeichnung, t.Atp_Ebene, a.Agr_ParentId "
                                  "from AgrDaten a join AtpDaten t on a.Agr_AtpId = t.Atp_Id");
    tree.reserve(rows.size());
    for (const DbRow &r : rows) {
        const int parent = r.at(3).toInt();
        tree.insert(r.at(0).toInt(), TreeNode{r.at(1).toString(), parent, isEbene(r.at(2))});
        parents.insert(parent);
    }
    return tree;
}

EquipmentBySupplier::Tree EquipmentBySupplier::loadBranches(const QList<int> &itemIds, QSet<int> &parents) const
{
    // Upwards a level at a time: from the items to their parents, and further only past
    // structure levels, as superiorItem walks. No item is read twice, which ends a cycle.
    Tree tree;
    QList<int> wanted = itemIds;
    bool itemsLevel = true;
    while (!wanted.isEmpty()) {
        QSet<int> next;
        forIdPortions(wanted, [&](const QString &marks, const QVariantList &params) {
            for (const DbRow &r : m_db.rows("select a.Agr_Id, a.Agr_Bezeichnung, t.Atp_Ebene, a.Agr_ParentId "
                                            "from AgrDaten a join AtpDaten t on a.Agr_AtpId = t.Atp_Id "
                                            "where a.Agr_Id in (" + marks + ")",
                                            params)) {
                const TreeNode node{r.at(1).toString(), r.at(3).toInt(), isEbene(r.at(2))};
                tree.insert(r.at(0).toInt(), node);
                if (itemsLevel || node.ebene)
                    next.insert(node.parentId);
            }
        });
        itemsLevel = false;
        wanted.clear();
        for (int id : std::as_const(next))
            if (id > 0 && !tree.contains(id))
                wanted << id;
    }
    forIdPortions(itemIds, [&](const QString &marks, const QVariantList &params) {
        for (const DbRow &r : m_db.rows("select distinct a.Agr_ParentId from AgrDaten a join AtpDaten t "
                                        "on a.Agr_AtpId = t.Atp_Id where a.Agr_ParentId in (" + marks + ")",
                                        params))
            parents.insert(r.at(0).toInt());
    });
    return tree;
}

QString EquipmentBySupplier::superiorItem(const Tree &tree, const QSet<int> &parents, int itemId)
{
    if (parents.contains(itemId))
        return {};
    const auto item = tree.constFind(itemId);
    if (item == tree.cend())
        return {};
    // Items seen are only noted on an unusually long walk, which may have come round a
    // parent cycle.
    constexpr int UsualDepth = 32;
    QSet<int> seen;
    int id = item->parentId;
    for (int steps = 0; id > 0; ++steps) {
        if (steps >= UsualDepth) {
            if (seen.contains(id))
                return {};
            seen.insert(id);
        }
        const auto node = tree.constFind(id);
        if (node == tree.cend())
            return {};
        if (!node->ebene)
            return node->bezeichnung;
        id = node->parentId;
    }
    return {};
}

SupplierListLine EquipmentBySupplier::itemLine(const DbRow &r, const Tree &tree, const QSet<int> &parents) const
{
    SupplierListLine line;
    line.kind = SupplierListLine::Item;
    line.icon = r.at(2);
    line.typ = r.at(3).toString();
    line.bezeichnung = r.at(4).toString();
    line.msr = r.at(5).toString();
    line.uebergeordnet = superiorItem(tree, parents, r.at(0).toInt());
    return line;
}

QList<SupplierListLine> EquipmentBySupplier::load(int choiceId, Sort sort) const
{
    return lines(choiceId, sort, {}, false);
}

EquipmentBySupplier::FirstPortion EquipmentBySupplier::first(int choiceId, Sort sort,
                                                             const QList<SupplierChoice> &choices, int items) const
{
    FirstPortion first;
    if (!inPortions(choiceId)) {
        first.lines = load(choiceId, sort);
        return first;
    }
    QSet<int> offered;
    for (const SupplierChoice &c : choices)
        if (c.id > 0)
            offered.insert(c.id);
    // The suppliers in the list's order: a supplier the choices do not know (its first item
    // came since) waits for the rest.
    DbRows rows;
    QList<int> suppliers;
    QStringList headings;
    for (const DbRow &k : m_db.rows("select Kon_Id, Kon_Firma, Kon_PLZ, Kon_Ort from KonDaten "
                                    "order by Kon_Firma, Kon_PLZ, Kon_Id")) {
        if (rows.size() >= items)
            break;
        const int supplier = k.at(0).toInt();
        if (!offered.contains(supplier))
            continue;
        suppliers << supplier;
        headings << heading(k);
        bool whole = true;
        rows += firstItemsOf(supplier, sort, items - int(rows.size()), whole);
        // The rest goes on with the supplier it stopped inside.
        if (!whole)
            break;
    }
    QList<int> itemIds;
    for (const DbRow &r : std::as_const(rows))
        itemIds << r.at(0).toInt();
    QSet<int> parents;
    const Tree tree = loadBranches(itemIds, parents);
    QHash<int, QList<SupplierListLine>> itemsOf;
    for (const DbRow &r : sorted(rows, sort))
        itemsOf[r.at(1).toInt()] << itemLine(r, tree, parents);
    for (int i = 0; i < suppliers.size(); ++i) {
        if (i > 0)
            first.lines << separatorLine();
        first.lines << headingLine(headings[i]) << itemsOf.value(suppliers[i]);
    }
    first.suppliers = QSet<int>(suppliers.cbegin(), suppliers.cend());
    first.items = QSet<int>(itemIds.cbegin(), itemIds.cend());
    return first;
}

DbRows EquipmentBySupplier::firstItemsOf(int supplier, Sort sort, int wanted, bool &whole) const
{
    whole = true;
    if (sort == ByType)
        return m_db.rows(itemSelect() + "where a.Agr_KonId = ?", {supplier});
    // Along the index of supplier and MSR number: the supplier's first items alone, whatever
    // the number of the others' items. Ordered by both, so that no other index can give the
    // order.
    DbRows rows = m_db.rows(QStringLiteral("select first ? ") + itemSelect().mid(7)
                                + "where a.Agr_KonId = ? order by a.Agr_KonId, a.Agr_BenAdr",
                            {wanted, supplier});
    if (rows.size() < wanted)
        return rows;
    whole = false;
    // Items of one MSR number stay together, so that the rest goes on after the last of them.
    const QVariant last = rows.last().at(5);
    const auto sameMsr = [&last](const DbRow &r) {
        return r.at(5).isNull() == last.isNull() && r.at(5).toString() == last.toString();
    };
    while (!rows.isEmpty() && sameMsr(rows.last()))
        rows.removeLast();
    if (!rows.isEmpty())
        return rows;
    return last.isNull() ? m_db.rows(itemSelect() + "where a.Agr_KonId = ? and a.Agr_BenAdr is null", {supplier})
                         : m_db.rows(itemSelect() + "where a.Agr_KonId = ? and a.Agr_BenAdr = ?", {supplier, last});
}

QList<SupplierListLine> EquipmentBySupplier::rest(int choiceId, Sort sort, const FirstPortion &first) const
{
    if (!inPortions(choiceId))
        return {};
    return lines(choiceId, sort, first, !first.lines.isEmpty());
}

QList<SupplierListLine> EquipmentBySupplier::lines(int choiceId, Sort sort, const FirstPortion &listed,
                                                   bool linesBefore) const
{
    QSet<int> parents;
    const Tree tree = loadTree(parents);
    QList<SupplierListLine> lines;
    const auto separate = [&lines, linesBefore] {
        if (linesBefore || !lines.isEmpty())
            lines << separatorLine();
    };

    if (choiceId == AllItems || choiceId == WithSupplier) {
        const DbRows suppliers = m_db.rows(SuppliersWithItems);
        QHash<int, QList<SupplierListLine>> itemsOf;
        for (const DbRow &r : sorted(m_db.rows(itemSelect() + "where a.Agr_KonId is not null"), sort))
            if (!listed.items.contains(r.at(0).toInt()))
                itemsOf[r.at(1).toInt()] << itemLine(r, tree, parents);
        // A supplier listed already goes on with the items it still lacks, under its heading.
        for (const DbRow &k : suppliers) {
            if (!listed.suppliers.contains(k.at(0).toInt())) {
                separate();
                lines << headingLine(heading(k));
            }
            lines << itemsOf.value(k.at(0).toInt());
        }
    }
    if (choiceId == AllItems || choiceId == WithoutSupplier) {
        const DbRows rows = sorted(m_db.rows(itemSelect() + "where a.Agr_KonId is null and " + NotEbene, {KeineEbene}),
                                   sort);
        if (!rows.isEmpty()) {
            separate();
            lines << headingLine(QStringLiteral("kein Lieferant parametriert"));
            for (const DbRow &r : rows)
                lines << itemLine(r, tree, parents);
        }
    }
    if (choiceId > 0)
        for (const DbRow &r : sorted(m_db.rows(itemSelect() + "where a.Agr_KonId = ? and " + NotEbene,
                                               {choiceId, KeineEbene}),
                                     sort))
            lines << itemLine(r, tree, parents);
    return lines;
}
