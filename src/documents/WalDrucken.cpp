/*
 * Turns the grids of PrnLbDlg into print jobs: two order lists and a preparation list, each a
 * short-lived object whose drucken() runs the whole job. The order lists take ids and groups from
 * SgSort, fetch the matching rows through listedOrders() and walk them in grid order; the
 * preparation list prints the cell text of its grids as it is. Each class hands its kopf() to its
 * PrintJob as the page heading, and kopf() also sets Y, the vertical position that the printing of
 * lines then moves down. Sums are placed relative to Y, so they must be printed before a new page
 * starts.
 */
#include "WalDrucken.h"

#include "Db.h"
#include "PageStore.h"
#include "PrintJob.h"
#include "PrnLbDialog.h"
#include "PrnStandard.h"
#include "VarGlobal.h"
#include "WalListData.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int Titelgroesse = 9;
// Width of a date column of the checklist, 0.1 mm, when no date is wider.
constexpr int DatumBreite = 130;
constexpr int Titelstil = fsBold | fsUnderline;

// Has no where clause, because rowsByIds() appends one on w.Wal_Id. The left joins keep an order
// whose equipment, priority or status row is missing; the columns of that table are then null.
// AgrDaten and LbnDaten are both looked up by Wal_AgrId.
const QString ListSelect = QStringLiteral(
    "select w.Wal_Id, w.Wal_WatId, w.Wal_Referenz, w.Wal_Status, w.Wal_SollDatum, w.Wal_IstDatum, "
    "w.Wal_Bezeichnung, w.Wal_PlanStd, w.Wal_FbIntStd, a.Agr_Bezeichnung, a.Agr_BenAdr, l.Lbn_Bezeichnung, "
    "p.Wpr_Bezeichnung, s.Wst_Bezeichnung "
    "from WalDaten w left join AgrDaten a on a.Agr_Id = w.Wal_AgrId "
    "left join LbnDaten l on l.Lbn_Id = w.Wal_AgrId "
    "left join WprDaten p on p.Wpr_Id = w.Wal_WprId "
    "left join WstDaten s on s.Wst_Id = w.Wal_Status");

// "S-" for an order without a task, "W-" otherwise, and the reference.
QString referenz(const DbRow &r)
{
    return (r.value("Wal_WatId").isNull() ? QStringLiteral("S-") : QStringLiteral("W-")) + r.value("Wal_Referenz").toString();
}

// A missing priority row and an empty name both print as "keine", because a null value turns into
// an empty string.
QString prioritaet(const DbRow &r)
{
    const QString text = r.value("Wpr_Bezeichnung").toString();
    return text.isEmpty() ? QStringLiteral("keine") : text;
}

// The text of LbnDaten is taken only when MsrAusBaum is set and the text is not empty; otherwise
// Agr_BenAdr is used, which may be empty itself.
QString msrNummer(const DbRow &r)
{
    const QString lbn = r.value("Lbn_Bezeichnung").toString();
    return MsrAusBaum && !lbn.isEmpty() ? lbn : r.value("Agr_BenAdr").toString();
}

void regel(int y)
{
    PrnLinieH(PrnLinks, y, PrnRechts, 2);
}

// The listed orders in list order, each with the row of SgSort it came from.
struct ListEntry
{
    // Row in SgSort, not the index in the entry list: skipped orders make the two differ, and the
    // group and person columns are read from the grid by this number.
    int sgRow;
    DbRow row;
};

// Collects the ids of all grid rows, reads their orders together and then walks the grid again, so
// the entries follow the grid and not the query. ids holds one element per grid row, which is why
// ids.at(i) belongs to row i. An id listed twice gives two entries: with ids 7, 9, 7 and no order
// 9 the result has the grid rows 0 and 2.
QList<ListEntry> listedOrders(Db &db)
{
    const StringGrid &sg = PrnLbDlg->SgSort;
    QList<int> ids;
    for (int i = 0; i < sg.rowCount(); ++i)
        ids << sg.cell(1, i).toInt();
    const QHash<int, DbRow> rows = rowsByIds(db, ListSelect, QStringLiteral("w.Wal_Id"), ids);
    QList<ListEntry> entries;
    for (int i = 0; i < sg.rowCount(); ++i)
        if (const auto it = rows.constFind(ids.at(i)); it != rows.cend())
            entries.append({i, *it});
    return entries;
}

// Both lists share the paging by group: a page per staff member or department when sorted.
class ListeBase
{
protected:
    ListeBase(const QString &filter, bool sortiert, bool abteilung, const QString &status, const QString &erledigtAb)
        : m_sortiert(sortiert), m_abteilung(abteilung), m_status(status), m_erledigtAb(erledigtAb), G(filter)
    {
    }

    QString gruppe(int sgRow) const { return PrnLbDlg->SgSort.cell(m_abteilung ? 2 : 3, sgRow); }

    bool m_sortiert;
    bool m_abteilung;
    QString m_status;
    QString m_erledigtAb;
    // Name shown in the standard titles. It starts as the filter text and stays so in an unsorted
    // list; a sorted list replaces it with the current group before that group's heading is
    // printed.
    QString G;
    int Y = 650;
};

class Wartungsliste : ListeBase
{
public:
    Wartungsliste(Db &db, const QString &filter, const QString &titel, bool sortiert, bool abteilung,
                  const QString &status, const QString &erledigtAb)
        : ListeBase(filter, sortiert, abteilung, status, erledigtAb), m_db(db), m_titel(titel)
    {
    }

    void drucken()
    {
        PrnSeite = 0;
        m_job.setUp();
        // The hours columns start at XH. They move 270 to the left when the person column has to
        // fit between them and the status.
        XH = m_sortiert && !m_abteilung ? PrnRechts - 420 : PrnRechts - 690;
        // D is the width of both the description and the equipment column: what is left of XH
        // after the fixed columns and gaps, halved. With PrnLinks 100, PrnRechts 2800 and a person
        // column, XH is 2110 and D is (2110 - 1045 - 100) / 2 = 482.5, rounded to 483. Both values
        // must be set before the first heading, which positions its titles by them.
        D = int(std::lround((XH - 1045 - PrnLinks) / 2.0));
        const QList<ListEntry> orders = listedOrders(m_db);
        int n = 1;
        bool erste = true;
        for (const ListEntry &e : orders) {
            // The first heading waits for the first order, because a sorted list needs that
            // order's group in the title. The flag also keeps the closing sum away when there are
            // no orders.
            if (erste) {
                if (m_sortiert)
                    G = gruppe(e.sgRow);
                m_job.header();
                P = 0;
                I = 0;
                erste = false;
            } else if (m_sortiert && gruppe(e.sgRow) != G) {
                summe(QStringLiteral("Summen:"));
                G = gruppe(e.sgRow);
                P = 0;
                I = 0;
                m_job.newPage();
                n = 1;
            }
            if (n == 26) {
                summe(QStringLiteral("Zwischensumme:"));
                m_job.newPage();
                n = 1;
            }
            zeile(e);
            ++n;
        }
        if (!erste)
            summe(QStringLiteral("Summen:"));
        m_job.finish();
    }

private:
    // The column is left out only when the list is sorted by staff member, where the whole group
    // shares one name. Sorted by department it shows the staff member; unsorted it shows whichever
    // of the two Abteilung selects.
    bool personSpalte() const { return !m_sortiert || m_abteilung; }

    void kopf()
    {
        PrnKopf();
        PrnText(PrnLinks, 425, Titelgroesse, Titelstil,
                m_titel.isEmpty() ? "Wartungs.- und Störungsliste von " + G + " :" : m_titel, 0);
        regel(525);
        regel(610);
        PrnText(PrnLinks, 555, 7, fsBold, QStringLiteral("Referenz:"), 0);
        PrnText(PrnLinks + 210, 555, 7, fsBold, QStringLiteral("Priorität:"), 2);
        PrnText(PrnLinks + 340, 555, 7, fsBold, QStringLiteral("Fällig am:"), 2);
        PrnText(PrnLinks + 490, 555, 7, fsBold, QStringLiteral("Ausführung:"), 2);
        PrnText(PrnLinks + 585, 555, 7, fsBold, QStringLiteral("Beschreibung:"), 0);
        PrnText(PrnLinks + D + 615, 555, 7, fsBold, QStringLiteral("MSR-Nummer:"), 0);
        PrnText(PrnLinks + D + 1015, 555, 7, fsBold, QStringLiteral("Aggregat:"), 0);
        PrnText(XH + 95, 535, 7, fsBold, QStringLiteral("Plan-/ Istauf-"), 2);
        PrnText(XH + 95, 575, 7, fsBold, QStringLiteral("wand in Std."), 2);
        if (personSpalte())
            PrnText(PrnRechts - 470, 555, 7, fsBold,
                    !m_sortiert && m_abteilung ? QStringLiteral("Abteilung:") : QStringLiteral("Mitarbeiter:"), 0);
        PrnText(PrnRechts - 100, 555, 7, fsBold, QStringLiteral("Status:"), 2);
        listFilterFooter(m_status, m_erledigtAb);
        Y = 650;
    }

    void zeile(const ListEntry &e)
    {
        const DbRow &r = e.row;
        PrnText(PrnLinks, Y, 7, 0, referenz(r), 0);
        PrnFeld(PrnLinks + 210, Y, 7, 80, 0, prioritaet(r), 2);
        PrnFeld(PrnLinks + 340, Y, 7, 130, 0, printDate(r.value("Wal_SollDatum")), 2);
        PrnFeld(PrnLinks + 490, Y, 7, 130, 0, printDate(r.value("Wal_IstDatum")), 2);
        PrnFeld(PrnLinks + 585, Y, 7, D, 0, r.value("Wal_Bezeichnung").toString(), 0);
        PrnFeld(PrnLinks + D + 615, Y, 7, 370, 0, msrNummer(r), 0);
        PrnFeld(PrnLinks + D + 1015, Y, 7, D, 0, r.value("Agr_Bezeichnung").toString(), 0);
        PrnFeld(XH + 80, Y, 7, 80, 0, printAmount(r.value("Wal_PlanStd")), 1);
        PrnFeld(XH + 190, Y, 7, 80, 0, printAmount(r.value("Wal_FbIntStd")), 1);
        // The sums add the stored values, not the printed text, and a null amount counts as 0.
        // They grow here, so an order is counted exactly when its line is printed.
        P += r.value("Wal_PlanStd").toDouble();
        I += r.value("Wal_FbIntStd").toDouble();
        if (personSpalte()) {
            const StringGrid &sg = PrnLbDlg->SgSort;
            // Must follow the same condition as the column title in kopf(), or the heading and the
            // cells would disagree.
            const int spalte = !m_sortiert && m_abteilung ? 2 : 3;
            PrnFeld(PrnRechts - 470, Y, 7, 240, 0, sg.cell(spalte, e.sgRow), 0);
        }
        PrnFeld(PrnRechts - 100, Y, 7, 200, 0, r.value("Wst_Bezeichnung").toString(), 2);
        Y += 40;
    }

    // Prints below the last line, as Y already points at the next one. It neither moves Y nor
    // clears P and I; the callers start a new page or finish the job afterwards.
    void summe(const QString &label)
    {
        regel(Y + 25);
        PrnText(PrnLinks, Y + 50, 7, fsBold, label, 0);
        PrnText(XH + 80, Y + 50, 7, fsBold, printAmount(P), 1);
        PrnText(XH + 95, Y + 50, 7, fsBold, QStringLiteral("/"), 0);
        PrnText(XH + 190, Y + 50, 7, fsBold, printAmount(I), 1);
        PrnText(XH + 200, Y + 50, 7, fsBold, QStringLiteral("Std."), 0);
    }

    Db &m_db;
    QString m_titel;
    // The heading callback captures this, so the object must stay where it is while the job runs;
    // copying or moving it would leave the callback pointing at the old one.
    PrintJob m_job{1, QStringLiteral("Wartungsliste drucken"), [this] { kopf(); }};
    int XH = 0;
    int D = 0;
    double P = 0;
    double I = 0;
};

class Checkliste : ListeBase
{
public:
    Checkliste(Db &db, const QString &filter, const QString &titel, bool sortiert, bool abteilung,
               const QString &status, const QString &erledigtAb, int typ)
        : ListeBase(filter, sortiert, abteilung, status, erledigtAb), m_db(db), m_titel(titel), m_typ(typ)
    {
    }

    void drucken()
    {
        PrnSeite = 0;
        m_job.setUp();
        const QList<ListEntry> orders = listedOrders(m_db);
        // Has to run before the first heading, since kopf() places the date and equipment titles
        // at the positions worked out here from the whole list.
        datumsSpalten(orders);
        // Only orders with a task have instructions printed, so only their ids are queried,
        // together and ahead of the loop. For an order without an entry in the hash, value() gives
        // an empty list.
        QList<int> mitAufgabe;
        for (const ListEntry &e : orders)
            if (!e.row.value("Wal_WatId").isNull())
                mitAufgabe << e.row.value("Wal_Id").toInt();
        const QHash<int, QList<ListInstruction>> anweisungen = instructionsOf(m_db, mitAufgabe);
        bool erste = true;
        for (const ListEntry &e : orders) {
            if (erste) {
                if (m_sortiert)
                    G = gruppe(e.sgRow);
                m_job.header();
                P = 0;
                erste = false;
            } else if (m_sortiert && gruppe(e.sgRow) != G) {
                // As in the other list, the sum comes before the group change and G before the new
                // page. P restarts here, whereas the subtotal at a page break below leaves it
                // running.
                summe(QStringLiteral("Zwischensumme:"));
                G = gruppe(e.sgRow);
                P = 0;
                m_job.newPage();
            }
            // Keeps a block from starting in the lowest 450 units of the page. A block has no
            // fixed height, so block() makes the same check again after each line of instructions.
            if (Y >= PrnUnten - 450) {
                summe(QStringLiteral("Zwischensumme:"));
                m_job.newPage();
            }
            block(e.row, anweisungen.value(e.row.value("Wal_Id").toInt()));
        }
        if (!erste)
            summe(QStringLiteral("Summe:"));
        m_job.finish();
    }

private:
    // The two date columns are as wide as their widest date, 13 mm at least: a date with its
    // time is wider than that and would run into its neighbour. The columns after them move
    // over and the equipment's field gives up the room; plain dates keep the usual places.
    void datumsSpalten(const QList<ListEntry> &orders)
    {
        const PrnFont schrift{.size = 7};
        int soll = DatumBreite, ist = DatumBreite;
        for (const ListEntry &e : orders) {
            soll = std::max(soll, int(std::ceil(PrintFonts::textWidth(schrift, printDate(e.row.value("Wal_SollDatum"))))));
            ist = std::max(ist, int(std::ceil(PrintFonts::textWidth(schrift, printDate(e.row.value("Wal_IstDatum"))))));
        }
        // With no date wider than 130, the due dates run from PrnLinks + 275 and are centred at +
        // 340, the execution dates run from + 435 and are centred at + 500, and the equipment
        // starts at + 590. A due date 200 wide moves the execution centre and the equipment 70
        // further right. The widths are rounded up so that no fraction of a date sticks out.
        const int sollLinks = PrnLinks + 275;
        const int istLinks = sollLinks + soll + 30;
        m_sollMitte = sollLinks + soll / 2;
        m_istMitte = istLinks + ist / 2;
        m_aggregat = istLinks + ist + 25;
    }

    QString standardTitel() const
    {
        // Used only when the caller gave no title. An unknown type yields an empty string, so the
        // heading then has no title text.
        switch (m_typ) {
        case 0:
            return "Wartungs.- und Entstörungscheckliste (mit Anweisungen) von " + G + " :";
        case 1:
            return "Wartungscheckliste (mit Anweisungen) von " + G + " :";
        case 2:
            return "Entstörungscheckliste (mit Anweisungen) von " + G + " :";
        default:
            return {};
        }
    }

    void kopf()
    {
        PrnKopf();
        PrnText(PrnLinks, 425, Titelgroesse, Titelstil, m_titel.isEmpty() ? standardTitel() : m_titel, 0);
        regel(525);
        regel(610);
        PrnText(PrnLinks, 555, 7, fsBold, QStringLiteral("Referenz"), 0);
        PrnText(PrnLinks + 210, 555, 7, fsBold, QStringLiteral("Priorität"), 2);
        PrnText(m_sollMitte, 555, 7, fsBold, QStringLiteral("Fällig am"), 2);
        PrnText(m_istMitte, 555, 7, fsBold, QStringLiteral("Ausführung"), 2);
        PrnText(m_aggregat, 555, 7, fsBold, QStringLiteral("Aggregat"), 0);
        PrnText(PrnRechts - 1580, 555, 7, fsBold, QStringLiteral("MSR-Nummer"), 0);
        PrnText(PrnRechts - 1160, 555, 7, fsBold, QStringLiteral("Wartung/Anweisungen"), 0);
        PrnText(PrnRechts - 200, 535, 7, fsBold, QStringLiteral("Plan-"), 2);
        PrnText(PrnRechts - 200, 575, 7, fsBold, QStringLiteral("aufwand"), 2);
        PrnText(PrnRechts - 60, 555, 7, fsBold, QStringLiteral("Erledigt"), 2);
        listFilterFooter(m_status, m_erledigtAb);
        Y = 650;
    }

    // A filled date is printed without a width limit, because datumsSpalten() has already made the
    // column wide enough for it. An empty one becomes an empty field of the usual width.
    void datum(int x, const QVariant &value)
    {
        const QString text = printDate(value);
        if (text.isEmpty())
            PrnFeld(x, Y, 7, DatumBreite, 0, QString(), 2);
        else
            PrnText(x, Y, 7, 0, text, 2);
    }

    // Prints one order and, below it, its wrapped instructions, and leaves Y where the next block
    // starts. It may change pages on the way, so a caller must not rely on an earlier value of Y.
    void block(const DbRow &r, const QList<ListInstruction> &anweisungen)
    {
        PrnText(PrnLinks, Y, 7, 0, referenz(r), 0);
        PrnText(PrnLinks + 210, Y, 7, 0, prioritaet(r), 2);
        datum(m_sollMitte, r.value("Wal_SollDatum"));
        datum(m_istMitte, r.value("Wal_IstDatum"));
        PrnFeld(m_aggregat, Y, 7, PrnRechts - 1610 - m_aggregat, 0, r.value("Agr_Bezeichnung").toString(), 0);
        PrnFeld(PrnRechts - 1580, Y, 7, 370, 0, msrNummer(r), 0);
        const double plan = r.value("Wal_PlanStd").toDouble();
        // Only a positive planned time is printed and summed; null, zero or a negative value gives
        // an empty field. The addition happens before the instructions, so a subtotal at a page
        // break inside this block already includes the order.
        if (plan > 0) {
            PrnText(PrnRechts - 180, Y, 7, 0, printAmount(plan), 1);
            P += plan;
        } else {
            PrnFeld(PrnRechts - 180, Y, 7, 70, 0, QString(), 1);
        }
        PrnText(PrnRechts - 170, Y, 7, 0, QStringLiteral("Std."), 0);
        PageCanvas &canvas = printCanvas();
        canvas.pen = PrnPen{};
        // The box is drawn from four lines, 30 wide and about 36 high around the text line; the X
        // goes in only for status 4.
        PrnLinieH(PrnRechts - 75, Y - 3, PrnRechts - 45, 1);
        PrnLinieH(PrnRechts - 75, Y + 32, PrnRechts - 45, 1);
        PrnLinieV(PrnRechts - 75, Y - 3, Y + 33, 1);
        PrnLinieV(PrnRechts - 45, Y - 3, Y + 33, 1);
        if (r.value("Wal_Status").toInt() == 4)
            PrnText(PrnRechts - 63, Y + 2, 7, 0, QStringLiteral("X"), 2);
        PrnFeld(PrnRechts - 1160, Y, 7, 880, fsBold, r.value("Wal_Bezeichnung").toString(), 0);

        if (!r.value("Wal_WatId").isNull()) {
            // The memo belongs to the dialog and is borrowed here to wrap text. Its width decides
            // where the lines break, so it is set to 350 for the instructions and put back
            // afterwards.
            WrapMemo &memo = PrnLbDlg->Memo1;
            const int breite = memo.width();
            memo.setWidth(350);
            int nr = 0;
            for (const ListInstruction &a : anweisungen) {
                ++nr;
                memo.setText(a.text);
                const QStringList zeilen = memo.lines();
                for (qsizetype i = 0; i < zeilen.size(); ++i) {
                    // Y moves before printing, so the first instruction line lands 40 below the
                    // order's own line instead of on top of it.
                    Y += 40;
                    // Only the first line of an instruction carries the label. nr counts all
                    // instructions of the order, also those with a number of their own, so one
                    // without a number shows its true place.
                    if (i == 0)
                        PrnText(PrnRechts - 1115, Y, 7, 0, instructionLabel(a, nr, QStringLiteral(". ")), 1);
                    PrnFeld(PrnRechts - 1112, Y, 7, 880, 0, zeilen.at(i), 0);
                    if (Y >= PrnUnten - 450) {
                        summe(QStringLiteral("Zwischensumme:"));
                        m_job.newPage();
                        // The next line adds 40 before it prints, so 610 puts it at 650, the usual
                        // first line below the heading.
                        Y = 610;
                    }
                }
            }
            memo.setWidth(breite);
        }
        Y += 65;
    }

    void summe(const QString &label)
    {
        regel(Y + 40);
        PrnText(PrnLinks, Y + 55, 7, fsBold, label, 0);
        PrnText(PrnRechts - 180, Y + 50, 7, fsBold, printAmount(P), 1);
        PrnText(PrnRechts - 170, Y + 50, 7, fsBold, QStringLiteral("Std."), 0);
    }

    Db &m_db;
    QString m_titel;
    int m_typ;
    PrintJob m_job{1, QStringLiteral("Wartungsliste drucken"), [this] { kopf(); }};
    double P = 0;
    int m_sollMitte = 0;
    int m_istMitte = 0;
    int m_aggregat = 0;
};

// Prints two tables in one job, the orders and then the spare parts. m_ersatzteile tells kopf()
// which heading a new page needs, and Y carries the position from one table to the next.
class Ruestliste
{
public:
    void drucken()
    {
        m_job.start();
        const StringGrid &wal = PrnLbDlg->SgDat;
        // Starts at 1 because row 0 holds the grid's headings. Room is checked before each row, so
        // a page is only added when there is another row to print.
        for (int i = 1; i < wal.rowCount(); ++i) {
            if (PrnUnten < Y + 250)
                m_job.newPage();
            PrnText(PrnLinks + 30, Y, 7, 0, wal.cell(0, i), 2);
            PrnText(PrnLinks + 160, Y, 7, 0, wal.cell(2, i), 2);
            PrnText(PrnLinks + 300, Y, 7, 0, wal.cell(7, i), 2);
            PrnFeld(PrnLinks + 380, Y, 7, 500, 0, wal.cell(4, i), 0);
            PrnFeld(PrnLinks + 900, Y, 7, 310, 0, wal.cell(5, i), 0);
            PrnFeld(PrnLinks + 1240, Y, 7, PrnRechts - PrnLinks - 1240, 0, wal.cell(3, i), 0);
            Y += 45;
        }
        regel(Y);
        // Must be set before a possible new page below: from here on kopf() prints the spare parts
        // heading instead of the one for the orders.
        m_ersatzteile = true;
        // With too little room left, the new page brings the parts heading itself through kopf().
        // Otherwise the heading goes on the same page, 80 below the closing rule. Calling
        // ersatzteilKopf() in both cases would print it twice.
        if (PrnUnten < Y + 430) {
            m_job.newPage();
        } else {
            Y += 80;
            ersatzteilKopf();
        }
        const StringGrid &teile = PrnLbDlg->Sg;
        const int breite = PrnRechts - PrnLinks - 1300;
        for (int i = 1; i < teile.rowCount(); ++i) {
            if (PrnUnten < Y + 250)
                m_job.newPage();
            PrnText(PrnLinks + 80, Y, 7, 0, teile.cell(0, i), 1);
            PrnText(PrnLinks + 100, Y, 7, 0, teile.cell(1, i), 0);
            PrnText(PrnLinks + 250, Y, 7, 0, teile.cell(2, i), 2);
            PrnFeld(PrnLinks + 350, Y, 7, 300, 0, teile.cell(3, i), 0);
            PrnFeld(PrnLinks + 700, Y, 7, 550, 0, teile.cell(4, i), 0);
            // A part takes two text lines, 40 apart, which is why the row step is 90 and not 45 as
            // in the order table.
            PrnFeld(PrnLinks + 700, Y + 40, 7, 550, 0, teile.cell(5, i), 0);
            PrnFeld(PrnLinks + 1300, Y, 7, breite, 0, teile.cell(6, i), 0);
            PrnFeld(PrnLinks + 1300, Y + 40, 7, breite, 0, teile.cell(7, i), 0);
            Y += 90;
        }
        regel(Y);
        m_job.finish();
    }

private:
    void kopf()
    {
        PrnKopf();
        if (m_ersatzteile) {
            Y = 400;
            ersatzteilKopf();
            return;
        }
        PrnText(PrnLinks, 400, Titelgroesse, Titelstil, QStringLiteral("Wartungsrüstliste:"), 0);
        PrnText(PrnLinks, 500, 9, fsBold, QStringLiteral("Wartungen"), 0);
        regel(560);
        regel(630);
        PrnText(PrnLinks, 580, 7, fsBold, QStringLiteral("WT/ST"), 0);
        PrnText(PrnLinks + 160, 580, 7, fsBold, QStringLiteral("Ausführung:"), 2);
        PrnText(PrnLinks + 300, 580, 7, fsBold, QStringLiteral("Referenz:"), 2);
        PrnText(PrnLinks + 380, 580, 7, fsBold, QStringLiteral("Aggregat:"), 0);
        PrnText(PrnLinks + 900, 580, 7, fsBold, QStringLiteral("MSR-Nummer:"), 0);
        PrnText(PrnLinks + 1240, 580, 7, fsBold, QStringLiteral("Beschreibung:"), 0);
        Y = 650;
    }

    // All positions are relative to Y, because the heading stands either at 400 on a fresh page or
    // in mid-page after the orders. It moves Y on by 170, to the first row: from 400 to 570.
    void ersatzteilKopf()
    {
        PrnText(PrnLinks, Y, 9, fsBold, QStringLiteral("Ersatzteile"), 0);
        regel(Y + 60);
        regel(Y + 140);
        PrnText(PrnLinks, Y + 80, 7, fsBold, QStringLiteral("Anzahl"), 0);
        PrnText(PrnLinks + 250, Y + 80, 7, fsBold, QStringLiteral("Lager"), 2);
        PrnText(PrnLinks + 350, Y + 80, 7, fsBold, QStringLiteral("Lagerort"), 0);
        PrnText(PrnLinks + 700, Y + 70, 7, fsBold, QStringLiteral("Artikelbezeichnung /"), 0);
        PrnText(PrnLinks + 700, Y + 100, 7, fsBold, QStringLiteral("Artikelnummer / Typ"), 0);
        PrnText(PrnLinks + 1300, Y + 70, 7, fsBold, QStringLiteral("Bestellnummer /"), 0);
        PrnText(PrnLinks + 1300, Y + 100, 7, fsBold, QStringLiteral("Lieferant"), 0);
        Y += 170;
    }

    PrintJob m_job{0, QStringLiteral("Materialrüstliste drucken"), [this] { kopf(); }};
    bool m_ersatzteile = false;
    int Y = 650;
};

} // namespace

void WartungslisteDrucken(Db &db, const QString &Filter, const QString &Titel, bool Sortiert, bool Abteilung,
                          const QString &Status, const QString &ErledigtAb)
{
    Wartungsliste(db, Filter, Titel, Sortiert, Abteilung, Status, ErledigtAb).drucken();
}

void ChecklisteDrucken(Db &db, const QString &Filter, const QString &Titel, bool Sortiert, bool Abteilung,
                       const QString &Status, const QString &ErledigtAb, int Typ)
{
    Checkliste(db, Filter, Titel, Sortiert, Abteilung, Status, ErledigtAb, Typ).drucken();
}

// Needs no database, as everything printed comes from the two grids, which must be filled before
// the call.
void RuestlisteDrucken()
{
    Ruestliste().drucken();
}
