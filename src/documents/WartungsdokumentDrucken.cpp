/*
 * Prints the documentation sheet of one work order, section after section down the page. Dokument
 * reads the order once into m_wal, prepares the print job, gives a WorkOrderSheet its cursor for
 * the labelled rows and then calls the section methods in a fixed order. A section starts where
 * the previous one left the cursor y, and a new page sets y back below the title. The order's
 * origin decides the title and which sections appear, and a running counter numbers the sections
 * that are really drawn.
 */
#include "WartungsdokumentDrucken.h"

#include "Db.h"
#include "DmKonDb.h"
#include "PrintJob.h"
#include "PrnSeitenUmbruch.h"
#include "PrnStandard.h"
#include "VarGlobal.h"
#include "WorkOrderPrintData.h"
#include "WorkOrderSheet.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Room between a part's unit and its article's name.
constexpr int EinheitAbstand = 20;

class Dokument
{
public:
    // The page header callback reads m_wal and m_herkunft, so nothing may ask for a header before
    // drucken has filled both.
    Dokument(Db &db, int walId, bool neuerAuftrag)
        : m_db(db), m_walId(walId),
          m_job(0, QStringLiteral("Wartungsdokumentation drucken"), [this] { seitenKopf(); },
                neuerAuftrag ? PrintJob::OwnJob : PrintJob::InsideOtherJob)
    {
    }

    void drucken()
    {
        // A work order that no longer exists still gets its sheet, with empty fields.
        m_wal = readWorkOrderForPrint(m_db, m_walId).value_or(DbRow());
        m_herkunft = m_wal.value("Wal_Herkunft").toInt();
        m_job.setUp();
        // The sheet works on the same cursor and page change as this class, so its rows and the
        // ones drawn here follow each other. y is still 0 at this point; the header call below
        // puts it to 550 before the first row.
        m_sheet = std::make_unique<WorkOrderSheet>(m_db, m_wal, 9, PrnLinks + 100, y, [this] { m_job.newPage(); });
        m_job.header();
        aggregat();
        // Origins 12 and 13 have no such section. An order that was not found counts as origin 0
        // and gets one with empty fields.
        if (m_herkunft <= 11)
            wartung();
        intern();
        if (!v("Wal_KonId").isNull())
            externerLieferant();
        ersatzteile();
        if (m_herkunft != 12)
            logistik();
        m_job.finish();
    }

private:
    QVariant v(const char *column) const { return m_wal.value(QLatin1String(column)); }
    QString t(const char *column) const { return v(column).toString(); }

    void seitenKopf()
    {
        PrnKopf();
        static const QHash<int, QString> titel{
            {1, "Dokumentation zur Wartung Ref-Nr: "},
            {10, "Dokumentation zum Lebenslaufeintrag Ref-Nr: "},
            {11, "Dokumentation zur Störung Ref-Nr: "},
            {12, "Dokumentation zur Information Ref-Nr: "},
            {13, "Dokumentation zur Arbeitsanweisung Ref-Nr: "},
        };
        PrnText(PrnLinks, 450, 12, fsBold | fsUnderline, titel.value(m_herkunft) + t("Wal_Referenz"), 0);
        y = 550;
    }

    // Takes the next section number. A section that needs its number again, for a measured block
    // or a continuation heading, takes it from m_abschnitt itself and uses the overload below.
    int ueberschrift(const QString &text) { return ueberschrift(text, m_abschnitt++); }

    int ueberschrift(const QString &text, int nummer)
    {
        PrnText(PrnLinks, y, 10, fsBold, QString::number(nummer) + ". " + text, 0);
        y += 65;
        return nummer;
    }

    void seitenwechselBei(int reserve)
    {
        if (y > PrnUnten - reserve)
            m_job.newPage();
    }

    void aggregat()
    {
        ueberschrift(QStringLiteral("Aggregat :"));
        const int W = PrnRechts - PrnLinks - 470;
        const PrnFont fett{QStringLiteral("Arial"), 9, fsBold};
        // Without a row there is no parent to climb from and nothing to compose a designation of,
        // so both helpers are skipped and the labels stand alone.
        const bool gefunden = m_wal.size() > 0;
        const QList<std::pair<QString, QString>> zeilen{
            {"Struktur :", gefunden ? ancestorPath(m_db, v("Agr_ParentId"), W, fett) : QString()},
            {"Bezeichnung :", t("Agr_Bezeichnung")},
            {"MSR-Nummer :", gefunden ? msrDesignation(m_wal) : QString()},
            {"Masch. Nr :", t("Agr_MaschNr")},
        };
        const int start = y;
        for (const auto &[label, wert] : zeilen)
            m_sheet->zeile(label, wert, 55, fsBold);
        // Four rows of 55 take 220, and the fixed 275 adds one more row of space below them,
        // whatever the rows themselves did to y.
        y = start + 275;
    }

    void wartung()
    {
        ueberschrift(m_herkunft == 1 || m_herkunft == 10 ? QStringLiteral("Wartung :") : QStringLiteral("Störung :"));
        m_sheet->zeile("Bezeichnung :", t("Wal_Bezeichnung"), 55);
        if (m_herkunft == 10)
            m_sheet->zeile(QString(), QStringLiteral("(Manueller Lebenslaufeintrag)"), 55);
        if (m_herkunft == 11)
            m_sheet->zeile("Ursachencode :", t("Srk_Bezeichnung"), 80);
        else
            m_sheet->zeile("Herkunft :", t("Hrk_Bezeichnung"), 80);
        m_sheet->details();
        m_sheet->anweisungen(300);
    }

    void intern()
    {
        seitenwechselBei(250);
        ueberschrift(QStringLiteral("Intern :"));
        m_sheet->zeile("Bearbeiter :", t("Mab_Name"), 65);
        m_sheet->feedback();
    }

    // The supplier's block stays whole: it starts on a new page when it would reach into the
    // footer.
    void externerLieferant()
    {
        // The number is taken outside the block because the block is passed to PrnBlockHoehe and
        // then called for drawing; taken inside, each run would use up a number.
        const int nummer = m_abschnitt++;
        const auto block = [this, nummer] { lieferantBlock(nummer); };
        if (y > PrnUnten - 250 || y + PrnBlockHoehe(y, block) > PrnFussOben())
            m_job.newPage();
        block();
    }

    void lieferantBlock(int nummer)
    {
        ueberschrift(QStringLiteral("Externer Lieferant :"), nummer);
        m_sheet->zeile("Firma :", DBKon ? DBKon->LieferantenText(v("Wal_KonId").toInt()).text : QString(), 55);
        m_sheet->zeile("Status :", t("Wes_Bezeichnung"), 55);
        m_sheet->zeile("Servicemonteur :", t("Wal_LName"), 55);
        m_sheet->label(QStringLiteral("Aufgeboten am :"));
        m_sheet->label(QStringLiteral("Uhrzeit :"), 1140);
        PrnFeld(PrnLinks + 600, y, 9, 300, 0, printDate(v("Wal_LDatum")), 2);
        PrnFeld(1500, y, 9, 200, 0, t("Wal_LZeit"), 1);
        PrnText(1500, y, 9, 0, QStringLiteral("Uhr"), 0);
        y += 160;
    }

    void ersatzteile()
    {
        const DbRows teile = m_db.rows("select e.Ers_Anzahl, e.Ers_Preis, a.Art_Einheit, a.Art_Bezeichnung, a.Art_TechBez "
                                       "from ErsDaten e join ArtDaten a on a.Art_Id = e.Ers_ArtId "
                                       "where e.Ers_WalId = ? order by a.Art_Bezeichnung",
                                       {m_walId});
        // Without parts there is no heading and no number is taken, so the next section carries on
        // the count without a gap.
        if (teile.isEmpty())
            return;
        // The heading stays on the page its first part can follow it on.
        const int nummer = m_abschnitt++;
        const auto kopf = [this, nummer] { ueberschrift(QStringLiteral("Ersatzteile:"), nummer); };
        if (y + PrnBlockHoehe(y, kopf) > PrnFussOben())
            m_job.newPage();
        kopf();
        // The article's name starts after the widest unit of the list, so that a long unit
        // ("Kanister") never lies under it; its field keeps its right end.
        const PrnFont einheitSchrift{.size = 9};
        // Units start at 220, so a unit up to 60 wide leaves the name at 300: 220 + 20 + 60. One
        // of 95.2 is rounded up to 96 and moves the names of the whole list to 336.
        int artikelX = PrnLinks + 300;
        for (const DbRow &teil : teile)
            artikelX = std::max(artikelX, PrnLinks + 220 + EinheitAbstand
                                              + int(std::ceil(PrintFonts::textWidth(einheitSchrift, teil.value("Art_Einheit").toString()))));
        for (const DbRow &teil : teile) {
            if (y > PrnUnten - 250) {
                m_job.newPage();
                // The continuation repeats the section's number and leaves m_abschnitt alone.
                PrnText(PrnLinks, y, 10, fsBold, QString::number(nummer) + ". Ersatzteile Fortsetzung:", 0);
                y += 65;
            }
            const QVariant anzahl = teil.value("Ers_Anzahl");
            const QVariant preis = teil.value("Ers_Preis");
            PrnFeld(PrnLinks + 200, y, 9, 100, 0, printQuantity(anzahl), 1);
            PrnText(PrnLinks + 220, y, 9, 0, teil.value("Art_Einheit").toString(), 0);
            PrnFeld(artikelX, y, 9, PrnRechts - 400 - artikelX, 0,
                    teil.value("Art_Bezeichnung").toString() + "; " + teil.value("Art_TechBez").toString(), 0);
            // The quantity as stored: 2.5 metres of hose cost 2.5 times the metre.
            const QVariant betrag = anzahl.isNull() || preis.isNull() ? QVariant() : QVariant(anzahl.toDouble() * preis.toDouble());
            // betrag is null when quantity or price is missing, which keeps an unknown amount
            // apart from a real 0.
            PrnFeld(PrnRechts - 130, y, 9, 200, 0, printAmount(betrag, true), 1);
            PrnText(PrnRechts - 100, y, 9, 0, printCurrency(), 0);
            y += 55;
        }
        y += 55;
    }

    void logistik()
    {
        // The room is measured from the paper's height here, not from PrnUnten, and is asked for
        // once for heading and costs together.
        if (y > PrnPapierHoehe - 650)
            m_job.newPage();
        ueberschrift(QStringLiteral("Logistik :"));
        m_sheet->kosten();
    }

    Db &m_db;
    int m_walId;
    PrintJob m_job;
    DbRow m_wal;
    std::unique_ptr<WorkOrderSheet> m_sheet;
    int m_herkunft = 0;
    int m_abschnitt = 1;
    int y = 0;
};

} // namespace

void WartungsdokumentDrucken(Db &db, int WalId, bool NeuerAuftrag)
{
    Dokument(db, WalId, NeuerAuftrag).drucken();
}
