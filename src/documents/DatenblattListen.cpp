// The list sections of the equipment data sheet: maintenance tasks, counter readings and the
// life record in its five forms.
#include "Datenblatt.h"

#include "DatenblattRegeln.h"
#include "PageStore.h"
#include "PrnLbDialog.h"
#include "PrnSeitenUmbruch.h"
#include "PrnStandard.h"
#include "SqlInList.h"
#include "VarGlobal.h"
#include "WartungsdokumentDrucken.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

bool leer(const QVariant &value)
{
    return value.isNull() || !value.isValid();
}

// Drops the time of day, so a value of 14:30 prints as its day alone. An empty value gives an
// empty string, which lebKurzSollIst uses to tell whether there is an actual date.
QString datum(const QVariant &value)
{
    return leer(value) ? QString() : printDate(QDateTime(value.toDateTime().date(), QTime()));
}

// For the bounds of a period in the section headings. There is no test for emptiness here, so the
// date has to be valid.
QString datum(const QDate &value)
{
    return printDate(QDateTime(value, QTime()));
}

// Puts the currency into the text itself, for amounts that stand alone. The amount columns use
// printAmount and draw the currency as a separate text beside the number.
QString geldText(double value)
{
    return FmtSettings.toCurrencyString(value, printCurrency(), 2);
}

// A range of days as the statements bind it: from the start of `von` to the end of `bis`.
// The statements compare "Datum + 0", so that they keep to the item's index and do not walk
// the readings or work orders of every item in the range.
QVariantList tage(int agrId, const QDate &von, const QDate &bis)
{
    // The end is exclusive: for a period up to 31 January the bound is 1 February 00:00, so a
    // reading at 23:59 on the last day still counts. The three values follow the order of the
    // marks: item, ">=", "<".
    return {agrId, QDateTime(von, QTime()), QDateTime(bis.addDays(1), QTime())};
}

// Columns of the life-record lists; the feedback is the work order's one feedback text.
const QString LebenslaufSpalten = QStringLiteral(
    "select w.Wal_Id, w.Wal_Referenz, w.Wal_Bezeichnung, w.Wal_Herkunft, w.Wal_Status, w.Wal_SollDatum, "
    "w.Wal_IstDatum, w.Wal_PlanStd, w.Wal_FbIntStd, w.Wal_FbTotKosten, w.Wal_Zaehlerstand, "
    "(select first 1 f.Wfb_Bezeichnung from WfbDaten f where f.Wfb_WalId = w.Wal_Id order by f.Wfb_Id) "
    "as Wfb_Bezeichnung from WalDaten w ");

// Rows by two number columns, ascending.
void nachSpalten(DbRows &rows, int erste, int zweite)
{
    // Compares the pairs as numbers, so (5, 2) comes before (5, 10) and that before (6, 1). Rows
    // with equal pairs keep the order they had. The columns are positions in the select list, so
    // changing that list means checking the calls.
    std::stable_sort(rows.begin(), rows.end(), [=](const DbRow &a, const DbRow &b) {
        const auto ka = std::pair(a.at(erste).toLongLong(), a.at(zweite).toLongLong());
        const auto kb = std::pair(b.at(erste).toLongLong(), b.at(zweite).toLongLong());
        return ka < kb;
    });
}

// Draws nothing when there is no picture for the index, and the row then simply has a gap in that
// place.
void bild(int x1, int y1, int x2, int y2, int index)
{
    const QImage image = lebenslaufBild(index);
    if (!image.isNull())
        printCanvas().stretchDraw(x1, y1, x2, y2, image);
}

} // namespace

QString Datenblatt::zaehlerEinheit() const
{
    // A null unit converts to 0, so the null test is needed besides the look-up: an entry with id
    // 0 must not pass for the unit of an item that has none. An unknown id also gives an empty
    // string.
    const int id = v("Agr_ZEinheit").toInt();
    return m_zei.contains(id) && !leer(v("Agr_ZEinheit")) ? m_zei.value(id) : QString();
}

// LebenslaufSpalten already picks the feedback with the lowest Wfb_Id. A work order without
// feedback has a null there, which becomes an empty string, and the callers put blanks in its
// place.
QString Datenblatt::feedback(const DbRow &wal) const
{
    return wal.value("Wfb_Bezeichnung").toString();
}

// Reads all the data of the section first, groups it by task id and then lets wartung draw one
// task after the other at the running position y. An item without tasks leaves the page untouched,
// without even a section start.
void Datenblatt::wartungen()
{
    const DbRows tasks = sql().rows(QStringLiteral("select * from WatDaten where Wat_AgrId = ? order by Wat_Nummer"), {m_agrId});
    if (tasks.isEmpty())
        return;
    // The instructions and spare parts of all the item's tasks, two statements for the item,
    // each by the tasks' ids, so that it keeps to the index of the task column; sorted here.
    QHash<int, DbRows> anweisungen, teile;
    QVariantList watIds;
    for (const DbRow &wat : tasks)
        watIds << wat.value("Wat_Id");
    // The return above guarantees at least one id here. An empty list would produce "in ()", which
    // is not valid SQL. The same marks and ids serve both statements.
    const QString marken = sqlMarks(watIds.size());
    DbRows waa = sql().rows("select Waa_WatId, Waa_Nummer, Waa_Bezeichnung, Waa_InfoDatei from WaaDaten "
                           "where Waa_WatId in (" + marken + ")",
                           watIds);
    // Column 0 is the task and column 1 the instruction's number. Appending in this order leaves
    // each task's list sorted by number, and wartung relies on that order.
    nachSpalten(waa, 0, 1);
    for (const DbRow &row : waa)
        anweisungen[row.at(0).toInt()] << row;
    // The inner join leaves out a spare part whose article does not exist, so such a part is
    // missing from the list and from the cost sum alike.
    DbRows wer = sql().rows("select r.Wer_WatId, r.Wer_Id, r.Wer_Anzahl, a.Art_Einheit, a.Art_PreisEinheit, "
                           "a.Art_Bezeichnung, a.Art_BstNummer, a.Art_KonId "
                           "from WerDaten r join ArtDaten a on r.Wer_ArtId = a.Art_Id where r.Wer_WatId in (" + marken + ")",
                           watIds);
    // Sorted by task and then by Wer_Id. Wer_Anzahl and Art_PreisEinheit go into the cost of the
    // parts, the other article columns into the printed line.
    nachSpalten(wer, 0, 1);
    for (const DbRow &row : wer)
        teile[row.at(0).toInt()] << row;
    const QString einheit = zaehlerEinheit();
    abschnittStart();
    for (const DbRow &wat : tasks) {
        const int watId = wat.value("Wat_Id").toInt();
        // For a task without instructions or parts value() returns an empty list, and wartung then
        // leaves out that block.
        wartung(wat, einheit, anweisungen.value(watId), teile.value(watId));
    }
    // Leaves the flag nonzero, which makes lebDetail start a new page before its first document.
    m_kopf = 2;
    // Close to the foot of the page the separator is left out; only the gap is added.
    if (y <= 2500)
        trenner(y);
    y += 50;
}

// Draws one task from top to bottom: heading, priority and origin, intervals, instructions, spare
// parts and planned cost. The sum of the parts is built while they are listed and used again in
// the cost block, so the order of these two blocks matters.
void Datenblatt::wartung(const DbRow &wat, const QString &einheit, const DbRows &anweisungen, const DbRows &teile)
{
    auto w = [&wat](const char *column) { return wat.value(QLatin1String(column)); };
    const QString waehrung = printCurrency();
    const int l = PrnLinks + 40;
    // A task does not start below 2200, so that its heading is not left at the foot of a page
    // without the lines that belong to it.
    if (y > 2200)
        neueSeiteMitKopf();
    const QString kopf = "Wartung: [" + w("Wat_Nummer").toString() + "] " + w("Wat_Bezeichnung").toString();
    auto ueberschrift = [&] {
        PrnText(PrnLinks, y, 10, fsBold, kopf, 0);
        y += 90;
    };
    // When the page check reports a new page, the task's heading is drawn again, so that the rest
    // of the task can still be assigned to it.
    auto pruefen = [&] {
        if (seitenPruefung())
            ueberschrift();
    };
    ueberschrift();
    PrnText(l, y, 9, 0, QStringLiteral("Wartungspriorität :"), 0);
    PrnText(l, y + 55, 9, 0, QStringLiteral("Wartungsherkunft :"), 0);
    // Null is tested first, because toInt would make it 0 and could find an entry with that id. An
    // unknown id leaves the field blank.
    PrnFeld(630, y, 9, 700, 0, leer(w("Wat_WprId")) ? QString() : m_wpr.value(w("Wat_WprId").toInt()), 0);
    PrnFeld(630, y + 55, 9, 700, 0, leer(w("Wat_HrkId")) ? QString() : m_hrk.value(w("Wat_HrkId").toInt()), 0);
    y += 140;
    pruefen();

    // 1 makes the operating hours active, 2 the absolute time and 3 both. With 2 the first line
    // shows "(Passiv)" and the second "(Aktiv)"; any other value shows "(Passiv)" twice.
    const int typ = w("Wat_IntvTyp").toInt();
    PrnText(l, y, 9, 0, QStringLiteral("Intervall Betriebstunden :"), 0);
    PrnFeld(950, y, 9, 320, 0, w("Wat_IntvStd").toString(), 1);
    PrnText(970, y, 9, 0, einheit, 0);
    PrnText(1120, y, 9, 0, typ == 1 || typ == 3 ? QStringLiteral("(Aktiv)") : QStringLiteral("(Passiv)"), 0);
    y += 55;
    PrnText(l, y, 9, 0, QStringLiteral("Intervall Absolutzeit :"), 0);
    PrnFeld(950, y, 9, 320, 0, w("Wat_IntvZeit").toString(), 1);
    PrnText(970, y, 9, 0, QStringLiteral("Tage"), 0);
    PrnText(1120, y, 9, 0, typ == 2 || typ == 3 ? QStringLiteral("(Aktiv)") : QStringLiteral("(Passiv)"), 0);
    y += 110;
    pruefen();

    if (!anweisungen.isEmpty()) {
        const QString titel = QStringLiteral("Wartungsanweisungen:");
        PrnText(l, y, 9, fsUnderline, titel, 0);
        y += 70;
        WrapMemo &memo = PrnLbDlg->Memo2;
        // The memo belongs to the dialog and is shared, so its width is noted here and set back
        // after each instruction. The loop therefore has to set 500 anew each time, before the
        // text is wrapped.
        const int breite = memo.width();
        int n = 1;
        for (const DbRow &a : anweisungen) {
            memo.setWidth(500);
            memo.setText(a.value("Waa_Bezeichnung").toString());
            PrnText(PrnLinks + 60, y, 9, 0, QString::number(n) + ".", 2);
            ++n;
            // The page check before every line: a line may start down to PrnUnten - 200.
            int x = PrnLinks + 100;
            // The callback runs at a page break and repeats the underlined title above the
            // continued lines. It leaves its two parameters unused and moves the position through
            // the member y.
            PrnZeilenFluss(x, y, 1550, memo.lines(), {.Zeilenabstand = 50, .Groesse = 9, .AlsFeld = true},
                           {PrnUnten - 200 + PrnZeilenHoehe(9), [&](int &, int &) {
                                neueSeiteMitKopf();
                                PrnText(l, y, 9, fsUnderline, titel, 0);
                                y += 70;
                            }});
            y += 50;
            QString info = a.value("Waa_InfoDatei").toString();
            // Strips leading control characters, codes 0 to 31. A field that holds nothing else
            // becomes empty, and no "InfoFile:" label is printed for it.
            while (!info.isEmpty() && info.at(0).unicode() <= 31)
                info.remove(0, 1);
            if (!info.isEmpty()) {
                seitenPruefung();
                PrnText(PrnLinks + 100, y, 8, fsBold, QStringLiteral("InfoFile:"), 0);
                PrnFeld(PrnLinks + 220, y, 9, PrnRechts - PrnLinks - 220, 0, info, 0);
                y += 50;
            }
            y += 10;
            memo.setWidth(breite);
        }
    }
    y += 30;

    double teileKosten = 0;
    if (!teile.isEmpty()) {
        seitenPruefung();
        PrnText(l, y, 9, fsUnderline, QStringLiteral("Ersatzteile:"), 0);
        y += 60;
        for (const DbRow &teil : teile) {
            // The check stands before each part, so a long list goes on over several pages.
            seitenPruefung();
            PrnText(PrnLinks + 80, y, 9, 0, printQuantity(teil.value("Wer_Anzahl")), 1);
            PrnFeld(PrnLinks + 100, y, 9, 60, 0, teil.value("Art_Einheit").toString(), 0);
            // Quantities count as stored: half a litre costs half the price.
            teileKosten += teil.value("Wer_Anzahl").toDouble() * teil.value("Art_PreisEinheit").toDouble();
            PrnFeld(PrnLinks + 200, y, 9, PrnRechts - PrnLinks - 250, 0, artikelText(teil), 0);
            y += 55;
        }
        y += 45;
    }
    // The cost block needs 80 + 320 = 400 units and has no page check of its own. Started at 2300
    // at the latest, it ends by 2700 and stays in one piece.
    if (y > 2300)
        neueSeiteMitKopf();

    PrnText(l, y, 9, fsUnderline, QStringLiteral("Geplanter Aufwand:"), 0);
    y += 80;
    const double stunden = w("Wat_IntStd").toDouble();
    // The id must be set and known before m_sts is read with [], which would otherwise insert an
    // empty row. Without a known rate the calculation uses 125.0 and names "unbekannt".
    const bool mitAnsatz = !leer(w("Wat_StsId")) && m_sts.contains(w("Wat_StsId").toInt());
    const double ansatz = mitAnsatz ? m_sts[w("Wat_StsId").toInt()].value("Sts_Ansatz").toDouble() : 125.0;
    const QString wer = mitAnsatz ? m_sts[w("Wat_StsId").toInt()].value("Sts_Name").toString() : QStringLiteral("unbekannt");
    const double lohn = stunden * ansatz;
    PrnText(l, y, 9, 0, QStringLiteral("Int. Stunden/Ansatz/Kosten :"), 0);
    PrnFeld(800, y, 9, xMitte - PrnLinks - 800, 0, printAmount(w("Wat_IntStd")), 1);
    PrnText(810, y, 9, 0, QStringLiteral("Std."), 0);
    PrnFeld(950, y, 9, PrnRechts - 1400, 0, "a " + geldText(ansatz) + "/Std. [" + wer + "]", 0);
    // Draws an amount right-aligned with the currency beside it, dy below the start of the block.
    // The position y stays fixed for all four lines and moves on only at the end.
    auto betrag = [&](int dy, double wert, int stil) {
        PrnFeld(PrnRechts - 100, y + dy, 9, 250, stil, printAmount(wert), 1);
        PrnText(PrnRechts - 90, y + dy, 9, 0, waehrung, 0);
    };
    betrag(0, lohn, 0);
    PrnText(l, y + 55, 9, 0, QStringLiteral("Externer Lieferant/Kosten:"), 0);
    const int konId = w("Wat_KonId").toInt();
    PrnFeld(950, y + 60, 9, PrnRechts - 1400, 0,
            !leer(w("Wat_KonId")) && m_kon.contains(konId) ? m_kon[konId].value("Kon_Firma").toString() : QString(), 0);
    const double extern_ = w("Wat_ExtKosten").toDouble();
    betrag(55, extern_, 0);
    PrnText(l, y + 110, 9, 0, QStringLiteral("Ersatzteilkosten:"), 0);
    betrag(110, teileKosten, 0);
    PrnText(l, y + 165, 9, 0, QStringLiteral("Kosten gesamt:"), 0);
    // Two hours at 125 make 250; with external costs of 100 and half a unit of a part at 20, which
    // is 10, the total is 360. Null values count as 0.
    betrag(165, extern_ + teileKosten + lohn, fsUnderline);
    y += 320;
}

void Datenblatt::zaehlwerte()
{
    // The lambda below reads the columns by position: 0 date, 1 reading, 2 delta, 3 status. This
    // statement and the next must therefore keep the same select list.
    const auto aktuell = sql().rows(QStringLiteral("select Zwn_Datum, Zwn_Zaehler, Zwn_Delta, Zwn_Status from ZwnDaten "
                                                  "where Zwn_AgrId = ? and Zwn_Datum + 0 >= ? and Zwn_Datum + 0 < ?"),
                                   tage(m_agrId, o.ZwnVon, o.ZwnBis));
    const auto verlauf = sql().rows(QStringLiteral("select Zwa_Datum, Zwa_Zaehler, Zwa_Delta, Zwa_Status from ZwaDaten "
                                                  "where Zwa_AgrId = ? and Zwa_Datum + 0 >= ? and Zwa_Datum + 0 < ? "
                                                  "order by Zwa_Datum desc"),
                                   tage(m_agrId, o.ZwnVon, o.ZwnBis));
    abschnittStart();
    seitenPruefung();
    PrnText(PrnLinks, y, 10, fsBold, "Zählwerte vom " + datum(o.ZwnVon) + " bis " + datum(o.ZwnBis), 0);
    y += 90;
    if (aktuell.isEmpty() && verlauf.isEmpty()) {
        PrnText(300, y, 9, 0, QStringLiteral("keine Zählwerte verfügbar"), 0);
        y += 150;
    } else {
        seitenPruefung();
        PrnText(300, y, 9, fsUnderline, QStringLiteral("Datum"), 0);
        PrnText(580, y, 9, fsUnderline, QStringLiteral("Absolutwert"), 0);
        PrnText(975, y, 9, fsUnderline, QStringLiteral("Delta"), 0);
        PrnText(1300, y, 9, fsUnderline, QStringLiteral("Bemerkungen"), 0);
        y += 70;
        seitenPruefung();
        QList<ZaehlwertZeile> zeilen;
        // Prints a row and also collects its date and delta, so the statistics cover exactly the
        // rows shown, from both tables.
        auto zeile = [&](const DbRow &r) {
            PrnText(300, y, 9, 0, printDate(r.at(0)), 0);
            // A reading of ten digits keeps clear of the time of day before it.
            printCanvas().font.name = QStringLiteral("Arial");
            PrnTextKurz(750, y, 9, 750 - 570, 0, printAmount(r.at(1)), 1);
            PrnText(1050, y, 9, 0, printAmount(r.at(2)), 1);
            // A missing status is passed as -1, so that it is not confused with a stored status 0.
            PrnText(1300, y, 9, 0, zaehlwertBemerkung(leer(r.at(3)) ? -1 : r.at(3).toInt()), 0);
            y += 50;
            zeilen << ZaehlwertZeile{r.at(0).toDateTime(), r.at(2).toDouble()};
        };
        for (const DbRow &r : aktuell)
            zeile(r);
        for (const DbRow &r : verlauf) {
            seitenPruefung();
            zeile(r);
        }
        // Works on the deltas, not on the absolute readings: sum, mean, minimum and maximum all
        // appear in the delta column. At least one row exists in this branch.
        const ZaehlwertStatistik s = zaehlwertStatistik(zeilen, o.ZwnVon, o.ZwnBis);
        y += 50;
        seitenPruefung();
        PrnText(300, y, 9, 0, QStringLiteral("Summe:"), 0);
        PrnText(1050, y, 9, 0, printAmount(s.summe), 1);
        y += 50;
        PrnText(300, y, 9, 0, QStringLiteral("Mittelwert:"), 0);
        // The mean is optional. When there is none, the field stays blank instead of showing a
        // zero.
        PrnText(1050, y, 9, 0, s.mittelwert ? printAmount(*s.mittelwert) : QString(), 1);
        y += 50;
        seitenPruefung();
        PrnText(300, y, 9, 0, QStringLiteral("Minimum:"), 0);
        PrnText(750, y, 9, 0, printDate(s.minimumDatum), 1);
        PrnText(1050, y, 9, 0, printAmount(s.minimum), 1);
        y += 50;
        PrnText(300, y, 9, 0, QStringLiteral("Maximum:"), 0);
        PrnText(750, y, 9, 0, printDate(s.maximumDatum), 1);
        PrnText(1050, y, 9, 0, printAmount(s.maximum), 1);
        y += 100;
    }
    if (y <= 2500)
        trenner(y);
    y += 50;
    m_kopf = 2;
}

// Work orders without an actual date drop out, because a comparison with null is not true. The id
// as second key gives orders with the same date and time a fixed order.
DbRows Datenblatt::lebenslaufNachIstDatum()
{
    return sql().rows(LebenslaufSpalten
                         + "where w.Wal_AgrId = ? and w.Wal_IstDatum + 0 >= ? and w.Wal_IstDatum + 0 < ? "
                           "order by w.Wal_IstDatum desc, w.Wal_Id desc",
                     tage(m_agrId, o.LebVon, o.LebBis));
}

// The options are tested in a fixed order, and the first one set wins: detail, list,
// planned/actual, the same without counter, and otherwise the short form. The detailed form leaves
// before abschnittStart, since it prints whole documents on pages of their own.
void Datenblatt::lebenslauf()
{
    // An item that no longer exists has no life record.
    if (!m_gefunden)
        return;
    if (o.LebDetail) {
        lebDetail();
        return;
    }
    abschnittStart();
    if (o.LebListe)
        lebListe(lebenslaufNachIstDatum());
    else if (o.LebKurzSollIst)
        lebKurzSollIst(true);
    else if (o.LebKurzOhneZaehler)
        lebKurzSollIst(false);
    else
        lebKurzIst(lebenslaufNachIstDatum());
}

void Datenblatt::lebKurzIst(const DbRows &rows)
{
    const QString waehrung = printCurrency();
    seitenPruefung();
    PrnText(PrnLinks, y, 10, fsBold, "Lebenslauf vom " + datum(o.LebVon) + " bis " + datum(o.LebBis), 0);
    y += 90;
    seitenPruefung();
    // Only an item with a counter gets the column for the reading. The text then starts at 640 and
    // is 1580 - 640 = 940 wide; without the counter it starts at 400 and is 1180 wide.
    const bool zaehler = hatZaehler();
    int textX = 400;
    if (zaehler) {
        textX = 640;
        const QString einheit = zaehlerEinheit();
        PrnText(600, y, 8, fsUnderline, "Zählerstand [" + (einheit.isEmpty() ? QStringLiteral("Std.") : einheit) + "]", 1);
    }
    PrnText(280, y, 8, fsUnderline, QStringLiteral("Datum"), 2);
    PrnText(textX, y, 8, fsUnderline, QStringLiteral("Bemerkungen"), 0);
    PrnText(1780, y, 8, fsUnderline, QStringLiteral("Kosten"), 2);
    y += 70;
    double stunden = 0, kosten = 0;
    for (const DbRow &r : rows) {
        seitenPruefung();
        const QString ist = datum(r.value("Wal_IstDatum"));
        if (ist.isEmpty())
            PrnFeld(350, y, 8, 150, 0, QString(), 1);
        else
            PrnText(350, y, 8, 0, ist, 1);
        if (zaehler)
            PrnFeld(600, y, 8, 198, 0, printAmount(r.value("Wal_Zaehlerstand")), 1);
        PrnFeld(1830, y, 8, 200, 0, printAmount(r.value("Wal_FbTotKosten")), 1);
        PrnText(1840, y, 8, 0, waehrung, 0);
        // A null in hours or costs converts to 0, so it does not disturb the totals.
        stunden += r.value("Wal_FbIntStd").toDouble();
        kosten += r.value("Wal_FbTotKosten").toDouble();
        PrnFeld(textX, y, 8, 1580 - textX, 0,
                herkunftKuerzel(r.value("Wal_Herkunft").toInt(), true) + r.value("Wal_Bezeichnung").toString(), 0);
        y += 50;
    }
    // Without rows only this note is printed and the totals are skipped.
    if (rows.isEmpty()) {
        PrnText(300, y, 9, 0, QStringLiteral("keine Einträge vorhanden"), 0);
        y += 130;
        return;
    }
    // Both total lines are placed relative to the same y, so the break has to come before the
    // first of them.
    if (y > 2400)
        neueSeiteMitKopf();
    y += 50;
    PrnText(1300, y, 8, 0, QStringLiteral("Total Stunden :"), 0);
    PrnFeld(1830, y, 8, 198, 0, printAmount(stunden), 1);
    PrnText(1840, y, 8, 0, QStringLiteral("Std."), 0);
    PrnText(1300, y + 60, 8, 0, QStringLiteral("Total Kosten :"), 0);
    PrnFeld(1830, y + 60, 8, 198, fsUnderline, printAmount(kosten), 1);
    PrnText(1840, y + 60, 8, 0, waehrung, 0);
}

void Datenblatt::lebListe(const DbRows &rows)
{
    seitenPruefung();
    PrnText(PrnLinks, y, 10, fsBold, "Lebenslauf vom " + datum(o.LebVon) + " bis " + datum(o.LebBis), 0);
    y += 90;
    double plan = 0, ist = 0, kosten = 0;
    // The memo is shared with other printing code. Its width is restored right after the loop,
    // before the return for an empty list, so that both ways out leave it as it was.
    WrapMemo &memo = PrnLbDlg->Memo1;
    const int breite = memo.width();
    memo.setWidth(370);
    const bool zaehler = hatZaehler();
    auto umbruch = [this] {
        if (y > PrnUnten - 300)
            neueSeiteMitKopf();
    };
    for (const DbRow &r : rows) {
        umbruch();
        PrnText(180, y, 9, fsUnderline, QStringLiteral("Lebenslaufeintrag Referenz"), 0);
        PrnText(640, y, 9, fsBold, herkunftKuerzel(r.value("Wal_Herkunft").toInt(), false) + r.value("Wal_Referenz").toString(), 0);
        y += 60;
        // PrnBlockUmbruch is given no text of its own, so the memo must be filled just before the
        // call. The check afterwards makes room for the next label.
        auto block = [&](const QString &label, const QString &text) {
            PrnText(230, y, 9, fsItalic, label, 0);
            memo.setText(text);
            PrnBlockUmbruch(640, y, 1200, {.Zeilenabstand = 50, .Groesse = 9, .AlsFeld = true}, [this] { neueSeiteMitKopf(); });
            y += 60;
            umbruch();
        };
        block(QStringLiteral("Wartungs- / Störungstext:"), r.value("Wal_Bezeichnung").toString());
        const QString fb = feedback(r);
        block(QStringLiteral("Feedback Bemerkungen:"), fb.isEmpty() ? QStringLiteral("  ") : fb);
        auto links = [&](const QString &label, const QString &wert) {
            PrnText(230, y, 9, fsItalic, label, 0);
            PrnFeld(1040, y, 9, 400, 0, wert, 1);
        };
        auto rechts = [&](const QString &label, const QVariant &wert) {
            PrnText(1100, y, 9, fsItalic, label, 0);
            PrnFeld(1750, y, 9, 360, 0, printAmount(wert), 1);
            PrnText(1770, y, 9, 0, QStringLiteral("Std."), 0);
        };
        links(QStringLiteral("Plandatum:"), datum(r.value("Wal_SollDatum")));
        rechts(QStringLiteral("Planstunden:"), r.value("Wal_PlanStd"));
        plan += r.value("Wal_PlanStd").toDouble();
        y += 60;
        links(QStringLiteral("Istdatum:"), datum(r.value("Wal_IstDatum")));
        rechts(QStringLiteral("Iststunden:"), r.value("Wal_FbIntStd"));
        y += 60;
        // Unknown costs stay blank here, while a stored 0 prints as an amount. In the total both
        // count as 0.
        links(QStringLiteral("Istkosten:"), leer(r.value("Wal_FbTotKosten")) ? QString() : geldText(r.value("Wal_FbTotKosten").toDouble()));
        if (zaehler)
            rechts(QStringLiteral("Zählerstand:"), r.value("Wal_Zaehlerstand"));
        y += 75;
        ist += r.value("Wal_FbIntStd").toDouble();
        kosten += r.value("Wal_FbTotKosten").toDouble();
    }
    memo.setWidth(breite);
    if (rows.isEmpty()) {
        PrnText(300, y, 9, 0, QStringLiteral("keine Einträge vorhanden"), 0);
        y += 130;
        return;
    }
    if (y > 2400)
        neueSeiteMitKopf();
    y += 50;
    auto total = [&](int dy, const QString &label, double wert, int stil, const QString &einheit) {
        PrnText(1100, y + dy, 9, 0, label, 0);
        PrnFeld(1750, y + dy, 9, 360, stil, printAmount(wert), 1);
        PrnText(1770, y + dy, 9, 0, einheit, 0);
    };
    total(0, QStringLiteral("Total Planstunden:"), plan, 0, QStringLiteral("Std."));
    total(60, QStringLiteral("Total Iststunden:"), ist, 0, QStringLiteral("Std."));
    total(120, QStringLiteral("Total Kosten:"), kosten, fsUnderline, printCurrency());
    y += 180;
}

void Datenblatt::lebKurzSollIst(bool mitZaehler)
{
    // One date inside the period is enough. An order planned for 30 January and done on 3 February
    // appears in the January record and in the February one. The period is bound twice, once for
    // each date.
    DbRows rows = sql().rows(LebenslaufSpalten
                                + "where w.Wal_AgrId = ? and ((w.Wal_IstDatum + 0 >= ? and w.Wal_IstDatum + 0 < ?) "
                                  "or (w.Wal_SollDatum + 0 >= ? and w.Wal_SollDatum + 0 < ?))",
                            {m_agrId, QDateTime(o.LebVon, QTime()), QDateTime(o.LebBis.addDays(1), QTime()),
                             QDateTime(o.LebVon, QTime()), QDateTime(o.LebBis.addDays(1), QTime())});
    // Newest first by the actual date, or the planned date while there is none; by the day.
    auto tag = [](const DbRow &r) {
        const QVariant ist = r.value("Wal_IstDatum");
        return (leer(ist) ? r.value("Wal_SollDatum") : ist).toDateTime().date();
    };
    // Column 0 is the work order's id. The second sort is stable, so orders of the same day stay
    // in ascending order of id, while the days run from newest to oldest.
    nachSpalten(rows, 0, 0);
    std::stable_sort(rows.begin(), rows.end(), [&tag](const DbRow &a, const DbRow &b) { return tag(a) > tag(b); });

    const int breite = PrnRechts - PrnLinks;
    int textX, textW, fbX, fbW, tw = 0;
    if (mitZaehler) {
        // With a usable width of 1800, w is 600: the text runs from 500 to 1100 and the feedback
        // from 1150 to 1750, measured from PrnLinks.
        const int w = int(std::trunc((breite - 600) * 0.5));
        textX = PrnLinks + 500;
        textW = w;
        fbX = PrnLinks + w + 550;
        fbW = w;
    } else {
        // With the same width of 1800, tw is 675: the text runs from 250 to 925 and the feedback,
        // 825 wide, from 975 to 1800. The feedback gets the larger share here.
        tw = int(std::trunc((breite - 300) * 0.45));
        textX = PrnLinks + 250;
        textW = tw;
        fbX = PrnLinks + tw + 300;
        fbW = int(std::trunc((breite - 300) * 0.55));
    }
    seitenPruefung();
    PrnText(PrnLinks, y, 10, fsBold,
            "Lebenslauf vom " + datum(o.LebVon) + " bis " + datum(o.LebBis) + " (Wartungen, Störungen, Handeinträge)", 0);
    y += 90;
    seitenPruefung();
    PrnText(PrnLinks + 125, y, 8, fsUnderline, QStringLiteral("Datum"), 2);
    if (mitZaehler) {
        const QString einheit = zaehlerEinheit();
        PrnText(PrnLinks + 450, y, 8, fsUnderline, "Z-Stand [" + (einheit.isEmpty() ? QStringLiteral("Std.") : einheit) + "]", 1);
    }
    PrnText(textX, y, 8, fsUnderline, QStringLiteral("Wartungs- / Störungstext"), 0);
    PrnText(fbX, y, 8, fsUnderline, QStringLiteral("Feedback Bem."), 0);
    y += 70;
    // This return comes before the memo is changed, so there is nothing to restore.
    if (rows.isEmpty()) {
        PrnText(PrnLinks + 125, y, 9, 0, QStringLiteral("keine Einträge vorhanden"), 0);
        y += 130;
        return;
    }
    WrapMemo &memo = PrnLbDlg->Memo1;
    const int memoBreite = memo.width();
    const double memoSchrift = memo.fontSize();
    memo.setFontSize(9);
    // Converts a print width in tenths of a millimetre to pixels at 96 per inch, after taking off
    // 25 mm: 600 becomes 60 - 25 = 35 mm and so 132 pixels. The narrower memo gives a line count
    // that is used only to estimate the row's height.
    auto pixel = [](int w) { return int(std::trunc((w / 10.0 - 25) / 25.4 * 96)); };
    double stunden = 0, kosten = 0;
    constexpr int Zeilenabstand = 50, Groesse = 9;
    for (const DbRow &r : rows) {
        int start = y;
        const QString fb = feedback(r).isEmpty() ? QStringLiteral(" ") : feedback(r);
        memo.setWidth(pixel(textW));
        memo.setText(r.value("Wal_Bezeichnung").toString());
        int zeilen = memo.lineCount();
        memo.setWidth(pixel(fbW));
        memo.setText(fb);
        zeilen = std::max(zeilen, memo.lineCount());
        // Moves y ahead by the estimated height just to let the page check decide. From 1000 with
        // three lines it tests 1150; if the page holds, y goes back to 1000. After a break y is
        // already near the top of the new page, smaller than start, and is kept.
        y += zeilen * 50;
        seitenPruefung();
        if (y > start)
            y = start;
        start = y;
        bild(PrnLinks - 50, y - 1, PrnLinks - 18, y + 31, herkunftBild(r.value("Wal_Herkunft").toInt()));
        bild(PrnLinks, y - 1, PrnLinks + 32, y + 31, statusBild(r.value("Wal_Status").toInt()));
        const QString ist = datum(r.value("Wal_IstDatum"));
        const QString soll = datum(r.value("Wal_SollDatum"));
        // The actual date is printed upright. A planned date standing in for it is in italics, so
        // open orders can be told from finished ones.
        if (!ist.isEmpty())
            PrnText(PrnLinks + 125, y, 8, 0, ist, 2);
        else if (!soll.isEmpty())
            PrnText(PrnLinks + 125, y, 8, fsItalic, soll, 2);
        else
            PrnFeld(PrnLinks + 125, y, 8, 150, 0, QString(), 2);
        if (mitZaehler)
            PrnFeld(PrnLinks + 450, y, 8, 198, 0, printAmount(r.value("Wal_Zaehlerstand")), 1);
        stunden += r.value("Wal_FbIntStd").toDouble();
        kosten += r.value("Wal_FbTotKosten").toDouble();
        // Text and feedback side by side, line by line, so that a row taller than a page
        // goes on over the next pages.
        const QStringList fbZeilen = PrnBlockBreitZeilen(fbW, Groesse);
        // The memo still held the feedback from the height estimate, so the feedback's lines had
        // to be taken before the text replaces it. Swapping these steps would print the text in
        // both columns.
        memo.setText(r.value("Wal_Bezeichnung").toString());
        const QStringList textZeilen = PrnBlockBreitZeilen(textW, Groesse);
        // Runs to the end of the longer column; the shorter one just stops. Both columns share y,
        // so after a page break they go on at the same height.
        for (qsizetype k = 0; k < std::max(fbZeilen.size(), textZeilen.size()); ++k) {
            if (k > 0) {
                y += Zeilenabstand;
                if (y + Zeilenabstand > PrnFussOben())
                    neueSeiteMitKopf();
            }
            if (k < fbZeilen.size())
                PrnFeld(fbX, y, Groesse, fbW, 0, fbZeilen[k], 0);
            if (k < textZeilen.size())
                PrnFeld(textX, y, Groesse, textW, 0, textZeilen[k], 0);
        }
        // The loop adds the spacing only between lines, so this step closes the last one: three
        // lines move y by 100 in the loop and 50 here.
        y += 50;
    }
    memo.setWidth(memoBreite);
    memo.setFontSize(memoSchrift);
    if (y > 2400)
        neueSeiteMitKopf();
    y += 50;
    // Without the counter the totals follow the column widths: a tw of 675 puts the right edge of
    // the value at PrnLinks + 1475. In the form with the counter tw stays 0 and is not used.
    const int wertX = mitZaehler ? 1830 : PrnLinks + tw + 800;
    const int einheitX = mitZaehler ? 1840 : PrnLinks + tw + 820;
    PrnText(fbX, y, 8, 0, QStringLiteral("Total Stunden :"), 0);
    PrnFeld(wertX, y, 8, 198, 0, printAmount(stunden), 1);
    PrnText(einheitX, y, 8, 0, QStringLiteral("Std."), 0);
    PrnText(fbX, y + 60, 8, 0, QStringLiteral("Total Kosten :"), 0);
    PrnFeld(wertX, y + 60, 8, 198, fsUnderline, printAmount(kosten), 1);
    PrnText(einheitX, y + 60, 8, 0, printCurrency(), 0);
}

void Datenblatt::lebDetail()
{
    const DbRows rows = lebenslaufNachIstDatum();
    // A new page is needed only when something has been drawn before and there is a document to
    // print. An empty life record therefore leaves no blank page.
    if (m_kopf != 0 && !rows.isEmpty())
        PrintJob::pages().NewPage();
    for (int i = 0; i < rows.size(); ++i) {
        try {
            WartungsdokumentDrucken(m_db, rows[i].value("Wal_Id").toInt(), false);
        } catch (const std::exception &) {
            // One documentation that fails leaves the others of the life record to print.
        }
        // Breaks only between documents, so three orders cause two breaks and no empty page
        // follows the last. The break also comes after a document that failed.
        if (i + 1 < rows.size())
            PrintJob::pages().NewPage();
    }
}
