#pragma once

// The page mechanics every document routine of the maintenance, equipment, article and
// purchasing printouts shares: the job's set-up and start, the page header that in direct
// print also carries the page footer, the page break, and the end of the job with the
// footer pass of a preview ("Seite  n/m" on every page).
//
//     class RapportDruck {
//         PrintJob job{1, "Wartungsrapport drucken", [this] { seitenKopf(); }};
//         ...
//         void drucken() { job.start(); ...; if (y > PrnUnten - 250) job.newPage(); ...; job.finish(); }
//     };

#include <QString>
#include <QVariant>

#include <functional>

class PageStore;

class PrintJob
{
public:
    // Whether the routine runs a job of its own or draws pages into the job of another.
    enum Kind { OwnJob, InsideOtherJob };

    // `pageHeader` draws the header of a page and sets the routine's cursor to the first
    // body line; the job adds the page footer to it in direct print.
    PrintJob(int orientation, const QString &title, std::function<void()> pageHeader, Kind kind = OwnJob);

    // A job of its own: page set-up (PrnSeiteInit; the routine may move PrnLinks afterwards)
    // and BeginDoc. Inside another job: nothing, the routine starts on the current page.
    void setUp();
    // The page header of the current page (and the footer in direct print).
    void header();
    // setUp() and the first page's header.
    void start();
    // A new page with its header.
    void newPage();
    // EndDoc and, in preview mode, the footer pass; nothing inside another job.
    void finish();

    static PageStore &pages();
    bool direct() const;

private:
    int m_orientation;
    QString m_title;
    std::function<void()> m_pageHeader;
    Kind m_kind;
};

// Amounts, hours and readings: thousands separators and two decimals in the user's locale;
// empty when null, and with `leerBeiNull` also when 0.
QString printAmount(const QVariant &value, bool leerBeiNull = false);
// Quantities in the shortest general form of the user's locale, as stored ("2,5").
QString printQuantity(const QVariant &value);
// A date as the database gives it: the date, and the time when it has one; empty for null.
QString printDate(const QVariant &value);
// The locale's currency symbol that follows printed money.
QString printCurrency();
