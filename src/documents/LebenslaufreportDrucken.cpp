/*
 * Prints the rows of PrnLbDlg->SgDat as a ruled table with an optional line of totals. drucken()
 * first chooses the columns that fit, then has the job draw the page head, walks the rows and
 * closes with a rule and the totals. The vertical position y is shared state: seitenKopf() resets
 * it for a page, the row loop moves it down, and zelle(), bild() and regel() draw at it. The
 * dialog below only carries the title and font settings and starts such a print from
 * druckeDokument().
 */
#include "LebenslaufreportDrucken.h"

#include "DatenblattRegeln.h"
#include "FmBldDialog.h"
#include "PageStore.h"
#include "PrintJob.h"
#include "PrnLbDialog.h"
#include "PrnStandard.h"
#include "RepTemplate.h"
#include "VarGlobal.h"

#include <QImage>
#include <QPushButton>

#include <algorithm>

namespace {

// One object serves one print: m_spalten is only appended to, so a second drucken() on the same
// object would list the columns twice.
class Lebenslaufreport
{
public:
    Lebenslaufreport(const QString &titel, int tGroesse, int gGroesse, bool tFett, bool gFett)
        : m_titel(titel), m_tGroesse(tGroesse), m_gGroesse(gGroesse), m_tFett(tFett), m_gFett(gFett)
    {
    }

    void drucken()
    {
        const StringGrid &sg = PrnLbDlg->SgDat;
        m_job.setUp();
        // This has to come before the page head, because seitenKopf() takes the column titles from
        // m_spalten and would print none while it is empty.
        spaltenSetzen();
        m_job.header();
        const int stil = m_gFett ? fsBold : 0;
        for (int row = 3; row < sg.rowCount(); ++row) {
            bild(sg.cell(0, row), PrnLinks + 8, PrnLinks + 48);
            bild(sg.cell(1, row), PrnLinks + 108, PrnLinks + 148);
            // Grid column 1 is in m_spalten for its title, but its cells hold image numbers that
            // bild() has already drawn, so text starts at grid column 2.
            for (const Spalte &s : m_spalten)
                if (s.spalte >= 2)
                    zelle(s, sg.cell(s.spalte, row), m_gGroesse, stil);
            y += 60;
            // The check also runs after the last row, which leaves space for the closing rule and
            // for the totals 50 units below it. The rule is drawn before the page change, while y
            // still belongs to the old page.
            if (y > PrnUnten - 400) {
                regel();
                m_job.newPage();
            }
        }
        regel();
        y += 50;
        bool summen = false;
        for (const Spalte &s : m_spalten)
            summen = summen || RepTemplate::istZahl(s.code);
        // Without a number column among those that fitted, the word "Summen" would stand alone, so
        // the line is left out.
        if (summen) {
            PrnText(PrnLinks, y, m_gGroesse, fsBold, QStringLiteral("Summen"), 0);
            for (const Spalte &s : m_spalten) {
                if (!RepTemplate::istZahl(s.code))
                    continue;
                // The total is built from the cell texts, so it adds the figures as the grid shows
                // them. Parsing and output both go through FmtSettings and must keep the same
                // number format.
                double summe = 0;
                for (int row = 3; row < sg.rowCount(); ++row)
                    summe += FmtSettings.toDouble(sg.cell(s.spalte, row));
                zelle(s, FmtSettings.toString(summe, 'f', 2), m_gGroesse, fsBold);
            }
        }
        m_job.finish();
    }

private:
    // A column that fits on the paper: its index in the grid, its field code, its width w in
    // millimetres and its left edge x in tenths of a millimetre from PrnLinks.
    struct Spalte
    {
        int spalte = 0;
        int code = 0;
        int w = 0;
        int x = 0;
    };

    // The report's columns as far as the paper holds them: the window lets their widths add
    // up to more than a landscape page. A column that does not fit whole is left out with
    // those after it, as the checklist after a template does, rather than cut at the edge.
    // Column 0 takes 8 mm; every other column its width and 2 mm.
    void spaltenSetzen()
    {
        const StringGrid &sg = PrnLbDlg->SgDat;
        int x = 80;
        for (int c = 1; c < sg.columnCount(); ++c) {
            bool ok = false;
            const int code = sg.cell(c, 1).toInt(&ok);
            // Only the report's own columns: the id column and the spare columns have no code.
            if (!ok || code < 0 || code > RepTemplate::CodeCount)
                break;
            const int w = sg.cell(c, 2).toInt();
            // Widths are scaled from millimetres to tenths. A first column of 25 mm starts at 80
            // and needs 80 + 250 = 330 units right of PrnLinks; if it fits, the next one starts at
            // 350.
            if (PrnLinks + x + 10 * w > PrnRechts)
                break;
            m_spalten << Spalte{c, code, w, x};
            x += 10 * w + 20;
        }
    }

    void seitenKopf()
    {
        PrnKopf();
        PrnText(PrnLinks, 370, 11, fsBold | fsUnderline, m_titel, 0);
        printCanvas().pen = PrnPen{};
        PrnLinieH(PrnLinks, 460, PrnRechts, 1);
        PrnLinieH(PrnLinks, 540, PrnRechts, 1);
        const StringGrid &sg = PrnLbDlg->SgDat;
        const int stil = m_tFett ? fsBold : 0;
        // The titles stand between the rules at 460 and 540; afterwards y moves to 570, where the
        // first row of the page is drawn.
        y = 485;
        PrnText(PrnLinks + 30, y, m_tGroesse, stil, sg.cell(0, 0), 2);
        for (const Spalte &s : m_spalten)
            zelle(s, sg.cell(s.spalte, 0), m_tGroesse, stil);
        y = 570;
    }

    // A cell keeps to its column: a longer text is cut at the column's edge, so that it never
    // runs into the next column.
    void zelle(const Spalte &s, const QString &text, int groesse, int stil)
    {
        const int links = PrnLinks + s.x;
        const int rechts = links + 10 * s.w;
        // A width of 0, which also results from a width text that is no number, leaves no room, so
        // nothing is drawn.
        if (rechts <= links)
            return;
        printCanvas().font.name = QStringLiteral("Arial");
        // Codes up to 2 are centred, number columns end 20 units before the right edge, and the
        // rest start at the left edge. For a width of 20 mm the centre lies at +100 with 200 units
        // allowed, and a number ends at +180 with 180 allowed.
        if (s.code <= 2) {
            const int mitte = links + 5 * s.w;
            PrnTextKurz(mitte, y, groesse, 2 * (mitte - links), stil, text, 2);
        } else if (RepTemplate::istZahl(s.code)) {
            const int ende = links + 10 * s.w - 20;
            PrnTextKurz(ende, y, groesse, ende - links, stil, text, 1);
        } else {
            PrnTextKurz(links, y, groesse, rechts - links, stil, text, 0);
        }
    }

    void bild(const QString &zelle, int x1, int x2)
    {
        bool ok = false;
        const int index = zelle.toInt(&ok);
        // An empty cell fails the conversion and so draws nothing, just like a negative number.
        if (!ok || index < 0)
            return;
        const QImage image = lebenslaufBild(index);
        if (!image.isNull())
            printCanvas().stretchDraw(x1, y - 8, x2, y + 32, image);
    }

    void regel()
    {
        printCanvas().pen = PrnPen{};
        PrnLinieH(PrnLinks, y, PrnRechts, 1);
    }

    QString m_titel;
    int m_tGroesse, m_gGroesse;
    bool m_tFett, m_gFett;
    QList<Spalte> m_spalten;
    // The lambda keeps this object's address, so the object must not be copied or moved while the
    // job can still call it.
    PrintJob m_job{1, QStringLiteral("Lebenslaufreport Drucken"), [this] { seitenKopf(); }};
    int y = 0;
};

} // namespace

void LebenslaufreportDrucken(const QString &Titel, int TGroesse, int GGroesse, bool TFett, bool GFett)
{
    Lebenslaufreport(Titel, TGroesse, GGroesse, TFett, GFett).drucken();
}

TPrinterAgrRepDlg::TPrinterAgrRepDlg(QWidget *parent) : TPrintOptionsDlg(PrintDialogs::PrinterAgrRep, parent)
{
    setObjectName(QStringLiteral("PrinterAgrRepDlg"));
    // The report has no choices of its own, so the base dialog gets an empty widget.
    setChoices(new QWidget(this));
    TFmBldDlg::InitFormFont(this);
}

void TPrinterAgrRepDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    BtnVorschau->setFocus();
}

void TPrinterAgrRepDlg::druckeDokument()
{
    // The public fields are read only now, so values set after construction still count.
    LebenslaufreportDrucken(Titel, TGroesse, GGroesse, TFett, GFett);
}

QString TPrinterAgrRepDlg::vorschauTitel() const
{
    return QStringLiteral("Lebenslaufreprt ausdrucken");
}
