// The spare-parts overview and the configurable equipment list on a generated site: opening
// each window, and the spare-parts overview of a year with planned and used parts, each next
// to the bare SQL it runs. Goals: a window within 300 ms, the list within 1.2 x its SQL.
//
//   bench_spareparts DATABASE   (vexa-db create DATABASE --scale 1; the equipment list stores
//                                the default column layout of user 1 once: use a copy)

#include "AgrUbsDialog.h"
#include "ArtInfDialog.h"
#include "BenchSite.h"
#include "BenchStatements.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "DmKonDb.h"
#include "SparePartsOverview.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Runs = 5;

// The work's time next to that of its statements, then each statement's own time.
void line(Db &db, const char *what, double ms, const QList<bench::Statement> &statements)
{
    const double sql = bench::bareSql(db, statements);
    std::printf("%-40s %10.1f %12.1f %10lld %7.2f\n", what, ms, sql, qlonglong(statements.size()),
                sql > 0 ? ms / sql : 0.0);
    for (const bench::Statement &s : statements)
        std::printf("  %8.1f ms  %s ...\n", bench::bareSql(db, {s}), qPrintable(s.sql.simplified().left(70)));
}

template <typename Window>
void openWindow(int modul)
{
    AktModul = modul;
    Window window;
    window.resize(1200, 800);
    window.show();
    window.FormActivate();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_spareparts DATABASE");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    TDM1 dm(*settings);
    DM1 = &dm;
    TDBKon kon(dm.db());
    DBKon = &kon;
    Db &db = dm.db();
    QTemporaryDir profiles;
    PfadDB = profiles.path();
    PfadEigeneDaten = profiles.path();
    AktPerNr = "000";
    AktBenId = 1;
    bench::grantAllModules();

    std::printf("articles %d, planned by tasks %d, in parts lists %d; task parts %d, used parts %d, items %d\n\n",
                db.value("select count(*) from ArtDaten").toInt(),
                db.value("select count(distinct Wer_ArtId) from WerDaten").toInt(),
                db.value("select count(distinct Arl_ArtId) from ArlDaten").toInt(),
                db.value("select count(*) from WerDaten").toInt(), db.value("select count(*) from ErsDaten").toInt(),
                db.value("select count(*) from AgrDaten").toInt());
    std::printf("%-40s %10s %12s %10s %7s\n", "", "ms", "bare SQL ms", "statements", "ratio");

    // The year before the last, which the generated work orders cover completely.
    const int year = QDate::currentDate().year() - 1;
    SparePartsOverview overview(db);
    const QList<int> types = overview.plannedArticleTypes();
    qsizetype lines = 0;
    const auto load = [&] {
        lines = overview.load(SparePartsMode::Both, types, {}, QDate(year, 1, 1), QDate(year, 12, 31)).size();
    };
    const QList<bench::Statement> loadSql = bench::statementsOf(load, true);
    line(db, "spare parts of a year, mode 0", bench::median(load, Runs), loadSql);
    std::printf("  (%lld lines)\n", qlonglong(lines));

    const QList<bench::Statement> artInfSql = bench::statementsOf([] { openWindow<TArtInfDlg>(37); }, true);
    line(db, "open \"Wartungsersatzteile\" (37)", bench::median([] { openWindow<TArtInfDlg>(37); }, Runs), artInfSql);

    const QList<bench::Statement> agrUbsSql = bench::statementsOf([] { openWindow<TAgrUbsDlg>(41); }, true);
    line(db, "open \"Aggregateliste\" (41)", bench::median([] { openWindow<TAgrUbsDlg>(41); }, Runs), agrUbsSql);
    return 0;
}
