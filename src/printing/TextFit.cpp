#include "TextFit.h"

#include "PageStore.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Room kept between two texts of a line.
constexpr int Abstand = 10;

const QRegularExpression &leadingNumber()
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+\\x{2212}]?\\d[\\d.,'\\x{2019}]*"));
    return number;
}

// Width in whole tenths of a millimetre, as the page's canvas measures.
int breite(const PrnFont &font, const QString &text)
{
    return int(std::lround(PrintFonts::textWidth(font, text)));
}

QString cutToWidth(const PrnFont &font, const QString &text, int limit)
{
    if (breite(font, text) <= limit)
        return text;
    // Widths grow with every character, so the longest fitting start is found by halving.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (high - low > 1) {
        const qsizetype mid = (low + high) / 2;
        if (breite(font, text.left(mid)) <= limit)
            low = mid;
        else
            high = mid;
    }
    QString cut = text.left(low);
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

PrnFont shrunk(const PrnFont &font, const QString &text, int limit)
{
    PrnFont smaller = font;
    const double width = PrintFonts::textWidth(font, text);
    smaller.size = std::floor(font.size * limit / width * 10) / 10;
    while (smaller.size > 0.5 && breite(smaller, text) > limit)
        smaller.size -= 0.1;
    smaller.size = std::max(smaller.size, 0.5);
    return smaller;
}

bool isWord(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]"));
    return text.contains(word);
}

// Where a text's characters stand across its line: its cell without the blanks at either end.
std::pair<int, int> inkOf(const PageItem &t)
{
    const QString trimmed = t.text.trimmed();
    const qsizetype lead = trimmed.isEmpty() ? 0 : t.text.indexOf(trimmed.at(0));
    const int left = t.rect.left() + int(PrintFonts::textWidth(t.font, t.text.left(lead)));
    return {left, left + int(PrintFonts::textWidth(t.font, trimmed))};
}

bool sameLine(const QRect &a, const QRect &b)
{
    const int both = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    return both * 3 > std::min(a.height(), b.height());
}

// Fits `t` into `room` with its anchor and alignment kept, a smaller font on the same baseline.
void refit(PageItem &t, int room)
{
    const FittedText fitted = fitText(t.font, t.text, std::max(room, 0));
    if (fitted.text == t.text && fitted.font == t.font)
        return;
    const int baseline = int(std::lround(PrintFonts::ascent(t.font) - PrintFonts::ascent(fitted.font)));
    t.text = fitted.text;
    t.font = fitted.font;
    const QSizeF size = PrintFonts::textSize(t.font, t.text);
    const int width = int(std::lround(size.width()));
    const int left = t.align == 1 ? t.x - width : (t.align == 2 ? t.x - width / 2 : t.x);
    t.rect = QRect(left, t.rect.top() + baseline, width, int(std::lround(size.height())));
}

// A rule of a page: a line, a frame's edge, or a form field's dotted line (the band its dots
// cover), running across or down.
struct Rule
{
    QRect band;
    bool down = false;
    bool leader = false;
};

QList<Rule> rulesOf(const Page &page)
{
    QList<Rule> rules;
    const auto across = [&](int x1, int x2, int y) { rules << Rule{QRect(QPoint(std::min(x1, x2), y), QPoint(std::max(x1, x2), y))}; };
    const auto down = [&](int x, int y1, int y2) { rules << Rule{QRect(QPoint(x, std::min(y1, y2)), QPoint(x, std::max(y1, y2))), true}; };
    for (const PageItem &item : page.items) {
        if (item.kind == PageItemKind::Line && item.pen.style != Qt::NoPen) {
            const QLine &l = item.line;
            if (l.y1() == l.y2())
                across(l.x1(), l.x2(), l.y1());
            else if (l.x1() == l.x2())
                down(l.x1(), l.y1(), l.y2());
        } else if (item.kind == PageItemKind::Rect && item.pen.style != Qt::NoPen && !item.rect.isEmpty()) {
            const QRect &r = item.rect;
            across(r.left(), r.right(), r.top());
            across(r.left(), r.right(), r.bottom());
            down(r.left(), r.top(), r.bottom());
            down(r.right(), r.top(), r.bottom());
        } else if (item.kind == PageItemKind::Text && item.clipped) {
            // The dots stand on the baseline of their row.
            const int baseline = item.rect.top() + int(PrintFonts::ascent(item.font));
            const QRect dots = QRect(item.rect.left(), baseline - 3, item.rect.width(), 3) & item.clip;
            if (!dots.isEmpty())
                rules << Rule{dots, false, true};
        }
    }
    return rules;
}

// The room `t` has from its anchor to `r`, which runs through it; nothing when the rule
// stands at the anchor, where no fitting keeps the text off it.
std::optional<int> roomBefore(const PageItem &t, const Rule &r)
{
    const int left = r.band.left();
    const int right = r.band.right();
    if (t.align == 0 && t.x < left)
        return left - Abstand - t.x;
    if (t.align == 1 && t.x > right + 1)
        return t.x - right - 1 - Abstand;
    if (t.align == 2 && t.x < left)
        return 2 * (left - Abstand - t.x);
    if (t.align == 2 && t.x > right + 1)
        return 2 * (t.x - right - 1 - Abstand);
    return std::nullopt;
}

} // namespace

bool isNumberText(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[-+\\x{2212}]?\\d[\\d.,:'\\x{2019}]*(\\s+\\d{1,2}:\\d\\d(:\\d\\d)?)?(\\s*(%|\\p{Sc}|EUR))?\\s*$"));
    return number.match(text).hasMatch();
}

FittedText fitText(const PrnFont &font, const QString &text, int room)
{
    if (breite(font, text) <= room)
        return {text, font};
    if (room <= 0)
        return {QString(), font};
    if (isNumberText(text))
        return {text, shrunk(font, text, room)};
    const QString number = leadingNumber().match(text).captured();
    if (!number.isEmpty() && breite(font, number) > room)
        return {number, shrunk(font, number, room)};
    return {cutToWidth(font, text, room), font};
}

FittedText fitWhole(const PrnFont &font, const QString &text, int room)
{
    if (breite(font, text) <= room || room <= 0)
        return {text, font};
    return {text, shrunk(font, text, room)};
}

void keepTextsOffRules(Page &page)
{
    const QList<Rule> rules = rulesOf(page);
    if (rules.isEmpty())
        return;
    for (PageItem &t : page.items) {
        if (t.kind != PageItemKind::Text || t.clipped || !isWord(t.text))
            continue;
        const auto [inkLeft, inkRight] = inkOf(t);
        // The middle of the letters: a rule at the top or foot of the cell only touches them.
        const int top = t.rect.top() + t.rect.height() / 4;
        const int bottom = t.rect.top() + 3 * t.rect.height() / 4;
        std::optional<int> room;
        for (const Rule &r : rules) {
            const bool crossesAcross = r.band.right() > inkLeft && r.band.left() < inkRight;
            bool through = false;
            if (r.down)
                through = r.band.left() > inkLeft && r.band.left() < inkRight && r.band.bottom() >= top && r.band.top() <= bottom;
            else if (r.leader)
                through = crossesAcross && r.band.bottom() >= t.rect.top() && r.band.top() <= t.rect.bottom();
            else
                through = crossesAcross && r.band.top() >= top && r.band.top() <= bottom;
            if (!through)
                continue;
            if (const std::optional<int> before = roomBefore(t, r))
                room = std::min(room.value_or(*before), *before);
        }
        if (room)
            refit(t, *room);
    }
}

void keepTextsApart(Page &page)
{
    QList<PageItem *> words;
    for (PageItem &item : page.items)
        if (item.kind == PageItemKind::Text && !item.clipped && isWord(item.text))
            words << &item;
    std::sort(words.begin(), words.end(), [](const PageItem *a, const PageItem *b) { return a->x < b->x; });
    for (qsizetype i = 0; i < words.size(); ++i)
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            PageItem &a = *words[i];
            PageItem &b = *words[j];
            // Characters lie within their cells: cells apart need no measuring.
            if (a.rect.right() < b.rect.left() || b.rect.right() < a.rect.left() || !sameLine(a.rect, b.rect))
                continue;
            const auto [aLeft, aRight] = inkOf(a);
            const auto [bLeft, bRight] = inkOf(b);
            if (aRight <= bLeft || bRight <= aLeft || a.x == b.x)
                continue;
            // A text's room ends where its neighbour's starts: the left one's when it runs
            // to the right, else the right one's when it runs to the left. Two that run
            // towards each other share the room between their anchors, the right one getting
            // at least half of it.
            if (a.align == 0 && b.align == 1) {
                const int teil = b.x - a.rect.left();
                refit(b, std::max(teil - (aRight - a.rect.left()) - Abstand, teil / 2));
                refit(a, inkOf(b).first - Abstand - a.rect.left());
            } else if (a.align == 0) {
                refit(a, bLeft - Abstand - a.rect.left());
            } else if (b.align == 1) {
                refit(b, b.x - aRight - Abstand);
            } else if (b.align == 2) {
                refit(b, 2 * (b.x - aRight - Abstand));
            } else if (a.align == 2) {
                refit(a, 2 * (bLeft - Abstand - a.x));
            }
        }
}
