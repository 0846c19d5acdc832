/*
 * Decides whether a number lies in the range of its field or column and words the refusal for the
 * user. A ValueRange comes from a small factory function or, by column name, from the table in
 * spalten(); contains() makes the decision that refusal(), typedRefusal() and restRefusal() build
 * on. gespeichert() and gezaehlt() hold stored values to the column ranges, one in memory, the
 * other as SQL text with bound parameters. lese() turns typed text into a number but checks no
 * range.
 */
#include "ValueRanges.h"

#include "NumberFormat.h"
#include "VarGlobal.h"

#include <QHash>

#include <cmath>
#include <limits>

bool ValueRange::contains(double wert) const
{
    // NaN compares false with everything and would pass the check against max, so finiteness is
    // tested as well.
    if (!std::isfinite(wert) || wert > max)
        return false;
    if (stellen == 0 && wert != std::trunc(wert))
        return false;
    if (!ueberMin)
        return wert >= min;
    // Counts the distance above min in units of the last decimal shown. With min 0 and two
    // decimals, 0.004 gives round(0.4) = 0 and is refused, 0.006 gives 1 and is taken. A value
    // below min never gives a count above 0.
    const double skala = std::pow(10.0, stellen);
    return std::round((wert - min) * skala) > 0;
}

namespace {

// The range as the field takes it: whole numbers, or values with the decimals it shows.
QString erlaubt(const ValueRange &r)
{
    const QString bereich = r.ueberMin ? QStringLiteral("größer als %1 und höchstens %2") : QStringLiteral("von %1 bis %2");
    const QString werte = r.stellen == 0   ? QStringLiteral("Erlaubt sind ganze Zahlen ")
                          : r.stellen == 1 ? QStringLiteral("Erlaubt sind Werte mit einer Nachkommastelle ")
                                           : QStringLiteral("Erlaubt sind Werte mit bis zu %1 Nachkommastellen ").arg(r.stellen);
    return werte + bereich.arg(formatZahl(r.min), formatZahl(r.max)) + u'.';
}

QString nichtZulaessig(const ValueRange &r, double wert)
{
    return QStringLiteral("Der Wert %1 im Feld <%2> ist nicht zulässig. ").arg(formatZahl(wert), r.feld) + erlaubt(r);
}

} // namespace

QString ValueRange::refusal(double wert) const
{
    if (contains(wert))
        return {};
    // "nan" and "inf" are no words of the user's.
    if (!std::isfinite(wert))
        return QStringLiteral("Im Feld <%1> steht keine gültige Zahl. ").arg(feld) + erlaubt(*this);
    return nichtZulaessig(*this, wert);
}

QString ValueRange::typedRefusal(double wert) const
{
    if (QString text = refusal(wert); !text.isEmpty())
        return text;
    // A few units of the double's last place: "2,55" is held as 2.5499999999999998.
    const double skaliert = wert * std::pow(10.0, stellen);
    // The tolerance grows with the scaled value, as the rounding error of a double does. 2.55
    // scales to about 255 and may be off by roughly 9e-13; 2.555 scales to about 255.5, half a
    // unit from a whole number, and is refused.
    const double genauigkeit = 16 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::abs(skaliert));
    if (std::abs(skaliert - std::round(skaliert)) > genauigkeit)
        return nichtZulaessig(*this, wert);
    return {};
}

namespace ValueRanges {

ValueRange zaehlerstand(const QString &feld)
{
    // Keeps the default of two decimals: a reading of 12.5 passes here, while zaehler() below
    // takes whole numbers only.
    return {feld, 0, ZaehlerMax};
}

ValueRange zaehlerDelta(const QString &feld)
{
    return {feld, -ZaehlerMax, ZaehlerMax};
}

ValueRange menge(const QString &feld)
{
    return {feld, 0, MengeMax, true};
}

ValueRange bestellmenge(const QString &feld)
{
    return {feld, 0, MengeMax, true, BestellStellen};
}

ValueRange bestellmengeOderKeine(const QString &feld)
{
    // With 0 allowed, contains() compares with min directly and lets 0.0000001 through;
    // typedRefusal() refuses it for its seventh decimal.
    return {feld, 0, MengeMax, false, BestellStellen};
}

ValueRange bestand(const QString &feld)
{
    return {feld, 0, MengeMax};
}

ValueRange betrag(const QString &feld)
{
    return {feld, 0, MengeMax};
}

ValueRange tage(const QString &feld)
{
    return {feld, 0, TageMax, false, 0};
}

ValueRange ausfuehrungsTage()
{
    return {QStringLiteral("Vorgabe Ausführungsüberw."), 1, TageMax, false, 0};
}

ValueRange blattSpalte(const QString &feld)
{
    return {feld, 1, BlattSpaltenMax, false, 0};
}

ValueRange spaltenbreite(const QString &feld)
{
    return {feld, 0, 1000, false, 0};
}

ValueRange jahr(const QString &feld)
{
    return {feld, 1, 9999, false, 0};
}

ValueRange kopien()
{
    return {QStringLiteral("Anzahl Kopien"), 1, KopienMax, false, 0};
}

namespace {

ValueRange zaehler(const QString &feld)
{
    return {feld, 0, ZaehlerMax, false, 0};
}

ValueRange code(const QString &feld, double min, double max)
{
    return {feld, min, max, false, 0};
}

// Every column a person enters a number into, by its upper-case name.
const QHash<QString, ValueRange> &spalten()
{
    // Built on the first call and only read afterwards. Keys must be in upper case, because QHash
    // compares exactly and ofColumn() converts the name it is given. A second insert under the
    // same key would silently replace the first.
    static const QHash<QString, ValueRange> tabelle = [] {
        QHash<QString, ValueRange> t;
        // Both prefixes share these five endings, so WAT_INTVSTD and SAT_INTVSTD get equal ranges:
        // whole counter values for STD, days up to 36500 for ZEIT.
        for (const QString &prefix : {QStringLiteral("WAT"), QStringLiteral("SAT")}) {
            t.insert(prefix + "_INTVSTD", zaehler(QStringLiteral("Intervall")));
            t.insert(prefix + "_VWZSTD", zaehler(QStringLiteral("Vorwarnzeit")));
            t.insert(prefix + "_INTVZEIT", tage(QStringLiteral("Intervall")));
            t.insert(prefix + "_VWZZEIT", tage(QStringLiteral("Vorwarnzeit")));
            t.insert(prefix + "_INTVTYP", code(QStringLiteral("Intervalltyp"), 0, 3));
        }
        t.insert("WAT_UBWTAGE", tage(QStringLiteral("Max. Tage")));
        t.insert("WAT_LWARTSTD", zaehler(QStringLiteral("Letzte Wartung")));
        t.insert("WAT_NWARTSTD", zaehler(QStringLiteral("Nächste Wartung")));
        t.insert("WAT_INTSTD", betrag(QStringLiteral("Stunden Intern")));
        t.insert("WAT_EXTKOSTEN", betrag(QStringLiteral("Kosten Extern")));

        t.insert("WAL_ZAEHLERSTAND", zaehlerstand());
        t.insert("WAL_SOLLZAEHLER", zaehler(QStringLiteral("Zählerstand")));
        t.insert("WAL_FBINTSTD", betrag(QStringLiteral("Stunden")));
        t.insert("WAL_PLANSTD", betrag(QStringLiteral("Plan-Stunden")));
        t.insert("WAL_FBINTKOSTEN", betrag(QStringLiteral("Interne Kosten")));
        t.insert("WAL_FBERSKOSTEN", betrag(QStringLiteral("Ersatzteilkosten")));
        t.insert("WAL_FBEXTKOSTEN", betrag(QStringLiteral("Externe Kosten")));
        t.insert("WAL_FBSONKOSTEN", betrag(QStringLiteral("Sonstige Kosten")));
        t.insert("WAL_FBTOTKOSTEN", betrag(QStringLiteral("Totale Kosten")));
        t.insert("WAL_PLANINTKOSTEN", betrag(QStringLiteral("Plan interne Kosten")));
        t.insert("WAL_PLANEXTKOSTEN", betrag(QStringLiteral("Plan externe Kosten")));
        t.insert("WAL_PLANERSKOSTEN", betrag(QStringLiteral("Plan Ersatzteilkosten")));
        t.insert("WAL_PLANTOTKOSTEN", betrag(QStringLiteral("Plan totale Kosten")));

        t.insert("ZWN_ZAEHLER", zaehlerstand(QStringLiteral("Absolutwert")));
        t.insert("ZWA_ZAEHLER", zaehlerstand(QStringLiteral("Absolutwert")));
        t.insert("ZWN_DELTA", zaehlerDelta());
        t.insert("ZWA_DELTA", zaehlerDelta());
        t.insert("AGR_ZFAKTOR", betrag(QStringLiteral("Zählerfaktor")));
        t.insert("AGR_LDAUER", betrag(QStringLiteral("Lebensdauer")));
        // A credit is booked as a negative purchase price.
        t.insert("AGR_PREIS", ValueRange{QStringLiteral("Beschaffungspreis"), -MengeMax, MengeMax});

        t.insert("ART_PREIS", betrag(QStringLiteral("Preis")));
        t.insert("ART_PREISEINHEIT", betrag(QStringLiteral("Preis pro Einheit")));
        t.insert("ART_STKEINHEIT", zaehler(QStringLiteral("Lieferung")));
        t.insert("WER_ANZAHL", bestand(QStringLiteral("Anzahl")));
        t.insert("ARL_ANZAHL", bestand(QStringLiteral("Anzahl")));
        // Parts given back are listed with a negative quantity.
        t.insert("ERS_ANZAHL", ValueRange{QStringLiteral("Anzahl"), -MengeMax, MengeMax});
        t.insert("ERS_PREIS", betrag(QStringLiteral("Preis")));
        t.insert("ERS_LAGER", bestand(QStringLiteral("Ab Lager")));
        t.insert("ERS_RESERVIERT", bestand(QStringLiteral("Reserviert")));
        // Work orders may take more than a location holds: a stock can fall below 0.
        t.insert("LAG_BESTAND", ValueRange{QStringLiteral("Bestand"), -MengeMax, MengeMax});
        t.insert("LAG_MBESTAND", bestand(QStringLiteral("Min. Bestand")));
        t.insert("LAS_BESTAND", ValueRange{QStringLiteral("Bestand"), -MengeMax, MengeMax});
        // A move books the same signed quantity in and out.
        t.insert("LLI_ANZEIN", ValueRange{QStringLiteral("Menge"), -MengeMax, MengeMax});
        t.insert("LLI_ANZAUS", ValueRange{QStringLiteral("Menge"), -MengeMax, MengeMax});
        t.insert("BST_BESTELLWERT", betrag(QStringLiteral("Bestellwert")));
        // The ordered quantity must lie above 0, the delivered one may be 0; both are held to six
        // decimals.
        t.insert("BAT_ANZAHL", bestellmenge());
        t.insert("BAT_GELIEFERT", ValueRange{QStringLiteral("Geliefert"), 0, MengeMax, false, BestellStellen});
        t.insert("BAT_ARTPREIS", betrag(QStringLiteral("Preis")));
        t.insert("BAT_STKEINHEIT", zaehler(QStringLiteral("Stückeinheit")));

        // What the companies delivered, kept per day: a change takes its old amount off.
        t.insert("LSN_PREIS", ValueRange{QStringLiteral("Beschaffungspreis"), -MengeMax, MengeMax});
        t.insert("LSE_PREIS", betrag(QStringLiteral("Preis")));
        t.insert("LSE_ANZAHL", ValueRange{QStringLiteral("Anzahl"), -MengeMax, MengeMax});
        t.insert("LSD_KOSTEN", ValueRange{QStringLiteral("Externe Kosten"), -MengeMax, MengeMax});
        // The same per cost centre: the done orders' amounts, the items' prices, the forecast
        // tasks' hours and costs and the items' prices by service life.
        t.insert("KSK_MATERIAL", ValueRange{QStringLiteral("Ersatzteilkosten"), -MengeMax, MengeMax});
        t.insert("KSK_DIENST", ValueRange{QStringLiteral("Externe Kosten"), -MengeMax, MengeMax});
        t.insert("KSK_INTERN", ValueRange{QStringLiteral("Interne Kosten"), -MengeMax, MengeMax});
        t.insert("KSI_PREIS", ValueRange{QStringLiteral("Beschaffungspreis"), -MengeMax, MengeMax});
        t.insert("KSP_STUNDEN", ValueRange{QStringLiteral("Stunden Intern"), -MengeMax, MengeMax});
        t.insert("KSP_EXTERN", ValueRange{QStringLiteral("Kosten Extern"), -MengeMax, MengeMax});
        t.insert("KSP_TEILE", ValueRange{QStringLiteral("Ersatzteilkosten"), -MengeMax, MengeMax});
        t.insert("KSV_PREIS", ValueRange{QStringLiteral("Beschaffungspreis"), -MengeMax, MengeMax});

        t.insert("STS_ANSATZ", betrag(QStringLiteral("Ansatz pro Std.")));
        t.insert("RND_INTERVALL", tage(QStringLiteral("Intervall")));
        t.insert("MAB_AZEIT", code(QStringLiteral("Arbeitszeit"), 0, 100));
        return t;
    }();
    return tabelle;
}

} // namespace

std::optional<ValueRange> ofColumn(const QString &column)
{
    // Expects the bare column name: with an alias in front nothing is found, which is why
    // gezaehlt() takes it off first.
    const auto it = spalten().constFind(column.toUpper());
    return it == spalten().cend() ? std::nullopt : std::optional<ValueRange>(*it);
}

ValueRange forColumn(const QString &column, double typeMin, double typeMax, bool ganz)
{
    // The column's own range wins whatever the type could hold; typeMin and typeMax count just for
    // columns without an entry.
    if (std::optional<ValueRange> eigen = ofColumn(column))
        return *eigen;
    return {column, typeMin, typeMax, false, ganz ? 0 : 2};
}

QVariant gespeichert(const QString &column, const QVariant &stored)
{
    // A null of a numeric type would convert to 0 without an error and pass for a stored 0.
    if (stored.isNull() || !stored.isValid())
        return {};
    const std::optional<ValueRange> bereich = ofColumn(column);
    if (!bereich)
        return stored;
    bool zahl = false;
    // Text is read with a decimal point whatever the user's format: "12.5" is a number, "12,5" is
    // not and ends as an empty QVariant.
    const double wert = stored.typeId() == QMetaType::QString ? stored.toString().trimmed().toDouble(&zahl)
                                                              : stored.toDouble(&zahl);
    // The variant goes back unchanged, so a text stays a text. -3 is kept for LAG_BESTAND but
    // counts as none for WER_ANZAHL, which starts at 0.
    return zahl && bereich->contains(wert) ? stored : QVariant();
}

QString gezaehlt(const QString &column, QVariantList &params, const QString &expression)
{
    const QString wert = expression.isEmpty() ? column : expression;
    const std::optional<ValueRange> bereich = ofColumn(column.section(QLatin1Char('.'), -1));
    if (!bereich)
        return wert;
    // For w.WAT_INTSTD the bounds 0 and 9999999999999.99 are appended. The place markers are
    // positional, so calls must follow the order of their pieces in the statement, and the
    // expression must hold no marker of its own, as it appears twice. Without an else, other
    // values become null, which sum and avg skip.
    params << bereich->min << bereich->max;
    return "case when " + wert + " between ? and ? then " + wert + " end";
}

std::optional<double> lese(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The user's format has to come first: read with a decimal point, a German "2.500" would
    // become 2.5 instead of 2500. "2.5" is no valid German grouping, so the second attempt reads
    // it as two and a half.
    double wert = FmtSettings.toDouble(t, &ok);
    if (!ok)
        wert = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return wert;
}

QString restRefusal(const ValueRange &bereich, double rest)
{
    if (rest == 0)
        return {};
    // Changes a copy, so the caller's range stays as it is, and starts at 0 even for a range that
    // reaches below it. At two decimals a rest of 0.25 passes and 0.004 is refused; at six
    // decimals 0.004 passes. A negative rest is refused.
    ValueRange ueberNull = bereich;
    ueberNull.min = 0;
    ueberNull.ueberMin = true;
    return ueberNull.refusal(rest);
}

std::optional<qint64> ganzzahlig(double wert)
{
    // NaN would slip through both comparisons below, and converting it to an integer is undefined.
    if (!std::isfinite(wert))
        return std::nullopt;
    // Rounds before the limits are checked: 2147483647.4 still fits, 2147483647.5 goes to the even
    // 2147483648 and gives nothing. nearbyint() follows the current rounding mode, by default
    // halves to even, so 2.5 becomes 2 and 3.5 becomes 4.
    const double ganz = std::nearbyint(wert);
    if (ganz < std::numeric_limits<qint32>::min() || ganz > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint64(ganz);
}

} // namespace ValueRanges
