/*
 * Writes the article register into an Excel workbook, either as one sheet or as one sheet per
 * article type with its technical data. typen offers the types that have articles, with their
 * counts, and the caller passes the chosen ones to fuellen. Both apply the same supplier filter,
 * so counts and exported rows rest on the same condition. Articles without a type run under the id
 * -1 throughout, standing for a null Art_AtpId.
 */
#include "ArticleExport.h"

#include "ArticleTreeData.h"
#include "Db.h"
#include "XlsxWriter.h"

#include <QHash>
#include <QSet>

namespace {

const QString OhneTyp = QStringLiteral(" *ohne Typ");
// The number of exported columns in ArtikelSql. It is also the index of Art_AtpId, which is
// selected behind them for sorting out types and is cut off before writing; a new export column
// must go before it and raise this number.
constexpr int DatenSpalten = 16;

// The first 16 columns must keep the order of kopfzeile, as headings and values are matched by
// position only.
const QString ArtikelSql = QStringLiteral(
    "select a.Art_Id, l.Lka_Bezeichnung, t.Atp_Bezeichnung, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, "
    "a.Art_Einheit, a.Art_StkEinheit, a.Art_PreisEinheit, a.Art_Preis, a.Art_LZeit, a.Art_Bemerkung, "
    "k.Kon_Firma, k.Kon_Strasse, k.Kon_Plz, k.Kon_Ort, a.Art_AtpId "
    "from ArtDaten a left outer join LkaDaten l on a.Art_LkaId = l.Lka_Id "
    "left outer join AtpDaten t on a.Art_AtpId = t.Atp_Id "
    "left outer join KonDaten k on a.Art_KonId = k.Kon_Id");
// Kept apart from the select because mitFilter puts the where clause between the two.
const QString Reihenfolge = QStringLiteral(" order by l.Lka_Bezeichnung, a.Art_Bezeichnung");

// Accepts ASCII digits and letters and the German umlauts; a space or an "ß" is not among them.
bool erlaubt(QChar c)
{
    static const QString umlaute = QStringLiteral("ÄäÖöÜü");
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || umlaute.contains(c);
}

// The own condition stands before the filter's, so callers must pass its parameters first; with
// neither, no where clause is added.
QString mitFilter(QString sql, const QString &bedingung, const KonFilterSql &filter)
{
    QStringList teile;
    if (!bedingung.isEmpty())
        teile << bedingung;
    if (!filter.condition.isEmpty())
        teile << filter.condition;
    if (!teile.isEmpty())
        sql += QStringLiteral(" where ") + teile.join(QStringLiteral(" and "));
    return sql;
}

} // namespace

QStringList ArticleExport::kopfzeile()
{
    return {"ID",
            "ARTIKELGRUPPE",
            "ARTIKELTYP",
            "ARTIKELBEZEICHNUNG",
            "TECHNISCHE BEZEICHNUNG",
            "BESTELLNUMMER",
            "EINHEIT",
            "STUECK PRO EINHEIT",
            "PREIS PRO EINHEIT",
            "PREIS",
            "LIEFERZEIT IN TAGE",
            "BEMERKUNGEN",
            "LIEFERANT FIRMA",
            "LIEFERANT STRASSER",
            "LIEFERANT PLZ",
            "LIEFERANT ORT"};
}

QList<ExportTyp> ArticleExport::typen(int konFilter)
{
    const KonFilterSql filter = konFilterSql(konFilter);
    // The filter condition names the article table by the alias a, so both statements below have
    // to use that alias.
    const QString und = filter.condition.isEmpty() ? QString() : QStringLiteral(" and ") + filter.condition;
    QList<ExportTyp> result;
    const int ohne =
        m_db.value("select count(*) from ArtDaten a where a.Art_AtpId is null" + und, filter.params).toInt();
    if (ohne > 0)
        result << ExportTyp{-1, OhneTyp, ohne};
    // The inner join leaves out types without a matching article.
    for (const DbRow &r : m_db.rows("select t.Atp_Id, t.Atp_Bezeichnung, count(a.Art_Id) from AtpDaten t "
                                    "join ArtDaten a on a.Art_AtpId = t.Atp_Id"
                                        + und + " group by t.Atp_Id, t.Atp_Bezeichnung order by t.Atp_Bezeichnung",
                                    filter.params))
        result << ExportTyp{r.at(0).toInt(), u' ' + r.at(1).toString(), r.at(2).toInt()};
    return result;
}

// Drops the leading space of the display text and replaces each character not allowed: " *ohne
// Typ" becomes "_ohne_Typ". The names already taken are passed on to validSheetName.
QString ArticleExport::blattName(const QString &typText, const QStringList &vergeben)
{
    QString name = typText.size() > 1 && typText.startsWith(u' ') ? typText.mid(1) : typText;
    for (QChar &c : name)
        if (!erlaubt(c))
            c = u'_';
    return XlsxWriter::validSheetName(name, vergeben);
}

void ArticleExport::fuellen(XlsxWriter &book, const QList<ExportTyp> &gewaehlt, bool mitTechDaten, int konFilter,
                            const std::function<void(int artikel)> &gelesen)
{
    const KonFilterSql filter = konFilterSql(konFilter);
    const QStringList kopfTexte = kopfzeile();
    const QList<QVariant> kopf(kopfTexte.cbegin(), kopfTexte.cend());
    // Without technical data the chosen types share one sheet. All articles that pass the filter
    // are read in a single statement and sorted out by type here, a null type being looked up as
    // -1.
    if (!mitTechDaten) {
        QSet<int> typen;
        for (const ExportTyp &t : gewaehlt)
            typen.insert(t.atpId);
        QList<QVariantList> rows{kopf};
        for (const DbRow &r : m_db.rows(mitFilter(ArtikelSql, {}, filter) + Reihenfolge, filter.params)) {
            const int atpId = r.at(DatenSpalten).isNull() ? -1 : r.at(DatenSpalten).toInt();
            if (typen.contains(atpId))
                rows << r.values().mid(0, DatenSpalten);
        }
        book.addSheet(QStringLiteral("Alle Daten"), rows);
        // The header row is not an article, hence the minus one; the callback may be empty.
        if (gelesen)
            gelesen(int(rows.size()) - 1);
        return;
    }
    // Starts with the sheets the book already has and grows with each type, so that a new name is
    // checked against both.
    QStringList vergeben = book.sheetNames();
    for (const ExportTyp &typ : gewaehlt) {
        QList<QVariantList> rows;
        QVariantList kopfMitTd = kopf;
        // An empty column separates the article data from the technical data; the rows below
        // insert the same gap.
        kopfMitTd << QVariant();
        QList<int> tedIds;
        if (typ.atpId > 0)
            for (const DbRow &r : m_db.rows("select d.Ted_Id, d.Ted_Bezeichnung, d.Ted_Einheit from AtlDaten l "
                                            "join TedDaten d on d.Ted_Id = l.Atl_TedId where l.Atl_AtpId = ? "
                                            "order by l.Atl_GPos",
                                            {typ.atpId})) {
                // The order of tedIds fixes the order of the technical columns, in the heading as
                // well as in the rows.
                tedIds << r.at(0).toInt();
                const QString einheit = r.at(2).toString();
                kopfMitTd << QStringLiteral("TD ") + r.at(1).toString()
                                 + (einheit.isEmpty() ? QString() : QStringLiteral(" [") + einheit + u']');
            }
        // A type without technical fields gets the plain heading, without the empty column.
        rows << (tedIds.isEmpty() ? kopf : kopfMitTd);
        // Every value of the type's articles in one statement, looked up per row below.
        QHash<QPair<int, int>, QVariant> werte;
        if (!tedIds.isEmpty()) {
            // "+ 0" makes the server start from the type's articles, not walk every value.
            QString sql = QStringLiteral("select d.Ard_ArtId, d.Ard_TedId, d.Ard_TechDat from ArtDaten a "
                                         "join ArdDaten d on d.Ard_ArtId = a.Art_Id + 0 where a.Art_AtpId = ?");
            if (!filter.condition.isEmpty())
                sql += QStringLiteral(" and ") + filter.condition;
            // The type id comes first because its placeholder stands before those of the filter.
            for (const DbRow &r : m_db.rows(sql, QVariantList{typ.atpId} + filter.params))
                werte.insert({r.at(0).toInt(), r.at(1).toInt()}, r.at(2));
        }
        const QString bedingung = typ.atpId > 0 ? QStringLiteral("a.Art_AtpId = ?") : QStringLiteral("a.Art_AtpId is null");
        const QVariantList params = typ.atpId > 0 ? QVariantList{typ.atpId} + filter.params : filter.params;
        for (const DbRow &r : m_db.rows(mitFilter(ArtikelSql, bedingung, filter) + Reihenfolge, params)) {
            QVariantList zeile = r.values().mid(0, DatenSpalten);
            if (!tedIds.isEmpty()) {
                zeile << QVariant();
                const int artId = r.at(0).toInt();
                // A field for which the article has no value yields an empty cell, so the later
                // values stay under their headings.
                for (const int tedId : tedIds)
                    zeile << werte.value({artId, tedId});
            }
            rows << zeile;
        }
        const QString name = blattName(typ.text, vergeben);
        vergeben << name;
        book.addSheet(name, rows);
        if (gelesen)
            gelesen(int(rows.size()) - 1);
    }
}
