#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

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
