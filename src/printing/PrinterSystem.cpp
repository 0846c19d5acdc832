/*
 * Finds the workstation's printers, keeps the one currently chosen, and turns finished pages into
 * print jobs. printerSystem() hands out one installed PrinterSystem, either the real one or a
 * virtual one put in by setPrinterSystem(), and CurrentPrinter asks it for paper and margins.
 * openJob() takes a copy of the settings and returns a PageOutput, which is driven in the order
 * begin(), addPage() per page, then end(), or abort() to give up. With CUPS, a job is collected in
 * a PDF file and submitted in end(); otherwise Qt prints the pages as they come.
 */
#include "PrinterSystem.h"

#include "PageRenderer.h"

#include <QHash>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSet>
#include <QTemporaryFile>

#include <cmath>

#ifdef VEXA_HAVE_CUPS
#include <cups/cups.h>
#include <cups/ppd.h>

#include <unistd.h>
#else
#include <QPrintEngine>
#endif

namespace {

// A landscape page lies on the sheet turned a quarter counter-clockwise, as the print
// filters put it there: the sheet's bottom edge is the page's left edge.
QMarginsF turned(const QMarginsF &portrait, QPageLayout::Orientation orientation)
{
    if (orientation == QPageLayout::Portrait)
        return portrait;
    // Margins run left, top, right, bottom: 3, 4, 5, 6 upright become 6, 3, 4, 5 in landscape.
    return QMarginsF(portrait.bottom(), portrait.left(), portrait.top(), portrait.right());
}

// Bin numbers as the settings files of the system know them for the usual bins; any other
// bin is numbered after its place in the printer's list.
QList<PaperBin> numbered(QList<PaperBin> bins)
{
    static const QHash<QString, int> known = {
        {QStringLiteral("top"), 1},        {QStringLiteral("upper"), 1},      {QStringLiteral("bottom"), 2},
        {QStringLiteral("lower"), 2},      {QStringLiteral("middle"), 3},     {QStringLiteral("manual"), 4},
        {QStringLiteral("manualfeed"), 4}, {QStringLiteral("envelope"), 5},   {QStringLiteral("auto"), 7},
        {QStringLiteral("largecapacity"), 11},
    };
    QSet<int> used;
    for (int i = 0; i < bins.size(); ++i) {
        // Case, hyphens and underscores don't count, so "Large-Capacity" is looked up as
        // "largecapacity" and gets 11.
        QString plain = bins[i].key.toLower();
        plain.remove(QLatin1Char('-')).remove(QLatin1Char('_'));
        int number = known.value(plain, 0);
        // Two bins must not share a number: Top, Upper, Tray 3 become 1, 257 and 258, since Upper
        // finds 1 already taken. Starting at 256 keeps these clear of the table's numbers, and the
        // index keeps them apart from one another.
        if (number == 0 || used.contains(number))
            number = 256 + i;
        used.insert(number);
        bins[i].number = number;
    }
    return bins;
}

// Values of the IPP print-quality attribute: 3 draft, 4 normal, 5 high. Any other quality gives an
// empty string, on which both job classes leave the option out and the queue decides.
QString qualityValue(int quality)
{
    switch (quality) {
    case QualityDraft: return QStringLiteral("3");
    case QualityMedium: return QStringLiteral("4");
    case QualityHigh: return QStringLiteral("5");
    default: return {};
    }
}

#ifdef VEXA_HAVE_CUPS

// Owns one CUPS destination, looked up from "queue" or "queue/instance" split at the first slash;
// dest is null when the lookup fails. Copying is ruled out because two owners would free the same
// destination twice.
struct Dest
{
    explicit Dest(const QString &printer)
    {
        const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
        const QByteArray instance = printer.section(QLatin1Char('/'), 1).toLocal8Bit();
        dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
    }
    ~Dest()
    {
        if (dest)
            cupsFreeDests(1, dest);
    }
    Dest(const Dest &) = delete;
    Dest &operator=(const Dest &) = delete;
    cups_dest_t *dest = nullptr;
};

// Renders the job into a PDF file and hands it to the CUPS queue, which reports whether it
// took the job.
class CupsJob : public PageOutput
{
public:
    explicit CupsJob(CurrentPrinter settings) : m_settings(std::move(settings)) {}

    bool begin(const QString &title) override
    {
        m_title = title;
        if (!m_file.open()) {
            m_error = QStringLiteral("Die Druckdatei konnte nicht angelegt werden.");
            return false;
        }
        m_pdf = std::make_unique<PdfOutput>(&m_file, 600);
        return m_pdf->begin(title);
    }

    bool addPage(const Page &page) override
    {
        if (m_pdf->addPage(page))
            return true;
        m_error = m_pdf->errorString();
        return false;
    }

    bool end() override
    {
        if (!m_pdf->end()) {
            m_error = m_pdf->errorString();
            return false;
        }
        // CUPS reads the file by its name, so bytes still buffered here would be missing from the
        // printout.
        m_file.flush();
        Dest d(m_settings.name);
        if (!d.dest) {
            m_error = "Der Drucker \"" + m_settings.name + "\" ist nicht verfügbar.";
            return false;
        }
        int count = 0;
        cups_option_t *options = nullptr;
        // The destination's saved options go in first, because cupsAddOption() replaces an entry
        // of the same name and the settings added below must win. They have to be copied here: the
        // job is submitted under the bare queue name, which carries no instance.
        for (int i = 0; i < d.dest->num_options; ++i)
            count = cupsAddOption(d.dest->options[i].name, d.dest->options[i].value, count, &options);
        auto add = [&](const char *name, const QString &value) {
            count = cupsAddOption(name, value.toUtf8().constData(), count, &options);
        };
        add("media", m_settings.pageSize.key());
        if (m_settings.copies > 1)
            add("copies", QString::number(m_settings.copies));
        // A bin from describedBins() names its own option, InputSlot; one from the IPP list has an
        // empty option and is sent as media-source.
        if (m_settings.bin && !m_settings.bin->key.isEmpty())
            add(m_settings.bin->option.isEmpty() ? CUPS_MEDIA_SOURCE : m_settings.bin->option.toUtf8().constData(),
                m_settings.bin->key);
        if (!qualityValue(m_settings.quality).isEmpty())
            add("print-quality", qualityValue(m_settings.quality));
        // Returns the job number, or 0 on failure. The file has been handed over by then, so it
        // may vanish with this object.
        const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, d.dest->name, m_file.fileName().toLocal8Bit().constData(),
                                       m_title.toUtf8().constData(), count, options);
        cupsFreeOptions(count, options);
        if (job == 0) {
            m_error = "Der Druckauftrag konnte nicht an den Drucker \"" + m_settings.name + "\" übergeben werden:\r"
                      + QString::fromUtf8(cupsLastErrorString());
            return false;
        }
        return true;
    }

    // Nothing reaches the queue before end(), so only the PDF has to be given up; m_pdf is still
    // null if begin() failed to open the file.
    void abort() override
    {
        if (m_pdf)
            m_pdf->abort();
    }

private:
    CurrentPrinter m_settings;
    QString m_title;
    QTemporaryFile m_file;
    // Declared after m_file, which it writes to: members are destroyed in reverse order, so the
    // writer goes first.
    std::unique_ptr<PdfOutput> m_pdf;
};

// The bins of a queue with a printer description: its InputSlot choices, named as the
// description names them. (The IPP names of such queues are keywords only, and CUPS does not
// pass a media-source back to the description's tray choice.)
std::optional<QList<PaperBin>> describedBins(const QString &printer)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const char *file = cupsGetPPD2(CUPS_HTTP_DEFAULT, name.constData());
    if (!file)
        return std::nullopt;
    // cupsGetPPD2() returns a static buffer naming a temporary file that the caller must delete.
    // The name is copied for that, and the file can go as soon as ppdOpenFile() has read it, even
    // when parsing failed.
    const QByteArray path(file);
    ppd_file_t *ppd = ppdOpenFile(path.constData());
    ::unlink(path.constData());
    if (!ppd)
        return std::nullopt;
    // Stays empty without an InputSlot option, which sends paperBins() on to the IPP list; a slot
    // without choices gives a list of no bins and ends the search there.
    std::optional<QList<PaperBin>> bins;
    if (ppd_option_t *slot = ppdFindOption(ppd, "InputSlot")) {
        bins.emplace();
        for (int i = 0; i < slot->num_choices; ++i) {
            const ppd_choice_t &choice = slot->choices[i];
            const QString text = QString::fromUtf8(choice.text).trimmed();
            // The number 0 is a placeholder that numbered() replaces. The texts are copied because
            // ppdClose() frees the originals.
            bins->append(PaperBin{0, text.isEmpty() ? QString::fromUtf8(choice.choice) : text,
                                  QString::fromUtf8(choice.choice), QStringLiteral("InputSlot")});
        }
    }
    ppdClose(ppd);
    return bins;
#pragma GCC diagnostic pop
}

#else

// Without the CUPS client library: the toolkit's printer, which reports only whether the
// job could start.
class QtPrinterJob : public PageOutput
{
public:
    explicit QtPrinterJob(CurrentPrinter settings) : m_settings(std::move(settings)) {}

    bool begin(const QString &title) override
    {
        m_printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(m_settings.name), QPrinter::HighResolution);
        // Full page puts the origin at the sheet's corner, matching the paper rectangle that
        // addPage() renders into.
        m_printer->setFullPage(true);
        m_printer->setDocName(title);
        m_printer->setCopyCount(m_settings.copies);
        QStringList options;
        if (m_settings.bin && !m_settings.bin->key.isEmpty())
            options << QStringLiteral("media-source") << m_settings.bin->key;
        if (!qualityValue(m_settings.quality).isEmpty())
            options << QStringLiteral("print-quality") << qualityValue(m_settings.quality);
        // The CUPS print engine passes these on to the queue (its private key for them).
        if (!options.isEmpty() && m_printer->printEngine())
            m_printer->printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00), options);
        return true;
    }

    bool addPage(const Page &page) override
    {
        // The size is given upright and the orientation separately: a landscape page of 2970 by
        // 2100 becomes 210 by 297 mm plus Landscape.
        const QSizeF mm(std::min(page.paper.width(), page.paper.height()) / 10.0,
                        std::max(page.paper.width(), page.paper.height()) / 10.0);
        m_printer->setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                                             page.orientation, QMarginsF()));
        // The layout is set before this because a new page takes it over as it starts. The first
        // page begins the painter, and with it the job; later ones only break the page.
        if (!m_painter.isActive()) {
            if (!m_painter.begin(m_printer.get())) {
                m_error = "Der Drucker \"" + m_settings.name + "\" kann den Auftrag nicht beginnen.";
                return false;
            }
        } else if (!m_printer->newPage()) {
            m_error = QStringLiteral("Der Drucker kann keine neue Seite beginnen.");
            return false;
        }
        renderPage(m_painter, page, m_printer->paperRect(QPrinter::DevicePixel));
        return true;
    }

    bool end() override
    {
        if (m_painter.isActive() && m_painter.end() && m_printer->printerState() != QPrinter::Error)
            return true;
        m_error = "Der Druckauftrag konnte nicht an den Drucker \"" + m_settings.name + "\" übergeben werden.";
        return false;
    }

    void abort() override
    {
        // The printer is aborted while the painter is active, since ending the painter first would
        // complete the job.
        if (m_printer)
            m_printer->abort();
        if (m_painter.isActive())
            m_painter.end();
    }

private:
    CurrentPrinter m_settings;
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
};

#endif

// The workstation's printers as the printing system (CUPS) lists them.
class SystemPrinters : public PrinterSystem
{
public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }

    QString defaultPrinter() const override { return QPrinterInfo::defaultPrinterName(); }

    QList<PaperBin> paperBins(const QString &printer) const override
    {
        QList<PaperBin> bins;
#ifdef VEXA_HAVE_CUPS
        if (std::optional<QList<PaperBin>> described = describedBins(printer))
            return numbered(*described);
        Dest d(printer);
        if (!d.dest)
            return bins;
        if (cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, d.dest)) {
            if (ipp_attribute_t *attr = cupsFindDestSupported(CUPS_HTTP_DEFAULT, d.dest, info, CUPS_MEDIA_SOURCE)) {
                for (int i = 0; i < ippGetCount(attr); ++i) {
                    const char *key = ippGetString(attr, i, nullptr);
                    if (!key)
                        continue;
                    // A missing or empty label falls back to the keyword. Both strings are copied
                    // before cupsFreeDestInfo() releases what they point into.
                    const char *label = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, d.dest, info, CUPS_MEDIA_SOURCE, key);
                    bins << PaperBin{0, QString::fromUtf8(label && *label ? label : key), QString::fromUtf8(key), {}};
                }
            }
            cupsFreeDestInfo(info);
        }
#else
        Q_UNUSED(printer)
#endif
        return numbered(bins);
    }

    QPageSize defaultPaper(const QString &printer) const override
    {
        const QPageSize paper = QPrinterInfo::printerInfo(printer).defaultPageSize();
        return paper.isValid() ? paper : QPageSize(QPageSize::A4);
    }

    QMarginsF printableMargins(const QString &printer, const QPageSize &pageSize,
                               QPageLayout::Orientation orientation) const override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
        if (printer.isEmpty() || info.isNull())
            return turned(VirtualMargins, orientation);
        // Asked for the sheet upright and turned here, as the pages are turned onto it.
        QPrinter device(info, QPrinter::HighResolution);
        device.setPageOrientation(QPageLayout::Portrait);
        device.setPageSize(pageSize);
        const QPageLayout layout = device.pageLayout();
        const QMarginsF m = layout.minimumMargins();
        // The margins come in the layout's own unit: 18 points times 25.4 / 72 are 6.35 mm.
        double toMm = 1;
        switch (layout.units()) {
        case QPageLayout::Millimeter: toMm = 1; break;
        case QPageLayout::Point: toMm = 25.4 / 72; break;
        case QPageLayout::Inch: toMm = 25.4; break;
        case QPageLayout::Pica: toMm = 25.4 / 6; break;
        case QPageLayout::Didot: toMm = 0.376; break;
        case QPageLayout::Cicero: toMm = 4.512; break;
        }
        return turned(m * toMm, orientation);
    }

    std::unique_ptr<PageOutput> openJob(const CurrentPrinter &settings) override
    {
        if (settings.name.isEmpty())
            return nullptr;
#ifdef VEXA_HAVE_CUPS
        return std::make_unique<CupsJob>(settings);
#else
        return std::make_unique<QtPrinterJob>(settings);
#endif
    }
};

// A job on a virtual printer: keeps its pages in the printer system's job list.
class RecordingJob : public PageOutput
{
public:
    RecordingJob(std::shared_ptr<QList<VirtualPrinterSystem::Job>> jobs, const CurrentPrinter &settings, bool failing)
        : m_jobs(std::move(jobs)), m_failing(failing)
    {
        m_job.printer = settings.name;
        m_job.bin = settings.bin;
        m_job.paper = settings.pageSize;
        m_job.quality = settings.quality;
        m_job.copies = settings.copies;
    }

    bool begin(const QString &title) override
    {
        if (m_failing) {
            m_error = "Der Drucker \"" + m_job.printer + "\" ist nicht bereit.";
            return false;
        }
        m_job.title = title;
        m_jobs->append(m_job);
        // An index, not a pointer: the shared list may move its entries when another job is
        // appended. It is valid only after begin() has succeeded, so addPage() and end() depend on
        // that.
        m_index = int(m_jobs->size()) - 1;
        return true;
    }

    bool addPage(const Page &page) override
    {
        (*m_jobs)[m_index].pages.append(page);
        return true;
    }

    bool end() override
    {
        (*m_jobs)[m_index].finished = true;
        return true;
    }

private:
    std::shared_ptr<QList<VirtualPrinterSystem::Job>> m_jobs;
    VirtualPrinterSystem::Job m_job;
    bool m_failing;
    int m_index = -1;
};

std::unique_ptr<PrinterSystem> &installedSystem()
{
    static std::unique_ptr<PrinterSystem> system;
    return system;
}

CurrentPrinter printerObject;
bool printerChosen = false;

} // namespace

// ---- CurrentPrinter --------------------------------------------------------------------

void CurrentPrinter::choose(const QString &printer)
{
    name = printer;
    // Bins belong to one printer, so the old choice can't carry over; copies, quality and
    // orientation are left as they are.
    bin.reset();
    // Every printout is laid out on the paper the printer holds, so that nothing is scaled
    // or cut when the job arrives there.
    pageSize = printer.isEmpty() ? QPageSize(QPageSize::A4) : printerSystem().defaultPaper(printer);
}

QSize CurrentPrinter::paperSize() const
{
    const QSizeF mm = pageSize.isValid() ? pageSize.size(QPageSize::Millimeter) : QSizeF(210, 297);
    const int a = int(std::lround(mm.width() * 10));
    const int b = int(std::lround(mm.height() * 10));
    // Always upright and in 0.1 mm: A4 gives 2100 by 2970 whichever side the page size names as
    // its width.
    return QSize(std::min(a, b), std::max(a, b));
}

QRect CurrentPrinter::printableArea() const
{
    const QSize paper = paperSize();
    const QSize sheet = orientation == QPageLayout::Landscape ? paper.transposed() : paper;
    const QMarginsF m = name.isEmpty() ? turned(VirtualMargins, orientation)
                                       : printerSystem().printableMargins(name, pageSize, orientation);
    const int left = int(std::lround(m.left() * 10));
    const int top = int(std::lround(m.top() * 10));
    // For landscape A4 with margins of 6, 3, 4 and 5 mm (left, top, right, bottom) the edges are
    // 60, 30, 2930 and 2050, giving a rectangle of 2870 by 2020 at (60, 30) in 0.1 mm.
    const int right = sheet.width() - int(std::lround(m.right() * 10));
    const int bottom = sheet.height() - int(std::lround(m.bottom() * 10));
    return QRect(left, top, right - left, bottom - top);
}

// ---- the printer system ----------------------------------------------------------------

PrinterSystem &printerSystem()
{
    auto &system = installedSystem();
    if (!system)
        system = std::make_unique<SystemPrinters>();
    return *system;
}

std::unique_ptr<PrinterSystem> setPrinterSystem(std::unique_ptr<PrinterSystem> system)
{
    std::unique_ptr<PrinterSystem> previous = std::move(installedSystem());
    // Null is allowed: printerSystem() then creates the real one at its next call.
    installedSystem() = std::move(system);
    // The chosen printer's name, bin and paper came from the old system, so the next
    // currentPrinter() call chooses anew. The object itself stays, and references to it now see
    // the reset values.
    printerObject = CurrentPrinter{};
    printerChosen = false;
    return previous;
}

CurrentPrinter &currentPrinter()
{
    if (!printerChosen) {
        printerChosen = true;
        const QStringList names = printerSystem().printerNames();
        QString name = printerSystem().defaultPrinter();
        // The system's default may be missing from the list; the first printer then stands in.
        // With none at all the name is empty, which means A4, VirtualMargins and a null openJob().
        if (!names.contains(name))
            name = names.isEmpty() ? QString() : names.first();
        printerObject.choose(name);
    }
    return printerObject;
}

// ---- VirtualPrinterSystem --------------------------------------------------------------

VirtualPrinterSystem::VirtualPrinterSystem(QList<Printer> list, QString defaultPrinter)
    : printers(std::move(list)), m_default(std::move(defaultPrinter))
{
}

const VirtualPrinterSystem::Printer *VirtualPrinterSystem::find(const QString &name) const
{
    // The first of several equal names wins; the pointer holds only as long as the list isn't
    // changed.
    for (const Printer &p : printers)
        if (p.name == name)
            return &p;
    return nullptr;
}

QStringList VirtualPrinterSystem::printerNames() const
{
    QStringList names;
    for (const Printer &p : printers)
        names << p.name;
    return names;
}

QList<PaperBin> VirtualPrinterSystem::paperBins(const QString &printer) const
{
    const Printer *p = find(printer);
    if (!p)
        return {};
    // Callers have to expect this exception besides an empty list for an unknown printer.
    if (p->binsDisagree)
        throw PrinterError{QStringLiteral("DeviceCapabilities reports different number of bins and bin names!")};
    return p->bins;
}

QPageSize VirtualPrinterSystem::defaultPaper(const QString &printer) const
{
    const Printer *p = find(printer);
    return p ? p->paper : QPageSize(QPageSize::A4);
}

QMarginsF VirtualPrinterSystem::printableMargins(const QString &printer, const QPageSize &,
                                                 QPageLayout::Orientation orientation) const
{
    const Printer *p = find(printer);
    return turned(p ? p->margins : VirtualMargins, orientation);
}

std::unique_ptr<PageOutput> VirtualPrinterSystem::openJob(const CurrentPrinter &settings)
{
    if (settings.name.isEmpty())
        return nullptr;
    const Printer *p = find(settings.name);
    // An unknown printer still gets a job, but one whose begin() fails, unlike the null for an
    // empty name.
    return std::make_unique<RecordingJob>(m_jobs, settings, !p || p->failing);
}
