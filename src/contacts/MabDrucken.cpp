/*
 * Lays out up to three lists, staff by department, hourly rates and cost centres, on the pages
 * held by the preview dialog. Each list reads its rows in print order and carries a position y
 * down the page, starting a new page with a fresh header when too little room is left above
 * PrnUnten. The lists share the page store and the page counter PrnSeite, so they run one after
 * another between BeginDoc and EndDoc.
 */
#include "MabDrucken.h"

#include "Db.h"
#include "DmMabDb.h"
#include "PrnPrevDialog.h"
#include "PrnStandard.h"
#include "VarGlobal.h"

#include <QMap>

namespace {

PageStore &staffPages()
{
    return *PrnPrevDlg->PP1;
}

// Must follow every page start, since NewPage calls here are not paired with a header of their
// own. In direct print the footer is drawn at once with the current PrnSeite.
void seitenKopf()
{
    PrnKopf();
    if (staffPages().DirectPrint())
        PrnFuss(PrnSeite);
}

// A null rate, as the left join yields for staff without one, converts to 0 and prints as a zero
// amount.
QString stundensatz(const QVariant &ansatz)
{
    return FmtSettings.toCurrencyString(ansatz.toDouble(), FmtSettings.currencySymbol(), 2) + " / Std.";
}

// Moves the caller's y 120 down, to where the first staff member starts.
void abteilungsKopf(const QString &name, int &y)
{
    // A long department name is cut at the right margin rather than run off the paper.
    printCanvas().font.name = QStringLiteral("Arial");
    PrnTextKurz(PrnLinks, y, 13, PrnRechts - PrnLinks, fsBold, "Mitarbeiter Abteilung: " + name, 0);
    y += 120;
}

// Takes y by value, so the caller advances it. The seven lines stand 50 apart, the last at y +
// 300, which fits the caller's step of 370.
void mitarbeiter(const DbRow &m, int y)
{
    const int label = PrnLinks + 700;
    const int value = PrnLinks + 1000;
    // A long name is cut before the labels beside it.
    printCanvas().font.name = QStringLiteral("Arial");
    PrnTextKurz(PrnLinks + 20, y, 12, label - 20 - (PrnLinks + 20), fsBold, m.value("Mab_Name").toString(), 0);
    const QList<std::pair<QString, QString>> zeilen = {
        {"Status:", m.value("Mab_StdErfass").toInt() == 1 ? "aktiv" : "deaktiviert"},
        {"Personal-Nr.:", m.value("Mab_PerNr").toString()},
        {"Stundensatz:", stundensatz(m.value("Sts_Ansatz"))},
        {"Beschäftigung:", m.value("Mab_AZeit").toString() + " %"},
        {"Telefon:", m.value("Mab_Tel").toString()},
        {"Natel:", m.value("Mab_Natel").toString()},
        {"E-Mail:", m.value("Mab_EMail").toString()},
    };
    for (int i = 0; i < zeilen.size(); ++i) {
        const int zeile = y + 50 * i;
        PrnText(label, zeile, 10, fsItalic, zeilen[i].first, 0);
        // The last line, the e-mail address, has nothing to its right and may run to the right
        // margin; the others get 300.
        const int breite = i == zeilen.size() - 1 ? PrnRechts - PrnLinks - 1000 : 300;
        PrnFeld(value, zeile, 10, breite, 0, zeilen[i].second, 0);
    }
}

void mitarbeiterListe(Db &db, bool seiteProAbteilung, bool ohneDeaktivierte)
{
    // Staff are grouped by department id up front, so one query serves all departments. Appending
    // in query order keeps each group sorted by name.
    QMap<int, DbRows> staff;
    const QString sql = QStringLiteral("select m.*, s.Sts_Ansatz from MabDaten m left outer join StsDaten s "
                                       "on m.Mab_StsId = s.Sts_Id")
                        + (ohneDeaktivierte ? QStringLiteral(" where m.Mab_StdErfass = ?") : QString())
                        + QStringLiteral(" order by m.Mab_Name");
    // The value is bound only when the where clause with its placeholder was added.
    for (const DbRow &m : db.rows(sql, ohneDeaktivierte ? QVariantList{MitZeiterfassung} : QVariantList{}))
        staff[m.value("Mab_GrpId").toInt()] << m;

    seitenKopf();
    int y = 460;
    bool gedruckt = false;
    for (const DbRow &g : db.rows("select Grp_Id, Grp_Name from GrpDaten order by Grp_Name")) {
        const DbRows members = staff.value(g.at(0).toInt());
        // Departments without staff, including those emptied by the filter, get no heading.
        if (members.isEmpty())
            continue;
        const QString name = g.at(1).toString();
        // The gedruckt test keeps the first printed department on the page already open, so a page
        // per department does not begin with a blank one.
        if (y + 450 > PrnUnten || (seiteProAbteilung && gedruckt)) {
            staffPages().NewPage();
            seitenKopf();
            y = 460;
        }
        y += 50;
        abteilungsKopf(name, y);
        for (const DbRow &m : members) {
            mitarbeiter(m, y);
            y += 370;
            if (y + 400 > PrnUnten) {
                staffPages().NewPage();
                seitenKopf();
                // Matches a department starting at the top of a page: 460 plus the gap of 50, so
                // the heading stands at 510 and staff resume at 630.
                y = 460 + 50;
                abteilungsKopf(name, y);
            }
        }
        gedruckt = true;
    }
}

// The header of a rate or cost-centre page: title, column heads between two rules.
int listenKopf(const QString &titel, const QList<std::pair<int, QString>> &spalten)
{
    seitenKopf();
    PrnText(PrnLinks, 450, 12, fsBold | fsUnderline, titel, 0);
    PrnLinieH(PrnLinks, 550, PrnRechts, 2);
    PrnLinieH(PrnLinks, 650, PrnRechts, 2);
    for (const auto &[x, text] : spalten)
        PrnText(x, 580, 10, fsBold, text, x == PrnLinks + 1350 ? 2 : 0);
    return 700;
}

void stundensatzListe(Db &db)
{
    // Used for the first page and each further one, so title and column heads repeat and y
    // restarts at 700.
    const auto kopf = [] {
        return listenKopf(QStringLiteral("Stundensatzübersicht"),
                          {{PrnLinks, QStringLiteral("Name des Stundensatzes:")}, {PrnLinks + 1350, QStringLiteral("Ansatz")}});
    };
    int y = kopf();
    for (const DbRow &s : db.rows("select Sts_Name, Sts_Ansatz from StsDaten order by Sts_Name")) {
        // Tested before the row is drawn, so a new page begins only when a row is waiting for it.
        if (y + 200 > PrnUnten) {
            staffPages().NewPage();
            y = kopf();
        }
        PrnFeld(PrnLinks, y, 10, 800, 0, s.at(0).toString(), 0);
        PrnFeld(PrnLinks + 1500, y, 10, 300, 0, stundensatz(s.at(1)), 1);
        y += 60;
    }
}

void kostenstellenListe(Db &db)
{
    const auto kopf = [] {
        return listenKopf(QStringLiteral("Kostenstellenübersicht"),
                          {{PrnLinks, QStringLiteral("Kostenstellen-Nr.:")},
                           {PrnLinks + 400, QStringLiteral("Kostenstellenname:")},
                           {PrnLinks + 1150, QStringLiteral("Kostenstellenleiter:")}});
    };
    int y = kopf();
    for (const DbRow &k : db.rows("select Kst_Nummer, Kst_Name, Kst_Leiter from KstDaten order by Kst_Nummer")) {
        if (y + 200 > PrnUnten) {
            staffPages().NewPage();
            y = kopf();
        }
        PrnFeld(PrnLinks + 150, y, 10, 200, 0, k.at(0).toString(), 2);
        PrnFeld(PrnLinks + 400, y, 10, 650, 0, k.at(1).toString(), 0);
        PrnFeld(PrnLinks + 1150, y, 10, PrnRechts - PrnLinks - 1150, 0, k.at(2).toString(), 0);
        y += 60;
    }
}

} // namespace

// A page break goes only between lists: with rates and cost centres chosen, the rates use the
// first page and one NewPage precedes the cost centres.
void MabDrucken(Db &db, bool Mitarbeiter, bool Stundensaetze, bool Kostenstellen, bool SeiteProAbteilung,
                bool OhneDeaktivierte)
{
    PrnSeiteInit(0, QStringLiteral("Organisationsdaten drucken"));
    staffPages().BeginDoc();
    // Reset before the first seitenKopf, which passes the counter to the footer in direct print.
    PrnSeite = 0;
    bool gedruckt = false;
    if (Mitarbeiter) {
        mitarbeiterListe(db, SeiteProAbteilung, OhneDeaktivierte);
        gedruckt = true;
    }
    if (Stundensaetze) {
        if (gedruckt)
            staffPages().NewPage();
        stundensatzListe(db);
        gedruckt = true;
    }
    if (Kostenstellen) {
        if (gedruckt)
            staffPages().NewPage();
        kostenstellenListe(db);
    }
    staffPages().EndDoc();
    addPageFooters();
}
