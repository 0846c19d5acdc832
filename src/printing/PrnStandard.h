#pragma once

// The print primitives every printout draws with, on the canvas of the preview's page store
// (PrnPrevDlg->PP1). All positions, widths and heights are in tenths of a millimetre from the
// paper's top-left corner, y downwards; font sizes in points; a style is a set of
// PrnFontStyle bits (0 plain, fsBold, fsItalic, fsUnderline, fsStrikeOut); an alignment
// (Ausrichtung) is 0 = the text starts at X, 1 = it ends at X, 2 = it is centred on X.
//
// The page geometry (PrnPapierHoehe, PrnPapierBreite, PrnLinks, PrnRechts, PrnOben,
// PrnUnten, PrnSeite) is in VarGlobal.h.
//
// A print routine:
//     PrnSeiteInit(0, "Benutzerliste drucken");
//     auto &pp = *PrnPrevDlg->PP1;
//     pp.BeginDoc();
//     kopf();                       // PrnKopf, title, column heads; in direct print also PrnFuss
//     for (...) { if (PrnUnten < y + 250) { pp.NewPage(); kopf(); } PrnText(...); y += 50; }
//     pp.EndDoc();
//     addPageFooters();             // the footers "Seite  n/m" of a preview
// The print-options dialog runs it through PrnPrevDlg->printDirectly ("Drucken"),
// ->showPreview ("Vorschau") or ->saveAsPdf.

#include "PrintFonts.h"

#include <QString>

#include <functional>

class PageCanvas;
class PageStore;

// Width and height of the text last drawn by PrnText, PrnTextUnivers, PrnTextKurz or
// PrnFeld (of the text as finally cut), 0.1 mm.
extern int PrnTextBreite;
extern int PrnTextHoehe;

// Where the primitives read the system parameters (SysDaten) from: DM1 when it exists.
// Tests and tools without a database install their own source; an empty function restores
// the default.
void setPrintParameterSource(std::function<QString(int id)> source);
QString printParameter(int id);

// The canvas of the page being built or edited (of PrnPrevDlg->PP1).
PageCanvas &printCanvas();

// While it lives, the primitives draw into `store` instead of the preview's pages: a window
// that shows a page of its own (a layout designer) draws it with the same primitives.
class PrintTarget
{
public:
    explicit PrintTarget(PageStore &store);
    ~PrintTarget();
    PrintTarget(const PrintTarget &) = delete;
    PrintTarget &operator=(const PrintTarget &) = delete;

private:
    PageStore *m_previous;
};

// Page set-up of a new job (before BeginDoc): orientation 0 portrait, 1 landscape; `Titel`
// names the job in the printer queue. Sets the page geometry from the current printer.
void PrnSeiteInit(int Orientierung, const QString &Titel);

// Company header: SysDaten 80 (12 pt bold), 81 and 82 (11 pt) at PrnLinks, DruckTitel
// right-aligned at PrnRechts; starts at PrnOben + 35, or PrnOben + 70 when 82 is empty.
void PrnKopf();

// Letter head: logo (right unless SysDaten 91 is 0), grey double rule from PrnOben + 320,
// `Titel` 12 pt bold, the address parts SysDaten 12, 11, 10 right-aligned; Y := PrnOben + 440.
void PrnBriefkopf(const QString &Titel, int &Y);

// The logo of SysDaten 90 at PrnOben: Position 0 left edge 150, 1 centred between the
// margins, any other value right edge PrnPapierBreite - 150. At most 25 mm high, or 50 mm
// wide when more than twice as wide as high.
void PrnLogo(int Position);

// Page footer 5 mm above PrnUnten in Arial 7 pt: product and version at PrnLinks, the page
// text centred ("Seite  n/m", in direct print "Seite  n" with n the page being built),
// "Druckdatum: " and today's short date right-aligned at PrnRechts.
void PrnFuss(int Seite);

void PrnText(int X, int Y, int Groesse, int Stil, const QString &Text, int Ausrichtung);
// In "Univers" (Fett) or "Univers 45 Light", plain; returns the width in Breite.
void PrnTextUnivers(int X, int Y, int Groesse, bool Fett, const QString &Text, int Ausrichtung, int &Breite);
// In the canvas's current font name, cut from the end to at most max(MaxBreite, 5) wide.
void PrnTextKurz(int X, int Y, int Groesse, int MaxBreite, int Stil, const QString &Text, int Ausrichtung);
// Form field: a dotted line `Breite` wide (at least 5) with `Text` over it, cut to the width.
void PrnFeld(int X, int Y, int Groesse, int Breite, int Stil, const QString &Text, int Ausrichtung);
// A text a reader needs whole, such as an item's code, in Arial: drawn smaller until it is at
// most `MaxBreite` wide and within the printable area, never cut. As a form field when
// `AlsFeld` (the dotted line `MaxBreite` wide under it).
void PrnTextGanz(int X, int Y, int Groesse, int MaxBreite, int Stil, const QString &Text, int Ausrichtung,
                 bool AlsFeld = false);

// A table cell of `Zeilen` lines, `Zeilenabstand` apart from Y, `Breite` wide: `Text`
// word-wrapped in Arial of `Groesse` and `Stil`, in a smaller size where it would need more
// lines, so that the cell keeps to its row and its text stays whole; what the cell cannot hold
// even so is cut at its end.
void PrnZelle(int X, int Y, int Breite, int Zeilen, int Zeilenabstand, int Groesse, int Stil, const QString &Text);

// Rules of `Dicke` adjacent lines in the canvas's current pen.
void PrnLinieH(int X1, int Y, int X2, int Dicke);
void PrnLinieV(int X, int Y1, int Y2, int Dicke);

// How PrnBlock and PrnBlockBreit print each wrapped line. Named fields, so that a call reads
// the same whatever order a description gives them in:
//     PrnBlock(640, y, 1200, {.Zeilenabstand = 50, .Groesse = 9, .AlsFeld = true});
struct PrnBlockArt
{
    int Zeilenabstand = 50; // added to Y before every line after the first
    int Groesse = 8;        // points
    bool AlsFeld = false;   // as a form field (PrnFeld, width Breite) instead of PrnText
    int Ausrichtung = 0;
};

// Prints the text of PrnLbDlg->Memo1 word-wrapped at `Breite` less 15 mm, one line per
// wrapped line at (X, Y); Y ends on the last printed line (unchanged for none or one).
void PrnBlock(int X, int &Y, int Breite, const PrnBlockArt &Art);
// The same, wrapped at `Breite` less 1 mm.
void PrnBlockBreit(int X, int &Y, int Breite, const PrnBlockArt &Art);

// The footer pass of a preview job, after EndDoc: PrnFuss on every kept page (nothing in
// direct print, where each page got its footer when it was begun).
void addPageFooters();
