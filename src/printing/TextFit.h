#pragma once

// How a printed text is made to fit the room it has: a number (an amount, quantity, reading
// or date) is drawn in a smaller size, never shortened, for cut it would read as another
// number; any other text is cut from its end. A text that starts with a number (a quantity
// with its unit) keeps the number whole.

#include "PrintFonts.h"

#include <QString>

struct Page;

// Whether `text` is a number as the printouts write them, with a sign, a currency or a
// percent sign, or a date or time of day ("09.12.2026 14:38", "14:30").
bool isNumberText(const QString &text);

struct FittedText
{
    QString text;
    PrnFont font;
};

// `text` in `font` made no wider than `room` (0.1 mm).
FittedText fitText(const PrnFont &font, const QString &text, int room);
// `text` in `font` made no wider than `room` by a smaller size alone, as a number is: for a
// text a reader needs whole, such as an item's code.
FittedText fitWhole(const PrnFont &font, const QString &text, int room);

// The words of a finished page keep off its rules: a text that a rule runs through (a column
// rule down through a caption wider than its column, a quantity wider than its cell, a form
// field's dotted line under the caption before the field) is fitted to end before the rule,
// its anchor and alignment kept.
void keepTextsOffRules(Page &page);

// The words of a finished page keep apart: where two texts of a line meet, the one whose
// room ends at the other is fitted to end before it (its anchor and alignment kept), so that
// both read whole up to there.
void keepTextsApart(Page &page);
