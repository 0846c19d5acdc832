#include "DmArtDb.h"

#include "Clock.h"
#include "NumberFormat.h"
#include "Paths.h"
#include "SqlInList.h"
#include "TextFile.h"
#include "ValueRanges.h"
#include "VarGlobal.h"

#include <QDir>
#include <QHash>

#include <cmath>
#include <limits>
#include <optional>

TDBArt *DBArt = nullptr;

namespace {

// Quantities are doubles with at most a few decimals; sums of them are compared with
// this tolerance so that 0.1 + 0.2 serves a reservation of 0.3.
constexpr double Epsilon = 1e-9;
constexpr int MaxAncestors = 100;
constexpr int LbnLength = 80;

const QString BstSelect = QStringLiteral("select * from BstDaten");
// Delivered orders pile up over the years; the ones still in work are those the
// windows edit. An order without status is open.
constexpr int BstGeliefert = 3;
const QString BstInWork = QStringLiteral(" where (Bst_Status is null or Bst_Status < ?)");

TableSpec bstSpec()
{
    TableSpec spec = TableSpec::withProcedure("BstDaten", "Bst_Id", BstSelect + BstInWork, "BST_NEU");
    spec.selectParams = {BstGeliefert};
    return spec;
}

TableSpec artSpec()
{
    TableSpec spec = TableSpec::withProcedure("ArtDaten", "Art_Id", TableSpec::noRows("ArtDaten", "Art_Id"),
                                              "ART_NEU", "Art_Bezeichnung");
    spec.onNewRow = [](CachedDataset &ds) { ds.setValue("Art_StkEinheit", 1); };
    // The article windows show the server's own words for a refused article.
    spec.reportErrorsToCaller = true;
    return spec;
}

struct Location
{
    int lasId = 0;
    int lagId = 0;
    QVariant artId;
    double bestand = 0;
    QString lagerort;
};

// The stock item of location rows, locked until commit: every booking on the item's
// locations goes through it, so that they follow each other and each computes the
// stock and the total from committed values. Empty when a row is gone or the rows
// belong to different items.
std::optional<int> lockStockItem(Tx &tx, std::initializer_list<int> lasIds)
{
    std::optional<int> lagId;
    for (const int lasId : lasIds) {
        const QVariant lag = tx.value("select Las_LagId from LasDaten where Las_Id = ?", {lasId});
        if (lag.isNull() || (lagId && *lagId != lag.toInt()))
            return std::nullopt;
        lagId = lag.toInt();
    }
    if (!lagId || !tx.row("select Lag_Id from LagDaten where Lag_Id = ? with lock", {*lagId}))
        return std::nullopt;
    return lagId;
}

// Locks the location row; its stock item must be locked already. A stock past its range
// (an import's) counts as none.
std::optional<Location> loadLocation(Tx &tx, int lasId)
{
    const auto las =
        tx.row("select Las_LagId, Las_LaoId, Las_Bestand from LasDaten where Las_Id = ? with lock", {lasId});
    if (!las)
        return std::nullopt;
    const auto lag = tx.row("select Lag_ArtId from LagDaten where Lag_Id = ?", {las->value("Las_LagId")});
    const auto lao = tx.row("select Lao_Bezeichnung from LaoDaten where Lao_Id = ?", {las->value("Las_LaoId")});
    if (!lag || !lao)
        return std::nullopt;
    return Location{lasId, las->value("Las_LagId").toInt(), lag->value("Lag_ArtId"),
                    ValueRanges::gespeichert("Las_Bestand", las->value("Las_Bestand")).toDouble(),
                    lao->value("Lao_Bezeichnung").toString()};
}

void insertJournal(Tx &tx, const Location &loc, int walId, double ein, double aus, const QString &text,
                   const QDateTime &now)
{
    tx.exec("insert into LLIDaten (LLI_Id, LLI_LagId, LLI_WalId, LLI_LasId, LLI_AnzEin, LLI_AnzAus, LLI_Datum, "
            "LLi_Lagerort, LLi_Text) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {tx.nextId("LLIDaten"), loc.lagId, walId, loc.lasId, ein, aus, now, loc.lagerort, text});
}

// A work order has one journal row per location holding the net quantity it took from
// there; bookings without a work order get a row each.
void journal(Tx &tx, const Location &loc, double anzahl, int walId, const QString &text, bool umBuchen,
             const QDateTime &now)
{
    if (walId >= 1) {
        const auto row = tx.row("select first 1 LLI_Id, LLI_AnzAus from LLIDaten "
                                "where LLI_LasId = ? and LLI_WalId = ? order by LLI_Id",
                                {loc.lasId, walId});
        if (row) {
            const double aus = row->value("LLI_AnzAus").toDouble();
            if (anzahl > 0 && qAbs(anzahl - aus) < Epsilon)
                tx.exec("delete from LLIDaten where LLI_Id = ?", {row->value("LLI_Id")});
            else
                tx.exec("update LLIDaten set LLI_AnzAus = ?, LLI_Datum = ? where LLI_Id = ?",
                        {aus - anzahl, now, row->value("LLI_Id")});
            return;
        }
    }
    const double ein = umBuchen ? anzahl : (anzahl >= 0 ? anzahl : 0.0);
    const double aus = umBuchen ? anzahl : (anzahl >= 0 ? 0.0 : -anzahl);
    insertJournal(tx, loc, walId, ein, aus, text, now);
}

// A booked quantity, in or out, is one a person can mean: its size lies in the range of
// quantities, and what the location then holds stays within what its column shows.
void checkQuantity(double anzahl)
{
    const QString refusal = ValueRanges::menge().refusal(std::abs(anzahl));
    if (!refusal.isEmpty())
        throw DbError(refusal);
}

void checkStock(double bestand)
{
    // Whether a booking may leave a location short is the caller's rule; what it leaves
    // is never a rest its field shows as 0.
    if (const QString refusal =
            ValueRanges::restRefusal(ValueRanges::bestand(QStringLiteral("Bestand")), std::abs(bestand));
        !refusal.isEmpty())
        throw DbError(refusal);
}

struct Served
{
    int walId;
    double anzahl;
};

// Serves the open reservations of other work orders, lowest work order first, from the
// quantity `c`; returns what each order received.
QList<Served> serveReservations(Tx &tx, const Location &loc, int walId, double &c)
{
    QList<Served> served;
    const DbRows reservations =
        tx.rows("select Ers_Id, Ers_WalId, Ers_Anzahl, Ers_Lager, Ers_Reserviert from ErsDaten "
                "where Ers_ArtId = ? and Ers_WalId <> ? and Ers_Reserviert > ? order by Ers_WalId, Ers_Id with lock",
                {loc.artId, walId, 0});
    for (const DbRow &ers : reservations) {
        if (c <= Epsilon)
            break;
        const auto stored = [&](const char *column) {
            return ValueRanges::gespeichert(QLatin1String(column), ers.value(QLatin1String(column))).toDouble();
        };
        const double r = stored("Ers_Reserviert");
        double lager;
        double reserviert;
        double taken;
        if (c >= r - Epsilon) {
            lager = stored("Ers_Anzahl");
            reserviert = 0;
            taken = r;
        } else {
            lager = stored("Ers_Lager") + c;
            reserviert = r - c;
            taken = c;
        }
        c = qMax(0.0, c - taken);
        tx.exec("update ErsDaten set Ers_Lager = ?, Ers_Reserviert = ? where Ers_Id = ?",
                {lager, reserviert, ers.value("Ers_Id")});
        served << Served{ers.value("Ers_WalId").toInt(), taken};
    }
    return served;
}

// The file of the user's greeting in the data root's profiles folder; both folder and
// file were named on Windows, where case does not count.
QString greetingFile()
{
    if (PfadDB.isEmpty())
        return {};
    const QDir profiles(subFolder(PfadDB, QStringLiteral("Profiles")));
    const QString name = AktPerNr + QStringLiteral("BstGruss.Ini");
    for (const QString &entry : profiles.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return profiles.filePath(entry);
    return {};
}

QString greetingText()
{
    const QString file = greetingFile();
    const std::optional<QStringList> lines = file.isEmpty() ? std::nullopt : TextFile::readLines(file, SettingsFileLimits);
    if (!lines)
        return QStringList{QStringLiteral("Besten Dank für die prompte Erledigung der Bestellung."), QString(),
                           QStringLiteral("Freundliche Grüsse"), QString(), QString(), AktBenName}
            .join(u'\n');
    return lines->join(u'\n');
}

// "Vexa-" + the day + "-" + the first counter of the day (two digits at least) that no
// order has. The day's row in BnrDaten stays locked until the order is committed, so a
// second workstation drawing a number of the same day waits and then sees this one.
QString freeOrderNumber(Tx &tx, const QDate &day)
{
    tx.exec("update or insert into BnrDaten (Bnr_Tag) values (?) matching (Bnr_Tag)", {day});
    const QString prefix = QStringLiteral("Vexa-") + day.toString(QStringLiteral("yyyyMMdd")) + u'-';
    QSet<QString> taken;
    for (const DbRow &r : tx.rows("select Bst_Nummer from BstDaten where Bst_Nummer starting with ?", {prefix}))
        taken.insert(r.at(0).toString());
    for (int n = 1;; ++n) {
        const QString candidate = prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        if (!taken.contains(candidate))
            return candidate;
    }
}

// Books `anzahl` on the locked location: a booking in first serves the reservations of
// other work orders; returns the location's new stock and the orders served.
BookingResult bookOn(Tx &tx, const Location &loc, double anzahl, int walId, const QString &bText, bool umBuchen)
{
    BookingResult result;
    const QDateTime now = Clock::now();
    double c = loc.bestand + anzahl;
    checkStock(c);
    const QList<Served> served = anzahl >= 0 ? serveReservations(tx, loc, walId, c) : QList<Served>();
    tx.exec("update LasDaten set Las_Bestand = ? where Las_Id = ?", {c, loc.lasId});

    journal(tx, loc, anzahl, walId, bText, umBuchen, now);
    // What a reservation received leaves the stock for its work order: journaled under
    // that order, so that booking the part back later finds what was taken for it.
    for (const Served &s : served) {
        journal(tx, loc, -s.anzahl, s.walId, TDBArt::withdrawalText(tx, s.walId), false, now);
        result.servedOrders << s.walId;
    }
    result.booked = true;
    result.bestand = c;
    return result;
}

// The item's total is the sum of its locations, written after all of them were.
void updateTotal(Tx &tx, int lagId)
{
    // A location's stock past its range counts as none, as everywhere stored stock is reckoned with.
    QVariantList p;
    const QString bestand = ValueRanges::gezaehlt(QStringLiteral("Las_Bestand"), p);
    tx.exec("update LagDaten set Lag_Bestand = (select coalesce(sum(" + bestand + "), 0) from LasDaten "
            "where Las_LagId = ?) where Lag_Id = ?",
            p + QVariantList{lagId, lagId});
}

OrderResult addToOrder(Tx &tx, int konId, int artId, double anz)
{
    OrderResult result;
    // The supplier's row stays locked until the order is committed: a second workstation
    // ordering from the same supplier waits, then finds the order made here.
    const auto supplier = tx.row("select Kon_Knr from KonDaten where Kon_Id = ? with lock", {konId});
    if (!supplier)
        throw DbError::deletedMeanwhile(QStringLiteral("Der Lieferant"));
    // The article is locked after its supplier, so that it cannot go while its line is
    // written.
    std::optional<DbRow> art;
    if (artId > 0) {
        art = tx.row("select Art_Bezeichnung, Art_TechBez, Art_BstNummer, Art_Einheit, Art_StkEinheit, "
                     "Art_LZeit, Art_PreisEinheit from ArtDaten where Art_Id = ? with lock",
                     {artId});
        if (!art)
            throw DbError::deletedMeanwhile(QStringLiteral("Der Artikel"));
    }
    const QVariant open = tx.value("select first 1 Bst_Id from BstDaten where Bst_KonId = ? and Bst_Status = ? "
                                   "order by Bst_Id",
                                   {konId, 0});
    if (!open.isNull()) {
        result.bstId = open.toInt();
    } else {
        result.neu = true;
        const QDateTime now = Clock::now();
        const QString nummer = freeOrderNumber(tx, now.date());
        const QString knr = supplier->value("Kon_Knr").toString();
        result.bstId = tx.newId("BST_NEU").value("Id").toInt();
        tx.exec("insert into BstDaten (Bst_Id, Bst_Datum, Bst_Status, Bst_MitPreis, Bst_Knr, Bst_Info, Bst_Nummer, "
                "Bst_KonId, Bst_Bearbeiter, Bst_Liefertermin) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {result.bstId, now, 0, 0, knr, greetingText(), nummer, konId, AktBenName,
                 QStringLiteral("Sofort")});
    }
    if (!art)
        return result;
    const auto field = [&](const char *column) { return art->value(QString::fromLatin1(column)); };
    // What the article holds past a range (an import's) is none to take over.
    const auto stored = [&](const char *column) {
        return ValueRanges::gespeichert(QString::fromLatin1(column), field(column));
    };
    const double preis = stored("Art_PreisEinheit").toDouble();
    const QString bezeichnung =
        field("Art_Bezeichnung").toString() + QLatin1Char('\r') + field("Art_TechBez").toString();

    const auto line = tx.row("select first 1 Bat_Id, Bat_Anzahl from BatDaten where Bat_BstId = ? "
                             "and Bat_ArtId = ? order by Bat_Id with lock",
                             {result.bstId, artId});
    const double bisher = line ? ValueRanges::gespeichert("Bat_Anzahl", line->at(1)).toDouble() : 0;
    // A line never holds a quantity nobody can order, nor less than nothing, nor one its
    // field shows as 0; nor does it change by such a quantity.
    const ValueRange bereich = ValueRanges::bestellmenge();
    for (const double wert : {std::abs(anz), bisher + anz})
        if (const QString refusal = bereich.refusal(wert); !refusal.isEmpty())
            throw DbError(refusal);
    if (!line) {
        tx.exec("insert into BatDaten (Bat_Id, Bat_BstId, Bat_ArtId, Bat_Anzahl, Bat_ArtPreis, Bat_ArtBezeichnung, "
                "Bat_ArtBstNummer, Bat_ArtEinheit, Bat_StkEinheit, Bat_ArtLieferzeit) "
                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {tx.newId("BAT_NEU").value("Id"), result.bstId, artId, anz, preis, bezeichnung,
                 field("Art_BstNummer"), field("Art_Einheit"), stored("Art_StkEinheit"), field("Art_LZeit")});
    } else {
        tx.exec("update BatDaten set Bat_Anzahl = ?, Bat_ArtPreis = ?, "
                "Bat_ArtBezeichnung = ?, Bat_ArtBstNummer = ?, Bat_ArtEinheit = ?, Bat_StkEinheit = ?, "
                "Bat_ArtLieferzeit = ? where Bat_Id = ?",
                {bisher + anz, preis, bezeichnung, field("Art_BstNummer"), field("Art_Einheit"),
                 stored("Art_StkEinheit"), field("Art_LZeit"), line->at(0)});
    }
    return result;
}

} // namespace

TDBArt::TDBArt(Db &db, QObject *parent)
    : QObject(parent),
      IBQArt(db, artSpec()),
      IBQAgr(db, TableSpec::withProcedure("AgrDaten", "Agr_Id", TableSpec::noRows("AgrDaten", "Agr_Id"), "AGR_NEU",
                                          "Agr_Bezeichnung")),
      IBQLka(db, TableSpec::withProcedure("LkaDaten", "Lka_Id", "select * from LkaDaten", "LKA_NEU",
                                          "Lka_Bezeichnung")),
      IBQLag(db, TableSpec::withProcedure("LagDaten", "Lag_Id", TableSpec::noRows("LagDaten", "Lag_Id"), "LAG_NEU")),
      IBQBst(db, bstSpec()),
      IBQBat(db, TableSpec::withProcedure("BatDaten", "Bat_Id", "select * from BatDaten", "BAT_NEU")),
      IBQLbn(db, TableSpec::keyedByWindow("LbnDaten", "Lbn_Id", TableSpec::noRows("LbnDaten", "Lbn_Id"))),
      IBQLeb(db, TableSpec::readOnlyList("select Agr_Id, Agr_ParentId, Agr_BenAdr from AgrDaten")),
      IBQAnzAgr(db, TableSpec::readOnlyList("select count(Agr_Id) from AgrDaten")),
      m_db(db)
{
    IBQArt.open();
    IBQAgr.open();
    IBQLka.open();
    IBQLbn.open();
    IBQLag.open();
    IBQBst.open();
}

TDBArt::~TDBArt()
{
    if (DBArt == this)
        DBArt = nullptr;
}

BookingResult TDBArt::LagBuchen(double anzahl, int lasId, int walId, const QString &bText)
{
    const QVariant lagId = stockItemOf(lasId);
    saveLagRow(lagId);
    const BookingResult result = m_db.retrying([&](Tx &tx) { return LagBuchen(tx, anzahl, lasId, walId, bText); });
    if (result.booked)
        reloadLag(lagId);
    return result;
}

RowLocks TDBArt::bookingLocks(Tx &tx, int lagId)
{
    RowLocks locks;
    locks.add(QStringLiteral("LagDaten"), lagId);
    locks.addFound(tx, QStringLiteral("LasDaten"), QStringLiteral("select Las_Id from LasDaten where Las_LagId = ?"),
                   {lagId});
    locks.addFound(tx, QStringLiteral("ErsDaten"),
                   QStringLiteral("select e.Ers_Id from ErsDaten e join LagDaten l on l.Lag_ArtId = e.Ers_ArtId "
                                  "where l.Lag_Id = ? and e.Ers_Reserviert > ?"),
                   {lagId, 0});
    return locks;
}

BookingResult TDBArt::LagBuchen(Tx &tx, double anzahl, int lasId, int walId, const QString &bText)
{
    checkQuantity(anzahl);
    if (const QVariant lag = tx.value("select Las_LagId from LasDaten where Las_Id = ?", {lasId}); !lag.isNull())
        bookingLocks(tx, lag.toInt()).take(tx);
    const auto lagId = lockStockItem(tx, {lasId});
    const auto loc = lagId ? loadLocation(tx, lasId) : std::nullopt;
    if (!loc)
        return {};
    const BookingResult result = bookOn(tx, *loc, anzahl, walId, bText, false);
    updateTotal(tx, *lagId);
    return result;
}

BookingResult TDBArt::LagUmBuchen(int vonLasId, int nachLasId, std::optional<double> anzahl)
{
    const QVariant lagId = stockItemOf(vonLasId);
    saveLagRow(lagId);
    const BookingResult result =
        m_db.retrying([&](Tx &tx) { return LagUmBuchen(tx, vonLasId, nachLasId, anzahl); });
    if (result.booked)
        reloadLag(lagId);
    return result;
}

BookingResult TDBArt::LagUmBuchen(Tx &tx, int vonLasId, int nachLasId, std::optional<double> anzahl)
{
    if (vonLasId == nachLasId)
        return {};
    if (const QVariant lag = tx.value("select Las_LagId from LasDaten where Las_Id = ?", {vonLasId}); !lag.isNull())
        bookingLocks(tx, lag.toInt()).take(tx);
    const auto lagId = lockStockItem(tx, {vonLasId, nachLasId});
    if (!lagId) {
        const QVariant von = tx.value("select Las_LagId from LasDaten where Las_Id = ?", {vonLasId});
        const QVariant nach = tx.value("select Las_LagId from LasDaten where Las_Id = ?", {nachLasId});
        if (!von.isNull() && !nach.isNull() && von != nach)
            throw DbError(QStringLiteral("Umbuchen geht nur zwischen Lagerorten desselben Lagerartikels."));
        return {};
    }
    // Both rows in the order of their ids, as every move locks them.
    const auto first = loadLocation(tx, std::min(vonLasId, nachLasId));
    const auto second = loadLocation(tx, std::max(vonLasId, nachLasId));
    if (!first || !second)
        return {};
    const Location &von = vonLasId < nachLasId ? *first : *second;
    const Location &nach = vonLasId < nachLasId ? *second : *first;

    // The source's stock as read under the lock: a move never takes more than is there, and
    // never a quantity that would move stock the other way.
    const double menge = anzahl.value_or(von.bestand);
    checkQuantity(menge);
    if (menge < 0 || menge > von.bestand + Epsilon)
        throw DbError(QStringLiteral("Am Lagerort \"%1\" liegen %2; %3 können nicht umgebucht werden.")
                          .arg(von.lagerort, formatZahl(von.bestand), formatZahl(menge)));
    if (anzahl) {
        tx.exec("update LasDaten set Las_Bestand = ? where Las_Id = ?", {von.bestand - menge, vonLasId});
    } else {
        moveHoldings(tx, vonLasId, nachLasId);
        tx.exec("delete from LasDaten where Las_Id = ?", {vonLasId});
    }
    const BookingResult result =
        bookOn(tx, nach, menge, -1, QStringLiteral("Umgebucht von \"%1\"").arg(von.lagerort), true);
    updateTotal(tx, *lagId);
    return result;
}

void TDBArt::moveHoldings(Tx &tx, int vonLasId, int nachLasId, int walId)
{
    const auto nach = loadLocation(tx, nachLasId);
    if (!nach)
        return;
    const QDateTime now = Clock::now();
    // Per work order (the one given, or every one), what it took from the old location and
    // has not given back.
    const int ersteWalId = walId > 0 ? walId : 1;
    const int letzteWalId = walId > 0 ? walId : std::numeric_limits<int>::max();
    QVariantList p;
    const QString aus = ValueRanges::gezaehlt(QStringLiteral("LLI_AnzAus"), p);
    const QString ein = ValueRanges::gezaehlt(QStringLiteral("LLI_AnzEin"), p);
    const DbRows holdings =
        tx.rows("select LLI_WalId, sum(coalesce(" + aus + ", 0) - coalesce(" + ein + ", 0)), max(LLi_Lagerort) "
                "from LLIDaten where LLI_LasId = ? and LLI_WalId between ? and ? group by LLI_WalId order by LLI_WalId",
                p + QVariantList{vonLasId, ersteWalId, letzteWalId});
    for (const DbRow &h : holdings) {
        const double held = h.at(1).toDouble();
        if (held <= Epsilon)
            continue;
        const Location von{vonLasId, nach->lagId, nach->artId, 0, h.at(2).toString()};
        insertJournal(tx, von, h.at(0).toInt(), held, 0, QStringLiteral("Umgebucht nach \"%1\"").arg(nach->lagerort),
                      now);
        journal(tx, *nach, -held, h.at(0).toInt(), QStringLiteral("Umgebucht von \"%1\"").arg(von.lagerort), false,
                now);
    }
}

std::optional<int> TDBArt::firstLocation(Tx &tx, int lagId, int ausserLasId)
{
    const QVariant lasId = tx.value("select first 1 Las_Id from LasDaten left outer join LaoDaten on Las_LaoId = Lao_Id "
                                    "where Las_LagId = ? and Las_Id <> ? order by Lao_Bezeichnung, Las_Id",
                                    {lagId, ausserLasId});
    return lasId.isNull() ? std::nullopt : std::optional<int>(lasId.toInt());
}

QString TDBArt::withdrawalText(Tx &tx, int walId)
{
    return QStringLiteral("Wartung ") +
           tx.value("select Wal_Referenz from WalDaten where Wal_Id = ?", {walId}).toString();
}

QVariant TDBArt::stockItemOf(int lasId)
{
    return m_db.value("select Las_LagId from LasDaten where Las_Id = ?", {lasId});
}

// The stock item editor keeps an edit of the item open while the user books; the
// booking saves it first, so that the item's row can then be read anew with its total.
void TDBArt::saveLagRow(const QVariant &lagId)
{
    if (IBQLag.isOpen() && !lagId.isNull() && IBQLag.locate("Lag_Id", lagId)
        && IBQLag.state() != CachedDataset::State::Browse)
        IBQLag.post();
}

void TDBArt::reloadLag(const QVariant &lagId)
{
    if (!IBQLag.isOpen() || IBQLag.hasPendingChanges())
        return;
    IBQLag.refresh();
    IBQLag.locate("Lag_Id", lagId);
}

OrderResult TDBArt::ArtBestellen(int konId, int artId, double anz)
{
    const OrderResult result = m_db.retrying([&](Tx &tx) { return ArtBestellen(tx, konId, artId, anz); });
    reloadOrders(result, artId);
    return result;
}

OrderResult TDBArt::ArtBestellen(Tx &tx, int konId, int artId, double anz)
{
    return addToOrder(tx, konId, artId, anz);
}

// The order dataset stands on a new order, as the order window expects when it adds its
// node; open order lines show the added line. Datasets holding unsaved edits are left
// as they are.
void TDBArt::reloadOrders(const OrderResult &result, int artId)
{
    if (IBQBst.isOpen() && !IBQBst.hasPendingChanges()) {
        IBQBst.refresh();
        if (result.neu)
            IBQBst.locate("Bst_Id", result.bstId);
    }
    if (artId > 0 && IBQBat.isOpen() && !IBQBat.hasPendingChanges())
        IBQBat.refresh();
}

bool TDBArt::openItem(int agrId)
{
    IBQAgr.open("select * from AgrDaten where Agr_Id = ?", {agrId});
    return !IBQAgr.isEmpty();
}

void TDBArt::openChildrenOf(int parentId)
{
    IBQAgr.open("select * from AgrDaten where Agr_ParentId = ? order by Agr_Id", {parentId});
}

bool TDBArt::openLongNumber(int agrId)
{
    IBQLbn.open("select * from LbnDaten where Lbn_Id = ?", {agrId});
    return !IBQLbn.isEmpty();
}

bool TDBArt::locateOrder(int bstId)
{
    if (IBQBst.isOpen() && IBQBst.locate("Bst_Id", bstId))
        return true;
    if (IBQBst.hasPendingChanges())
        return false;
    IBQBst.open(BstSelect + BstInWork + " or Bst_Id = ?", {BstGeliefert, bstId});
    return IBQBst.locate("Bst_Id", bstId);
}

int TDBArt::RefreshLBenadr()
{
    // Two workstations refreshing at once meet on the new rows; the later one runs again.
    const int written = m_db.retrying([&](Tx &tx) {
        tx.exec("insert into LbnDaten (Lbn_Id) select a.Agr_Id from AgrDaten a "
                "where not exists (select 1 from LbnDaten l where l.Lbn_Id = a.Agr_Id)");

        struct Item
        {
            int parent;
            QString benAdr;
            QString stored;
        };
        QHash<int, Item> items;
        QList<int> order;
        for (const DbRow &r : tx.rows("select a.Agr_Id, a.Agr_ParentId, a.Agr_BenAdr, l.Lbn_Bezeichnung "
                                      "from AgrDaten a join LbnDaten l on l.Lbn_Id = a.Agr_Id order by a.Agr_Id")) {
            const int id = r.at(0).toInt();
            items.insert(id, {r.at(1).toInt(), r.at(2).toString(), r.at(3).toString()});
            order << id;
        }

        int count = 0;
        for (const int id : order) {
            const Item &item = items[id];
            QString text = item.benAdr;
            // Two users moving items into each other's branches can leave a cycle of
            // parents: the walk ends where it would come round again.
            QSet<int> seen{id};
            int a = item.parent;
            for (int taken = 0; a > 0 && taken < MaxAncestors && !seen.contains(a); ++taken) {
                const auto it = items.constFind(a);
                if (it == items.constEnd())
                    break;
                seen.insert(a);
                text.prepend(it->benAdr);
                a = it->parent;
            }
            text.truncate(LbnLength);
            if (text != item.stored) {
                tx.exec("update LbnDaten set Lbn_Bezeichnung = ? where Lbn_Id = ?", {text, id});
                ++count;
            }
        }
        return count;
    });
    if (IBQLbn.isOpen())
        IBQLbn.refresh();
    else
        IBQLbn.open();
    return written;
}

void TDBArt::LadeDelArt(const QList<int> &artIds)
{
    // Each question is one look into an index per table, and only for the articles asked
    // about, instead of reading every spare part and parts list of the site.
    for (const int artId : artIds)
        m_lbArt.remove(artId);
    forIdPortions(artIds, [&](const QString &marks, const QVariantList &params) {
        for (const DbRow &r : m_db.rows("select a.Art_Id from ArtDaten a where a.Art_Id in (" + marks + ") and ("
                                            + verwendetSql() + ')',
                                        params))
            m_lbArt.insert(r.at(0).toInt());
    });
}

QString TDBArt::verwendetSql()
{
    return QStringLiteral("exists (select 1 from AgrDaten where Agr_ArtId = a.Art_Id)"
                          " or exists (select 1 from ArlDaten where Arl_ArtId = a.Art_Id)"
                          " or exists (select 1 from ErsDaten where Ers_ArtId = a.Art_Id)"
                          " or exists (select 1 from LagDaten where Lag_ArtId = a.Art_Id)"
                          " or exists (select 1 from WerDaten where Wer_ArtId = a.Art_Id)");
}

void TDBArt::VerwendungMerken(int artId, bool verwendet)
{
    if (verwendet)
        m_lbArt.insert(artId);
    else
        m_lbArt.remove(artId);
}

int TDBArt::ArtVerwendet(int artId) const
{
    return m_lbArt.contains(artId) ? 1 : -1;
}

QString TDBArt::LadeDelArtId(int artId)
{
    static const QStringList prefixes{"Agr", "Arl", "Ers", "Lag", "Wer"};
    QStringList counts;
    QVariantList params;
    for (const QString &p : prefixes) {
        counts << "(select count(*) from " + p + "Daten where " + p + "_ArtId = ?)";
        params << artId;
    }
    const auto row = m_db.row("select " + counts.join(", ") + " from rdb$database", params);
    QString result;
    for (int i = 0; i < prefixes.size(); ++i) {
        const int n = row->at(i).toInt();
        if (n > 0)
            result += prefixes[i] + u'=' + QString::number(n) + u';';
    }
    return result;
}
