/*
 * Prints two lists from lines that the calling window has left in PrnLbDlg. Each list class splits
 * a line into fields, places them at Y and moves Y down, asking its PrintJob for a new page when
 * too little room is left. The page head is drawn by kopf(), which the job receives as a callback
 * and which sets Y back to the first row. The lines must therefore be filled in before either
 * print function is called.
 */
#include "SupplierPrintouts.h"

#include "PrintJob.h"
#include "PrnLbDialog.h"
#include "PrnStandard.h"
#include "VarGlobal.h"

namespace {

constexpr int Titelstil = fsBold | fsUnderline;

// Pads a short line so that the callers can index without checking: "A~B" with a count of 8 gives
// A, B and six empty fields. A longer line keeps its extra fields.
QStringList fields(const QString &line, int count)
{
    QStringList f = line.split(u'~');
    while (f.size() < count)
        f << QString();
    return f;
}

class AgrUbListe
{
public:
    explicit AgrUbListe(const QString &titel) : m_titel(titel) {}

    void drucken()
    {
        m_job.start();
        const QStringList &lines = PrnLbDlg->LB0;
        for (int i = 0; i < lines.size(); ++i) {
            // Checked before each line. With PrnUnten at 2000, a line at Y 1800 still prints here
            // and one at 1801 starts a new page. A heading uses at most 35 + 50 + 45 = 130, so it
            // fits into the reserve.
            if (PrnUnten < Y + 200)
                m_job.newPage();
            zeile(fields(lines[i], 8), i == 0);
            Y += 45;
        }
        m_job.finish();
    }

private:
    void kopf()
    {
        PrnKopf();
        PrnText(PrnLinks, 425, 9, Titelstil, m_titel, 0);
        PrnLinieH(PrnLinks, 550, PrnRechts, 2);
        PrnLinieH(PrnLinks, 620, PrnRechts, 2);
        PrnText(PrnLinks, 570, 8, fsBold, QStringLiteral("Lieferant / Aggregatetyp"), 0);
        PrnText(PrnLinks + 740, 570, 8, fsBold, QStringLiteral("Aggregat"), 0);
        PrnText(PrnLinks + 1360, 570, 8, fsBold, QStringLiteral("MSR-Nummer"), 0);
        PrnText(PrnLinks + 1980, 570, 8, fsBold, QStringLiteral("Übergeordnetes Aggregat"), 0);
        Y = 660;
    }

    void zeile(const QStringList &f, bool ersteZeile)
    {
        // A heading gets extra space above it, except as the first line, which already stands
        // clear of the page head.
        if (f[7] == QLatin1String("S")) {
            if (!ersteZeile)
                Y += 35;
            PrnText(PrnLinks, Y, 8, fsBold, f[0], 0);
            Y += 50;
            return;
        }
        PrnFeld(PrnLinks + 120, Y, 8, 580, 0, f[1], 0);
        PrnFeld(PrnLinks + 740, Y, 8, 580, 0, f[2], 0);
        PrnFeld(PrnLinks + 1360, Y, 8, 580, 0, f[3], 0);
        PrnFeld(PrnLinks + 1980, Y, 8, PrnRechts - PrnLinks - 1980, 0, f[4], 0);
    }

    QString m_titel;
    PrintJob m_job{1, QStringLiteral("Aggregateliste Drucken"), [this] { kopf(); }};
    int Y = 660;
};

class LifListe
{
public:
    explicit LifListe(const QString &titel) : m_titel(titel) {}

    void drucken()
    {
        m_job.start();
        const QStringList &lines = PrnLbDlg->PrnLB;
        for (int i = 0; i < lines.size(); ++i) {
            if (PrnUnten < Y + 250)
                m_job.newPage();
            // The sum line is recognised by its position alone. Of five lines, 0 to 2 are
            // companies, 3 is empty and skipped, and 4 is printed as the sums.
            const QStringList f = fields(lines[i], 7);
            if (i == lines.size() - 1)
                summen(f);
            else if (!f[0].isEmpty())
                firma(f);
        }
        m_job.finish();
    }

private:
    void kopf()
    {
        PrnKopf();
        PrnText(PrnLinks, 425, 9, Titelstil, m_titel + " in " + printCurrency(), 0);
        const int unten = PrnUnten - 150;
        PrnLinieH(PrnLinks, 525, PrnRechts, 1);
        PrnLinieH(PrnLinks, 610, PrnRechts, 1);
        PrnLinieH(PrnLinks, unten, PrnRechts, 1);
        // Columns are measured from the right margin. Amounts are placed 10 left of their column's
        // right line, such as 760 beside the line at 750, and most titles at the middle, such as
        // 875 between 750 and 1000.
        for (int x : {0, 250, 500, 750, 1000})
            PrnLinieV(PrnRechts - x, 525, unten, 1);
        PrnText(PrnLinks, 555, 8, fsBold, QStringLiteral("Lieferant / Ort"), 0);
        PrnText(PrnRechts - 875, 535, 8, fsBold, QStringLiteral("Neu-"), 2);
        PrnText(PrnRechts - 875, 570, 8, fsBold, QStringLiteral("beschaffung"), 2);
        PrnText(PrnRechts - 625, 555, 8, fsBold, QStringLiteral("Ersatzteile"), 2);
        PrnText(PrnRechts - 375, 555, 8, fsBold, QStringLiteral("Dienstleist."), 2);
        PrnText(PrnRechts - 125, 535, 8, fsBold, QStringLiteral("Summe"), 2);
        PrnText(PrnRechts - 125, 570, 7, fsBold, QStringLiteral("Lieferant"), 2);
        Y = 650;
    }

    void firma(const QStringList &f)
    {
        PrnFeld(PrnLinks, Y, 8, PrnRechts - 1030 - PrnLinks, 0, f[0] + " // " + f[1], 0);
        PrnFeld(PrnRechts - 760, Y, 8, 220, 0, f[2], 1);
        PrnFeld(PrnRechts - 510, Y, 8, 220, 0, f[3], 1);
        PrnFeld(PrnRechts - 260, Y, 8, 220, 0, f[4], 1);
        PrnFeld(PrnRechts - 10, Y, 8, 220, fsBold, f[5], 1);
        Y += 45;
    }

    // Stands at a fixed place at the foot of the page, whatever Y was. The page check in drucken()
    // keeps Y at PrnUnten - 250 or above, so the company rows end before the line at PrnUnten -
    // 230.
    void summen(const QStringList &f)
    {
        PrnLinieH(PrnLinks, PrnUnten - 230, PrnRechts, 1);
        Y = PrnUnten - 200;
        PrnText(PrnLinks, Y, 8, fsBold, QStringLiteral("Summen :"), 0);
        PrnText(PrnRechts - 760, Y, 8, fsBold, f[2], 1);
        PrnText(PrnRechts - 510, Y, 8, fsBold, f[3], 1);
        PrnText(PrnRechts - 260, Y, 8, fsBold, f[4], 1);
        PrnText(PrnRechts - 10, Y, 8, fsBold, f[5], 1);
    }

    QString m_titel;
    PrintJob m_job{0, QStringLiteral("Lieferantenliste Drucken"), [this] { kopf(); }};
    int Y = 650;
};

} // namespace

// The temporary lives until the end of the statement, so the pointer captured by its page callback
// stays valid during the whole print run.
void AgrUbDrucken(const QString &Titel)
{
    AgrUbListe(Titel).drucken();
}

void LifDrucken(const QString &Titel)
{
    LifListe(Titel).drucken();
}
