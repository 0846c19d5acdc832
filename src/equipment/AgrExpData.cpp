/*
 * Fills an Excel template with the values of the items of one type. AgrExpExport::run checks the
 * settings one after another, lets AgrExpData::collect build the table, then sorts, filters and
 * sums it and hands the cells to XlsxTemplate::patch. The sign of a field's code decides how its
 * value is found: fixed fields are negative and go through switch statements, technical data are
 * positive and come from hashes. AgrExpData keeps references to the Db and the ExportTree, so both
 * must live as long as it does.
 */
#include "AgrExpData.h"

#include "Db.h"
#include "ExportTree.h"
#include "MessArtText.h"
#include "TreeRules.h"
#include "ValueRanges.h"
#include "WorkOrderRules.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

namespace {

// Atp_Ebene of the types that mark structure levels.
constexpr int StrukturEbene = 1;
// Origins below this are maintenance, this one is a fault.

enum Code {
    // Negative, so that they cannot meet a Ted_Id above 0 in the same field list. The dialog finds
    // the fields of a loaded profile by these numbers, so changing one cuts existing profiles off
    // from that field.
    Anzahl = -101,
    Aggregatetyp = -116,
    Bezeichnung = -102,
    Uebergeordnet = -103,
    MsrAdresse = -104,
    Maschinennummer = -105,
    Prioritaet = -106,
    Zustand = -107,
    ArtBezeichnung = -108,
    ArtNummer = -109,
    ArtTyp = -110,
    Bestellnummer = -111,
    Lieferant = -112,
    Lebensdauer = -119,
    IbsDatum = -113,
    Abteilung = -117,
    Kostenstelle = -118,
    Preis = -120,
    Bemerkung = -121,
    Wartungskosten = -114,
    Entstoerungskosten = -115,
};

const QList<AgrExpField> &fixedFields()
{
    static const QList<AgrExpField> fields = {
        {QStringLiteral(" Anzahl"), Anzahl},
        {QStringLiteral(" Aggregatetyp"), Aggregatetyp},
        {QStringLiteral(" Aggregatebezeichnung"), Bezeichnung},
        {QStringLiteral(" Überg. Aggregatsbezeichnung (keine Ebene)"), Uebergeordnet},
        {QStringLiteral(" MSR-Adresse"), MsrAdresse},
        {QStringLiteral(" Maschinennummer"), Maschinennummer},
        {QStringLiteral(" Aggregatepriorität"), Prioritaet},
        {QStringLiteral(" Aggregatezustand"), Zustand},
        {QStringLiteral(" Art.Link Artikelbezeichnung"), ArtBezeichnung},
        {QStringLiteral(" Art.Link Artikelnummer"), ArtNummer},
        {QStringLiteral(" Art.Link Artikeltyp"), ArtTyp},
        {QStringLiteral(" Bestellnummer"), Bestellnummer},
        {QStringLiteral(" Lieferant"), Lieferant},
        {QStringLiteral(" Lebensdauer"), Lebensdauer},
        {QStringLiteral(" IBS-Datum"), IbsDatum},
        {QStringLiteral(" Zust. Abteilung"), Abteilung},
        {QStringLiteral(" Kostenstelle"), Kostenstelle},
        {QStringLiteral(" Preis"), Preis},
        {QStringLiteral(" Bemerkung"), Bemerkung},
        {QStringLiteral(" Wartungskosten (Lebensdauer)"), Wartungskosten},
        {QStringLiteral(" Entstörungskosten (Lebensdauer)"), Entstoerungskosten},
    };
    return fields;
}

// Columns of the item query.
enum ItemColumn {
    // Each name is a position in the select list of the item query in collect, for example IPri is
    // 4 for p.Pri_Bezeichnung. A column added or moved there must change here at the same place,
    // or the fields after it show a neighbour's value.
    IId, IBezeichnung, IBenAdr, IMaschNr, IPri, IZst, IKon, ILDauer, IIbs, IGrp, IKstNr, IKstName, IPreis,
    IInfo, IArtId, IBstNummer, IAtp, IArtBez, IArtTechBez, IArtAtp, IArtBstNummer
};

QString text(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return AgrExpData::numberText(v.toDouble());
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    default:
        return v.toString();
    }
}

// Packs two ids into one hash key, a in the upper 32 bits and b in the lower: key(3, 5) is 3 *
// 4294967296 + 5 = 12884901893. The cast to quint32 keeps the sign bits of a negative b out of the
// upper half.
qint64 key(int a, int b)
{
    return (qint64(a) << 32) | quint32(b);
}

} // namespace

QList<AgrExpField> agrExpFields(Db &db, int atpId)
{
    QList<AgrExpField> fields = fixedFields();
    if (atpId <= 0)
        return fields;
    for (const DbRow &r : db.rows("select t.Ted_Id, t.Ted_Bezeichnung from AtlDaten l join TedDaten t on t.Ted_Id = l.Atl_TedId "
                                  "where l.Atl_AtpId = ? order by l.Atl_GPos",
                                  {atpId}))
        fields.append({QStringLiteral(" TD:") + r.at(1).toString(), r.at(0).toInt()});
    return fields;
}

QString AgrExpData::numberText(double value)
{
    // 15 significant digits hide binary rounding, so 0.1 + 0.2 gives 0,3, and the g format drops
    // trailing zeros. From 1e15 on, or below 0.0001, the result is in exponent form.
    return QString::number(value, 'g', 15).replace(u'.', u',');
}

// The structure levels are read once, so a type whose level changes later is seen only by a new
// object.
AgrExpData::AgrExpData(Db &db, const ExportTree &tree) : m_db(db), m_tree(tree)
{
    for (const DbRow &r : db.rows("select Atp_Id from AtpDaten where Atp_Ebene = ?", {StrukturEbene}))
        m_ebenen.insert(r.at(0).toInt());
}

QList<int> AgrExpData::itemIds(int atpId) const
{
    QList<int> ids;
    for (const ExportTree::Node &n : m_tree.nodes())
        if (n.atpId == atpId)
            ids.append(n.id);
    return ids;
}

QString AgrExpData::superior(int agrId) const
{
    // Starts with the item itself, so a circle such as 5 under 8 under 5 ends when 5 comes up
    // again.
    QSet<int> seen{agrId};
    const ExportTree::Item *item = m_tree.item(agrId);
    while (item && item->parentId > 0 && !seen.contains(item->parentId)) {
        seen.insert(item->parentId);
        item = m_tree.item(item->parentId);
        // Parents without a type are passed over just like structure levels: for a pump below an
        // untyped group below a typed machine, the result is the machine's description.
        if (item && item->atpId > 0 && !m_ebenen.contains(item->atpId))
            return item->bezeichnung;
    }
    return {};
}

// Queries the whole type, puts the results into hashes and then builds the rows from memory in the
// order of the item ids. The queries also return items of the type outside the start item; these
// drop out because their ids are not looked up.
AgrExpTable AgrExpData::collect(int atpId, const QList<QPair<int, int>> &felder, int startRow)
{
    AgrExpTable table(startRow);
    const QList<int> ids = itemIds(atpId);
    if (ids.isEmpty())
        return table;
    bool tech = false, costs = false;
    for (const auto &f : felder) {
        tech = tech || f.second > 0;
        costs = costs || f.second == Wartungskosten || f.second == Entstoerungskosten;
    }

    // An article link counts only with an article id above 0.
    QHash<int, DbRow> items;
    // The left joins keep an item whose priority, supplier or other reference is empty. The test
    // on the article id belongs to the join, since in the where clause it would drop the items
    // without an article. It stands first in the text, so OhneArtikel is bound before atpId.
    for (const DbRow &r : m_db.rows(
             "select a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr, a.Agr_MaschNr, p.Pri_Bezeichnung, z.Zst_Bezeichnung, "
             "k.Kon_Firma, a.Agr_LDauer, a.Agr_IBSDatum, g.Grp_Name, s.Kst_Nummer, s.Kst_Name, a.Agr_Preis, a.Agr_Info, "
             "a.Agr_ArtId, a.Agr_BstNummer, t.Atp_Bezeichnung, r.Art_Bezeichnung, r.Art_TechBez, u.Atp_Bezeichnung, "
             "r.Art_BstNummer from AgrDaten a "
             "left join PriDaten p on p.Pri_Id = a.Agr_PriId "
             "left join ZstDaten z on z.Zst_Id = a.Agr_ZstId "
             "left join KonDaten k on k.Kon_Id = a.Agr_KonId "
             "left join AtpDaten t on t.Atp_Id = a.Agr_AtpId "
             "left join GrpDaten g on g.Grp_Id = a.Agr_GrpId "
             "left join KstDaten s on s.Kst_Id = a.Agr_KstId "
             "left join ArtDaten r on r.Art_Id = a.Agr_ArtId and a.Agr_ArtId > ? "
             "left join AtpDaten u on u.Atp_Id = r.Art_AtpId "
             "where a.Agr_AtpId = ?",
             {OhneArtikel, atpId}))
        items.insert(r.at(IId).toInt(), r);

    struct Part
    {
        double anzahl;
        int artId;
        QString bezeichnung, techBez, typ, bstNummer;
    };
    QHash<int, QList<Part>> parts;
    // The order by Arl_Id fixes which part comes first, and that one carries the item's costs. The
    // inner join leaves out a line whose article does not exist; an item left without lines is
    // exported like one without parts.
    for (const DbRow &r : m_db.rows("select l.Arl_AgrId, l.Arl_Anzahl, r.Art_Id, r.Art_Bezeichnung, r.Art_TechBez, "
                                    "t.Atp_Bezeichnung, r.Art_BstNummer from ArlDaten l "
                                    "join AgrDaten a on a.Agr_Id = l.Arl_AgrId "
                                    "join ArtDaten r on r.Art_Id = l.Arl_ArtId "
                                    "left join AtpDaten t on t.Atp_Id = r.Art_AtpId "
                                    "where a.Agr_AtpId = ? order by l.Arl_AgrId, l.Arl_Id",
                                    {atpId}))
        parts[r.at(0).toInt()].append({r.at(1).toDouble(), r.at(2).toInt(), r.at(3).toString(), r.at(4).toString(),
                                       r.at(5).toString(), r.at(6).toString()});

    QHash<qint64, QString> itemTech;    // (Agr_Id, Ted_Id)
    QHash<qint64, QString> articleTech; // (Art_Id, Ted_Id)
    if (tech) {
        // An item without an article has its own technical data, one with an article takes those
        // of the article. The two conditions exclude each other, so an item is filled by one query
        // only. Null needs its own test, since comparing with null is not true in SQL.
        for (const DbRow &r : m_db.rows("select a.Agr_Id, g.Agt_TedId, g.Agt_TechDat from AgrDaten a "
                                        "join AgtDaten g on g.Agt_AgrId = a.Agr_Id + 0 where a.Agr_AtpId = ? "
                                        "and (a.Agr_ArtId is null or a.Agr_ArtId <= ?)",
                                        {atpId, OhneArtikel}))
            itemTech.insert(key(r.at(0).toInt(), r.at(1).toInt()), r.at(2).toString());
        for (const DbRow &r : m_db.rows("select a.Agr_Id, d.Ard_TedId, d.Ard_TechDat from AgrDaten a "
                                        "join ArdDaten d on d.Ard_ArtId = a.Agr_ArtId where a.Agr_AtpId = ? "
                                        "and a.Agr_ArtId > ?",
                                        {atpId, OhneArtikel}))
            itemTech.insert(key(r.at(0).toInt(), r.at(1).toInt()), r.at(2).toString());
        for (const DbRow &r : m_db.rows("select distinct d.Ard_ArtId, d.Ard_TedId, d.Ard_TechDat from ArlDaten l "
                                        "join AgrDaten a on a.Agr_Id = l.Arl_AgrId "
                                        "join ArdDaten d on d.Ard_ArtId = l.Arl_ArtId where a.Agr_AtpId = ?",
                                        {atpId}))
            articleTech.insert(key(r.at(0).toInt(), r.at(1).toInt()), r.at(2).toString());
    }

    // Done work orders only; an item without any writes nothing. An empty sum is 0.
    QHash<int, QPair<QString, QString>> sums;
    if (costs) {
        // A total past its range counts as none.
        QVariantList p{HerkunftStoerung};
        // The values in p must follow the question marks from left to right, so p grows in step
        // with the text and is handed to gezaehlt in between. The counts are selected because a
        // sum alone cannot tell no work order from work orders without costs.
        QString sql = "select w.Wal_AgrId, sum(case when w.Wal_Herkunft < ? then "
                      + ValueRanges::gezaehlt(QStringLiteral("Wal_FbTotKosten"), p, QStringLiteral("w.Wal_FBTotKosten"))
                      + " end), count(case when w.Wal_Herkunft < ? then w.Wal_Id end), ";
        // The first value belongs to the count that ends the text so far, the second to the sum
        // that the next statement opens. Both must be in p before gezaehlt is called again.
        p << HerkunftStoerung << HerkunftStoerung;
        sql += "sum(case when w.Wal_Herkunft = ? then "
               + ValueRanges::gezaehlt(QStringLiteral("Wal_FbTotKosten"), p, QStringLiteral("w.Wal_FBTotKosten"))
               + " end), count(case when w.Wal_Herkunft = ? then w.Wal_Id end) "
                 "from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId "
                 "where a.Agr_AtpId = ? and w.Wal_Status = ? group by w.Wal_AgrId";
        p << HerkunftStoerung << atpId << StatusErledigt;
        // Two finished maintenance orders without costs give 0, while no finished fault leaves
        // that half empty. An item with neither has no row here, and sums.value later returns two
        // empty strings for it.
        for (const DbRow &r : m_db.rows(sql, p))
            sums.insert(r.at(0).toInt(), {r.at(2).toInt() > 0 ? numberText(r.at(1).toDouble()) : QString(),
                                          r.at(4).toInt() > 0 ? numberText(r.at(3).toDouble()) : QString()});
    }

    int position = 0;
    for (int id : ids) {
        if (progress)
            progress(++position, int(ids.size()));
        const auto found = items.constFind(id);
        // The tree may be older than this query, so an item can have been deleted or given another
        // type since. It then gets no row.
        if (found == items.cend())
            continue;
        const DbRow &item = *found;
        const bool linked = item.at(IArtId).toInt() > 0;
        // Values that read the same on an item row and on each of its part rows. Other codes give
        // an empty string, which leaves the cell out.
        const auto common = [&](int code) -> QString {
            switch (code) {
            case Bezeichnung: return text(item.at(IBezeichnung));
            case Uebergeordnet: return superior(id);
            case MsrAdresse: return text(item.at(IBenAdr));
            case Maschinennummer: return text(item.at(IMaschNr));
            case Prioritaet: return text(item.at(IPri));
            case Zustand: return text(item.at(IZst));
            case Lieferant: return text(item.at(IKon));
            case IbsDatum: return text(item.at(IIbs));
            default: return {};
            }
        };
        const auto itemValue = [&](int code) -> QString {
            if (code > 0)
                return itemTech.value(key(id, code));
            switch (code) {
            case Anzahl: return QStringLiteral("1");
            case Aggregatetyp: return text(item.at(IAtp));
            case ArtBezeichnung: return linked ? text(item.at(IArtBez)) : QString();
            case ArtNummer: return linked ? text(item.at(IArtTechBez)) : QString();
            case ArtTyp: return linked ? text(item.at(IArtAtp)) : QString();
            // With an article link the article's order number counts, even if it is empty; the
            // item's own is used only without a link.
            case Bestellnummer: return linked ? text(item.at(IArtBstNummer)) : text(item.at(IBstNummer));
            case Lebensdauer: return text(item.at(ILDauer));
            case Abteilung: return text(item.at(IGrp));
            // Number and name are joined by a blank, as in 4711 Werkstatt; the test keeps a lone
            // blank from being written when both are missing.
            case Kostenstelle: {
                const QString nr = text(item.at(IKstNr)), name = text(item.at(IKstName));
                return nr.isEmpty() && name.isEmpty() ? QString() : nr + u' ' + name;
            }
            case Preis: return text(item.at(IPreis));
            case Bemerkung: return text(item.at(IInfo));
            case Wartungskosten: return sums.value(id).first;
            case Entstoerungskosten: return sums.value(id).second;
            default: return common(code);
            }
        };
        const QList<Part> itemParts = parts.value(id);
        if (itemParts.isEmpty()) {
            QMap<int, QString> row;
            // Empty values are not inserted, so they do not wipe out another field with the same
            // column number. If both fields have a value, the later one in the list replaces the
            // earlier.
            for (const auto &[column, code] : felder)
                if (const QString value = itemValue(code); !value.isEmpty())
                    row.insert(column, value);
            table.addRow(row);
            continue;
        }
        // Costs belong to the item and not to the part, so they go on its first part row only.
        // With three parts and costs of 120 the column adds up to 120 and not to 360.
        bool first = true;
        for (const Part &part : itemParts) {
            QMap<int, QString> row;
            for (const auto &[column, code] : felder) {
                QString value;
                if (code > 0) {
                    value = articleTech.value(key(part.artId, code));
                } else {
                    switch (code) {
                    case Anzahl: value = numberText(part.anzahl); break;
                    case ArtBezeichnung: value = part.bezeichnung; break;
                    case ArtNummer: value = part.techBez; break;
                    case ArtTyp: value = part.typ; break;
                    case Bestellnummer: value = part.bstNummer; break;
                    case Wartungskosten: value = first ? sums.value(id).first : QString(); break;
                    case Entstoerungskosten: value = first ? sums.value(id).second : QString(); break;
                    case Aggregatetyp: case Lebensdauer: case Abteilung: case Kostenstelle: case Preis: case Bemerkung: break;
                    default: value = common(code);
                    }
                }
                if (!value.isEmpty())
                    row.insert(column, value);
            }
            table.addRow(row);
            first = false;
        }
    }
    return table;
}

AgrExpProfile AgrExpSettings::profile() const
{
    AgrExpProfile p;
    p.vorlage = vorlage;
    p.sheet = sheet;
    p.exportDatei = exportDatei;
    p.startZeile = startZeile;
    // Turns (typed text, code) into (column, code). A text that gives no column above 0 drops the
    // field without a message, from the table and from the saved profile alike.
    for (const auto &[text, code] : felder)
        if (const auto column = AgrExpColumn::parse(text); column && *column > 0)
            p.felder.append({*column, code});
    p.filterSpalte = filterSpalte;
    p.filterText = filterText;
    p.summe1 = summe1;
    p.summe2 = summe2;
    return p;
}

QString AgrExpExport::checkTemplate(const QString &vorlage)
{
    const QString suffix = QFileInfo(vorlage).suffix().toLower();
    return suffix == u"xlsx" || suffix == u"xlsm" ? QString() : MessArtText(163, vorlage);
}

QString AgrExpExport::outputName(const QString &chosen, const QString &vorlage, QString *error)
{
    // Before a template is chosen, either workbook kind may be named; the export checks again.
    const QString suffix = checkTemplate(vorlage).isEmpty() ? QFileInfo(vorlage).suffix() : QString();
    QString name = chosen;
    const QString chosenSuffix = QFileInfo(chosen).suffix();
    // Liste becomes Liste.xlsm if the template is an .xlsm file. A name that already has an
    // extension must have the template's, in any letter case, so Liste.alt is refused and not
    // extended.
    if (chosenSuffix.isEmpty())
        name += u'.' + (suffix.isEmpty() ? QStringLiteral("xlsx") : suffix);
    else if (suffix.isEmpty() ? !checkTemplate(chosen).isEmpty() : chosenSuffix.compare(suffix, Qt::CaseInsensitive) != 0) {
        *error = MessArtText(164, chosen, u'.' + (suffix.isEmpty() ? QStringLiteral("xlsx") : suffix));
        return {};
    }
    // The absolute paths catch the template under the same name, the canonical ones also through a
    // link. canonicalFilePath is empty for a missing file, so without the test that name exists
    // two missing files would count as equal.
    if (QFileInfo(name).absoluteFilePath() == QFileInfo(vorlage).absoluteFilePath()
        || (QFileInfo::exists(name) && QFileInfo(name).canonicalFilePath() == QFileInfo(vorlage).canonicalFilePath())) {
        *error = MessArtText(162);
        return {};
    }
    return name;
}

QString AgrExpExport::run(const AgrExpSettings &s)
{
    if (s.atpId <= 0)
        return MessArtText(168);
    if (s.vorlage.isEmpty())
        return MessArtText(165);
    if (const QString bad = checkTemplate(s.vorlage); !bad.isEmpty())
        return bad;
    if (s.exportDatei.isEmpty())
        return MessArtText(166);
    QString error;
    const QString output = outputName(s.exportDatei, s.vorlage, &error);
    if (output.isEmpty())
        return error;
    if (s.sheet.isEmpty())
        return MessArtText(167);
    if (QString reason; !XlsxTemplate::sheetNames(s.vorlage, &reason).contains(s.sheet))
        return MessArtText(169, s.vorlage, s.sheet) + (reason.isEmpty() ? QString() : u'\r' + reason);
    // Every column box that is not empty must hold a column.
    QList<const QString *> boxes{&s.filterSpalte};
    for (const AgrExpSumLine *line : {&s.summe1, &s.summe2})
        boxes << &line->summe << &line->schluessel << &line->ablage;
    // Once this loop has passed, parse is known to give a value for each of these boxes, which is
    // why the code below dereferences it without a test.
    for (const QString *box : boxes)
        if (!AgrExpColumn::parse(*box))
            return MessArtText(171, *box);

    const AgrExpProfile profile = s.profile();
    AgrExpTable table = m_data.collect(s.atpId, profile.felder, s.startZeile);
    // Sorting by the key of the first sum line brings rows with equal keys together. The key of
    // the second line does not influence the order.
    if (const int key = *AgrExpColumn::parse(s.summe1.schluessel); key > 0)
        table.sortBy(key);
    const int filterColumn = *AgrExpColumn::parse(s.filterSpalte);
    // Filtering comes before the sums, so rows that are taken out are not counted in them.
    if (filterColumn > 0 && !s.filterText.isEmpty())
        table.filter(filterColumn, s.filterText);
    for (const AgrExpSumLine *line : {&s.summe1, &s.summe2}) {
        if (line->isSet()
            && !table.sumUp(*AgrExpColumn::parse(line->summe), *AgrExpColumn::parse(line->schluessel),
                            *AgrExpColumn::parse(line->ablage), line->verbinden, &error))
            return error;
    }
    const QList<XlsxTemplate::Cell> cells = table.cells();
    if (!XlsxTemplate::patch(s.vorlage, s.sheet, output, cells, table.merges(), &error,
                             writing ? writing(cells.size()) : XlsxWriter::Progress{}))
        return MessArtText(170, output, error);
    // The user's merges stay as the template has them; a value under one of them is still
    // in the file, so the user learns where.
    const QList<XlsxTemplate::Merge> vorlage = XlsxTemplate::sheetMerges(s.vorlage, s.sheet);
    // Reached only after a successful write, so verdeckteZellen describes the latest run only if
    // that run returned an empty string.
    m_verdeckt.clear();
    // With a template range from B2 to D3, a value in C2 is noted as C2, while one in B2 is the
    // visible first cell and is not.
    for (const XlsxTemplate::Cell &c : cells)
        for (const XlsxTemplate::Merge &m : vorlage)
            if (c.row >= m.row && c.row <= m.lastRow && c.column >= m.column && c.column <= m.lastColumn
                && !(c.row == m.row && c.column == m.column))
                m_verdeckt << XlsxTemplate::columnLetters(c.column) + QString::number(c.row);
    return {};
}
