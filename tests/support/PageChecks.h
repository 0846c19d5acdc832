#pragma once

// Checks on printed pages as a reader meets them: the page store's texts and a written PDF.

#include "CategoryChart.h"
#include "PageStore.h"
#include "PrnSeitenUmbruch.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

// Whether a page carries the footer "Seite n/m" on the footer's line.
inline bool carriesFooter(const Page &page)
{
    const QList<const PageItem *> texts = page.texts();
    return std::any_of(texts.begin(), texts.end(), [](const PageItem *t) {
        return t->rect.top() == PrnFussOben() && t->text.startsWith(QLatin1String("Seite "));
    });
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
            const bool overFooter = withFooter && t->rect.top() != footer && drawn.bottom() >= footer;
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
