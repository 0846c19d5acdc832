#pragma once

#include "CachedDataset.h"
#include "RowLocks.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <optional>

// What one stock booking did.
struct BookingResult
{
    bool booked = false;        // false: the location row (or its stock item or location) does not exist
    double bestand = 0;         // the location's stock after the booking
    QList<int> servedOrders;    // work orders whose reservations the booking served, in order
};

// The supplier's open purchase order that ArtBestellen used.
struct OrderResult
{
    int bstId = 0;
    bool neu = false; // the order was created by this call
};

// The articles data module: articles, equipment items, article categories, stock items
// and purchase orders, with the shared operations on them: stock booking, adding an
// article to a supplier's open order, the long MSR numbers, and the articles in use.
class TDBArt : public QObject
{
    Q_OBJECT
public:
    // Opens categories and the purchase orders not yet delivered. Articles, stock items,
    // equipment items and their long MSR numbers grow with the site: their datasets open
    // empty, and a window opens them on the rows it shows. Order lines are opened by
    // their users.
    explicit TDBArt(Db &db, QObject *parent = nullptr);
    ~TDBArt() override;

    // Books `anzahl` (positive into stock, negative out of it) on the location row
    // `lasId` for work order `walId` (below 1: none) with the journal text `bText`.
    // A booking into stock first serves open reservations of other work orders, each
    // journaled as taken out for its order. One transaction, run again when another
    // workstation got there first; throws DbError and changes nothing when the database
    // refuses, or when the quantity is 0 or no number.
    BookingResult LagBuchen(double anzahl, int lasId, int walId, const QString &bText);
    // The same inside the caller's transaction (which the caller runs with Db::retrying);
    // the module's datasets are left as they are.
    static BookingResult LagBuchen(Tx &tx, double anzahl, int lasId, int walId, const QString &bText);

    // Moves stock from the location row `vonLasId` to `nachLasId` of the same stock item:
    // `anzahl` of it, or without a quantity all of it, and the emptied source row is then
    // removed, the parts that work orders hold from it recorded at the target
    // (moveHoldings). The stock moved in first serves open reservations; the target's
    // journal row carries the quantity both in and out, "Umgebucht von" the source. One
    // transaction; booked is false when either row is gone. Throws DbError for rows of
    // two stock items, and for a quantity of 0 or below or beyond what the source holds.
    BookingResult LagUmBuchen(int vonLasId, int nachLasId, std::optional<double> anzahl = std::nullopt);
    static BookingResult LagUmBuchen(Tx &tx, int vonLasId, int nachLasId,
                                     std::optional<double> anzahl = std::nullopt);

    // The rows a booking on the stock item `lagId` locks, in the lock order: the item, all its
    // locations, and the open reservations of its article that stock booked in serves. A
    // transaction that books after writing rows later in the order takes them first.
    static RowLocks bookingLocks(Tx &tx, int lagId);

    // The journal keeps, per work order and location row, the net quantity the order took
    // from there: what it can give back to that location. When the row goes, these
    // holdings are recorded at the row `nachLasId` of the same stock item, so that every
    // part an order gives back still lands somewhere: each order's rows at the old
    // location stay as they were and are closed by a row in, and its row at the target
    // grows by what it held. Only the order `walId` when above 0. The caller holds the
    // stock item's lock; the old row may be gone already.
    static void moveHoldings(Tx &tx, int vonLasId, int nachLasId, int walId = 0);
    // The item's first location row by location name; none when it has no other than
    // `ausserLasId`.
    static std::optional<int> firstLocation(Tx &tx, int lagId, int ausserLasId = 0);
    // The journal text of what a work order takes from stock: "Wartung " and its reference.
    static QString withdrawalText(Tx &tx, int walId);

    // Adds `anz` of article `artId` to the open order of supplier `konId`, creating the
    // order when there is none; `artId` 0 or below only finds or creates the order. One
    // transaction; throws DbError and changes nothing when the database refuses, or when
    // the supplier or the article no longer exists.
    OrderResult ArtBestellen(int konId, int artId, double anz);
    static OrderResult ArtBestellen(Tx &tx, int konId, int artId, double anz);

    // Brings the long MSR number of every equipment item up to date and returns how
    // many were written. One transaction.
    int RefreshLBenadr();

    // Reads anew which of the given articles equipment items, parts lists, work-order spare
    // parts, stock items or planned spare parts of tasks refer to: the articles a window
    // shows, not the whole register. What was read for other articles stays.
    void LadeDelArt(const QList<int> &artIds);
    // The condition that the article of alias `a` is in use, for statements that read the
    // mark together with the articles they list.
    static QString verwendetSql();
    // Keeps a mark read by such a statement, as LadeDelArt would have read it.
    void VerwendungMerken(int artId, bool verwendet);
    const QSet<int> &LBArt() const { return m_lbArt; }
    // 1 when LadeDelArt found the article in use, otherwise -1.
    int ArtVerwendet(int artId) const;
    // The references to one article per table, as "Arl=2;Ers=1;".
    QString LadeDelArtId(int artId);

    // IBQAgr on one equipment item; true when it exists (it is then the current row).
    bool openItem(int agrId);
    // IBQAgr on the items directly below parentId, by id.
    void openChildrenOf(int parentId);
    // IBQLbn on the long MSR number of one item; true when it has one.
    bool openLongNumber(int agrId);

    // Positions IBQBst on the order, loading it when it is not among the rows held
    // (delivered orders are not loaded at start). False when there is no such order.
    bool locateOrder(int bstId);

    CachedDataset IBQArt; // a failed save reaches the caller as DbError
    CachedDataset IBQAgr;
    CachedDataset IBQLka;
    CachedDataset IBQLag;
    CachedDataset IBQBst;
    CachedDataset IBQBat;
    CachedDataset IBQLbn; // read only
    // Equipment items with their parent and MSR number, and their count for the title of
    // the tree; both read only and opened by their users.
    CachedDataset IBQLeb;
    CachedDataset IBQAnzAgr;

private:
    void saveLagRow(const QVariant &lagId);
    QVariant stockItemOf(int lasId);
    void reloadLag(const QVariant &lagId);
    void reloadOrders(const OrderResult &result, int artId);

    Db &m_db;
    QSet<int> m_lbArt;
};

extern TDBArt *DBArt;
