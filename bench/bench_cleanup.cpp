// The clean-up's lists on a site with 500,000 work orders: the done work orders before a
// day (filled into the dialog's grid), the use of the busiest article and company and the
// supplier transfer's lists of the busiest company, each next to the bare SQL it runs; the
// done work orders, the one list the dialog shows at scale, next to its set-based baseline:
// the orders with their item in one read.
// With a second argument it also deletes that many done work orders and times it, so
// give it a copy of the database then.
//
//   bench_cleanup DATABASE [ORDERS_TO_DELETE]

#include "BenchSite.h"
#include "BenchStatements.h"
#include "BerDatDialog.h"
#include "DBVexaProf.h"
#include "DatabaseCleanup.h"
#include "Db.h"
#include "ListGrid.h"
#include "SupplierTransfer.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QDateTime>
#include <QDateEdit>

#include <cstdio>

namespace {

// `baseline` the set-based statements of what the work shows; without them the work's own
// statements run again.
void compare(Db &db, const char *what, const std::function<void()> &work, const QList<bench::Statement> &baseline = {})
{
    const QList<bench::Statement> sql = baseline.isEmpty() ? bench::statementsOf(work) : baseline;
    const double ms = bench::median(work, 3);
    const double bare = bench::bareSql(db, sql, 3);
    std::printf("%-44s %9.1f ms   %s %9.1f ms   ratio %.2f\n", what, ms, baseline.isEmpty() ? "bare SQL " : "set-based",
                bare, bench::ratio(ms, bare));
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_cleanup DATENBANK [WARTUNGEN]");
    if (!settings)
        return 2;
    bench::grantAllModules();
    TDM1 dm(*settings);
    DM1 = &dm;
    Db &db = dm.db();
    DatabaseCleanup cleanup(db);

    const QDate tag = bench::latestDoneDay(db).addYears(-5);
    const int artId = db.value("select first 1 Ers_ArtId from ErsDaten group by Ers_ArtId order by count(*) desc").toInt();
    const int konId = db.value("select first 1 Wal_KonId from WalDaten where Wal_KonId > 0 "
                               "group by Wal_KonId order by count(*) desc")
                          .toInt();

    AktModul = 30;
    TBerDatDlg dlg(db);
    dlg.resize(1400, 900);
    dlg.PageControl1->setCurrentIndex(TBerDatDlg::SeiteWartungen);
    int zeilen = 0;
    compare(db, "done work orders into the grid", [&] {
        dlg.Ed2->blockSignals(true);
        dlg.Ed2->setDate(tag);
        dlg.Ed2->blockSignals(false);
        dlg.WalListeLaden();
        zeilen = dlg.SgWal->rowCount();
    }, {{"select w.Wal_Id, w.Wal_IstDatum, w.Wal_Bezeichnung, a.Agr_Bezeichnung from WalDaten w"
         " join AgrDaten a on a.Agr_Id = w.Wal_AgrId where w.Wal_Status = ? and w.Wal_IstDatum < ?",
         {4, QDateTime(tag, QTime(0, 0))}}});
    std::printf("  (%d done work orders before %s)\n", zeilen, qPrintable(tag.toString(Qt::ISODate)));
    compare(db, "counter readings summary (older 1 year)", [&] { cleanup.altbestand(Archiv::Zaehlwerte, 365); });
    compare(db, "use of the busiest article", [&] { cleanup.artikelVerwendung(artId); });
    compare(db, "use of the busiest company", [&] { cleanup.lieferantVerwendung(konId); });
    SupplierTransfer transfer(db);
    TauschListen listen;
    compare(db, "supplier transfer lists of that company", [&] { listen = transfer.listen(konId); });
    std::printf("  (%lld items, %lld articles, %lld tasks and work orders)\n", qlonglong(listen.aggregate.size()),
                qlonglong(listen.artikel.size()), qlonglong(listen.wartungen.size()));

    if (app.arguments().size() > 2) {
        const int anzahl = app.arguments().at(2).toInt();
        QList<int> ids;
        for (const ErledigteWartung &w : cleanup.erledigteVor(tag))
            if (ids.size() < anzahl)
                ids << w.walId;
        int geloescht = 0;
        const double ms = bench::millis([&] { geloescht = cleanup.wartungenLoeschen(ids); });
        std::printf("%-44s %9.1f ms   (%d orders, %.0f per second)\n", "delete done work orders", ms, geloescht,
                    ms > 0 ? geloescht * 1000.0 / ms : 0.0);
    }
    return 0;
}
