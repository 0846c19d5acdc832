/*
 * Runs the queries behind the article tree, its supplier and unit boxes and the check for taken
 * names. The article queries share one column list and one conversion, knoten, and konFilterSql
 * turns the supplier choice into a condition that the methods append. Nothing is cached: each call
 * reads through the Db reference, so callers keep the results themselves and must keep that Db
 * alive.
 */
#include "ArticleTreeData.h"

#include "Db.h"
#include "DmArtDb.h"
#include "SqlInList.h"

#include <QCollator>

#include <algorithm>

namespace {

// knoten reads these columns by position, 0 to 4, and artikelDerKategorie takes the mark of use as
// column 5, so an added column shifts what they read.
const QString ArtikelSpalten = QStringLiteral("select a.Art_Id, a.Art_LkaId, a.Art_Bezeichnung, a.Art_TechBez, t.Atp_Icon");
// The outer join keeps articles without type, with a null icon; the closing blank separates the
// where that callers append.
const QString ArtikelVon = QStringLiteral(" from ArtDaten a left outer join AtpDaten t on t.Atp_Id = a.Art_AtpId ");
const QString ArtikelSelect = ArtikelSpalten + ArtikelVon;

ArtKnoten knoten(const DbRow &r)
{
    return ArtKnoten{r.at(0).toInt(), r.at(1).toInt(), r.at(2).toString(), r.at(3).toString(), r.at(4)};
}

} // namespace

// The condition needs the article table under the alias a. A choice of 7 gives "a.Art_KonId = ?"
// with 7 as parameter; any negative number counts as without supplier.
KonFilterSql konFilterSql(int konFilter)
{
    if (konFilter == 0)
        return {};
    if (konFilter < 0)
        return {QStringLiteral("a.Art_KonId is null"), {}};
    return {QStringLiteral("a.Art_KonId = ?"), {konFilter}};
}

QString artKnotenText(ArtAnzeige anzeige, const QString &bezeichnung, const QString &techBez)
{
    switch (anzeige) {
    case ArtAnzeige::Bezeichnung:
        return bezeichnung;
    case ArtAnzeige::Nummer:
        return techBez;
    case ArtAnzeige::Kombiniert:
        break;
    }
    return bezeichnung + QStringLiteral(" [") + techBez + u']';
}

QList<ArtKategorie> ArticleTreeData::kategorien()
{
    QList<ArtKategorie> result;
    // A null parent becomes -1, since toInt alone would turn it into 0.
    for (const DbRow &r : m_db.rows("select Lka_Id, Lka_ParentId, Lka_Bezeichnung from LkaDaten"))
        result << ArtKategorie{r.at(0).toInt(), r.at(1).isNull() ? -1 : r.at(1).toInt(), r.at(2).toString()};
    return result;
}

QSet<int> ArticleTreeData::kategorienMitArtikeln(int konFilter)
{
    // One look-up through the category index per category: the categories stay few while the
    // register grows, and a count per category would read every article. Without a supplier
    // the index is walked in its order, so that the look-up stops at the category's first
    // article instead of gathering all of them first; with one, the engine combines the
    // category's and the supplier's index, which a walk in order would only slow down.
    const KonFilterSql filter = konFilterSql(konFilter);
    QString sql = QStringLiteral("select l.Lka_Id from LkaDaten l "
                                 "where exists (select a.Art_Id from ArtDaten a where a.Art_LkaId = l.Lka_Id");
    if (filter.condition.isEmpty())
        sql += QStringLiteral(" order by a.Art_LkaId)");
    else
        sql += QStringLiteral(" and ") + filter.condition + u')';
    QSet<int> result;
    for (const DbRow &r : m_db.rows(sql, filter.params))
        result.insert(r.at(0).toInt());
    return result;
}

QList<ArtKnoten> ArticleTreeData::artikelDerKategorie(int lkaId, int konFilter)
{
    const KonFilterSql filter = konFilterSql(konFilter);
    QString sql = ArtikelSpalten + QStringLiteral(", (") + TDBArt::verwendetSql() + u')' + ArtikelVon
                  + QStringLiteral("where a.Art_LkaId = ?");
    if (!filter.condition.isEmpty())
        sql += QStringLiteral(" and ") + filter.condition;
    QList<ArtKnoten> result;
    // The category's mark stands before the supplier's, so its value comes first; this relies on
    // verwendetSql bringing no marks of its own.
    for (const DbRow &r : m_db.rows(sql, QVariantList{lkaId} + filter.params)) {
        ArtKnoten a = knoten(r);
        a.verwendet = r.at(5).toBool();
        result << a;
    }
    return result;
}

QList<ArtKnoten> ArticleTreeData::artikel(const QList<int> &artIds)
{
    QList<ArtKnoten> result;
    // The rows come in the server's order, portion by portion, and an id without article yields
    // nothing, so match them by artId; verwendet stays false.
    forIdPortions(artIds, [&](const QString &marks, const QVariantList &params) {
        for (const DbRow &r : m_db.rows(ArtikelSelect + QStringLiteral("where a.Art_Id in (") + marks + u')', params))
            result << knoten(r);
    });
    return result;
}

QList<LieferantEintrag> ArticleTreeData::lieferantenAuswahl()
{
    QList<LieferantEintrag> result{{QStringLiteral("* Alle Lieferanten"), 0}};
    // Each company's first article answers, found by walking the supplier index in its order:
    // a plain look-up would gather every article of the company first.
    for (const DbRow &r : m_db.rows("select k.Kon_Firma, k.Kon_Id from KonDaten k "
                                    "where exists (select a.Art_Id from ArtDaten a where a.Art_KonId = k.Kon_Id order by a.Art_KonId) "
                                    "order by k.Kon_Firma"))
        result << LieferantEintrag{r.at(0).toString(), r.at(1).toInt()};
    // Like the 0 of the first entry, -1 is a choice that konFilterSql understands.
    result << LieferantEintrag{QStringLiteral("* ohne Lieferantenangabe"), -1};
    return result;
}

QStringList ArticleTreeData::einheiten(const QStringList &vorgabe)
{
    QStringList result = vorgabe;
    // The length test drops null and empty units. contains is case-sensitive, so "kg" and "Kg"
    // both stay, though the sort below ranks them as equal.
    for (const DbRow &r :
         m_db.rows("select Art_Einheit from ArtDaten where char_length(Art_Einheit) > ? group by Art_Einheit", {0}))
        if (!result.contains(r.at(0).toString()))
            result << r.at(0).toString();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(result.begin(), result.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return result;
}

ArtLagerstand ArticleTreeData::lagerstand(int artId)
{
    // Of several stock rows the one with the lowest Lag_Id answers.
    const auto lag = m_db.row("select first 1 Lag_Id, Lag_Bestand from LagDaten where Lag_ArtId = ? order by Lag_Id",
                              {artId});
    if (!lag)
        return {};
    ArtLagerstand result{true, lag->at(0).toInt(), lag->at(1).toDouble(), {}};
    result.lagerort = m_db.value("select LAGERORT from LAO_TXT where LAGID = ?", {result.lagId}).toString();
    return result;
}

bool ArticleTreeData::schonVergeben(int artId, const QString &text, bool nummer)
{
    const QString sql = nummer ? QStringLiteral("select first 1 1 from ArtDaten where Art_TechBez = ? and Art_Id <> ?")
                               : QStringLiteral("select first 1 1 from ArtDaten where Art_Bezeichnung = ? and Art_Id <> ?");
    // A found row yields the constant 1, no row an invalid value; the article's own row is left
    // out so that its unchanged name does not count as taken.
    return m_db.value(sql, {text, artId}).isValid();
}
