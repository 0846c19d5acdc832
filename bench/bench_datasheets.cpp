// The equipment data sheets of a branch (500 items by default) with every section a branch
// print offers (general and technical data, counter definition, costs, parts list, tasks,
// readings of the last year, the life record as the short list), drawn into pages and
// written to PDF. Prints the routine's time next to the bare SQL it runs (the same
// statements with the same values in one transaction, read once more without drawing).
//
//   bench_datasheets DATABASE [ITEMS]

#include "AggregatdatenDrucken.h"
#include "BenchSite.h"
#include "BenchTiming.h"
#include "Db.h"
#include "LogoDialog.h"
#include "PageRenderer.h"
#include "PageStore.h"
#include "PrinterSystem.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"
#include "PrnStandard.h"
#include "TreeData.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_datasheets DATENBANK [AGGREGATE]");
    if (!settings)
        return 2;
    const int anzahl = app.arguments().size() > 2 ? app.arguments().at(2).toInt() : 500;
    Db db(*settings);

    setPrinterSystem(std::make_unique<VirtualPrinterSystem>(
        QList<VirtualPrinterSystem::Printer>{{"Büro", VirtualMargins, {}}}, "Büro"));
    TPrnPrevDlg preview;
    TPrnLbDlg work;
    TLogoDlg logo;
    PrnPrevDlg = &preview;
    PrnLbDlg = &work;
    LogoDlg = &logo;
    setPrintParameterSource([](int) { return QString(); });

    // A branch in tree order, as the equipment window hands it over: the root's first items.
    const int rootId = db.value("select first 1 Agr_Id from AgrDaten where Agr_ParentId < 0").toInt();
    QList<int> zweig;
    for (const TreeItem &item : TreeData(db).branch(rootId)) {
        if (zweig.size() >= anzahl)
            break;
        zweig << item.id;
    }
    AgrDruckOptionen o;
    o.Allgemein = o.TechDaten = o.ZaehlerDef = o.Kosten = o.Artikel = o.Wartungen = o.Zaehlwerte = o.Lebenslauf = true;
    const QDate heute = QDate::currentDate();
    o.ZwnVon = heute.addYears(-1);
    o.ZwnBis = heute;
    o.LebVon = heute.addYears(-1);
    o.LebBis = heute;

    PageStore &pp = *preview.PP1;
    auto drucken = [&] {
        pp.setDirectPrint(false);
        pp.Clear();
        AggregatdatenDrucken(db, zweig, o);
    };
    // The statements of one run, to be read again bare.
    QList<std::pair<QString, QVariantList>> statements;
    Db::setStatementObserver([&statements](const QString &sql, const QVariantList &params) { statements.append({sql, params}); });
    drucken();
    Db::setStatementObserver({});
    const int seiten = pp.TotalPages();

    const double seitenMs = bench::median([&] { drucken(); }, 3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("datenblaetter.pdf");
    const double pdfMs = bench::median([&] { savePdf(pp, pdf); }, 3);
    // In one transaction, as the routine reads them.
    const double sqlMs = bench::median(
        [&] {
            db.transaction([&](Tx &tx) {
                for (const auto &[sql, params] : statements)
                    tx.table(sql, params);
            });
        },
        3);

    std::printf("%lld Aggregate in der Datenbank; Zweig von %lld Aggregaten, %d Seiten, %lld Anweisungen\n",
                db.value("select count(*) from AgrDaten").toLongLong(), qlonglong(zweig.size()), seiten,
                qlonglong(statements.size()));
    std::printf("Datenblätter in Seiten:  %8.1f ms   nacktes SQL %8.1f ms\n", seitenMs, sqlMs);
    std::printf("Seiten als PDF:          %8.1f ms\n", pdfMs);
    std::printf("zusammen:                %8.1f ms\n", seitenMs + pdfMs);
    PrnPrevDlg = nullptr;
    PrnLbDlg = nullptr;
    LogoDlg = nullptr;
    return 0;
}
