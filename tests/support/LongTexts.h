#pragma once

// The demo site with the largest values its database holds, for the printouts' page checks.
// The columns come from the database's own metadata, so that a new column is covered without
// a change here: every text of a data table filled to its column's declared length (codes and
// numbers a user types, such as order numbers, without a blank), a word of 400 characters
// without a blank in every long text and note, every amount and price at ten digits before
// the comma, every quantity at the largest value the entries accept, every reading at the top
// of a counter's range, the dates of the items at 31.12.9999, an item path five levels deep
// and 300 more companies.

#include "Db.h"
#include "PrintJob.h"
#include "ValueRanges.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace LargestValues {

// Amounts and prices: ten digits before the comma.
constexpr double Betrag = 9999999999.99;
// Readings at the top of a counter's range, a little apart so that a chart still rises; their
// hundredths tell a reading cut after its first decimal from one printed with one decimal.
constexpr qint64 ZaehlerBasis = qint64(ValueRanges::ZaehlerMax) - 1000;

inline QString langesWort()
{
    return QStringLiteral("Ersatzteilbevorratungsvereinbarung").repeated(12).left(400);
}

// The columns of the system area (users, rights, layouts, parameters) are settings, not
// data a printout shows; lists of ids, file names and template names are read as such.
inline bool alsTextFuellen(const QString &tabelle, const QString &spalte)
{
    static const QStringList system{"SYSDATEN", "BENDATEN", "SEGDATEN", "ICODATEN", "IDXDATEN",
                                    "NNJDATEN", "TABDATEN", "TAIDATEN", "PLZDATEN"};
    static const QRegularExpression kennung(QStringLiteral("(_LASIDS|DATEI|_VORLAGE|_UBWMAX|_UBWTAGE)$"));
    return !system.contains(tabelle) && !kennung.match(spalte).hasMatch();
}

// Codes and numbers a user types have no blank to wrap at.
inline bool ohneLeerzeichen(const QString &spalte)
{
    static const QRegularExpression code(QStringLiteral("(NUMMER|NR|KNR|TEL|FAX|NATEL|EMAIL|URL|REFERENZ|PLZ|TECHBEZ)$"));
    return code.match(spalte).hasMatch();
}

// How the texts are filled: narrow Latin words appended to what the demo holds, or the
// widest letters and other scripts in place of it.
enum class Texte { Lang, Breit };

// The words on either side of the fixture's line break and tab, as a printout would show them
// joined when it dropped the break: a reader finds "einsZeile" where the data held "eins⏎Zeile".
inline QStringList verbundeneWorte()
{
    return {QStringLiteral("einsZeile"), QStringLiteral("zweiTab")};
}

// A one-line text of the wide form: an Arabic word at the start, a line break, a tab, Greek
// and CJK, then the widest letters, two blanks at either end.
inline QString gemischterText(int laenge)
{
    const QString anfang = QStringLiteral("  \u0645\u0636\u062E\u0629 Zeile eins\nZeile zwei\tTab \u03A9\u03BC\u03AD\u03B3\u03B1 "
                                          "\u6F22\u5B57 ");
    return (anfang + QStringLiteral("WMÄÖÜ ").repeated(laenge / 6 + 1)).left(laenge - 2) + QStringLiteral("  ");
}

inline QString breiterText(const QString &spalte, int laenge)
{
    const QString text = ohneLeerzeichen(spalte) ? QStringLiteral("WMÄÖÜ").repeated(laenge / 5 + 1)
                                                       : QStringLiteral("WMWÄÖÜ MWM ").repeated(laenge / 11 + 1);
    return text.left(laenge);
}

inline QString fuellText(const QString &spalte, int laenge)
{
    const QString text = ohneLeerzeichen(spalte)
                             ? QStringLiteral("-4711-0815-WX").repeated(laenge / 13 + 1)
                             : QStringLiteral(" Wartungsvertrag Lüftungsanlage Kältemaschine Druckbehälter")
                                   .repeated(laenge / 59 + 1);
    return text.left(laenge);
}

struct Spalte
{
    QString tabelle;
    QString name;
    int typ = 0;
    int laenge = 0;
};

inline QList<Spalte> spalten(Db &db)
{
    QList<Spalte> result;
    for (const DbRow &r : db.rows("select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, "
                                  "coalesce(f.RDB$CHARACTER_LENGTH, 0), coalesce(f.RDB$FIELD_SUB_TYPE, 0) "
                                  "from RDB$RELATION_FIELDS rf "
                                  "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                  "join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
                                  "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 and r.RDB$VIEW_BLR is null "
                                  "order by 1, 2")) {
        const int typ = r.at(2).toInt();
        // Blobs of binary content (pictures) are no text.
        if (typ == 261 && r.at(4).toInt() != 1)
            continue;
        result << Spalte{r.at(0).toString(), r.at(1).toString(), typ, r.at(3).toInt()};
    }
    return result;
}

// Every text of the data tables at its column's declared length; notes with a long text
// ending in a word without blank.
inline void texteFuellen(Db &db, const QList<Spalte> &alle)
{
    for (const Spalte &s : alle) {
        if (!alsTextFuellen(s.tabelle, s.name))
            continue;
        if (s.typ == 37 && s.laenge > 0)
            db.exec(QStringLiteral("update %1 set %2 = substring(%2 || cast(? as varchar(%3)) from 1 for %3) "
                                   "where %2 is not null and %2 <> ''")
                        .arg(s.tabelle, s.name)
                        .arg(s.laenge),
                    {fuellText(s.name, s.laenge)});
        else if (s.typ == 261)
            db.exec(QStringLiteral("update %1 set %2 = %2 || cast(? as blob sub_type text) where %2 is not null")
                        .arg(s.tabelle, s.name),
                    {fuellText(s.name, 600) + QLatin1Char(' ') + langesWort()});
    }
}

// Amounts and prices at ten digits, quantities at the largest the entries accept, readings
// at the top of the counters' range. Zeros stay: they mean "none" to many printouts.
inline void zahlenFuellen(Db &db, const QList<Spalte> &alle)
{
    static const QRegularExpression betrag(QStringLiteral("(KOSTEN|PREIS|PREISEINHEIT|BESTELLWERT|ANSATZ)$"));
    static const QRegularExpression menge(QStringLiteral("(ANZAHL|BESTAND|GELIEFERT|ANZEIN|ANZAUS|_LAGER|RESERVIERT)$"));
    static const QRegularExpression ablesung(QStringLiteral("^(ZWN_ZAEHLER|ZWA_ZAEHLER|WAL_ZAEHLERSTAND)$"));
    for (const Spalte &s : alle) {
        if (s.typ != 27 || !alsTextFuellen(s.tabelle, s.name))
            continue;
        const QString name = s.name.toUpper();
        if (ablesung.match(name).hasMatch())
            db.exec(QStringLiteral("update %1 set %2 = ? + mod(cast(%2 as bigint), 1000) where %2 is not null").arg(s.tabelle, s.name),
                    {double(ZaehlerBasis) + 0.07});
        else if (betrag.match(name).hasMatch())
            db.exec(QStringLiteral("update %1 set %2 = ? where %2 <> 0").arg(s.tabelle, s.name), {Betrag});
        else if (menge.match(name).hasMatch())
            db.exec(QStringLiteral("update %1 set %2 = ? where %2 <> 0").arg(s.tabelle, s.name), {ValueRanges::MengeMax});
    }
}

// Every text in its wide form: one-line texts long enough for it mixed (see above), the
// others and codes the widest letters at their length; notes lines that begin with a number
// and an Arabic word, wide words and a word of 400 wide letters.
inline void breiteTexte(Db &db, const QList<Spalte> &alle)
{
    const QString notiz = QStringLiteral("12. \u0645\u0636\u062E\u0629 Pumpe\n") + breiterText(QString(), 600)
                          + QLatin1Char(' ') + QStringLiteral("WMÄÖÜ").repeated(80);
    // Texts a unique index keeps apart end in a number written in the same letters.
    QSet<QString> eindeutig;
    for (const DbRow &r : db.rows("select trim(i.RDB$RELATION_NAME) || '.' || trim(s.RDB$FIELD_NAME) from RDB$INDICES i "
                                  "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME where i.RDB$UNIQUE_FLAG = 1"))
        eindeutig << r.at(0).toString();
    const auto nummer = [](int n) {
        QString ziffern;
        for (int stelle = 0; stelle < 6; ++stelle, n /= 5)
            ziffern.prepend(QStringLiteral("WMÄÖÜ").at(n % 5));
        return ziffern;
    };
    for (const Spalte &s : alle) {
        if (!alsTextFuellen(s.tabelle, s.name))
            continue;
        const QString text = s.laenge >= 40 && !ohneLeerzeichen(s.name) ? gemischterText(s.laenge) : breiterText(s.name, s.laenge);
        if (s.typ == 37 && s.laenge > 0 && eindeutig.contains(s.tabelle + u'.' + s.name)) {
            int n = 0;
            for (const DbRow &r : db.rows(QStringLiteral("select distinct %2 from %1 where %2 is not null and %2 <> ''").arg(s.tabelle, s.name)))
                db.exec(QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(s.tabelle, s.name),
                        {text.left(s.laenge - 6) + nummer(n++), r.at(0)});
        } else if (s.typ == 37 && s.laenge > 0)
            db.exec(QStringLiteral("update %1 set %2 = cast(? as varchar(%3)) where %2 is not null and %2 <> ''")
                        .arg(s.tabelle, s.name)
                        .arg(s.laenge),
                    {text});
        else if (s.typ == 261)
            db.exec(QStringLiteral("update %1 set %2 = cast(? as blob sub_type text) where %2 is not null").arg(s.tabelle, s.name),
                    {notiz});
    }
}

// A branch of five levels under the first item below the root.
inline void pfadFuenfEbenen(Db &db)
{
    int parent = db.value("select first 1 Agr_Id from AgrDaten where Agr_ParentId = "
                          "(select first 1 Agr_Id from AgrDaten where Agr_ParentId = -1 order by Agr_Id) order by Agr_Id")
                     .toInt();
    for (int ebene = 1; ebene <= 5; ++ebene) {
        const int id = db.value("select gen_id(GEN_AGR_ID, 1) from RDB$DATABASE").toInt();
        db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr) values (?, ?, ?, ?)",
                {id, parent, fuellText("AGR_BEZEICHNUNG", 120), fuellText("AGR_BENADR", 80).replace(' ', '-')});
        parent = id;
    }
}

// 300 more companies, each a copy of the first with its contact persons' first one.
inline void dreihundertFirmen(Db &db)
{
    const int vorlage = db.value("select min(Kon_Id) from KonDaten").toInt();
    for (int n = 1; n <= 300; ++n) {
        const int id = db.value("select gen_id(GEN_KON_ID, 1) from RDB$DATABASE").toInt();
        db.exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_Zusatz, Kon_Strasse, Kon_Plz, Kon_Ort, Kon_Tel, Kon_EMail) "
                "select ?, substring(? || Kon_Firma from 1 for 120), Kon_Zusatz, Kon_Strasse, Kon_Plz, Kon_Ort, Kon_Tel, "
                "Kon_EMail from KonDaten where Kon_Id = ?",
                {id, QStringLiteral("%1 ").arg(n, 3, 10, QLatin1Char('0')), vorlage});
    }
}

// The amounts and readings the fixture wrote, as the printouts write them.
inline QStringList geschriebeneWerte(Db &db)
{
    QStringList werte{printAmount(Betrag), printAmount(ValueRanges::MengeMax), printQuantity(ValueRanges::MengeMax)};
    for (const DbRow &r : db.rows("select distinct Zwn_Zaehler from ZwnDaten where Zwn_Zaehler is not null"))
        werte << printAmount(r.at(0));
    return werte;
}

} // namespace LargestValues

// Fills the demo site with the largest values (see above) and returns the amounts and
// readings written, as printed.
inline QStringList fillWithLargestValues(Db &db, LargestValues::Texte texte = LargestValues::Texte::Lang)
{
    using namespace LargestValues;
    const QList<Spalte> alle = spalten(db);
    pfadFuenfEbenen(db);
    dreihundertFirmen(db);
    if (texte == Texte::Breit)
        breiteTexte(db, alle);
    else
        texteFuellen(db, alle);
    zahlenFuellen(db, alle);
    const QDate letzterTag(9999, 12, 31);
    db.exec("update AgrDaten set Agr_IbsDatum = ?, Agr_ErsDatum = ? where Agr_IbsDatum is not null", {letzterTag, letzterTag});
    return geschriebeneWerte(db);
}

// The demo site with texts taller than their room: every long text (blob texts and texts of
// 250 characters and more) of a data table holds one short line per line, each
// line a mark of its text and its number ("T12Z007"), 120 lines in a blob, as many as the
// column holds in the others; the first instruction of every instruction list is empty and the
// second null, beside full ones; and a path of 100 levels below the first item under the root,
// each with a code of its level and a name at its column's length.
namespace TallTexts {

constexpr int BlobZeilen = 120;
constexpr int PfadEbenen = 100;

inline QString marke(int text, int zeile)
{
    return QStringLiteral("T%1Z%2").arg(text).arg(zeile, 3, 10, QLatin1Char('0'));
}

// The code of the item at `ebene` of the path: whole, it ends in "-ENDE".
inline QString pfadCode(int ebene)
{
    return QStringLiteral("PFAD-E%1-MSR-ENDE").arg(ebene, 3, 10, QLatin1Char('0'));
}

struct Fixture
{
    // The number of lines of each text, by its number in the marks.
    QHash<int, int> zeilen;
    QStringList pfadCodes;
};

inline QString einSpaltenSchluessel(Db &db, const QString &tabelle)
{
    const DbRows keys = db.rows("select trim(s.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS c "
                                "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                                "where c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' and trim(c.RDB$RELATION_NAME) = ?",
                                {tabelle});
    return keys.size() == 1 ? keys.first().at(0).toString() : QString();
}

inline Fixture fill(Db &db)
{
    using namespace LargestValues;
    Fixture f;
    int nummer = 0;
    for (const Spalte &s : spalten(db)) {
        const bool blob = s.typ == 261;
        const bool lang = s.typ == 37 && s.laenge >= 250;
        if (!(blob || lang) || !alsTextFuellen(s.tabelle, s.name) || ohneLeerzeichen(s.name))
            continue;
        const QString schluessel = einSpaltenSchluessel(db, s.tabelle);
        if (schluessel.isEmpty())
            continue;
        const DbRows rows = db.rows(QStringLiteral("select %1 from %2 order by %1").arg(schluessel, s.tabelle));
        for (const DbRow &r : rows) {
            ++nummer;
            QStringList text;
            for (int z = 1; z <= (blob ? BlobZeilen : 999); ++z) {
                if (!blob && (text.join(u'\n').size() + 1 + marke(nummer, z).size()) > s.laenge)
                    break;
                text << marke(nummer, z);
            }
            f.zeilen.insert(nummer, int(text.size()));
            db.exec(QStringLiteral("update %1 set %2 = ? where %3 = ?").arg(s.tabelle, s.name, schluessel),
                    {text.join(u'\n'), r.at(0)});
        }
    }
    // An instruction cleared by a user and one written empty by another program.
    for (const auto &[tabelle, spalte] : {std::pair{"WaaDaten", "Waa_Bezeichnung"}, std::pair{"WlaDaten", "Wla_Bezeichnung"},
                                          std::pair{"WfdDaten", "Wfd_Bezeichnung"}, std::pair{"SaaDaten", "Saa_Bezeichnung"}}) {
        const QString schluessel = einSpaltenSchluessel(db, QString::fromLatin1(tabelle).toUpper());
        const DbRows rows = db.rows(QStringLiteral("select first 2 %1 from %2 order by %1").arg(schluessel, tabelle));
        for (qsizetype i = 0; i < rows.size(); ++i)
            db.exec(QStringLiteral("update %1 set %2 = %3 where %4 = ?").arg(tabelle, spalte, i == 0 ? "''" : "null", schluessel),
                    {rows[i].at(0)});
    }
    int parent = db.value("select first 1 Agr_Id from AgrDaten where Agr_ParentId = "
                          "(select first 1 Agr_Id from AgrDaten where Agr_ParentId = -1 order by Agr_Id) order by Agr_Id")
                     .toInt();
    for (int ebene = 1; ebene <= PfadEbenen; ++ebene) {
        const int id = db.value("select gen_id(GEN_AGR_ID, 1) from RDB$DATABASE").toInt();
        const QString name = (QStringLiteral("Ebene %1 ").arg(ebene) + fuellText("AGR_BEZEICHNUNG", 120)).left(120);
        db.exec("insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr) values (?, ?, ?, ?)",
                {id, parent, name, pfadCode(ebene)});
        f.pfadCodes << pfadCode(ebene);
        parent = id;
    }
    return f;
}

} // namespace TallTexts
