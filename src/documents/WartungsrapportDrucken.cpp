/*
 * Prints work orders as report forms in two columns, or a single blank form to fill in by hand.
 * beginnen sets up the job and the column geometry, and formular then draws one form section by
 * section at the cursor X, Y. platz tests the room before a block and sends the cursor to the
 * right column or a new page, so positions are taken relative to X at the time of drawing. With
 * m_leer set, the same methods draw labels and empty fields without order data. The page header
 * places the cursor, so a form has to begin with it.
 */
#include "WartungsrapportDrucken.h"

#include "Db.h"
#include "DmKonDb.h"
#include "PageStore.h"
#include "PrintJob.h"
#include "PrnLbDialog.h"
#include "PrnSeitenUmbruch.h"
#include "PrnStandard.h"
#include "VarGlobal.h"
#include "WorkOrderPrintData.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int BlankRows = 4;

// The form in two columns: each column is filled from the top, the right one starting 2 mm
// lower than the left; a block that does not fit into the right column starts a new page.
class Rapport
{
public:
    Rapport(Db &db, bool maschNr, bool kstName, bool zaehlerstaende)
        : m_db(db), m_maschNr(maschNr), m_kstName(kstName), m_zaehler(zaehlerstaende)
    {
    }

    void formulare(const QList<int> &walIds)
    {
        beginnen();
        bool erstes = true;
        for (const int walId : walIds) {
            // An order that is not found or has no WstFound is passed over, as are origins other
            // than 1, 10 and 11. Since erstes is cleared only by a printed form, a skipped id
            // leaves no blank page behind.
            const auto wal = readWorkOrderForPrint(m_db, walId);
            if (!wal || wal->value("WstFound").isNull())
                continue;
            const int herkunft = wal->value("Wal_Herkunft").toInt();
            if (herkunft != 1 && herkunft != 10 && herkunft != 11)
                continue;
            // This is a bare page change without header: m_wal still holds the previous order
            // here, and formular draws the header itself once the new one is in place.
            if (!erstes)
                PrintJob::pages().NewPage();
            erstes = false;
            m_wal = *wal;
            m_herkunft = herkunft;
            formular();
        }
        m_job.finish();
    }

    void leeresFormular()
    {
        // The header takes its title from m_leer, so the flag is set before anything is drawn.
        // Origin 11 picks the fault wording and with it the branches that look up no interval.
        m_leer = true;
        m_herkunft = 11;
        beginnen();
        formular();
        m_job.finish();
    }

private:
    QVariant v(const char *column) const { return m_wal.value(QLatin1String(column)); }
    QString t(const char *column) const { return m_leer ? QString() : v(column).toString(); }
    bool stoerung() const { return m_herkunft == 11; }
    // The left column's X is the printable left edge plus 60: 40 from beginnen and 20 from
    // seitenKopf. An edge below 200 therefore stays under this limit, while the right column's M +
    // 20 lies far above it.
    bool rechteSpalte() const { return X >= 260; }
    // The right end of the column the cursor is in.
    int spaltenEnde() const { return X > 299 ? PrnRechts : M; }

    void beginnen()
    {
        m_job.setUp();
        // This replaces the left margin for the form, and M has to be derived after it: a left
        // edge of 90 and a right one of 2870 give 90 + 1390 = 1480.
        PrnLinks = PrintJob::pages().PrinterPageBounds().left() + 40;
        M = PrnLinks + int(std::lround((PrnRechts - PrnLinks) / 2.0));
    }

    void formular()
    {
        m_abschnitt = 1;
        m_job.header();
        aggregat();
        wartung();
        if (m_leer || !v("Wal_KonId").isNull())
            externerLieferant();
        ersatzteileAbLager();
        ersatzteileAbHandlager();
        logistik();
        feedback();
    }

    void seitenKopf()
    {
        PrnLinieH(PrnLinks, 180, PrnRechts, 2);
        PrnLinieH(PrnLinks, PrnUnten - 100, PrnRechts, 2);
        PrnLinieV(PrnLinks, 180, PrnUnten - 100, 2);
        PrnLinieV(PrnRechts, 180, PrnUnten - 100, 2);
        PrnLinieV(M, 180, PrnUnten - 100, 1);
        const QString titel = m_leer ? QStringLiteral("Rapport")
                                     : (stoerung() ? QStringLiteral("Rapport Entstörung") : QStringLiteral("Rapport Wartung"))
                                           + " Ref-Nr: " + t("Wal_Referenz") + " (" + t("Wst_Bezeichnung") + ")";
        PrnText(PrnLinks + 20, 210, 14, fsBold, titel, 0);
        PrnText(M + 40, 210, 14, 0, QStringLiteral("Bearbeiter : "), 0);
        PrnFeld(M + 360, 210, 14, PrnRechts - M - 380, 0, t("Mab_Name"), 0);
        PrnLinieH(PrnLinks, 300, PrnRechts, 2);
        X = PrnLinks + 20;
        Y = 340;
    }

    // Makes room for a block of `reserve`: first the right column of the page, then a new
    // page. True when the cursor moved to the top of the right column.
    bool platz(int reserve)
    {
        // Reserves count from PrnUnten, while the frame ends 100 above it. With 290 a block may
        // start at PrnUnten - 290, which leaves 190 to the frame. False does not mean that the
        // cursor stayed, as a change of page returns it too.
        if (Y <= PrnUnten - reserve)
            return false;
        return weiter();
    }

    // Moves the cursor to the next room: the top of the right column, 2 mm lower than the
    // left one's, or a new page with frame, title and staff name. True for the right column.
    bool weiter()
    {
        if (rechteSpalte()) {
            m_job.newPage();
            return false;
        }
        X = M + 20;
        Y = 360;
        return true;
    }

    // Also fixes D for the section. With PrnLinks 90, M 1480 and PrnRechts 2870, the left column
    // gives 1480 - 110 = 1370 and the right one 2870 - 1500 = 1370. A section that changes column
    // midway keeps its D, which fits because both columns are equally wide.
    void ueberschrift(const QString &text, int groesse = 9, bool zaehlen = true)
    {
        PrnText(X, Y, groesse, fsBold, QString::number(m_abschnitt) + ". " + text, 0);
        if (zaehlen)
            ++m_abschnitt;
        Y += 60;
        // Fields reach to the end of the column the section starts in, in either column.
        D = spaltenEnde() - X;
    }
    void label(const QString &text, int dx = 30, int zeile = -1)
    {
        PrnText(X + dx, zeile < 0 ? Y : zeile, 8, fsItalic, text, 0);
        // PrnTextBreite is the width of the text just drawn, so it has to be read before the next
        // PrnText.
        m_labelEnde = X + dx + PrnTextBreite;
    }
    // A value right-aligned at `ende`, in a field that holds a date with its time of day
    // ("09.12.2026 14:38") whole; it starts after the label before it on its row, so that a
    // long label ("Datum der letzten Wartung :", "Uhrzeit :") stands whole.
    void wertRechts(int ende, const QString &text, int stil = 0, int zeile = -1)
    {
        int breite = 240;
        // A label 350 wide at X + 30 ends at X + 380, so a value ending at X + 510 gets 125
        // instead of 240. Where two labels are drawn before their two values, the last label lies
        // beyond the first value's end, and that value keeps the full 240.
        if (m_labelEnde < ende)
            breite = std::min(breite, ende - m_labelEnde - 5);
        PrnFeld(ende, zeile < 0 ? Y : zeile, 8, breite, stil, text, 1);
    }
    void zeile(const QString &l, const QString &wert, int stil = 0)
    {
        label(l);
        PrnFeld(X + 310, Y, 8, D - 400, stil, wert, 0);
        Y += 50;
    }

    void aggregat()
    {
        ueberschrift(QStringLiteral("Aggregat :"));
        const PrnFont fett{QStringLiteral("Arial"), 8, fsBold};
        zeile("Struktur :", m_leer ? QString() : ancestorPath(m_db, v("Agr_ParentId"), D - 450, fett), fsBold);
        zeile("Bezeichnung :", t("Agr_Bezeichnung"), fsBold);
        zeile("MSR-Nummer :", m_leer ? QString() : msrDesignation(m_wal), fsBold);
        if (m_leer || m_maschNr)
            zeile("Masch. Nr :", t("Agr_MaschNr"), fsBold);
        if (m_leer || m_kstName)
            zeile("Kostenstelle :", kostenstelle(), fsBold);
        Y += 40;
        // wartung prints this unit beside the interval and the counter readings, so aggregat has
        // to run first.
        m_einheit = m_leer ? QString() : counterUnit(m_wal, false);
    }

    QString kostenstelle() const
    {
        if (m_leer || v("Agr_KstId").isNull() || (v("Kst_Nummer").isNull() && v("Kst_Name").isNull()))
            return {};
        return t("Kst_Nummer") + "  |  " + t("Kst_Name");
    }

    void wartung()
    {
        ueberschrift(stoerung() ? QStringLiteral("Störung :") : QStringLiteral("Wartung :"));
        const int d = D - 450;
        zeile("Bezeichnung :", t("Wal_Bezeichnung"));
        if (stoerung())
            zeile("Ursachencode :", t("Srk_Bezeichnung"));
        else
            zeile("Herkunft :", t("Hrk_Bezeichnung"));

        // Stays empty for the blank form and when no earlier execution is found; the last date and
        // reading are then drawn as empty text.
        std::optional<PreviousExecution> letzte;
        if (!m_leer)
            letzte = previousExecution(m_db, m_wal, PreviousRule::Rapport);
        label(stoerung() ? "Störung vom: " : "Fällig am : ");
        label(stoerung() ? "Entstörung am: " : "Ausführung am :", 700);
        wertRechts(X + 510, m_leer ? QString() : printDate(v("Wal_SollDatum")));
        wertRechts(X + d + 360, m_leer ? QString() : printDate(v("Wal_IstDatum")), fsBold);
        Y += 50;

        label(stoerung() ? "Priorität : " : "Intervall :");
        label(stoerung() ? "Datum der letzten Störung : " : "Datum der letzten Wartung : ", 700);
        if (!stoerung()) {
            const IntervalText intervall = intervalText(m_db, m_wal, m_einheit);
            wertRechts(X + 510, intervall.wert);
            PrnText(X + 520, Y, 8, 0, intervall.einheit, 0);
        }
        wertRechts(X + d + 360, letzte ? printDate(letzte->istDatum) : QString(), fsBold);
        Y += 50;

        if (m_leer || m_zaehler) {
            label(QStringLiteral("Akt. Zählerstand :"));
            label(QStringLiteral("Letzter Zählerstand :"), 700);
            wertRechts(X + 510, m_leer ? QString() : printAmount(v("Wal_Zaehlerstand")));
            PrnText(X + 520, Y, 8, 0, m_einheit, 0);
            wertRechts(X + d + 360, letzte ? printAmount(letzte->zaehlerstand) : QString(), m_leer ? 0 : fsBold);
            PrnText(X + d + 370, Y, 8, 0, m_einheit, 0);
            Y += 50;
        }
        if (stoerung()) {
            // Goes back up to the row labelled with the priority. If that row stood at 800, Y is
            // now 850, or 900 after the counter row, so 50 or 100 is taken off.
            wertRechts(X + 510, t("Wpr_Bezeichnung"), 0, Y - (m_leer || m_zaehler ? 100 : 50));
        } else {
            label(QStringLiteral("Priorität : "));
            wertRechts(X + 510, t("Wpr_Bezeichnung"));
            Y += 50;
        }
        anweisungen(d);
        Y += 40;
        platz(290);
    }

    void anweisungen(int d)
    {
        QList<std::pair<QString, bool>> liste;
        if (m_leer) {
            for (int i = 0; i < BlankRows; ++i)
                liste.append({QString(), false});
        } else {
            for (const DbRow &r : m_db.rows("select Wla_Bezeichnung, Wla_Erledigt from WlaDaten where Wla_WalId = ? "
                                            "order by Wla_Nummer",
                                            {v("Wal_Id")}))
                liste.append({r.value("Wla_Bezeichnung").toString(), r.value("Wla_Erledigt").toInt() == 1});
        }
        for (qsizetype k = 0; k < liste.size(); ++k) {
            // An instruction's lines stay together inside the column's frame when a column
            // holds them; a taller one starts where the room test leaves it and goes on line
            // by line in the next column or on a new page.
            PrnLbDlg->Memo1.setText(liste[k].first);
            // PrnBlockZeilen is not given the text: it breaks what was just put into Memo1, so the
            // text has to be set first.
            const QStringList zeilen = PrnBlockZeilen(D - 410, 8);
            // Lines lie 50 apart; the last one needs 50 itself, and the frame's 100 above PrnUnten
            // are added. Five lines give 50 * 4 + 150 = 350, and an empty text counts as one line.
            const int hoehe = 50 * (int(std::max<qsizetype>(zeilen.size(), 1)) - 1) + 150;
            // The right column starts at 360, so PrnUnten - 360 is the most it can offer. A taller
            // instruction would fail the test in a fresh column too and therefore asks just for
            // 250, which is also the least for a short one.
            platz(hoehe <= PrnUnten - 360 ? std::max(250, hoehe) : 250);
            if (k == 0)
                label(QStringLiteral("Anweisungen :"));
            PrnText(X + 280, Y, 8, 0, QString::number(k + 1) + ".", 2);
            // X is read after platz, because the box has to stand in the instruction's own column.
            // It starts at X + D - 80, which is 20 beyond the end of the text field at X + D -
            // 100.
            const int box = X + d + 370;
            PrnLinieH(box, Y, box + 30, 1);
            PrnLinieV(box, Y, Y + 30, 1);
            PrnLinieH(box, Y + 30, box + 31, 2);
            PrnLinieV(box + 30, Y, Y + 30, 2);
            if (liste[k].second)
                PrnText(X + d + 377, Y - 3, 8, fsBold, QStringLiteral("x"), 0);
            int x = X + 310;
            PrnZeilenFluss(x, Y, D - 410, zeilen, {.Zeilenabstand = 50, .Groesse = 8, .AlsFeld = true},
                           {PrnUnten - 100, [this](int &zeileX, int &) {
                                // The indent is taken before weiter moves X, so 310 into the left
                                // column becomes 310 into the right one. weiter sets Y itself,
                                // which leaves the second argument without use.
                                const int spalte = zeileX - X;
                                weiter();
                                zeileX = X + spalte;
                            }});
            Y += 50;
        }
    }

    void externerLieferant()
    {
        platz(290);
        ueberschrift(QStringLiteral("Externer Lieferant :"));
        zeile("Firma :", m_leer || !DBKon ? QString() : DBKon->LieferantenText(v("Wal_KonId").toInt()).text);
        zeile("Status :", t("Wes_Bezeichnung"));
        zeile("Servicemonteur :", t("Wal_LName"));
        label(QStringLiteral("Aufgeboten am :"));
        label(QStringLiteral("Uhrzeit :"), 700);
        wertRechts(X + 510, m_leer ? QString() : printDate(v("Wal_LDatum")), fsBold);
        wertRechts(X + 1040, t("Wal_LZeit"), fsBold);
        Y += 90;
    }

    // A column of a parts list: its heading and where its fields stand.
    struct Spalte
    {
        int dx;
        int breite;
        int ausrichtung;
        const char *kopf;
    };
    // The drawing loop repeats these offsets and widths as numbers, so a column moved here has to
    // be moved there as well.
    static inline const QList<Spalte> LagerSpalten{{30, 440, 0, "Artikelbez./Artikelnr./Typ"},
                                                   {500, 440, 0, "Bestellnummer/Lagerort"},
                                                   {1020, 100, 2, "Lager"},
                                                   {1150, 100, 2, "Reserviert"},
                                                   {1280, 100, 2, "Einheit"}};
    static inline const QList<Spalte> HandlagerSpalten{{30, 500, 0, "Artikelbez./Arikelnr./Typ"},
                                                       {560, 500, 0, "Lieferant/Bestellnummer"},
                                                       {1150, 100, 2, "Anzahl"},
                                                       {1280, 100, 2, "Einheit"}};

    void koepfe(const QList<Spalte> &spalten)
    {
        for (const Spalte &s : spalten)
            PrnText(X + s.dx, Y, 8, fsUnderline, QString::fromUtf8(s.kopf), s.ausrichtung);
        Y += 55;
    }

    // Rows of a parts list continue under its headings when they move to the right column.
    void platzInListe(int reserve, const QList<Spalte> &spalten)
    {
        if (platz(reserve))
            koepfe(spalten);
    }

    // The blank form's empty rows of a parts list.
    void leereZeilen(const QList<Spalte> &spalten, int reserve)
    {
        for (int i = 0; i < BlankRows; ++i) {
            for (const Spalte &s : spalten)
                PrnFeld(X + s.dx, Y, 8, s.breite, 0, QString(), s.ausrichtung);
            Y += 50;
            platzInListe(reserve, spalten);
        }
    }

    // Lists the parts whose article has a stock record, one row per such record;
    // ersatzteileAbHandlager takes the articles without one, so a part does not appear in both
    // lists. On the blank form teile stays empty and just the blank rows are drawn.
    void ersatzteileAbLager()
    {
        DbRows teile;
        if (!m_leer) {
            teile = m_db.rows("select e.Ers_Anzahl, e.Ers_Reserviert, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, "
                              "a.Art_Einheit, l.Lag_Id from ErsDaten e join ArtDaten a on a.Art_Id = e.Ers_ArtId "
                              "join LagDaten l on l.Lag_ArtId = a.Art_Id where e.Ers_WalId = ? order by a.Art_Bezeichnung",
                              {v("Wal_Id")});
            if (teile.isEmpty())
                return;
        }
        ueberschrift(QStringLiteral("Ersatzteile ab Lager :"));
        Y += 5;
        koepfe(LagerSpalten);
        if (m_leer)
            leereZeilen(LagerSpalten, 190);
        for (const DbRow &teil : teile) {
            // With 5 needed and 2 of them reserved, the first quantity column shows 3 and the
            // second 2. Nulls count as 0.
            const double anzahl = teil.value("Ers_Anzahl").toDouble();
            const double reserviert = teil.value("Ers_Reserviert").toDouble();
            PrnFeld(X + 30, Y, 8, 440, 0, teil.value("Art_Bezeichnung").toString(), 0);
            PrnFeld(X + 30, Y + 40, 8, 440, 0, teil.value("Art_TechBez").toString(), 0);
            PrnFeld(X + 500, Y, 8, 440, 0, teil.value("Art_BstNummer").toString(), 0);
            PrnFeld(X + 1020, Y, 8, 100, 0, printQuantity(anzahl - reserviert), 2);
            PrnFeld(X + 1150, Y, 8, 100, 0, printQuantity(reserviert), 2);
            PrnFeld(X + 1280, Y, 8, 100, 0, teil.value("Art_Einheit").toString(), 2);
            const DbRows entnahmen = m_db.rows("select o.Lao_Bezeichnung, i.LLI_AnzAus from LLIDaten i "
                                               "join LasDaten s on s.Las_Id = i.LLI_LasId "
                                               "join LaoDaten o on o.Lao_Id = s.Las_LaoId "
                                               "where i.LLI_LagId = ? and i.LLI_WalId = ?",
                                               {teil.value("Lag_Id"), v("Wal_Id")});
            // The first storage place shares the line of Art_TechBez at Y + 40. A part without
            // such rows takes 40 + 50 = 90, one with two takes 40 + 80 + 50 = 170.
            Y += 40;
            for (const DbRow &entnahme : entnahmen) {
                PrnFeld(X + 500, Y, 8, 440, 0, entnahme.value("Lao_Bezeichnung").toString(), 0);
                if (entnahmen.size() > 1)
                    PrnText(X + 1020, Y, 8, 0, "(" + printQuantity(entnahme.value("LLI_AnzAus")) + ")", 2);
                Y += 40;
            }
            Y += 50;
            platzInListe(210, LagerSpalten);
        }
        Y += 30;
    }

    void ersatzteileAbHandlager()
    {
        DbRows teile;
        if (!m_leer) {
            // The outer join with the null test keeps just the articles without a stock record.
            // The one to KonDaten keeps parts whose article has no matching contact, with the firm
            // left empty.
            teile = m_db.rows("select e.Ers_Anzahl, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, a.Art_Einheit, "
                              "k.Kon_Firma from ErsDaten e join ArtDaten a on a.Art_Id = e.Ers_ArtId "
                              "left join LagDaten l on l.Lag_ArtId = a.Art_Id "
                              "left join KonDaten k on k.Kon_Id = a.Art_KonId "
                              "where e.Ers_WalId = ? and l.Lag_Id is null order by a.Art_Bezeichnung",
                              {v("Wal_Id")});
            if (teile.isEmpty())
                return;
        }
        // Tested after the return above, so that an empty list does not push the next section into
        // another column.
        platz(400);
        ueberschrift(QStringLiteral("Ersatzteile ab Handlager :"), 10);
        Y += 5;
        koepfe(HandlagerSpalten);
        if (m_leer)
            leereZeilen(HandlagerSpalten, 210);
        for (const DbRow &teil : teile) {
            PrnFeld(X + 30, Y, 8, 500, 0, teil.value("Art_Bezeichnung").toString(), 0);
            PrnFeld(X + 30, Y + 40, 8, 500, 0, teil.value("Art_TechBez").toString(), 0);
            PrnFeld(X + 560, Y, 8, 500, 0, teil.value("Kon_Firma").toString(), 0);
            PrnFeld(X + 560, Y + 40, 8, 500, 0, teil.value("Art_BstNummer").toString(), 0);
            PrnFeld(X + 1150, Y, 8, 100, 0, printQuantity(teil.value("Ers_Anzahl")), 2);
            PrnFeld(X + 1280, Y, 8, 100, 0, teil.value("Art_Einheit").toString(), 2);
            Y += 95;
            platzInListe(210, HandlagerSpalten);
        }
        Y += 30;
    }

    // stunden knows two kinds of empty: nullopt leaves the hours out altogether, while an empty
    // text still draws the field and its unit for an entry by hand.
    void kosten(const QString &l, const std::optional<QString> &stunden, const QString &geld, int stil = 0)
    {
        PrnText(X + 30, Y, 8, stil | fsItalic, l, 0);
        if (stunden) {
            PrnFeld(X + 700, Y, 8, 150, stil, *stunden, 1);
            PrnText(X + 710, Y, 8, stil, QStringLiteral("Std."), 0);
        }
        PrnFeld(X + 1200, Y, 8, 150, stil, geld, 1);
        PrnText(X + 1210, Y, 8, stil, printCurrency(), 0);
        Y += 50;
    }

    void logistik()
    {
        // The heading takes 60, up to six rows 300 and the gap 10. With the 100 below the frame
        // that makes 470, so the section fits into 500 undivided.
        platz(500);
        ueberschrift(QStringLiteral("Logistik :"));
        if (m_leer) {
            kosten("Int. Aufwand geplant :", QString(), QString());
        } else if (!v("Wal_PlanStd").isNull() && !v("Wal_PlanStsId").isNull()) {
            // 2.5 planned hours at a rate of 80 give 200. A rate of null or 0 leaves the amount
            // empty while the hours are still printed.
            const auto ansatz = m_db.value("select Sts_Ansatz from StsDaten where Sts_Id = ?", {v("Wal_PlanStsId")});
            const double betrag = v("Wal_PlanStd").toDouble() * ansatz.toDouble();
            kosten("Int. Aufwand geplant :", printAmount(v("Wal_PlanStd")), betrag > 0 ? printAmount(betrag) : QString());
        }
        // The feedback hours decide for the costs too: if they are null, both fields stay empty.
        const bool mitFeedback = !m_leer && !v("Wal_FbIntStd").isNull();
        kosten("Int. Aufwand (Feedback) : ", mitFeedback ? printAmount(v("Wal_FbIntStd")) : QString(),
               mitFeedback ? printAmount(v("Wal_FbIntKosten")) : QString());
        kosten("Ersatzteile:", std::nullopt, m_leer ? QString() : printAmount(v("Wal_FbErsKosten")));
        kosten("Externe Kosten : ", std::nullopt, m_leer ? QString() : printAmount(v("Wal_FbExtKosten")));
        kosten("Sonstige Kosten : ", std::nullopt, m_leer ? QString() : printAmount(v("Wal_FbSonKosten")));
        Y += 10;
        kosten("Kosten gesamt : ", std::nullopt, m_leer ? QString() : printAmount(v("Wal_FbTotKosten")), fsBold);
        Y += 40;
    }

    void feedback()
    {
        platz(400);
        ueberschrift(QStringLiteral("Feedback Bem. : "), 9, false);
        const int breite = spaltenEnde() - X - 60;
        QStringList zeilen{QString()};
        if (!m_leer) {
            WrapMemo &memo = PrnLbDlg->Memo1;
            const QVariant text = v("Wfb_Bezeichnung");
            memo.setText(text.isNull() ? QStringLiteral("    ") : text.toString());
            // breite is in tenths of a millimetre: 1320 are 132 mm, less 15 mm make 117, and at 96
            // pixels per inch the memo becomes 442 wide. Width and font size decide the line
            // breaks, so both are set before lines() is read.
            memo.setWidth(int(std::trunc((breite / 10.0 - 15) / 25.4 * 96)));
            memo.setFontSize(8);
            zeilen = memo.lines();
        }
        for (const QString &zeile : zeilen) {
            // The column may change between two lines, so the field's width is worked out anew for
            // each. A line starting at PrnUnten - 290 ends 240 above PrnUnten, clear of the rule
            // drawn at 220.
            platz(290);
            PrnFeld(X + 30, Y, 8, spaltenEnde() - X - 60, 0, zeile, 0);
            Y += 50;
        }
        while (Y < PrnUnten - 300) {
            PrnFeld(X + 30, Y, 8, spaltenEnde() - X - 60, 0, QString(), 0);
            Y += 50;
        }
        // The signature block stands at a fixed height in whichever column the text ended, below
        // the limits that both loops above keep to.
        const bool rechts = X > 299;
        PrnLinieH(rechts ? M : PrnLinks, PrnUnten - 220, rechts ? PrnRechts : M, 2);
        PrnFeld(X + 30, PrnUnten - 150, 8, 550, 0, QStringLiteral("Datum :"), 0);
        PrnFeld(X + 600, PrnUnten - 150, 8, 650, 0, QStringLiteral("Unterschrift :"), 0);
    }

    Db &m_db;
    bool m_maschNr = true;
    bool m_kstName = true;
    bool m_zaehler = true;
    bool m_leer = false;
    // The callback draws with M, m_wal and m_herkunft, so the header may be asked for only after
    // beginnen has run and the form's data is set.
    PrintJob m_job{1, QStringLiteral("Wartungsrapport drucken"), [this] { seitenKopf(); }};
    DbRow m_wal;
    int m_herkunft = 0;
    QString m_einheit;
    int m_abschnitt = 1;
    int M = 0;
    int X = 0;
    int Y = 0;
    int D = 0;
    // Where the last label drawn ends: a field after it on its row starts beyond it.
    int m_labelEnde = 0;
};

} // namespace

void WartungsrapportDrucken(Db &db, bool MaschNr, bool KstName, bool Zaehlerstaende)
{
    // The ids come from the list LB0 of PrnLbDlg, so the dialog has to exist. The blank form needs
    // it as well, for the line breaks made in Memo1.
    Rapport(db, MaschNr, KstName, Zaehlerstaende).formulare(TPrnLbDlg::ids(PrnLbDlg->LB0));
}

void LeererRapportDrucken(Db &db)
{
    // The three switches change nothing here, because the blank form shows the optional rows
    // anyway.
    Rapport(db, true, true, true).leeresFormular();
}
