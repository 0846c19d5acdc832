// Memory of a list read again and again: "Wartungsliste (nach Datum)" over the whole history of
// the site, read once and then nine times more as a user asks for it anew, each read until its
// last row is in the grid. Prints the peak and the present resident memory after the first
// read and after the tenth; the peak after ten should stay within 1.2 times the peak after one.
//
//   bench_rereads DATABASE      (a copy: the window stores the user's default columns)

#include "BenchSite.h"
#include "BenchWindow.h"
#include "DBVexaProf.h"
#include "ListGrid.h"
#include "PlanningList.h"
#include "VarGlobal.h"
#include "WalPlnDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_rereads DATENBANK");
    if (!settings)
        return 2;
    QTemporaryDir profiles;
    bench::actAsUserOne(profiles);
    TDM1 dm(*settings);
    DM1 = &dm;

    AktModul = 36;
    auto window = std::make_unique<TWalPlnDlg>();
    window->resize(1400, 900);
    window->show();
    window->FormActivate();
    PlanningListSettings history = window->Ansicht;
    history.StartDatum = QDate(2000, 1, 1);
    history.EndDatum = QDate(2027, 12, 31);
    const auto read = [&] {
        QElapsedTimer timer;
        timer.start();
        window->AnsichtUebernehmen(history);
        bench::waitForBackgroundReads();
        window->SgAnz->readAll();
        QCoreApplication::processEvents();
        return timer.nsecsElapsed() / 1e6;
    };
    std::printf("%-32s %10s %10s %10s %8s\n", "", "ms", "peak MB", "now MB", "rows");
    for (int n = 1; n <= 10; ++n) {
        const double ms = read();
        if (n == 1 || n == 2 || n == 5 || n == 10)
            std::printf("%-32s %10.0f %10.1f %10.1f %8d\n", qPrintable(QStringLiteral("read %1").arg(n)), ms,
                        peakMegabytes(), residentMegabytes(), window->SgAnz->rowCount());
    }
    window.reset();
    DM1 = nullptr;
    return 0;
}
