#include "StockOverview.h"

#include "Db.h"
#include "DmArtDb.h"
#include "PrnLbDialog.h"
#include "VarGlobal.h"

#include <QHash>

#include <algorithm>

namespace StockOverview {

namespace {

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
    return FmtSettings.toString(value, 'f', 2);
}

// What the listed rows need besides the view itself, read once per load.
struct Sources
{
    QHash<int, QString> lagerort;     // by Lag_Id
    QHash<int, double> reserviert;    // by Art_Id
    QHash<int, double> bestellt;      // by Art_Id
};

// For every stock item, or for the one item of `one` (its Lag_Id and Art_Id).
Sources readSources(Db &db, const QStringList &fieldIds, std::optional<std::pair<int, int>> one = std::nullopt)
{
    Sources s;
    if (fieldIds.contains("LAGERORT"))
        s.lagerort = one ? locationTexts(db, one->first) : locationTexts(db);
    // Only quantities above nothing count; one article narrows both lists by its id.
    const QVariantList params = one ? QVariantList{KeineMenge, one->second} : QVariantList{KeineMenge};
    if (fieldIds.contains("RESERVIERT"))
        s.reserviert = quantities(db,
                                  one ? "select EARTID, RESERVIERT from ERS_RES where RESERVIERT > ? and EARTID = ?"
                                      : "select EARTID, RESERVIERT from ERS_RES where RESERVIERT > ?",
                                  params);
    s.bestellt = quantities(db,
                            one ? "select BARTID, BESTELLT from BST_OFF where BESTELLT > ? and BARTID = ?"
                                : "select BARTID, BESTELLT from BST_OFF where BESTELLT > ?",
                            params);
    return s;
}

StockRow makeRow(const DbRow &r, const QStringList &fieldIds, const Sources &s, std::optional<double> bestandAmOrt)
{
    StockRow row;
    row.lagId = r.value("LAG_ID").toInt();
    row.artId = r.value("ART_ID").toInt();
    row.bestand = bestandAmOrt ? *bestandAmOrt : r.value("LAG_BESTAND").toDouble();
    row.mBestand = r.value("LAG_MBESTAND").toDouble();
    row.bestellt = s.bestellt.value(row.artId);
    row.image = statusImage(r.value("LAG_BESTAND").toDouble(), row.mBestand, row.bestellt);
    for (const QString &field : fieldIds) {
        if (field == "LAG_BESTAND") {
            row.cells << numberText(row.bestand);
        } else if (field == "LAG_MBESTAND") {
            row.cells << numberText(row.mBestand);
        } else if (field == "LAGERORT") {
            row.cells << s.lagerort.value(row.lagId);
        } else if (field == "RESERVIERT") {
            row.cells << (s.reserviert.contains(row.artId) ? numberText(s.reserviert.value(row.artId)) : QString());
        } else if (field == "BESTELLT") {
            row.cells << (row.bestellt > 0 ? numberText(row.bestellt) : QString());
        } else if (field == "ART_PREISEINHEIT" || field == "ART_PREIS") {
            const QVariant v = r.value(field);
            row.cells << (v.isNull() ? QString() : numberText(v.toDouble()));
        } else {
            row.cells << r.value(field).toString();
        }
    }
    return row;
}

// The columns of the stock view a list reads: the keys and quantities, and the layout's fields
// that are columns of the view, as the database's catalogue names them. Only those names reach
// the statement; a long note the layout does not show is never fetched.
QString viewColumns(Db &db, const QStringList &fields)
{
    QStringList columns{"LAG_ID", "ART_ID", "LAG_BESTAND", "LAG_MBESTAND"};
    for (const DbRow &r : db.rows("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ?",
                                  {QStringLiteral("LAGARTATP")})) {
        const QString column = r.at(0).toString().toUpper();
        if (fields.contains(column) && !columns.contains(column))
            columns << column;
    }
    return columns.join(", ");
}

QStringList upper(const QStringList &fieldIds)
{
    QStringList result;
    for (const QString &f : fieldIds)
        result << f.toUpper();
    return result;
}

} // namespace

QHash<int, QString> locationTexts(Db &db, std::optional<int> lagId)
{
    QHash<int, QStringList> names;
    const QString sql = "select s.Las_LagId, o.Lao_Bezeichnung from LasDaten s "
                        "left outer join LaoDaten o on o.Lao_Id = s.Las_LaoId where s.Las_LagId "
                        + QString(lagId ? "= ?" : "is not null") + " order by s.Las_LagId, s.Las_Id";
    for (const DbRow &r : db.rows(sql, lagId ? QVariantList{*lagId} : QVariantList{}))
        names[r.at(0).toInt()] << r.at(1).toString();
    QHash<int, QString> result;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        result.insert(it.key(), it.value().join(QStringLiteral(", ")));
    return result;
}

int statusImage(double bestand, double mBestand, double bestellt)
{
    if (bestand >= mBestand)
        return mBestand <= 0 ? 91 : 90;
    return bestand + bestellt >= mBestand && bestellt > 0 ? 48 : 88;
}

bool ensureStandardLocation(Db &db)
{
    return db.retrying([](Tx &tx) {
        if (tx.value("select count(*) from LaoDaten").toInt() > 0)
            return false;
        tx.insert("LaoDaten", {"Lao_Id", "Lao_Bezeichnung"}, {tx.nextId("LaoDaten"), QStringLiteral("Standard")});
        return true;
    });
}

QList<LocationNode> loadTree(Db &db, int konFilter)
{
    QList<LocationNode> tree;
    QHash<int, qsizetype> index;
    for (const DbRow &r : db.rows("select Lao_Id, Lao_Bezeichnung from LaoDaten order by Lao_Bezeichnung, Lao_Id")) {
        index.insert(r.at(0).toInt(), tree.size());
        tree << LocationNode{r.at(0).toInt(), r.at(1).toString(), {}};
    }
    QStringList where;
    QVariantList params;
    addSupplierCondition(konFilter, "a.Art_KonId", where, params);
    const DbRows types = db.rows("select distinct s.Las_LaoId, t.Atp_Id, t.Atp_Bezeichnung, t.Atp_Icon "
                                 "from LasDaten s "
                                 "join LagDaten g on g.Lag_Id = s.Las_LagId "
                                 "join ArtDaten a on a.Art_Id = g.Lag_ArtId "
                                 "left join AtpDaten t on t.Atp_Id = a.Art_AtpId"
                                     + whereClause(where),
                                 params);
    for (const DbRow &r : types) {
        const auto at = index.constFind(r.at(0).toInt());
        if (at == index.cend())
            continue;
        const bool unbekannt = r.at(1).isNull();
        tree[*at].types << TypeNode{unbekannt ? UnbekannterTyp : r.at(1).toInt(),
                                    unbekannt ? QStringLiteral("unbekannter Typ") : r.at(2).toString(),
                                    unbekannt ? 0 : r.at(3).toInt()};
    }
    for (LocationNode &node : tree) {
        std::sort(node.types.begin(), node.types.end(),
                  [](const TypeNode &a, const TypeNode &b) { return a.text.localeAwareCompare(b.text) < 0; });
    }
    return tree;
}

QList<Supplier> loadSuppliers(Db &db)
{
    // The articles counted per supplier id first, then the few companies joined: joining every
    // article to its company before grouping by name costs the server a sort of every article.
    QList<Supplier> result{{QStringLiteral("* alle Lieferanten"), AlleLieferanten}};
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
    if (sel.typFilter != 0 && sel.ortFilter == 0)
        return {};
    const QStringList fields = upper(fieldIds);
    QStringList where;
    QVariantList params;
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
    const Sources sources = readSources(db, fields);
    QHash<int, double> amOrt;
    if (sel.typFilter != 0) {
        amOrt = quantities(db, "select Las_LagId, sum(coalesce(Las_Bestand, 0)) from LasDaten "
                               "where Las_LaoId = ? group by Las_LagId",
                           {sel.ortFilter});
    }
    QList<StockRow> result;
    for (const DbRow &r :
         db.rows("select " + viewColumns(db, fields) + " from LAGARTATP" + whereClause(where) + " order by Lag_Id", params)) {
        std::optional<double> bestandAmOrt;
        if (sel.typFilter != 0)
            bestandAmOrt = amOrt.value(r.value("LAG_ID").toInt());
        result << makeRow(r, fields, sources, bestandAmOrt);
    }
    return result;
}

QHash<int, StockRow> loadRowsById(Db &db, const QStringList &fieldIds)
{
    QHash<int, StockRow> result;
    for (StockRow &r : loadRows(db, fieldIds, Selection{}))
        result.insert(r.lagId, std::move(r));
    return result;
}

std::optional<StockRow> loadRow(Db &db, const QStringList &fieldIds, int lagId)
{
    const QStringList fields = upper(fieldIds);
    const auto r = db.row("select " + viewColumns(db, fields) + " from LAGARTATP where Lag_Id = ?", {lagId});
    if (!r)
        return std::nullopt;
    const std::pair<int, int> item{lagId, r->value("ART_ID").toInt()};
    return makeRow(*r, fields, readSources(db, fields, item), std::nullopt);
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

bool hasSpareParts(Db &db, int artId)
{
    return db.value("select count(*) from ErsDaten where Ers_ArtId = ?", {artId}).toInt() > 0;
}

bool deleteStockItem(Db &db, int lagId, int artId)
{
    return db.retrying([lagId, artId](Tx &tx) {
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
                cells << FmtSettings.toString(FmtSettings.toDouble(cell.trimmed()), 'f', 2) + u'~';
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
