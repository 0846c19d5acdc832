/*
 * Turns filter settings into SQL conditions, builds and compares the captions of order nodes, and
 * converts view settings to and from lines of text. The functions do no file or database access
 * themselves: they take values or optional lines and return results, with missing lines leading to
 * defaults. Dates in captions go through kurzDatum(), which follows FmtSettings, while sorting
 * uses the dates themselves and not their text.
 */
#include "WalOverviewRules.h"

#include "CaptionOrder.h"
#include "SearchText.h"
#include "VarGlobal.h"

#include <QLocale>

namespace {

const QString Trenner = QStringLiteral(" ¦¦ ");

int signOf(qint64 v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

QVariant msrPattern(const QString &text)
{
    return SearchText::fromStars(text.toUpper());
}

QVariant containsPattern(const QString &text)
{
    return SearchText::contains(text.toUpper());
}

// Each fragment is added together with its value, which keeps the placeholders and params in step.
// Existing entries of params are kept, so a caller can bind values of its own in front.
QString walFilterCondition(const WalFilter &filter, int status, QVariantList &params)
{
    QString sql;
    const QVariant msr = msrPattern(filter.msr);
    if (msr.isValid()) {
        sql += QStringLiteral(" and upper(a.Agr_BenAdr) like ?");
        params << msr;
    }
    // Any status outside 1 to 4, not just 0, selects everything below 4.
    if (status >= 1 && status <= 4) {
        sql += QStringLiteral(" and w.Wal_Status = ?");
        params << status;
    } else {
        sql += QStringLiteral(" and w.Wal_Status < ?");
        params << 4;
    }
    // Both -1 and 0 switch this filter off. The bearbeiter flag decides which column the same id
    // is compared with.
    if (filter.id > 0) {
        sql += filter.bearbeiter ? QStringLiteral(" and w.Wal_MabId = ?") : QStringLiteral(" and a.Agr_GrpId = ?");
        params << filter.id;
    }
    if (filter.wprId > 0) {
        sql += QStringLiteral(" and w.Wal_WprId = ?");
        params << filter.wprId;
    }
    sql += QStringLiteral(" and w.Wal_Herkunft < ?");
    params << 12;
    if (status == 4) {
        // The comparison is not true for a null date, so a done order without an execution date is
        // left out.
        sql += QStringLiteral(" and w.Wal_IstDatum >= ?");
        params << filter.erledigtAb.startOfDay();
    }
    return sql;
}

QString kurzDatum(const QDate &date)
{
    // A branch captions tens of thousands of orders: the format is looked up once per locale.
    static QLocale locale;
    static QString format;
    if (format.isEmpty() || locale != FmtSettings) {
        locale = FmtSettings;
        format = FmtSettings.dateFormat(QLocale::ShortFormat);
        // Without this test a format that already has "yyyy" would have both halves doubled.
        // "dd.MM.yy" becomes "dd.MM.yyyy".
        if (!format.contains(QLatin1String("yyyy")))
            format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    }
    return FmtSettings.toString(date, format);
}

WalAnzSettings WalAnzSettings::parse(const std::optional<QStringList> &lines)
{
    WalAnzSettings s;
    if (!lines)
        return s;
    // Once lines exist, the defaults no longer count: an empty list gives caption order and no
    // parts. The lines "D", "3", "3", "7" give date order and the single part "3", since repeated
    // and unknown codes are skipped.
    s.datumOrder = false;
    s.parts.clear();
    for (const QString &raw : *lines) {
        const QString line = raw.trimmed();
        if (line == QLatin1String("D"))
            s.datumOrder = true;
        else if (line.size() == 1 && line[0] >= QLatin1Char('1') && line[0] <= QLatin1Char('4') && !s.parts.contains(line))
            s.parts << line;
    }
    return s;
}

QStringList WalAnzSettings::lines() const
{
    return (datumOrder ? QStringList{QStringLiteral("D")} : QStringList{}) + parts;
}

QString walKnotenText(const QStringList &parts, const QDate &datum, const QString &benAdr,
                      const QString &bezeichnung, const QString &referenz)
{
    QString text;
    // Builds the caption from left to right. Parts "1" and "3" with 5 March 2024 and "Pumpe" give
    // "05.03.2024 ¦¦ Pumpe" under a day.month.year format.
    for (int i = 0; i < parts.size(); ++i) {
        const QString &code = parts[i];
        if (code == QLatin1String("1")) {
            if (!datum.isValid())
                text = i == 0 ? QStringLiteral("[Datum fehlt]") : text + QStringLiteral(" ¦¦ Datum fehlt ");
            else
                text = i == 0 ? kurzDatum(datum) : text + Trenner + kurzDatum(datum);
            continue;
        }
        const QString wert = code == QLatin1String("2") ? benAdr : code == QLatin1String("3") ? bezeichnung : referenz;
        text = text.isEmpty() ? wert : text + Trenner + wert;
    }
    return text;
}

int vergleicheWalKnoten(int status, bool datumOrder, const WalSortKey &a, const WalSortKey &b)
{
    if (!datumOrder)
        return signOf(compareCaptions(a.text, b.text));
    // An order without date counts as day 0, before every date.
    const qint64 da = a.datum.isValid() ? a.datum.toJulianDay() : 0;
    const qint64 db = b.datum.isValid() ? b.datum.toJulianDay() : 0;
    switch (status) {
    case 1:
        return signOf(da - db);
    case 2:
    case 3:
        return da != db ? signOf(da - db) : signOf(QString::compare(a.text, b.text, Qt::CaseSensitive));
    case 4:
        return signOf(db - da);
    default:
        return 0;
    }
}

QDate walKnotenDatum(int status, const QDateTime &sollDatum, const QDateTime &istDatum)
{
    return (status == 1 ? sollDatum : istDatum).date();
}

WalTreeSettings WalTreeSettings::parse(const std::optional<QStringList> &lines, double treeFaktor)
{
    WalTreeSettings s;
    s.treeFaktor = treeFaktor;
    if (!lines || lines->isEmpty())
        return s;
    bool ok = false;
    const double faktor = QLocale().toDouble(lines->at(0).trimmed(), &ok);
    // The ratio must lie strictly between 0 and 1. Otherwise the remaining lines are ignored too,
    // and the ratio passed in stays.
    if (!ok || faktor <= 0 || faktor >= 1)
        return s;
    s.treeFaktor = faktor;
    // Yields nothing for a line that is absent or not a whole number, and each caller below then
    // returns what it has. A valid ratio followed by "7" and "x" keeps the ratio and id 7, with
    // defaults for the rest.
    auto number = [&](int i) -> std::optional<int> {
        if (lines->size() <= i)
            return std::nullopt;
        bool good = false;
        const int v = lines->at(i).trimmed().toInt(&good);
        return good ? std::optional<int>(v) : std::nullopt;
    };
    const auto id = number(1);
    if (!id)
        return s;
    s.id = *id;
    const auto prio = number(2);
    if (!prio)
        return s;
    s.prioPos = std::max(0, *prio);
    const auto bearbeiter = number(3);
    if (!bearbeiter)
        return s;
    s.bearbeiter = *bearbeiter == 1;
    const auto modus = number(4);
    if (!modus)
        return s;
    // Any number other than 2 means the status view.
    s.modus = *modus == 2 ? 2 : 1;
    return s;
}

QStringList WalTreeSettings::lines() const
{
    // The positions have to match the indexes read in parse(). Both use the default QLocale for
    // the ratio, so its decimal separator is read back as written.
    return {QLocale().toString(treeFaktor), QString::number(id), QString::number(prioPos),
            bearbeiter ? QStringLiteral("1") : QStringLiteral("0"), QString::number(modus)};
}

QStringList parseMsrTexts(const std::optional<QStringList> &lines)
{
    // Starts with the empty entry and skips empty lines later, so that entry occurs once. Repeated
    // texts are dropped by exact comparison, and the first occurrence keeps its place.
    QStringList texts{QString()};
    if (!lines)
        return texts;
    for (const QString &line : *lines)
        if (!line.isEmpty() && !texts.contains(line))
            texts << line;
    return texts;
}
