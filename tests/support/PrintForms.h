#pragma once

#include "LogoDialog.h"
#include "PrinterSystem.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"

#include "VarGlobal.h"

#include <QStringList>

#include <functional>
#include <memory>

// The three print forms and a virtual printer "Büro", as the program creates them at start,
// for the lifetime of the object.
class PrintForms
{
public:
    PrintForms()
        : m_previousPrinters(setPrinterSystem(std::make_unique<VirtualPrinterSystem>(
              QList<VirtualPrinterSystem::Printer>{{"Büro", VirtualMargins, {}}}, "Büro"))),
          m_preview(std::make_unique<TPrnPrevDlg>()), m_work(std::make_unique<TPrnLbDlg>()),
          m_logo(std::make_unique<TLogoDlg>())
    {
        PrnPrevDlg = m_preview.get();
        PrnLbDlg = m_work.get();
        LogoDlg = m_logo.get();
    }
    ~PrintForms()
    {
        PrnPrevDlg = nullptr;
        PrnLbDlg = nullptr;
        LogoDlg = nullptr;
        m_preview.reset();
        m_work.reset();
        m_logo.reset();
        setPrinterSystem(std::move(m_previousPrinters));
    }
    PrintForms(const PrintForms &) = delete;
    PrintForms &operator=(const PrintForms &) = delete;

private:
    std::unique_ptr<PrinterSystem> m_previousPrinters;
    std::unique_ptr<TPrnPrevDlg> m_preview;
    std::unique_ptr<TPrnLbDlg> m_work;
    std::unique_ptr<TLogoDlg> m_logo;
};

// The texts of a page body drawn at x (form fields and centred texts keep the x they were
// placed at), without the dotted lines of the form fields, the company header and the footer.
inline QStringList textsAt(const Page &page, int x)
{
    QStringList texts;
    for (const PageItem *item : page.texts())
        if (item->x == x && !item->clipped && item->rect.top() >= 400 && item->rect.top() < PrnUnten - 100)
            texts << item->text;
    return texts;
}

// The preview's page store, where the printouts draw.
inline PageStore &pp()
{
    return *PrnPrevDlg->PP1;
}

// Runs a print routine into the preview's pages, as "Vorschau" does.
inline void zeichnen(const std::function<void()> &routine)
{
    pp().Clear();
    pp().setDirectPrint(false);
    routine();
}

// Every text of a page, in the order drawn.
inline QStringList allTexts(const Page &page)
{
    QStringList texts;
    for (const PageItem *item : page.texts())
        texts << item->text;
    return texts;
}
