/*
 * Prints the cost-centre lists as paged tables in two layouts, one for all centres and one for a
 * single centre. druckeZeilen runs the page loop for both: it checks the space left, splits each
 * line into its fields and hands them to the layout's `zeile`, or to `summe` for the last one. The
 * layouts draw at `m_y` and move it down, and the loop watches the same variable to decide on a
 * new page. Each layout gives its print job `kopf` as callback, which draws the frame and sets
 * `m_y` back to the first row.
 */
#include "KstDrucken.h"

#include "PrintFonts.h"
#include "PrintJob.h"
#include "PrnStandard.h"
#include "VarGlobal.h"

#include <cmath>
#include <functional>

namespace {

constexpr int Links = 0;
constexpr int Rechts = 1;
constexpr int Mitte = 2;
// From one printed line to the next.
constexpr int ZeilenAbstand = 45;

// Pads to eight fields, so that the layouts can use at(0) to at(7) without a check, even for an
// empty spacer line.
QStringList felder(const QString &zeile)
{
    QStringList f = zeile.split('~');
    while (f.size() < 8)
        f << QString();
    return f;
}

QString ohneFuehrendeBlanks(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == ' ')
        ++i;
    return s.mid(i);
}

// Prints the lines of a list, the last one being its sums, on a new page wherever `rest`
// no longer fits below the current line `y`. A group title (marked "S+") followed by rows of
// its own (`gruppen`) needs room for its first row too, so that it never stands alone at the
// bottom of a page.
void druckeZeilen(PrintJob &job, const QStringList &zeilen, const int &y, int rest, bool gruppen,
                  const std::function<void(const QStringList &)> &zeile,
                  const std::function<void(const QStringList &)> &summe)
{
    // `y` is a reference to the layout's `m_y`, which the callbacks and `kopf` change; a copy
    // would never show the page filling up. The sum line passes the same space check as the rows:
    // with `rest` 260 a row at PrnUnten - 260 still fits, `y` then stands at PrnUnten - 215, and
    // the sums go to a new page instead of over that row.
    job.start();
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        // The title needs a line of its own before the sums. Of five lines, a title at index 2
        // qualifies (4 < 5), but one at index 3 is followed directly by the sums and does not.
        const bool titel = gruppen && i + 2 < zeilen.size() && felder(zeilen.at(i)).at(7) == QLatin1String("S+");
        if (y + rest + (titel ? ZeilenAbstand : 0) > PrnUnten)
            job.newPage();
        if (i == zeilen.size() - 1)
            summe(felder(zeilen.at(i)));
        else
            zeile(felder(zeilen.at(i)));
    }
    job.finish();
}

void titelzeile(const QString &Titel)
{
    PrnKopf();
    PrnText(PrnLinks, 425, 9, fsBold | fsUnderline, Titel + " in [" + printCurrency() + "]", Links);
}

class AlleDruck
{
public:
    AlleDruck(const QString &titel, bool anzInv) : m_titel(titel), m_anzInv(anzInv) {}

    void drucken(const QStringList &zeilen)
    {
        druckeZeilen(m_job, zeilen, m_y, 260, false, [this](const QStringList &f) { zeile(f); },
                     [this](const QStringList &f) { summe(f); });
    }

private:
    void kopf()
    {
        const int L = PrnLinks, R = PrnRechts, U = PrnUnten;
        titelzeile(m_titel);
        for (int y : {645, 550, U - 150})
            PrnLinieH(L, y, R, 1);
        // The rule at 595 and the column line starting there split only the lower half of the
        // header, leaving the shared heading of the two external columns uncut.
        PrnLinieH(R - 900, 595, R - 460, 1);
        if (m_anzInv)
            PrnLinieV(R - 1120, 550, U - 150, 1);
        PrnLinieV(R - 900, 550, U - 150, 1);
        PrnLinieV(R - 680, 595, U - 150, 1);
        for (int x : {R - 460, R - 240, R})
            PrnLinieV(x, 550, U - 150, 1);
        PrnText(L, 580, 8, fsBold, QStringLiteral("Kostenstelle"), Links);
        if (m_anzInv) {
            PrnText(R - 1000, 565, 8, fsBold, QStringLiteral("Neu-"), Mitte);
            PrnText(R - 1000, 595, 8, fsBold, QStringLiteral("beschaffung"), Mitte);
        }
        PrnText(R - 670, 555, 8, fsBold, QStringLiteral("Externe laufende Kosten"), Mitte);
        PrnText(R - 780, 600, 8, fsBold, QStringLiteral("Material"), Mitte);
        PrnText(R - 560, 600, 8, fsBold, QStringLiteral("Dienstleist."), Mitte);
        PrnText(R - 340, 565, 8, fsBold, QStringLiteral("Interne"), Mitte);
        PrnText(R - 340, 595, 8, fsBold, QStringLiteral("Dienstleist."), Mitte);
        PrnText(R - 120, 565, 8, fsBold, QStringLiteral("Kosten"), Mitte);
        PrnText(R - 120, 595, 8, fsBold, QStringLiteral("Total"), Mitte);
        // The first row sits just below the header rule at 645; without this reset a new page
        // would go on at the old page's height.
        m_y = 680;
    }

    void werte(const QStringList &f, int stil)
    {
        const int R = PrnRechts;
        // `x` is the right edge, 10 inside the column line. For purchases that is R - 910, and 190
        // of width reaches back to R - 1100, 20 clear of the line at R - 1120.
        const auto wert = [&](int x, int breite, int s, const QString &text) {
            if (!text.isEmpty())
                PrnFeld(x, m_y, 7, breite, s, text, Rechts);
        };
        if (m_anzInv)
            wert(R - 910, 190, stil, f.at(2));
        wert(R - 690, 190, stil, f.at(3));
        wert(R - 470, 190, stil, f.at(4));
        wert(R - 250, 190, stil, f.at(5));
    }

    void zeile(const QStringList &f)
    {
        // Without the purchase column the name gains its 220 units, 870 instead of 650.
        PrnFeld(PrnLinks, m_y, 7, m_anzInv ? 650 : 870, fsBold, ohneFuehrendeBlanks(f.at(0)), Links);
        werte(f, 0);
        if (!f.at(6).isEmpty())
            PrnFeld(PrnRechts - 10, m_y, 7, 210, fsBold, f.at(6), Rechts);
        m_y += 45;
    }

    void summe(const QStringList &f)
    {
        PrnLinieH(PrnLinks, PrnUnten - 230, PrnRechts, 1);
        // The sums have a fixed place at the foot of the page, and `werte` prints at `m_y`, so it
        // has to be moved there first.
        m_y = PrnUnten - 200;
        PrnText(PrnLinks, m_y, 7, fsBold, QStringLiteral("Summe aller Kostenstellen :"), Links);
        werte(f, fsBold);
        if (!f.at(6).isEmpty())
            PrnFeld(PrnRechts - 10, m_y, 7, 190, fsBold, f.at(6), Rechts);
    }

    QString m_titel;
    bool m_anzInv;
    int m_y = 680;
    // Declared last, so the members `kopf` uses exist before the job and outlive it. The callback
    // holds `this`, so the object must not be copied or moved.
    PrintJob m_job{0, QStringLiteral("Kostenstellenbelastung Drucken"), [this] { kopf(); }};
};

class EinzelDruck
{
public:
    EinzelDruck(const QString &titel, bool anzInv) : m_titel(titel), m_anzInv(anzInv), m_w(anzInv ? 260 : 320) {}

    void drucken(const QStringList &zeilen)
    {
        druckeZeilen(m_job, zeilen, m_y, 230, true, [this](const QStringList &f) { zeile(f); },
                     [this](const QStringList &f) { summe(f); });
    }

private:
    // Left edge of the amount column counted from the right margin, halves giving column middles.
    // At a width of 260, x(2.5) is PrnRechts - 650; at 320 it is PrnRechts - 800.
    int x(double vielfache) const { return PrnRechts - int(std::lround(vielfache * m_w)); }

    void kopf()
    {
        const int L = PrnLinks, R = PrnRechts, U = PrnUnten;
        titelzeile(m_titel);
        for (int y : {645, 550, U - 150})
            PrnLinieH(L, y, R, 1);
        PrnLinieH(x(4), 595, x(2), 1);
        PrnLinieV(L + 800, 550, U - 150, 1);
        if (m_anzInv)
            PrnLinieV(x(5), 550, U - 150, 1);
        PrnLinieV(x(4), 550, U - 150, 1);
        PrnLinieV(x(3), 595, U - 150, 1);
        for (int v : {x(2), x(1), R})
            PrnLinieV(v, 550, U - 150, 1);
        PrnText(L, 580, 8, fsBold, QStringLiteral("Aggregat / Bemerkung"), Links);
        PrnText(L + 820, 565, 8, fsBold, QStringLiteral("MSR-Bezeichnung"), Links);
        PrnText(L + 820, 595, 8, fsBold, QStringLiteral("Referenz-Nr."), Links);
        if (m_anzInv) {
            PrnText(x(4.5), 565, 8, fsBold, QStringLiteral("Neu-"), Mitte);
            PrnText(x(4.5), 595, 8, fsBold, QStringLiteral("beschaffung"), Mitte);
        }
        PrnText(x(3), 555, 8, fsBold, QStringLiteral("Externe laufende Kosten"), Mitte);
        PrnText(x(3.5), 600, 8, fsBold, QStringLiteral("Material"), Mitte);
        PrnText(x(2.5), 600, 8, fsBold, QStringLiteral("Dienstleist."), Mitte);
        PrnText(x(1.5), 565, 8, fsBold, QStringLiteral("Interne"), Mitte);
        PrnText(x(1.5), 595, 8, fsBold, QStringLiteral("Dienstleist."), Mitte);
        PrnText(x(0.5), 565, 8, fsBold, QStringLiteral("Kosten"), Mitte);
        PrnText(x(0.5), 595, 8, fsBold, QStringLiteral("Total"), Mitte);
        m_y = 680;
    }

    int msrBreite() const
    {
        // From the text start at 820 to 30 before the first amount column, which is the fifth from
        // the right with purchases and the fourth without.
        return (m_anzInv ? x(5) : x(4)) - 30 - 820 - PrnLinks;
    }

    void werte(const QStringList &f, int stil)
    {
        // With `m_w` 260 a field is 240 wide and ends 10 before the column line, which leaves 10
        // free on either side.
        const auto wert = [&](int xr, int s, const QString &text) {
            if (!text.isEmpty())
                PrnFeld(xr, m_y, 8, m_w - 20, s, text, Rechts);
        };
        if (m_anzInv)
            wert(x(4) - 10, stil, f.at(2));
        wert(x(3) - 10, stil, f.at(3));
        wert(x(2) - 10, stil, f.at(4));
        wert(x(1) - 10, stil, f.at(5));
        wert(PrnRechts - 10, fsBold, f.at(6));
    }

    // Takes a copy because the number's leading blanks are cut off in place. The row mark chooses
    // the form: bold group title, plain row with amounts, or spacer.
    void zeile(QStringList f)
    {
        if (f.at(1).size() >= 2)
            f[1] = ohneFuehrendeBlanks(f.at(1));
        const QString marke = f.at(7);
        if (marke == QLatin1String("S+")) {
            PrnFeld(PrnLinks, m_y, 8, 720, fsBold, f.at(0), Links);
            PrnFeld(PrnLinks + 820, m_y, 8, msrBreite(), fsBold, f.at(1), Links);
            m_y += 45;
        } else if (marke == QLatin1String("S")) {
            if (!f.at(0).isEmpty()) {
                PrnFeld(PrnLinks + 40, m_y, 8, 680, 0, f.at(0), Links);
                PrnFeld(PrnLinks + 820, m_y, 8, msrBreite(), 0, f.at(1), Links);
            }
            werte(f, 0);
            m_y += 45;
        } else {
            // Spacers are lower than rows, 35 against 45, and print nothing.
            m_y += 35;
        }
    }

    void summe(const QStringList &f)
    {
        PrnLinieH(PrnLinks, PrnUnten - 230, PrnRechts, 1);
        m_y = PrnUnten - 200;
        PrnText(PrnLinks, m_y, 8, fsBold, QStringLiteral("Summe Kostenstelle :"), Links);
        werte(f, fsBold);
    }

    QString m_titel;
    bool m_anzInv;
    int m_w;
    int m_y = 680;
    PrintJob m_job{1, QStringLiteral("Kostenstellenbelastung Drucken"), [this] { kopf(); }};
};

} // namespace

void KostenstellenAlleDrucken(const QString &Titel, bool AnzInv, const QStringList &zeilen)
{
    AlleDruck(Titel, AnzInv).drucken(zeilen);
}

void KostenstelleEinzelDrucken(const QString &Titel, bool AnzInv, const QStringList &zeilen)
{
    EinzelDruck(Titel, AnzInv).drucken(zeilen);
}
