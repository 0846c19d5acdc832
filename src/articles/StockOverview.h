#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

class Db;
class DbRow;
using DbRows = QList<DbRow>;
class StringGrid;
class TDBArt;

// The data of the stock overview: the tree of storage locations with the article types
// stocked there, the listed stock items with their cells and status, the supplier choice,
// and the operations on one stock item. Each list is read with one query per source.
namespace StockOverview {

// The supplier choice: every stock item, the items whose article has no supplier, or the
// items of one supplier (its Kon_Id).
constexpr int AlleLieferanten = 0;
constexpr int OhneLieferant = -1;
// The type filter of the articles without type below a location.
constexpr int UnbekannterTyp = -1;

// The status image of a row: 91 no minimum set, 90 stock sufficient, 48 shortage covered
// by open orders, 88 shortage to be ordered.
int statusImage(double bestand, double mBestand, double bestellt);
// What each of those images says.
QHash<int, QString> statusImageNames();

// The storage-location text of every stock item with location rows, or of the one item
// lagId: the names of its locations in the order of its rows, joined by ", ", as the view
// LAO_TXT gives it. Read as plain rows: the view's text aggregation costs seconds on a large
// store.
QHash<int, QString> locationTexts(Db &db, std::optional<int> lagId = std::nullopt);
// The same for the stock items lagIds.
QHash<int, QString> locationTexts(Db &db, const QList<int> &lagIds);

// A database without storage locations gets the location "Standard"; true when it was
// added.
bool ensureStandardLocation(Db &db);

struct TypeNode
{
    int atpId = 0; // UnbekannterTyp for the articles without type
    QString text;
    int icon = 0;  // the type's Atp_Icon; 0 for "unbekannter Typ"
};
struct LocationNode
{
    int laoId = 0;
    QString text;
    // Whether a stock item of the supplier choice has a location row there, so that the node
    // has type nodes to show when it is opened.
    bool hasTypes = false;
};
// The first level of the tree: every storage location, sorted by name. Its types are read
// when a location is opened, so that opening the window does not grow with the stock.
QList<LocationNode> loadLocations(Db &db, int konFilter);
// The types of the stock items of the supplier choice that have a location row at the
// location, sorted by text.
QList<TypeNode> loadTypes(Db &db, int laoId, int konFilter);

struct Supplier
{
    QString text;
    int konId = 0;
};
// The choice of every supplier, which needs no counting.
Supplier allSuppliers();
// "* alle Lieferanten", one entry per supplier of an article with its article count, and
// "* ohne Lieferantenangabe" with the count of articles without supplier.
QList<Supplier> loadSuppliers(Db &db);

struct StockRow
{
    int lagId = 0;
    int artId = 0;
    double bestand = 0;  // the total, or below a type node the stock at that location
    double mBestand = 0;
    double bestellt = 0;
    int image = 0;
    QStringList cells;   // one per field id, as the grid shows it
};
// What the grid lists: typFilter 0, an Atp_Id or UnbekannterTyp; ortFilter 0 or a Lao_Id.
// A type filter lists only the items with a location row at ortFilter, and shows their
// stock there; a location filter alone lists the items with a row there, with their total.
struct Selection
{
    int konFilter = AlleLieferanten;
    int typFilter = 0;
    int ortFilter = 0;
};
QList<StockRow> loadRows(Db &db, const QStringList &fieldIds, const Selection &sel);

// The rows of a selection in portions, in the order the list first shows them: by article
// name as the database orders it (the order of its index), then by the second sort field and by
// Lag_Id. Stock items whose article is gone are not among them (see countRows). A portion holds every item of its last name, and
// the next one goes on after that name rather than at a row number, so that rows with the same
// name are never split, and an item another workstation adds or removes in between neither
// doubles nor drops a row. Below a location, or when the list starts with another field, the
// server has no such order to walk: the first portion then holds every row, by Lag_Id, for the
// list to sort.
class RowReader
{
public:
    RowReader(Db &db, const QStringList &fieldIds, const Selection &sel, const QStringList &sortFields);
    // The next rows, about `count` (more when the last name has more items; a large count
    // brings every row left); empty when every row has been read.
    QList<StockRow> next(int count);
    // Every row left, read on the connection `db`: a copy of the reader goes on in the
    // background where the window's reader stopped.
    QList<StockRow> rest(Db &db);
    // Whether the rows come in the order of the sort fields.
    bool ordered() const { return !m_sortFields.isEmpty(); }
    // Whether every row has been read.
    bool done() const { return m_done; }

private:
    Db *m_db;
    QStringList m_fields;
    Selection m_sel;
    QStringList m_sortFields;
    QString m_columns;
    QStringList m_where;
    QVariantList m_params;
    // Stock items with the location texts of those that have location rows.
    struct Items
    {
        DbRows rows;
        QHash<int, QString> lagerorte;
    };
    // The stock items of the articles, ordered by name, after a condition on the name; with
    // `reservierungen` each with its article's reserved quantity.
    Items read(const QString &condition, const QVariantList &values, std::optional<int> count, bool reservierungen);
    // Every stock item after a condition on the name, unordered.
    Items readRest(const QString &condition, const QVariantList &values);
    // The items of a statement with their location rows joined to the item's key `lagId`.
    Items fetch(const QString &columns, const QString &from, const QString &lagId, const QString &where,
                const QVariantList &params);
    void sortByName(DbRows &rows) const;

    QString m_artikelColumns;
    QString m_typColumns;
    std::optional<QHash<int, double>> m_amOrt;
    // The open orders, read with the first portion, and every reservation, read with the first
    // portion that does not look up its own.
    std::optional<QHash<int, double>> m_bestellt;
    std::optional<QHash<int, double>> m_reserviert;
    // The name of the last portion's articles; none before the first portion.
    std::optional<QVariant> m_last;
    bool m_done = false;
};
// What a list read in portions needs besides its portions: the number of stock items of the
// selection, for the caption, and those whose article is gone, which have no name and so stand
// first in the list. Both take a pass over every stock item, which the first rows do not wait for.
struct SelectionCount
{
    int total = 0;
    QList<StockRow> ohneArtikel;
};
SelectionCount countRows(Db &db, const QStringList &fieldIds, const Selection &sel);
// The rows of the stock items lagIds with their total stock, by Lag_Id: what a refresh of the
// listed rows reads, a few statements for all of them.
QHash<int, StockRow> loadRowsById(Db &db, const QStringList &fieldIds, const QList<int> &lagIds);
// One stock item's row with its total stock; none when it is gone.
std::optional<StockRow> loadRow(Db &db, const QStringList &fieldIds, int lagId);

// The fields that are shown as right-aligned numbers with 2 decimals.
bool isNumberField(const QString &fieldId);
// The prices among them, shown as money in the user's currency format ("1.234,50 €").
bool isMoneyField(const QString &fieldId);

// The stock item of an article: the existing one, or a new one. The article row is locked
// while it is looked for and inserted, so that two workstations never create two.
struct NewItem
{
    int lagId = 0;
    bool neu = false;
};
NewItem createStockItem(Db &db, int artId);

// A node of the tree below a location: the location and the type (UnbekannterTyp for the
// articles without type) under which a stock item is listed.
struct TreePlace
{
    int laoId = 0;
    int atpId = 0;
    bool operator==(const TreePlace &) const = default;
};
// Every place in the tree where the stock item is listed, one per location row, in the order
// of the location rows.
QList<TreePlace> placesOf(Db &db, int lagId);

// Clears the stock and reservation marks of the article's work-order spare parts and
// deletes the stock item, in one transaction. False when the item was gone.
bool deleteStockItem(Db &db, int lagId, int artId);
// Whether work-order spare parts of the article exist (the question before deleting).
bool hasSpareParts(Db &db, int artId);

// One unit of the article into its supplier's open order.
struct OrderOutcome
{
    enum Kind { NotFound, NoSupplier, Ordered } kind = NotFound;
    bool neu = false;
    QString bezeichnung;
    QString firma;
};
OrderOutcome orderArticle(Db &db, TDBArt &module, int artId);

// The export file name with ".xlsx" appended unless it holds ".xlsx" in any letter case.
QString exportFileName(const QString &name);
// The description of the column filters a printout carries: "caption [condition], " for every
// column whose condition lets not every row pass; "keiner" while the filter is off.
QString filterDescription(const QList<std::pair<QString, QString>> &captionsAndConditions, bool active);

// The hand-over of the listed rows to the stock printouts: row 0 the captions in columns 1 to
// n, every further row the Lag_Id in column 0 and the cells, where a filled cell of a number
// field is written with thousands separators and 2 decimals followed by "~".
struct PrintRow
{
    int lagId = 0;
    QStringList cells;
};
void fillPrintGrid(StringGrid &sg, const QStringList &captions, const QStringList &fieldIds,
                   const QList<PrintRow> &rows);
// The selection text the printouts append to their titles: in tree mode the tree title, with
// " / Lieferant: " and the supplier when one is chosen, else " / " and the first entry's text;
// in list mode the supplier box's text alone.
QString printTitle(bool treeMode, const QString &treeTitle, int supplierIndex, const QString &supplierText);

// System parameter 58: 1 opens the overview as a list without locations.
bool startsInListMode(const QVariant &parameter58);

} // namespace StockOverview

// The quantities of articles that are still to come or to go, summed per article: reserved by
// work-order spare parts and not yet taken from stock, and on order and not yet delivered (of
// every order not marked delivered, also orders still being put together, so that nobody
// orders the same parts twice; a line delivered in full or beyond adds nothing). A quantity
// past its range counts as none (ValueRanges), as everywhere the program sums stored
// quantities. Each gives the articles whose quantity is above `above`, or the one article
// `artId`.
namespace ArticleQuantities {

QHash<int, double> reserviert(Db &db, double above, std::optional<int> artId = std::nullopt);
QHash<int, double> bestellt(Db &db, double above, std::optional<int> artId = std::nullopt);

} // namespace ArticleQuantities
