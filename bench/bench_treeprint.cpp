// Printing the whole equipment tree to PDF: on a site with 10,000 items the branch of the
// root is read into the scratch tree, drawn as the indented tree (and as the tree with its
// counter table) and written to a PDF file, in seconds. Prints each step's time next to the
// bare SQL of the rows it needs.
//
//   bench_treeprint DATABASE
//
// The branch of the root is the whole register: its baseline is one read of all items. It
// also writes the first 100 pages of each printout as a PDF of their own: the 100-page
// printout whose goal is 2 s.

#include "AggregatebaumDrucken.h"
#include "BenchSite.h"
#include "BenchStatements.h"
#include "Db.h"
#include "FmBldDialog.h"
#include "PageRenderer.h"
#include "PrinterSystem.h"
#include "PrnPrevDialog.h"
#include "TreeEditing.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_treeprint DATENBANK");
    if (!settings)
        return 2;
    Db db(*settings);
    setPrinterSystem(std::make_unique<VirtualPrinterSystem>(QList<VirtualPrinterSystem::Printer>{{"Büro"}}, "Büro"));
    TPrnPrevDlg preview;
    PrnPrevDlg = &preview;
    PageStore &pages = *preview.PP1;
    QTemporaryDir folder;
    const QString pdf = folder.filePath("baum.pdf");

    const int rootId = db.value("select first 1 Agr_Id from AgrDaten where Agr_ParentId < 0 order by Agr_Id").toInt();
    ScratchTree tree;
    const double laden = bench::median([&] { ZweigLaden(db, rootId, tree); }, 3);
    const double ladenBare = bench::median(
        [&] { db.table("select Agr_Id, Agr_ParentId, Agr_BenAdr, Agr_Bezeichnung, Agr_AtpId from AgrDaten"); }, 3);

    const double zeichnen = bench::median([&] {
        pages.Clear();
        AggregatebaumDrucken(tree);
    }, 3);
    const int seiten = pages.TotalPages();
    const double schreiben = bench::median([&] { savePdf(pages, pdf); }, 3);
    const double hundert = bench::median([&] { savePdf(pages, pdf, 1, 100); }, 3);

    const double zaehler = bench::median([&] {
        pages.Clear();
        AggregatebaumZaehlerDrucken(db, tree);
    }, 3);
    const int zaehlerSeiten = pages.TotalPages();
    const double zaehlerBare = bench::median([&] {
        db.table("select a.Agr_Id, a.Agr_BenAdr, a.Agr_ZSPSName, t.Zty_Bezeichnung, z.Zwn_Zaehler, z.Zwn_Datum "
                 "from AgrDaten a left outer join ZTyDaten t on a.Agr_ZtyId = t.Zty_Id "
                 "left outer join ZwnDaten z on z.Zwn_AgrId = a.Agr_Id");
    }, 3);
    const double zaehlerPdf = bench::median([&] { savePdf(pages, pdf); }, 3);
    const double zaehlerHundert = bench::median([&] { savePdf(pages, pdf, 1, 100); }, 3);
    pages.Clear();
    PrnPrevDlg = nullptr;

    std::printf("%d Aggregate im Zweig der Wurzel\n", tree.count());
    std::printf("Zweig laden (TK1):         %8.1f ms   nacktes SQL aller Aggregate %8.1f ms   (%.2fx)\n", laden,
                ladenBare, bench::ratio(laden, ladenBare));
    std::printf("Aggregatebaum zeichnen:    %8.1f ms   %d Seiten\n", zeichnen, seiten);
    std::printf("  als PDF schreiben:       %8.1f ms\n", schreiben);
    std::printf("  zusammen:                %8.1f ms\n", laden + zeichnen + schreiben);
    std::printf("Baum mit Zählern zeichnen: %8.1f ms   %d Seiten; nacktes SQL %8.1f ms   (%.2fx)\n", zaehler,
                zaehlerSeiten, zaehlerBare, bench::ratio(zaehler, zaehlerBare));
    std::printf("  als PDF schreiben:       %8.1f ms\n", zaehlerPdf);
    std::printf("je 100 Seiten gezeichnet und als PDF geschrieben: Baum %.1f ms, Baum mit Zählern %.1f ms (Ziel 2000 ms)\n",
                bench::per100Pages(zeichnen + schreiben, seiten), bench::per100Pages(zaehler + zaehlerPdf, zaehlerSeiten));
    // A printout of 100 pages: its first 100 pages written as a PDF of their own, with their
    // share of the drawing.
    std::printf("100 Seiten (1 bis 100) als eigenes PDF, mit ihrem Anteil am Zeichnen: Baum %.1f ms, "
                "Baum mit Zählern %.1f ms (Ziel 2000 ms)\n",
                bench::per100Pages(zeichnen, seiten) + hundert, bench::per100Pages(zaehler, zaehlerSeiten) + zaehlerHundert);
    return 0;
}
