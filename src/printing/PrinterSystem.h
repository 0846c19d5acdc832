#pragma once

// The printers of the workstation and the application's printer object: which printer,
// paper, bin and quality the next print job uses. The printer frames set it; PrnSeiteInit
// reads its paper and printable area; every print job goes out with it.
//
// Without any printer installed the printer object is a virtual A4 sheet with 5 mm
// unprintable margins: pages can still be drawn, previewed and saved as PDF.

#include "PageStore.h"

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class PageOutput;

struct PaperBin
{
    int number = 0; // the bin's number, as the settings file keeps it
    QString name;   // as the printer names it
    QString key;    // the printing system's keyword for it
    QString option; // the job option that chooses it ("InputSlot"; empty: "media-source")

    bool operator==(const PaperBin &) const = default;
};

// Print quality of the printer frame: the settings file's third line.
enum PrnQuality : int { QualityPrinter = -1, QualityDraft = 0, QualityMedium = 1, QualityHigh = 2 };

// A printer driver whose answers cannot be used; the text is shown to the user.
struct PrinterError
{
    QString message;
};

class CurrentPrinter
{
public:
    QString name; // empty: no printer installed
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::optional<PaperBin> bin; // none: the printer's own choice
    int quality = QualityPrinter;
    int copies = 1;

    // Makes `printer` the printer object's printer, on its own default paper and bin.
    void choose(const QString &printer);
    // Paper of the current page size, width < height, 0.1 mm.
    QSize paperSize() const;
    // The printable part of the paper as oriented, 0.1 mm from its top-left corner.
    QRect printableArea() const;
};

class PrinterSystem
{
public:
    virtual ~PrinterSystem() = default;
    virtual QStringList printerNames() const = 0;
    // The system's default printer; empty when there is none.
    virtual QString defaultPrinter() const = 0;
    // Paper bins in the printer's order (empty when it reports none); throws PrinterError.
    virtual QList<PaperBin> paperBins(const QString &printer) const = 0;
    // The paper the printer prints on unless told otherwise (A4, Letter, ...).
    virtual QPageSize defaultPaper(const QString &printer) const = 0;
    // Unprintable margins in millimetres for that paper and orientation.
    virtual QMarginsF printableMargins(const QString &printer, const QPageSize &pageSize,
                                       QPageLayout::Orientation orientation) const = 0;
    // A job on the printer with these settings; nullptr when no printer is installed.
    virtual std::unique_ptr<PageOutput> openJob(const CurrentPrinter &settings) = 0;

    bool installed() const { return !printerNames().isEmpty(); }
};

PrinterSystem &printerSystem();
// Puts another printer system in place (tests: a virtual one) and returns the one it replaces;
// the printer object starts again on the new system's default printer.
std::unique_ptr<PrinterSystem> setPrinterSystem(std::unique_ptr<PrinterSystem> system);

// The application's printer object; on first use it holds the system's default printer.
CurrentPrinter &currentPrinter();

// Unprintable margins of the virtual A4 sheet used when no printer is installed.
inline const QMarginsF VirtualMargins{5, 5, 5, 5};

// Printers that exist only in memory: fixed margins and bins, and every job's pages kept
// for inspection. Tests print on them.
class VirtualPrinterSystem : public PrinterSystem
{
public:
    struct Printer
    {
        QString name;
        QMarginsF margins = VirtualMargins; // portrait, millimetres; turned for landscape pages
        QList<PaperBin> bins;
        bool binsDisagree = false; // the driver's bin names and numbers do not match
        bool failing = false;      // jobs cannot start
        QPageSize paper{QPageSize::A4};
    };
    struct Job
    {
        QString printer;
        QString title;
        std::optional<PaperBin> bin;
        QPageSize paper;
        int quality = QualityPrinter;
        int copies = 1;
        QList<Page> pages;
        bool finished = false;
    };

    explicit VirtualPrinterSystem(QList<Printer> printers = {}, QString defaultPrinter = {});

    QStringList printerNames() const override;
    QString defaultPrinter() const override { return m_default; }
    QList<PaperBin> paperBins(const QString &printer) const override;
    QPageSize defaultPaper(const QString &printer) const override;
    QMarginsF printableMargins(const QString &printer, const QPageSize &pageSize,
                               QPageLayout::Orientation orientation) const override;
    std::unique_ptr<PageOutput> openJob(const CurrentPrinter &settings) override;

    QList<Printer> printers;
    // Finished and unfinished jobs, oldest first.
    const QList<Job> &jobs() const { return *m_jobs; }

private:
    const Printer *find(const QString &name) const;
    QString m_default;
    std::shared_ptr<QList<Job>> m_jobs = std::make_shared<QList<Job>>();
};
