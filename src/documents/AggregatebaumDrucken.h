#pragma once

#include <QString>

class Db;
class ScratchTree;

// The equipment tree printouts of a branch that the equipment window put into the scratch
// tree (TFmBldDlg::TK1), into the preview's pages or, in direct print, to the printer.

// Portrait: the branch as an indented tree with connector lines, every item as
// "[MSR] description".
void AggregatebaumDrucken(const ScratchTree &TK1);
// Landscape: the indented tree on the left and each item's counter data (MSR number,
// counter type, PLC address, latest reading and its date) on its line in a ruled table.
void AggregatebaumZaehlerDrucken(Db &db, const ScratchTree &TK1);

// Where the counter form puts its tree and its table, in 0.1 mm.
struct ZaehlerBaumSpalten
{
    int einzug = 60; // indent per level
    int c0 = 0;      // left edge of the table
    int cTyp = 0;
    int cSps = 0;
    int cStand = 0;
    int cDatum = 0;
    int rechts = 0;  // right edge of the table
};
// The layout for a branch whose deepest level is `tiefe` and whose widest row (margin,
// indent and description) ends at `breite`: a narrow tree gets wider indents, spread over
// its levels, and the table starts at a fixed place; a wide tree pushes the table right of
// its widest row, but no further than a row ending at 1400, where longer names are cut.
ZaehlerBaumSpalten zaehlerBaumSpalten(int tiefe, int breite, int links, int rechts);
