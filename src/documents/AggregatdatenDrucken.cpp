/*
 * Prints data sheets for a list of items, each starting on a new page, inside one read
 * transaction. Lookup tables are loaded once; then each item's record is loaded and the sections
 * chosen in the options are printed one below the other. The sections share a running print
 * position: each starts where the last one stopped and moves it past its own output. The page head
 * shows fields of the current item, so the item must be loaded before any head is drawn.
 */
#include "AggregatdatenDrucken.h"

#include "Datenblatt.h"
#include "DatenblattRegeln.h"
#include "PageStore.h"
#include "PrnLbDialog.h"
#include "PrnStandard.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "WorkOrderCodes.h"

#include <algorithm>
#include <cmath>

namespace {

bool leer(const QVariant &value)
{
    return value.isNull() || !value.isValid();
}

// Null becomes 0 here, so callers ask leer first wherever a missing value and the id 0 must not be
// confused.
int ganz(const QVariant &value)
{
    return value.toInt();
}

// Faults: origin 11, and 0 in older data.
constexpr int HerkunftAlt = 0;

} // namespace

// The callback holds this, so the object must stay in place as long as m_job can draw a page head.
Datenblatt::Datenblatt(Db &db, const AgrDruckOptionen &optionen)
    : m_db(db), o(optionen), m_job(0, QStringLiteral("Aggregateliste Drucken"), [this] { seitenKopf(); })
{
}

// The query has to deliver the id first and the text second. If an id comes twice, the later row
// wins.
QHash<int, QString> Datenblatt::texte(const QString &abfrage)
{
    QHash<int, QString> result;
    for (const DbRow &row : sql().rows(abfrage))
        result.insert(row.at(0).toInt(), row.at(1).toString());
    return result;
}

void Datenblatt::nachschlagenLaden()
{
    // A null parent is stored as -1, the mark by which aggregatLaden recognises the root.
    for (const DbRow &row : sql().rows(QStringLiteral("select Agr_Id, Agr_ParentId, Agr_Bezeichnung from AgrDaten")))
        m_alle.insert(row.at(0).toInt(),
                      {leer(row.at(1)) ? -1 : row.at(1).toInt(), row.at(2).toString()});
    m_zst = texte(QStringLiteral("select Zst_Id, Zst_Bezeichnung from ZstDaten"));
    m_pri = texte(QStringLiteral("select Pri_Id, Pri_Bezeichnung from PriDaten"));
    for (const DbRow &row : sql().rows(QStringLiteral("select Kst_Id, Kst_Nummer, Kst_Name from KstDaten")))
        m_kst.insert(row.at(0).toInt(), row.at(1).toString() + u'/' + row.at(2).toString());
    m_zty = texte(QStringLiteral("select Zty_Id, Zty_Bezeichnung from ZTyDaten"));
    m_zei = texte(QStringLiteral("select Zei_Id, Zei_Bezeichnung from ZeiDaten"));
    m_zer = texte(QStringLiteral("select Zer_Id, Zer_Bezeichnung from ZerDaten"));
    m_zin = texte(QStringLiteral("select ZIn_Id, ZIn_Intervall from ZInDaten"));
    m_wpr = texte(QStringLiteral("select Wpr_Id, Wpr_Bezeichnung from WprDaten"));
    m_hrk = texte(QStringLiteral("select Hrk_Id, Hrk_Bezeichnung from HrkDaten"));
    for (const DbRow &row : sql().rows(QStringLiteral(
             "select Kon_Id, Kon_Firma, Kon_Strasse, Kon_PLZ, Kon_Ort, Kon_Tel, Kon_Fax, Kon_EMail from KonDaten")))
        m_kon.insert(row.at(0).toInt(), row);
    for (const DbRow &row : sql().rows(QStringLiteral("select Sts_Id, Sts_Name, Sts_Ansatz from StsDaten")))
        m_sts.insert(row.at(0).toInt(), row);
}

void Datenblatt::drucken(const QList<int> &agrIds)
{
    m_db.reading([&](Tx &tx) {
        // The pointer is good only while the callback runs, so it is set at its start and reset
        // after it.
        m_tx = &tx;
        seiten(agrIds);
    });
    m_tx = nullptr;
}

void Datenblatt::seiten(const QList<int> &agrIds)
{
    m_job.setUp();
    // Has to come before the first aggregatLaden, which walks m_alle to build the path.
    nachschlagenLaden();
    bool erstes = true;
    for (const int agrId : agrIds) {
        // The page is opened before the next item is loaded, and its head is drawn only
        // afterwards; otherwise it would carry the previous item's name and path.
        if (!erstes)
            PrintJob::pages().NewPage();
        erstes = false;
        aggregatLaden(agrId);
        // 0 means that this item has no page head yet. A section that starts through
        // abschnittStart then draws it, while after 1 it continues on the current page if there is
        // room.
        m_kopf = 0;
        // Technical data and the meter definition appear only as parts of the general sheet. Costs
        // can also stand alone, in the branch below, which then has to draw the head itself.
        if (o.Allgemein) {
            m_job.header();
            allgemein();
            dokumente();
            lieferant();
            if (o.TechDaten) {
                technischeDaten();
                seitenPruefung();
            }
            if (o.ZaehlerDef) {
                zaehlerDefinition();
                seitenPruefung();
            }
            if (o.Kosten) {
                kosten();
                seitenPruefung();
            }
            bemerkungen();
            m_kopf = 1;
        } else if (o.Kosten) {
            m_job.header();
            kosten();
            m_kopf = 1;
        }
        if (o.Artikel) {
            abschnittStart();
            artikel();
            m_kopf = 1;
        }
        if (o.Wartungen)
            wartungen();
        if (o.Zaehlwerte)
            zaehlwerte();
        if (o.Lebenslauf)
            lebenslauf();
    }
    m_job.finish();
}

void Datenblatt::aggregatLaden(int agrId)
{
    m_agrId = agrId;
    // The head fields are emptied first, so that an item no longer found prints blanks and not the
    // values of the item before it.
    m_bezeichnung.clear();
    m_typ.clear();
    m_msr.clear();
    m_pfad.clear();
    // Left joins keep the item's row even when type, group, article or supplier is missing; inner
    // joins would make such an item look deleted.
    const auto row = sql().row(
        QStringLiteral("select a.*, t.Atp_Bezeichnung, l.Lbn_Id, l.Lbn_Bezeichnung, g.Grp_Name, "
                       "ar.Art_Bezeichnung, ar.Art_TechBez, ak.Kon_Firma as ArtKon_Firma "
                       "from AgrDaten a left join AtpDaten t on a.Agr_AtpId = t.Atp_Id "
                       "left join LbnDaten l on l.Lbn_Id = a.Agr_Id "
                       "left join GrpDaten g on g.Grp_Id = a.Agr_GrpId "
                       "left join ArtDaten ar on ar.Art_Id = a.Agr_ArtId "
                       "left join KonDaten ak on ak.Kon_Id = ar.Art_KonId where a.Agr_Id = ?"),
        {agrId});
    m_gefunden = row.has_value();
    m_agr = row.value_or(DbRow());
    int parent = -1;
    if (m_gefunden) {
        m_bezeichnung = t("Agr_Bezeichnung");
        m_typ = t("Atp_Bezeichnung");
        parent = leer(v("Agr_ParentId")) ? -1 : ganz(v("Agr_ParentId"));
        // The number from LbnDaten is taken only when MsrAusBaum is set and the item has a row
        // there; otherwise Agr_BenAdr is used.
        m_msr = MsrAusBaum && !leer(v("Lbn_Id")) ? t("Lbn_Bezeichnung") : t("Agr_BenAdr");
    }
    // The ancestors below the root, the topmost first; a circle in the parents ends the walk.
    for (int n = 0; parent != -1 && m_alle.contains(parent) && n < m_alle.size(); ++n) {
        const Knoten &k = m_alle[parent];
        // The root is left out, and each further ancestor is put in front. For an item under B,
        // with B under A and A under the root, the walk meets B, then A, and gives "A/B". The item
        // itself is not part of the path.
        if (k.parentId != -1)
            m_pfad = m_pfad.isEmpty() ? k.bezeichnung : k.bezeichnung + "/" + m_pfad;
        parent = k.parentId;
    }
    // The path is measured with the print font at size 9 bold. The limit is 30 units less than the
    // width seitenKopf gives the field, which leaves some room at its end.
    PrnFont fett;
    fett.size = 9;
    fett.style = fsBold;
    m_pfad = pfadGekuerzt(m_pfad, PrnRechts - 570,
                          [&fett](const QString &text) { return int(PrintFonts::textWidth(fett, text)); });
}

// Draws the frame with the item's four head fields and sets the start values for the sections:
// xMitte, where their right column begins, and the first print position below the frame. No
// section may print before this has run.
void Datenblatt::seitenKopf()
{
    PrnKopf();
    PageCanvas &canvas = printCanvas();
    canvas.pen = PrnPen{};
    const int rechts = PrnRechts - 10;
    PrnLinieH(PrnLinks, 350, rechts, 1);
    PrnLinieH(PrnLinks, 625, rechts, 1);
    PrnLinieV(PrnLinks, 350, 625, 1);
    PrnLinieV(rechts, 350, 625, 1);
    // Nine lines, each shifted one more unit to the right and down, give the frame a shadow on its
    // lower and right edges; the lower one reaches from 626 to 634.
    for (int i = 1; i <= 9; ++i) {
        canvas.line(PrnLinks + i, 625 + i, rechts + i, 625 + i);
        canvas.line(rechts + i, 350 + i, rechts + i, 625 + i);
    }
    const int x = PrnLinks + 40;
    PrnText(x, 380, 9, fsBold, QStringLiteral("Aggregatetyp:"), 0);
    PrnText(x, 440, 9, fsBold, QStringLiteral("Bezeichnung:"), 0);
    PrnText(x, 500, 9, fsBold, QStringLiteral("Struktur:"), 0);
    PrnText(x, 560, 9, fsBold, QStringLiteral("MSR-Nummer:"), 0);
    const int breite = PrnRechts - 540;
    PrnFeld(500, 380, 9, breite, fsBold, m_typ, 0);
    PrnFeld(500, 440, 9, breite, fsBold, m_bezeichnung, 0);
    PrnFeld(500, 500, 9, breite, 0, m_pfad, 0);
    PrnFeld(500, 560, 9, breite, 0, m_msr, 0);
    xMitte = PrnLinks + (PrnRechts - PrnLinks - 20) / 2;
    y = 700;
}

// Starts a new page when fewer than 200 units are left above PrnUnten. The result tells the caller
// that a page has begun, so that it can repeat its title there; a caller that ignores it continues
// without one.
bool Datenblatt::seitenPruefung()
{
    if (y <= PrnUnten - 200)
        return false;
    m_job.newPage();
    return true;
}

void Datenblatt::neueSeiteMitKopf()
{
    m_job.newPage();
}

// Opens a section that may be the first of its item. Without a head it draws one; with a head it
// stays on the page up to position 2300 and starts a new one beyond that, so that a title does not
// end up at the foot.
void Datenblatt::abschnittStart()
{
    if (m_kopf == 0)
        m_job.header();
    else if (y > 2300)
        neueSeiteMitKopf();
}

// Draws a short rule centred on xMitte, 400 units wide. It does not move the print position, so
// each caller adds its own distance afterwards.
void Datenblatt::trenner(int bei)
{
    printCanvas().pen = PrnPen{};
    PrnLinieH(xMitte - 200, bei, xMitte + 200, 2);
}

void Datenblatt::allgemein()
{
    PrnText(PrnLinks, y, 9, fsBold, QStringLiteral("Allg. Spezifikation:"), 0);
    y += 20;
    const int l = PrnLinks + 40;
    PrnText(l, y + 60, 9, 0, QStringLiteral("Masch. Nr. :"), 0);
    PrnText(l, y + 115, 9, 0, QStringLiteral("Zustand :"), 0);
    PrnText(l, y + 170, 9, 0, QStringLiteral("Zust. Abteilung :"), 0);
    PrnText(xMitte, y + 60, 9, 0, QStringLiteral("Priorität :"), 0);
    PrnText(xMitte, y + 115, 9, 0, QStringLiteral("IBS-Datum :"), 0);
    // The left fields start at 470 and so end 70 units before xMitte; the right ones start at 1350
    // and end 20 units before PrnRechts. Moving a start means adjusting its width as well.
    const int links = xMitte - 540;
    const int rechts = PrnRechts - 1370;
    PrnFeld(470, y + 60, 9, links, 0, t("Agr_MaschNr"), 0);
    PrnFeld(470, y + 115, 9, links, 0, m_zst.value(ganz(v("Agr_ZstId"))), 0);
    PrnFeld(1350, y + 60, 9, rechts, 0, m_pri.value(ganz(v("Agr_PriId"))), 0);
    PrnFeld(1350, y + 115, 9, rechts, 0, printDate(v("Agr_IBSDatum")), 0);
    PrnFeld(470, y + 170, 9, links, 0, t("Grp_Name"), 0);
    // Height of the rows below the title, 225 when the article row is added. Starting at 700
    // without an article, the title moves the position to 720, the rows end at 890, the rule
    // stands at 980 and the next section starts at 1030; with an article these last three become
    // 945, 1035 and 1085.
    int hoehe = 170;
    if (!leer(v("Agr_ArtId"))) {
        PrnText(l, y + 225, 9, 0, QStringLiteral("Artikellink :"), 0);
        QString text = t("Art_Bezeichnung");
        if (!t("Art_TechBez").isEmpty())
            text += "; " + t("Art_TechBez");
        if (!t("ArtKon_Firma").isEmpty())
            text += "   [" + t("ArtKon_Firma") + "]";
        PrnFeld(470, y + 225, 9, PrnRechts - 490, 0, text, 0);
        hoehe = 225;
    }
    y += hoehe;
    trenner(y + 90);
    y += 140;
}

void Datenblatt::dokumente()
{
    // An item linked to an article shows the article's documents in place of its own, as
    // technischeDaten does with the values.
    const bool artikel = !leer(v("Agr_ArtId"));
    const DbRows rows = artikel
                            ? sql().rows(QStringLiteral("select Ado_Bezeichnung, Ado_Referenz, Ado_LinkDatei from AdoDaten "
                                                       "where Ado_ArtId = ? order by Ado_Pos"),
                                        {v("Agr_ArtId")})
                            : sql().rows(QStringLiteral("select Ado_Bezeichnung, Ado_Referenz, Ado_LinkDatei from AdoDaten "
                                                       "where Ado_AgrId = ? order by Ado_Pos"),
                                        {m_agrId});
    if (rows.isEmpty())
        return;
    PrnText(PrnLinks, y, 9, fsBold, QStringLiteral("Techn. Dokumente:"), 0);
    y += 20;
    for (int i = 0; i < rows.size(); ++i) {
        const DbRow &row = rows[i];
        y += 55;
        PrnFeld(PrnLinks + 40, y, 8, 450, 0, row.value("Ado_Bezeichnung").toString(), 0);
        PrnFeld(PrnLinks + 510, y, 8, 450, 0, row.value("Ado_Referenz").toString(), 0);
        // PrnBlock takes its text from Memo1, so the memo has to be filled right before the call.
        PrnLbDlg->Memo1.setText(row.value("Ado_LinkDatei").toString());
        PrnBlock(PrnLinks + 980, y, PrnRechts - PrnLinks - 980, {.Zeilenabstand = 45, .Groesse = 7, .AlsFeld = true});
        y += 50;
        // Checked only while another document follows, so that no continuation title is printed
        // with nothing below it.
        if (i + 1 < rows.size() && seitenPruefung()) {
            PrnText(PrnLinks, y, 9, fsBold, QStringLiteral("Techn. Dokumente (Fortsetzung):"), 0);
            y += 20;
        }
    }
    trenner(y + 90);
    y += 140;
}

void Datenblatt::lieferant()
{
    if (leer(v("Agr_KonId")))
        return;
    PrnText(PrnLinks, y, 10, fsBold, QStringLiteral("Lieferant:"), 0);
    y += 20;
    PrnText(xMitte, y + 60, 9, 0, QStringLiteral("Tel. : "), 0);
    PrnText(xMitte, y + 115, 9, 0, QStringLiteral("Fax :"), 0);
    PrnText(xMitte, y + 170, 9, 0, QStringLiteral("E-Mail :"), 0);
    const DbRow kon = m_kon.value(ganz(v("Agr_KonId")));
    auto k = [&kon](const char *column) { return kon.value(QLatin1String(column)).toString(); };
    const int links = xMitte - PrnLinks - 110;
    const int rechts = PrnRechts - 1320;
    // An unknown contact gives an empty row: the labels still appear with empty fields. The test
    // keeps the postcode and town field truly empty, where joining two empty texts would leave a
    // blank.
    const bool da = kon.size() > 0;
    PrnFeld(PrnLinks + 40, y + 60, 9, links, 0, k("Kon_Firma"), 0);
    PrnFeld(PrnLinks + 40, y + 115, 9, links, 0, k("Kon_Strasse"), 0);
    PrnFeld(PrnLinks + 40, y + 170, 9, links, 0, da ? k("Kon_PLZ") + " " + k("Kon_Ort") : QString(), 0);
    PrnFeld(1300, y + 60, 9, rechts, 0, k("Kon_Tel"), 0);
    PrnFeld(1300, y + 115, 9, rechts, 0, k("Kon_Fax"), 0);
    PrnFeld(1300, y + 170, 9, rechts, 0, k("Kon_EMail"), 0);
    trenner(y + 260);
    y += 300;
}

void Datenblatt::technischeDaten()
{
    const bool artikel = !leer(v("Agr_ArtId"));
    const QString titel = artikel ? QStringLiteral("Technische Daten (Artikel):") : QStringLiteral("Technische Daten:");
    PrnText(PrnLinks, y, 10, fsBold, titel, 0);
    y += 80;
    // An item without type shows the lines of type 0.
    const int typ = leer(v("Agr_AtpId")) ? 0 : ganz(v("Agr_AtpId"));
    // The lines of a type are read once and kept for the whole print, since several items can
    // share a type. Only the values below are read for each item.
    if (!m_typZeilen.contains(typ))
        m_typZeilen.insert(typ, sql().rows(QStringLiteral("select Atl_GPos, Ted_Id, Ted_Bezeichnung, Ted_Einheit "
                                                         "from AtlDaten join TedDaten on Atl_TedId = Ted_Id "
                                                         "where Atl_AtpId = ? order by Atl_GPos"),
                                          {typ}));
    // A reference into the hash, valid because nothing is inserted into m_typZeilen for the rest
    // of this method.
    const DbRows &zeilen = m_typZeilen[typ];
    if (zeilen.isEmpty()) {
        PrnText(PrnLinks + 120, y, 9, 0, QStringLiteral("keine Daten"), 0);
        y += 95;
    } else {
        const DbRows werte = artikel ? sql().rows(QStringLiteral("select Ard_TedId, Ard_TechDat from ArdDaten where Ard_ArtId = ?"),
                                                 {v("Agr_ArtId")})
                                     : sql().rows(QStringLiteral("select Agt_TedId, Agt_TechDat from AgtDaten where Agt_AgrId = ?"),
                                                 {m_agrId});
        // Values are looked up by Ted_Id, so one without a line in the type's list is not printed.
        QHash<int, QString> wertVon;
        // If an item has several values for the same Ted_Id, the first row read counts.
        for (const DbRow &w : werte)
            if (!wertVon.contains(w.at(0).toInt()))
                wertVon.insert(w.at(0).toInt(), w.at(1).toString());
        int vorher = 0;
        for (const DbRow &z : zeilen) {
            if (seitenPruefung()) {
                // The colon is cut off and set again, giving "Technische Daten: (Fortsetzung)".
                PrnText(PrnLinks, y, 10, fsBold, titel.chopped(1) + ": (Fortsetzung)", 0);
                y += 80;
            }
            const QString wert = wertVon.value(z.value("Ted_Id").toInt());
            const int pos = z.value("Atl_GPos").toInt();
            // Blank lines of the list exist only as gaps in Atl_GPos. A step from 1 to 4 adds one
            // space of 50, no matter how many lines are missing. As vorher starts at 0, a first
            // line at position 0 or 1 gets no space, one at 2 does.
            if (pos > vorher + 1)
                y += 50;
            vorher = pos;
            auto block = [this](const QString &text) {
                PrnLbDlg->Memo1.setText(text);
                PrnBlock(1600, y, 650, {.Zeilenabstand = 50, .Groesse = 9, .AlsFeld = true, .Ausrichtung = 1});
            };
            if (z.value("Ted_Einheit").toString() == QLatin1String("TITEL")) {
                PrnText(PrnLinks + 80, y, 9, fsUnderline, z.value("Ted_Bezeichnung").toString() + ":", 0);
                if (!wert.isEmpty())
                    block(wert);
                y += 20;
            } else {
                PrnText(PrnLinks + 150, y, 9, 0, z.value("Ted_Bezeichnung").toString() + ":", 0);
                PrnText(1620, y, 9, 0, z.value("Ted_Einheit").toString(), 0);
                // An item line without a value still gets its block, filled with two blanks, while
                // a title line without a value gets none.
                block(wert.isEmpty() ? QStringLiteral("  ") : wert);
            }
            y += 50;
        }
        y += 60;
    }
    trenner(y);
    y += 40;
}

void Datenblatt::zaehlerDefinition()
{
    if (leer(v("Agr_ZTyId")))
        return;
    const QString titel = QStringLiteral("Zählerdefinition:");
    PrnText(PrnLinks, y, 10, fsBold, titel, 0);
    y += 80;
    const int l = PrnLinks + 40;
    const int links = xMitte - 540;
    const int rechts = PrnRechts - 1350;
    // Prints one row with two label and value pairs at the current position and does not move it;
    // the steps after each call do that.
    auto zeile = [&](const QString &a, const QString &wa, const QString &b, const QString &wb) {
        PrnText(l, y, 9, 0, a, 0);
        PrnText(xMitte, y, 9, 0, b, 0);
        PrnFeld(470, y, 9, links, 0, wa, 0);
        PrnFeld(1330, y, 9, rechts, 0, wb, 0);
    };
    // The null test matters because a null interval would otherwise be looked up as id 0. An id
    // without an entry in ZInDaten leaves the field empty, without the unit.
    const QString intervall = m_zin.contains(ganz(v("Agr_ZIntervall"))) && !leer(v("Agr_ZIntervall"))
                                  ? m_zin.value(ganz(v("Agr_ZIntervall"))) + " Std."
                                  : QString();
    zeile(QStringLiteral("Typ :"), m_zty.value(ganz(v("Agr_ZTyId"))), QStringLiteral("Einheit :"),
          m_zei.value(ganz(v("Agr_ZEinheit"))));
    y += 55;
    // Tested after each of the first two rows, so the section can break between rows and goes on
    // under a repeated title.
    if (seitenPruefung()) {
        PrnText(PrnLinks, y, 10, fsBold, QStringLiteral("Zählerdefinition: (Fortsetzung)"), 0);
        y += 80;
    }
    zeile(QStringLiteral("SPS-Referenz :"), t("Agr_ZSPSName"), QStringLiteral("Erfassungsart :"),
          m_zer.value(ganz(v("Agr_ZErfassung"))));
    y += 55;
    if (seitenPruefung()) {
        PrnText(PrnLinks, y, 10, fsBold, QStringLiteral("Zählerdefinition: (Fortsetzung)"), 0);
        y += 70;
    }
    zeile(QStringLiteral("Zählerfaktor :"), leer(v("Agr_ZFaktor")) ? QString() : printQuantity(v("Agr_ZFaktor")),
          QStringLiteral("Interval :"), intervall);
    y += 110;
    trenner(y);
    y += 40;
}

void Datenblatt::kosten()
{
    const QString titel = QStringLiteral("Investitions-/Laufende Kosten:");
    PrnText(PrnLinks, y, 10, fsBold, titel, 0);
    y += 80;
    const int l = PrnLinks + 40;
    // Faults (origin 11, and 0 of older data) apart from every other completed work order; by
    // the item's index alone, as most work orders are completed. An empty sum reads as 0.
    // A total past its range counts as none.
    QVariantList p{HerkunftAlt, HerkunftStoerung};
    QString summenSql = "select sum(case when Wal_Herkunft in (?, ?) then null else "
                        + ValueRanges::gezaehlt(QStringLiteral("Wal_FbTotKosten"), p) + " end), ";
    p << HerkunftAlt << HerkunftStoerung;
    // The + 0 makes Wal_Status an expression, which an index on that column cannot serve. A
    // completed fault of 80 and a completed maintenance order of 120 give 120 in the first sum, 80
    // in the second and 200 as the total below.
    summenSql += "sum(case when Wal_Herkunft in (?, ?) then " + ValueRanges::gezaehlt(QStringLiteral("Wal_FbTotKosten"), p)
                 + " end) from WalDaten where Wal_AgrId = ? and Wal_Status + 0 = ? and Wal_FbTotKosten > ?";
    p << m_agrId << StatusErledigt << 0;
    const auto summen = sql().row(summenSql, p);
    const double wartung = summen ? summen->at(0).toDouble() : 0;
    const double stoerung = summen ? summen->at(1).toDouble() : 0;
    const QString waehrung = printCurrency();
    const int breite = PrnRechts - 1520;
    // Sets an amount against PrnRechts - 150 with the currency 20 units after it. Like zeile in
    // the meter section, it leaves the position alone, so the label and amount of a row stay
    // level.
    auto betragRechts = [&](double betrag, int stil) {
        PrnFeld(PrnRechts - 150, y, 9, breite, stil, printAmount(betrag), 1);
        PrnText(PrnRechts - 130, y, 9, 0, waehrung, 0);
    };
    // Called after a row has moved the position on, so that a break falls between rows and the new
    // page begins with the title.
    auto pruefen = [&] {
        if (seitenPruefung()) {
            PrnText(PrnLinks, y, 10, fsBold, titel, 0);
            y += 80;
        }
    };
    PrnText(l, y, 9, 0, QStringLiteral("Kostenstelle :"), 0);
    PrnText(xMitte, y, 9, 0, QStringLiteral("Wartungskosten :"), 0);
    PrnFeld(470, y, 9, xMitte - 540, 0, m_kst.value(ganz(v("Agr_KstId"))), 0);
    betragRechts(wartung, 0);
    y += 55;
    pruefen();
    PrnText(l, y, 9, 0, QStringLiteral("Kaufpreis :"), 0);
    PrnText(xMitte, y, 9, 0, QStringLiteral("Entstörungskosten :"), 0);
    PrnFeld(xMitte - 180, y, 9, 430, 0, printAmount(v("Agr_Preis")), 1);
    PrnText(xMitte - 160, y, 9, 0, waehrung, 0);
    betragRechts(stoerung, 0);
    y += 55;
    pruefen();
    PrnText(l, y, 9, 0, QStringLiteral("Lebensdauer :"), 0);
    PrnText(xMitte, y, 9, 0, QStringLiteral("Totale Kosten :"), 0);
    const double dauer = v("Agr_LDauer").toDouble();
    // A lifetime of 0 or null leaves the field empty, though the unit is still printed. Other
    // values are rounded to whole years, 12.6 to 13.
    PrnFeld(xMitte - 180, y, 9, 430, 0, dauer == 0 ? QString() : FmtSettings.toString(dauer, 'f', 0), 1);
    PrnText(xMitte - 160, y, 9, 0, QStringLiteral("Jahre"), 0);
    betragRechts(wartung + stoerung, fsBold);
    y += 110;
    trenner(y);
    y += 40;
}

void Datenblatt::bemerkungen()
{
    const QString info = t("Agr_Info");
    if (info.isEmpty())
        return;
    PrnText(PrnLinks, y, 10, fsBold, QStringLiteral("Bemerkungen:"), 0);
    y += 80;
    WrapMemo &memo = PrnLbDlg->Memo2;
    // Memo2 serves here only to wrap the text. Its width is borrowed: set to 510, the lines read
    // while it applies, then put back, so that other users of the shared memo find it unchanged.
    const int breite = memo.width();
    memo.setWidth(510);
    memo.setText(info);
    const QStringList zeilen = memo.lines();
    memo.setWidth(breite);
    for (int i = 0; i < zeilen.size(); ++i) {
        // Every line but the last is plain text; the last goes through PrnFeld across the page
        // width.
        if (i + 1 < zeilen.size())
            PrnText(PrnLinks + 40, y, 9, 0, zeilen[i], 0);
        else
            PrnFeld(PrnLinks + 40, y, 9, PrnRechts - PrnLinks - 30, 0, zeilen[i], 0);
        y += 50;
        if (seitenPruefung()) {
            PrnText(PrnLinks, y, 10, fsBold, QStringLiteral("Bemerkungen: (Fortsetzung)"), 0);
            y += 80;
        }
    }
    y += 110;
    trenner(y);
    y += 40;
}

QString Datenblatt::artikelText(const DbRow &row) const
{
    // A null supplier reads as 0, so it is tested separately before the lookup counts. Name
    // "Filter", number "4711" and a known supplier "Firma" give "Filter 4711 [Firma]"; without a
    // supplier the text ends in a blank.
    const int konId = row.value("Art_KonId").toInt();
    const QString lieferant = !row.value("Art_KonId").isNull() && m_kon.contains(konId)
                                  ? "[" + m_kon[konId].value("Kon_Firma").toString() + "]"
                                  : QString();
    return row.value("Art_Bezeichnung").toString() + " " + row.value("Art_BstNummer").toString() + " " + lieferant;
}

void Datenblatt::artikel()
{
    // The title is spelt as the sheets have always printed it.
    const QString titel = QStringLiteral("Arikelverweis (Aggregat bestehend aus...):");
    // In the order the parts were entered; sorted here, so that the statement keeps to the item's rows.
    DbRows rows = sql().rows(QStringLiteral("select Arl_Id, Arl_Anzahl, Art_Einheit, Art_Bezeichnung, Art_BstNummer, Art_KonId "
                                           "from ArlDaten join ArtDaten on Arl_ArtId = Art_Id where Arl_AgrId = ?"),
                            {m_agrId});
    // Column 0 is Arl_Id, so it must remain the first column of the select.
    std::sort(rows.begin(), rows.end(), [](const DbRow &a, const DbRow &b) { return a.at(0).toInt() < b.at(0).toInt(); });
    PrnText(PrnLinks, y, 10, fsBold, titel, 0);
    y += 90;
    if (rows.isEmpty()) {
        PrnText(PrnLinks + 40, y, 9, 0, QStringLiteral("keine Artikel eingetragen"), 0);
        y += 100;
    } else {
        for (const DbRow &row : rows) {
            // Tested before a row is printed, so a repeated title is always followed by at least
            // one article.
            if (y > 2500) {
                neueSeiteMitKopf();
                PrnText(PrnLinks, y, 10, fsBold, titel, 0);
                y += 90;
            }
            PrnText(PrnLinks + 80, y, 9, 0, printQuantity(row.value("Arl_Anzahl")), 1);
            PrnFeld(PrnLinks + 100, y, 9, 60, 0, row.value("Art_Einheit").toString(), 0);
            PrnFeld(PrnLinks + 200, y, 9, PrnRechts - PrnLinks - 250, 0, artikelText(row), 0);
            y += 55;
        }
        y += 45;
    }
    // Past 2500 the rule is dropped, but the position still moves on. From 2510 it reaches 2600,
    // beyond the 2300 of abschnittStart, so a section opened through it starts on a new page.
    if (y <= 2500)
        trenner(y);
    y += 90;
}

// Each call builds its own Datenblatt, so lookups and cached type lines last for one print and are
// read afresh for the next.
void AggregatdatenDrucken(Db &db, const QList<int> &agrIds, const AgrDruckOptionen &optionen)
{
    Datenblatt(db, optionen).drucken(agrIds);
}
