#pragma once

// Draws stored pages onto any QPainter at any resolution (preview, printer, PDF, picture),
// and the outputs a print job writes its pages to.

#include "PageStore.h"

#include <QRectF>

#include <memory>

class QIODevice;
class QPainter;
class QPdfWriter;

struct RenderOptions
{
    // Preview only: dotted light-grey lines at the printer's printable edges.
    bool annotation = false;
    QRect printable;
    // Lines thinner than this many device pixels are drawn this thick (screens), 0 = true width.
    double minLinePixels = 0;
};

// Draws `page` so that the paper fills `target` (device coordinates of the painter).
void renderPage(QPainter &painter, const Page &page, const QRectF &target, const RenderOptions &options = {});
// The page as a picture of the paper at `dpi` dots per inch, white background.
QImage renderPageImage(const Page &page, double dpi, const RenderOptions &options = {});

// Where the pages of one print job go.
class PageOutput
{
public:
    virtual ~PageOutput() = default;
    // False when the job cannot start; errorString() says why.
    virtual bool begin(const QString &title) = 0;
    virtual bool addPage(const Page &page) = 0;
    // Hands the job over (to the printer, the file); false when that failed.
    virtual bool end() = 0;
    // Drops the job without output.
    virtual void abort() {}
    QString errorString() const { return m_error; }

protected:
    QString m_error;
};

// Writes the pages into a PDF file (or device), each page in its own size and orientation.
class PdfOutput : public PageOutput
{
public:
    explicit PdfOutput(const QString &fileName, int dpi = 1200);
    explicit PdfOutput(QIODevice *device, int dpi = 1200);
    ~PdfOutput() override;

    bool begin(const QString &title) override;
    bool addPage(const Page &page) override;
    bool end() override;
    void abort() override;

private:
    QString m_fileName;
    QIODevice *m_device = nullptr;
    int m_dpi;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
};

// Sends pages m..n of a list through an output; the result counts the pages only when the
// whole job went through.
PrintResult printPages(PageOutput &output, const QString &title, const QList<Page> &pages, int from, int to);

// Writes the pages from..to (all when to is 0) into a PDF file.
PrintResult savePdf(const PageStore &store, const QString &fileName, int from = 1, int to = 0);
