#include "AggregatebaumDrucken.h"

#include "Db.h"
#include "FmBldDialog.h"
#include "PrintFonts.h"
#include "PrintJob.h"
#include "PrnStandard.h"
#include "TreePrintRows.h"
#include "VarGlobal.h"

#include <QHash>

#include <algorithm>

namespace {

const QString Titel = QStringLiteral("Aggregatebaum drucken");

// The line of a row through its own level: down to the next sibling, or ending at the
// row's connector when it is the last child.
int eigeneLinieBis(const TreePrintRow &row, int y, int unten)
{
    return row.hasLaterSibling ? y + unten : y + 22;
}

// "[MSR] " of a caption with an MSR number.
QString codeText(const QString &caption)
{
    return "[" + msrTeil(caption) + "] ";
}

// A row of the tree at x: its level number when it stands at a shallower level's place, its
// code whole (smaller where the line is too short for it), its description cut at the right
// margin as a one-line field's text is.
void baumZeile(int x, int y, int groesse, int stil, const QString &ebene, const QString &caption)
{
    const QString ganz = ebene + baumText(caption);
    if (PrintFonts::textWidth(PrnFont{QStringLiteral("Arial"), double(groesse), stil}, ganz) <= PrnRechts - x) {
        PrnText(x, y, groesse, stil, ganz, 0);
        return;
    }
    const QString code = ebene + (msrTeil(caption).isEmpty() && caption.indexOf(u'~') < 0 ? QString() : codeText(caption));
    if (!code.isEmpty()) {
        PrnTextGanz(x, y, groesse, PrnRechts - x, stil, code, 0);
        x += PrnTextBreite;
    }
    if (PrnRechts - x > 5) {
        printCanvas().font.name = QStringLiteral("Arial");
        PrnTextKurz(x, y, groesse, PrnRechts - x, stil, bezeichnungTeil(caption), 0);
    }
}

} // namespace

void AggregatebaumDrucken(const ScratchTree &TK1)
{
    const QList<TreePrintRow> rows = treePrintRows(TK1);
    PrintJob job(0, Titel, [] { PrnKopf(); });
    job.start();
    if (rows.isEmpty()) {
        job.finish();
        return;
    }
    PrnText(140, 420, 12, fsBold | fsUnderline, "Aggregatebaum ab " + baumText(rows.first().caption) + " :", 0);
    // A level keeps its place while its start leaves room for a code (the widest of the
    // branch, up to half the line) and a level number before the right margin.
    const PrnFont fett{QStringLiteral("Arial"), 11, fsBold};
    int codeRaum = 0;
    for (const TreePrintRow &row : rows)
        if (!msrTeil(row.caption).isEmpty())
            codeRaum = std::max(codeRaum, int(PrintFonts::textWidth(fett, codeText(row.caption))));
    const int raum = std::min(codeRaum, (PrnRechts - 140) / 2) + int(PrintFonts::textWidth(fett, ebenenText(BaumEinzug{}, 100)));
    const BaumEinzug einzug = baumEinzug(140, 120, PrnRechts, raum);
    int y = 540;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const TreePrintRow &row = rows[i];
        if (y + 250 > PrnUnten) {
            job.newPage();
            y = 500;
        }
        const int L = row.level;
        const int S = einzug.stufe(L);
        baumZeile(einzug.x(L), y, row.hasChildren ? 11 : 10, row.hasChildren ? fsBold : 0, ebenenText(einzug, L),
                  row.caption);
        PrnLinieH(S * 120 + 50, y + 22, S * 120 + 120, 1);
        for (int b = 1; b < L; ++b)
            if (row.ancestorContinues[b])
                PrnLinieV(einzug.stufe(b) * 120 + 50, y - 2, y + 60, 1);
        PrnLinieV(S * 120 + 50, y - 2, eigeneLinieBis(row, y, 60), 1);
        y += 60;
    }
    job.finish();
}

ZaehlerBaumSpalten zaehlerBaumSpalten(int tiefe, int breite, int links, int rechts)
{
    // The names' column grows with the longest name up to 14 cm from the paper's edge; a
    // longer name is cut there, so that the five counter columns keep their room.
    breite = std::min(breite, 1400);
    ZaehlerBaumSpalten s;
    if (1000 - breite > 0) {
        // A branch of the chosen item alone has no level to spread the room over.
        if (tiefe > 0)
            s.einzug += (1000 - breite) / tiefe;
        s.c0 = links + 1000;
    } else {
        s.c0 = breite + links + 20;
    }
    s.cDatum = rechts - 270;
    s.cStand = rechts - 590;
    s.cSps = s.cStand - (s.cStand - 300 - s.c0) / 2 + 70;
    s.cTyp = s.cSps - 300;
    s.rechts = rechts - 20;
    return s;
}

void AggregatebaumZaehlerDrucken(Db &db, const ScratchTree &TK1)
{
    const QList<TreePrintRow> rows = treePrintRows(TK1);
    ZaehlerBaumSpalten s;
    int y = 510;
    PrintJob job(1, Titel, [&s, &y] {
        PrnKopf();
        PrnText(PrnLinks, 420, 11, fsBold | fsUnderline, QStringLiteral("Aggregatebaum:"), 0);
        const auto spalte = [](int links, int rechts, const char *text) {
            PrnText(links + (rechts - links) / 2, 420, 8, fsBold, QString::fromUtf8(text), 2);
        };
        spalte(s.c0, s.cTyp, "MSR-Nummer:");
        spalte(s.cTyp, s.cSps, "Zählertyp:");
        spalte(s.cSps, s.cStand, "SPS-Adresse:");
        spalte(s.cStand, s.cDatum, "Zählerstand:");
        spalte(s.cDatum, s.rechts, "Datum:");
        PrnLinieH(s.c0, 460, s.rechts, 1);
        for (int x : {s.c0, s.cTyp, s.cSps, s.cStand, s.cDatum, s.rechts})
            PrnLinieV(x, 410, PrnUnten - 100, 1);
        y = 510;
    });
    job.setUp();

    QHash<int, DbRow> zaehler;
    for (const DbRow &r : db.rows("select a.Agr_Id, a.Agr_BenAdr, a.Agr_ZSPSName, t.Zty_Bezeichnung, z.Zwn_Zaehler, "
                                  "z.Zwn_Datum from AgrDaten a left outer join ZTyDaten t on a.Agr_ZtyId = t.Zty_Id "
                                  "left outer join ZwnDaten z on z.Zwn_AgrId = a.Agr_Id"))
        zaehler.insert(r.at(0).toInt(), r);

    const PrnFont messFont{QStringLiteral("Arial"), 10, fsBold};
    int tiefe = 0;
    int breite = 0;
    for (const TreePrintRow &row : rows) {
        tiefe = std::max(tiefe, row.level);
        breite = std::max(breite, row.level * 60 + PrnLinks
                                      + int(PrintFonts::textWidth(messFont, bezeichnungTeil(row.caption))));
    }
    s = zaehlerBaumSpalten(tiefe, breite, PrnLinks, PrnRechts);

    const auto datenZeile = [&](int agrId) {
        const auto found = zaehler.constFind(agrId);
        if (found == zaehler.cend())
            return;
        const DbRow &r = *found;
        PrnTextGanz(s.c0 + 20, y, 9, s.cTyp - s.c0 - 40, 0, r.at(1).toString(), 0, true);
        PrnFeld(s.cTyp + 20, y, 9, s.cSps - s.cTyp - 40, 0, r.at(3).toString(), 0);
        PrnFeld(s.cSps + 20, y, 9, s.cStand - s.cSps - 40, 0, r.at(2).toString(), 0);
        PrnFeld(s.cDatum - 20, y, 9, s.cDatum - s.cStand - 40, 0, printAmount(r.at(4)), 1);
        PrnFeld(s.cDatum + 20, y, 9, PrnRechts - s.cDatum - 60, 0, printDate(r.at(5)), 0);
    };

    job.header();
    if (!rows.isEmpty()) {
        const TreePrintRow &erste = rows.first();
        PrnFeld(PrnLinks, y, 11, s.c0 - 20 - PrnLinks, fsBold | fsUnderline, bezeichnungTeil(erste.caption), 0);
        datenZeile(erste.agrId);
        y += 50;
    }
    // A level keeps its place while its start leaves room for a name of 30 mm and a level
    // number before the data columns.
    const int namensRaum = 300 + int(PrintFonts::textWidth(messFont, ebenenText(BaumEinzug{}, 100)));
    BaumEinzug einzug = baumEinzug(PrnLinks, s.einzug, s.c0 - 20, namensRaum);
    // A branch whose widest row leaves room spreads it over its levels: each keeps its place.
    if (breite < 1000)
        einzug.tiefste = std::max(einzug.tiefste, tiefe);
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const TreePrintRow &row = rows[i];
        if (y + 150 > PrnUnten)
            job.newPage();
        const int L = row.level;
        const int S = einzug.stufe(L);
        const int x = einzug.x(L);
        PrnFeld(x, y, row.hasChildren ? 10 : 9, s.c0 - 20 - x, row.hasChildren ? fsBold : 0,
                ebenenText(einzug, L) + bezeichnungTeil(row.caption), 0);
        PrnLinieH(PrnLinks + 30 + (S - 1) * s.einzug, y + 22, PrnLinks + S * s.einzug - 10, 1);
        for (int b = 1; b < L; ++b)
            if (row.ancestorContinues[b])
                PrnLinieV(PrnLinks + 30 + (einzug.stufe(b) - 1) * s.einzug, y - 2, y + 50, 1);
        PrnLinieV(PrnLinks + 30 + (S - 1) * s.einzug, y - 2, eigeneLinieBis(row, y, 50), 1);
        datenZeile(row.agrId);
        y += 50;
    }
    job.finish();
}
