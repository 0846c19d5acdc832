#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <algorithm>

#include <functional>

class ScratchTree;

// One node of a branch as the tree printouts draw it: its depth below the branch's first
// node, whether it opens a sub-branch, and for the connector lines whether it and each of
// its ancestors still have a sibling below them.
struct TreePrintRow
{
    int handle = -1;       // the node in the scratch tree
    int agrId = 0;
    QString caption;       // MSR number + "~" + description, or the description alone
    int level = 0;         // 0 for the branch's first node
    bool hasChildren = false;
    bool hasLaterSibling = false;
    // Index b (1 .. level - 1): the ancestor at level b has a later sibling, so a line runs
    // down beside this row at that level. Index 0 is not used.
    QList<bool> ancestorContinues;
};

// The branch that the equipment window put into the scratch tree, in print order (every
// node before its children, siblings in the tree's order), starting at its first node.
QList<TreePrintRow> treePrintRows(const ScratchTree &tree);

// The parts of a node caption: the MSR number before the first "~" (empty without one) and
// the description after it (the whole caption without one).
QString msrTeil(const QString &caption);
QString bezeichnungTeil(const QString &caption);
// "[MSR] description", or the caption unchanged when it carries no MSR number.
QString baumText(const QString &caption);

// Where the levels of a tree printout stand across the page: level L at `start` + L ×
// `schritt`, as long as that start leaves `raum` before the right edge `rechts` (room for a
// row's code or name). From the first level that would start closer, the indent stops
// growing: deeper rows stand at the deepest level's place, their connector lines mark their
// levels there, and each shows its level as a number.
struct BaumEinzug
{
    int start = 0;
    int schritt = 0;
    int tiefste = 0; // the deepest level at a place of its own

    // The level whose place a row of `level` takes.
    int stufe(int level) const { return std::min(level, tiefste); }
    int x(int level) const { return start + stufe(level) * schritt; }
    bool zeigtEbene(int level) const { return level > tiefste; }
};

BaumEinzug baumEinzug(int start, int schritt, int rechts, int raum);

// The level number a row beyond the deepest place shows before its text ("17 ▸ "), in the
// row's font; empty for a row at its own place.
QString ebenenText(const BaumEinzug &einzug, int level);
