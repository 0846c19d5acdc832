/*
 * Prints a landscape table of maintenance tasks for the items below the first node of a tree
 * branch, either as one running table or with a titled table per level 1 item. The tree is
 * flattened to rows, the tasks are fetched once and grouped by item, then a single loop walks the
 * rows and draws one line per task. A shared vertical position y, together with flags for a header
 * still due and a table still open, decides when headers, closing lines and page breaks are drawn.
 */
#include "AggregatewartungenDrucken.h"

#include "Db.h"
#include "FmBldDialog.h"
#include "PrintJob.h"
#include "PrnStandard.h"
#include "SqlInList.h"
#include "TreePrintRows.h"
#include "VarGlobal.h"

#include <QHash>

#include <algorithm>

namespace {

// Eight of these take 1200 units at the right edge; the three text columns share what remains on
// the left.
constexpr int W = 150; // width of each of the eight interval columns

const QString NichtAktiv = QStringLiteral("n.Akt.");

// The tasks of the branch's items below its first node, each item's tasks in number order.
QHash<int, DbRows> aufgabenJeAggregat(Db &db, const QList<TreePrintRow> &rows)
{
    // The first row is the branch's own node, which appears in the title and gets no task lines,
    // so collection starts at index 1.
    QList<int> ids;
    for (qsizetype i = 1; i < rows.size(); ++i)
        ids << rows[i].agrId;
    QHash<int, DbRows> aufgaben;
    // The ids are queried in portions. The sort by item and number keeps each item's tasks in
    // order as they are appended; the order of the items in the hash doesn't matter, because
    // printing follows the tree rows.
    forIdPortions(ids, [&](const QString &marks, const QVariantList &params) {
        for (const DbRow &r : db.rows("select Wat_AgrId, Wat_Nummer, Wat_Bezeichnung, Wat_IntvTyp, Wat_LWartStd, "
                                      "Wat_IntvStd, Wat_VwzStd, Wat_NWartStd, Wat_LWartDatum, Wat_IntvZeit, "
                                      "Wat_VwzZeit, Wat_NWartDatum from WatDaten where Wat_AgrId in ("
                                          + marks + ") order by Wat_AgrId, Wat_Nummer",
                                      params))
            aufgaben[r.at(0).toInt()].append(r);
    });
    return aufgaben;
}

// A value as the database gives it as text; dates as the printouts show them.
QString feldText(const QVariant &wert)
{
    if (wert.isNull())
        return {};
    if (wert.typeId() == QMetaType::QDateTime || wert.typeId() == QMetaType::QDate)
        return printDate(wert);
    return wert.toString();
}

// Holds the state of one listing. The page callback draws just the general page head; group title
// and column header are drawn from the loop, since they depend on the current group and on y.
class WartungsListe
{
public:
    WartungsListe(Db &db, const ScratchTree &TK1, bool strukturiert)
        : m_db(db), m_rows(treePrintRows(TK1)), m_strukturiert(strukturiert),
          m_job(1, QStringLiteral("Aggregatewartungen drucken"), [] { PrnKopf(); })
    {
    }

    void drucken()
    {
        // An empty tree still starts and finishes the job. R must be set before anything is drawn,
        // as spalte() measures from it.
        m_job.start();
        R = PrnRechts - 20;
        if (m_rows.isEmpty()) {
            m_job.finish();
            return;
        }
        PrnText(PrnLinks, 350, 12, fsBold | fsUnderline,
                "Aggregatewartungen ab Ebene " + baumText(m_rows.first().caption) + " :", 0);
        y = m_strukturiert ? 420 : 500;
        m_kopfFaellig = !m_strukturiert;
        m_tabelleOffen = false;
        const QHash<int, DbRows> aufgaben = aufgabenJeAggregat(m_db, m_rows);
        for (qsizetype i = 1; i < m_rows.size(); ++i) {
            const TreePrintRow &row = m_rows[i];
            if (y + 250 > PrnUnten)
                seitenumbruch(500);
            // A new level 1 item closes the previous group's table while y still stands below its
            // last row. Title and header merely become due here, so a group without tasks leaves
            // no title behind.
            if (m_strukturiert && row.level == 1) {
                m_gruppe = bezeichnungTeil(row.caption);
                m_kopfFaellig = true;
                abschluss();
            }
            const DbRows liste = aufgaben.value(row.agrId);
            if (liste.isEmpty())
                continue;
            // A group title and column header start a new page unless the first row fits
            // below them.
            if (y + std::max(350, (m_kopfFaellig ? kopfHoehe() : 0) + 250) > PrnUnten)
                seitenumbruch(350);
            // The room tested above is 520 in the structured form (130 + 140 + 250), 390 in the
            // flat one (140 + 250) and 350 with no header due.
            if (m_kopfFaellig) {
                gruppenKopf();
                m_kopfFaellig = false;
            }
            for (const DbRow &aufgabe : liste) {
                // A long task list can cross pages. The header is drawn at once because this loop
                // doesn't look at the flag, and the flag is cleared so that the next item doesn't
                // draw a second one.
                if (y + 250 > PrnUnten) {
                    seitenumbruch(350);
                    gruppenKopf();
                    m_kopfFaellig = false;
                }
                zeile(row, aufgabe);
            }
        }
        abschluss();
        m_job.finish();
    }

private:
    // x of the line k columns left of R; halves give column centres. With W = 150, spalte(8) is R
    // - 1200 and spalte(0.5) is R - 75.
    int spalte(double k) const { return R - int(k * W); }

    void spaltenKopf()
    {
        const int top = y;
        PrnLinieH(PrnLinks, top, R, 1);
        PrnLinieH(PrnLinks, top + 120, R, 1);
        for (int x : {R, PrnLinks, PrnLinks + 450, PrnLinks + 1000})
            PrnLinieV(x, top, top + 120, 1);
        for (int k = 1; k <= 8; ++k)
            PrnLinieV(spalte(k), k == 4 || k == 8 ? top : top + 60, top + 120, 1);
        PrnLinieH(spalte(8), top + 60, R, 1);
        PrnText(PrnLinks + 10, top + 45, 8, fsBold, QStringLiteral("MSR-Nummer"), 0);
        PrnText(PrnLinks + 460, top + 45, 8, fsBold, QStringLiteral("Aggregatebezeichnung"), 0);
        PrnText(PrnLinks + 1010, top + 45, 8, fsBold, QStringLiteral("Wartungsbezeichnung"), 0);
        PrnText(spalte(6), top + 10, 8, fsBold, QStringLiteral("Wartung nach Betriebstunden"), 2);
        PrnText(spalte(2), top + 10, 8, fsBold, QStringLiteral("Wartung nach Absolutzeit"), 2);
        const QStringList unten{"L. Wart.", "Intervall", "VWZ", "N. Wart."};
        // g = 0 gives the centres 7.5 to 4.5 for the hours, g = 1 gives 3.5 to 0.5 for absolute
        // time.
        for (int g = 0; g < 2; ++g)
            for (int i = 0; i < 4; ++i)
                PrnText(spalte(7.5 - g * 4 - i), top + 70, 8, fsBold, unten[i], 2);
        // Rows draw their vertical lines from y - 20, so 140 makes the first row's lines begin at
        // the header's bottom edge, top + 120.
        y = top + 140;
        m_tabelleOffen = true;
    }

    // The height of what gruppenKopf draws.
    int kopfHoehe() const { return (m_strukturiert ? 130 : 0) + 140; }

    // The group title (structured form) and the column header of a table that begins.
    void gruppenKopf()
    {
        if (m_strukturiert) {
            y += 50;
            PrnText(PrnLinks, y, 10, fsBold | fsUnderline, m_gruppe, 0);
            y += 80;
        }
        spaltenKopf();
    }

    // Draws the bottom line at y - 10, which is where the last row's vertical lines end (its y +
    // 40, with y since advanced by 50). Without an open table it does nothing, so repeated calls
    // are harmless.
    void abschluss()
    {
        if (!m_tabelleOffen)
            return;
        PrnLinieH(PrnLinks, y - 10, R, 1);
        m_tabelleOffen = false;
    }

    // The table must be closed before the page changes and before y is reset, or its bottom line
    // would land on the new page.
    void seitenumbruch(int neuesY)
    {
        abschluss();
        m_job.newPage();
        m_kopfFaellig = true;
        y = neuesY;
    }

    void zeile(const TreePrintRow &row, const DbRow &a)
    {
        for (int x : {R, PrnLinks, PrnLinks + 450, PrnLinks + 1000})
            PrnLinieV(x, y - 20, y + 40, 1);
        for (int k = 1; k <= 8; ++k)
            PrnLinieV(spalte(k), y - 20, y + 40, 1);
        PrnFeld(PrnLinks + 10, y, 7, 430, 0, msrTeil(row.caption), 0);
        PrnFeld(PrnLinks + 460, y, 7, 530, 0, bezeichnungTeil(row.caption), 0);
        // The width stops 5 units short of spalte(8), so the text is kept out of the interval
        // columns.
        PrnFeld(PrnLinks + 1010, y, 7, PrnRechts - 25 - 8 * W - PrnLinks - 1010, 0,
                a["Wat_Nummer"].toString() + ". " + a["Wat_Bezeichnung"].toString(), 0);

        // Type 1 fills the hours columns, 3 fills both groups, and 2 or more fills the time
        // columns. A null type reads as 0 and marks all eight as inactive.
        const int typ = a["Wat_IntvTyp"].toInt();
        const bool stunden = typ == 1 || typ == 3;
        const QStringList stundenFelder{"Wat_LWartStd", "Wat_IntvStd", "Wat_VwzStd", "Wat_NWartStd"};
        for (int i = 0; i < 4; ++i)
            PrnFeld(spalte(7 - i) - 10, y, 7, W - 20, 0, stunden ? feldText(a[stundenFelder[i]]) : NichtAktiv, 1);

        const bool zeit = typ >= 2;
        PrnFeld(spalte(3.5), y, 7, W - 10, 0, zeit ? feldText(a["Wat_LWartDatum"]) : NichtAktiv, 2);
        // The number ends 30 units before the column's right line, leaving room for the "T" behind
        // it.
        tageFeld(spalte(2) - 30, zeit, a["Wat_IntvZeit"]);
        tageFeld(spalte(1) - 30, zeit, a["Wat_VwzZeit"]);
        PrnFeld(spalte(0.5), y, 7, W - 10, 0, zeit ? feldText(a["Wat_NWartDatum"]) : NichtAktiv, 2);
        y += 50;
    }

    // A number of days, followed by "T" when there is one.
    void tageFeld(int rechts, bool zeit, const QVariant &tage)
    {
        // An inactive interval shows its marker and an active one without a value stays blank;
        // neither gets a "T".
        PrnFeld(rechts, y, 7, W - 40, 0, zeit ? feldText(tage) : NichtAktiv, 1);
        if (zeit && !tage.isNull())
            PrnText(rechts + 10, y, 7, 0, QStringLiteral("T"), 0);
    }

    Db &m_db;
    const QList<TreePrintRow> m_rows;
    const bool m_strukturiert;
    PrintJob m_job;
    int R = 0;
    int y = 0;
    // Set at the start of the flat form, by each new group and by each page break; cleared once
    // the header is drawn.
    bool m_kopfFaellig = false;
    bool m_tabelleOffen = false;
    // Kept beyond the group's first header, because the title is repeated when its table continues
    // on a new page.
    QString m_gruppe;
};

} // namespace

void AggregatewartungenDrucken(Db &db, const ScratchTree &TK1, bool Strukturiert)
{
    WartungsListe(db, TK1, Strukturiert).drucken();
}
