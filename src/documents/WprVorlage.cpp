/*
 * Holds a checklist template, edits it and keeps it as a text file of "[KEY]=value" lines in the
 * Vorlagen folder. VorlageLaden() feeds the lines to zeileLesen(), and VorlageSpeichern() writes
 * what zeilen() returns, so a key added to one must be added to the other. sortFeld() names the
 * field that wprSortierung() can turn into database columns to order by. The editing methods take
 * a zero-based column index, while the file numbers the columns from 1.
 */
#include "WprVorlage.h"

#include "Paths.h"
#include "TextFile.h"
#include "VarGlobal.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

// Nothing but the 39 lines of a template and some slack for hand edits.
constexpr TextFileLimits WprLimits{.maxLineLength = 1024, .maxLines = 1000, .maxFileSize = 64 * 1024};

// Tries the program's own number format first, the one allgemein() writes, and then the C locale
// with its decimal point for text the first cannot read.
std::optional<double> zahl(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    double v = FmtSettings.toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// Both limits are allowed values; text that is no whole number, such as "8.5", gives nothing.
std::optional<int> ganzzahl(const QString &text, int von, int bis)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < von || v > bis)
        return std::nullopt;
    return v;
}

QString allgemein(double v)
{
    return FmtSettings.toString(v, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QStringList wprFeldNamen()
{
    return {QStringLiteral("Keine Anzeige"),    QStringLiteral("Wartungs-Referenz"),     QStringLiteral("Aggregat"),
            QStringLiteral("MSR-Nummer"),       QStringLiteral("Priorität"),             QStringLiteral("Intervall"),
            QStringLiteral("Fällikeitsdatum"),  QStringLiteral("Ausführungsdatum"),      QStringLiteral("Wartung / Anweisungen"),
            QStringLiteral("Zeitvorgabe"),      QStringLiteral("Externe Firma"),         QStringLiteral("Zählerstand"),
            QStringLiteral("Bearbeiter"),       QStringLiteral("Bearbeitergruppe"),      QStringLiteral("Checkbox (Status)")};
}

QStringList wprUeberschrift(int feld)
{
    switch (feld) {
    case FeldReferenz: return {QStringLiteral("Referenz")};
    case FeldAggregat: return {QStringLiteral("Aggergat")};
    case FeldMsr: return {QStringLiteral("MSR-Nummer")};
    case FeldPrioritaet: return {QStringLiteral("Priorität")};
    case FeldIntervall: return {QStringLiteral("Intervall")};
    case FeldFaellig: return {QStringLiteral("Fällig am")};
    case FeldAusfuehrung: return {QStringLiteral("Ausführung")};
    case FeldWartung: return {QStringLiteral("Wartung/Anweisung")};
    case FeldZeitvorgabe: return {QStringLiteral("Plan-"), QStringLiteral("aufwand")};
    case FeldFirma: return {QStringLiteral("Externe Firma")};
    case FeldZaehler: return {QStringLiteral("Zähler-"), QStringLiteral("stand")};
    case FeldBearbeiter: return {QStringLiteral("Bearbeiter")};
    case FeldGruppe: return {QStringLiteral("Bearbeiter-"), QStringLiteral("gruppe")};
    case FeldCheckbox: return {QStringLiteral("Erledigt")};
    default: return {};
    }
}

// The group column goes first, so that the orders of a group stay together. Example: sortiert and
// abteilung with FeldIntervall give GRP_NAME, WAT_INTVZEIT, WAT_INTVSTD; with FeldCheckbox they
// give GRP_NAME, WAL_REFERENZ.
QStringList wprSortierung(int sortFeld, bool sortiert, bool abteilung)
{
    QStringList felder;
    if (sortiert)
        felder << (abteilung ? QStringLiteral("GRP_NAME") : QStringLiteral("MAB_NAME"));
    switch (sortFeld) {
    case FeldAggregat: felder << QStringLiteral("AGR_BEZEICHNUNG"); break;
    case FeldMsr: felder << QStringLiteral("AGR_BENADR"); break;
    case FeldPrioritaet: felder << QStringLiteral("WPR_BEZEICHNUNG"); break;
    case FeldIntervall: felder << QStringLiteral("WAT_INTVZEIT") << QStringLiteral("WAT_INTVSTD"); break;
    case FeldFaellig: felder << QStringLiteral("WAL_SOLLDATUM"); break;
    case FeldAusfuehrung: felder << QStringLiteral("WAL_ISTDATUM"); break;
    case FeldWartung: felder << QStringLiteral("WAL_BEZEICHNUNG"); break;
    case FeldZeitvorgabe: felder << QStringLiteral("WAL_PLANSTD"); break;
    case FeldFirma: felder << QStringLiteral("KON_FIRMA"); break;
    case FeldZaehler: felder << QStringLiteral("ZWN_ZAEHLER"); break;
    case FeldBearbeiter:
    case FeldGruppe:
        // Grouped lists are ordered by their group already.
        if (!sortiert)
            felder << (sortFeld == FeldBearbeiter ? QStringLiteral("MAB_NAME") : QStringLiteral("GRP_NAME"));
        break;
    default: break;
    }
    // A sort column that orders nothing (no field, the check box, the group itself) leaves
    // the orders in reference order.
    if (felder.size() == (sortiert ? 1 : 0))
        felder << QStringLiteral("WAL_REFERENZ");
    return felder;
}

bool WprVorlage::hatFelder() const
{
    return std::any_of(spalten.begin(), spalten.end(), [](const WprSpalte &s) { return s.feld != FeldKeins; });
}

// The first column to get a field becomes the sort column; a mark already set stays where it is.
void WprVorlage::feldGewaehlt(int n)
{
    if (std::none_of(spalten.begin(), spalten.end(), [](const WprSpalte &s) { return s.sortieren; }))
        spalten[n].sortieren = true;
}

// Clears the old marks before setting one, so at most one column sorts afterwards. A click on a
// column without a field leaves none, and sortFeld() then falls back to the reference.
void WprVorlage::sortierenGeklickt(int n)
{
    for (WprSpalte &s : spalten)
        s.sortieren = false;
    spalten[n].sortieren = spalten[n].feld != FeldKeins;
}

// Only a width of exactly 0 is replaced, and only where a field is shown. The result tells the
// caller whether anything changed.
bool WprVorlage::breitenErgaenzen()
{
    bool ergaenzt = false;
    for (WprSpalte &s : spalten)
        if (s.feld != FeldKeins && s.laenge == 0) {
            s.laenge = 20;
            ergaenzt = true;
        }
    return ergaenzt;
}

double WprVorlage::restBreite(double maxBreite) const
{
    // As the designer's preview lays them out: only columns with a field, each followed by
    // the spacing.
    int r = 0;
    // Counted in whole tenths, so that rounding errors do not add up: widths 20 and 30.5 with a
    // spacing of 2.5 give 225 + 330 = 555, and 270 - 55.5 leaves 214.5. A negative result means
    // the columns are too wide.
    const int abstand = int(std::lround(spaltenabstand * 10));
    for (const WprSpalte &s : spalten)
        if (s.feld != FeldKeins)
            r += int(std::lround(s.laenge * 10)) + abstand;
    return maxBreite - r / 10.0;
}

// A loaded file can mark several columns; the last one wins.
int WprVorlage::sortFeld() const
{
    int k = FeldReferenz;
    for (const WprSpalte &s : spalten)
        if (s.sortieren)
            k = s.feld;
    return k;
}

// Three head lines, then three for each column, also for columns without a field, so loading a
// saved file overwrites each column of the basis.
QStringList WprVorlage::zeilen() const
{
    QStringList lines;
    lines << QStringLiteral("[SPALTENABSTAND]=") + allgemein(spaltenabstand)
          << QStringLiteral("[SCHRIFTGROESSE]=") + QString::number(schriftgroesse) << QStringLiteral("[TITEL]=") + titel;
    for (int n = 1; n <= WprSpalten; ++n) {
        const WprSpalte &s = spalten[n - 1];
        lines << QStringLiteral("[ANZEIGE%1]=%2").arg(n).arg(s.feld)
              << QStringLiteral("[SORTIEREN%1]=%2").arg(n).arg(s.sortieren ? QStringLiteral("JA") : QStringLiteral("NEIN"))
              << QStringLiteral("[LAENGE%1]=").arg(n) + allgemein(s.laenge);
    }
    return lines;
}

// False only for a known key with an unusable value, which leaves the old value in place. Lines of
// another form, unknown keys and column numbers out of range are skipped with true. "[LAENGE3]=25"
// gives the key LAENGE3 and sets spalten[2].laenge to 25.
bool WprVorlage::zeileLesen(const QString &line, QString *grund)
{
    // Only the first "=" separates, so a title may contain more of them.
    const qsizetype gleich = line.indexOf(u'=');
    if (!line.startsWith(u'[') || gleich < 0)
        return true;
    const qsizetype zu = line.indexOf(u']');
    if (zu < 0 || zu > gleich)
        return true;
    const QString key = line.mid(1, zu - 1).toUpper();
    const QString wert = line.mid(gleich + 1);
    auto fehler = [&](const QString &was) {
        // Both placeholders are filled in one call, so a "%2" in the value read stays plain text.
        if (grund)
            *grund = QStringLiteral("<%1> ist kein gültiger Wert für %2.").arg(wert, was);
        return false;
    };
    if (key == QLatin1String("SPALTENABSTAND")) {
        const auto v = zahl(wert);
        if (!v)
            return fehler(QStringLiteral("den Spaltenabstand"));
        spaltenabstand = *v;
        return true;
    }
    if (key == QLatin1String("SCHRIFTGROESSE")) {
        const auto v = ganzzahl(wert, 0, 11);
        if (!v)
            return fehler(QStringLiteral("die Schriftgrösse"));
        schriftgroesse = *v;
        return true;
    }
    if (key == QLatin1String("TITEL")) {
        titel = wert;
        return true;
    }
    for (const QString &wort : {QStringLiteral("ANZEIGE"), QStringLiteral("SORTIEREN"), QStringLiteral("LAENGE")}) {
        if (!key.startsWith(wort))
            continue;
        bool ok = false;
        const int n = key.mid(wort.size()).toInt(&ok);
        if (!ok || n < 1 || n > WprSpalten)
            return true;
        WprSpalte &s = spalten[n - 1];
        if (wort == QLatin1String("ANZEIGE")) {
            const auto v = ganzzahl(wert, 0, WprFelder - 1);
            if (!v)
                return fehler(QStringLiteral("das Feld der Spalte %1").arg(n));
            s.feld = *v;
        } else if (wort == QLatin1String("SORTIEREN")) {
            s.sortieren = wert.contains(QLatin1String("JA"));
        } else {
            const auto v = zahl(wert);
            if (!v)
                return fehler(QStringLiteral("die Breite der Spalte %1").arg(n));
            s.laenge = *v;
        }
        return true;
    }
    return true;
}

QString vorlagenOrdner()
{
    return subFolder(PfadDB, QStringLiteral("Vorlagen"));
}

QStringList vorlagenDateien()
{
    QStringList namen;
    const QDir dir(vorlagenOrdner());
    // The names keep their letter case; a caller that fills TWprDatDlg::LB0 from them must convert
    // them to upper case.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (name.endsWith(QLatin1String(".WPR"), Qt::CaseInsensitive))
            namen << name;
    return namen;
}

QString vorlagenPfad(const QString &name)
{
    return subFolder(vorlagenOrdner(), name);
}

std::optional<WprVorlage> VorlageLaden(const QString &name, QString *fehler, const WprVorlage &basis)
{
    TextFileReader reader(vorlagenPfad(name), WprLimits);
    // Works on a copy of basis, so keys missing in the file keep the value given there.
    WprVorlage vorlage = basis;
    if (reader.open()) {
        while (const std::optional<QString> line = reader.nextLine()) {
            QString grund;
            if (!vorlage.zeileLesen(*line, &grund)) {
                reader.setLineError(grund);
                break;
            }
        }
    }
    // One check covers a file that could not be read and a bad line reported through
    // setLineError(); a half-read template is not handed out.
    if (!reader.error().isEmpty()) {
        if (fehler)
            *fehler = reader.error();
        return std::nullopt;
    }
    return vorlage;
}

bool VorlageSpeichern(const QString &name, const WprVorlage &vorlage, QString *fehler)
{
    // The folder must exist before a file can be created in it; mkpath() changes nothing if it is
    // already there.
    QDir().mkpath(vorlagenOrdner());
    return TextFile::writeWindows1252(vorlagenPfad(name), vorlage.zeilen(), fehler);
}
