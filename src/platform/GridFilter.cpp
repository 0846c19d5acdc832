#include "GridFilter.h"

GridFilter::GridFilter(const QString &condition) : m_condition(condition)
{
    for (const QString &alternative : condition.split(u'^')) {
        Alternative a;
        for (const QString &piece : alternative.split(u'*', Qt::SkipEmptyParts))
            a.pieces << piece;
        // An alternative of stars only lets every row pass, so the whole filter does.
        if (a.pieces.isEmpty()) {
            m_alternatives.clear();
            return;
        }
        a.plain = a.pieces.size() == 1 && !a.pieces.first().contains(u'?');
        m_alternatives << a;
    }
}

bool GridFilter::matches(QStringView text) const
{
    if (m_alternatives.isEmpty())
        return true;
    for (const Alternative &a : m_alternatives) {
        if (a.plain ? text.contains(a.pieces.first(), Qt::CaseInsensitive) : matchPieces(a, text))
            return true;
    }
    return false;
}

namespace {

// Where piece occurs in text from position from on, "?" matching any one character; -1 when not.
qsizetype findPiece(QStringView text, QStringView piece, qsizetype from)
{
    for (qsizetype start = from; start + piece.size() <= text.size(); ++start) {
        qsizetype i = 0;
        while (i < piece.size()
               && (piece[i] == u'?' || piece[i].toCaseFolded() == text[start + i].toCaseFolded()))
            ++i;
        if (i == piece.size())
            return start;
    }
    return -1;
}

} // namespace

bool GridFilter::matchPieces(const Alternative &alternative, QStringView text)
{
    // Stars stand before, between and after the pieces, so the first place each piece
    // is found after the one before it is as good as any.
    qsizetype from = 0;
    for (const QString &piece : alternative.pieces) {
        const qsizetype at = findPiece(text, piece, from);
        if (at < 0)
            return false;
        from = at + piece.size();
    }
    return true;
}
