/*
 * Draws text, rules, form fields, wrapped blocks, letter heads and footers onto the canvas of one
 * page store, which is the preview's unless a PrintTarget has put another in its place.
 * PrnSeiteInit comes first, because it sets the margins and paper size in the global variables
 * that the later calls read. Single texts end in drawFitted, which fits them to the printable area
 * and leaves their drawn size in PrnTextBreite and PrnTextHoehe. Wrapped blocks are first split
 * into lines by a memo and then printed line by line. Footers of a preview are a second pass,
 * since the page total is known only after EndDoc.
 */
#include "PrnStandard.h"

#include "Clock.h"
#include "DBVexaProf.h"
#include "LogoDialog.h"
#include "PageStore.h"
#include "PrintJob.h"
#include "PrinterSystem.h"
#include "PrnSeitenUmbruch.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"
#include "TextFit.h"
#include "VarGlobal.h"

#include <cmath>

// Overwritten by each text that passes through drawMeasured, so a caller reads both values before
// drawing the next text. The dots of a form field bypass drawMeasured.
int PrnTextBreite = 0;
int PrnTextHoehe = 0;

namespace {

// Returned by reference so that the setter can replace it; as a local static it exists from the
// first use on, whatever the initialisation order of other source files.
std::function<QString(int)> &parameterSource()
{
    static std::function<QString(int)> source;
    return source;
}

PageStore *&redirected()
{
    static PageStore *target = nullptr;
    return target;
}

// A redirect wins over the preview, so PrnPrevDlg may be null while a PrintTarget lives. With
// neither, the program ends here with a message instead of dereferencing null.
PageStore &store()
{
    if (redirected())
        return *redirected();
    if (!PrnPrevDlg)
        qFatal("Druckausgabe ohne Druckvorschau (PrnPrevDlg ist nicht angelegt)");
    return *PrnPrevDlg->PP1;
}

void drawMeasured(PageCanvas &canvas, int x, int y, const QString &text, int align)
{
    PrnTextBreite = canvas.textWidth(text);
    PrnTextHoehe = canvas.textHeight(text);
    canvas.textOut(x, y, text, align);
}

// How wide a text aligned at x may be without leaving the printer's printable area.
int widthWithinArea(int x, int align)
{
    // With an area from 50 to 2050 and x = 100, the room is 1950 for alignment 0, 50 for 1 and 99
    // for 2, where the nearer edge decides for both halves. An anchor outside the area gives 0,
    // not a negative width.
    const QRect area = store().PrinterPageBounds();
    const int toLeft = x - area.left();
    const int toRight = area.left() + area.width() - x;
    const int room = align == 1 ? toLeft : (align == 2 ? 2 * std::min(toLeft, toRight) - 1 : toRight);
    return std::max(room, 0);
}

// Draws `text` at most `limit` wide and within the printable area (see fitText): a number
// in a smaller size, on the same baseline and with its alignment kept.
void drawFitted(PageCanvas &canvas, int x, int y, const QString &text, int align, int limit, bool whole = false)
{
    const PrnFont font = canvas.font;
    const int room = std::min(limit, widthWithinArea(x, align));
    const FittedText fitted = whole ? fitWhole(font, text, room) : fitText(font, text, room);
    canvas.font = fitted.font;
    // y is the top of the text, so a smaller font has to move down by the difference of the
    // ascents: from 38 to 30 the text is drawn 8 lower and keeps its baseline.
    const int baseline = int(std::lround(PrintFonts::ascent(font) - PrintFonts::ascent(fitted.font)));
    drawMeasured(canvas, x, y + baseline, fitted.text, align);
    // The fitted size holds for this one text; without this the next text drawn with the canvas
    // font would start from the shrunken size.
    canvas.font = font;
}

// `text` word-wrapped into lines no wider than `breite` (0.1 mm) in Arial of `groesse` and `stil`.
QStringList umbrechen(const QString &text, int breite, double groesse, int stil)
{
    WrapMemo memo;
    // Converts tenths of a millimetre to pixels at 96 per inch: 254 gives 96, and 1000 gives 377.
    // Rounding down keeps the lines within the requested width.
    memo.setWidth(int(std::floor(breite * 96.0 / 254.0)));
    memo.setFontSize(groesse);
    memo.setFontStyle(stil);
    memo.setText(text);
    return memo.lines();
}

// Wraps whatever text Memo1 holds, so the caller fills the memo before any PrnBlock function.
// Width and font size are borrowed for the measurement and put back, and the lines are taken
// before that, while the borrowed settings still apply.
QStringList blockLines(int memoWidth, int groesse)
{
    if (!PrnLbDlg)
        qFatal("PrnBlock ohne Druckformular (PrnLbDlg ist nicht angelegt)");
    WrapMemo &memo = PrnLbDlg->Memo1;
    const int savedWidth = memo.width();
    const double savedSize = memo.fontSize();
    memo.setWidth(memoWidth);
    memo.setFontSize(groesse);
    const QStringList lines = memo.lines();
    memo.setWidth(savedWidth);
    memo.setFontSize(savedSize);
    return lines;
}

// The memo width, in screen pixels, at which PrnBlock wraps: `Breite` less 15 mm.
int blockMemo(int Breite)
{
    // A Breite of 1200 is 120 mm, less 15 leaves 105 mm, which is 396 pixels.
    return int(std::trunc((Breite / 10.0 - 15) / 25.4 * 96));
}

// The memo width, in screen pixels, at which PrnBlockBreit wraps: `Breite` less 1 mm.
int breitMemo(int Breite)
{
    // The factor is 96 / 25.4, pixels per millimetre: a Breite of 1200 leaves 119 mm, which is 449
    // pixels.
    return int(std::trunc((Breite - 10) / 10.0 * 3.779527559055118));
}

void printBlock(int X, int &Y, int Breite, const PrnBlockArt &Art, int memoWidth)
{
    const QStringList lines = blockLines(memoWidth, Art.Groesse);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            Y += Art.Zeilenabstand;
        if (Art.AlsFeld)
            PrnFeld(X, Y, Art.Groesse, Breite, 0, lines.at(i), Art.Ausrichtung);
        else
            PrnText(X, Y, Art.Groesse, 0, lines.at(i), Art.Ausrichtung);
    }
}

} // namespace

void setPrintParameterSource(std::function<QString(int id)> source)
{
    parameterSource() = std::move(source);
}

QString printParameter(int id)
{
    // An installed source answers alone, without falling back to DM1 when it returns an empty
    // string. Callers such as PrnLogo take an empty value as "not set".
    if (parameterSource())
        return parameterSource()(id);
    return DM1 ? DM1->sysWert(id) : QString();
}

// Keeps the earlier target, so that targets can be nested. The store is not owned and has to
// outlive this object, and nested targets must end in reverse order, as local variables do.
PrintTarget::PrintTarget(PageStore &target) : m_previous(std::exchange(redirected(), &target))
{
}

PrintTarget::~PrintTarget()
{
    redirected() = m_previous;
}

PageCanvas &printCanvas()
{
    return store().canvas();
}

void PrnSeiteInit(int Orientierung, const QString &Titel)
{
    PageStore &pp = store();
    // Under a redirect store() does not check PrnPrevDlg, so it may be null here.
    if (!redirected())
        PrnPrevDlg->setZoom(50);
    const auto orientation = Orientierung == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    CurrentPrinter &printer = currentPrinter();
    printer.orientation = orientation;
    pp.setOrientation(orientation);
    pp.setPaperSize(printer.paperSize());
    // Read back from the store after orientation and paper size are set, because the right margin
    // below is computed from the width.
    PrnPapierHoehe = pp.PaperHeight();
    PrnPapierBreite = pp.PaperWidth();
    pp.setTitle(Titel);

    const QRect printable = printer.printableArea();
    pp.setPrinterPageBounds(printable);
    const int left = printable.left();
    const int top = printable.top();
    const int right = printable.left() + printable.width();
    const int bottom = printable.top() + printable.height();
    // The left margin is at least 18 mm in portrait and 12 mm in landscape. On paper 2100 wide, a
    // printable right edge of 2060 gives PrnRechts = 2000, and one of 1980 gives 1970.
    const int minLeft = orientation == QPageLayout::Portrait ? 180 : 120;
    PrnLinks = left > minLeft ? left : minLeft;
    PrnRechts = right < PrnPapierBreite - 100 ? right - 10 : PrnPapierBreite - 100;
    PrnOben = top < 100 ? 100 : top;
    PrnUnten = bottom;
}

void PrnKopf()
{
    const PageFurniture moebel(store());
    const QString line1 = printParameter(80);
    const QString line2 = printParameter(81);
    const QString line3 = printParameter(82);
    const int Y = PrnOben + (line3.isEmpty() ? 70 : 35);
    PrnText(PrnLinks, Y, 12, fsBold, line1, 0);
    PrnText(PrnLinks, Y + 50, 11, 0, line2, 0);
    PrnText(PrnLinks, Y + 100, 11, 0, line3, 0);
    PrnText(PrnRechts, Y, 11, fsBold, DruckTitel, 1);
}

void PrnLogo(int Position)
{
    const QString file = printParameter(90).trimmed();
    if (file.isEmpty())
        return;
    QImage picture;
    if (LogoDlg) {
        // A picture that cannot be loaded is left out, without a message.
        if (!LogoDlg->Im1->loadFromFile(file))
            return;
        picture = LogoDlg->Im1->picture();
    } else {
        picture.load(file);
    }
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    const int pw = picture.width();
    const int ph = picture.height();
    int w = 0;
    int h = 0;
    // 600 x 400 pixels become 375 x 250, and 1500 x 500 become 500 x 166. At exactly 2:1 both
    // branches would give 500 x 250. The 64-bit product keeps large pictures from overflowing
    // before the division.
    if (pw <= 2 * ph) {
        h = 250;
        w = int(qint64(pw) * 250 / ph);
    } else {
        w = 500;
        h = int(qint64(ph) * 500 / pw);
    }
    int left = 0;
    if (Position == 0)
        left = 150;
    else if (Position == 1)
        left = PrnLinks + (PrnRechts - PrnLinks) / 2 - w / 2;
    else
        left = PrnPapierBreite - 150 - w;
    printCanvas().stretchDraw(left, PrnOben, left + w, PrnOben + h, picture);
}

void PrnBriefkopf(const QString &Titel, int &Y)
{
    // The settings offer the logo position 0 "Oben Links" and 1 "Oben Rechts", so every
    // value other than 0 puts the logo on the right (PrnLogo itself would centre it for 1).
    bool isNumber = false;
    // An empty or non-numeric setting leaves isNumber false and puts the logo on the left.
    const int position = printParameter(91).trimmed().toInt(&isNumber);
    PrnLogo(isNumber && position != 0 ? 2 : 0);

    PageCanvas &canvas = printCanvas();
    Y = PrnOben + 320;
    // The grey covers the double rule and the separators between the address parts. The pen
    // belongs to the canvas, so it goes back to black afterwards, or later rules would be grey
    // too.
    canvas.pen.color = QColor(128, 128, 128);
    PrnLinieH(PrnLinks, Y, PrnRechts, 2);
    PrnLinieH(PrnLinks, Y + 90, PrnRechts, 2);
    PrnText(PrnLinks, Y + 20, 12, fsBold, Titel, 0);

    int x = PrnRechts;
    // Runs from right to left, with x as the right edge of the next part, so 10 ends up leftmost.
    // If the first part is 200 wide and PrnRechts is 2000, x becomes 1800, the separator stands at
    // 1785 and the next part ends at 1770. Empty parts take no room and get no separator.
    for (const int id : {12, 11, 10}) {
        const QString part = printParameter(id);
        if (part.isEmpty())
            continue;
        if (x != PrnRechts) {
            PrnLinieV(x - 15, Y + 20, Y + 70, 1);
            x -= 30;
        }
        int width = 0;
        PrnTextUnivers(x, Y + 30, 8, id == 10, part, 1, width);
        x -= width;
    }
    canvas.pen.color = Qt::black;
    Y += 120;
}

int PrnFussOben()
{
    // Also the lower limit for text in PrnBlockUmbruch, so moving the footer moves the page break
    // with it.
    return PrnUnten - 50;
}

void PrnFuss(int Seite)
{
    PageStore &pp = store();
    const PageFurniture moebel(pp);
    const int Y = PrnFussOben();
    PrnText(PrnLinks, Y, 7, 0, ProduktName + " " + VersionProg + "  " + VersionDatum, 0);
    // In direct print the footer stands on the page being built, which the count of
    // finished pages does not yet include; a total is not known yet.
    const QString page = pp.DirectPrint()
                             ? QStringLiteral("Seite ") + " " + QString::number(pp.TotalPages() + 1)
                             : QStringLiteral("Seite ") + " " + QString::number(Seite) + "/" + QString::number(pp.TotalPages());
    PrnText(PrnLinks + (PrnRechts - PrnLinks) / 2, Y, 7, 0, page, 2);
    PrnText(PrnRechts, Y, 7, 0, "Druckdatum: " + printDate(QVariant(Clock::today())), 1);
}

// Leaves Arial, the size and the style set on the canvas; a PrnTextKurz that follows takes over
// the font name.
void PrnText(int X, int Y, int Groesse, int Stil, const QString &Text, int Ausrichtung)
{
    PageCanvas &canvas = printCanvas();
    canvas.font.name = QStringLiteral("Arial");
    canvas.font.size = Groesse;
    canvas.font.style = Stil;
    drawFitted(canvas, X, Y, Text, Ausrichtung, widthWithinArea(X, Ausrichtung));
}

void PrnTextUnivers(int X, int Y, int Groesse, bool Fett, const QString &Text, int Ausrichtung, int &Breite)
{
    PageCanvas &canvas = printCanvas();
    canvas.font.name = Fett ? QStringLiteral("Univers") : QStringLiteral("Univers 45 Light");
    canvas.font.size = Groesse;
    canvas.font.style = 0;
    drawFitted(canvas, X, Y, Text, Ausrichtung, widthWithinArea(X, Ausrichtung));
    // The width after fitting, which PrnBriefkopf needs to place the next part.
    Breite = PrnTextBreite;
}

void PrnTextKurz(int X, int Y, int Groesse, int MaxBreite, int Stil, const QString &Text, int Ausrichtung)
{
    PageCanvas &canvas = printCanvas();
    canvas.font.size = Groesse;
    canvas.font.style = Stil;
    // Numbers are drawn smaller here instead of being cut, as fitText decides.
    drawFitted(canvas, X, Y, Text, Ausrichtung, std::max(MaxBreite, 5));
}

namespace {

void drawField(int X, int Y, int Groesse, int Breite, int Stil, const QString &Text, int Ausrichtung, bool whole)
{
    if (Breite < 5)
        Breite = 5;
    // The left edge of the field: for X = 1000 and Breite = 300 it is 1000, 700 or 850 for
    // alignments 0, 1 and 2.
    const int start = Ausrichtung == 1 ? X - Breite : (Ausrichtung == 2 ? X - Breite / 2 : X);
    PageCanvas &canvas = printCanvas();

    // The row of full stops (488 at most) is cut to the field; only the dots that show are kept.
    const int dotsY = Y + 3 * (Groesse - 6);
    canvas.font.name = QStringLiteral("Arial");
    canvas.font.size = 6;
    canvas.font.style = 0;
    // Measured once, in the 6 pt Arial set just above, so the font has to be set first. Averaging
    // ten dots lessens the rounding, and the minimum of 1 protects the division below.
    static const int dotWidth = std::max(1, canvas.textWidth(QStringLiteral("..........")) / 10);
    const QString dots(std::min(488, Breite / dotWidth + 2), QLatin1Char('.'));
    // At 9 pt the dots start at Y + 9 and the visible band runs from Y + 20 for 14 units; a larger
    // text size moves the dots down towards its baseline.
    canvas.textRect(QRect(start, Y + 20, Breite, dotsY + 25 - (Y + 20)) & store().PrinterPageBounds(), start, dotsY, dots);

    // The text stands on a white cell over the dots, so the dotted line shows only where
    // the text leaves the field empty.
    canvas.font.size = Groesse;
    canvas.font.style = Stil;
    const PrnBrush brush = canvas.brush;
    canvas.brush = PrnBrush{Qt::white, Qt::SolidPattern};
    drawFitted(canvas, X, Y, Text, Ausrichtung, Breite, whole);
    canvas.brush = brush;
}

} // namespace

void PrnFeld(int X, int Y, int Groesse, int Breite, int Stil, const QString &Text, int Ausrichtung)
{
    drawField(X, Y, Groesse, Breite, Stil, Text, Ausrichtung, false);
}

void PrnTextGanz(int X, int Y, int Groesse, int MaxBreite, int Stil, const QString &Text, int Ausrichtung, bool AlsFeld)
{
    if (AlsFeld) {
        drawField(X, Y, Groesse, MaxBreite, Stil, Text, Ausrichtung, true);
        return;
    }
    PageCanvas &canvas = printCanvas();
    canvas.font = PrnFont{QStringLiteral("Arial"), double(Groesse), Stil};
    drawFitted(canvas, X, Y, Text, Ausrichtung, MaxBreite, true);
}

void PrnLinieH(int X1, int Y, int X2, int Dicke)
{
    // The thickness grows downwards: Dicke 2 at Y = 320 draws at 320 and 321. PrnLinieV grows to
    // the right in the same way.
    PageCanvas &canvas = printCanvas();
    for (int i = 0; i < Dicke; ++i)
        canvas.line(X1, Y + i, X2, Y + i);
}

void PrnLinieV(int X, int Y1, int Y2, int Dicke)
{
    PageCanvas &canvas = printCanvas();
    for (int i = 0; i < Dicke; ++i)
        canvas.line(X + i, Y1, X + i, Y2);
}

void PrnBlock(int X, int &Y, int Breite, const PrnBlockArt &Art)
{
    printBlock(X, Y, Breite, Art, blockMemo(Breite));
}

void PrnBlockUmbruch(int X, int &Y, int Breite, const PrnBlockArt &Art, const std::function<void()> &NeueSeite)
{
    // NeueSeite receives no position. Y is the caller's own variable, so NeueSeite has to set that
    // variable to the top of the new page; otherwise each remaining line would ask for a new page
    // again.
    PrnZeilenFluss(X, Y, Breite, blockLines(blockMemo(Breite), Art.Groesse), Art,
                   {PrnFussOben(), [&NeueSeite](int &, int &) { NeueSeite(); }});
}

int PrnZeilenHoehe(int Groesse)
{
    // The accented capital and the descender make the sample span the height a line can need.
    return int(std::lround(PrintFonts::textSize(PrnFont{QStringLiteral("Arial"), double(Groesse), 0}, QStringLiteral("Ág")).height()));
}

void PrnZeilenFluss(int &X, int &Y, int Breite, const QStringList &Zeilen, const PrnBlockArt &Art,
                    const PrnFortsetzung &Weiter)
{
    // An empty list counts as one empty line, so a form field still shows its dotted row. Outside
    // a field, empty lines take up their distance but draw nothing.
    const QStringList lines = Zeilen.isEmpty() ? QStringList{QString()} : Zeilen;
    const int hoehe = PrnZeilenHoehe(Art.Groesse);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            Y += Art.Zeilenabstand;
        // Y has already advanced, and the callback may replace both X and Y before the line is
        // drawn. With Unten = 2800 and a height of 35, a line at 2765 still fits and one at 2770
        // moves on. An empty callback switches page breaks off.
        if (Weiter.Weiter && Y + hoehe > Weiter.Unten)
            Weiter.Weiter(X, Y);
        if (Art.AlsFeld)
            PrnFeld(X, Y, Art.Groesse, Breite, 0, lines.at(i), Art.Ausrichtung);
        else if (!lines.at(i).isEmpty())
            PrnText(X, Y, Art.Groesse, 0, lines.at(i), Art.Ausrichtung);
    }
}

// The very lines PrnBlock would print for the same Breite and Groesse, so a caller can work out
// the height beforehand.
QStringList PrnBlockZeilen(int Breite, int Groesse)
{
    return blockLines(blockMemo(Breite), Groesse);
}

void PrnBlockBreit(int X, int &Y, int Breite, const PrnBlockArt &Art)
{
    printBlock(X, Y, Breite, Art, breitMemo(Breite));
}

QStringList PrnBlockBreitZeilen(int Breite, int Groesse)
{
    return blockLines(breitMemo(Breite), Groesse);
}

QStringList PrnUmbrechen(const QString &Text, int Breite, int Groesse, int Stil)
{
    return umbrechen(Text, Breite, Groesse, Stil);
}

void PrnZelle(int X, int Y, int Breite, int Zeilen, int Zeilenabstand, int Groesse, int Stil, const QString &Text)
{
    constexpr double Kleinste = 5;
    double groesse = Groesse;
    QStringList lines = umbrechen(Text, Breite, groesse, Stil);
    // Wraps again at each half point less, since a smaller size fits more words on a line. A
    // Groesse of 5 or less is not reduced.
    while (lines.size() > Zeilen && groesse > Kleinste) {
        groesse -= 0.5;
        lines = umbrechen(Text, Breite, groesse, Stil);
    }
    // Whatever is left over joins the last line, where drawFitted fits it to the width: lines a,
    // b, c, d in a cell of two become "a" and "b c d".
    if (Zeilen > 0 && lines.size() > Zeilen)
        lines = lines.mid(0, Zeilen - 1) << lines.mid(Zeilen - 1).join(u' ');
    PageCanvas &canvas = printCanvas();
    canvas.font = PrnFont{QStringLiteral("Arial"), groesse, Stil};
    for (qsizetype i = 0; i < lines.size() && i < Zeilen; ++i)
        drawFitted(canvas, X, Y + int(i) * Zeilenabstand, lines.at(i), 0, Breite);
}

// Runs Block into a scratch store and measures what it drew. Block therefore runs again for the
// real print, and apart from Y, whatever it changes stays changed.
int PrnBlockHoehe(int &Y, const std::function<void()> &Block)
{
    const int start = Y;
    // Fetched before the redirect, after which store() would return the scratch store. Paper and
    // printable area are copied because fitting depends on them.
    const PageStore &pages = store();
    PageStore scratch;
    scratch.setOrientation(pages.orientation());
    scratch.setPaperSize(QSize(pages.PaperWidth(), pages.PaperHeight()));
    scratch.setPrinterPageBounds(pages.PrinterPageBounds());
    {
        const PrintTarget target(scratch);
        scratch.BeginDoc();
        Block();
        scratch.EndDoc();
    }
    // Starting at Y makes a Block that draws nothing yield 0. Only the first page is measured, so
    // Block must not begin a new one; clipped items count with their visible part.
    int unten = start;
    for (const PageItem &item : scratch.page(1).items) {
        if (item.kind == PageItemKind::Line)
            unten = std::max({unten, item.line.y1(), item.line.y2()});
        else
            unten = std::max(unten, (item.clipped ? item.rect & item.clip : item.rect).bottom());
    }
    Y = start;
    return unten - start;
}

void addPageFooters()
{
    PageStore &pp = store();
    if (pp.DirectPrint())
        return;
    for (int page = 1; page <= pp.TotalPages(); ++page) {
        // BeginEdit makes the page the one the primitives draw on; a page it refuses is passed
        // over without a footer.
        if (pp.BeginEdit(page)) {
            PrnFuss(page);
            pp.EndEdit(true);
        }
    }
}
