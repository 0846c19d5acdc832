// The fixture the printing tests share: a virtual printer system, the three print forms,
// system parameters and a settings folder of their own, and small file helpers.

#pragma once

#include "Clock.h"
#include "FixedClock.h"
#include "LogoDialog.h"
#include "MailHandOver.h"
#include "MessageRecorder.h"
#include "PageRenderer.h"
#include "CategoryChart.h"
#include "PageStore.h"
#include "PrintJob.h"
#include "ChartOnPage.h"
#include "PrinterSystem.h"
#include "PrnFrame.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"
#include "PrnStandard.h"
#include "SaveDialog.h"
#include "VarGlobal.h"
#include <QComboBox>
#include <array>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using Printer = VirtualPrinterSystem::Printer;

const PaperBin Oben{1, "Oberes Fach", "top"};
const PaperBin Unten{2, "Unteres Fach", "bottom"};

QList<Printer> standardPrinters()
{
    return {Printer{"Büro", VirtualMargins, {Oben, Unten}}, Printer{"Lager", VirtualMargins, {}}};
}

// The three print forms, a virtual printer system, system parameters from a table and a
// settings folder of its own; everything is put back at the end.
class PrintFixture
{
public:
    explicit PrintFixture(QList<Printer> printers = standardPrinters(), const QString &defaultPrinter = "Büro")
    {
        auto virtualSystem = std::make_unique<VirtualPrinterSystem>(std::move(printers), defaultPrinter);
        system = virtualSystem.get();
        m_previousSystem = setPrinterSystem(std::move(virtualSystem));
        PrnPrevDlg = &preview;
        PrnLbDlg = &workForm;
        LogoDlg = &logoForm;
        setPrintParameterSource([this](int id) { return params.value(id); });
        ProduktName = "Vexa Professional";
        VersionProg = "11.0.0.0";
        VersionDatum = " März 2023";
        DruckTitel = "Wartung / Instandhaltung";
        PfadAppData = folder.path();
    }
    ~PrintFixture()
    {
        setPrintParameterSource({});
        setPrinterSystem(std::move(m_previousSystem));
        PrnPrevDlg = nullptr;
        PrnLbDlg = nullptr;
        LogoDlg = nullptr;
        PfadAppData.clear();
    }
    PrintFixture(const PrintFixture &) = delete;
    PrintFixture &operator=(const PrintFixture &) = delete;

    PageStore &pp() { return *preview.PP1; }
    const QList<VirtualPrinterSystem::Job> &jobs() const { return system->jobs(); }

    // A document of `pages` pages with a heading on each; footers in the preview pass, or at
    // each page start in direct print, as the print routines do it.
    void drawList(int pages, const QString &title = "Testliste")
    {
        PrnSeiteInit(0, title);
        pp().BeginDoc();
        for (int n = 1; n <= pages; ++n) {
            if (n > 1)
                pp().NewPage();
            PrnKopf();
            PrnText(PrnLinks, PrnOben + 300, 12, fsBold, title + " Teil " + QString::number(n), 0);
            if (pp().DirectPrint())
                PrnFuss(PrnSeite);
        }
        pp().EndDoc();
        addPageFooters();
    }

    QHash<int, QString> params;
    VirtualPrinterSystem *system = nullptr;
    QTemporaryDir folder;
    TPrnPrevDlg preview;
    TPrnLbDlg workForm;
    TLogoDlg logoForm;

private:
    std::unique_ptr<PrinterSystem> m_previousSystem;
};

QStringList footerTexts(const QList<Page> &pages)
{
    QStringList out;
    for (const Page &page : pages)
        if (const PageItem *item = page.findTextStarting("Seite "))
            out << item->text;
    return out;
}

int count(const Page &page, PageItemKind kind)
{
    return int(std::count_if(page.items.begin(), page.items.end(), [&](const PageItem &i) { return i.kind == kind; }));
}

QString writePicture(const QString &folder, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    const QString file = folder + QStringLiteral("/logo_%1x%2.png").arg(w).arg(h);
    image.save(file);
    return file;
}

QStringList readFile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&f);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

void writeFile(const QString &file, const QStringList &lines)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QTextStream out(&f);
    for (const QString &line : lines)
        out << line << '\n';
}

} // namespace
