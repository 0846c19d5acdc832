/*
 * Prints articles on paper in two reports, one arranged by chapters and one by type groups. Both
 * take their rows from the grid SgSort of the print dialog, so it has to be filled first; for the
 * chapter report KapitelBilden does that from a tree of chosen chapters. Each report loads a set
 * of articles with its extra data through ArtikelMenge, then has ArtikelBloecke draw them one
 * below the other. The print position y is shared: blocks and headings both move it down, and a
 * page change resets it. Before loading the next set, a report must have drawn the current one, as
 * the extra data is replaced with each load.
 */
#include "ArtikelDrucken.h"

#include "ArticleTreeData.h"
#include "Db.h"
#include "PrintJob.h"
#include "PrnLbDialog.h"
#include "PrnSeitenUmbruch.h"
#include "PrnStandard.h"
#include "SqlInList.h"
#include "ValueRanges.h"
#include "VarGlobal.h"

#include <QCollator>
#include <QHash>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr int Caption = PrnFontStyle::fsItalic;
constexpr int Section = PrnFontStyle::fsItalic | PrnFontStyle::fsUnderline;

// Adds the node and then, recursively, those children that are chosen or have a chosen descendant.
// Numbers count only the children kept, in sorted order: under "A", kept children "Pumpen" and
// "Filter" become A.1 Filter and A.2 Pumpen. A node that is only on the way to a chosen one gets
// the id -1, which later prints its heading without articles.
void nummerieren(const KapitelKnoten &knoten, const QString &nummer, QList<Kapitel> &result, const QCollator &collator)
{
    result << Kapitel{nummer, knoten.text, knoten.gewaehlt ? knoten.lkaId : -1};
    QList<const KapitelKnoten *> kinder;
    const std::function<bool(const KapitelKnoten &)> enthaeltWahl = [&](const KapitelKnoten &k) {
        return k.gewaehlt || std::any_of(k.kinder.cbegin(), k.kinder.cend(), enthaeltWahl);
    };
    for (const KapitelKnoten &k : knoten.kinder)
        if (enthaeltWahl(k))
            kinder << &k;
    // Pointers are sorted instead of nodes, so no subtree is copied; they point into
    // knoten.kinder, which must not change meanwhile. The stable sort leaves children with equal
    // texts in tree order.
    std::stable_sort(kinder.begin(), kinder.end(),
                     [&](const KapitelKnoten *a, const KapitelKnoten *b) { return collator.compare(a->text, b->text) < 0; });
    for (int i = 0; i < kinder.size(); ++i)
        nummerieren(*kinder[i], nummer + u'.' + QString::number(i + 1), result, collator);
}

// What the blocks print of a set of articles, read in a few statements per set: the
// articles, their technical values, document links and usage counts.
class ArtikelMenge
{
public:
    ArtikelMenge(Db &db, bool tech, bool dok, bool verwendung)
        : m_db(db), m_tech(tech), m_dok(dok), m_verwendung(verwendung)
    {
    }

    // The articles that satisfy `bedingung` (on "a", ArtDaten), ordered by name.
    QList<DbRow> laden(const QString &bedingung, const QVariantList &params)
    {
        // These three hold the data of the last set only. m_positionen stays, because it depends
        // on the type and not on the set.
        m_werte.clear();
        m_dokumente.clear();
        m_nutzung.clear();
        // The condition goes unchanged into each statement below with the same params, so it may
        // name only the alias "a" and has to fit behind a "where" that is followed by "order by".
        const QList<DbRow> artikel =
            m_db.rows("select a.* from ArtDaten a where " + bedingung + " order by a.Art_Bezeichnung", params);
        if (m_tech)
            // "+ 0" makes the server start from the set's articles, not walk every value.
            for (const DbRow &r : m_db.rows("select d.Ard_ArtId, d.Ard_TedId, d.Ard_TechDat from ArtDaten a "
                                            "join ArdDaten d on d.Ard_ArtId = a.Art_Id + 0 where " + bedingung,
                                            params))
                m_werte.insert({r.at(0).toInt(), r.at(1).toInt()}, r.at(2).toString());
        // The rows of different articles come mixed, but each is appended to its own article's
        // list, so every list keeps the order by position.
        if (m_dok)
            for (const DbRow &r : m_db.rows("select d.Ado_ArtId, d.Ado_Bezeichnung, d.Ado_Referenz, d.Ado_LinkDatei "
                                            "from ArtDaten a join AdoDaten d on d.Ado_ArtId = a.Art_Id + 0 where "
                                                + bedingung + " order by d.Ado_Pos, d.Ado_Id",
                                            params))
                m_dokumente[r.at(0).toInt()] << QStringList{r.at(1).toString(), r.at(2).toString(), r.at(3).toString()};
        if (m_verwendung) {
            // A quantity past its range counts as none.
            QVariantList bereiche;
            // Both texts stand ahead of the condition in the statement, so bereiche has to go
            // ahead of params, and the two calls must keep the order in which their texts appear.
            // The first figure is linked items plus parts-list pieces: 2 links and lists of 3 and
            // 4 pieces give 9. Without coalesce an article in no parts list would get null for the
            // whole sum and lose its links as well.
            const QString teile = ValueRanges::gezaehlt(QStringLiteral("Arl_Anzahl"), bereiche, QStringLiteral("l.Arl_Anzahl"));
            const QString geplant = ValueRanges::gezaehlt(QStringLiteral("Wer_Anzahl"), bereiche, QStringLiteral("w.Wer_Anzahl"));
            for (const DbRow &r : m_db.rows(
                     "select a.Art_Id, "
                     "(select count(*) from AgrDaten g where g.Agr_ArtId = a.Art_Id) "
                     " + coalesce((select sum(" + teile + ") from ArlDaten l where l.Arl_ArtId = a.Art_Id), 0), "
                     "coalesce((select sum(" + geplant + ") from WerDaten w where w.Wer_ArtId = a.Art_Id), 0) "
                     "from ArtDaten a where " + bedingung,
                     bereiche + params))
                m_nutzung.insert(r.at(0).toInt(), {r.at(1).toDouble(), r.at(2).toDouble()});
        }
        return artikel;
    }

    // The technical-data items of a type by position: name, unit (or "TITEL"), item id.
    const QList<DbRow> &typPositionen(int atpId)
    {
        // Read once per type; a type without items is kept as an empty list and not asked for
        // again. The reference returned points into the hash, so don't hold it across a call for
        // another type, whose insert may move the entries.
        if (!m_positionen.contains(atpId))
            m_positionen.insert(atpId, m_db.rows("select d.Ted_Bezeichnung, d.Ted_Einheit, d.Ted_Id from AtlDaten l "
                                                 "join TedDaten d on d.Ted_Id = l.Atl_TedId "
                                                 "where l.Atl_AtpId = ? order by l.Atl_GPos",
                                                 {atpId}));
        return m_positionen[atpId];
    }
    // Unknown ids give an empty text here, an empty list for documents and 0 for both usage
    // figures, so callers need no check of their own.
    QString wert(int artId, int tedId) const { return m_werte.value({artId, tedId}); }
    QList<QStringList> dokumente(int artId) const { return m_dokumente.value(artId); }
    std::pair<double, double> nutzung(int artId) const { return m_nutzung.value(artId); }

private:
    Db &m_db;
    bool m_tech, m_dok, m_verwendung;
    // Keyed by article id and technical item id; a second row for the same pair replaces the
    // first.
    QHash<QPair<int, int>, QString> m_werte;
    QHash<int, QList<QStringList>> m_dokumente;
    // First the use in equipment, second the pieces planned by maintenance tasks.
    QHash<int, std::pair<double, double>> m_nutzung;
    QHash<int, QList<DbRow>> m_positionen;
};

// The article blocks both printouts share, with the room test that continues on a new page
// under the heading of the current chapter or group.
class ArtikelBloecke
{
public:
    // The page callback holds `this`, so the object must stay where it was built. `ersteSeite` has
    // to set y to where printing starts on the first page.
    ArtikelBloecke(Db &db, const QString &titel, bool tech, bool dok, bool verwendung,
                   std::function<void(int &y)> ersteSeite)
        : menge(db, tech, dok, verwendung), m_tech(tech), m_dok(dok), m_verwendung(verwendung),
          m_ersteSeite(std::move(ersteSeite)), m_job(0, titel, [this] { seitenKopf(); })
    {
    }

    void start() { m_job.start(); }
    void finish() { m_job.finish(); }
    void neueSeite() { m_job.newPage(); }

    // `reserve` is counted from the bottom edge of the paper: with a height of 2970 and a reserve
    // of 400, y = 2570 still stays on the page and 2571 moves on. The closing line has to be drawn
    // before the page change, while y still belongs to the old page; the continued heading comes
    // after it, from the new y.
    void raumTest(int reserve, bool trennlinie)
    {
        if (y <= PrnPapierHoehe - reserve)
            return;
        if (trennlinie)
            trennLinie();
        m_job.newPage();
        if (fortsetzung)
            fortsetzung();
    }

    void trennLinie() { PrnLinieH(PrnLinks + 120, y + 10, PrnRechts - 10, 1); }

    // `a` has to come from the last set loaded, as usage, values and documents are looked up there
    // by its id. Without `lieferant` the company is found through `firmen`; a text given is
    // printed as it is, and an empty one prints no company.
    void artikel(const DbRow &a, const std::optional<QString> &lieferant)
    {
        // No line here: the article before has already drawn its own at its end.
        raumTest(400, false);
        nameBlock(a);
        raumTest(400, true);
        lieferantBlock(a, lieferant);
        const int artId = a.value("Art_Id").toInt();
        if (m_verwendung) {
            raumTest(400, true);
            verwendungBlock(artId);
        }
        // A block with nothing to print takes no room: its room test would start a page
        // under a continued heading with nothing below it.
        const int atpId = a.value("Art_AtpId").toInt();
        if (m_tech && atpId > 0 && !menge.typPositionen(atpId).isEmpty()) {
            raumTest(400, true);
            techDatenBlock(artId, atpId);
        }
        if (m_dok && !menge.dokumente(artId).isEmpty()) {
            raumTest(400, true);
            dokumenteBlock(artId);
        }
        trennLinie();
        y += 50;
    }

    ArtikelMenge menge;
    // Current height on the page, growing downwards. The reports move it too when they draw
    // headings.
    int y = 0;
    // Draws the heading of the chapter or group being printed, continued.
    std::function<void()> fortsetzung;
    // Company names by supplier id, to be filled before printing when articles are drawn without a
    // supplier text; an id not in it prints as "Unbekannt".
    QHash<int, QString> firmen;

private:
    // Sets y for each page. From the second page on it starts at 200, so a continued heading,
    // which adds 20 before and 70 after its text, stands at 220 and the article goes on at 290.
    void seitenKopf()
    {
        if (m_erste) {
            m_erste = false;
            PrnKopf();
            m_ersteSeite(y);
        } else {
            y = 200;
        }
    }

    // Leaves y alone, so that two pairs can share a line, as supplier and order number do; the
    // caller moves on.
    void zeile(int xCaption, int xWert, const QString &caption, const QString &wert, int stil = Caption)
    {
        PrnText(PrnLinks + xCaption, y, 8, stil, caption, 0);
        PrnText(PrnLinks + xWert, y, 8, 0, wert, 0);
    }

    void nameBlock(const DbRow &a)
    {
        zeile(120, 440, QStringLiteral("Artikelbezeichnung:"), a.value("Art_Bezeichnung").toString(), Section);
        y += 45;
        zeile(120, 440, QStringLiteral("Artikelnr./Typ:"), a.value("Art_TechBez").toString());
        y += 55;
        const QString bemerkung = a.value("Art_Bemerkung").toString();
        if (!bemerkung.isEmpty()) {
            PrnText(PrnLinks + 120, y, 8, Caption, QStringLiteral("Zusatzinfo:"), 0);
            // The memo belongs to the print dialog and is shared, so font and width are set each
            // time before the text is wrapped. The lines are copied out before any are printed.
            WrapMemo &memo = PrnLbDlg->Memo3;
            memo.setFontName(QStringLiteral("Arial"));
            memo.setFontSize(8);
            memo.setWidth(420);
            memo.setText(bemerkung);
            const QStringList lines = memo.lines();
            for (int i = 0; i < lines.size(); ++i) {
                // A long note goes on on the next page rather than into the footer.
                if (y + 40 > PrnFussOben()) {
                    m_job.newPage();
                    if (fortsetzung)
                        fortsetzung();
                }
                PrnText(PrnLinks + 440, y, 8, 0, lines.at(i), 0);
                // 40 between lines and 45 after the last: a note of two lines takes 85, plus the
                // 10 that close the block.
                y += i + 1 < lines.size() ? 40 : 45;
            }
        }
        y += 10;
    }

    void lieferantBlock(const DbRow &a, const std::optional<QString> &lieferant)
    {
        PrnText(PrnLinks + 120, y, 8, Section, QStringLiteral("Lieferant:"), 0);
        // An article without supplier shows none; one whose supplier was deleted, "Unbekannt".
        QString firma;
        if (lieferant)
            firma = *lieferant;
        else if (!a.value("Art_KonId").isNull())
            firma = firmen.value(a.value("Art_KonId").toInt(), QStringLiteral("Unbekannt"));
        if (!firma.isEmpty())
            PrnTextKurz(PrnLinks + 440, y, 8, 500, 0, firma, 0);
        zeile(1020, 1290, QStringLiteral("Bestellnummer:"), a.value("Art_BstNummer").toString());
        y += 45;
        PrnText(PrnLinks + 120, y, 8, Caption, QStringLiteral("Stück / Einheit:"), 0);
        PrnTextKurz(PrnLinks + 440, y, 8, 500, 0,
                    a.value("Art_StkEinheit").toString() + u' ' + a.value("Art_Einheit").toString()
                        + QStringLiteral(" pro Verpackungseinheit"),
                    0);
        // A missing price prints as the amount 0.
        const QVariant preis = a.value("Art_Preis");
        zeile(1020, 1290, QStringLiteral("Preis/Einheit:"),
              printAmount(preis.isNull() ? QVariant(0.0) : preis) + u' ' + printCurrency()
                  + QStringLiteral("  pro Verpackungseinheit"));
        y += 45;
        zeile(120, 440, QStringLiteral("Lieferzeit:"), a.value("Art_LZeit").toString() + QStringLiteral(" Tage"));
        y += 50;
    }

    void verwendungBlock(int artId)
    {
        y += 20;
        const auto [aggregate, wartungen] = menge.nutzung(artId);
        PrnText(PrnLinks + 120, y, 8, Section, QStringLiteral("Verwendet bei:"), 0);
        PrnText(PrnLinks + 440, y, 8, 0, printQuantity(aggregate) + QStringLiteral(" x bei Aggregaten"), 0);
        PrnText(PrnLinks + 1020, y, 8, 0, printQuantity(wartungen) + QStringLiteral(" x bei Wartungen"), 0);
        y += 80;
    }

    // Prints the items of the type, also those for which the article has no value. The reserve for
    // each is the footer zone plus the item's measured height: with a paper height of 2970, a
    // footer starting at 2800 and an item 150 high it is 320, so the item may start at 2650 at the
    // latest and ends above the footer. The lower limit of 250 applies to short items.
    void techDatenBlock(int artId, int atpId)
    {
        const QList<DbRow> &positionen = menge.typPositionen(atpId);
        bool erste = true;
        for (const DbRow &p : positionen) {
            const bool titel = p.at(1).toString() == QLatin1String("TITEL");
            // Used twice, to measure the item and to print it. It must therefore not clear `erste`
            // itself, or the measuring could use up the block's caption.
            const auto position = [&] {
                if (erste)
                    PrnText(PrnLinks + 120, y, 8, Section, QStringLiteral("Technische Daten:"), 0);
                PrnText(PrnLinks + 440, y, 8, titel ? PrnFontStyle::fsUnderline : 0, p.at(0).toString() + u':', 0);
                PrnLbDlg->Memo1.setText(menge.wert(artId, p.at(2).toInt()));
                // The value's lines get their own copy of the height, so the unit below is still
                // printed beside the first line.
                int zeilenY = y;
                PrnBlock(PrnLinks + 1630, zeilenY, 650, {.Zeilenabstand = 50, .Groesse = 8, .AlsFeld = true, .Ausrichtung = 1});
                if (!titel)
                    PrnText(PrnLinks + 1650, y, 8, 0, p.at(1).toString(), 0);
                // A title gets 5 more below it, so a single line takes 50 instead of 45.
                y = zeilenY + (titel ? 5 : 0) + 45;
            };
            // A value of several lines stays with its caption: the position starts on a new
            // page when its lines would reach into the footer.
            raumTest(std::max(250, PrnPapierHoehe - PrnFussOben() + PrnBlockHoehe(y, position)), true);
            position();
            erste = false;
        }
    }

    void dokumenteBlock(int artId)
    {
        const QList<QStringList> dokumente = menge.dokumente(artId);
        raumTest(350, true);
        PrnText(PrnLinks + 120, y, 8, Section, QStringLiteral("Techn. Dokumente:"), 0);
        y += 50;
        for (const QStringList &d : dokumente) {
            PrnFeld(PrnLinks + 120, y, 7, 400, 0, d.at(0), 0);
            PrnFeld(PrnLinks + 550, y, 7, 400, 0, d.at(1), 0);
            PrnLbDlg->Memo1.setText(d.at(2));
            // Stands last because it is handed y itself; the two cells before it need the height
            // at which the row starts.
            PrnBlock(PrnLinks + 980, y, PrnRechts - PrnLinks - 980, {.Zeilenabstand = 45, .Groesse = 7, .AlsFeld = true});
            y += 45;
        }
    }

    bool m_tech, m_dok, m_verwendung;
    std::function<void(int &y)> m_ersteSeite;
    PrintJob m_job;
    bool m_erste = true;
};

// Depth of a chapter number: 0 for "A", 2 for "A.2.1".
int punkte(const QString &nummer)
{
    return int(nummer.count(u'.'));
}

} // namespace

QList<Kapitel> kapitelListe(const KapitelKnoten &root)
{
    QList<Kapitel> result;
    const std::function<bool(const KapitelKnoten &)> enthaeltWahl = [&](const KapitelKnoten &k) {
        return k.gewaehlt || std::any_of(k.kinder.cbegin(), k.kinder.cend(), enthaeltWahl);
    };
    // nummerieren adds its node without a test, so a tree with nothing chosen has to be caught
    // here; otherwise the root alone would be printed as a chapter.
    if (!enthaeltWahl(root))
        return result;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    nummerieren(root, QStringLiteral("A"), result, collator);
    return result;
}

// Fills the grid columns ArtikelstammDrucken reads: 0 number, 1 text, 2 id. With nothing chosen
// the grid ends up empty.
void KapitelBilden(const KapitelKnoten &root)
{
    const QList<Kapitel> kapitel = kapitelListe(root);
    StringGrid &sg = PrnLbDlg->SgSort;
    sg.clear();
    for (const Kapitel &k : kapitel)
        sg.appendRow({k.nummer, k.text, QString::number(k.lkaId)});
}

// Prints each chapter row of the grid as a heading, followed by its articles, limited by the
// supplier filter made from `konId`.
void ArtikelstammDrucken(Db &db, int konId, bool TechDaten, bool DokDaten, bool Verwendung)
{
    ArtikelBloecke druck(db, QStringLiteral("Artikelstamm Drucken"), TechDaten, DokDaten, Verwendung,
                         [](int &y) { y = 400; });
    for (const DbRow &r : db.rows("select Kon_Id, Kon_Firma from KonDaten"))
        druck.firmen.insert(r.at(0).toInt(), r.at(1).toString());
    const StringGrid &sg = PrnLbDlg->SgSort;
    // Declared outside the loop because the heading lambda reads it: a page change in the middle
    // of an article then repeats the heading of the current chapter.
    int zeile = 0;
    const auto ueberschrift = [&](bool fortgesetzt) {
        druck.y += 20;
        const QString nummer = sg.cell(0, zeile);
        // Font size by depth: "A" prints in 12, "A.1" in 11, and from four dots on it stays at 8.
        static const int groessen[] = {12, 11, 10, 9, 8};
        PrnText(PrnLinks, druck.y, groessen[std::min(punkte(nummer), 4)], PrnFontStyle::fsBold,
                nummer + QStringLiteral("  ") + sg.cell(1, zeile) + (fortgesetzt ? QStringLiteral(" Fortsetzung") : QString()),
                0);
        druck.y += 70;
    };
    druck.fortsetzung = [&] { ueberschrift(true); };
    const KonFilterSql filter = konFilterSql(konId);
    druck.start();
    for (zeile = 0; zeile < sg.rowCount(); ++zeile) {
        // Keeps a heading together with its first article. The heading takes 90, so from the limit
        // of 550 at least 460 remain, enough for the 400 an article asks for; with less, the
        // article would move on and leave the heading alone.
        if (druck.y > PrnPapierHoehe - 550)
            druck.neueSeite();
        ueberschrift(false);
        // Chapters that were not chosen carry -1 and end with their heading.
        const int lkaId = sg.cell(2, zeile).toInt();
        if (lkaId <= 0)
            continue;
        // The chapter's mark comes first in the condition, so its id comes first in the
        // parameters, before those of the filter.
        QString bedingung = QStringLiteral("a.Art_LkaId = ?");
        if (!filter.condition.isEmpty())
            bedingung += QStringLiteral(" and ") + filter.condition;
        for (const DbRow &a : druck.menge.laden(bedingung, QVariantList{lkaId} + filter.params))
            druck.artikel(a, std::nullopt);
    }
    druck.finish();
}

// Prints the articles in the order of the grid, reading type name from column 1, supplier from
// column 3 and article id from column 4. Rows without a positive id are passed over. A heading
// appears whenever the type name changes, so rows of one type have to stand together.
void ArtikeldatenDrucken(Db &db, bool TechDaten, bool DokDaten, bool Verwendung)
{
    ArtikelBloecke druck(db, QStringLiteral("Artikeldaten drucken"), TechDaten, DokDaten, Verwendung, [](int &y) {
        PrnText(PrnLinks, 300, 12, PrnFontStyle::fsBold | PrnFontStyle::fsUnderline, QStringLiteral("Artikeldaten"), 0);
        y = 390;
    });
    const StringGrid &sg = PrnLbDlg->SgSort;
    // Kept across the parts read below, so a group that runs over the end of a part gets no second
    // heading. While it is empty, no heading is printed.
    QString gruppe;
    const auto ueberschrift = [&](bool fortgesetzt) {
        if (gruppe.isEmpty())
            return;
        druck.y += 20;
        PrnText(PrnLinks, druck.y, 12, PrnFontStyle::fsBold,
                gruppe + (fortgesetzt ? QStringLiteral(" (Fortsetzung)") : QString()), 0);
        druck.y += 70;
    };
    druck.fortsetzung = [&] { ueberschrift(true); };

    druck.start();
    // The list is read a part at a time, each part in a few statements.
    for (int anfang = 0; anfang < sg.rowCount(); anfang += IdsPerInList) {
        const int ende = std::min(sg.rowCount(), anfang + int(IdsPerInList));
        QVariantList params;
        for (int row = anfang; row < ende; ++row)
            if (const int id = sg.cell(4, row).toInt(); id > 0)
                params << id;
        // The set comes back ordered by name, so it is kept by id and printed in the order of the
        // grid.
        QHash<int, DbRow> artikel;
        if (!params.isEmpty())
            for (const DbRow &a : druck.menge.laden("a.Art_Id in (" + sqlMarks(params.size()) + u')', params))
                artikel.insert(a.value("Art_Id").toInt(), a);
        for (int row = anfang; row < ende; ++row) {
            const QString kategorie = sg.cell(1, row);
            if (druck.y > PrnPapierHoehe - 550) {
                druck.neueSeite();
                // Only a group that goes on is headed here; a new one gets its heading further
                // down, and the old name would stand above it with no articles.
                if (kategorie == gruppe)
                    ueberschrift(false);
            }
            const int id = sg.cell(4, row).toInt();
            if (id <= 0)
                continue;
            if (kategorie != gruppe) {
                gruppe = kategorie;
                ueberschrift(false);
            }
            // An id the database no longer returns is skipped. The supplier text comes from the
            // grid, so `firmen` is not needed in this report.
            if (artikel.contains(id))
                druck.artikel(artikel.value(id), sg.cell(3, row));
        }
    }
    druck.finish();
}
