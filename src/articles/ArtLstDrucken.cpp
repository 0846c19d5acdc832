/*
 * Prints the rows held in PrnLbDlg->SgDat as a ruled table. drucken walks the rows and moves m_y
 * down for each one, while seitenKopf draws head, rules and headings and puts m_y back to the
 * first row. The grid has to be filled before the call, since nothing here loads data.
 */
#include "ArtLstDrucken.h"

#include "PrintJob.h"
#include "PrnLbDialog.h"
#include "PrnStandard.h"
#include "VarGlobal.h"

namespace {

constexpr int Bold = PrnFontStyle::fsBold;
constexpr int FirstRow = 680;
constexpr int RowHeight = 45;
// Room a row needs above the rule at the foot of the page.
constexpr int RowReserve = 190;

class ArtLstDruck
{
public:
    explicit ArtLstDruck(const QString &titel) : m_titel(titel) {}

    void drucken()
    {
        m_job.start();
        const StringGrid &rows = PrnLbDlg->SgDat;
        for (int r = 0; r < rows.rowCount(); ++r) {
            // With PrnUnten at 2800 a row may start at 2610 at the latest, so a page holds 43
            // rows, the last at 2570.
            if (PrnUnten < m_y + RowReserve)
                m_job.newPage();
            zeile(rows, r);
            m_y += RowHeight;
        }
        m_job.finish();
    }

private:
    void seitenKopf()
    {
        PrnKopf();
        PrnText(PrnLinks, 425, 9, Bold | PrnFontStyle::fsUnderline, m_titel, 0);
        PrnLinieH(PrnLinks, 550, PrnRechts, 2);
        PrnLinieH(PrnLinks, 650, PrnRechts, 2);
        // The foot rule lies 130 above PrnUnten; the reserve of 190 therefore keeps at least 60
        // units between the start of a row and this rule.
        const int fuss = PrnUnten - 130;
        PrnLinieH(PrnLinks, fuss, PrnRechts, 1);
        for (const int x : {PrnLinks, PrnRechts - 1315, PrnRechts - 935, PrnRechts - 605, PrnRechts - 260, PrnRechts})
            PrnLinieV(x, 550, fuss, 1);
        PrnLinieV(PrnRechts - 130, 600, fuss, 1);
        PrnLinieH(PrnRechts - 260, 600, PrnRechts, 1);
        PrnText(PrnLinks + 20, 590, 7, Bold, QStringLiteral("Artikelbezeichnung"), 0);
        PrnText(PrnRechts - 1300, 590, 7, Bold, QStringLiteral("Artikeltyp"), 0);
        PrnText(PrnRechts - 920, 590, 7, Bold, QStringLiteral("Bestelnummer"), 0);
        PrnText(PrnRechts - 590, 590, 7, Bold, QStringLiteral("Lieferant"), 0);
        PrnText(PrnRechts - 130, 560, 7, Bold, QStringLiteral("Einsatz in"), 2);
        // 195 and 65 are the midpoints of the two usage columns, which are divided at 130.
        PrnText(PrnRechts - 195, 610, 7, Bold, QStringLiteral("Wartung"), 2);
        PrnText(PrnRechts - 65, 610, 7, Bold, QStringLiteral("Aggr."), 2);
        m_y = FirstRow;
    }

    void zeile(const StringGrid &rows, int r)
    {
        // Cells 0 and 7, the icon and the group mark, are not printed. The text starts 80 units in
        // and its width ends it 15 units before the rule at PrnRechts - 1315.
        PrnFeld(PrnLinks + 80, m_y, 6, PrnRechts - PrnLinks - 1410, 0, rows.cell(1, r), 0);
        PrnFeld(PrnRechts - 1300, m_y, 6, 350, 0, rows.cell(2, r), 0);
        PrnFeld(PrnRechts - 920, m_y, 6, 300, 0, rows.cell(3, r), 0);
        PrnFeld(PrnRechts - 590, m_y, 6, 300, 0, rows.cell(4, r), 0);
        PrnText(PrnRechts - 150, m_y, 6, 0, rows.cell(5, r), 1);
        PrnText(PrnRechts - 20, m_y, 6, 0, rows.cell(6, r), 1);
    }

    QString m_titel;
    int m_y = FirstRow;
    // Declared last because members are initialised in this order: title and m_y are ready before
    // the job receives the callback that uses them.
    PrintJob m_job{0, QStringLiteral("Aggregateliste Drucken"), [this] { seitenKopf(); }};
};

} // namespace

void ArtLstDrucken(const QString &Titel)
{
    ArtLstDruck(Titel).drucken();
}
