/*
 * Prints four stock lists: the list as shown on the screen, the normal list with stock values, the
 * turnover of a period and the inventory list. The first takes its cells straight from
 * PrnLbDlg->SgDat; the normal and turnover lists take only the item ids from there and match them
 * with rows read from the database, so SgDat must be filled beforehand. The inventory list depends
 * on the database alone. In each list a PrintJob calls back to draw the page header, which also
 * sets Y to the first row; the rows then move Y down until the foot of the page forces a new one.
 * DruckFortschritt counts the rows for the progress display.
 */
#include "LagerDrucken.h"

#include "BackgroundRead.h"
#include "Db.h"
#include "PageStore.h"
#include "PrintJob.h"
#include "PrnLbDialog.h"
#include "PrnStandard.h"
#include "StockOverview.h"
#include "ValueRanges.h"
#include "VarGlobal.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>

namespace LagerDruck {

// Stock of zero or below counts as 0, so it does not lower the total: 3 pieces at 2.50 are worth
// 7.50, -3 pieces are worth 0.
double lagerwert(double bestand, double preisEinheit)
{
    return bestand > 0 ? bestand * preisEinheit : 0.0;
}

// The end is the midnight after the last day and is itself excluded, so bookings at any time of
// that day count. 1 to 31 March becomes 1 March 00:00 up to, but not including, 1 April 00:00.
std::pair<QDateTime, QDateTime> umschlagZeitraum(const QDate &von, const QDate &bis)
{
    return {QDateTime(von, QTime(0, 0)), QDateTime(bis.addDays(1), QTime(0, 0))};
}

// Shares `breite` among the columns in proportion to their widest text, captions included, and
// hands the scale back in `faktor`, from which the print size is chosen. Column 0 holds the item
// id and gets no width, so entry 0 of the result belongs to grid column 1.
QList<int> bildschirmSpalten(const StringGrid &sg, int breite, double &faktor)
{
    const PrnFont schrift{QStringLiteral("Arial"), 9, fsBold};
    // A column sized to its content on the screen: its widest text at 96 pixels per inch
    // and the cell's margins.
    QList<int> pixel;
    for (int c = 1; c < sg.columnCount(); ++c) {
        double breitest = 0;
        for (int r = 0; r < sg.rowCount(); ++r)
            breitest = std::max(breitest, PrintFonts::textWidth(schrift, sg.cell(c, r)));
        // Text widths come in tenths of a millimetre, 254 to the inch: a text 254 wide gives 96
        // pixels, 106 with the margins.
        pixel << int(std::ceil(breitest * 96 / 254)) + 10;
    }
    int summe = 0;
    for (int p : pixel)
        summe += p;
    // The 1 added keeps the division defined when there are no columns. With a width of 2600 and a
    // sum of 1299 the factor is 2.0, and a column of 106 pixels prints 212 wide. Cutting off the
    // fractions keeps the sum of the columns within the width.
    faktor = double(breite) / (summe + 1);
    QList<int> spalten;
    for (int p : pixel)
        spalten << int(p * faktor);
    return spalten;
}

// The fewer or narrower the columns, the larger the factor and the print. The limits themselves
// belong to the smaller size: exactly 2.0 gives 7, not 8.
int bildschirmSchrift(double faktor)
{
    if (faktor > 2.6)
        return 9;
    if (faktor > 2.0)
        return 8;
    if (faktor > 1.8)
        return 7;
    return 6;
}

// A '~' after the first character marks a cell to be right-aligned: "12,00~" prints as "12,00" on
// the right. The last character is what gets cut off, so the mark has to stand at the end. A lone
// "~" is kept as ordinary text.
BildschirmZelle bildschirmZelle(const QString &zelle)
{
    if (zelle.indexOf(u'~') > 0)
        return {zelle.left(zelle.size() - 1), true};
    return {zelle, false};
}

bool zeigtFortschritt(int anzArt)
{
    return anzArt > 1000;
}

} // namespace LagerDruck

namespace {

constexpr int Links = 0;
constexpr int Rechts = 1;
constexpr int Mitte = 2;
constexpr int FettUnterstrichen = fsBold | fsUnderline;

// One more row done; every tenth the event loop runs, so that the dialog's timer moves the bar.
void zeileGezaehlt()
{
    // The count is not reset here; it runs on from the value found.
    ++DruckFortschritt;
    if (DruckFortschritt % 10 == 0)
        BackgroundReads::turnEventsHoldingInput();
}

QString zahl(double wert)
{
    return FmtSettings.toString(wert, 'f', 2);
}

QString geld(double wert)
{
    return FmtSettings.toCurrencyString(wert, printCurrency(), 2);
}

// A null prints as empty text, such as the supplier of an item whose article is gone. Column names
// are asked for in capitals, although the queries spell them in mixed case.
QString text(const DbRow &row, const char *spalte)
{
    return row.value(QString::fromLatin1(spalte)).toString();
}

// The stock items handed over in SgDat, in their order.
QList<int> uebergebeneLagerartikel()
{
    QList<int> ids;
    const StringGrid &sg = PrnLbDlg->SgDat;
    // Row 0 holds the captions. A row whose first cell is not a positive number, such as an empty
    // one, is passed over.
    for (int r = 1; r < sg.rowCount(); ++r) {
        bool ok = false;
        const int id = sg.cell(0, r).trimmed().toInt(&ok);
        if (ok && id > 0)
            ids << id;
    }
    return ids;
}

// Each stock item handed over that `lager` holds, in their order, counted for the progress.
void jeLagerartikel(const QHash<int, DbRow> &lager, const std::function<void(int lagId, const DbRow &lag)> &zeile)
{
    for (int lagId : uebergebeneLagerartikel()) {
        // Counted before the lookup, so an item that is no longer in the database still moves the
        // progress on; it just prints no row.
        zeileGezaehlt();
        if (const auto lag = lager.constFind(lagId); lag != lager.cend())
            zeile(lagId, *lag);
    }
}

// Every stock item with its article and supplier, by Lag_Id: read once, matched per row.
QHash<int, DbRow> lagerartikel(Db &db)
{
    // The outer joins keep items without article or supplier. The hash has no order of its own;
    // the printed order comes from SgDat.
    QHash<int, DbRow> result;
    for (const DbRow &r :
         db.rows("select g.Lag_Id, g.Lag_Bestand, g.Lag_MBestand, a.Art_Bezeichnung, a.Art_TechBez, "
                 "a.Art_BstNummer, a.Art_Einheit, a.Art_PreisEinheit, k.Kon_Firma from LagDaten g "
                 "left outer join ArtDaten a on a.Art_Id = g.Lag_ArtId "
                 "left outer join KonDaten k on k.Kon_Id = a.Art_KonId"))
        result.insert(r.value("LAG_ID").toInt(), r);
    return result;
}

// The normal list and the turnover list: one layout, two kinds of quantity and value.
class FesteListe
{
public:
    enum Art { Normlager, Umschlag };

    // The header callback holds `this`, so the object must not be copied or moved. Y and m_summe
    // are initialised after m_job, so no header may be drawn before start().
    FesteListe(Art art, const QString &jobTitel, const QString &titel, const QString &filter)
        : m_art(art), m_titel(titel), m_filter(filter), m_job(1, jobTitel, [this] { kopf(); })
    {
    }

    void start() { m_job.start(); }
    // The row of an item; the page is closed with the subtotal first when it is full.
    void zeile(const DbRow &lag, const QString &lagerort, double menge1, double menge2, double wert);
    void abschluss();

private:
    void kopf();
    void summe(const QString &text, int bisX);

    Art m_art;
    QString m_titel;
    QString m_filter;
    PrintJob m_job;
    int Y = 650;
    // Runs through all pages without a reset: each subtotal is the total up to that point, not
    // that of its page.
    double m_summe = 0;
};

// Runs for each page. The offsets from L must stay in step with those in zeile(), which places the
// cells below these captions.
void FesteListe::kopf()
{
    const int L = PrnLinks;
    PrnKopf();
    PrnText(m_art == Normlager ? L : 100, 425, 9, FettUnterstrichen, m_titel, Links);
    PrnLinieH(L, 525, PrnRechts, 2);
    PrnLinieH(L, 610, PrnRechts, 2);
    const bool normal = m_art == Normlager;
    PrnText(L, 555, 7, fsBold, QStringLiteral("Artikelbezeichnung / Artikelnummer / Typ"), Links);
    PrnText(L + 680, 555, 7, fsBold, QStringLiteral("Bestellnummer"), Links);
    PrnText(L + 1080, 555, 7, fsBold, QStringLiteral("Lieferant"), Links);
    PrnText(L + 1480, 555, 7, fsBold, QStringLiteral("Lagerort"), Links);
    PrnText(L + 1900, 555, 7, fsBold, normal ? QStringLiteral("Bestand") : QStringLiteral("Einbuchungen"), Mitte);
    PrnText(L + 2135, 555, 7, fsBold, normal ? QStringLiteral("Min.-Bestand") : QStringLiteral("Ausbuchungen"), Mitte);
    PrnText(L + 2380, 555, 7, fsBold, QStringLiteral("Preis/Einheit"), Mitte);
    if (normal)
        PrnText(L + 2635, 555, 7, fsBold, QStringLiteral("Lagerwert"), Mitte);
    else
        PrnText(PrnRechts - 105, 555, 7, fsBold, QStringLiteral("Veränd. Lagerwert"), Mitte);
    // The filter stands at the foot of the page, below the lowest place that rows and sum can
    // reach.
    PrnText(L, PrnUnten - 130, 6, fsBold, QStringLiteral("Textfilter:"), Links);
    PrnText(L + (normal ? 170 : 150), PrnUnten - 130, 6, fsItalic, m_filter, Links);
    Y = 650;
}

// Draws the sum between two lines. Only the upper line ends at bisX; the lower one goes to the
// right margin.
void FesteListe::summe(const QString &text, int bisX)
{
    Y += 20;
    PrnLinieH(PrnLinks, Y, bisX, 2);
    PrnText(PrnLinks, Y + 18, 7, fsBold, text, Links);
    PrnText(PrnRechts, Y + 18, 7, fsBold, geld(m_summe), Rechts);
    PrnLinieH(PrnLinks, Y + 65, PrnRechts, 2);
}

void FesteListe::zeile(const DbRow &lag, const QString &lagerort, double menge1, double menge2, double wert)
{
    const bool normal = m_art == Normlager;
    // Leaves room for the sum: a row starts at PrnUnten - 300 at the latest, which puts the lower
    // line of the sum at PrnUnten - 170 at most, above the filter text at PrnUnten - 130.
    if (Y + 300 > PrnUnten) {
        summe(normal ? QStringLiteral("Zwischensumme Lagerwert") : QStringLiteral("Zwischensumme Veränderung Lagerwert"),
              normal ? PrnPapierBreite - 100 : PrnRechts);
        m_job.newPage();
    }
    const int L = PrnLinks;
    const int mengenBreite = normal ? 130 : 100;
    const QString einheit = text(lag, "ART_EINHEIT");
    PrnFeld(L, Y, 7, 620, 0, text(lag, "ART_BEZEICHNUNG") + QStringLiteral(" / ") + text(lag, "ART_TECHBEZ"), Links);
    PrnFeld(L + 680, Y, 7, 350, 0, text(lag, "ART_BSTNUMMER"), Links);
    PrnFeld(L + 1080, Y, 7, 350, 0, text(lag, "KON_FIRMA"), Links);
    PrnFeld(L + 1480, Y, 7, 280, 0, lagerort, Links);
    // A right-aligned field takes its right edge as x, so the unit follows 10 further on. In the
    // normal list the field begins at L + 1810, clear of the location, which ends at L + 1760.
    PrnFeld(L + 1940, Y, 7, mengenBreite, 0, zahl(menge1), Rechts);
    PrnText(L + 1950, Y, 7, 0, einheit, Links);
    PrnFeld(L + 2170, Y, 7, mengenBreite, 0, zahl(menge2), Rechts);
    PrnText(L + 2180, Y, 7, 0, einheit, Links);
    PrnFeld(L + 2470, Y, 7, 200, 0, geld(lag.value("ART_PREISEINHEIT").toDouble()), Rechts);
    PrnFeld(PrnRechts, Y, 7, 210, 0, geld(wert), Rechts);
    // Added only after the page break, so a subtotal covers just the rows already printed above
    // it.
    m_summe += wert;
    Y += 45;
}

void FesteListe::abschluss()
{
    summe(m_art == Normlager ? QStringLiteral("Summe Lagerwert") : QStringLiteral("Summe Veränderung Lagerwert"),
          PrnRechts);
    m_job.finish();
}

} // namespace

void BildschirmlisteDrucken(const QString &Titel, const QString &Filter)
{
    const StringGrid &sg = PrnLbDlg->SgDat;
    int links = 100;
    int rechts = 0;
    QList<int> breiten;
    int schrift = 6;
    int Y = 650;
    // The callback holds the variables above by reference: it draws with the values they have when
    // a page begins, not with these first ones.
    PrintJob job(1, QStringLiteral("Lagerliste drucken"), [&] {
        PrnKopf();
        PrnText(links, 425, 10, FettUnterstrichen, Titel, Links);
        PrnLinieH(links, 525, rechts, 2);
        PrnLinieH(links, 610, rechts, 2);
        // A caption keeps to its column like the cells below it: in the small print of many
        // columns it would otherwise run into the next caption.
        int x = links;
        printCanvas().font.name = QStringLiteral("Arial");
        for (int c = 1; c < sg.columnCount(); ++c) {
            PrnTextKurz(x, 555, schrift, breiten.value(c - 1) - 10, fsBold, sg.cell(c, 0), Links);
            x += breiten.value(c - 1);
        }
        PrnText(links, PrnUnten - 150, 8, fsBold, QStringLiteral("Textfilter:"), Links);
        PrnText(links + 170, PrnUnten - 150, 8, 0, Filter, Links);
        Y = 650;
    });
    // Set-up and header are separate calls here, because the header needs the margins, column
    // widths and print size worked out between them.
    job.setUp();
    const QRect druckbar = PrintJob::pages().PrinterPageBounds();
    // The margin is at least 100 and grows when the printer cannot print that far out: a printable
    // area from 40 keeps 100, one from 130 gives 130. Without valid bounds the fixed margins stay.
    links = std::max(100, druckbar.isValid() ? druckbar.left() : 0);
    rechts = PrnPapierBreite - 100;
    if (druckbar.isValid())
        rechts = std::min(rechts, druckbar.right());
    double faktor = 0;
    breiten = LagerDruck::bildschirmSpalten(sg, rechts - links, faktor);
    schrift = LagerDruck::bildschirmSchrift(faktor);
    job.header();
    for (int r = 1; r < sg.rowCount(); ++r) {
        zeileGezaehlt();
        // The last row starts at PrnUnten - 250 at the latest, so the closing line lies at
        // PrnUnten - 175 at most, above the filter text at PrnUnten - 150.
        if (Y > PrnUnten - 250) {
            Y += 30;
            PrnLinieH(links, Y, rechts, 2);
            job.newPage();
        }
        int x = links;
        for (int c = 1; c < sg.columnCount(); ++c) {
            const int w = breiten.value(c - 1);
            const LagerDruck::BildschirmZelle zelle = LagerDruck::bildschirmZelle(sg.cell(c, r));
            // Text ends 10 before the next column on either alignment, so neighbouring cells do
            // not touch.
            if (zelle.rechts)
                PrnFeld(x + w - 10, Y, schrift, w - 10, 0, zelle.text, Rechts);
            else
                PrnFeld(x, Y, schrift, w - 10, 0, zelle.text, Links);
            x += w;
        }
        Y += 45;
    }
    Y += 30;
    PrnLinieH(links, Y, rechts, 2);
    job.finish();
}

void NormlagerlisteDrucken(Db &db, const QString &Titel, const QString &Filter)
{
    // Items and locations are read whole before the job starts, so no query runs between the rows.
    const QHash<int, DbRow> lager = lagerartikel(db);
    const QHash<int, QString> orte = StockOverview::locationTexts(db);
    FesteListe liste(FesteListe::Normlager, QStringLiteral("Lagerliste drucken"), Titel, Filter);
    liste.start();
    jeLagerartikel(lager, [&](int lagId, const DbRow &lag) {
        const double bestand = lag.value("LAG_BESTAND").toDouble();
        liste.zeile(lag, orte.value(lagId), bestand, lag.value("LAG_MBESTAND").toDouble(),
                    LagerDruck::lagerwert(bestand, lag.value("ART_PREISEINHEIT").toDouble()));
    });
    liste.abschluss();
}

void LagerumschlagDrucken(Db &db, const QString &Titel, const QString &Filter, const QDate &Von, const QDate &Bis)
{
    const QHash<int, DbRow> lager = lagerartikel(db);
    const QHash<int, QString> orte = StockOverview::locationTexts(db);
    const auto [ab, vor] = LagerDruck::umschlagZeitraum(Von, Bis);
    QHash<int, std::pair<double, double>> buchungen;
    QVariantList p;
    // Both calls get `p` to put their own parameters in. Their expressions stand in the select
    // list ahead of the dates, so `p` must come first in the bindings, and the two calls must keep
    // the order of the two sums.
    const QString ein = ValueRanges::gezaehlt(QStringLiteral("LLI_AnzEin"), p);
    const QString aus = ValueRanges::gezaehlt(QStringLiteral("LLI_AnzAus"), p);
    for (const DbRow &r : db.rows("select LLI_LagId, sum(" + ein + "), sum(" + aus + ") from LLIDaten "
                                  "where LLI_Datum >= ? and LLI_Datum < ? group by LLI_LagId",
                                  p + QVariantList{ab, vor}))
        buchungen.insert(r.at(0).toInt(), {r.at(1).toDouble(), r.at(2).toDouble()});
    FesteListe liste(FesteListe::Umschlag, QStringLiteral("Lagerumschlag"), Titel, Filter);
    liste.start();
    jeLagerartikel(lager, [&](int lagId, const DbRow &lag) {
        // An item without bookings in the period gets 0 for both and is still printed. The change
        // in value may be negative, unlike the stock value: 5 in and 8 out at 2.00 give -6.00. The
        // price is the article's present one, not that of the booking.
        const auto [ein, aus] = buchungen.value(lagId);
        liste.zeile(lag, orte.value(lagId), ein, aus, lag.value("ART_PREISEINHEIT").toDouble() * (ein - aus));
    });
    liste.abschluss();
}

namespace LagerDruck {

// Gives one row per LasDaten entry, so an item kept at two places appears twice, each time with
// the stock of that place. The outer joins keep an entry even when its item, article, supplier or
// location is missing.
DbRows inventarZeilen(Db &db)
{
    // Each location row shows its own location, so that the list can be counted place by place.
    // Only the keys are sorted and the texts joined in that order: sorting the rows with all
    // their texts would make the server write the whole list to its temporary files.
    return db.rows("select s.Las_Bestand, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, a.Art_Einheit, "
                   "k.Kon_Firma, o.Lao_Bezeichnung from "
                   "(select s.Las_Id, g.Lag_ArtId from LasDaten s "
                   "left outer join LagDaten g on g.Lag_Id = s.Las_LagId "
                   "left outer join ArtDaten a on a.Art_Id = g.Lag_ArtId "
                   "order by a.Art_Bezeichnung, g.Lag_Id, s.Las_Id) x "
                   "left outer join LasDaten s on s.Las_Id = x.Las_Id "
                   "left outer join ArtDaten a on a.Art_Id = x.Lag_ArtId "
                   "left outer join KonDaten k on k.Kon_Id = a.Art_KonId "
                   "left outer join LaoDaten o on o.Lao_Id = s.Las_LaoId");
}

// Takes the rows ready read and prints them in the order given, without touching the database.
void inventarliste(const DbRows &zeilen)
{
    int Y = 650;
    PrintJob job(1, QStringLiteral("Inventarliste drucken"), [&] {
        const int L = PrnLinks;
        PrnKopf();
        PrnText(L, 425, 9, FettUnterstrichen, QStringLiteral("Inventarliste"), Links);
        PrnLinieH(L, 525, PrnRechts, 2);
        PrnLinieH(L, 610, PrnRechts, 2);
        PrnText(L, 555, 8, fsBold, QStringLiteral("Lagerort"), Links);
        PrnText(L + 400, 555, 8, fsBold, QStringLiteral("Artikelbezeichnung / Artikelnummer / Typ"), Links);
        PrnText(L + 1300, 555, 8, fsBold, QStringLiteral("Bestellnummer"), Links);
        PrnText(L + 1750, 555, 8, fsBold, QStringLiteral("Lieferant"), Links);
        PrnText(L + 2300, 555, 8, fsBold, QStringLiteral("Bestand"), Mitte);
        PrnText(L + 2550, 555, 8, fsBold, QStringLiteral("Effekt. Bestand"), Mitte);
        Y = 650;
    });
    job.start();
    for (const DbRow &z : zeilen) {
        zeileGezaehlt();
        // There is no filter text or sum at the foot here, so rows may go lower than in the other
        // lists: the last one starts at PrnUnten - 200 at the latest.
        if (Y + 200 > PrnUnten) {
            Y += 20;
            PrnLinieH(PrnLinks, Y, PrnPapierBreite - 100, 2);
            job.newPage();
        }
        const int L = PrnLinks;
        const QString einheit = text(z, "ART_EINHEIT");
        PrnFeld(L, Y, 8, 350, 0, text(z, "LAO_BEZEICHNUNG"), Links);
        PrnFeld(L + 400, Y, 8, 850, 0, text(z, "ART_BEZEICHNUNG") + QStringLiteral(" / ") + text(z, "ART_TECHBEZ"), Links);
        PrnFeld(L + 1300, Y, 8, 400, 0, text(z, "ART_BSTNUMMER"), Links);
        PrnFeld(L + 1750, Y, 8, 400, 0, text(z, "KON_FIRMA"), Links);
        PrnFeld(L + 2360, Y, 8, 160, 0, zahl(z.value("LAS_BESTAND").toDouble()), Rechts);
        // The counted stock is left empty, with only its unit printed, to be filled in by hand.
        PrnFeld(L + 2620, Y, 8, 160, 0, QString(), Rechts);
        PrnText(L + 2380, Y, 8, 0, einheit, Links);
        PrnText(L + 2640, Y, 8, 0, einheit, Links);
        Y += 45;
    }
    Y += 20;
    PrnLinieH(PrnLinks, Y, PrnRechts, 2);
    job.finish();
}

} // namespace LagerDruck

// Covers every location entry, whatever selection SgDat holds.
void InventarlisteDrucken(Db &db)
{
    LagerDruck::inventarliste(LagerDruck::inventarZeilen(db));
}
