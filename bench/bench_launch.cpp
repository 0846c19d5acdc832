// The program's start as the user sees it: from launching the process to its main window
// on the screen, for each database in turn, round after round; the medians are compared
// with the first database (the demo site). Each start is a process of its own (this
// program called with --child DATABASE), so that loading the libraries, attaching the
// database and opening the data modules count as they do for the user. Goal: within 1 s,
// and within 10 % of the demo site. Run it under a display:
//
//   xvfb-run -a bench_launch build/demo.fdb scale/scale1.fdb scale/scale2.fdb

#include "BenchProgram.h"
#include "BenchTiming.h"
#include "MainVexaProf.h"
#include "Modules.h"
#include "VexaProf.h"

#include <QProcess>
#include <QWindow>

#include <cstdio>

namespace {

constexpr int Rounds = 5;
constexpr int PatienceMs = 120000;

// One start of the program on the database: prints the milliseconds from the application
// object to the exposed main window, and ends.
int startOnce(int argc, char **argv, const QString &database)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    registerModules();
    QTemporaryDir site;
    if (!bench::enterSiteOf(site, database))
        return 1;
    bench::ModalCloser loginCancelled;
    ProgramStart start({});
    if (!start.createInstances())
        return start.exitCode();
    start.finish();
    while (!MainForm->windowHandle() || !MainForm->windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("%.1f\n", clock.nsecsElapsed() / 1e6);
    std::fflush(stdout);
    return 0;
}

struct Launch
{
    double toWindowMs = -1; // launch of the process to the exposed main window
    double inProgramMs = -1; // the program's own part of it, after the libraries were loaded
};

Launch launch(const QString &program, const QString &database)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(program, {QStringLiteral("--child"), database});
    Launch result;
    if (child.waitForReadyRead(PatienceMs)) {
        result.toWindowMs = clock.nsecsElapsed() / 1e6;
        result.inProgramMs = child.readAllStandardOutput().trimmed().toDouble();
    }
    child.waitForFinished(PatienceMs);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return startOnce(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc < 2) {
        std::fprintf(stderr, "Aufruf: bench_launch DEMO.fdb [DATENBANK ...]   (unter xvfb-run)\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QStringList databases = app.arguments().mid(1);
    QList<QList<double>> toWindow(databases.size());
    QList<QList<double>> inProgram(databases.size());
    for (int round = 0; round <= Rounds; ++round)
        for (int i = 0; i < databases.size(); ++i) {
            const Launch l = launch(QCoreApplication::applicationFilePath(), databases[i]);
            if (l.toWindowMs < 0) {
                std::fprintf(stderr, "Kein Hauptfenster: %s\n", qPrintable(databases[i]));
                return 1;
            }
            if (round > 0) { // the first round fills the operating system's file cache
                toWindow[i] << l.toWindowMs;
                inProgram[i] << l.inProgramMs;
            }
        }

    std::printf("Launch to the visible main window, median of %d runs taken in turn\n", Rounds);
    std::printf("%-34s %12s %14s %10s\n", "database", "launch ms", "in program ms", "x first");
    const double first = bench::medianOf(toWindow[0]);
    for (int i = 0; i < databases.size(); ++i) {
        const double t = bench::medianOf(toWindow[i]);
        std::printf("%-34s %12.1f %14.1f %10.2f%s\n", qPrintable(databases[i]), t, bench::medianOf(inProgram[i]),
                    t / first, t > 1000 ? "  > 1 s" : "");
    }
    return 0;
}
