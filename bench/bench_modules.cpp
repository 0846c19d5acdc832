// Opens every module window the navigation offers, on a generated site, as a click in the
// navigation bar does, and prints for each the median of three openings: until the window
// is shown, until its first rows are visible (every list and chart it shows holds
// something) and until the reads it left to the background have filled it; then the number
// of statements its first view runs, and at the end the program's peak memory. Goal: the
// first rows of every window within 300 ms; a window over it is marked, and so is one not
// even shown by then. With a module number it prints that module's first and second opening
// in the fresh program instead, what a user waits for the first time, before any window has
// warmed the program's caches, and the time of each statement its second opening ran; with
// "first" after the number, the first opening alone. With two databases it times that first
// opening for every module window, each in a program of its own started for it, on both
// sites in turns, in RUNS rounds over all windows, every other round starting with the
// second, and prints the medians side by side with their ratio: the first rows must not grow
// with the site (goal: within 1.2 times). Pinned to one core (taskset), the programs it
// starts stay on it.
//
//   bench_modules DATABASE [MODULE [first]]   (vexa-db create DATABASE --scale 1; the windows only read)
//   bench_modules SCALE1 SCALE2 [RUNS]   (three rounds unless given)

#include "BenchProgram.h"
#include "BenchSite.h"
#include "BenchStatements.h"
#include "BenchWindow.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "MainVexaProf.h"
#include "ModuleRegistry.h"
#include "ModuleRights.h"
#include "ModuleWindow.h"
#include "Modules.h"
#include "NavigationBar.h"
#include "NavigationItems.h"
#include "VarGlobal.h"
#include "VexaProf.h"

#include <QAbstractBarSeries>
#include <QAbstractItemView>
#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QXYSeries>
#include <QToolBox>
#include <QToolButton>

#include <cstdio>

#include <sys/resource.h>

namespace {

QToolButton *navigationItemOf(int modul)
{
    const QList<NavGroup> &groups = navigationGroups();
    for (int g = 0; g < groups.size(); ++g)
        for (const NavItem &item : groups[g].items)
            if (item.module == modul) {
                MainForm->navigation()->groups()->setCurrentIndex(g);
                return MainForm->navigation()->item(item.name);
            }
    return nullptr;
}

struct Opening
{
    // Until the window is shown, until its first rows are visible, and until the reads it
    // left to the background have filled it (ms).
    double shown = 0;
    double firstRows = 0;
    double filled = 0;
};

bool holdsSomething(const QAbstractItemModel &model)
{
    if (model.rowCount() == 0)
        return false;
    for (int c = 0; c < model.columnCount(); ++c) {
        const QModelIndex cell = model.index(0, c);
        if (!cell.data(Qt::DisplayRole).toString().isEmpty() || !cell.data(Qt::DecorationRole).isNull())
            return true;
    }
    return false;
}

// A chart keeps its series while it waits for values: it shows something once one of them
// has a bar or a point.
bool drawsSomething(const QChart &chart)
{
    for (const QAbstractSeries *series : chart.series()) {
        if (const auto *bars = qobject_cast<const QAbstractBarSeries *>(series)) {
            for (const QBarSet *set : bars->barSets())
                if (set->count() > 0)
                    return true;
        } else if (const auto *points = qobject_cast<const QXYSeries *>(series)) {
            if (points->count() > 0)
                return true;
        } else {
            return true;
        }
    }
    return false;
}

// Whether every list and chart the window shows holds something. A list that stays empty
// on the site counts its window as showing its rows once it is filled.
bool showsItsRows(const QWidget *window)
{
    for (const QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
        if (view->isVisibleTo(window) && view->model() && !holdsSomething(*view->model()))
            return false;
    for (const QChartView *chart : window->findChildren<QChartView *>())
        if (chart->isVisibleTo(window) && !drawsSomething(*chart->chart()))
            return false;
    return true;
}

// Clicks the module's item and times its window. The waits sleep in the event loop, as
// bench::waitForBackgroundReads does.
Opening openModule(QToolButton *item, bool modal)
{
    bench::ModalCloser closer;
    closer.clock.start();
    item->click();
    if (modal)
        return {closer.shownAfterNs / 1e6, closer.shownAfterNs / 1e6, closer.shownAfterNs / 1e6};
    QApplication::processEvents();
    Opening opening;
    opening.shown = closer.clock.nsecsElapsed() / 1e6;
    const QWidget *window = MainForm->activeModuleWindow();
    bool rows = !window || showsItsRows(window);
    if (rows)
        opening.firstRows = opening.shown;
    while (BackgroundReads::pending() > 0) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
        if (!rows && showsItsRows(window)) {
            rows = true;
            opening.firstRows = closer.clock.nsecsElapsed() / 1e6;
        }
    }
    opening.filled = closer.clock.nsecsElapsed() / 1e6;
    if (!rows)
        opening.firstRows = opening.filled;
    return opening;
}

void closeAll()
{
    MainForm->navigation()->item("G1_1")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

QString windowNameOf(bool modal)
{
    if (modal)
        return QStringLiteral("(Dialog)");
    return MainForm->activeModuleWindow() ? MainForm->activeModuleWindow()->objectName() : QStringLiteral("-");
}

// The modules a navigation item opens, in the registry's order.
QList<int> navigableModules()
{
    QList<int> modules;
    for (int modul : ModuleRegistry::instance().modules())
        for (const NavGroup &group : navigationGroups())
            for (const NavItem &item : group.items)
                if (item.module == modul && !modules.contains(modul))
                    modules << modul;
    return modules;
}

// A module's first opening, read from the report of a program started for it alone.
struct FirstOpening
{
    QString window;
    double shown = -1;
    double firstRows = -1;
};

// The embedded engine holds a site's file for one program at a time: a program that starts
// while another one (a benchmark beside this one) has it open cannot connect, and is
// started again after a pause.
FirstOpening firstOpeningInFreshProgram(const QString &database, int modul)
{
    static const QRegularExpression line(
        R"(module \d+ \((.*)\), first opening: shown ([0-9.]+) ms, first rows ([0-9.]+) ms)");
    constexpr int Attempts = 20;
    QString errors;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        QProcess program;
        program.start(QCoreApplication::applicationFilePath(), {database, QString::number(modul), "first"});
        program.waitForFinished(-1);
        const QRegularExpressionMatch match = line.match(QString::fromLocal8Bit(program.readAllStandardOutput()));
        if (program.exitCode() == 0 && match.hasMatch())
            return {match.captured(1), match.captured(2).toDouble(), match.captured(3).toDouble()};
        errors = QString::fromLocal8Bit(program.readAllStandardError());
        QThread::msleep(500);
    }
    std::fprintf(stderr, "module %d on %s: no figure after %d attempts\n%s\n", modul, qPrintable(database), Attempts,
                 qPrintable(errors));
    return {};
}

QString figure(double ms)
{
    return ms < 0 ? QStringLiteral("-") : QString::number(ms, 'f', 1);
}

// Every module window's first opening on both sites, in turns, each in a fresh program. A
// round opens every window once on each site: a spell in which the machine runs slower
// then falls on a run of many windows rather than on every run of one.
int compareSites(const QString &first, const QString &second, int runs, const QList<int> &chosen)
{
    std::printf("first opening of every module window, each in a fresh program; median of %d rounds in turns\n"
                "site 1: %s\nsite 2: %s\n\n",
                runs, qPrintable(first), qPrintable(second));
    const QList<int> modules = chosen.isEmpty() ? navigableModules() : chosen;
    struct Figures
    {
        QString window;
        QList<double> shown[2];
        QList<double> rows[2];
    };
    QList<Figures> figures(modules.size());
    for (int run = 0; run < runs; ++run) {
        // The table comes only after the last round: a sitting runs for many minutes.
        std::fprintf(stderr, "round %d of %d\n", run + 1, runs);
        for (qsizetype m = 0; m < modules.size(); ++m)
            // Every other round starts with the second site, so that a load that rises or
            // falls during the sitting weighs on both sites alike.
            for (int turn = 0; turn < 2; ++turn) {
                const int site = run % 2 == 0 ? turn : 1 - turn;
                const FirstOpening opening = firstOpeningInFreshProgram(site == 0 ? first : second, modules[m]);
                if (opening.firstRows >= 0) {
                    figures[m].window = opening.window;
                    figures[m].shown[site] << opening.shown;
                    figures[m].rows[site] << opening.firstRows;
                }
            }
    }
    std::printf("%-7s %-26s %9s %9s %9s %9s %7s\n", "module", "window", "1: shown", "1: rows", "2: shown",
                "2: rows", "ratio");
    const auto median = [](const QList<double> &times) { return times.isEmpty() ? -1 : bench::medianOf(times); };
    int slow = 0;
    int growing = 0;
    for (qsizetype m = 0; m < modules.size(); ++m) {
        const Figures &f = figures[m];
        const double rows1 = median(f.rows[0]);
        const double rows2 = median(f.rows[1]);
        const double ratio = rows1 > 0 && rows2 >= 0 ? rows2 / rows1 : -1;
        const bool overTime = rows1 > 300 || rows2 > 300;
        const bool grows = ratio > 1.2;
        slow += overTime ? 1 : 0;
        growing += grows ? 1 : 0;
        std::printf("%-7d %-26s %9s %9s %9s %9s %7s%s%s\n", modules[m], qPrintable(f.window.left(26)),
                    qPrintable(figure(median(f.shown[0]))), qPrintable(figure(rows1)),
                    qPrintable(figure(median(f.shown[1]))), qPrintable(figure(rows2)),
                    ratio < 0 ? "-" : qPrintable(QString::number(ratio, 'f', 2)), overTime ? "  > 300 ms" : "",
                    grows ? "  > 1.2 x" : "");
    }
    std::printf("\n%d of %lld windows show their first rows in over 300 ms on a site, %d grow over 1.2 x\n", slow,
                static_cast<long long>(modules.size()), growing);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Aufruf: bench_modules DATENBANK [MODUL [first]]\n"
                             "       bench_modules DATENBANK1 DATENBANK2 [LAEUFE [MODUL,MODUL,...]]\n");
        return 2;
    }
    registerModules();
    if (argc > 2 && QFileInfo::exists(QString::fromLocal8Bit(argv[2]))) {
        QList<int> chosen;
        if (argc > 4)
            for (const QString &modul : QString::fromLocal8Bit(argv[4]).split(',', Qt::SkipEmptyParts))
                chosen << modul.toInt();
        return compareSites(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                            argc > 3 ? std::max(1, QString::fromLocal8Bit(argv[3]).toInt()) : 3, chosen);
    }

    QTemporaryDir site;
    if (!bench::enterSiteOf(site, QString::fromLocal8Bit(argv[1])))
        return 1;

    QElapsedTimer startTimer;
    startTimer.start();
    ProgramStart start({});
    if (!bench::startWithEveryModule(start))
        return start.exitCode();
    std::printf("program start (with 1 s for the start step): %.0f ms\n", startTimer.nsecsElapsed() / 1e6);
    std::printf("stock items (module 22): %lld\n\n", DM1->db().value("select count(*) from LagDaten").toLongLong());

    if (argc > 2) {
        const int modul = QString::fromLocal8Bit(argv[2]).toInt();
        QToolButton *item = navigationItemOf(modul);
        if (!item) {
            std::fprintf(stderr, "module %d has no navigation item\n", modul);
            return 1;
        }
        const bool modal = ModuleRegistry::instance().hasDialog(modul);
        const bool firstOnly = argc > 3 && QByteArrayView(argv[3]) == "first";
        QList<bench::Statement> statements;
        for (const char *which : {"first", "second"}) {
            Opening open;
            QString window;
            statements = bench::statementsOf(
                [&] {
                    open = openModule(item, modal);
                    window = windowNameOf(modal);
                },
                true);
            closeAll();
            std::printf("module %d (%s), %s opening: shown %.1f ms, first rows %.1f ms%s, filled after %.1f ms\n",
                        modul, qPrintable(window), which, open.shown, open.firstRows,
                        open.firstRows > 300 ? "  > 300 ms" : "", open.filled);
            std::fflush(stdout);
            if (firstOnly)
                return 0;
        }
        for (const bench::Statement &s : statements) {
            const QString sql = s.sql.simplified().left(110);
            // A selectable procedure may write (an absence check, say): it cannot run again
            // in a read-only transaction, and the benchmark does not change the site.
            try {
                std::printf("  %8.1f ms  %s\n", bench::bareSql(DM1->db(), {s}), qPrintable(sql));
            } catch (const DbError &e) {
                std::printf("  %11s  %s (%s)\n", "-", qPrintable(sql), qPrintable(e.message()));
            }
        }
        return 0;
    }

    std::printf("%-8s %-14s %10s %14s %10s %10s\n", "module", "window", "shown ms", "first rows ms", "filled ms",
                "statements");
    int slow = 0;
    int lateShown = 0;
    int windows = 0;
    for (int modul : ModuleRegistry::instance().modules()) {
        QToolButton *item = navigationItemOf(modul);
        if (!item) {
            std::printf("%-8d has no navigation item\n", modul);
            continue;
        }
        const bool modal = ModuleRegistry::instance().hasDialog(modul);
        // A first opening warms the caches and tells which statements the window runs.
        const QList<bench::Statement> statements = bench::statementsOf([&] { openModule(item, modal); }, true);
        const QString name = windowNameOf(modal);
        closeAll();

        QList<double> openings;
        QList<double> firstRows;
        QList<double> fillings;
        for (int run = 0; run < 3; ++run) {
            const Opening opening = openModule(item, modal);
            openings << opening.shown;
            firstRows << opening.firstRows;
            fillings << opening.filled;
            closeAll();
        }
        const double shown = bench::medianOf(openings);
        const double rows = bench::medianOf(firstRows);
        ++windows;
        slow += rows > 300 ? 1 : 0;
        lateShown += shown > 300 ? 1 : 0;
        std::printf("%-8d %-14s %10.1f %14.1f %10.1f %10lld%s%s\n", modul, qPrintable(name), shown, rows,
                    bench::medianOf(fillings), qlonglong(statements.size()), rows > 300 ? "  > 300 ms" : "",
                    shown > 300 ? ", shown after it" : "");
        std::fflush(stdout);
    }
    std::printf("\n%d of %d windows show their first rows in over 300 ms, %d are shown in over 300 ms\n", slow,
                windows, lateShown);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\npeak memory after every window: %.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
