#include "PrintJob.h"

#include "PrnPrevDialog.h"
#include "PrnStandard.h"
#include "VarGlobal.h"

#include <QDateTime>

PrintJob::PrintJob(int orientation, const QString &title, std::function<void()> pageHeader, Kind kind)
    : m_orientation(orientation), m_title(title), m_pageHeader(std::move(pageHeader)), m_kind(kind)
{
}

PageStore &PrintJob::pages()
{
    return *PrnPrevDlg->PP1;
}

bool PrintJob::direct() const
{
    return pages().DirectPrint();
}

void PrintJob::setUp()
{
    if (m_kind != OwnJob)
        return;
    PrnSeiteInit(m_orientation, m_title);
    pages().BeginDoc();
}

void PrintJob::header()
{
    m_pageHeader();
    // A page sent to the printer as it is finished gets its footer now; a preview's pages
    // get theirs in the footer pass, when the total is known.
    if (direct())
        PrnFuss(PrnSeite);
}

void PrintJob::start()
{
    setUp();
    header();
}

void PrintJob::newPage()
{
    pages().NewPage();
    header();
}

void PrintJob::finish()
{
    if (m_kind != OwnJob)
        return;
    pages().EndDoc();
    addPageFooters();
}

QString printAmount(const QVariant &value, bool leerBeiNull)
{
    if (value.isNull() || !value.isValid())
        return {};
    const double v = value.toDouble();
    if (leerBeiNull && v == 0)
        return {};
    return FmtSettings.toString(v, 'f', 2);
}

QString printQuantity(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    return FmtSettings.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
}

QString printDate(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    const QDateTime when = value.toDateTime();
    if (!when.isValid())
        return {};
    // Years with four digits, as every dialog shows them, whatever the short format has.
    QString format = FmtSettings.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    if (when.time() == QTime(0, 0))
        return FmtSettings.toString(when.date(), format);
    return FmtSettings.toString(when, format + u' ' + FmtSettings.timeFormat(QLocale::ShortFormat));
}

QString printCurrency()
{
    return FmtSettings.currencySymbol();
}
