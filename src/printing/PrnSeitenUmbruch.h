#pragma once

// Text blocks that go on over a page's end: routines whose blocks (a feedback, an
// instruction, a life-record row) can be longer than the room left on a page draw them with
// these, so that no line falls into the page footer or off the paper.

#include "PrnStandard.h"

#include <QStringList>

#include <functional>

// The top of the page footer's line (PrnFuss): a page's body ends above it.
int PrnFussOben();

// The height `Block` takes when it draws from Y, to the lowest edge of what it draws: drawn
// once on a scratch page, Y and the pages left as they were. A block that must stay whole (a
// section whose lines belong together) reserves it in its room test, so that it starts on a
// new page rather than running into the footer:
//     if (y > PrnUnten - 250 || y + PrnBlockHoehe(y, block) > PrnFussOben()) job.newPage();
int PrnBlockHoehe(int &Y, const std::function<void()> &Block);

// Where a text taller than the room left for it goes on. A line whose cell would reach below
// `Unten` first moves on through `Weiter`, which makes the next room (the next column, or a
// new page with the routine's header and whatever it repeats there) and puts the text's
// cursor on that room's first line: X moved as far as the text's column moved, Y on the line.
// A room too small even for one line gets its line all the same: nothing is dropped.
struct PrnFortsetzung
{
    int Unten = 0;
    std::function<void(int &X, int &Y)> Weiter;
};

// `Zeilen` one below the other from (X, Y), `Art.Zeilenabstand` apart, as PrnBlock prints
// them, going on through `Weiter` wherever a line would leave its room; Y ends on the last line
// printed. A text without lines still takes one (as a field its dotted line), so that a
// numbered entry without text keeps its line and the next number one of its own.
void PrnZeilenFluss(int &X, int &Y, int Breite, const QStringList &Zeilen, const PrnBlockArt &Art,
                    const PrnFortsetzung &Weiter);

// The height of a printed line's cell in Arial of `Groesse` points.
int PrnZeilenHoehe(int Groesse);

// PrnBlock, but a line that would reach into the page footer first starts a new page through
// `NeueSeite`, which draws the routine's page header and puts Y on the new page's first body
// line (PrnZeilenFluss within the page's body).
void PrnBlockUmbruch(int X, int &Y, int Breite, const PrnBlockArt &Art, const std::function<void()> &NeueSeite);

// The lines PrnBlock prints for the text of PrnLbDlg->Memo1, for a routine that keeps a block
// within a frame: it makes room for all of them before it starts the block.
QStringList PrnBlockZeilen(int Breite, int Groesse);

// The lines PrnBlockBreit prints for the text of PrnLbDlg->Memo1, for a routine that sets
// blocks side by side line by line.
QStringList PrnBlockBreitZeilen(int Breite, int Groesse);

// `Text` word-wrapped into lines no wider than `Breite` in Arial of `Groesse` and `Stil`; a
// word wider than the line is broken at characters. For texts a routine sets itself line by
// line: a title, an address block.
QStringList PrnUmbrechen(const QString &Text, int Breite, int Groesse, int Stil = 0);
