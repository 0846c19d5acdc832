#pragma once

// Checks on printed pages as a reader meets them: the page store's texts and a written PDF.

#include "CategoryChart.h"
#include "PageRenderer.h"
#include "PageStore.h"
#include "PaintRecorder.h"
#include "PrnSeitenUmbruch.h"
#include "PrnStandard.h"

#include <QProcess>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <limits>

// Whether a page carries the footer "Seite n/m" on the footer's line.
inline bool carriesFooter(const Page &page)
{
    const QList<const PageItem *> texts = page.texts();
    return std::any_of(texts.begin(), texts.end(), [](const PageItem *t) {
        return t->rect.top() == PrnFussOben() && t->text.startsWith(QLatin1String("Seite "));
    });
}

// Whether a text is one of the page footer's (PrnFuss): 7 pt on the footer's line.
inline bool isFooterText(const PageItem &t)
{
    return t.rect.top() == PrnFussOben() && t.font.size == 7;
}

// The texts of a job's pages that a reader would not find whole: any part outside the
// printer's printable area, or, on a page that carries the footer, over the footer's line.
// One description per text.
inline QStringList textsOffPage(const PageStore &store)
{
    QStringList faults;
    const QRect area = store.PrinterPageBounds();
    const int footer = PrnFussOben();
    for (int n = 1; n <= store.TotalPages(); ++n) {
        const bool withFooter = carriesFooter(store.page(n));
        for (const PageItem *t : store.page(n).texts()) {
            const QRect drawn = t->clipped ? t->rect & t->clip : t->rect;
            if (drawn.isEmpty())
                continue;
            const bool overFooter = withFooter && !isFooterText(*t) && drawn.bottom() >= footer;
            if (!area.contains(drawn) || overFooter)
                faults << QStringLiteral("Seite %1: \"%2\" bei x %3..%4, y %5..%6")
                              .arg(n)
                              .arg(t->text.left(60))
                              .arg(drawn.left())
                              .arg(drawn.right())
                              .arg(drawn.top())
                              .arg(drawn.bottom());
        }
    }
    return faults;
}

// The pictures (charts, logos, status images) of a job's pages that lie partly outside the
// printable area or over the footer's line of a page that carries it.
inline QStringList picturesOffPage(const PageStore &store)
{
    QStringList faults;
    const QRect area = store.PrinterPageBounds();
    for (int n = 1; n <= store.TotalPages(); ++n) {
        const bool withFooter = carriesFooter(store.page(n));
        for (const PageItem &item : store.page(n).items) {
            if (item.kind != PageItemKind::Picture || item.rect.isEmpty())
                continue;
            if (!area.contains(item.rect) || (withFooter && item.rect.bottom() >= PrnFussOben()))
                faults << QStringLiteral("Seite %1: Bild bei x %2..%3, y %4..%5")
                              .arg(n)
                              .arg(item.rect.left())
                              .arg(item.rect.right())
                              .arg(item.rect.top())
                              .arg(item.rect.bottom());
        }
    }
    return faults;
}

// Where a text's characters stand on its page: its drawn cell (within its clip) without the
// blanks at either end, which show nothing.
inline QRect inkOf(const PageItem &t)
{
    const QString trimmed = t.text.trimmed();
    const qsizetype lead = t.text.indexOf(trimmed.isEmpty() ? QString() : trimmed.left(1));
    const int before = int(PrintFonts::textWidth(t.font, t.text.left(lead)));
    const int width = int(PrintFonts::textWidth(t.font, trimmed));
    const QRect ink(t.rect.left() + before, t.rect.top(), width, t.rect.height());
    return t.clipped ? ink & t.clip : ink;
}

// The words of a job's pages that lie over another word of the same page, where a reader
// finds neither whole ("StatusFirma", a date running into the next column, an address over
// the sender). Two texts meet when their characters overlap across and their cells overlap
// up and down by more than a third of the lower one: lines set at a tight pitch only touch.
// Texts without a letter or digit are no words: the dotted line of a form field lies under
// its text by design. One description per pair.
inline QStringList textsOverEachOther(const PageStore &store)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]"));
    QStringList faults;
    for (int n = 1; n <= store.TotalPages(); ++n) {
        QList<std::pair<const PageItem *, QRect>> words;
        for (const PageItem *t : store.page(n).texts())
            if (t->text.contains(word))
                if (const QRect ink = inkOf(*t); !ink.isEmpty())
                    words.append({t, ink});
        for (qsizetype i = 0; i < words.size(); ++i)
            for (qsizetype j = i + 1; j < words.size(); ++j) {
                const QRect a = words[i].second;
                const QRect b = words[j].second;
                const QRect both = a & b;
                if (both.width() > 0 && both.height() * 3 > std::min(a.height(), b.height()))
                    faults << QStringLiteral("Seite %1: \"%2\" bei x %3..%4, y %5 über \"%6\" bei x %7..%8, y %9")
                                  .arg(n)
                                  .arg(words[i].first->text.left(60))
                                  .arg(a.left())
                                  .arg(a.right())
                                  .arg(a.top())
                                  .arg(words[j].first->text.left(60))
                                  .arg(b.left())
                                  .arg(b.right())
                                  .arg(b.top());
            }
    }
    return faults;
}

// Whether a text item is a form field's dotted line (PrnFeld): a rule, not a word.
inline bool isLeader(const PageItem &t)
{
    return t.kind == PageItemKind::Text && t.clipped && !t.text.isEmpty() && t.text.count(u'.') == t.text.size();
}

inline bool isWord(const PageItem &t)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]"));
    return t.kind == PageItemKind::Text && !isLeader(t) && t.text.contains(word);
}

// The rules of a page as the print primitives drew them: lines, the frames of rectangles, and
// the dotted lines of form fields (as the band their dots cover), each with whether it runs
// across (true) or down.
struct DrawnRule
{
    QRect band;
    bool across = true;
    bool leader = false;
};

inline QList<DrawnRule> drawnRules(const Page &page)
{
    QList<DrawnRule> rules;
    for (const PageItem &item : page.items) {
        if (item.kind == PageItemKind::Line && item.pen.style != Qt::NoPen) {
            const QLine l = item.line;
            if (l.y1() == l.y2())
                rules << DrawnRule{QRect(QPoint(std::min(l.x1(), l.x2()), l.y1()), QPoint(std::max(l.x1(), l.x2()), l.y1())), true};
            else if (l.x1() == l.x2())
                rules << DrawnRule{QRect(QPoint(l.x1(), std::min(l.y1(), l.y2())), QPoint(l.x1(), std::max(l.y1(), l.y2()))), false};
        } else if (item.kind == PageItemKind::Rect && item.pen.style != Qt::NoPen && !item.rect.isEmpty()) {
            const QRect r = item.rect;
            rules << DrawnRule{QRect(r.topLeft(), r.topRight()), true} << DrawnRule{QRect(r.bottomLeft(), r.bottomRight()), true}
                  << DrawnRule{QRect(r.topLeft(), r.bottomLeft()), false} << DrawnRule{QRect(r.topRight(), r.bottomRight()), false};
        } else if (isLeader(item)) {
            // The dots stand on the baseline of their 6 pt row.
            const int baseline = item.rect.top() + int(PrintFonts::ascent(item.font));
            const QRect dots = QRect(item.rect.left(), baseline - 3, item.rect.width(), 3) & item.clip;
            if (!dots.isEmpty())
                rules << DrawnRule{dots, true, true};
        }
    }
    return rules;
}

// The words of a job's pages that a rule runs through, where a reader finds the word struck
// out or cut: a line across the middle of its letters or down through them, a form field's
// dotted line under a word that is not the field's own (a caption running into the next
// field). One description per word and rule.
inline QStringList rulesThroughWords(const PageStore &store)
{
    QStringList faults;
    for (int n = 1; n <= store.TotalPages(); ++n) {
        const Page &page = store.page(n);
        const QList<DrawnRule> rules = drawnRules(page);
        for (const PageItem *t : page.texts()) {
            if (!isWord(*t))
                continue;
            const QRect ink = inkOf(*t);
            if (ink.width() <= 2)
                continue;
            // The middle of the letters, and the letters without their outermost unit.
            const QRect body(ink.left() + 1, ink.top() + ink.height() / 4, ink.width() - 2, ink.height() / 2);
            for (const DrawnRule &r : rules) {
                bool through = false;
                if (r.leader)
                    through = (t->x < r.band.left() || t->x > r.band.right() + 1) && r.band.intersects(ink.adjusted(1, 0, -1, 0));
                else
                    through = r.band.adjusted(0, 0, 1, 1).intersects(body);
                if (through)
                    faults << QStringLiteral("Seite %1: Linie bei x %2..%3, y %4..%5 durch \"%6\" bei x %7..%8, y %9")
                                  .arg(n)
                                  .arg(r.band.left())
                                  .arg(r.band.right())
                                  .arg(r.band.top())
                                  .arg(r.band.bottom())
                                  .arg(t->text.left(60))
                                  .arg(ink.left())
                                  .arg(ink.right())
                                  .arg(ink.top());
            }
        }
    }
    return faults;
}

// The texts of a job's pages that show words joined where the data held a line break or a
// tab: a text that still holds such a character (which a line of print does not show), or
// one of the fixture's words on either side of a break joined (`verbunden`).
inline QStringList wordsJoined(const PageStore &store, const QStringList &verbunden)
{
    static const QRegularExpression steuerzeichen(QStringLiteral("[\\x{0}-\\x{1f}\\x{2028}\\x{2029}]"));
    QStringList faults;
    for (int n = 1; n <= store.TotalPages(); ++n)
        for (const PageItem *t : store.page(n).texts()) {
            const bool joined = t->text.contains(steuerzeichen)
                                || std::any_of(verbunden.begin(), verbunden.end(),
                                               [&](const QString &w) { return t->text.contains(w); });
            if (joined)
                faults << QStringLiteral("Seite %1: Worte verbunden in \"%2\"").arg(n).arg(QString(t->text.left(60)).replace(steuerzeichen, "?"));
        }
    return faults;
}

// The texts that the company header (PrnKopf) and the page footer (PrnFuss) draw on every page
// of the job in progress: what a page shows that is not its own.
inline QStringList headerTexts(const PageStore &store)
{
    PageStore scratch;
    scratch.setPrinterPageBounds(store.PrinterPageBounds());
    PrintTarget target(scratch);
    scratch.BeginDoc();
    PrnKopf();
    scratch.EndDoc();
    QStringList texts;
    for (const PageItem *t : scratch.page(1).texts())
        texts << t->text;
    return texts;
}

// The pages of a job that hold no text or picture (a chart) of their own, only the company
// header and the footer: a page a reader turns over for nothing.
inline QStringList pagesWithoutOwnText(const PageStore &store)
{
    const QStringList kopf = headerTexts(store);
    QStringList faults;
    for (int n = 1; n <= store.TotalPages(); ++n) {
        const QList<PageItem> &items = store.page(n).items;
        const bool eigene = std::any_of(items.begin(), items.end(), [&](const PageItem &t) {
            if (t.kind == PageItemKind::Picture)
                return true;
            return t.kind == PageItemKind::Text && !isFooterText(t) && !kopf.contains(t.text) && !t.text.trimmed().isEmpty();
        });
        if (!eigene)
            faults << QStringLiteral("Seite %1 von %2 ohne eigenen Text").arg(n).arg(store.TotalPages());
    }
    return faults;
}

// Whether a text holds a letter of a script written right to left.
inline bool holdsRightToLeft(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
}

// The texts of a job's pages that are laid out right to left as a whole, as a reader of a
// German page does not read them: each text that holds a right-to-left word is drawn through
// the pages' renderer, and the run its line begins with must stand left of the words after
// it ("[-02] مضخة" must not read "مضخة [02-]").
inline QStringList textsRightToLeft(const PageStore &store)
{
    QStringList faults;
    for (int n = 1; n <= store.TotalPages(); ++n) {
        const Page &page = store.page(n);
        for (const PageItem *t : page.texts()) {
            const QString text = t->text.trimmed();
            if (!holdsRightToLeft(text))
                continue;
            Page single;
            single.paper = page.paper;
            single.items << *t;
            single.items.last().brush = PrnBrush{};
            PaintRecorder recorder(page.paper);
            QPainter painter(&recorder);
            renderPage(painter, single, QRectF(QPointF(), QSizeF(page.paper)));
            painter.end();
            const PaintRecorder::Text *erster = nullptr;
            qreal links = std::numeric_limits<qreal>::max();
            for (const PaintRecorder::Text &r : recorder.texts) {
                const QString teil = r.text.trimmed();
                if (!teil.isEmpty() && text.startsWith(teil) && (!erster || teil.size() > erster->text.trimmed().size()))
                    erster = &r;
                if (!teil.isEmpty())
                    links = std::min(links, r.rect.left());
            }
            if (erster && recorder.texts.size() > 1 && erster->rect.left() > links + 0.5)
                faults << QStringLiteral("Seite %1: \"%2\" von rechts nach links gesetzt (\"%3\" bei x %4, Zeile ab x %5)")
                              .arg(n)
                              .arg(text.left(60))
                              .arg(erster->text.trimmed())
                              .arg(erster->rect.left())
                              .arg(links);
        }
    }
    return faults;
}

// The numbers of a job's pages that a reader finds cut, so that another number stands there:
// a part of an amount or reading the data holds (`geschrieben`, as printed) that is not the
// whole of it, or a number standing alone in its text that ends in its decimal comma or in a
// thousands group of fewer than three digits ("9.999.999.9", "10.000.194.439,").
inline QStringList numbersCut(const PageStore &store, const QStringList &geschrieben)
{
    static const QRegularExpression zahl(QStringLiteral("\\d[\\d.,]*"));
    static const QRegularExpression abgeschnitten(
        QStringLiteral("^\\s*-?\\d{1,3}(\\.\\d{3})*(,|\\.\\d{1,2}(?!\\d))\\s*(\\p{Sc}|%)?\\s*$"));
    static const QRegularExpression datum(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{2,4}$"));
    QStringList faults;
    for (int n = 1; n <= store.TotalPages(); ++n)
        for (const PageItem *t : store.page(n).texts()) {
            bool cut = abgeschnitten.match(t->text).hasMatch() && !datum.match(t->text.trimmed()).hasMatch();
            for (auto it = zahl.globalMatch(t->text); it.hasNext() && !cut;) {
                const QString teil = it.next().captured();
                cut = teil.size() >= 4 && std::any_of(geschrieben.begin(), geschrieben.end(), [&](const QString &wert) {
                          return wert.size() > teil.size() && wert.startsWith(teil);
                      });
            }
            if (cut)
                faults << QStringLiteral("Seite %1: Zahl \"%2\" abgeschnitten").arg(n).arg(t->text.left(60));
        }
    return faults;
}

// The value marks of the charts on a job's pages, as painted into their pictures (the
// values written at bars and points; a chart on paper is a picture, whose texts the page's
// display list keeps beside it), page by page in painting order.
inline QStringList chartMarksOnPaper(const PageStore &store)
{
    QStringList marks;
    for (const Page &page : store.pages())
        for (const PageItem &item : page.items)
            if (item.kind == PageItemKind::Picture)
                for (const PictureMark &mark : item.marks)
                    marks << mark.text;
    return marks;
}

// The value marks a chart shows in its window: every mark it places there at the window's
// size.
inline QStringList chartMarksInWindow(const CategoryChart &chart)
{
    QStringList marks;
    for (const ChartMark &mark : chart.marks())
        marks << mark.text;
    return marks;
}

// The window's marks that the paper lacks: each needs a mark of the same text on paper. The
// paper may show more where its larger plot leaves room for values the window leaves out.
inline QStringList marksMissingOnPaper(const QStringList &window, QStringList paper)
{
    QStringList missing;
    for (const QString &mark : window)
        if (!paper.removeOne(mark))
            missing << mark;
    return missing;
}

// The text of a written PDF as a reader gets it (pdftotext of poppler-utils, which the
// project's dependencies install), pages separated by form feeds.
inline QString pdfText(const QString &file)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    text.waitForFinished(20000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The lines of the tall texts (TallTexts in LongTexts.h: one mark "T<text>Z<line>" per line)
// that a job's pages do not show as their text holds them. A text the job sets as lines (a
// printed line is one of its marks alone, after a label at most) must show every line, each
// once and in order, as often as it is printed. A text a job shows in a one-line field, its
// lines joined and cut at the field's end, is left to the one-line rule. `zeilen`: the
// number of lines of each text. One description per text.
inline QStringList tallTextLinesLost(const PageStore &store, const QHash<int, int> &zeilen)
{
    static const QRegularExpression marke(QStringLiteral("T(\\d+)Z(\\d{3})(?!\\d)"));
    static const QRegularExpression zeile(QStringLiteral("^(.*\\s)?T(\\d+)Z(\\d{3})$"));
    QHash<int, QList<std::pair<int, int>>> gesehen; // text -> (line, page)
    QSet<int> einzeilig;
    for (int n = 1; n <= store.TotalPages(); ++n)
        for (const PageItem *t : store.page(n).texts()) {
            QSet<int> texte;
            int marken = 0;
            for (auto it = marke.globalMatch(t->text); it.hasNext(); ++marken)
                texte << it.next().captured(1).toInt();
            if (marken > 1) {
                einzeilig.unite(texte);
                continue;
            }
            const QRegularExpressionMatch m = zeile.match(t->text.trimmed());
            if (m.hasMatch())
                gesehen[m.captured(2).toInt()].append({m.captured(3).toInt(), n});
        }
    QStringList faults;
    for (auto it = gesehen.cbegin(); it != gesehen.cend(); ++it) {
        const int anzahl = zeilen.value(it.key());
        if (einzeilig.contains(it.key()) || anzahl < 2)
            continue;
        const QList<std::pair<int, int>> &folge = it.value();
        if (std::none_of(folge.begin(), folge.end(), [](const auto &z) { return z.first > 1; }))
            continue;
        const qsizetype bis = (folge.size() + anzahl - 1) / anzahl * anzahl;
        for (qsizetype i = 0; i < bis; ++i) {
            const int erwartet = int(i % anzahl) + 1;
            const bool fehlt = i >= folge.size();
            if (fehlt || folge[i].first != erwartet) {
                faults << QStringLiteral("Text T%1: Zeile %2 von %3 fehlt%4")
                              .arg(it.key())
                              .arg(erwartet)
                              .arg(anzahl)
                              .arg(fehlt ? QString() : QStringLiteral(" (Seite %1 zeigt Zeile %2)").arg(folge[i].second).arg(folge[i].first));
                break;
            }
        }
    }
    return faults;
}

// The codes of `codes` that a job's pages show only in part: a text that holds a code's start
// (up to its second "-") but not the whole code.
inline QStringList codesCut(const PageStore &store, const QStringList &codes)
{
    QStringList faults;
    for (int n = 1; n <= store.TotalPages(); ++n)
        for (const PageItem *t : store.page(n).texts())
            for (const QString &code : codes) {
                const QString anfang = code.left(code.indexOf(u'-', code.indexOf(u'-') + 1));
                if (t->text.contains(anfang) && !t->text.contains(code))
                    faults << QStringLiteral("Seite %1: Code \"%2\" nicht ganz: \"%3\"").arg(n).arg(code, t->text.left(60));
            }
    return faults;
}
