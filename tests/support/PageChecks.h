#pragma once

// Checks on printed pages as a reader meets them: the page store's texts and a written PDF.

#include "PageStore.h"
#include "PrnSeitenUmbruch.h"

#include <QProcess>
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

// The text of a written PDF as a reader gets it (pdftotext of poppler-utils, which the
// project's dependencies install), pages separated by form feeds.
inline QString pdfText(const QString &file)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    text.waitForFinished(20000);
    return QString::fromUtf8(text.readAllStandardOutput());
}
