/*
 * Builds three landscape printouts in the page store of the preview dialog: a table of current
 * readings, the blank form of a round, and one chart page per counter. Each one sets up the page,
 * opens the document, writes a page head, places its content by absolute coordinates, closes the
 * document and then adds the page footers. The two tables carry a running y position, and start a
 * new page with a fresh head when too little room is left.
 */
#include "CounterPrintouts.h"

#include "CategoryChart.h"
#include "ChartOnPage.h"
#include "CounterFormat.h"
#include "CounterReport.h"
#include "CounterTree.h"
#include "Db.h"
#include "PrintJob.h"
#include "PrnPrevDialog.h"
#include "PrnStandard.h"
#include "VarGlobal.h"

#include <QHash>

namespace {

// The preview dialog must exist even for direct printing, since its page store serves both.
PageStore &pages()
{
    return *PrnPrevDlg->PP1;
}

// Every page of a list starts with the company header, the title between its rules and the
// column headings; a page built for the printer gets its footer at once.
struct Spalte
{
    // Position and alignment hold for the heading alone. The values below have their own:
    // "Absolutwert" stands at 1710 with alignment 2, its numbers at 1810 with alignment 1, so
    // moving a column means changing both places.
    int x;
    QString text;
    int ausrichtung;
};

void listenKopf(const QString &titel, const QList<Spalte> &spalten, int regelBis, int regelDicke)
{
    PrnKopf();
    PrnText(PrnLinks, 400, 9, fsBold | fsUnderline, titel, 0);
    PrnLinieH(PrnLinks, 475, regelBis, regelDicke);
    PrnLinieH(PrnLinks, 560, regelBis, regelDicke);
    for (const Spalte &s : spalten)
        PrnText(s.x, 505, 8, fsBold, s.text, s.ausrichtung);
    if (pages().DirectPrint())
        PrnFuss(PrnSeite);
}

// Formats with the program's number settings. A null value becomes 0, so a missing reading has to
// be sorted out before the call.
QString zahl(const QVariant &wert, int stellen)
{
    return FmtSettings.toString(wert.toDouble(), 'f', stellen);
}

} // namespace

void ZaehlwerteDrucken(Db &db, const QList<int> &agrIds, const QString &Titel)
{
    PrnSeiteInit(1, QStringLiteral("Zählwerte drucken"));
    pages().BeginDoc();
    const auto kopf = [&Titel] {
        listenKopf(QStringLiteral("Zählwertübersicht: ") + Titel,
                   {{PrnLinks, QStringLiteral("Aggregat"), 0},
                    {PrnLinks + 650, QStringLiteral("MSR-Nummer"), 0},
                    {PrnLinks + 1180, QStringLiteral("SPS-Adresse"), 0},
                    {PrnLinks + 1710, QStringLiteral("Absolutwert"), 2},
                    {PrnLinks + 1940, QStringLiteral("Deltawert"), 2},
                    {PrnLinks + 2150, QStringLiteral("Datum"), 2},
                    {PrnLinks + 2280, QStringLiteral("Bemerkung"), 0}},
                   PrnPapierBreite - 80, 1);
    };
    kopf();
    int y = 600;

    const bool lange = langeMsrNummern(db);
    // All counters are read in one query and then picked by id, which keeps the order of agrIds
    // without a query per item. Should an item have several ZwnDaten rows, the one read last
    // stays, as insert replaces the entry.
    QHash<int, DbRow> zaehler;
    for (const DbRow &r : db.rows("select a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr, a.Agr_ZSpsName, l.Lbn_Bezeichnung, "
                                  "z.Zwn_Id, z.Zwn_Zaehler, z.Zwn_Delta, z.Zwn_Datum, z.Zwn_Status from AgrDaten a "
                                  "left outer join LbnDaten l on l.Lbn_Id = a.Agr_Id "
                                  "left outer join ZwnDaten z on z.Zwn_AgrId = a.Agr_Id where a.Agr_ZtyId > ?",
                                  {OhneZaehlertyp}))
        zaehler.insert(r["Agr_Id"].toInt(), r);

    for (int id : agrIds) {
        const auto found = zaehler.constFind(id);
        if (found == zaehler.cend())
            continue;
        const DbRow &r = *found;
        // A row is printed only if 250 units remain below its top. Were PrnUnten 2000, rows would
        // run from 600 to 1750 in steps of 50, 24 in all, and the next one at 1800 would open a
        // new page.
        if (PrnUnten < y + 250) {
            y += 20;
            PrnLinieH(PrnLinks, y, PrnRechts, 1);
            pages().NewPage();
            kopf();
            // Back to the first row position, just below the second rule of the head at 560.
            y = 600;
        }
        PrnFeld(PrnLinks, y, 8, 600, 0, r["Agr_Bezeichnung"].toString(), 0);
        PrnFeld(PrnLinks + 650, y, 8, 500, 0, msrText(r["Lbn_Bezeichnung"], r["Agr_BenAdr"], lange), 0);
        PrnFeld(PrnLinks + 1180, y, 8, 400, 0, r["Agr_ZSpsName"].toString(), 0);
        // The remark takes the width left between its column and the right margin.
        const int bemerkung = PrnRechts - PrnLinks - 2280;
        // The outer join leaves Zwn_Id null for a counter without a reading; it keeps its row,
        // with dashes instead of numbers.
        if (!r["Zwn_Id"].isNull()) {
            PrnFeld(PrnLinks + 1810, y, 8, 200, 0, zahl(r["Zwn_Zaehler"], 1), 1);
            PrnFeld(PrnLinks + 2040, y, 8, 200, 0, zahl(r["Zwn_Delta"], 1), 1);
            PrnFeld(PrnLinks + 2160, y, 8, 150, 0, printDate(QVariant(r["Zwn_Datum"].toDate())), 2);
            PrnFeld(PrnLinks + 2280, y, 8, bemerkung, 0, ZwnStatusText(r["Zwn_Status"].toInt()), 0);
        } else {
            PrnFeld(PrnLinks + 1810, y, 8, 200, 0, QStringLiteral("--"), 1);
            PrnFeld(PrnLinks + 2040, y, 8, 200, 0, QStringLiteral("--"), 1);
            PrnFeld(PrnLinks + 2160, y, 8, 150, 0, QStringLiteral("--"), 2);
            PrnFeld(PrnLinks + 2280, y, 8, bemerkung, 0, QStringLiteral("kein Wert verfügbar"), 0);
        }
        y += 50;
    }
    y += 20;
    PrnLinieH(100, y, PrnPapierBreite - 80, 1);
    pages().EndDoc();
    addPageFooters();
}

void RundgangformularDrucken(Db &db, int RndId)
{
    PrnSeiteInit(1, QStringLiteral("Ableserundgänge Drucken"));
    pages().BeginDoc();
    const QString name = db.value("select Rnd_Bezeichnung from RndDaten where Rnd_Id = ?", {RndId}).toString();
    const auto kopf = [&name] {
        listenKopf(QStringLiteral("Ableserundgang : ") + name,
                   {{PrnLinks, QStringLiteral("Aggregat"), 0},
                    {PrnLinks + 770, QStringLiteral("MSR-Nummer"), 0},
                    {PrnLinks + 1460, QStringLiteral("Abs. Wert [alt]"), 2},
                    {PrnLinks + 1730, QStringLiteral("Deltawert [alt]"), 2},
                    {PrnLinks + 2000, QStringLiteral("Abl. Datum [alt]"), 2},
                    {PrnLinks + 2270, QStringLiteral("Abs. Wert [neu]"), 2},
                    {PrnLinks + 2540, QStringLiteral("Abl. Datum [neu]"), 2}},
                   PrnRechts, 2);
    };
    kopf();
    int y = 600;
    // The inner join drops stops whose item no longer exists, while the outer join keeps items
    // that have no reading yet. The form follows Rid_Pos, the order of the round. Each result row
    // becomes a line, so an item with two ZwnDaten rows would appear twice.
    const DbRows stops = db.rows("select a.Agr_Bezeichnung, a.Agr_BenAdr, z.Zwn_Id, z.Zwn_Zaehler, z.Zwn_Delta, z.Zwn_Datum "
                                 "from RidDaten r join AgrDaten a on a.Agr_Id = r.Rid_AgrId "
                                 "left outer join ZwnDaten z on z.Zwn_AgrId = a.Agr_Id "
                                 "where r.Rid_RndId = ? order by r.Rid_Pos",
                                 {RndId});
    for (const DbRow &r : stops) {
        if (PrnUnten < y + 200) {
            y += 20;
            PrnLinieH(PrnLinks, y, PrnRechts, 1);
            pages().NewPage();
            kopf();
            y = 600;
        }
        // Without a last reading the old values stay blank, where the table of current readings
        // prints dashes.
        const bool gelesen = !r["Zwn_Id"].isNull();
        PrnFeld(PrnLinks, y, 9, 720, 0, r["Agr_Bezeichnung"].toString(), 0);
        PrnFeld(PrnLinks + 770, y, 9, 520, 0, r["Agr_BenAdr"].toString(), 0);
        PrnFeld(PrnLinks + 1550, y, 9, 200, 0, gelesen ? zahl(r["Zwn_Zaehler"], 2) : QString(), 1);
        PrnFeld(PrnLinks + 1820, y, 9, 200, 0, gelesen ? zahl(r["Zwn_Delta"], 2) : QString(), 1);
        PrnFeld(PrnLinks + 2000, y, 9, 200, 0, gelesen ? printDate(QVariant(r["Zwn_Datum"].toDate())) : QString(), 2);
        PrnFeld(PrnLinks + 2270, y, 9, 200, 0, QString(), 2);
        PrnFeld(PrnLinks + 2540, y, 9, 200, 0, QString(), 2);
        y += 60;
    }
    y += 20;
    PrnLinieH(PrnLinks, y, PrnRechts, 1);
    pages().EndDoc();
    addPageFooters();
}

void ZaehlwertreportDrucken(Db &db, ZaehlerReportChart &chart, const QList<int> &agrIds, const QString &Titel)
{
    PrnSeiteInit(1, QStringLiteral("Zählwerte drucken"));
    pages().BeginDoc();
    CategoryChart &c = *chart.chart();
    // The chart passed in is borrowed, not copied, so its title and background are noted before
    // anything is changed and put back at the end. The series are not restored: afterwards the
    // chart holds those of the last counter printed.
    const QString shownTitle = c.chart()->title();
    const QBrush shownBackground = c.chart()->backgroundBrush();
    c.setBackgroundColor(Qt::white);
    // Must be set before LadeWerte, which picks the form of the day labels by it.
    chart.papier = true;
    const auto kopf = [&Titel] {
        PrnText(PrnLinks + 50, PrnOben + 20, 14, fsBold | fsUnderline, Titel, 0);
        if (pages().DirectPrint())
            PrnFuss(PrnSeite);
    };
    kopf();
    // The first page already has its head, so only later counters open a new one. An empty list
    // still gives one page with the title alone.
    bool erste = true;
    for (int id : agrIds) {
        if (!erste) {
            pages().NewPage();
            kopf();
        }
        erste = false;
        const auto item = db.row("select Agr_Bezeichnung from AgrDaten where Agr_Id = ?", {id});
        // An id without an item still gets its page, titled "unbekannt".
        c.setTitle(item ? item->at(0).toString() : QStringLiteral("unbekannt"));
        chart.LadeWerte(id);
        // Drawn right after loading, because the same chart is refilled for the next counter. The
        // rectangle starts 160 below the top margin to clear the title at 20, and ends 200 above
        // the bottom one.
        drawChart(printCanvas(), QRect(QPoint(PrnLinks, PrnOben + 160), QPoint(PrnRechts, PrnUnten - 200)), c);
    }
    pages().EndDoc();
    addPageFooters();
    c.setTitle(shownTitle);
    c.chart()->setBackgroundBrush(shownBackground);
    chart.papier = false;
}
