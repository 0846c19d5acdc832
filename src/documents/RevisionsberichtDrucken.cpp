/*
 * Prints the revision report from the list dialog's contents. The entry function gathers
 * work-order ids and section numbers, and a local class reads each order and draws it from top to
 * bottom. The vertical position `y` links the drawing steps: each one advances it, and the space
 * checks compare it with the page end before the next part is drawn.
 */
#include "RevisionsberichtDrucken.h"

#include "Db.h"
#include "PrintJob.h"
#include "PrnLbDialog.h"
#include "PrnStandard.h"
#include "VarGlobal.h"
#include "WorkOrderPrintData.h"
#include "WorkOrderSheet.h"

#include <QSet>

namespace {

constexpr int WalIdColumn = 7;

class Revisionsbericht
{
public:
    Revisionsbericht(Db &db, const QString &titel) : m_db(db), m_titel(titel) {}

    void drucken(const QList<int> &walIds, const QSet<int> &abschnitte)
    {
        m_abschnitte = abschnitte;
        m_job.start();
        for (const int walId : walIds) {
            // An order that can't be read becomes an empty row and is skipped by the next test.
            m_wal = readWorkOrderForPrint(m_db, walId).value_or(DbRow());
            if (!m_wal.size())
                continue;
            WorkOrderSheet sheet(m_db, m_wal, 8, PrnLinks + 160, y, [this] { neueSeite(); });
            // Breaks early when fewer than 350 units remain, so that an equipment block isn't left
            // at the foot of the page. This break draws no block itself; the test below does so
            // when the item differs.
            if (y > PrnUnten - 350)
                m_job.newPage();
            if (m_wal.value("Agr_Id") != m_vorherigesAggregat)
                aggregatBlock();
            auftrag(sheet);
        }
        m_job.finish();
    }

private:
    // Asked for sections 3, 5 and 7 to 11 only. Sections 1, 2, 4 and 6 are printed without asking,
    // matching RevTemplate::alwaysTicked().
    bool mit(int abschnitt) const { return m_abschnitte.contains(abschnitt); }
    QString t(const char *column) const { return m_wal.value(QLatin1String(column)).toString(); }

    // Handed to m_job as its callback. It resets `y` to 550, below the title at 410.
    void seitenKopf()
    {
        PrnKopf();
        PrnText(PrnLinks, 410, 12, fsBold | fsUnderline, m_titel, 0);
        y = 550;
    }

    // Repeats the equipment block, so that an order continued on a new page still shows which item
    // it belongs to. m_wal must therefore hold the current order.
    void neueSeite()
    {
        m_job.newPage();
        aggregatBlock();
    }

    void platz()
    {
        if (y > PrnUnten - 250)
            neueSeite();
    }

    void aggregatBlock()
    {
        m_vorherigesAggregat = m_wal.value("Agr_Id");
        y += 20;
        // The MSR designation takes at most half the line; the name is cut before it.
        const int ende = PrnRechts - 60;
        printCanvas().font.name = QStringLiteral("Arial");
        // The designation is printed before the name because the name's room is worked out from
        // PrnTextBreite, less a gap of 40.
        PrnTextKurz(ende, y, 10, (ende - PrnLinks) / 2, fsBold, msrDesignation(m_wal), 1);
        PrnTextKurz(PrnLinks, y, 10, ende - PrnTextBreite - 40 - PrnLinks, fsBold, t("Agr_Bezeichnung"), 0);
        y += 70;
        if (mit(3)) {
            PrnText(PrnLinks + 160, y, 8, fsItalic, QStringLiteral("Masch. Nr :"), 0);
            PrnFeld(PrnLinks + 450, y, 8, PrnRechts - PrnLinks - 470, 0, t("Agr_MaschNr"), 0);
            y += 80;
        }
    }

    void auftrag(WorkOrderSheet &sheet)
    {
        const int herkunft = sheet.herkunft();
        platz();
        // The day alone: its time would run into the text beside it.
        PrnText(PrnLinks, y, 8, 0, printDate(m_wal.value("Wal_IstDatum").toDate()), 0);
        const QString art = herkunft == 11   ? QStringLiteral("Störung :")
                            : herkunft == 10 ? QStringLiteral("(Manueller Lebenslaufeintrag)")
                                             : QStringLiteral("Wartung :");
        printCanvas().font.name = QStringLiteral("Arial");
        PrnTextKurz(PrnLinks + 160, y, 8, PrnRechts - PrnLinks - 160, 0, art + " " + t("Wal_Bezeichnung"), 0);
        y += 60;
        // Origins above 10 show a cause code, the others their origin; a manual entry (10) thus
        // shows "Herkunft :".
        if (mit(5)) {
            if (herkunft > 10)
                sheet.zeile("Ursachencode :", t("Srk_Bezeichnung"), 80);
            else
                sheet.zeile("Herkunft :", t("Hrk_Bezeichnung"), 80);
        }
        platz();
        if (mit(7))
            sheet.details();
        platz();
        if (mit(8))
            sheet.anweisungen(PrnLinks + 160);
        platz();
        if (mit(9))
            sheet.zeile("Bearbeiter :", t("Mab_Name"), 65);
        platz();
        if (mit(10))
            sheet.feedback();
        platz();
        // Costs need more room than platz() reserves, hence a check of their own, measured from
        // the paper height. Orders of origin 12 get no cost part.
        if (mit(11) && herkunft != 12) {
            if (y > PrnPapierHoehe - 650)
                neueSeite();
            sheet.kosten();
            y += 100;
        }
    }

    Db &m_db;
    QString m_titel;
    PrintJob m_job{0, QStringLiteral("Revisionsbericht drucken"), [this] { seitenKopf(); }};
    QSet<int> m_abschnitte;
    DbRow m_wal;
    // The item of the last block drawn. It starts out invalid, so the first order's item counts as
    // a change.
    QVariant m_vorherigesAggregat;
    int y = 0;
};

} // namespace

void RevisionsberichtDrucken(Db &db, const QString &Titel)
{
    QList<int> walIds;
    for (int row = 1; row < PrnLbDlg->SgDat.rowCount(); ++row)
        walIds << PrnLbDlg->SgDat.cell(WalIdColumn, row).toInt();
    // The order of the numbers in LB0 has no effect: auftrag() fixes the sequence on paper.
    const QList<int> abschnitte = TPrnLbDlg::ids(PrnLbDlg->LB0);
    Revisionsbericht(db, Titel).drucken(walIds, QSet<int>(abschnitte.begin(), abschnitte.end()));
}
