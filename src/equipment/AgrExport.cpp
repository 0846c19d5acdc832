/*
 * Builds the sheets of the item export from the item tree and the database. The type list counts
 * the tree's items per type and holds the ticks; the ticked types and the chosen boxes then decide
 * which rows and columns are written. Each run reads the master data, and the costs if asked for,
 * into memory once and then walks the tree, so rows follow tree order. exportieren in its
 * installation mode also records the installations it wrote, and anlagenExport relies on that
 * list, so it has to run afterwards on the same object.
 */
#include "AgrExport.h"

#include "CaptionOrder.h"
#include "Db.h"
#include "ExportTree.h"
#include "TreeRules.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "XlsxWriter.h"

#include <algorithm>

namespace {

qint64 techKey(int agrId, int tedId)
{
    // The item id fills the upper 32 bits, the other id the lower. Without the cast to quint32 a
    // negative tedId would spread its sign bits over the item id.
    return (qint64(agrId) << 32) | quint32(tedId);
}

// The columns of the master-data query, read by position: by name would look each one up
// again for every item.
enum ItemColumn {
    // The order has to match the select list in readItems exactly. A column added to only one of
    // the two shifts every later value into the wrong place without an error.
    CAgrId, CBezeichnung, CBenAdr, CZFaktor, CPreis, CLDauer, CZIntervall, CIbsDatum, CZSpsName, CArtId, CKonFirma,
    CMaschNr, CAtpBezeichnung, CKstNummer, CKstName, CPriZeichen, CPriBezeichnung, CZstZeichen, CZstBezeichnung,
    CZtyBezeichnung, CZeiBezeichnung, CZerBezeichnung, CGrpName
};

// "A Hoch" from a joined short sign and name; empty when the item names no such row.
QString signAndName(const DbRow &item, int sign, int name)
{
    const QVariant a = item.at(sign);
    const QVariant b = item.at(name);
    // If only one of the two is null, the other is still shown, with the blank between them.
    if (a.isNull() && b.isNull())
        return {};
    return a.toString() + u' ' + b.toString();
}

// Null gives an empty cell, so a value that was never entered can be told from an entered 0.
QVariant numberOrEmpty(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
}

// The boxes that need the work order totals; readItems skips that query when none of them is
// chosen.
bool isCostBox(ExportBox box)
{
    return box == ExportBox::Wartungskosten || box == ExportBox::Entstoerungskosten || box == ExportBox::Kostensumme;
}

} // namespace

// The order of this table is also the column order in the sheets, because the constructor walks it
// to pick the chosen boxes. Moving an entry therefore moves its column in every export. The list
// is built once, and the returned reference stays valid.
const QList<ExportBoxInfo> &exportBoxes()
{
    using G = ExportGroup;
    static const QList<ExportBoxInfo> boxes{
        {ExportBox::Strukturebenen, 12, QStringLiteral("Strukturbebenen"), G::Allgemein},
        {ExportBox::MsrNummer, 13, QStringLiteral("MSR-Nummer"), G::Allgemein},
        {ExportBox::Bezeichnung, 11, QStringLiteral("Bezeichnung"), G::Allgemein},
        {ExportBox::Lieferant, 14, QStringLiteral("Lieferant"), G::Allgemein},
        {ExportBox::Maschinennummer, 15, QStringLiteral("Maschinennummer"), G::Allgemein},
        {ExportBox::Aggregatetyp, 16, QStringLiteral("Aggregatetyp"), G::Allgemein},
        {ExportBox::Prioritaet, 17, QStringLiteral("Aggregatepriorität"), G::Allgemein},
        {ExportBox::Zustand, 18, QStringLiteral("Aggregatezustand"), G::Allgemein},
        {ExportBox::IbsDatum, 19, QStringLiteral("Inbetriebsetzungsdatum"), G::Allgemein},
        {ExportBox::Zaehlertyp, 31, QStringLiteral("Zählertyp"), G::Zaehler},
        {ExportBox::SpsReferenz, 32, QStringLiteral("SPS-Referenz"), G::Zaehler},
        {ExportBox::Zaehlerfaktor, 33, QStringLiteral("Zählerfaktor"), G::Zaehler},
        {ExportBox::Zaehlereinheit, 34, QStringLiteral("Zählereinheit"), G::Zaehler},
        {ExportBox::Erfassungsart, 35, QStringLiteral("Erfassungsart"), G::Zaehler},
        {ExportBox::Zaehlerintervall, 36, QStringLiteral("ZählerIntervall"), G::Zaehler},
        {ExportBox::Kostenstelle, 51, QStringLiteral("Kostenstelle"), G::Erweitert},
        {ExportBox::Abteilung, 0, QStringLiteral("Zuständige Abteilung"), G::Erweitert},
        {ExportBox::Beschaffungspreis, 52, QStringLiteral("Beschaffungspreis"), G::Erweitert},
        {ExportBox::Lebensdauer, 53, QStringLiteral("Lebensdauer"), G::Erweitert},
        {ExportBox::Wartungskosten, 54, QStringLiteral("Wartungskosten"), G::Erweitert},
        {ExportBox::Entstoerungskosten, 55, QStringLiteral("Entstörungskosten"), G::Erweitert},
        {ExportBox::Kostensumme, 56, QStringLiteral("Wartungs und Störungskosten"), G::Erweitert},
    };
    return boxes;
}

ExportBoxes allExportBoxes()
{
    ExportBoxes all;
    // Taken from the table, so a box added there is included here without another change.
    for (const ExportBoxInfo &info : exportBoxes())
        all.insert(info.box);
    return all;
}

QString exportHeader(ExportBox box)
{
    // Only the three cost headers use the symbol; with "€" the first of them reads "WARTUNGSKOSTEN
    // [€]".
    const QString currency = FmtSettings.currencySymbol();
    switch (box) {
    case ExportBox::Strukturebenen: return QStringLiteral("EBENE");
    case ExportBox::MsrNummer: return QStringLiteral("MSR-NUMMER");
    case ExportBox::Bezeichnung: return QStringLiteral("AGGREGATSBEZEICHNUNG");
    case ExportBox::Lieferant: return QStringLiteral("LIEFERANT");
    case ExportBox::Maschinennummer: return QStringLiteral("MASCHIENENNUMMER");
    case ExportBox::Aggregatetyp: return QStringLiteral("AGGREGATETYP");
    case ExportBox::Prioritaet: return QStringLiteral("AGGREGATEPRIORITAET");
    case ExportBox::Zustand: return QStringLiteral("AGGREGATEZUSTAND");
    case ExportBox::IbsDatum: return QStringLiteral("IBSDATUM");
    case ExportBox::Zaehlertyp: return QStringLiteral("ZEAHLERTYP");
    case ExportBox::SpsReferenz: return QStringLiteral("SPS-REFERENZ");
    case ExportBox::Zaehlerfaktor: return QStringLiteral("ZAEHLERFAKTOR");
    case ExportBox::Zaehlereinheit: return QStringLiteral("ZAEHLEREINHEIT");
    case ExportBox::Erfassungsart: return QStringLiteral("ZAEHLER-ERFASSUNGSART");
    case ExportBox::Zaehlerintervall: return QStringLiteral("ZAEHLER-INTERVALL");
    case ExportBox::Kostenstelle: return QStringLiteral("KOSTENSTELLE");
    case ExportBox::Abteilung: return QStringLiteral("ZUST.ABTEILUNG");
    case ExportBox::Beschaffungspreis: return QStringLiteral("BESCHAFFUNGSPREIS");
    case ExportBox::Lebensdauer: return QStringLiteral("LEBENSDAUER [Jahre]");
    case ExportBox::Wartungskosten: return "WARTUNGSKOSTEN [" + currency + "]";
    case ExportBox::Entstoerungskosten: return "ENTSTOERUNGSKOSTEN [" + currency + "]";
    case ExportBox::Kostensumme: return "SUMME KOSTEN [" + currency + "]";
    }
    return {};
}

// ---------------------------------------------------------------------------------------

void ExportTypeList::build(Db &db, const ExportTree &tree)
{
    // One pass over the tree counts the items per type, with -1 for those without one. The rows
    // are made anew from these counts, so earlier ticks are lost.
    QHash<int, int> counts;
    for (const ExportTree::Node &n : tree.nodes())
        ++counts[n.atpId];
    m_rows.clear();
    // This row is always there, even with a count of 0. It is added before the sorted types and so
    // stays on top.
    m_rows.append({-1, OhneTyp, counts.value(-1), false, false});
    QList<Row> types;
    for (const DbRow &r : db.rows("select Atp_Id, Atp_Bezeichnung, Atp_Ebene from AtpDaten")) {
        // Types without an item in the tree get no row. The blank put before the name is taken off
        // again by sheetName.
        const int id = r.at(0).toInt();
        // -1 stands for the items without type; read-only types have other negative ids.
        if (id != -1 && counts.contains(id))
            types.append({id, " " + r.at(1).toString(), counts.value(id), r.at(2).toInt() == 1, false});
    }
    std::stable_sort(types.begin(), types.end(),
                     [](const Row &a, const Row &b) { return compareCaptions(a.text, b.text) < 0; });
    m_rows.append(types);
}

bool ExportTypeList::setTicked(int row, bool ticked)
{
    // Rows of structure levels cannot be ticked here. The caller learns from false that the row is
    // unchanged, as it does for a row number outside the list.
    if (row < 0 || row >= m_rows.size() || m_rows[row].ebene)
        return false;
    m_rows[row].ticked = ticked;
    return true;
}

void ExportTypeList::alleAnwaehlen()
{
    for (Row &r : m_rows)
        if (!r.ebene)
            r.ticked = true;
}

void ExportTypeList::alleAbwaehlen()
{
    for (Row &r : m_rows)
        r.ticked = false;
}

void ExportTypeList::tickExactly(const QList<int> &atpIds)
{
    // Sets each row both ways: listed types are ticked, all others cleared, and ids without a row
    // are ignored. Unlike setTicked this does not look at ebene, so a level type is ticked when
    // its id is listed.
    for (Row &r : m_rows)
        r.ticked = atpIds.contains(r.atpId);
}

int ExportTypeList::anzahl() const
{
    // Adds up the counts taken in build, so it reflects the tree as it was then.
    int sum = 0;
    for (const Row &r : m_rows)
        if (r.ticked)
            sum += r.count;
    return sum;
}

QList<ExportType> ExportTypeList::ticked() const
{
    QList<ExportType> types;
    // The types come in list order, which later becomes the order of the sheets when each type
    // gets its own.
    for (const Row &r : m_rows)
        if (r.ticked)
            types.append({r.atpId, r.text});
    return types;
}

QList<QVariantList> ExportTypeList::sheetRows() const
{
    QList<QVariantList> rows{{QStringLiteral("Anwahl"), QStringLiteral(" Aggregatetyp"), QStringLiteral("Anz. Aggregate")}};
    for (const Row &r : m_rows)
        rows.append({r.ticked ? QStringLiteral("X") : QString(), r.text, r.count});
    return rows;
}

// ---------------------------------------------------------------------------------------

AgrExport::AgrExport(Db &db, const ExportTree &tree, ExportOptions options)
    : m_db(db), m_tree(tree), m_options(std::move(options))
{
    // Columns follow the table, not the set of chosen boxes. The structure levels are left out
    // because they are not one column: sheetRows spreads them over as many as the tree needs.
    for (const ExportBoxInfo &info : exportBoxes())
        if (info.box != ExportBox::Strukturebenen && m_options.boxes.contains(info.box))
            m_columns.append(info.box);
}

QString AgrExport::sheetName(const QString &typeText)
{
    // Drops the leading blank that build added, then replaces everything but ASCII letters, digits
    // and umlauts: " Pumpe/Motor 1" becomes "Pumpe_Motor_1". A text of just one blank is not
    // shortened to nothing but ends as "_".
    QString name = typeText;
    if (name.size() > 1 && name.startsWith(u' '))
        name.remove(0, 1);
    static const QString umlauts = QStringLiteral("ÄäÖöÜü");
    for (QChar &ch : name) {
        const bool ascii = (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
        if (!ascii && !umlauts.contains(ch))
            ch = u'_';
    }
    return name;
}

XlsxWriter AgrExport::workbook(const QList<ExportSheet> &sheets)
{
    XlsxWriter book;
    for (const ExportSheet &sheet : sheets)
        book.addSheet(sheet.name, sheet.rows);
    // A workbook holds at least one sheet, also when no type was ticked.
    if (sheets.isEmpty())
        book.addSheet(AlleDaten, QList<QVariantList>{});
    return book;
}

void AgrExport::readItems()
{
    // Both maps are refilled on every run, so a second export sees the present state of the
    // database. All items are read at once whatever their type, which leaves sheetRows a lookup by
    // id instead of a query per item. The left joins keep items whose supplier, state or other
    // reference is not set.
    m_items.clear();
    m_costs.clear();
    const DbRows rows = m_db.rows(
        "select a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr, a.Agr_ZFaktor, a.Agr_Preis, a.Agr_LDauer, a.Agr_ZIntervall, "
        "a.Agr_IBSDatum, a.Agr_ZSpsName, a.Agr_ArtId, k.Kon_Firma, a.Agr_MaschNr, t.Atp_Bezeichnung, s.Kst_Nummer, "
        "s.Kst_Name, p.Pri_KZeichen, p.Pri_Bezeichnung, z.Zst_KZeichen, z.Zst_Bezeichnung, y.ZTy_Bezeichnung, "
        "e.Zei_Bezeichnung, r.Zer_Bezeichnung, g.Grp_Name from AgrDaten a "
        "left join KonDaten k on k.Kon_Id = a.Agr_KonId "
        "left join AtpDaten t on t.Atp_Id = a.Agr_AtpId "
        "left join PriDaten p on p.Pri_Id = a.Agr_PriId "
        "left join ZstDaten z on z.Zst_Id = a.Agr_ZstId "
        "left join ZTyDaten y on y.ZTy_Id = a.Agr_ZTyId "
        "left join ZeiDaten e on e.Zei_Id = a.Agr_ZEinheit "
        "left join ZerDaten r on r.Zer_Id = a.Agr_ZErfassung "
        "left join GrpDaten g on g.Grp_Id = a.Agr_GrpId "
        "left join KstDaten s on s.Kst_Id = a.Agr_KstId");
    m_items.reserve(rows.size());
    for (const DbRow &r : rows)
        m_items.insert(r.at(CAgrId).toInt(), r);
    if (std::none_of(m_columns.cbegin(), m_columns.cend(), isCostBox))
        return;
    // Work orders of every status; origins below 11 are maintenance, 11 are faults. "+ 0" keeps
    // the server from walking the work orders in item order through the index, which reads
    // them scattered over the file: one pass in file order and a sort cost a third of that.
    // An empty sum reads as 0.
    // A total past its range counts as none.
    constexpr int Stoerung = 11;
    // The values are bound by position, so each one is added to p at the moment its ? is added to
    // the text, and gezaehlt is handed p in between. Reordering the text means reordering these
    // steps with it.
    QVariantList p{Stoerung};
    QString sql = "select Wal_AgrId + 0, sum(case when Wal_Herkunft < ? then "
                  + ValueRanges::gezaehlt(QStringLiteral("Wal_FbTotKosten"), p) + " end), ";
    p << Stoerung;
    sql += "sum(case when Wal_Herkunft = ? then " + ValueRanges::gezaehlt(QStringLiteral("Wal_FbTotKosten"), p)
           + " end) from WalDaten where Wal_Herkunft <= ? group by 1";
    p << Stoerung;
    // Orders without an item form a group with a null id, which is skipped. The pair holds
    // maintenance costs first and fault costs second, the order value() relies on.
    for (const DbRow &r : m_db.rows(sql, p))
        if (!r.at(0).isNull())
            m_costs.insert(r.at(0).toInt(), {r.at(1).toDouble(), r.at(2).toDouble()});
}

AgrExport::TechColumns AgrExport::readTechColumns(int atpId)
{
    TechColumns tech;
    // Items without a type have no list of technical data, so their sheet gets no such columns.
    if (atpId == -1)
        return tech;
    // tedIds and headers grow together, one entry each per row, and Atl_GPos fixes the order from
    // left to right. A header reads "TD Leistung [kW]", or "TD Leistung" when there is no unit.
    for (const DbRow &r : m_db.rows("select t.Ted_Id, t.Ted_Bezeichnung, t.Ted_Einheit from AtlDaten l "
                                    "join TedDaten t on t.Ted_Id = l.Atl_TedId where l.Atl_AtpId = ? "
                                    "order by l.Atl_GPos",
                                    {atpId})) {
        const QString unit = r.at(2).toString();
        tech.tedIds.append(r.at(0).toInt());
        tech.headers.append("TD " + r.at(1).toString() + (unit.isEmpty() ? QString() : " [" + unit + "]"));
    }
    // Without columns there is nowhere to show a value, so both value queries are saved.
    if (tech.tedIds.isEmpty())
        return tech;
    // An item linked to an article shows the article's values, any other its own.
    const auto collect = [&tech](const DbRows &rows) {
        for (const DbRow &r : rows) {
            const qint64 key = techKey(r.at(0).toInt(), r.at(1).toInt());
            // The first value found for an item and field stays; later rows for the same pair are
            // ignored.
            if (!tech.values.contains(key))
                tech.values.insert(key, r.at(2).toString());
        }
    };
    // The conditions on Agr_ArtId in the two queries exclude each other, null counting as no
    // article. An item is thus served by one of them only, and an article's missing value is not
    // filled from the item's own data.
    collect(m_db.rows("select a.Agr_Id, d.Ard_TedId, d.Ard_TechDat from AgrDaten a "
                      "join ArdDaten d on d.Ard_ArtId = a.Agr_ArtId where a.Agr_AtpId = ? and a.Agr_ArtId > ?",
                      {atpId, OhneArtikel}));
    // "+ 0": the type's items by their index, then their values by item, rather than every
    // value of the register for each type.
    collect(m_db.rows("select a.Agr_Id, g.Agt_TedId, g.Agt_TechDat from AgrDaten a "
                      "join AgtDaten g on g.Agt_AgrId = a.Agr_Id + 0 where a.Agr_AtpId = ? "
                      "and (a.Agr_ArtId is null or a.Agr_ArtId <= ?)",
                      {atpId, OhneArtikel}));
    return tech;
}

QVariant AgrExport::value(ExportBox box, const DbRow &item) const
{
    // An item without work orders has no entry and shows 0 in the cost columns, not an empty cell.
    const auto costs = [&] { return m_costs.value(item.at(CAgrId).toInt(), {0.0, 0.0}); };
    switch (box) {
    // The levels come from the tree, not from the item's record; sheetRows writes them itself.
    case ExportBox::Strukturebenen: return {};
    case ExportBox::MsrNummer: return item.at(CBenAdr).toString();
    case ExportBox::Bezeichnung: return item.at(CBezeichnung).toString();
    case ExportBox::Lieferant: return item.at(CKonFirma).toString();
    case ExportBox::Maschinennummer: return item.at(CMaschNr).toString();
    case ExportBox::Aggregatetyp: return item.at(CAtpBezeichnung).toString();
    case ExportBox::Prioritaet: return signAndName(item, CPriZeichen, CPriBezeichnung);
    case ExportBox::Zustand: return signAndName(item, CZstZeichen, CZstBezeichnung);
    case ExportBox::IbsDatum: {
        const QVariant day = item.at(CIbsDatum);
        // The time of day is cut off so that the cell holds a plain date.
        return day.isNull() ? QVariant() : QVariant(day.toDateTime().date());
    }
    case ExportBox::Zaehlertyp: return item.at(CZtyBezeichnung).toString();
    case ExportBox::SpsReferenz: return item.at(CZSpsName).toString();
    case ExportBox::Zaehlerfaktor: return numberOrEmpty(item.at(CZFaktor));
    case ExportBox::Zaehlereinheit: return item.at(CZeiBezeichnung).toString();
    case ExportBox::Erfassungsart: return item.at(CZerBezeichnung).toString();
    case ExportBox::Zaehlerintervall: return numberOrEmpty(item.at(CZIntervall));
    case ExportBox::Kostenstelle: return signAndName(item, CKstNummer, CKstName);
    case ExportBox::Abteilung: return item.at(CGrpName).toString();
    case ExportBox::Beschaffungspreis: return numberOrEmpty(item.at(CPreis));
    case ExportBox::Lebensdauer: return numberOrEmpty(item.at(CLDauer));
    case ExportBox::Wartungskosten: return costs().first;
    case ExportBox::Entstoerungskosten: return costs().second;
    case ExportBox::Kostensumme: return costs().first + costs().second;
    }
    return {};
}

QList<QVariantList> AgrExport::sheetRows(const QSet<int> &types, const TechColumns *tech,
                                         const QHash<int, int> *owners,
                                         const std::function<bool(const DbRow &)> &accept)
{
    const bool ebenen = m_options.boxes.contains(ExportBox::Strukturebenen);
    // Levels count from 0, so a deepest level of 2 gives EBENE 1 to EBENE 3. Only the types of
    // this sheet are asked, so each sheet gets no more level columns than it needs.
    const int levelColumns = ebenen ? m_tree.deepestLevel(types) + 1 : 0;
    // Header and rows are built separately and have to keep the same order: ID, ANL-ID if owners
    // are given, levels, chosen boxes, technical data. A column added to one has to be added at
    // the same place in the other.
    QVariantList header{QStringLiteral("ID")};
    if (owners)
        header << QStringLiteral("ANL-ID");
    for (int n = 1; n <= levelColumns; ++n)
        header << "EBENE " + QString::number(n);
    for (ExportBox box : m_columns)
        header << exportHeader(box);
    if (tech)
        for (const QString &h : tech->headers)
            header << h;
    QList<QVariantList> rows{header};

    const QList<ExportTree::Node> &nodes = m_tree.nodes();
    for (int i = 0; i < nodes.size(); ++i) {
        const ExportTree::Node &node = nodes[i];
        if (!types.contains(node.atpId))
            continue;
        // Counted before the checks below, because itemsToDo also counts the items they leave out.
        // Otherwise the progress would stop short of its maximum.
        step();
        // The order of these tests matters: accept gets the item's record, so that has to exist,
        // and in exportieren it also records installations. It must therefore be asked once per
        // item, and last, when nothing else can reject the row.
        const auto item = m_items.constFind(node.id);
        // An item deleted since the tree was read is not exported.
        if (item == m_items.constEnd() || (owners && !owners->contains(node.id)) || !accept(*item))
            continue;
        QVariantList row;
        row.reserve(header.size());
        row << node.id;
        if (owners)
            row << owners->value(node.id);
        if (ebenen) {
            const QStringList levels = m_tree.levels(i);
            // An item higher up in the tree has fewer levels. The rest is filled with empty cells,
            // or all later values would slide to the left under the wrong headers.
            for (int n = 0; n < levelColumns; ++n)
                row << (n < levels.size() ? QVariant(levels[n]) : QVariant());
        }
        for (ExportBox box : m_columns)
            row << value(box, *item);
        if (tech)
            for (int tedId : tech->tedIds)
                row << tech->values.value(techKey(node.id, tedId));
        rows.append(row);
    }
    return rows;
}

int AgrExport::itemsToDo() const
{
    // Counts by tree node, as sheetRows does, so with each type listed once the sum equals the
    // number of step calls in either kind of output.
    QSet<int> types;
    for (const ExportType &t : m_options.types)
        types.insert(t.atpId);
    int count = 0;
    for (const ExportTree::Node &n : m_tree.nodes())
        if (types.contains(n.atpId))
            ++count;
    return count;
}

void AgrExport::step()
{
    ++m_position;
    // The callback may be unset; the count goes on without it.
    if (progress)
        progress(m_position, m_maximum);
}

QList<ExportSheet> AgrExport::sheets(const QHash<int, int> *owners, const std::function<bool(const DbRow &)> &accept)
{
    // Position and maximum start afresh, so the progress of anlagenExport runs from the beginning
    // again after exportieren.
    m_position = 0;
    m_maximum = itemsToDo();
    readItems();
    QList<ExportSheet> sheets;
    // One sheet for all types together. It has no technical data, since those columns differ from
    // type to type.
    if (m_options.ausgabeart == 0) {
        QSet<int> types;
        for (const ExportType &t : m_options.types)
            types.insert(t.atpId);
        sheets.append({AlleDaten, sheetRows(types, nullptr, owners, accept)});
        return sheets;
    }
    QStringList taken;
    for (const ExportType &t : m_options.types) {
        const TechColumns tech = readTechColumns(t.atpId);
        // Different types can end up with the same cleaned name, as "A/B" and "A-B" both become
        // "A_B". The names used so far are passed along so that the new one can be told apart from
        // them.
        const QString name = XlsxWriter::validSheetName(sheetName(t.text), taken);
        taken << name;
        sheets.append({name, sheetRows({t.atpId}, &tech, owners, accept)});
    }
    return sheets;
}

QList<ExportSheet> AgrExport::exportieren(bool anlModus)
{
    // Emptied in both modes, so after a plain export no installations are left over from an
    // earlier run.
    m_anlagen.clear();
    return sheets(nullptr, [this, anlModus](const DbRow &item) {
        if (!anlModus)
            return true;
        // In installation mode only items whose name starts with "$" are exported. They are noted
        // in the order in which they are written, which decides later who owns an item.
        if (!item.at(CBezeichnung).toString().startsWith(u'$'))
            return false;
        m_anlagen.append(item.at(CAgrId).toInt());
        return true;
    });
}

QList<ExportSheet> AgrExport::anlagenExport()
{
    // An item below several installations belongs to the first whose branch holds it.
    QHash<int, int> owners;
    // Without installations from exportieren the owners stay empty, and the sheets then hold their
    // header row only.
    const QList<ExportTree::Node> &nodes = m_tree.nodes();
    QHash<int, int> nodeOf;
    for (int i = 0; i < nodes.size(); ++i)
        nodeOf.insert(nodes[i].id, i);
    for (int anlage : std::as_const(m_anlagen)) {
        const int node = nodeOf.value(anlage, -1);
        // An installation that is not in the tree has no branch to walk.
        if (node < 0)
            continue;
        // The items of a branch follow its top node directly, up to but not including branchEnd.
        // Starting at node + 1 keeps an installation from owning itself. If A holds B, B holds x
        // and A was noted first, then both B and x belong to A, and B adds nothing.
        for (int i = node + 1, end = m_tree.branchEnd(node); i < end; ++i)
            if (!owners.contains(nodes[i].id))
                owners.insert(nodes[i].id, anlage);
    }
    // Every item is accepted here because the choice is already made: sheetRows drops whatever has
    // no owner and writes the owner's id as ANL-ID.
    return sheets(&owners, [](const DbRow &) { return true; });
}
