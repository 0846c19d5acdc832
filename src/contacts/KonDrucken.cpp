/*
 * Lays out the printouts of the address register: address list, contact list, address labels, and
 * supplier evaluations as a list or in detail for one company. Each print run goes through
 * PrnSeiteInit and BeginDoc, draws at absolute positions while a running y moves down the page,
 * and closes with EndDoc. The address, contact, label and screen-filter printouts take their rows
 * from the print dialog's work grid, which has to be filled beforehand; the others query the
 * database. The page store, the work grid, the memo and PrnSeite are shared by all runs, so one
 * document must be closed before another begins.
 */
#include "KonDrucken.h"

#include "Clock.h"
#include "Db.h"
#include "KonBilder.h"
#include "PageStore.h"
#include "PrintJob.h"
#include "PrinterSystem.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"
#include "PrnSeitenUmbruch.h"
#include "PrnStandard.h"
#include "VarGlobal.h"

#include <QDate>

#include <algorithm>
#include <cmath>

using namespace KonRegeln;

namespace {

const QString KontaktTitel = QStringLiteral("Kontaktinformationen drucken");
const QString BeurteilungTitel = QStringLiteral("Lieferantenbeurteilung drucken");

// The document is built in the page store of the preview dialog, so PrnPrevDlg must exist before a
// print function runs.
PageStore &pages()
{
    return *PrnPrevDlg->PP1;
}

// Row 0 holds the captions and the data starts at row 1. Column 0 is the company id, column 1 the
// person id, column 2 the number of the status image, and the printed texts follow from column 3.
StringGrid &sgDat()
{
    return PrnLbDlg->SgDat;
}

// Called from the head of each page, because in direct print the footer is drawn while its page is
// still the current one.
void fussImDirektdruck()
{
    if (pages().DirectPrint())
        PrnFuss(PrnSeite);
}

// Closes a document that has page heads and footers. The footers are added after EndDoc, when the
// number of pages is settled; the labels call EndDoc directly and so get none.
void abschluss()
{
    pages().EndDoc();
    addPageFooters();
}

// The companies and their contact persons of the register, read at once for a whole list:
// by (company, 0) the company alone, by (company, person) the company with that person.
class Adressen
{
public:
    // Two queries replace one lookup per printed row. The first also covers companies without a
    // person, which the inner join of the second leaves out.
    explicit Adressen(Db &db)
    {
        for (const DbRow &r : db.rows("select * from KonDaten"))
            m_zeilen.insert({r.value("Kon_Id").toInt(), 0}, r);
        for (const DbRow &r : db.rows("select * from KonDaten, KopDaten where Kop_KonId = Kon_Id"))
            m_zeilen.insert({r.value("Kon_Id").toInt(), r.value("Kop_Id").toInt()}, r);
    }
    // A row whose company or person no longer exists has none.
    std::optional<DbRow> zu(int konId, int kopId) const
    {
        // Person ids of zero or below all mean "company alone": (12, -1) is looked up as (12, 0).
        // With a person id that is no longer in the register the result is empty, not the bare
        // company.
        const auto it = m_zeilen.constFind({konId, qMax(kopId, 0)});
        return it == m_zeilen.cend() ? std::nullopt : std::optional<DbRow>(*it);
    }

private:
    QHash<std::pair<int, int>, DbRow> m_zeilen;
};

// The company block of the contact list and the detailed evaluation.
void firmenBlock(const DbRow &k, int links, int mitte, int wert, int maxBreite, int breiteKurz, int breiteLang, int y)
{
    // The address lines go to the left at `links`; the labels stand at `mitte` with their values
    // at `wert`, 40 apart. The five label lines end about 200 below y, so callers must move y on
    // by more than that.
    PrnTextKurz(links, y, 10, maxBreite, fsBold, k.value("Kon_Firma").toString(), 0);
    PrnTextKurz(links, y + 55, 10, maxBreite, 0, k.value("Kon_Zusatz").toString(), 0);
    PrnTextKurz(links, y + 105, 10, maxBreite, 0, k.value("Kon_Strasse").toString(), 0);
    PrnTextKurz(links, y + 155, 10, maxBreite, 0,
                k.value("Kon_Plz").toString() + " " + k.value("Kon_Ort").toString(), 0);
    const QList<std::pair<QString, QString>> zeilen = {{"Kunden-Nr. :", "Kon_Knr"}, {"Tel. direkt :", "Kon_Tel"},
                                                       {"Fax. direkt :", "Kon_Fax"}, {"E-Mail :", "Kon_EMail"},
                                                       {"Url :", "Kon_URL"}};
    for (int i = 0; i < zeilen.size(); ++i) {
        PrnText(mitte, y + 40 * i, 8, 0, zeilen[i].first, 0);
        // The first three values are numbers and get the narrow field; e-mail and URL get the wide
        // one.
        PrnFeld(wert, y + 40 * i, 8, i < 3 ? breiteKurz : breiteLang, 0, k.value(zeilen[i].second).toString(), 0);
    }
}

// The columns of the address list: the print work grid's columns from `erste` on, sized into
// `platz`. Each takes one factor of its width in 9 pt bold, and the factor chooses the font
// size, as long as every column then still holds its widest cell. When that would cut a
// column, because one long text (a company name) takes most of the factor, the columns whose
// content needs no more than a fair share of the room keep the width of their content, and
// only the long ones share what is left by their widths, cut at their column.
struct AdressSpalten
{
    // Fills `groesse` and `breiten` once from the whole grid. breiten[i] belongs to grid column
    // erste + i, which the caller has to keep in mind when it indexes both.
    AdressSpalten(const StringGrid &sg, int erste, int platz)
    {
        // The status column shows a 3 mm image in its rows.
        const auto zelle = [&](int c, int r) { return c == 2 && r > 0 ? QStringLiteral("XX") : sg.cell(c, r); };
        // The widest cell of each column at 9 pt bold, captions included; these measures serve as
        // the weights by which the room is divided.
        QList<double> masse;
        double summe = 0;
        for (int c = erste; c < sg.columnCount(); ++c) {
            double w = 0;
            for (int r = 0; r < sg.rowCount(); ++r)
                w = qMax(w, PrintFonts::textWidth({.size = 9, .style = fsBold}, zelle(c, r)));
            masse << w;
            summe += w;
        }
        // The added 1 prevents a division by zero for an empty grid and keeps the sum of the
        // widths just below `platz`. With 1800 of room and measures adding up to 899 the factor is
        // exactly 2.0, which is not above 2.0 and therefore gives 7 pt.
        const double faktor = platz / (summe + 1);
        groesse = faktor > 2.6 ? 9 : faktor > 2.0 ? 8 : faktor > 1.8 ? 7 : 6;
        // A cell is a form field 10 narrower than its column; the caption is bold.
        QList<int> inhalt;
        // What each column really needs at the chosen size: bold caption, plain cells, and 30 for
        // the status image. The 10 added at the end makes up for the field being narrower than its
        // column.
        for (int c = erste; c < sg.columnCount(); ++c) {
            double w = c == 2 ? 30 : 0;
            w = qMax(w, PrintFonts::textWidth({.size = double(groesse), .style = fsBold}, sg.cell(c, 0)));
            for (int r = 1; r < sg.rowCount(); ++r)
                if (c != 2)
                    w = qMax(w, PrintFonts::textWidth({.size = double(groesse)}, sg.cell(c, r)));
            inhalt << int(std::ceil(w)) + 10;
        }
        for (const double w : masse)
            breiten << int(w * faktor);
        bool ganz = true;
        for (int i = 0; i < breiten.size(); ++i)
            ganz = ganz && breiten[i] >= inhalt[i];
        // The proportional widths already hold every cell, so the redistribution below is skipped.
        if (ganz)
            return;
        // Example with 1000 of room, measures 2000, 150, 100 and needs 1343, 110, 77: the
        // proportional widths are 888, 66 and 44. The fair share is 333, so the two short columns
        // are fixed at 110 and 77, leaving 813. The next round fixes nothing, and the long column
        // gets 812.
        QList<bool> fest(breiten.size(), false);
        int rest = platz;
        // Each fixed column changes the room and the share of the others, so the test is repeated
        // until a round fixes nothing. A further round needs at least one newly fixed column,
        // which bounds the loop.
        for (bool weiter = true; weiter;) {
            weiter = false;
            double masseOffen = 0;
            int offen = 0;
            for (int i = 0; i < fest.size(); ++i)
                if (!fest[i]) {
                    masseOffen += masse[i];
                    ++offen;
                }
            // Also guards the division by `offen` below.
            if (offen == 0)
                break;
            const double f = rest / (masseOffen + 1);
            const int anteil = rest / offen;
            // The factor and the fair share stay those of the start of the round although `rest`
            // shrinks. As no column takes more than rest / offen, the columns fixed in one round
            // cannot use up more than the room there was.
            for (int i = 0; i < fest.size(); ++i)
                if (!fest[i] && masse[i] * f < inhalt[i] && inhalt[i] <= anteil) {
                    fest[i] = true;
                    breiten[i] = inhalt[i];
                    rest -= inhalt[i];
                    weiter = true;
                }
        }
        double masseOffen = 0;
        for (int i = 0; i < fest.size(); ++i)
            if (!fest[i])
                masseOffen += masse[i];
        // No open column has any width to share by, so the widths stand as they are.
        if (masseOffen == 0)
            return;
        // Rounding down and the added 1 keep the open columns together within `rest`, so the table
        // does not pass its right edge.
        for (int i = 0; i < fest.size(); ++i)
            if (!fest[i])
                breiten[i] = int(masse[i] * rest / (masseOffen + 1));
    }

    int groesse = 9;
    QList<int> breiten;
};

} // namespace

// Prints the grid's own cells and needs no query. The column widths are worked out before the
// first head, since the head and the rows on all pages use the same positions.
void AdresslisteDrucken(Db &, const QString &Titel, bool Quer, bool MitStatus)
{
    PrnSeiteInit(Quer ? 1 : 0, KontaktTitel);
    pages().BeginDoc();
    PrnSeite = 0;
    const QRect bereich = pages().PrinterPageBounds();
    // The margins are fixed distances, moved inwards when the printer's printable area is smaller.
    const int links = qMax(Quer ? 100 : 180, bereich.left());
    const int rechts = qMin(PrnPapierBreite - 100, bereich.right());
    const StringGrid &sg = sgDat();
    // Without the status the list begins at grid column 3, which also leaves out the two id
    // columns.
    const int erste = MitStatus ? 2 : 3;
    const AdressSpalten spalten(sg, erste, rechts - links);
    const int groesse = spalten.groesse;
    // Left edges as running sums of the widths: from 180 on, widths of 300 and 200 give starts at
    // 180 and 480.
    QList<int> start;
    const QList<int> &breite = spalten.breiten;
    int x = links;
    for (const int w : breite) {
        start << x;
        x += w;
    }
    const auto kopf = [&] {
        PrnKopf();
        PrnText(links, 425, 10, fsBold | fsUnderline, Titel, 0);
        PrnLinieH(links, 525, rechts, 2);
        PrnLinieH(links, 610, rechts, 2);
        // A caption keeps to its column like the cells below it.
        printCanvas().font.name = QStringLiteral("Arial");
        for (int i = 0; i < start.size(); ++i) {
            const int c = erste + i;
            // The status caption is placed on the middle of its column, the same axis the images
            // below are centred on.
            if (c == 2)
                PrnTextKurz(start[i] + breite[i] / 2, 555, groesse, breite[i] - 10, fsBold, sg.cell(c, 0), 2);
            else
                PrnTextKurz(start[i], 555, groesse, breite[i] - 10, fsBold, sg.cell(c, 0), 0);
        }
        fussImDirektdruck();
    };
    const QList<QPixmap> bilder = adressBilder();
    kopf();
    int y = 650;
    for (int r = 1; r < sg.rowCount(); ++r) {
        // Tested before a row is drawn, so the closing line is set under the last row of the old
        // page and the table resumes at 650 under a fresh head.
        if (y > PrnUnten - 150) {
            y += 30;
            PrnLinieH(links, y, rechts, 2);
            pages().NewPage();
            kopf();
            y = 650;
        }
        for (int i = 0; i < start.size(); ++i) {
            const int c = erste + i;
            if (c == 2) {
                // The image is 30 wide, so it starts 15 left of the column's middle. A cell
                // without a number counts as image 0, and a number outside the list gives an empty
                // image.
                const int bx = start[i] + breite[i] / 2 - 15;
                printCanvas().stretchDraw(bx, y, bx + 30, y + 30, bilder.value(sg.cell(2, r).toInt()).toImage());
            } else {
                PrnFeld(start[i], y, groesse, breite[i] - 10, 0, sg.cell(c, r), 0);
            }
        }
        y += 45;
    }
    y += 30;
    PrnLinieH(links, y, rechts, 2);
    abschluss();
}

// Prints a company block whenever the company changes from one row to the next, followed by a
// block per person. The grid has to be grouped by company; one that returns after another company
// gets its block again.
void KontaktlisteDrucken(Db &db, const QString &Titel)
{
    PrnSeiteInit(0, KontaktTitel);
    pages().BeginDoc();
    PrnSeite = 0;
    const QRect bereich = pages().PrinterPageBounds();
    const int links = qMax(180, bereich.left());
    const int rechts = qMin(PrnPapierBreite - 100, bereich.right());
    const auto kopf = [&] {
        PrnKopf();
        PrnText(180, 460, 10, fsBold | fsUnderline, Titel, 0);
        fussImDirektdruck();
    };
    kopf();
    int y = 570;
    const int m = PrnPapierBreite / 2;
    const int v = m + 300;
    int letzteFirma = 0;
    const Adressen adressen(db);
    const StringGrid &sg = sgDat();
    for (int r = 1; r < sg.rowCount(); ++r) {
        // Leaves room for the gap and a company block, which together move y by 280, before it is
        // known whether this row starts a new company.
        if (y + 500 > PrnPapierHoehe) {
            pages().NewPage();
            kopf();
            y = 570;
        }
        const int kopId = sg.cell(1, r).toInt();
        const auto k = adressen.zu(sg.cell(0, r).toInt(), kopId);
        // The company or person was deleted after the grid was filled; the row is passed over and
        // letzteFirma stays as it is.
        if (!k)
            continue;
        if (k->value("Kon_Id").toInt() != letzteFirma) {
            y += 60;
            firmenBlock(*k, links, m, v, m - 70 - links, rechts - m - 500, rechts - m - 300, y);
            y += 220;
            letzteFirma = k->value("Kon_Id").toInt();
        }
        // A company without a contact person ends with its block.
        if (kopId <= 0)
            continue;
        // A second test is needed because the company block may just have used 280. With a paper
        // height of 2970, y = 2460 passes the first test (2960), but after the block y is 2740 and
        // the person goes to a new page, where the company block is not repeated.
        if (y + 400 > PrnPapierHoehe) {
            pages().NewPage();
            kopf();
            y = 570;
        }
        const QList<std::pair<QString, QString>> zeilen = {
            {"Sachbearbeiter :", "Kop_Name"}, {"Abteilung :", "Kop_Abteilung"}, {"Tel. :", "Kop_Tel"},
            {"Fax. :", "Kop_Fax"},           {"Handy :", "Kop_Natel"},         {"E-Mail :", "Kop_EMail"}};
        for (int i = 0; i < zeilen.size(); ++i) {
            PrnText(m, y + 40 * i, 8, 0, zeilen[i].first, 0);
            PrnFeld(v, y + 40 * i, 8, i < 4 ? rechts - m - 500 : rechts - m - 300,
                    0, k->value(zeilen[i].second).toString(), 0);
        }
        y += 260;
    }
    abschluss();
}

// Room between a label's text and the edge of its slot.
constexpr int EtikettRand = 20;

// Prints `Kopien` labels for each grid row into the free slots that EtikettenBogen hands out
// according to `Marken`, and writes the marks back at the end. Each address is centred in its
// slot, vertically by its number of lines and horizontally by its widest line.
void AdressKleberDrucken(Db &db, int Zeilen, int Spalten, int Kopien, EtikettenBogen::Marken &Marken)
{
    // The copies are labels per address here: the sheets themselves go out once.
    currentPrinter().copies = 1;
    PrnSeiteInit(0, KontaktTitel);
    pages().BeginDoc();
    const int lh = qRound(double(PrnPapierHoehe) / Zeilen);
    const int cw = qRound(double(PrnPapierBreite) / Spalten);
    // The more rows a sheet has, the lower the labels, so line spacing and font size shrink with
    // the row count.
    const int abstand = Zeilen <= 5 ? 45 : Zeilen <= 8 ? 40 : 35;
    const int groesse = Zeilen <= 8 ? 10 : 9;
    const QRect bereich = pages().PrinterPageBounds();
    EtikettenBogen bogen(Zeilen, Spalten, Marken);
    int seite = 1;
    bool fertig = false;
    const Adressen adressen(db);
    const StringGrid &sg = sgDat();
    for (int r = 1; r < sg.rowCount() && !fertig; ++r) {
        const auto k = adressen.zu(sg.cell(0, r).toInt(), sg.cell(1, r).toInt());
        if (!k)
            continue;
        const QString zusatz = k->value("Kon_Zusatz").toString();
        const QString abteilung = k->value("Kop_Abteilung").toString();
        QStringList zeilen = {k->value("Kon_Firma").toString()};
        // Addition and department take a line only when filled; firm, name and street keep theirs
        // even when empty. The height `h` below counts the same two options and has to be changed
        // together with this list.
        if (!zusatz.isEmpty())
            zeilen << zusatz;
        zeilen << k->value("Kop_Name").toString();
        if (!abteilung.isEmpty())
            zeilen << abteilung;
        zeilen << k->value("Kon_Strasse").toString();
        const QString ort = k->value("Kon_Plz").toString() + " " + k->value("Kon_Ort").toString();
        // The town line is measured apart because it is printed bold; it is not part of `zeilen`.
        const auto breite = [&](int punkte) {
            double w = PrintFonts::textWidth({.size = double(punkte), .style = fsBold}, ort);
            for (const QString &z : zeilen)
                w = qMax(w, PrintFonts::textWidth({.size = double(punkte)}, z));
            return w;
        };
        // With a spacing of 40 the height is 190 without the optional lines and 270 with both.
        const int h = (5 + int(!zusatz.isEmpty()) + int(!abteilung.isEmpty())) * abstand - 10;
        // Rows count from 1. With lh = 371 and h = 190 the text of row 1 starts at 90 and that of
        // row 2 at 461.
        const auto oben = [&](int zeile) { return int(lh / 2.0 + (zeile - 1) * lh - h / 2.0); };
        for (int kopie = 0; kopie < Kopien; ++kopie) {
            // The condition turns down slots whose text block would reach above or below the
            // printable area, as can happen in the outer rows.
            const auto platz = bogen.naechster([&](int zeile, int) {
                const int y = oben(zeile);
                return y >= bereich.top() && y + h <= bereich.bottom();
            });
            if (!platz) {
                // No slot can take this address. The break leaves just the loop over the copies;
                // the flag also ends the one over the rows.
                fertig = true;
                break;
            }
            // The slot names its sheet, and pages are added until that sheet is reached, so
            // `seite` must match the page being drawn on. BeginDoc has opened sheet 1.
            while (seite < platz->seite) {
                pages().NewPage();
                ++seite;
            }
            // A label keeps to its slot and to the printable area: a wide address is set
            // smaller, down to 6 pt, and what is still too wide is cut at the slot's edge.
            const int links = std::max((platz->spalte - 1) * cw + EtikettRand, bereich.left());
            const int rechts = std::min(platz->spalte * cw - EtikettRand, bereich.left() + bereich.width());
            int punkte = groesse;
            while (punkte > 6 && breite(punkte) > rechts - links)
                --punkte;
            // Capping the width at the room keeps the upper limit of the clamp below from falling
            // under `links`, which std::clamp requires. For column 2 with cw = 700 and a width of
            // 400, x is 350 - 200 + 700 = 850 before the clamp.
            const double w = std::min(breite(punkte), double(rechts - links));
            const int x = std::clamp(qRound(cw / 2.0 - w / 2.0) + (platz->spalte - 1) * cw, links, qRound(rechts - w));
            int y = oben(platz->zeile);
            printCanvas().font.name = QStringLiteral("Arial");
            for (const QString &z : zeilen) {
                PrnTextKurz(x, y, punkte, rechts - x, 0, z, 0);
                y += abstand;
            }
            PrnTextKurz(x, y + 10, punkte, rechts - x, fsBold, ort, 0);
        }
    }
    // Hands the sheet's state after this run back to the caller.
    Marken = bogen.marken();
    pages().EndDoc();
}

namespace {

// Common layout of the three evaluation lists. Each entry pairs the company's row with its
// evaluation; an entry without one is marked as not evaluated and has empty dates. `abstand` is
// the step between entries and must exceed the 40 between the two lines of a company.
void beurteilungsListe(const QString &titel, const QList<std::pair<DbRow, std::optional<DbRow>>> &zeilen,
                       int abstand)
{
    PrnSeiteInit(0, BeurteilungTitel);
    pages().BeginDoc();
    PrnSeite = 0;
    const int rechts = PrnPapierBreite - 60;
    const auto kopf = [&] {
        PrnKopf();
        PrnText(180, 425, 9, fsBold | fsUnderline, titel, 0);
        PrnLinieH(180, 520, rechts, 1);
        PrnLinieH(180, 610, rechts, 1);
        PrnText(180, 545, 8, fsBold, "Firma / Ort", 0);
        const QList<std::tuple<int, QString, QString>> spalten = {
            {725, "nicht", "beurteilt"},       {950, "", ""},      {1175, "bedingt", "freigegeben"},
            {1400, "nicht", "freigegeben"},    {1625, "Beurteilungs-", "datum"},
            {1850, "Neue Beur-", "teilung"}};
        for (const auto &[x, oben, unten] : spalten) {
            // An empty upper text marks the one caption that fits on a single line, set halfway
            // between the two-line ones.
            if (oben.isEmpty()) {
                PrnText(x, 550, 7, fsBold, "freigegeben", 2);
                continue;
            }
            PrnText(x, 540, 7, fsBold, oben, 2);
            PrnText(x, 565, 7, fsBold, unten, 2);
        }
        fussImDirektdruck();
    };
    kopf();
    int y = 650;
    for (const auto &[k, b] : zeilen) {
        if (y > PrnUnten - 250) {
            PrnLinieH(180, y + 25, rechts, 1);
            pages().NewPage();
            kopf();
            y = 650;
        }
        PrnFeld(180, y, 8, 450, 0, k.value("Kon_Firma").toString(), 0);
        PrnFeld(180, y + 40, 8, 450, 0, k.value("Kon_Plz").toString() + " " + k.value("Kon_Ort").toString(), 0);
        const int status = b ? b->value("Lfb_Status").toInt() : 0;
        // Pairs a status with the x of its column in the head: 3 is released (950), 2
        // conditionally released (1175), 1 not released (1400). These positions must match those
        // in `kopf`; a status outside 0 to 3 gets no cross.
        const QList<std::pair<int, int>> marken = {{0, 725}, {3, 950}, {2, 1175}, {1, 1400}};
        for (const auto &[s, x] : marken)
            PrnFeld(x, y, 8, 100, 0, status == s ? QStringLiteral("X") : QString(), 2);
        for (const auto &[spalte, x] : {std::pair<const char *, int>{"Lfb_Datum", 1625}, {"Lfb_NDatum", 1850}})
            PrnFeld(x, y, 8, 130, 0, b ? printDate(QVariant(b->value(spalte).toDate())) : QString(), 2);
        y += abstand;
    }
    PrnLinieH(180, y + 25, rechts, 1);
    abschluss();
}

// For rows that already hold company and evaluation columns together: the same row serves as both
// halves of the pair.
QList<std::pair<DbRow, std::optional<DbRow>>> mitBeurteilung(const DbRows &rows)
{
    QList<std::pair<DbRow, std::optional<DbRow>>> zeilen;
    for (const DbRow &r : rows)
        zeilen << std::pair{r, std::optional<DbRow>(r)};
    return zeilen;
}

} // namespace

// Prints the companies in the order of the work grid, including those without an evaluation, which
// the left outer join keeps.
void BeurteilungFilterDrucken(Db &db)
{
    QHash<int, DbRow> firmen;
    for (const DbRow &r : db.rows("select * from KonDaten left outer join LfbDaten on Lfb_KonId = Kon_Id"))
        firmen.insert(r.value("Kon_Id").toInt(), r);
    QList<std::pair<DbRow, std::optional<DbRow>>> zeilen;
    const StringGrid &sg = sgDat();
    QString vorher;
    for (int r = 1; r < sg.rowCount(); ++r) {
        const QString konId = sg.cell(0, r);
        // With persons shown, a company fills several adjacent rows but is listed once. Only
        // neighbours are compared, so this relies on the grid being grouped by company.
        if (konId == vorher)
            continue;
        vorher = konId;
        const auto k = firmen.constFind(konId.toInt());
        // A null Lfb_KonId means that the join found no evaluation for the company.
        if (k != firmen.cend())
            zeilen << std::pair{*k, k->value("Lfb_KonId").isNull() ? std::nullopt : std::optional<DbRow>(*k)};
    }
    beurteilungsListe(QStringLiteral("Status der Lieferanten (Bildschirmfilter):"), zeilen, 95);
}

// The inner join and the status condition leave out companies without an evaluation or with one
// still marked as not evaluated.
void BeurteilungStatusDrucken(Db &db)
{
    beurteilungsListe(QStringLiteral("Status der Lieferanten:"),
                      mitBeurteilung(db.rows("select * from KonDaten, LfbDaten where Kon_Id = Lfb_KonId and "
                                             "Lfb_Status > ? order by Kon_Firma",
                                             {NichtBeurteilt})),
                      90);
}

void BeurteilungVerfallenDrucken(Db &db)
{
    beurteilungsListe(QStringLiteral("Verfallene Lieferantenbeurteilungen:"),
                      mitBeurteilung(verfalleneBeurteilungen(db, Clock::today())), 90);
}

// The lambdas below share `y` by reference: `platz` starts a new page when needed, `kopf` resets
// y, and the section helpers draw and move it on. The calls at the end therefore have to stay in
// printing order.
void BeurteilungDetailDrucken(Db &db, int KonId)
{
    PrnSeiteInit(0, BeurteilungTitel);
    pages().BeginDoc();
    PrnSeite = 0;
    const auto k = db.row("select * from KonDaten where Kon_Id = ?", {KonId});
    // The document is already open, so it is closed properly even when the company no longer
    // exists.
    if (!k) {
        abschluss();
        return;
    }
    const auto b = db.row("select * from LfbDaten where Lfb_KonId = ?", {KonId});
    // A long firm wraps its title within the page; the evaluation then starts lower.
    const QStringList titel = PrnUmbrechen("Lieferantenbeurteilung von " + k->value("Kon_Firma").toString(),
                                           PrnRechts - 180, 10, fsBold | fsUnderline);
    int y = 0;
    const auto kopf = [&] {
        PrnKopf();
        for (int i = 0; i < titel.size(); ++i)
            PrnText(180, 500 + 50 * i, 10, fsBold | fsUnderline, titel[i], 0);
        fussImDirektdruck();
        // The content starts lower by 50 for each further title line: 625 for one line, 675 for
        // two.
        y = 625 + 50 * int(std::max<qsizetype>(titel.size() - 1, 0));
    };
    // Long lists of choices make the evaluation longer than a page: what would reach into the
    // footer goes on a new page under the same head.
    const auto platz = [&](int hoehe) {
        if (y + hoehe >= PrnFussOben()) {
            pages().NewPage();
            kopf();
        }
    };
    kopf();
    y += 50;
    const int m = PrnPapierBreite / 2;
    firmenBlock(*k, 180, m, m + 300, m - 250, PrnPapierBreite - m - 180 - 500, PrnPapierBreite - m - 180 - 300, y);
    y += 340;
    // Measured with an accented capital and a descender to get the full height of a line.
    const int zeile9 = int(std::ceil(PrintFonts::textSize({.size = 9}, QStringLiteral("Ág")).height()));
    const int zeile7 = int(std::ceil(PrintFonts::textSize({.size = 7}, QStringLiteral("Ág")).height()));
    // `p` becomes part of the table and column names in the SQL text, so it must be one of the
    // fixed prefixes used below and not user input. The text goes through the print dialog's memo,
    // which has to be set before the lines are broken and is overwritten by each call.
    const auto wahlZeilen = [&db](const QString &p) {
        QList<std::pair<int, QString>> eintraege;
        for (const DbRow &r : db.rows("select " + p + "_Id, " + p + "_Text from " + p + "Daten order by " + p + "_Id"))
            eintraege << std::pair{r.at(0).toInt(), r.at(1).toString()};
        QStringList texte;
        for (const auto &e : eintraege)
            texte << e.second;
        // A long list of choices wraps within the page instead of running off it.
        PrnLbDlg->Memo1.setText("[" + texte.join("; ") + "]");
        return std::pair{eintraege, PrnBlockBreitZeilen(PrnRechts - 1200, 7)};
    };
    // The height of a criterion without the gap after it: the taller of its label line and its
    // list. Three list lines need 60 plus one 7 pt line.
    const auto hoehe = [&](const QStringList &liste) {
        return std::max(zeile9, int(std::max<qsizetype>(liste.size() - 1, 0)) * 30 + zeile7);
    };
    // Without an evaluation the value is an invalid QVariant, so the form prints with its labels
    // and lists of choices.
    const auto wert = [&b](const QString &spalte) { return b ? b->value(spalte) : QVariant(); };
    // A heading keeps the first line of its section with it.
    const auto ueberschrift = [&](const QString &text, int abstand, int folgt) {
        platz(abstand + folgt);
        PrnText(180, y, 10, fsUnderline, text, 0);
        y += abstand;
    };
    const auto kriterium = [&](const QString &label, const QString &spalte, const QString &p, int nach,
                               int feldBreite = 380, int feldGroesse = 9) {
        // Label and value share the line of the first list entry. Since y moves with the list,
        // `nach` counts from its last line: three lines and 65 move y by 125.
        const auto [eintraege, liste] = wahlZeilen(p);
        platz(hoehe(liste));
        PrnText(180, y, 9, 0, label, 0);
        PrnFeld(700, y, feldGroesse, feldBreite, 0, kriteriumText(wert(spalte), eintraege), 0);
        for (int i = 0; i < liste.size(); ++i) {
            if (i > 0) {
                y += 30;
                // Only a list longer than a whole page goes on without its label.
                platz(zeile7);
            }
            PrnText(1200, y, 7, 0, liste[i], 0);
        }
        y += nach;
    };
    const auto datum = [&](const QString &label, const QString &spalte, int nach) {
        platz(zeile9);
        PrnText(180, y, 9, 0, label, 0);
        PrnFeld(700, y, 9, 380, 0, printDate(QVariant(wert(spalte).toDate())), 0);
        y += nach;
    };
    // Gives the headings the height of the criterion that follows, so its prefix must be that of
    // the first `kriterium` call in the section.
    const auto ersteHoehe = [&](const QString &p) { return hoehe(wahlZeilen(p).second); };
    ueberschrift("Status der Beurteilung :", 80, ersteHoehe("Lfs"));
    kriterium("Status", "Lfb_Status", "Lfs", 65);
    datum("Datum der Beurteilung :", "Lfb_Datum", 65);
    datum("Datum nächste Beurteilung :", "Lfb_NDatum", 130);
    ueberschrift("Allgemeine Liefergewohnheiten", 80, ersteHoehe("Lft"));
    kriterium("Termineinhaltung :", "Lfb_B11", "Lft", 65);
    kriterium("Lieferfristen :", "Lfb_B12", "Lft", 65);
    kriterium("Einhaltung Kostenrahmen :", "Lfb_B13", "Lfk", 130);
    ueberschrift("Qualität", 70, ersteHoehe("Lfq"));
    kriterium("Arbeitsausführung :", "Lfb_B21", "Lfq", 65);
    kriterium("Arbeitsorganisation :", "Lfb_B22", "Lfq", 65);
    kriterium("Funktionstüchtigkeit :", "Lfb_B23", "Lfq", 65);
    kriterium("Dokumentation :", "Lfb_B24", "Lfq", 65);
    kriterium("Zertifikat ISO 9001 :", "Lfb_B25", "Lfi", 130);
    ueberschrift("Umweltgedanke", 70, ersteHoehe("Lfu"));
    kriterium("Umweltverträglichkeit :", "Lfb_B31", "Lfu", 65, 330);
    kriterium("Zertifikat ISO 14001 :", "Lfb_B32", "Lfi", 65);
    kriterium("Energie (Herstellung/Betrieb) :", "Lfb_B33", "Lfe", 65);
    kriterium("Rohstoffe :", "Lfb_B34", "Lfr", 130, 380, 8);
    ueberschrift("Bemerkungen", 70, zeile9);
    PrnText(180, y, 9, 0, "Bemerkungstext :", 0);
    PrnFeld(700, y, 9, 1210, 0, wert("Lfb_Bemerkung").toString(), 0);
    abschluss();
}
