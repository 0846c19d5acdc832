/*
 * Prepares tree printouts: it flattens a scratch-tree branch into rows, splits captions at the
 * first "~" and works out how far levels can be indented. The rows carry level and sibling flags,
 * so the drawing code needs no further walk through the tree for its connector lines.
 */
#include "TreePrintRows.h"

#include "FmBldDialog.h"

QList<TreePrintRow> treePrintRows(const ScratchTree &tree)
{
    QList<TreePrintRow> rows;
    const QList<int> top = tree.children(-1);
    if (top.isEmpty())
        return rows;
    rows.reserve(tree.count());
    // Depth-first with an explicit stack, so that a deep branch cannot exhaust the call
    // stack; `continues` holds, per level of the current path, whether that node has a later
    // sibling.
    struct Pending
    {
        int handle;
        int level;
        bool later;
    };
    QList<Pending> stack{{top.first(), 0, false}};
    QList<bool> continues;
    while (!stack.isEmpty()) {
        const Pending p = stack.takeLast();
        // Cuts off entries left from a deeper path: going from level 5 back to level 2 leaves
        // three entries, and those of the ancestors stay valid.
        continues.resize(p.level + 1);
        continues[p.level] = p.later;
        const ScratchTree::Node &node = tree.node(p.handle);
        const QList<int> kids = tree.children(p.handle);
        TreePrintRow row;
        row.handle = p.handle;
        row.agrId = node.agrId;
        row.caption = node.caption;
        row.level = p.level;
        row.hasChildren = !kids.isEmpty();
        row.hasLaterSibling = p.later;
        // Copies levels 0 to level - 1, leaving out the node's own flag, which is in
        // hasLaterSibling.
        row.ancestorContinues = continues.mid(0, p.level);
        rows.append(row);
        // Pushed last to first, so that the first child is taken off the stack next. Of the
        // children A, B and C, only C gets `later` = false.
        for (qsizetype i = kids.size() - 1; i >= 0; --i)
            stack.append({kids[i], p.level + 1, i < kids.size() - 1});
    }
    return rows;
}

QString msrTeil(const QString &caption)
{
    const qsizetype tilde = caption.indexOf(QLatin1Char('~'));
    return tilde < 0 ? QString() : caption.left(tilde);
}

QString bezeichnungTeil(const QString &caption)
{
    const qsizetype tilde = caption.indexOf(QLatin1Char('~'));
    // Only the first "~" separates: "M1~a~b" gives "a~b".
    return tilde < 0 ? caption : caption.mid(tilde + 1);
}

QString baumText(const QString &caption)
{
    const qsizetype tilde = caption.indexOf(QLatin1Char('~'));
    return tilde < 0 ? caption : "[" + caption.left(tilde) + "] " + caption.mid(tilde + 1);
}

BaumEinzug baumEinzug(int start, int schritt, int rechts, int raum)
{
    BaumEinzug e{start, schritt, 0};
    // With start 100, step 50, right edge 1000 and room 300, the deepest level is (1000 - 300 -
    // 100) / 50 = 12, at x = 700. A step of 0 or less, or too little width, leaves 0, which puts
    // every level at `start`.
    if (schritt > 0)
        e.tiefste = std::max(0, (rechts - raum - start) / schritt);
    return e;
}

QString ebenenText(const BaumEinzug &einzug, int level)
{
    return einzug.zeigtEbene(level) ? QStringLiteral("%1 \u25B8 ").arg(level) : QString();
}
