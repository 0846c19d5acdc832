#include "StockOverview.h"

#include "NumberFormat.h"
#include "Db.h"
#include "DmArtDb.h"
#include "ListGridModel.h"
#include "NameSortKey.h"
#include "Money.h"
#include "PrnLbDialog.h"
#include "PurchaseOrders.h"
#include "SqlInList.h"
#include "ValueRanges.h"
#include "VarGlobal.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace StockOverview {

namespace {

// The article name: the first order of the list, which its index gives.
const QString NameField = QStringLiteral("ART_BEZEICHNUNG");
// The names in the order the list's own sort gives them ("Ölfilter" among the O's, not after
// "Zündkerze"), along the index IDX_ART_BEZEICHNUNG_SORT. The portions go on after a name and
// take every name the server takes as equal to it, so that each name's items come in one portion.
const QString NameOrder = nameSortKey(QStringLiteral("a.Art_Bezeichnung"));

// The lower bound of a quantity that counts: reservations and open orders above nothing.
constexpr double KeineMenge = 0;

// The supplier condition on the article and its bound value.
void addSupplierCondition(int konFilter, const QString &column, QStringList &where, QVariantList &params)
{
    if (konFilter == OhneLieferant) {
        where << column + " is null";
    } else if (konFilter != AlleLieferanten) {
        where << column + " = ?";
        params << konFilter;
    }
}

QString whereClause(const QStringList &where)
{
    return where.isEmpty() ? QString() : " where " + where.join(" and ");
}

QHash<int, double> quantities(Db &db, const QString &sql, const QVariantList &params = {})
{
    QHash<int, double> result;
    for (const DbRow &r : db.rows(sql, params))
        result.insert(r.at(0).toInt(), r.at(1).toDouble());
    return result;
}

QString numberText(double value)
{
    return formatZahl(value, 2);
}

// What the listed rows need besides the view itself, read once per load.
struct Sources
{
    QHash<int, QString> lagerort;     // by Lag_Id
    QHash<int, double> reserviert;    // by Art_Id
    QHash<int, double> bestellt;      // by Art_Id
};

// The reservations and open orders of every article, or of the one article `artId`.
void readQuantities(Db &db, const QStringList &fieldIds, std::optional<int> artId, Sources &s)
{
    if (fieldIds.contains("RESERVIERT"))
        s.reserviert = ArticleQuantities::reserviert(db, KeineMenge, artId);
    s.bestellt = ArticleQuantities::bestellt(db, KeineMenge, artId);
}

// Finding the reserved parts by their quantity's index passes every part without reservation
// once; a portion up to this size looks up its own articles' reservations instead.
constexpr int ReservationsPerArticle = 400;

// From a portion of this size on, the rest of the list comes at once. Read in the order of the
// name's index, every article costs a step to its own page and a look for its stock item, also
// those without one; the rest read as a set and sorted here costs about a quarter less.
constexpr int RestAtOnce = 3200;

// A portion larger than this reads every location text in one pass rather than by its ids.
constexpr int IdsForOnePass = 4 * IdsPerInList;

// The location names of the stock items, each item's in the order of its location rows.
class LocationNames
{
public:
    // A row of Las_LagId, Las_Id and the location's name.
    void add(const DbRow &r) { add(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toString()); }
    void add(int lagId, int lasId, const QString &name) { m_names[lagId].push_back({lasId, name}); }

    QHash<int, QString> joined()
    {
        QHash<int, QString> result;
        for (auto it = m_names.begin(); it != m_names.end(); ++it) {
            std::sort(it->begin(), it->end());
            QStringList names;
            for (const auto &[lasId, name] : *it)
                names << name;
            result.insert(it.key(), names.join(QStringLiteral(", ")));
        }
        return result;
    }

private:
    QHash<int, std::vector<std::pair<int, QString>>> m_names;
};

// How a field of the layout fills its cell, found once per list rather than for each row.
struct CellField
{
    enum Art { Bestand, MBestand, Lagerort, Reserviert, Bestellt, Preis, Text } art = Text;
    QString column;
};

QList<CellField> cellFields(const QStringList &fieldIds)
{
    QList<CellField> fields;
    for (const QString &field : fieldIds) {
        CellField f{CellField::Text, field};
        if (field == u"LAG_BESTAND")
            f.art = CellField::Bestand;
        else if (field == u"LAG_MBESTAND")
            f.art = CellField::MBestand;
        else if (field == u"LAGERORT")
            f.art = CellField::Lagerort;
        else if (field == u"RESERVIERT")
            f.art = CellField::Reserviert;
        else if (field == u"BESTELLT")
            f.art = CellField::Bestellt;
        else if (isMoneyField(field))
            f.art = CellField::Preis;
        fields << f;
    }
    return fields;
}

StockRow makeRow(const DbRow &r, const QList<CellField> &fields, const Sources &s, std::optional<double> bestandAmOrt)
{
    StockRow row;
    row.lagId = r.value(QStringLiteral("LAG_ID")).toInt();
    row.artId = r.value(QStringLiteral("ART_ID")).toInt();
    const double bestand = r.value(QStringLiteral("LAG_BESTAND")).toDouble();
    row.bestand = bestandAmOrt ? *bestandAmOrt : bestand;
    row.mBestand = r.value(QStringLiteral("LAG_MBESTAND")).toDouble();
    row.bestellt = s.bestellt.value(row.artId);
    row.image = statusImage(bestand, row.mBestand, row.bestellt);
    row.cells.reserve(fields.size());
    for (const CellField &f : fields) {
        switch (f.art) {
        case CellField::Bestand:
            row.cells << numberText(row.bestand);
            break;
        case CellField::MBestand:
            row.cells << numberText(row.mBestand);
            break;
        case CellField::Lagerort:
            row.cells << s.lagerort.value(row.lagId);
            break;
        case CellField::Reserviert: {
            const auto it = s.reserviert.constFind(row.artId);
            row.cells << (it != s.reserviert.cend() ? numberText(*it) : QString());
            break;
        }
        case CellField::Bestellt:
            row.cells << (row.bestellt > 0 ? numberText(row.bestellt) : QString());
            break;
        case CellField::Preis: {
            const QVariant v = r.value(f.column);
            row.cells << (v.isNull() ? QString() : Money::of(v.toDouble()).currencyText());
            break;
        }
        case CellField::Text:
            row.cells << r.value(f.column).toString();
            break;
        }
    }
    return row;
}

// The columns of the stock view by name, as the server describes them for a statement that
// reads none of its rows: cheaper than asking the catalogue.
QSet<QString> viewFields(Db &db)
{
    QSet<QString> result;
    for (const QString &column : db.table("select first ? * from LAGARTATP", {0}).columns)
        result.insert(column.toUpper());
    return result;
}

// The columns of the stock view a list reads: the keys and quantities, and the layout's fields
// that are columns of the view. Only those names reach the statement; a long note the layout
// does not show is never fetched.
QString viewColumns(const QSet<QString> &view, const QStringList &fields)
{
    QStringList columns{"LAG_ID", "ART_ID", "LAG_BESTAND", "LAG_MBESTAND"};
    for (const QString &field : fields)
        if (view.contains(field) && !columns.contains(field))
            columns << field;
    return columns.join(", ");
}

// The conditions of a selection on the stock view.
void selectionWhere(const Selection &sel, QStringList &where, QVariantList &params)
{
    addSupplierCondition(sel.konFilter, "Art_KonId", where, params);
    if (sel.ortFilter != 0) {
        where << "exists (select 1 from LasDaten s where s.Las_LagId = Lag_Id and s.Las_LaoId = ?)";
        params << sel.ortFilter;
    }
    if (sel.typFilter == UnbekannterTyp) {
        where << "Atp_Id is null";
    } else if (sel.typFilter != 0) {
        where << "Atp_Id = ?";
        params << sel.typFilter;
    }
}

// The conditions of a read on the articles: the selection's supplier and the read's own.
void articleConditions(int konFilter, const QString &condition, const QVariantList &values, QStringList &where,
                       QVariantList &params)
{
    addSupplierCondition(konFilter, "a.Art_KonId", where, params);
    if (!condition.isEmpty())
        where << condition;
    params << values;
}

QStringList upper(const QStringList &fieldIds)
{
    QStringList result;
    for (const QString &f : fieldIds)
        result << f.toUpper();
    return result;
}

} // namespace

// The rows come unordered and are put in order here: the server would sort every location row.
QHash<int, QString> locationTexts(Db &db, std::optional<int> lagId)
{
    LocationNames names;
    const QString sql = "select s.Las_LagId, s.Las_Id, o.Lao_Bezeichnung from LasDaten s "
                        "left outer join LaoDaten o on o.Lao_Id = s.Las_LaoId where s.Las_LagId "
                        + QString(lagId ? "= ?" : "is not null");
    for (const DbRow &r : db.rows(sql, lagId ? QVariantList{*lagId} : QVariantList{}))
        names.add(r);
    return names.joined();
}

QHash<int, QString> locationTexts(Db &db, const QList<int> &lagIds)
{
    LocationNames names;
    forIdPortions(lagIds, [&](const QString &marks, const QVariantList &params) {
        for (const DbRow &r : db.rows("select s.Las_LagId, s.Las_Id, o.Lao_Bezeichnung from LasDaten s "
                                      "left outer join LaoDaten o on o.Lao_Id = s.Las_LaoId where s.Las_LagId in ("
                                          + marks + ")",
                                      params))
            names.add(r);
    });
    return names.joined();
}

QHash<int, QString> statusImageNames()
{
    return {{91, QStringLiteral("kein Mindestbestand")},
            {90, QStringLiteral("Bestand ausreichend")},
            {48, QStringLiteral("Fehlmenge bestellt")},
            {88, QStringLiteral("Fehlmenge zu bestellen")}};
}

int statusImage(double bestand, double mBestand, double bestellt)
{
    if (bestand >= mBestand)
        return mBestand <= 0 ? 91 : 90;
    return bestand + bestellt >= mBestand && bestellt > 0 ? 48 : 88;
}

bool ensureStandardLocation(Db &db)
{
    // Opening the window only reads while locations exist: what it asks then is no save.
    if (db.value("select count(*) from LaoDaten").toInt() > 0)
        return false;
    return db.retrying([](Tx &tx) {
        if (tx.value("select count(*) from LaoDaten").toInt() > 0)
            return false;
        tx.insert("LaoDaten", {"Lao_Id", "Lao_Bezeichnung"}, {tx.nextId("LaoDaten"), QStringLiteral("Standard")});
        return true;
    });
}

QList<LocationNode> loadLocations(Db &db, int konFilter)
{
    QStringList where{"s.Las_LaoId = o.Lao_Id"};
    QVariantList params;
    addSupplierCondition(konFilter, "a.Art_KonId", where, params);
    // The first location row found answers whether a location has types: the few locations
    // each stop at it instead of the whole stock being grouped.
    QList<LocationNode> result;
    for (const DbRow &r : db.rows("select o.Lao_Id, o.Lao_Bezeichnung, (exists (select s.Las_Id from LasDaten s "
                                  "join LagDaten g on g.Lag_Id = s.Las_LagId "
                                  "join ArtDaten a on a.Art_Id = g.Lag_ArtId"
                                      + whereClause(where)
                                      + ")) from LaoDaten o order by o.Lao_Bezeichnung, o.Lao_Id",
                                  params))
        result << LocationNode{r.at(0).toInt(), r.at(1).toString(), r.at(2).toBool()};
    return result;
}

QList<TypeNode> loadTypes(Db &db, int laoId, int konFilter)
{
    QStringList where{"s.Las_LaoId = ?"};
    QVariantList params{laoId};
    addSupplierCondition(konFilter, "a.Art_KonId", where, params);
    QList<TypeNode> types;
    // Articles whose type row is missing count as without type, as the view's join gives them.
    for (const DbRow &r : db.rows("select distinct t.Atp_Id, t.Atp_Bezeichnung, t.Atp_Icon from "
                                  "(select distinct a.Art_AtpId from LasDaten s "
                                  "join LagDaten g on g.Lag_Id = s.Las_LagId "
                                  "join ArtDaten a on a.Art_Id = g.Lag_ArtId"
                                      + whereClause(where)
                                      + ") x left join AtpDaten t on t.Atp_Id = x.Art_AtpId",
                                  params)) {
        const bool unbekannt = r.at(0).isNull();
        types << TypeNode{unbekannt ? UnbekannterTyp : r.at(0).toInt(),
                          unbekannt ? QStringLiteral("unbekannter Typ") : r.at(1).toString(),
                          unbekannt ? 0 : r.at(2).toInt()};
    }
    std::sort(types.begin(), types.end(),
              [](const TypeNode &a, const TypeNode &b) { return a.text.localeAwareCompare(b.text) < 0; });
    return types;
}

Supplier allSuppliers()
{
    return {QStringLiteral("* alle Lieferanten"), AlleLieferanten};
}

QList<Supplier> loadSuppliers(Db &db)
{
    // The articles counted per supplier id first, then the few companies joined: joining every
    // article to its company before grouping by name costs the server a sort of every article.
    QList<Supplier> result{allSuppliers()};
    int ohne = 0;
    for (const DbRow &r : db.rows("select n.Art_KonId, n.Anzahl, k.Kon_Firma, k.Kon_Id from "
                                  "(select Art_KonId, count(*) as Anzahl from ArtDaten group by Art_KonId) n "
                                  "left join KonDaten k on k.Kon_Id = n.Art_KonId order by k.Kon_Firma")) {
        if (r.at(0).isNull())
            ohne = r.at(1).toInt();
        else if (!r.at(3).isNull())
            result << Supplier{r.at(2).toString() + "  (" + r.at(1).toString() + ")", r.at(3).toInt()};
    }
    result << Supplier{"* ohne Lieferantenangabe (" + QString::number(ohne) + ")", OhneLieferant};
    return result;
}

QList<StockRow> loadRows(Db &db, const QStringList &fieldIds, const Selection &sel)
{
    return RowReader(db, fieldIds, sel, {}).next(std::numeric_limits<int>::max());
}

SelectionCount countRows(Db &db, const QStringList &fieldIds, const Selection &sel)
{
    const QStringList fields = upper(fieldIds);
    QStringList where;
    QVariantList params;
    selectionWhere(sel, where, params);
    SelectionCount result;
    // The count needs the article only: the type the view joins in costs a look-up for every
    // stock item and changes no count, unless the selection asks for a type.
    const QString source = sel.typFilter == 0 ? QStringLiteral(" from LagDaten left join ArtDaten on Art_Id = Lag_ArtId")
                                              : QStringLiteral(" from LAGARTATP");
    const auto counts = db.row("select count(*), count(*) - count(Art_Id)" + source + whereClause(where), params);
    result.total = counts ? counts->at(0).toInt() : 0;
    if (!counts || counts->at(1).toInt() == 0)
        return result;
    where << "Art_Id is null";
    const DbRows rows = db.rows("select " + viewColumns(viewFields(db), fields) + " from LAGARTATP" + whereClause(where)
                                    + " order by Lag_Id",
                                params);
    Sources sources;
    if (fields.contains("LAGERORT")) {
        QList<int> lagIds;
        for (const DbRow &r : rows)
            lagIds << r.value(QStringLiteral("LAG_ID")).toInt();
        sources.lagerort = locationTexts(db, lagIds);
    }
    const QList<CellField> cells = cellFields(fields);
    for (const DbRow &r : rows)
        result.ohneArtikel << makeRow(r, cells, sources, std::nullopt);
    return result;
}

RowReader::RowReader(Db &db, const QStringList &fieldIds, const Selection &sel, const QStringList &sortFields)
    : m_db(&db), m_fields(upper(fieldIds)), m_sel(sel)
{
    if (sel.typFilter != 0 && sel.ortFilter == 0) {
        m_done = true;
        return;
    }
    const QSet<QString> view = viewFields(db);
    m_columns = viewColumns(view, m_fields);
    // The server walks the articles in the order of their name's index and stops after a
    // portion; a location or another first sort field leaves it no such way, and sorting the
    // whole selection for every portion would cost more than reading it once.
    const QStringList sortiert = upper(sortFields);
    if (sel.ortFilter == 0 && !sortiert.isEmpty() && sortiert.first() == NameField) {
        m_sortFields = sortiert.mid(0, 2);
        QStringList artikel{"LAG_ID", "LAG_BESTAND", "LAG_MBESTAND", "ART_ID", "ART_ATPID"};
        for (const QString &c : m_columns.split(", "))
            if (!artikel.contains(c) && !c.startsWith("ATP_"))
                artikel << c;
        if (m_sortFields.size() > 1 && view.contains(m_sortFields[1]) && !artikel.contains(m_sortFields[1]))
            artikel << m_sortFields[1];
        m_artikelColumns = artikel.join(", ");
        QStringList typ;
        for (const QString &c : m_columns.split(", "))
            if (c.startsWith("ATP_"))
                typ << "t." + c;
        m_typColumns = typ.isEmpty() ? QString() : ", " + typ.join(", ");
    }
    selectionWhere(sel, m_where, m_params);
}

RowReader::Items RowReader::read(const QString &condition, const QVariantList &values, std::optional<int> count,
                                 bool reservierungen)
{
    QStringList where;
    QVariantList params;
    articleConditions(m_sel.konFilter, condition, values, where, params);
    // The articles are ordered and cut before their types are joined: a join outside the walk
    // along the index would make the server sort the whole selection. The article's key is
    // joined as a value, not through its index, so that the server always walks the articles by
    // name and finds their stock items, rather than reading every stock item to look up its
    // article when the name is one value.
    QString inner = "select " + QString(count ? "first ? " : "") + m_artikelColumns
                    + " from ArtDaten a join LagDaten g on g.Lag_ArtId = a.Art_Id + 0" + whereClause(where)
                    + " order by " + NameOrder;
    if (count)
        params.prepend(*count);
    QString reserviert;
    if (reservierungen) {
        params.prepend(KeineMenge);
        QVariantList bereich;
        reserviert = ", (select sum("
                     + ValueRanges::gezaehlt(QStringLiteral("Ers_Reserviert"), bereich, QStringLiteral("e.Ers_Reserviert"))
                     + ") from ErsDaten e where e.Ers_ArtId = x.ART_ID and e.Ers_Reserviert > ?) as RESERVIERT";
        params = bereich + params;
    }
    return fetch("x.*" + m_typColumns + reserviert,
                 "(" + inner + ") x left join AtpDaten t on t.Atp_Id = x.ART_ATPID", "x.LAG_ID", QString(), params);
}

RowReader::Items RowReader::readRest(const QString &condition, const QVariantList &values)
{
    QStringList where;
    QVariantList params;
    articleConditions(m_sel.konFilter, condition, values, where, params);
    // Unordered, the server reads the stock items where they lie and looks up each one's
    // article, instead of stepping through every article in the order of its name.
    return fetch(m_artikelColumns + m_typColumns,
                 "LagDaten g join ArtDaten a on a.Art_Id = g.Lag_ArtId left join AtpDaten t on t.Atp_Id = a.Art_AtpId",
                 "g.Lag_Id", whereClause(where), params);
}

RowReader::Items RowReader::fetch(const QString &columns, const QString &from, const QString &lagId,
                                  const QString &where, const QVariantList &params)
{
    // The location rows of the items come along, one row each, so that their names need no
    // statement of their own.
    const bool mitOrten = m_fields.contains("LAGERORT");
    const DbRows rows = m_db->rows("select " + columns + (mitOrten ? ", s.Las_Id as ORT_LASID, o.Lao_Bezeichnung as ORT_NAME" : "")
                                      + " from " + from
                                      + (mitOrten ? " left join LasDaten s on s.Las_LagId = " + lagId
                                                        + " left join LaoDaten o on o.Lao_Id = s.Las_LaoId"
                                                  : QString())
                                      + where,
                                  params);
    Items items;
    if (!mitOrten) {
        items.rows = rows;
        return items;
    }
    LocationNames orte;
    QSet<int> gelesen;
    for (const DbRow &r : rows) {
        const int id = r.value(QStringLiteral("LAG_ID")).toInt();
        const QVariant lasId = r.value(QStringLiteral("ORT_LASID"));
        if (!lasId.isNull())
            orte.add(id, lasId.toInt(), r.value(QStringLiteral("ORT_NAME")).toString());
        if (!gelesen.contains(id)) {
            gelesen.insert(id);
            items.rows << r;
        }
    }
    items.lagerorte = orte.joined();
    return items;
}

QList<StockRow> RowReader::next(int count)
{
    if (m_done || count <= 0)
        return {};
    if (!m_bestellt) {
        // Open orders are few: read once for every portion.
        m_bestellt = ArticleQuantities::bestellt(*m_db, KeineMenge);
        if (m_sel.typFilter != 0) {
            QVariantList p;
            const QString bestand = ValueRanges::gezaehlt(QStringLiteral("Las_Bestand"), p);
            m_amOrt = quantities(*m_db, "select Las_LagId, sum(coalesce(" + bestand + ", ?)) from LasDaten "
                                       "where Las_LaoId = ? group by Las_LagId",
                                 p + QVariantList{0, m_sel.ortFilter});
        }
    }
    const bool mitReservierungen = m_fields.contains("RESERVIERT");
    const bool jeArtikel = mitReservierungen && !m_reserviert && ordered() && count <= ReservationsPerArticle;
    if (mitReservierungen && !jeArtikel && !m_reserviert)
        m_reserviert = ArticleQuantities::reserviert(*m_db, KeineMenge);
    Sources sources;
    sources.bestellt = *m_bestellt;
    if (m_reserviert)
        sources.reserviert = *m_reserviert;

    DbRows rows;
    if (!ordered()) {
        m_done = true;
        rows = m_db->rows("select " + m_columns + " from LAGARTATP" + whereClause(m_where) + " order by Lag_Id", m_params);
        if (m_fields.contains("LAGERORT")) {
            QList<int> lagIds;
            for (const DbRow &r : rows)
                lagIds << r.value(QStringLiteral("LAG_ID")).toInt();
            sources.lagerort = lagIds.size() > IdsForOnePass ? locationTexts(*m_db) : locationTexts(*m_db, lagIds);
        }
    } else {
        // After the last name read: a name, or a greater one.
        QString after;
        QVariantList afterValues;
        if (m_last) {
            after = m_last->isNull() ? QStringLiteral("a.Art_Bezeichnung is not null") : NameOrder + " > ?";
            if (!m_last->isNull())
                afterValues << *m_last;
        }
        // A large portion is the rest of the list: read as a set and put in order here.
        const bool rest = count >= RestAtOnce;
        Items portion = rest ? readRest(after, afterValues) : read(after, afterValues, count, jeArtikel);
        if (rest || portion.rows.size() < count)
            m_done = true;
        if (!rest && !portion.rows.isEmpty()) {
            // Every stock item of the last name belongs to this portion, so that the next one can
            // go on after that name.
            const QVariant last = portion.rows.last().value(NameField);
            m_last = last;
            Items letzte = last.isNull() ? read("a.Art_Bezeichnung is null", {}, std::nullopt, jeArtikel)
                                         : read(NameOrder + " = ?", {last}, std::nullopt, jeArtikel);
            // The items of those names read so far are among them, whatever their case or accents.
            QSet<int> gelesen;
            for (const DbRow &r : letzte.rows)
                gelesen.insert(r.value(QStringLiteral("LAG_ID")).toInt());
            portion.rows.removeIf(
                [&gelesen](const DbRow &r) { return gelesen.contains(r.value(QStringLiteral("LAG_ID")).toInt()); });
            portion.rows << letzte.rows;
            portion.lagerorte.insert(letzte.lagerorte);
        }
        sortByName(portion.rows);
        rows = portion.rows;
        sources.lagerort = portion.lagerorte;
        if (jeArtikel) {
            for (const DbRow &r : rows) {
                const QVariant reserviert = r.value(QStringLiteral("RESERVIERT"));
                if (!reserviert.isNull())
                    sources.reserviert.insert(r.value(QStringLiteral("ART_ID")).toInt(), reserviert.toDouble());
            }
        }
    }
    QList<StockRow> result;
    result.reserve(rows.size());
    const QList<CellField> cells = cellFields(m_fields);
    for (const DbRow &r : rows) {
        std::optional<double> bestandAmOrt;
        if (m_amOrt)
            bestandAmOrt = m_amOrt->value(r.value(QStringLiteral("LAG_ID")).toInt());
        result << makeRow(r, cells, sources, bestandAmOrt);
    }
    return result;
}

QList<StockRow> RowReader::rest(Db &db)
{
    m_db = &db;
    return next(std::numeric_limits<int>::max());
}

void RowReader::sortByName(DbRows &rows) const
{
    // As the list sorts its name and next column (a missing name first), then by Lag_Id. The
    // keys are taken from the rows once rather than at every comparison.
    struct Key
    {
        bool ohneName = false;
        QString name;
        bool zweiteZahl = false;
        double zahl = 0;
        QString text;
        int lagId = 0;
        qsizetype row = 0;
    };
    const QString zweites = m_sortFields.value(1);
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariant name = rows[i].value(NameField);
        Key key;
        key.ohneName = name.isNull();
        key.name = ListGridModel::textSortKey(name.toString());
        if (!zweites.isEmpty()) {
            const QVariant v = rows[i].value(zweites);
            // Numbers by their value, an empty cell first, as in the list.
            key.zweiteZahl = v.isNull() || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
                             || v.typeId() == QMetaType::LongLong;
            if (key.zweiteZahl)
                key.zahl = v.isNull() ? -std::numeric_limits<double>::infinity() : v.toDouble();
            else
                key.text = ListGridModel::textSortKey(v.toString());
        }
        key.lagId = rows[i].value(QStringLiteral("LAG_ID")).toInt();
        key.row = i;
        keys.push_back(std::move(key));
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key &x, const Key &y) {
        if (x.ohneName != y.ohneName)
            return x.ohneName;
        if (const int c = x.name.compare(y.name); c != 0)
            return c < 0;
        if (x.zweiteZahl && y.zweiteZahl && x.zahl != y.zahl)
            return x.zahl < y.zahl;
        if (const int c = x.text.compare(y.text); c != 0)
            return c < 0;
        return x.lagId < y.lagId;
    });
    DbRows sorted;
    sorted.reserve(rows.size());
    for (const Key &k : keys)
        sorted << rows[k.row];
    rows = sorted;
}

QHash<int, StockRow> loadRowsById(Db &db, const QStringList &fieldIds, const QList<int> &lagIds)
{
    QHash<int, StockRow> result;
    if (lagIds.size() > IdsForOnePass) {
        for (StockRow &r : loadRows(db, fieldIds, Selection{}))
            result.insert(r.lagId, std::move(r));
        return result;
    }
    const QStringList fields = upper(fieldIds);
    const QString columns = viewColumns(viewFields(db), fields);
    Sources sources;
    readQuantities(db, fields, std::nullopt, sources);
    if (fields.contains("LAGERORT"))
        sources.lagerort = locationTexts(db, lagIds);
    const QList<CellField> cells = cellFields(fields);
    forIdPortions(lagIds, [&](const QString &marks, const QVariantList &params) {
        for (const DbRow &r : db.rows("select " + columns + " from LAGARTATP where Lag_Id in (" + marks + ")", params)) {
            StockRow row = makeRow(r, cells, sources, std::nullopt);
            result.insert(row.lagId, std::move(row));
        }
    });
    return result;
}

std::optional<StockRow> loadRow(Db &db, const QStringList &fieldIds, int lagId)
{
    const QStringList fields = upper(fieldIds);
    const auto r = db.row("select " + viewColumns(viewFields(db), fields) + " from LAGARTATP where Lag_Id = ?", {lagId});
    if (!r)
        return std::nullopt;
    Sources sources;
    if (fields.contains("LAGERORT"))
        sources.lagerort = locationTexts(db, lagId);
    readQuantities(db, fields, r->value("ART_ID").toInt(), sources);
    return makeRow(*r, cellFields(fields), sources, std::nullopt);
}

bool isMoneyField(const QString &fieldId)
{
    const QString field = fieldId.toUpper();
    return field == u"ART_PREISEINHEIT" || field == u"ART_PREIS";
}

bool isNumberField(const QString &fieldId)
{
    static const QStringList numbers{"LAG_BESTAND", "LAG_MBESTAND", "RESERVIERT", "BESTELLT", "ART_PREISEINHEIT",
                                     "ART_PREIS"};
    return numbers.contains(fieldId.toUpper());
}

NewItem createStockItem(Db &db, int artId)
{
    return db.retrying([artId](Tx &tx) {
        tx.rows("select Art_Id from ArtDaten where Art_Id = ? with lock", {artId});
        const QVariant existing = tx.value("select min(Lag_Id) from LagDaten where Lag_ArtId = ?", {artId});
        if (!existing.isNull())
            return NewItem{existing.toInt(), false};
        const int lagId = tx.nextId("LagDaten");
        tx.insert("LagDaten", {"Lag_Id", "Lag_ArtId"}, {lagId, artId});
        return NewItem{lagId, true};
    });
}

QList<TreePlace> placesOf(Db &db, int lagId)
{
    QList<TreePlace> places;
    // An article whose type row is missing is listed without type, as in the tree.
    for (const DbRow &r : db.rows("select s.Las_LaoId, t.Atp_Id from LasDaten s join LagDaten g on g.Lag_Id = s.Las_LagId "
                                  "join ArtDaten a on a.Art_Id = g.Lag_ArtId left join AtpDaten t on t.Atp_Id = a.Art_AtpId "
                                  "where s.Las_LagId = ? order by s.Las_Id",
                                  {lagId}))
        places << TreePlace{r.at(0).toInt(), r.at(1).isNull() ? UnbekannterTyp : r.at(1).toInt()};
    return places;
}

bool hasSpareParts(Db &db, int artId)
{
    return db.value("select count(*) from ErsDaten where Ers_ArtId = ?", {artId}).toInt() > 0;
}

bool deleteStockItem(Db &db, int lagId, int artId)
{
    return db.retrying([lagId, artId](Tx &tx) {
        // The item, its locations (which go with it) and the article's parts, in the lock order.
        TDBArt::bookingLocks(tx, lagId)
            .addFound(tx, QStringLiteral("ErsDaten"), "select Ers_Id from ErsDaten where Ers_ArtId = ?", {artId})
            .take(tx);
        if (tx.rows("select Lag_Id from LagDaten where Lag_Id = ? with lock", {lagId}).isEmpty())
            return false;
        tx.exec("update ErsDaten set Ers_Lager = ?, Ers_Reserviert = ? where Ers_ArtId = ?", {0, 0, artId});
        tx.exec("delete from LagDaten where Lag_Id = ?", {lagId});
        return true;
    });
}

OrderOutcome orderArticle(Db &db, TDBArt &module, int artId)
{
    OrderOutcome outcome;
    const auto r = db.row("select a.Art_Bezeichnung, a.Art_KonId, k.Kon_Firma from ArtDaten a "
                          "left join KonDaten k on k.Kon_Id = a.Art_KonId where a.Art_Id = ?",
                          {artId});
    if (!r)
        return outcome;
    outcome.bezeichnung = r->at(0).toString();
    outcome.firma = r->at(2).toString();
    if (r->at(1).isNull()) {
        outcome.kind = OrderOutcome::NoSupplier;
        return outcome;
    }
    outcome.neu = module.ArtBestellen(r->at(1).toInt(), artId, 1).neu;
    outcome.kind = OrderOutcome::Ordered;
    return outcome;
}

QString exportFileName(const QString &name)
{
    return name.toUpper().contains(".XLSX") ? name : name + ".xlsx";
}

QString filterDescription(const QList<std::pair<QString, QString>> &captionsAndConditions, bool active)
{
    if (!active)
        return QStringLiteral("keiner");
    QString text;
    for (const auto &[caption, condition] : captionsAndConditions) {
        if (!condition.isEmpty() && condition != "*")
            text += caption + " [" + condition + "], ";
    }
    return text;
}

void fillPrintGrid(StringGrid &sg, const QStringList &captions, const QStringList &fieldIds,
                   const QList<PrintRow> &rows)
{
    sg.clear();
    sg.setColumnCount(int(captions.size()) + 1);
    sg.appendRow(QStringList{QString()} + captions);
    for (const PrintRow &row : rows) {
        QStringList cells{QString::number(row.lagId)};
        for (int c = 0; c < row.cells.size(); ++c) {
            const QString &cell = row.cells[c];
            if (!cell.trimmed().isEmpty() && isNumberField(fieldIds.value(c)))
                cells << formatZahl(Money::read(cell).value_or(0), 2) + u'~';
            else
                cells << cell;
        }
        sg.appendRow(cells);
    }
}

QString printTitle(bool treeMode, const QString &treeTitle, int supplierIndex, const QString &supplierText)
{
    if (!treeMode)
        return supplierText;
    return treeTitle + (supplierIndex > 0 ? QStringLiteral(" / Lieferant: ") : QStringLiteral(" / ")) + supplierText;
}

bool startsInListMode(const QVariant &parameter58)
{
    return parameter58.toString().trimmed() == "1";
}

} // namespace StockOverview

namespace ArticleQuantities {

QHash<int, double> reserviert(Db &db, double above, std::optional<int> artId)
{
    QVariantList p;
    const QString summe =
        "sum(" + ValueRanges::gezaehlt(QStringLiteral("Ers_Reserviert"), p, QStringLiteral("x.Ers_Reserviert")) + ")";
    // Of every article, the few reserved parts are found by their quantity's index ("+ 0" keeps
    // the server from walking the parts' article index from end to end) and grouped.
    const QString quelle =
        artId ? QStringLiteral("select Ers_ArtId, Ers_Reserviert from ErsDaten where Ers_Reserviert > ? and Ers_ArtId = ?")
              : QStringLiteral("select Ers_ArtId + 0 as Ers_ArtId, Ers_Reserviert from ErsDaten where Ers_Reserviert > ?");
    p << 0.0;
    if (artId)
        p << *artId;
    QVariantList bereich;
    const QString darueber =
        "sum(" + ValueRanges::gezaehlt(QStringLiteral("Ers_Reserviert"), bereich, QStringLiteral("x.Ers_Reserviert")) + ") > ?";
    return StockOverview::quantities(db,
                      "select x.Ers_ArtId, " + summe + " from (" + quelle + ") x group by x.Ers_ArtId having " + darueber,
                      p + bereich + QVariantList{above});
}

QHash<int, double> bestellt(Db &db, double above, std::optional<int> artId)
{
    QVariantList p;
    const QString anzahl = ValueRanges::gezaehlt(QStringLiteral("Bat_Anzahl"), p, QStringLiteral("t.Bat_Anzahl"));
    const QString geliefert = ValueRanges::gezaehlt(QStringLiteral("Bat_Geliefert"), p, QStringLiteral("t.Bat_Geliefert"));
    const QString offen = "sum(" + anzahl + " - coalesce(" + geliefert + ", ?))";
    p << 0.0 << 0 << BstRegeln::Erledigt << 0.0;
    QString sql = "select t.Bat_ArtId, " + offen
                  + " from BatDaten t join BstDaten b on b.Bst_Id = t.Bat_BstId where t.Bat_ArtId > ? "
                    "and coalesce(b.Bst_Status, 0) < ? and t.Bat_Anzahl > coalesce(t.Bat_Geliefert, ?)";
    if (artId) {
        sql += QStringLiteral(" and t.Bat_ArtId = ?");
        p << *artId;
    }
    QVariantList bereich;
    const QString anzahlDarueber =
        ValueRanges::gezaehlt(QStringLiteral("Bat_Anzahl"), bereich, QStringLiteral("t.Bat_Anzahl"));
    const QString geliefertDarueber =
        ValueRanges::gezaehlt(QStringLiteral("Bat_Geliefert"), bereich, QStringLiteral("t.Bat_Geliefert"));
    bereich << 0.0 << above;
    return StockOverview::quantities(db,
                      sql + " group by t.Bat_ArtId having sum(" + anzahlDarueber + " - coalesce(" + geliefertDarueber
                          + ", ?)) > ?",
                      p + bereich);
}

} // namespace ArticleQuantities
