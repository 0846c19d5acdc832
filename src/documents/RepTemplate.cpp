/*
 * Turns a life-record report layout into template lines and back. load() reads a file's lines and
 * hands them to apply(), which rebuilds the column list and then the boxes, title and fonts;
 * lines() produces the text that save() writes. What apply() does depends on whether a usable
 * column line turned up: without one it sets a default layout and ignores the rest of the lines.
 */
#include "RepTemplate.h"

#include "TextFile.h"

#include <QSet>

namespace {

// Widths beyond a sheet of paper come only from a damaged file.
constexpr int MaxBreite = 1000;

std::optional<int> ganzeZahl(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The size index of a line "FTitel=n;": only when something stands before the ";".
std::optional<int> groessenIndex(const QString &line, const QString &key)
{
    // indexOf() gives -1 without a ";", so the next test rejects a missing ";" and an empty number
    // alike. "FTitel=3;" gives index 3, which is size 9; "FTitel=;" gives nothing.
    const int semikolon = line.indexOf(QLatin1Char(';'), key.size());
    if (!line.startsWith(key) || semikolon <= key.size())
        return std::nullopt;
    const auto n = ganzeZahl(line.mid(key.size(), semikolon - key.size()));
    if (!n || *n < 0 || *n >= RepTemplate::schriftGroessen().size())
        return std::nullopt;
    return n;
}

} // namespace

QString RepTemplate::titel(int code)
{
    static const QStringList titel{"Solldatum", "Istdatum", "Aggregatebezeichnung", "MSR-Nummer", "Wartungs / Störungstext",
                                   "Bearbeiter", "Zählerstand", "Planstunden", "Iststunden", "Kosten"};
    // value() returns an empty string for a code outside 1 to 10 instead of failing.
    return titel.value(code - 1);
}

const QList<int> &RepTemplate::schriftGroessen()
{
    static const QList<int> groessen{6, 7, 8, 9, 10};
    return groessen;
}

const QStringList &RepTemplate::boxSchluessel()
{
    // The order must match enum Box, because apply() and lines() use one index for both the key
    // and the box.
    static const QStringList keys{"CBWartungen", "CBStoerungen", "CBAnweisungen", "CBInformation",
                                  "CBOffen",     "CBGeplant",    "CBErledigt"};
    return keys;
}

void RepTemplate::apply(const QStringList &lines)
{
    spalten.clear();
    QSet<int> genannt;
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("Nr=")))
            continue;
        const QStringList teile = line.mid(3).split(QLatin1Char(';'));
        // Three parts are enough: "Nr=2;30;" gets the filter "*". Only a fourth part, the one
        // after the closing ";", makes the third count as a filter, so "Nr=2;30;abc;" filters by
        // "abc".
        if (teile.size() < 3)
            continue;
        const auto code = ganzeZahl(teile[0]);
        const auto breite = ganzeZahl(teile[1]);
        // The first line for a code wins; later ones are dropped, so a code can't stand in two
        // columns.
        if (!code || !breite || *code < 1 || *code > CodeCount || genannt.contains(*code))
            continue;
        genannt.insert(*code);
        spalten << Spalte{*code, qBound(0, *breite, MaxBreite), teile.size() >= 4 ? teile[2] : QStringLiteral("*"), true};
    }
    // Skipped lines don't count here: a file whose column lines are all unusable is treated like
    // an empty one.
    const bool ohneCodes = genannt.isEmpty();
    static const QSet<int> vorgabe{2, 3, 4, 5, 6, 9};
    for (int code = 1; code <= CodeCount; ++code)
        if (!genannt.contains(code))
            spalten << Spalte{code, 30, QStringLiteral("*"), ohneCodes && vorgabe.contains(code)};

    // Returns before the font lines are looked at, so sizes and bold flags keep their values.
    if (ohneCodes) {
        boxen.fill(true);
        reportTitel = QStringLiteral("Lebenslaufeinträge:");
        return;
    }
    // Boxes and bold flags are matched as whole lines and switched off when absent, while title
    // and font sizes keep their old value when no line sets them.
    for (int b = 0; b < BoxCount; ++b)
        boxen[b] = lines.contains(boxSchluessel().at(b));
    tFett = lines.contains(QStringLiteral("TTitelfett"));
    gFett = lines.contains(QStringLiteral("TGridfett"));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("Titel")))
            reportTitel = line.mid(5);
        else if (const auto n = groessenIndex(line, QStringLiteral("FTitel=")))
            fTitel = *n;
        else if (const auto n = groessenIndex(line, QStringLiteral("FGrid=")))
            fGrid = *n;
    }
}

QStringList RepTemplate::lines() const
{
    QStringList out;
    for (int b = 0; b < BoxCount; ++b)
        if (boxen[b])
            out << boxSchluessel().at(b);
    out << "Titel" + reportTitel;
    // Only shown columns are written. A hidden one comes back from the file after the shown ones,
    // with width 30 and filter "*".
    for (const Spalte &s : spalten)
        if (s.angewaehlt)
            out << QString("Nr=%1;%2;%3;").arg(s.code).arg(s.breite).arg(s.filter);
    out << QString("FTitel=%1;").arg(fTitel) << QString("FGrid=%1;").arg(fGrid);
    if (tFett)
        out << QStringLiteral("TTitelfett");
    if (gFett)
        out << QStringLiteral("TGridfett");
    return out;
}

bool RepTemplate::load(const QString &fileName, QString *error)
{
    const auto read = TextFile::readLines(fileName, SettingsFileLimits, error);
    if (!read)
        return false;
    // Applied only after the whole file was read, so a failed read leaves the layout as it was.
    apply(*read);
    return true;
}

bool RepTemplate::save(const QString &fileName, QString *error) const
{
    return TextFile::writeWindows1252(fileName, lines(), error);
}
