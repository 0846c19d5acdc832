/*
 * Prints priced parts lists item by item and builds the selection they are chosen from.
 * Stuecklisten loads the item tree and the data of the listed items, then prints them in the order
 * of the given ids; its page header takes the values from m_kopf and m_struktur, which therefore
 * have to be set before a page begins. BestehendAusAuswahl works apart from the printing: laden
 * fills its node and type lists, and gewaehlteAggregate turns the chosen types into a list of ids
 * in the form BestehendAusDrucken takes.
 */
#include "BestehendAusDrucken.h"

#include "Db.h"
#include "Money.h"
#include "PrintFonts.h"
#include "PrintJob.h"
#include "PrnStandard.h"
#include "SqlInList.h"
#include "TreePrintRows.h"
#include "VarGlobal.h"

#include <QCollator>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

QString geld(qint64 cent)
{
    return printAmount(double(cent) / 100.0) + " " + printCurrency();
}

// A tree node without its own id, which is the key in m_baum. A null parent is stored as -1, and
// that marks a root.
struct Aggregat
{
    int parentId = -1;
    QString bezeichnung;
};

class Stuecklisten
{
public:
    // The callback holds this object and reads its members when a page starts, so a header shows
    // the item that is current at that moment.
    Stuecklisten(Db &db, const QList<int> &agrIds)
        : m_db(db), m_ids(agrIds), m_job(1, QStringLiteral("Bestehend aus drucken"), [this] { seitenKopf(); })
    {
    }

    void drucken()
    {
        m_job.setUp();
        // The whole tree is read because the path up to the root can pass through items that are
        // not in m_ids.
        for (const DbRow &r : m_db.rows("select Agr_Id, Agr_ParentId, Agr_Bezeichnung from AgrDaten"))
            m_baum.insert(r.at(0).toInt(), {r.at(1).isNull() ? -1 : r.at(1).toInt(), r.at(2).toString()});
        QHash<int, DbRow> kopf;
        QHash<int, DbRows> artikel;
        // The results are stored by item id, so the order in which the rows arrive does not matter
        // for the pages; that order comes from m_ids alone.
        forIdPortions(m_ids, [&](const QString &marks, const QVariantList &params) {
            for (const DbRow &r : m_db.rows("select a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr, t.Atp_Bezeichnung, "
                                            "l.Lbn_Bezeichnung from AgrDaten a "
                                            "left outer join AtpDaten t on a.Agr_AtpId = t.Atp_Id "
                                            "left outer join LbnDaten l on l.Lbn_Id = a.Agr_Id where a.Agr_Id in ("
                                                + marks + ")",
                                            params))
                kopf.insert(r.at(0).toInt(), r);
            // The article is joined with an inner join, so a line without its article does not
            // appear, while a missing company only leaves its column empty. Appending keeps the
            // order by Art_BstNummer within an item.
            for (const DbRow &r : m_db.rows("select l.Arl_AgrId, l.Arl_Anzahl, a.Art_Einheit, a.Art_Bezeichnung, "
                                            "a.Art_BstNummer, a.Art_PreisEinheit, k.Kon_Firma from ArlDaten l "
                                            "join ArtDaten a on a.Art_Id = l.Arl_ArtId "
                                            "left outer join KonDaten k on k.Kon_Id = a.Art_KonId "
                                            "where l.Arl_AgrId in (" + marks + ") order by a.Art_BstNummer",
                                            params))
                artikel[r.at(0).toInt()].append(r);
        });

        bool erste = true;
        for (int id : m_ids) {
            // Both members have to be set before header() or newPage(), which print them through
            // seitenKopf.
            m_kopf = kopf.value(id);
            // The limit is 30 less than the width seitenKopf gives this field; strukturText
            // measures the text without the ".../" it may put in front.
            m_struktur = strukturText(vorfahren(id), PrnRechts - 570);
            if (erste)
                m_job.header();
            else
                m_job.newPage();
            erste = false;
            artikelTabelle(artikel.value(id));
        }
        m_job.finish();
    }

private:
    // Climbs from the item's parent and prepends each name, so the topmost comes first. With root
    // 1, item 4 below it, 9 below 4 and 12 below 9, the call for 12 gives the names of 4 and 9.
    // The item itself starts in gesehen, so parents running in a circle end the walk, as does a
    // parent that is not in the table.
    QStringList vorfahren(int id) const
    {
        QStringList namen;
        QSet<int> gesehen{id};
        int p = m_baum.value(id).parentId;
        while (m_baum.contains(p) && !gesehen.contains(p)) {
            const Aggregat &a = m_baum[p];
            if (a.parentId < 0)
                break; // the root stays out
            namen.prepend(a.bezeichnung);
            gesehen.insert(p);
            p = a.parentId;
        }
        return namen;
    }

    QString msrNummer() const
    {
        // The name from LbnDaten is taken only with MsrAusBaum set and a row joined; otherwise the
        // item's own Agr_BenAdr is used.
        if (MsrAusBaum && !m_kopf["Lbn_Bezeichnung"].isNull())
            return m_kopf["Lbn_Bezeichnung"].toString();
        return m_kopf["Agr_BenAdr"].toString();
    }

    // Also runs for the follow-on pages of a long list and ends by putting y on the first line of
    // the table, which artikelTabelle relies on after newPage().
    void seitenKopf()
    {
        PrnKopf();
        PrnLinieH(PrnLinks, 350, PrnRechts - 10, 1);
        PrnLinieH(PrnLinks, 625, PrnRechts - 10, 1);
        PrnLinieV(PrnLinks, 350, 625, 1);
        PrnLinieV(PrnRechts - 10, 350, 625, 1);
        // Nine copies of the bottom and right edge, each one unit further right and down, give the
        // box a shadow.
        for (int i = 1; i <= 9; ++i) {
            PrnLinieH(PrnLinks + i, 625 + i, PrnRechts - 10 + i, 1);
            PrnLinieV(PrnRechts - 10 + i, 350 + i, 625 + i, 1);
        }
        const struct
        {
            int y;
            const char *beschriftung;
            QString wert;
            int stil;
        } zeilen[] = {{380, "Aggregatetyp:", m_kopf["Atp_Bezeichnung"].toString(), fsBold},
                      {440, "Bezeichnung:", m_kopf["Agr_Bezeichnung"].toString(), fsBold},
                      {500, "Struktur:", m_struktur, 0},
                      {560, "MSR-Nummer:", msrNummer(), 0}};
        for (const auto &z : zeilen) {
            PrnText(PrnLinks + 40, z.y, 9, fsBold, QString::fromUtf8(z.beschriftung), 0);
            PrnFeld(500, z.y, 9, PrnRechts - 540, z.stil, z.wert, 0);
        }
        PrnText(PrnLinks, 700, 10, fsBold,
                QStringLiteral("Aggregat bestehend aus... (Anzahl, Bezeichnung, Bestellnummer, Einheitspreis, Preis) :"), 0);
        y = 790;
    }

    void artikelTabelle(const DbRows &zeilen)
    {
        if (zeilen.isEmpty()) {
            PrnText(PrnLinks + 40, y, 9, 0, QStringLiteral("keine Artikel eingetragen"), 0);
            y += 100;
            return;
        }
        qint64 summe = 0;
        for (const DbRow &r : zeilen) {
            // Checked before a line is printed. Starting at 790 with 55 per line, the 17th line
            // stands at 1670; the next would be at 1725 and goes to a new page.
            if (y > 1700)
                m_job.newPage();
            PrnText(PrnLinks + 80, y, 9, 0, printQuantity(r["Arl_Anzahl"]), 1);
            PrnFeld(PrnLinks + 100, y, 9, 60, 0, r["Art_Einheit"].toString(), 0);
            PrnFeld(PrnLinks + 200, y, 9, 650, 0, r["Art_Bezeichnung"].toString(), 0);
            PrnFeld(PrnLinks + 900, y, 9, 450, 0, r["Art_BstNummer"].toString(), 0);
            PrnFeld(PrnLinks + 1400, y, 9, PrnRechts - 650 - 1400 - PrnLinks, 0, r["Kon_Firma"].toString(), 0);
            const double preis = r["Art_PreisEinheit"].toDouble();
            const qint64 zeile = zeilenpreisCent(r["Arl_Anzahl"].toDouble(), preis);
            // The printed unit price is rounded on its own, but the line price is worked out from
            // the unrounded one: 4 pieces at 0.125 show 0.13 each and 0.50 for the line, not 0.52.
            PrnFeld(PrnRechts - 350, y, 9, 250, 0, geld(zeilenpreisCent(1, preis)), 1);
            PrnFeld(PrnRechts - 50, y, 9, 250, 0, geld(zeile), 1);
            summe += zeile;
            y += 55;
        }
        // When the prices add up to zero or less, the total and its rules are left out.
        if (summe <= 0)
            return;
        PrnLinieH(PrnRechts - 300, y, PrnRechts - 50, 1);
        y += 25;
        PrnText(PrnRechts - 50, y, 9, fsBold, geld(summe), 1);
        y += 55;
        PrnLinieH(PrnRechts - 300, y, PrnRechts - 50, 1);
        PrnLinieH(PrnRechts - 300, y + 10, PrnRechts - 50, 1);
    }

    Db &m_db;
    const QList<int> m_ids;
    PrintJob m_job;
    QHash<int, Aggregat> m_baum;
    DbRow m_kopf;
    QString m_struktur;
    int y = 790;
};

} // namespace

// The result is a whole number of hundredths, so 2.5 pieces at 3.10 give 775.
qint64 zeilenpreisCent(double anzahl, double preisEinheit)
{
    return Money::product(anzahl, preisEinheit).rounded(2);
}

// Drops one leading name per round: "Werk/Halle 2/Linie 4" becomes ".../Halle 2/Linie 4" and then
// ".../Linie 4". The last part stays even if it is too wide alone. The cut looks for the
// character, so a name that contains a "/" can be cut inside. An empty list gives an empty text.
QString strukturText(const QStringList &vorfahren, int maxBreite)
{
    const PrnFont font{QStringLiteral("Arial"), 9, fsBold};
    QString text = vorfahren.join(QLatin1Char('/'));
    bool gekuerzt = false;
    while (PrintFonts::textWidth(font, text) > maxBreite && text.contains(QLatin1Char('/'))) {
        text = text.mid(text.indexOf(QLatin1Char('/')) + 1);
        gekuerzt = true;
    }
    return gekuerzt ? ".../" + text : text;
}

void BestehendAusDrucken(Db &db, const QList<int> &agrIds)
{
    Stuecklisten(db, agrIds).drucken();
}

// ---- BestehendAusAuswahl -------------------------------------------------------------------

void BestehendAusAuswahl::laden(Db &db, int agrId)
{
    m_knoten.clear();
    m_typen.clear();
    // The branch a level at a time, then in tree order: each item before its children,
    // siblings by id.
    QHash<int, QList<Knoten>> kinder;
    // Serves twice: it stops a circle of parents from being read again, and at the end it holds
    // the ids of the whole branch for the parts-list query.
    QSet<int> gesehen{agrId};
    // With an unknown start id both lists stay empty, as cleared above.
    const auto start = db.row("select Agr_Id, Agr_AtpId from AgrDaten where Agr_Id = ?", {agrId});
    if (!start)
        return;
    const auto typ = [](const QVariant &v) { return v.isNull() ? -1 : v.toInt(); };
    QList<int> ebene{agrId};
    // Each round reads the children of one level and ends the loop when it finds no id that is
    // new.
    while (!ebene.isEmpty()) {
        QList<int> naechste;
        forIdPortions(ebene, [&](const QString &marks, const QVariantList &params) {
            for (const DbRow &r : db.rows("select Agr_Id, Agr_ParentId, Agr_AtpId from AgrDaten where Agr_ParentId in ("
                                              + marks + ") order by Agr_Id",
                                          params)) {
                const int id = r.at(0).toInt();
                if (gesehen.contains(id))
                    continue;
                gesehen.insert(id);
                // Siblings share a parent id and therefore a statement, so each list of children
                // is in id order.
                kinder[r.at(1).toInt()].append({id, typ(r.at(2)), false});
                naechste << id;
            }
        });
        ebene = naechste;
    }
    QSet<int> mitStueckliste;
    forIdPortions(QList<int>(gesehen.cbegin(), gesehen.cend()), [&](const QString &marks, const QVariantList &params) {
        for (const DbRow &r : db.rows("select distinct Arl_AgrId from ArlDaten where Arl_AgrId in (" + marks + ")", params))
            mitStueckliste.insert(r.at(0).toInt());
    });
    QList<Knoten> offen{{agrId, typ(start->at(1)), false}};
    while (!offen.isEmpty()) {
        Knoten k = offen.takeLast();
        // The start item stays in m_knoten as the first node, but its flag remains false even if
        // it has a parts list, which keeps it out of the counts and the result.
        k.hatStueckliste = k.agrId != agrId && mitStueckliste.contains(k.agrId);
        m_knoten.append(k);
        // Pushed in reverse, so the child with the lowest id comes off the stack first and its
        // branch is finished before the next sibling.
        const QList<Knoten> unten = kinder.value(k.agrId);
        for (auto it = unten.crbegin(); it != unten.crend(); ++it)
            offen.append(*it);
    }

    int ohneTyp = 0;
    QList<int> typIds;
    QHash<int, int> jeTyp;
    for (const Knoten &k : m_knoten) {
        if (!k.hatStueckliste)
            continue;
        if (k.atpId < 0) {
            ++ohneTyp;
            continue;
        }
        // typIds records the order in which the types are first met; the stable sort keeps it
        // between equal names.
        if (!jeTyp.contains(k.atpId))
            typIds << k.atpId;
        ++jeTyp[k.atpId];
    }
    QList<Typ> typen;
    if (!typIds.isEmpty()) {
        QHash<int, DbRow> bekannt;
        for (const DbRow &r : db.rows("select Atp_Id, Atp_Bezeichnung, Atp_Ebene from AtpDaten"))
            bekannt.insert(r.at(0).toInt(), r);
        for (int id : typIds) {
            const auto t = bekannt.constFind(id);
            // Items of a type missing in AtpDaten get no row, so they cannot be chosen, though
            // they stay in m_knoten.
            if (t == bekannt.cend())
                continue;
            const bool ebene = t->at(2).toInt() == 1;
            typen.append({id, " " + t->at(1).toString(), jeTyp.value(id), ebene, !ebene});
        }
        QCollator collator(FmtSettings);
        std::stable_sort(typen.begin(), typen.end(),
                         [&](const Typ &a, const Typ &b) { return collator.compare(a.name, b.name) < 0; });
    }
    // Added outside the sort, so its first place does not depend on the collation.
    if (ohneTyp > 0)
        m_typen.append({-1, QStringLiteral(" *ohne Typ"), ohneTyp, false, true});
    m_typen.append(typen);
}

// Grouping types stay off even with true. anzahl and gewaehlteAggregate look only at gewaehlt and
// not at ebene, so they rely on this flag.
void BestehendAusAuswahl::alleWaehlen(bool gewaehlt)
{
    for (Typ &t : m_typen)
        t.gewaehlt = gewaehlt && !t.ebene;
}

int BestehendAusAuswahl::anzahl() const
{
    int summe = 0;
    for (const Typ &t : m_typen)
        if (t.gewaehlt)
            summe += t.anzahl;
    return summe;
}

QList<int> BestehendAusAuswahl::gewaehlteAggregate() const
{
    // The chosen types are collected first so that a single pass over m_knoten keeps the tree
    // order across types. Items without a type carry -1, the id of the " *ohne Typ" row, and need
    // no special case.
    QSet<int> typen;
    for (const Typ &t : m_typen)
        if (t.gewaehlt)
            typen.insert(t.atpId);
    QList<int> ids;
    for (const Knoten &k : m_knoten)
        if (k.hatStueckliste && typen.contains(k.atpId))
            ids << k.agrId;
    return ids;
}
