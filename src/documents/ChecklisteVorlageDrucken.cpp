/*
 * Prints a checklist of maintenance orders whose columns, sorting, font size and title come from a
 * template. ChecklisteVorlageDrucken loads the template and hands it to VorlageListe, which lays
 * out the columns, reads and sorts the orders and prints them block by block. The columns come
 * first because the reading step asks whether an instruction column is on the paper. The printing
 * steps share Y, the current height on the page, P, the planned hours added up so far, and G, the
 * name shown in the title; the page header sets Y anew on each page.
 */
#include "ChecklisteVorlageDrucken.h"

#include "CaptionOrder.h"
#include "Db.h"
#include "Messages.h"
#include "PageStore.h"
#include "PrintJob.h"
#include "PrnLbDialog.h"
#include "PrnStandard.h"
#include "VarGlobal.h"
#include "WalListData.h"
#include "WprVorlage.h"

#include <algorithm>
#include <cmath>

namespace {

// A template column as placed on the paper. c() is its middle, rounded half up: start 100 and
// width 45 give 123.
struct Spalte
{
    int feld;
    int x; // start
    int w; // width
    int c() const { return x + int(std::lround(w / 2.0)); }
};

// Orders rows as the server orders them ascending: nulls first, numbers and dates by value,
// texts in the user's locale without regard to case.
int vergleiche(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    // The type of the first value decides and the second is converted to it, which fits because
    // the caller compares the same field of two rows.
    switch (a.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case QMetaType::QString:
        return compareCaptions(a.toString(), b.toString());
    default: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    }
}

class VorlageListe
{
public:
    // G starts as the filter text and keeps it in an unsorted list; in a sorted one drucken
    // replaces it with the name of each group. The template is held by reference and has to
    // outlive this object.
    VorlageListe(Db &db, const WprVorlage &vorlage, const QString &filter, bool sortiert, bool abteilung,
                 const QString &status, const QString &erledigtAb)
        : m_db(db), m_vorlage(vorlage), m_sortiert(sortiert), m_abteilung(abteilung), m_status(status),
          m_erledigtAb(erledigtAb), G(filter), F(vorlage.punkte())
    {
    }

    void drucken()
    {
        m_job.setUp();
        spaltenSetzen();
        PrnSeite = 0;
        const DbRows rows = auftraege();
        bool erste = true;
        for (const DbRow &r : rows) {
            const QString gruppe = r.value(m_abteilung ? "GRP_NAME" : "MAB_NAME").toString();
            if (erste) {
                // Has to happen before header(), because kopf prints G in the title.
                if (m_sortiert)
                    G = gruppe;
                m_job.header();
                P = 0;
                erste = false;
            } else if (m_sortiert && gruppe != G) {
                // The subtotal closes the old group while P still holds its hours. G changes
                // before newPage(), so the new page already carries the new name.
                summe(QStringLiteral("Zwischensumme:"));
                G = gruppe;
                P = 0;
                m_job.newPage();
            }
            // P is not reset at a plain page break, so the subtotal runs on within a group: 3
            // hours on the first page and 2 on the second give 3 and then 5.
            if (Y >= PrnUnten - 450) {
                summe(QStringLiteral("Zwischensumme:"));
                m_job.newPage();
            }
            block(r);
        }
        // erste is still true when there were no orders; then no page header was begun and no sum
        // is printed.
        if (!erste)
            summe(QStringLiteral("Summe:"));
        m_job.finish();
    }

private:
    // The template's columns as far as the paper holds them: the designer lets their widths
    // add up to more than the paper, and a column past its right edge would print off it. A
    // column that does not fit whole is left out with those after it; the first column alone
    // is narrowed to the paper instead.
    void spaltenSetzen()
    {
        int x = PrnLinks;
        // Template lengths times 10 are print units, so a gap of 2.5 becomes 25.
        const int abstand = int(std::lround(m_vorlage.spaltenabstand * 10));
        for (int n = 0; n < WprSpalten; ++n) {
            const WprSpalte &s = m_vorlage.spalten[n];
            // The first column always takes its width, even without a field.
            if (n > 0 && s.feld == FeldKeins)
                continue;
            // The gap is added only between columns, so the first one starts exactly at the left
            // edge.
            if (!m_spalten.isEmpty())
                x += abstand;
            int w = int(std::lround(s.laenge * 10));
            if (x + w > PrnRechts) {
                if (!m_spalten.isEmpty())
                    break;
                w = PrnRechts - x;
            }
            m_spalten.append({s.feld, x, w});
            x += w;
            // The index counts the columns kept in m_spalten, not the template's, since skipped
            // ones are not appended. It stays -1 when this column is absent or did not fit, and
            // then no instructions are read or printed.
            if (s.feld == FeldWartung)
                m_anweisungsSpalte = int(m_spalten.size()) - 1;
        }
    }

    // The listed orders of the view, ordered by the group and the template's sort column.
    DbRows auftraege()
    {
        // The orders are those in the dialog's LB1. Their rows are put back into that list's
        // order, an id listed twice is taken once, and an id the view does not return is left out.
        const QList<int> ids = PrnLbDlg->ids(PrnLbDlg->LB1);
        const QHash<int, DbRow> byId = rowsByIds(m_db, QStringLiteral("select * from WALGESAMT"), QStringLiteral("WAL_ID"), ids);
        DbRows rows;
        QSet<int> gesehen;
        for (const int id : ids)
            if (const auto it = byId.constFind(id); it != byId.cend() && !gesehen.contains(id)) {
                rows << *it;
                gesehen.insert(id);
            }
        const QStringList felder = wprSortierung(m_vorlage.sortFeld(), m_sortiert, m_abteilung);
        // The first field that differs decides. Rows equal in all the fields keep the order of the
        // dialog's list, because the sort is stable.
        std::stable_sort(rows.begin(), rows.end(), [&](const DbRow &a, const DbRow &b) {
            for (const QString &f : felder)
                if (const int c = vergleiche(a.value(f), b.value(f)); c != 0)
                    return c < 0;
            return false;
        });
        // Stays empty without an instruction column; otherwise it takes only the orders with a
        // WAL_WATID, the same condition block checks before printing instructions.
        QList<int> mitAufgabe;
        if (m_anweisungsSpalte >= 0)
            for (const DbRow &r : rows)
                if (!r.value("WAL_WATID").isNull())
                    mitAufgabe << r.value("WAL_ID").toInt();
        m_anweisungen = instructionsOf(m_db, mitAufgabe);
        return rows;
    }

    void kopf()
    {
        PrnKopf();
        const QString titel = m_vorlage.titel.isEmpty()
                                  ? "Wartungs.- und Entstörungscheckliste (mit Anweisungen) von " + G + " :"
                                  : m_vorlage.titel + " (" + G + ")";
        PrnText(PrnLinks, 425, 9, fsBold | fsUnderline, titel, 0);
        PrnLinieH(PrnLinks, 500, PrnRechts, 2);
        // The header grows with the font: at size 8 the lower rule is at 612 and the first order
        // at 662.
        PrnLinieH(PrnLinks, int(std::lround(F * 14 + 500)), PrnRechts, 2);
        for (const Spalte &s : m_spalten)
            wprSpaltenKopf(s.feld, s.x, s.w, F);
        listFilterFooter(m_status, m_erledigtAb);
        Y = int(std::lround(F * 14 + 550));
    }

private:
    // A missing date still goes through PrnFeld with the column's width; a date is printed with
    // PrnText, which is given no width.
    void datum(const Spalte &s, const QVariant &value)
    {
        const QString text = printDate(value);
        if (text.isEmpty())
            PrnFeld(s.c(), Y, F, s.w, 0, QString(), 2);
        else
            PrnText(s.c(), Y, F, 0, text, 2);
    }

    // Types 1 and 3 take their unit from the row, type 2 counts in days. Other types, and a null
    // that converts to 0, give a single blank.
    QString intervall(const DbRow &r) const
    {
        switch (r.value("WAT_INTVTYP").toInt()) {
        case 1:
        case 3:
            return printQuantity(r.value("WAT_INTVSTD")) + " " + r.value("ZEI_BEZEICHNUNG").toString();
        case 2:
            return printQuantity(r.value("WAT_INTVZEIT")) + " " + QStringLiteral("Tage");
        default:
            return QStringLiteral(" ");
        }
    }

    void block(const DbRow &r)
    {
        for (const Spalte &s : m_spalten) {
            switch (s.feld) {
            case FeldReferenz:
                // The prefix follows WAL_WATID: "S-" without one, "W-" with one.
                PrnText(s.c(), Y, F, 0,
                        (r.value("WAL_WATID").isNull() ? QStringLiteral("S-") : QStringLiteral("W-"))
                            + r.value("WAL_REFERENZ").toString(),
                        2);
                break;
            case FeldAggregat:
                PrnFeld(s.x, Y, F, s.w, 0, r.value("AGR_BEZEICHNUNG").toString(), 0);
                break;
            case FeldMsr:
                PrnFeld(s.x, Y, F, s.w, 0,
                        (MsrAusBaum ? r.value("LBN_BEZEICHNUNG") : r.value("AGR_BENADR")).toString(), 0);
                break;
            case FeldPrioritaet: {
                const QString p = r.value("WPR_BEZEICHNUNG").toString();
                PrnFeld(s.c(), Y, F, s.w, 0, p.isEmpty() ? QStringLiteral("keine") : p, 2);
                break;
            }
            case FeldIntervall:
                PrnFeld(s.c(), Y, F, s.w, 0, intervall(r), 2);
                break;
            case FeldFaellig:
                datum(s, r.value("WAL_SOLLDATUM"));
                break;
            case FeldAusfuehrung:
                datum(s, r.value("WAL_ISTDATUM"));
                break;
            case FeldWartung:
                PrnFeld(s.x, Y, F, s.w, fsBold, r.value("WAL_BEZEICHNUNG").toString(), 0);
                break;
            case FeldZeitvorgabe:
                // Noted for summe, which puts the total under this column. It is set by the first
                // block printed, even if that order has no planned hours.
                m_zeitSpalte = s;
                if (!r.value("WAL_PLANSTD").isNull()) {
                    PrnText(s.c(), Y, F, 0, printAmount(r.value("WAL_PLANSTD")) + " " + QStringLiteral("Std."), 2);
                    // Added while printing, so a subtotal covers just the orders of the group
                    // printed up to then.
                    P += r.value("WAL_PLANSTD").toDouble();
                } else {
                    PrnFeld(s.c(), Y, F, s.w, 0, QString(), 2);
                }
                break;
            case FeldFirma:
                PrnFeld(s.x, Y, F, s.w, fsBold, r.value("KON_FIRMA").toString(), 0);
                break;
            case FeldZaehler: {
                // An order with status 4 shows the reading stored with it, the others the value of
                // ZWN_ZAEHLER. Without a reading only the unit is printed.
                const QVariant stand = r.value("WAL_STATUS").toInt() == 4 ? r.value("WAL_ZAEHLERSTAND") : r.value("ZWN_ZAEHLER");
                const QString einheit = r.value("ZEI_BEZEICHNUNG").toString();
                if (stand.isNull())
                    PrnFeld(s.x, Y, F, s.w, 0, einheit, 0);
                else
                    PrnText(s.c(), Y, F, 0, printAmount(stand) + " " + einheit, 2);
                break;
            }
            case FeldBearbeiter:
                PrnFeld(s.x, Y, F, s.w, fsBold, r.value("MAB_NAME").toString(), 0);
                break;
            case FeldGruppe:
                PrnFeld(s.x, Y, F, s.w, fsBold, r.value("GRP_NAME").toString(), 0);
                break;
            case FeldCheckbox: {
                const int c = s.c();
                // The pen goes back to its default, so the box does not depend on what was drawn
                // before. It is 34 units wide around the column's middle and 36 high; status 4
                // puts an X in it.
                printCanvas().pen = PrnPen{};
                PrnLinieH(c - 17, Y - 3, c + 17, 1);
                PrnLinieH(c - 17, Y + 33, c + 17, 1);
                PrnLinieV(c - 17, Y - 3, Y + 33, 1);
                PrnLinieV(c + 17, Y - 3, Y + 33, 1);
                if (r.value("WAL_STATUS").toInt() == 4)
                    PrnText(c, Y + 2, 7, 0, QStringLiteral("X"), 2);
                break;
            }
            default:
                break;
            }
        }
        // Only after the loop, because the instructions move Y down while all columns of the order
        // have to stand on the same line.
        if (m_anweisungsSpalte >= 0 && !r.value("WAL_WATID").isNull())
            anweisungen(m_spalten.at(m_anweisungsSpalte), m_anweisungen.value(r.value("WAL_ID").toInt()));
        // An order takes 11 units per point of font size, 88 at size 8, counted from its last
        // instruction line if it has some.
        Y += int(std::lround(F * 11));
    }

    void anweisungen(const Spalte &s, const QList<ListInstruction> &liste)
    {
        // The dialog's memo is borrowed to wrap the text, so its width and font size are saved
        // here and put back at the end.
        WrapMemo &memo = PrnLbDlg->Memo1;
        const int breite = memo.width();
        const double groesse = memo.fontSize();
        // Converts print units, 254 to the inch, into pixels at 96 to the inch: a column 548 wide
        // leaves 508 units, which is 192 pixels.
        memo.setWidth(int(std::lround((s.w - 40) / 254.0 * 96)));
        memo.setFontSize(F);
        int nr = 0;
        for (const ListInstruction &a : liste) {
            ++nr;
            memo.setText(a.text);
            const QStringList zeilen = memo.lines();
            for (qsizetype i = 0; i < zeilen.size(); ++i) {
                // Moved before printing, since Y still stands on the order's own line or on the
                // previous instruction line.
                Y += int(std::lround(F * 7));
                if (i == 0)
                    PrnText(s.x + 40, Y, F, 0, instructionLabel(a, nr, QStringLiteral(".")), 1);
                PrnText(s.x + 55, Y, F, 0, zeilen.at(i), 0);
                // Checked after each line, so a long instruction can go on under a new page
                // header. The subtotal already contains this order's hours, because its columns
                // were printed first.
                if (Y >= PrnUnten - 450) {
                    summe(QStringLiteral("Zwischensumme:"));
                    m_job.newPage();
                }
            }
        }
        memo.setWidth(breite);
        memo.setFontSize(groesse);
    }

    // The rule is drawn in any case, the total only once a time column has been printed. Neither Y
    // nor P changes here; the callers start the new page and reset the hours.
    void summe(const QString &label)
    {
        PrnLinieH(PrnLinks, Y + 40, PrnRechts, 2);
        if (!m_zeitSpalte)
            return;
        PrnText(PrnLinks, Y + 55, 7, fsBold, label, 0);
        PrnText(m_zeitSpalte->c(), Y + 50, F, fsBold, printAmount(P) + QStringLiteral(" Std."), 2);
    }

    Db &m_db;
    const WprVorlage &m_vorlage;
    bool m_sortiert;
    bool m_abteilung;
    QString m_status;
    QString m_erledigtAb;
    QString G;
    int F;
    int Y = 0;
    double P = 0;
    QList<Spalte> m_spalten;
    int m_anweisungsSpalte = -1;
    std::optional<Spalte> m_zeitSpalte;
    QHash<int, QList<ListInstruction>> m_anweisungen;
    // Declared last, so the job is destroyed first, while the members its callback reads still
    // exist.
    PrintJob m_job{1, QStringLiteral("Wartungsliste drucken"), [this] { kopf(); }};
};

} // namespace

// Places a heading between the two rules kopf draws. At size 8 a heading of two lines stands at
// 524 and 556, a single one at 540. The fields named below start at the column's left edge, as
// their values do in block; the other single headings are centred.
void wprSpaltenKopf(int feld, int x, int w, int f)
{
    const QStringList text = wprUeberschrift(feld);
    if (text.isEmpty())
        return;
    const int c = x + int(std::lround(w / 2.0));
    if (text.size() == 2) {
        PrnText(c, f * 3 + 500, f + 1, fsBold, text.at(0), 2);
        PrnText(c, f * 7 + 500, f + 1, fsBold, text.at(1), 2);
    } else if (feld == FeldAggregat || feld == FeldMsr || feld == FeldWartung || feld == FeldFirma
               || feld == FeldBearbeiter) {
        PrnText(x, f * 5 + 500, f + 1, fsBold, text.at(0), 0);
    } else {
        PrnText(c, f * 5 + 500, f + 1, fsBold, text.at(0), 2);
    }
}

bool ChecklisteVorlageDrucken(Db &db, const QString &Vorlage, const QString &Filter, bool Sortiert, bool Abteilung,
                              const QString &Status, const QString &ErledigtAb, int)
{
    QString fehler;
    // A template that cannot be loaded ends the call with a message and false before a print job
    // exists.
    const std::optional<WprVorlage> vorlage = VorlageLaden(Vorlage, &fehler);
    if (!vorlage) {
        showMessage(fehler, MsgType::Error, MsgButton::Ok);
        return false;
    }
    // The template stays alive in this function until drucken returns, as the list's reference to
    // it requires. The result is true even when there were no orders to print.
    VorlageListe(db, *vorlage, Filter, Sortiert, Abteilung, Status, ErledigtAb).drucken();
    return true;
}
