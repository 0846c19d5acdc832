#pragma once

// Fonts of printed pages: what a requested face becomes on this system, and how wide and
// high a text is, measured once in a fixed reference space so that every device (preview,
// printer, PDF, picture) lays a page out alike.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// Font-style set of the print primitives (bits, as the printouts pass them: 0 plain,
// 1 bold, 5 bold and underlined).
enum PrnFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct PrnFont
{
    QString name = QStringLiteral("Arial"); // as the printout asks for it
    double size = 10;                        // points
    int style = 0;                           // PrnFontStyle bits
    QColor color = Qt::black;

    bool operator==(const PrnFont &) const = default;
};

namespace PrintFonts {

// Text is laid out in units of 1/TextUnits of 0.1 mm: fine enough that a font's pixel size
// there is practically exact, so measuring needs no device.
constexpr int TextUnits = 64;

// The installed family that stands for a requested one: "Arial" is Liberation Sans (same
// widths) unless Arial itself is installed; "Univers" and "Univers 45 Light" fall back to it
// as well when Univers is missing.
QString family(const QString &requested);

// `text` as one line of print shows it: a line break (also a carriage return with its line
// feed) or a tab is one blank, so that the words on either side stay apart.
QString printedLine(const QString &text);

// The font to draw `font` with, its pixel size in text units.
QFont qfont(const PrnFont &font);

// Width and cell height (ascent + descent) of `text`, in 0.1 mm.
QSizeF textSize(const PrnFont &font, const QString &text);
double textWidth(const PrnFont &font, const QString &text);
// Distance from the top of the text cell to the baseline, in 0.1 mm.
double ascent(const PrnFont &font);

// The mark of a character whose glyph in `font` is one filled rectangle (the full stop of
// Liberation Sans and Arial), in text units from the glyph's origin on the baseline, and the
// advance to the next glyph. Nothing for any other glyph, and for faces that draw more than
// the outline (underline, strike-out, a slant or weight the face has to make up).
struct RectangleGlyph
{
    QRectF mark;
    double advance = 0;
};
std::optional<RectangleGlyph> rectangleGlyph(const PrnFont &font, QChar c);

} // namespace PrintFonts
