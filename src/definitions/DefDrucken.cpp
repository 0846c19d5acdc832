/*
 * Prints the chosen definition lists as one document. A tree node or a choice of area is first
 * turned into one flag per list, and DefinitionenDrucken() walks the lists and runs the print
 * routine of each flagged one. A routine sets up a ListPrinter, calls head() to get the first line
 * position, then asks room() for space before an entry and moves y on itself. Except for the
 * maintenance templates, use counts are read before the entries and shown in brackets behind the
 * names. All routines draw on the same current page, so they can only run one after the other.
 */
#include "DefDrucken.h"

#include "Db.h"
#include "DefLists.h"
#include "FmBldDialog.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"
#include "PrnSeitenUmbruch.h"
#include "PrnStandard.h"
#include "VarGlobal.h"

#include <QHash>

#include <functional>
#include <utility>

namespace {

// The numbers double as positions in DefListFlags, shifted by one: Typen (1) is flag 0 and
// Zaehlereinheiten (10) is flag 9. Reordering the names changes which flag belongs to which list,
// and DefListCount has to equal the last number.
enum List { Typen = 1, Prioritaeten, Zustaende, Herkuenfte, Stoerursachen, TechDaten, Kommisionen, Lagerorte,
            Vorlagen, Zaehlereinheiten };

// One column head. align goes to PrnText() unchanged, where 2 centres the text on x.
struct Heading
{
    int x;
    QString text;
    int align;
};

// Dereferences the preview dialog unchecked, so PrnPrevDlg has to exist before a list is printed.
PageStore &pages()
{
    return *PrnPrevDlg->PP1;
}

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Uses per id, summed over the grouped count queries ("select count(..), id ... group by id").
QHash<int, int> counts(Db &db, const QStringList &queries)
{
    // Several queries may count the same id, so the numbers add up: 3 uses in the first query and
    // 2 in the second for id 7 give 5. Rows with a null id stand for records that have no
    // assignment and are left out.
    QHash<int, int> result;
    for (const QString &sql : queries)
        for (const DbRow &r : db.rows(sql))
            if (!r.at(1).isNull())
                result[r.at(1).toInt()] += r.at(0).toInt();
    return result;
}

// An id that no count query returned has no key in uses; value() then yields 0, so an unused entry
// prints as "Name (0)".
QString withCount(const QVariant &name, const QHash<int, int> &uses, const QVariant &id)
{
    return text(name) + " (" + QString::number(uses.value(id.toInt())) + ")";
}

// One list being printed: its page head and the line position.
class ListPrinter
{
public:
    // Prints nothing yet. y stays 0 until head() has run, so that call has to come before the
    // first entry. A rule of 0 means no vertical line; top is where entries start on each page of
    // the list.
    ListPrinter(QString title, QList<Heading> headings, int rule, int top)
        : m_title(std::move(title)), m_headings(std::move(headings)), m_rule(rule), m_top(top)
    {
    }

    int y = 0;

    // Draws the fixed parts of the page and puts y back to m_top, so the caller's old position is
    // lost. Whoever starts a page inside a list has to call it right after NewPage(), as room()
    // does.
    void head()
    {
        PrnKopf();
        PrnText(PrnLinks, 450, 12, fsBold | fsUnderline, m_title, 0);
        // Without headings the lines are left out as well, and m_rule is not looked at.
        if (!m_headings.isEmpty()) {
            for (const Heading &h : m_headings)
                PrnText(h.x, 595, 10, fsBold, h.text, h.align);
            PrnLinieH(PrnLinks, 665, PrnRechts, 1);
            if (m_rule > 0)
                PrnLinieV(m_rule, 575, PrnUnten - 100, 1);
        }
        // In direct print the footer goes out together with the page head, with the page number
        // valid at that moment.
        if (pages().DirectPrint())
            PrnFuss(PrnSeite);
        y = m_top;
    }

    // Begins a new page when the entry would come too near the bottom; true when it did.
    bool room(int margin)
    {
        // margin is the height that must still be free from y downwards. If PrnUnten were 2800, a
        // margin of 200 would fit at y 2600 and start a new page at 2601.
        if (y + margin <= PrnUnten)
            return false;
        pages().NewPage();
        head();
        return true;
    }

private:
    QString m_title;
    QList<Heading> m_headings;
    int m_rule;
    int m_top;
};

void typeIcon(const QVariant &icon, int y)
{
    // Index 0 and negative numbers count as no icon, just like null. The picture list belongs to
    // FmBldDlg, so without that dialog the list prints without icons.
    if (icon.isNull() || icon.toInt() <= 0 || !FmBldDlg)
        return;
    const QPixmap pm = FmBldDlg->IL1.image(icon.toInt());
    if (!pm.isNull())
        printCanvas().stretchDraw(PrnLinks, y - 5, PrnLinks + 50, y + 45, pm.toImage());
}

void typenDrucken(Db &db)
{
    ListPrinter p(QStringLiteral("Liste der Aggregate- Artikeltypen:"),
                  {{PrnLinks, "Aggregatetypbezeichnung", 0}, {900, "Technische Daten", 0}, {1850, "Phys.Einheiten", 2}},
                  850, 700);
    p.head();
    const QHash<int, int> uses = counts(db, {"select count(Agr_Id), Agr_AtpId from AgrDaten group by Agr_AtpId",
                                             "select count(Art_Id), Art_AtpId from ArtDaten group by Art_AtpId"});
    for (const DbRow &type : db.rows("select * from AtpDaten order by Atp_Bezeichnung")) {
        // 300 keeps a type together with its first three lines: the third stands 100 lower and
        // asks for 200, which is just covered. Later lines may move to a new page on their own.
        p.room(300);
        // y is not moved on here, so the first technical data line stands beside the name, in the
        // columns to the right.
        PrnText(250, p.y, 10, fsUnderline, withCount(type.value("Atp_Bezeichnung"), uses, type.value("Atp_Id")), 0);
        typeIcon(type.value("Atp_Icon"), p.y);
        const DbRows lines = db.rows("select * from AtlDaten join TedDaten on Atl_TedId = Ted_Id "
                                     "where Atl_AtpId = ? order by Atl_GPos",
                                     {type.value("Atp_Id")});
        // i is the line position within the type, k the next entry to print. They drift apart
        // where the stored positions have gaps.
        int i = 0;
        for (int k = 0; k < lines.size();) {
            p.room(200);
            const DbRow &line = lines[k];
            // A gap in Atl_GPos becomes blank lines. With positions 0, 1 and 3, the entry at 3
            // meets i = 2, so an empty line is printed first and the entry follows at i = 3.
            // Entries with a repeated or null position simply take the next line.
            if (i < line.value("Atl_GPos").toInt()) {
                PrnFeld(950, p.y, 10, 600, 0, QString(), 0);
                PrnFeld(1850, p.y, 10, 250, 0, QString(), 2);
            } else {
                if (text(line.value("Ted_Einheit")) == QLatin1String("TITEL")) {
                    PrnFeld(900, p.y, 10, 650, fsUnderline, text(line.value("Ted_Bezeichnung")), 0);
                    PrnFeld(1850, p.y, 10, 250, 0, QString(), 2);
                } else {
                    PrnFeld(950, p.y, 10, 600, 0, text(line.value("Ted_Bezeichnung")), 0);
                    PrnFeld(1850, p.y, 10, 250, 0, text(line.value("Ted_Einheit")), 2);
                }
                // Only a printed entry moves k on; after a blank line the same entry is tried
                // again with i one higher.
                ++k;
            }
            p.y += 50;
            ++i;
        }
        // For a type without technical data this is the only step down, and it still clears the
        // icon, which ends 45 below y.
        p.y += 80;
    }
}

// The lists of one line per entry.
struct SimpleList
{
    // signList() and nameList() fill this struct by position, so the fields have to keep their
    // order.
    QString title;
    QList<Heading> headings;
    int rule;
    QString select;
    QStringList countQueries;
    // Passed to room() before each entry; it is larger than the 80 an entry takes, so the last
    // line keeps its distance from the bottom.
    int margin;
    QString sign; // short-sign column, printed centred at 465
    QString name;
    QString id;
};

void einfacheListeDrucken(Db &db, const SimpleList &list)
{
    ListPrinter p(list.title, list.headings, list.rule, 700);
    p.head();
    const QHash<int, int> uses = counts(db, list.countQueries);
    // An empty sign column also decides the layout: the name then starts at 180 instead of 850, to
    // the right of the vertical line at 750.
    const int x = list.sign.isEmpty() ? 180 : 850;
    for (const DbRow &r : db.rows(list.select)) {
        p.room(list.margin);
        if (!list.sign.isEmpty())
            PrnText(465, p.y, 10, 0, text(r.value(list.sign)), 2);
        PrnText(x, p.y, 10, 0, withCount(r.value(list.name), uses, r.value(list.id)), 0);
        p.y += 80;
    }
}

// Builds all table and column names from the prefix: "Pri" gives PriDaten, sorted by Pri_KZeichen
// and counted through Agr_PriId. The prefix becomes part of the SQL text, so it has to be a fixed
// word from the code.
SimpleList signList(const QString &title, const QString &prefix, int margin)
{
    return {title,
            {{465, "Kurzbezeichnung", 2}, {850, "Bezeichnung (Anzahl Zuordnungen)", 0}},
            750,
            "select * from " + prefix + "Daten order by " + prefix + "_KZeichen",
            {"select count(Agr_Id), Agr_" + prefix + "Id from AgrDaten group by Agr_" + prefix + "Id"},
            margin,
            prefix + "_KZeichen",
            prefix + "_Bezeichnung",
            prefix + "_Id"};
}

// The counterpart for lists without a short sign. The count queries come from the caller because
// the uses lie in different tables and may need more than one query.
SimpleList nameList(const QString &title, const QString &prefix, const QStringList &countQueries)
{
    return {title,
            {{PrnLinks, "Bezeichnung (Anzahl Zuordnungen) ", 0}},
            0,
            "select * from " + prefix + "Daten order by " + prefix + "_Bezeichnung",
            countQueries,
            200,
            QString(),
            prefix + "_Bezeichnung",
            prefix + "_Id"};
}

void techDatenDrucken(Db &db)
{
    ListPrinter p(QStringLiteral("Liste der technische Daten:"),
                  {{PrnLinks, "TD-Gruppe", 0}, {800, "Technische Daten (Anzahl Zuordnungen)", 0},
                   {1800, "Phys.Einheiten", 2}},
                  750, 700);
    p.head();
    const QHash<int, int> uses = counts(db, {"select count(Atl_Id), Atl_TedId from AtlDaten group by Atl_TedId"});
    QList<std::pair<QString, DbRows>> groups;
    // Entries without a group come first under a heading of their own. Both columns are also
    // tested for null, because a plain comparison with null would drop those rows.
    groups.append({QStringLiteral("Ohne Gruppe"),
                   db.rows("select * from TedDaten where (Ted_Grp = ? or Ted_Grp is null) "
                           "and (Ted_GrpId = ? or Ted_GrpId is null) order by Ted_Bezeichnung",
                           {false, TedOhneGruppe})});
    // A group is itself a row of TedDaten, with Ted_Grp set; its members point to it through
    // Ted_GrpId. A group without members is still added and prints its heading alone.
    for (const DbRow &g : db.rows("select * from TedDaten where Ted_Grp = ? order by Ted_Bezeichnung", {true}))
        groups.append({text(g.value("Ted_Bezeichnung")),
                       db.rows("select * from TedDaten where Ted_GrpId = ? order by Ted_Bezeichnung",
                               {g.value("Ted_Id")})});
    for (const auto &[heading, items] : groups) {
        p.room(300);
        PrnText(180, p.y, 10, fsUnderline, heading, 0);
        for (const DbRow &item : items) {
            // When the list breaks inside a group, the heading is repeated on the new page. This
            // cannot happen at the first item, since the 300 granted above covers its 200.
            if (p.room(200))
                PrnText(180, p.y, 10, fsUnderline, heading, 0);
            const QString name = withCount(item.value("Ted_Bezeichnung"), uses, item.value("Ted_Id"));
            // The unit "TITEL" marks a subheading, not a real unit: it is underlined, starts 50
            // further left and leaves the unit column empty.
            if (text(item.value("Ted_Einheit")) == QLatin1String("TITEL")) {
                PrnFeld(800, p.y, 10, 700, fsUnderline, name, 0);
                PrnFeld(1800, p.y, 10, 350, 0, QString(), 2);
            } else {
                PrnFeld(850, p.y, 10, 650, 0, name, 0);
                PrnFeld(1800, p.y, 10, 350, 0, text(item.value("Ted_Einheit")), 2);
            }
            p.y += 50;
        }
        p.y += 80;
    }
}

// A null value stays blank instead of showing a bare unit, while a stored 0 prints as "0 Std.".
QString withUnit(const QVariant &value, const QString &unit)
{
    return value.isNull() ? QString() : value.toString() + unit;
}

void vorlagenDrucken(Db &db)
{
    ListPrinter p(QStringLiteral("Liste der Wartungsvorlagen:"), {}, 0, 600);
    p.head();
    // The outer joins keep templates that have no type, origin, priority or hourly rate; their
    // joined columns arrive as null.
    const DbRows templates = db.rows("select * from SatDaten left outer join AtpDaten on Atp_Id = Sat_AtpId "
                                     "left outer join HrkDaten on Hrk_Id = Sat_HrkId "
                                     "left outer join WprDaten on Wpr_Id = Sat_WprId "
                                     "left outer join StsDaten on Sts_Id = Sat_StsId "
                                     "order by Atp_Bezeichnung, Sat_Bezeichnung");
    const auto block = [&](const QString &content) {
        // The text reaches PrnBlockUmbruch() through this memo and not as an argument, so it has
        // to be set before the call.
        PrnLbDlg->Memo1.setText(content);
        // A long task text goes on on the next page rather than into the footer.
        PrnBlockUmbruch(700, p.y, 1250, {.Zeilenabstand = 50, .Groesse = 8, .AlsFeld = true, .Ausrichtung = 0}, [&] {
            pages().NewPage();
            p.head();
        });
        p.y += 50;
    };
    for (const DbRow &t : templates) {
        // The template's name and its five lines of settings end 261 below y, clear of the
        // footer 50 above the bottom, on every paper.
        p.room(320);
        const QString type = t.value("Sat_AtpId").isNull()
                                 ? QStringLiteral(" (ohne Aggregatetyp)")
                                 : " (Aggregatetyp " + text(t.value("Atp_Bezeichnung")) + ")";
        // Kept as a lambda because a page break among the instructions prints it again. It moves y
        // on by 80, so whatever follows must read p.y afterwards.
        const auto name = [&] {
            PrnText(250, p.y, 11, fsBold | fsUnderline, text(t.value("Sat_Bezeichnung")) + type, 0);
            typeIcon(t.value("Atp_Icon"), p.y);
            p.y += 80;
        };
        name();
        PrnText(250, p.y, 8, fsItalic, QStringLiteral("Wartungsherkunft:"), 0);
        PrnFeld(700, p.y, 8, 1250, 0, text(t.value("Hrk_Bezeichnung")), 0);
        p.y += 50;
        PrnText(250, p.y, 8, fsItalic, QStringLiteral("Wartungspriorität:"), 0);
        PrnText(900, p.y, 8, fsItalic, QStringLiteral("Stundensatz:"), 0);
        PrnFeld(800, p.y, 8, 100, 0, text(t.value("Wpr_Bezeichnung")), 1);
        const QString rate = t.value("Sat_StsId").isNull()
                                 ? QString()
                                 : text(t.value("Sts_Name")) + "  "
                                       + FmtSettings.toCurrencyString(t.value("Sts_Ansatz").toDouble(), QString(), 2)
                                       + " / Std.";
        PrnFeld(1100, p.y, 8, 850, 0, rate, 0);
        p.y += 50;
        // Null counts as 0, no monitoring. 1 switches on operating hours only, 2 absolute time
        // only, and another value such as 3 both.
        const int kind = t.value("Sat_IntvTyp").isNull() ? 0 : t.value("Sat_IntvTyp").toInt();
        const bool hours = kind != 0 && kind != 2;
        const bool time = kind != 0 && kind != 1;
        const QString yes = QStringLiteral("Ja"), no = QStringLiteral("Nein");
        // Prints the labels and Ja/Nein of both lines without moving p.y; the values below are
        // placed at p.y and p.y + 50, and only then does y go down by 100.
        for (int line = 0; line < 2; ++line) {
            const int y = p.y + line * 50;
            PrnText(250, y, 8, fsItalic,
                    line == 0 ? QStringLiteral("Betriebstundenüberwachung:") : QStringLiteral("Absolutzeitüberwachung:"),
                    0);
            PrnText(900, y, 8, fsItalic, QStringLiteral("Intervallzeit:"), 0);
            PrnText(1550, y, 8, fsItalic, QStringLiteral("Vorwarnzeit:"), 0);
            PrnFeld(800, y, 8, 100, 0, (line == 0 ? hours : time) ? yes : no, 1);
        }
        PrnFeld(1300, p.y, 8, 200, 0, withUnit(t.value("Sat_IntvStd"), " Std."), 1);
        PrnFeld(1950, p.y, 8, 200, 0, withUnit(t.value("Sat_VWZStd"), " Std."), 1);
        PrnFeld(1300, p.y + 50, 8, 200, 0, withUnit(t.value("Sat_IntvZeit"), " Tage"), 1);
        PrnFeld(1950, p.y + 50, 8, 200, 0, withUnit(t.value("Sat_VWZZeit"), " Tage"), 1);
        p.y += 100;

        const DbRows instructions =
            db.rows("select * from SaaDaten where Saa_SatId = ? order by Saa_Nummer", {t.value("Sat_Id")});
        // A label stays with the first lines it stands for; a list that goes on over a page
        // starts the new page with the template's name and the label again.
        const auto section = [&](const QString &label, const QString &column, bool onlyFilled) {
            bool first = true;
            for (const DbRow &i : instructions) {
                const QString content = text(i.value(column));
                // Skipped before room() and before first is cleared, so an empty entry neither
                // starts a page nor uses up the label.
                if (onlyFilled && content.isEmpty())
                    continue;
                const bool newPage = p.room(200);
                if (newPage)
                    name();
                // exchange() has to stand on the left. If newPage were tested first, a break at
                // the first entry would leave first set and the label would be printed again at
                // the second.
                if (std::exchange(first, false) || newPage)
                    PrnText(250, p.y, 8, fsItalic, label, 0);
                block(content);
            }
        };
        section(QStringLiteral("Anweisungen:"), QStringLiteral("Saa_Bezeichnung"), false);
        section(QStringLiteral("Infodateien:"), QStringLiteral("Saa_InfoDatei"), true);
        p.y += 80;
    }
}

} // namespace

// Several nodes can lead to the same list, such as 20 and 21 to the technical data. The result 0
// selects nothing when passed to DefDruckVorwahl() as Nr.
int DefDruckNr(int nodeCode)
{
    switch (nodeCode) {
    case 12: case 120: return Typen;
    case 13: return Prioritaeten;
    case 14: return Zustaende;
    case 15: return Herkuenfte;
    case 16: return Stoerursachen;
    case 20: case 21: return TechDaten;
    case 17: return Kommisionen;
    case 18: return Lagerorte;
    case 140: return Vorlagen;
    case 50: return Zaehlereinheiten;
    default: return 0;
    }
}

DefListFlags DefDruckVorwahl(bool Alle, bool AllAggr, bool AllWal, int Nr)
{
    DefListFlags flags{};
    const auto check = [&](std::initializer_list<int> numbers) {
        for (int n : numbers)
            flags[size_t(n - 1)] = true;
    };
    // The first condition that holds wins, so Alle overrides both areas and Nr counts only when
    // the three switches are off. The range test keeps n - 1 inside the array: Nr 6 sets flag 5,
    // Nr 0 or 11 leaves all flags off.
    if (Alle)
        flags.fill(true);
    else if (AllAggr)
        check({Typen, Prioritaeten, Zustaende});
    else if (AllWal)
        check({Herkuenfte, Stoerursachen, Vorlagen});
    else if (Nr >= 1 && Nr <= DefListCount)
        check({Nr});
    return flags;
}

void DefinitionenDrucken(Db &db, const DefListFlags &lists)
{
    PrnSeiteInit(0, QStringLiteral("Definitionsdaten drucken"));
    pages().BeginDoc();
    // Reset before the first head(), which hands this number to the footer in direct print.
    PrnSeite = 0;
    // The sequence of this array is the print order, not the list numbers: counter units (10) come
    // before storage locations (8). The lambdas hold db by reference and are used only within this
    // call.
    const std::pair<List, std::function<void()>> order[] = {
        {Typen, [&] { typenDrucken(db); }},
        {Prioritaeten, [&] { einfacheListeDrucken(db, signList("Liste der Aggregateprioritäten:", "Pri", 300)); }},
        {Zustaende, [&] { einfacheListeDrucken(db, signList("Liste der Aggregatezustände:", "Zst", 200)); }},
        {Herkuenfte,
         [&] {
             einfacheListeDrucken(db, nameList("Liste der Wartungsherkünfte:", "Hrk",
                                               {"select count(Wat_Id), Wat_HrkId from WatDaten group by Wat_HrkId",
                                                "select count(Wal_Id), Wal_HrkId from WalDaten group by Wal_HrkId"}));
         }},
        {Stoerursachen,
         [&] {
             einfacheListeDrucken(db, nameList("Liste der Störungsherkünfte:", "Srk",
                                               {"select count(Wal_Id), Wal_SrkId from WalDaten group by Wal_SrkId"}));
         }},
        {TechDaten, [&] { techDatenDrucken(db); }},
        {Kommisionen,
         [&] {
             einfacheListeDrucken(db, nameList("Liste der Bestellungs-Kommisionsnummern:", "Bko",
                                               {"select count(Bst_Id), Bst_BkoId from BstDaten group by Bst_BkoId"}));
         }},
        {Zaehlereinheiten,
         [&] {
             einfacheListeDrucken(
                 db, nameList("Liste der Zählereinheiten:", "Zei",
                              {"select count(Agr_Id), Agr_ZEinheit from AgrDaten group by Agr_ZEinheit"}));
         }},
        {Lagerorte,
         [&] {
             einfacheListeDrucken(db, nameList("Liste der Lagerorte:", "Lao",
                                               {"select count(Las_Id), Las_LaoId from LasDaten group by Las_LaoId"}));
         }},
        {Vorlagen, [&] { vorlagenDrucken(db); }},
    };
    bool first = true;
    for (const auto &[list, print] : order) {
        if (!lists[size_t(list - 1)])
            continue;
        // Reached only for chosen lists, so the first one printed starts on the opening page even
        // if earlier lists were skipped.
        if (!std::exchange(first, false))
            pages().NewPage();
        print();
    }
    pages().EndDoc();
    addPageFooters();
}
