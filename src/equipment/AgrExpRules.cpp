/*
 * Turns the entries of the template export into sheet content and keeps its profiles as plain text
 * lines. Rows are gathered in a table, can be filtered and sorted, and get totals over runs of
 * equal keys; the result leaves as cells and merges in sheet coordinates. Sorting and filtering
 * have to come before the totals, because formulas and merges are stored by row position. The
 * profile part converts a profile to lines and back, and maps its name and type id to a file in a
 * folder.
 */
#include "AgrExpRules.h"

#include "MessArtText.h"
#include "ValueRanges.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

#include <algorithm>

std::optional<int> AgrExpColumn::parse(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    const std::optional<double> column = ValueRanges::lese(t);
    // A value with a fraction is refused, not rounded. The range is tested before the cast, so
    // int() only sees 1 to maxColumn.
    if (!column || *column != std::trunc(*column) || *column < 1 || *column > XlsxTemplate::maxColumn)
        return std::nullopt;
    return int(*column);
}

std::optional<double> AgrExpTable::germanNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]*)(,[0-9]+)?$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    QString c = text;
    return c.replace(u',', u'.').toDouble();
}

void AgrExpTable::sortBy(int column)
{
    // A row without a cell in this column compares as empty text and so comes first.
    std::stable_sort(m_rows.begin(), m_rows.end(), [column](const QMap<int, QString> &a, const QMap<int, QString> &b) {
        return a.value(column).compare(b.value(column), Qt::CaseInsensitive) < 0;
    });
}

void AgrExpTable::filter(int column, const QString &text)
{
    // A row without the cell reads as empty and is dropped, unless text is empty too; then every
    // row stays.
    m_rows.removeIf([&](const QMap<int, QString> &row) { return !row.value(column).contains(text, Qt::CaseInsensitive); });
}

bool AgrExpTable::sumUp(int summe, int schluessel, int ablage, bool verbinden, QString *error)
{
    // A value of the sum column: empty and "-" count as nothing; other texts that are no
    // number are refused where the total replaces the values.
    const auto amount = [](const QString &text) -> std::optional<double> {
        const QString t = text.trimmed();
        if (t.isEmpty() || t == u"-")
            return 0.0;
        bool ok = false;
        const double v = QLocale(QLocale::German).toDouble(t, &ok);
        if (ok)
            return v;
        const double c = t.toDouble(&ok);
        return ok ? std::optional<double>(c) : std::nullopt;
    };
    if (summe == ablage) {
        for (const auto &row : std::as_const(m_rows))
            if (!amount(row.value(summe))) {
                *error = MessArtText(161, row.value(summe), QString::number(summe));
                return false;
            }
    }
    const QString letters = XlsxTemplate::columnLetters(summe);
    // Totals the rows f to g, both included. With start row 5, sum column 3 and rows 0 to 1 the
    // formula is SUM(C5:C6), and sheet rows 5 to 6 of the target column are merged. A run of one
    // row gets its total but no merge.
    const auto close = [&](int f, int g) {
        double total = 0;
        for (int d = f; d <= g; ++d)
            total += amount(m_rows[d].value(summe)).value_or(0.0);
        // With one column for both, a formula would refer to its own cell, so the total is stored
        // as text. The comma lets cells() read it back as a number: 12.5 becomes "12,50".
        if (summe == ablage)
            m_rows[f][ablage] = QString::asprintf("%.2f", total).replace(u'.', u',');
        else
            m_formulas.insert({f, ablage}, {QStringLiteral("SUM(%1%2:%1%3)").arg(letters).arg(m_startRow + f).arg(m_startRow + g), total});
        if (g > f) {
            m_merges.append({m_startRow + f, ablage, m_startRow + g, ablage});
            if (verbinden && ablage < XlsxTemplate::maxColumn)
                m_merges.append({m_startRow + f, ablage + 1, m_startRow + g, ablage + 1});
        }
    };
    QString key;
    int first = -1;
    for (int d = 0; d < m_rows.size(); ++d) {
        const QString cell = m_rows[d].value(schluessel);
        // A run ends at the first differing key, so equal keys that do not stand together form
        // separate runs: A, A, B, A gives three.
        if (first >= 0 && cell == key)
            continue;
        if (first >= 0)
            close(first, d - 1);
        // Rows whose key is empty belong to no run.
        first = cell.isEmpty() ? -1 : d;
        key = cell;
    }
    // The loop closes a run only when another key follows, so the last one is still open here.
    if (first >= 0)
        close(first, int(m_rows.size()) - 1);
    return true;
}

QList<XlsxTemplate::Cell> AgrExpTable::cells() const
{
    QList<XlsxTemplate::Cell> out;
    for (int d = 0; d < m_rows.size(); ++d) {
        for (auto it = m_rows[d].cbegin(); it != m_rows[d].cend(); ++it) {
            // A cell with a formula is written once, by the loop below; the row's own value there
            // is left out.
            if (m_formulas.contains({d, it.key()}) || it.value().isEmpty())
                continue;
            if (const auto n = germanNumber(it.value()))
                out.append({m_startRow + d, it.key(), XlsxTemplate::Cell::Number, {}, *n});
            else
                out.append({m_startRow + d, it.key(), XlsxTemplate::Cell::Text, it.value(), 0});
        }
    }
    for (auto it = m_formulas.cbegin(); it != m_formulas.cend(); ++it)
        out.append({m_startRow + it.key().first, it.key().second, XlsxTemplate::Cell::Formula, it->text, it->cached});
    return out;
}

QStringList AgrExpProfile::lines() const
{
    // These four are read back by position, so an empty one still takes up its line.
    QStringList out{vorlage, sheet, exportDatei, QString::number(startZeile)};
    for (const auto &[column, code] : felder)
        out << QStringLiteral("E%1_%2").arg(column).arg(code);
    if (!filterSpalte.isEmpty() && !filterText.isEmpty())
        out << u'F' + filterSpalte + u'_' + filterText;
    const auto sumLine = [&out](const QString &tag, const AgrExpSumLine &s) {
        // The tag is two characters long and needs no separator after it: columns 5, 2 and 6 with
        // verbinden give "S15_2_6_1".
        if (s.isSet())
            out << tag + s.summe + u'_' + s.schluessel + u'_' + s.ablage + u'_' + (s.verbinden ? u'1' : u'0');
    };
    sumLine(QStringLiteral("S1"), summe1);
    sumLine(QStringLiteral("S2"), summe2);
    return out;
}

AgrExpProfile AgrExpProfile::fromLines(const QStringList &lines)
{
    AgrExpProfile p;
    if (lines.size() < 4)
        return p;
    p.vorlage = lines[0];
    p.sheet = lines[1];
    p.exportDatei = lines[2];
    bool ok = false;
    const int start = lines[3].trimmed().toInt(&ok);
    // Template, sheet and output file are kept, the start row stays 1 and no later line is read.
    if (!ok)
        return p;
    p.startZeile = start;
    for (qsizetype i = 4; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // Only the first underscore separates, so "F4_a_b" filters column 4 by "a_b".
        const qsizetype sep = line.indexOf(u'_');
        if (line.startsWith(u'E') && sep > 0) {
            bool okColumn = false, okCode = false;
            const int column = line.mid(1, sep - 1).toInt(&okColumn);
            const int code = line.mid(sep + 1).toInt(&okCode);
            if (!okColumn || !okCode)
                return p;
            p.felder.append({column, code});
        } else if (line.startsWith(u'F') && sep > 0) {
            p.filterSpalte = line.mid(1, sep - 1);
            p.filterText = line.mid(sep + 1);
        } else if ((line.startsWith(u"S1") || line.startsWith(u"S2"))) {
            const QStringList parts = line.mid(2).split(u'_');
            if (parts.size() < 4)
                return p;
            AgrExpSumLine &s = line.startsWith(u"S1") ? p.summe1 : p.summe2;
            s = {parts[0], parts[1], parts[2], parts.mid(3).join(u'_') == u"1"};
        } else {
            return p;
        }
    }
    return p;
}

bool AgrExpProfile::validName(const QString &name)
{
    static const QRegularExpression forbidden(QStringLiteral("[/\\\\:*?<>|\\x00-\\x1f]"));
    const QString t = name.trimmed();
    return !t.isEmpty() && t != u"." && t != u".." && !forbidden.match(name).hasMatch();
}

QString AgrExpProfile::fileName(const QString &name, int atpId)
{
    return name + QStringLiteral("_EXP_%1.Ini").arg(atpId);
}

QString AgrExpProfile::path(const QString &folder, const QString &name, int atpId)
{
    const QDir dir(folder);
    const QString file = fileName(name, atpId);
    // Without this, saving "pumpe" beside "Pumpe" would leave two files where the file system
    // tells letter case apart.
    for (const QString &existing : dir.entryList(QDir::Files))
        if (existing.compare(file, Qt::CaseInsensitive) == 0)
            return dir.filePath(existing);
    return dir.filePath(file);
}

QStringList AgrExpProfile::names(const QString &folder, int atpId)
{
    const QString suffix = QStringLiteral("_EXP_%1.Ini").arg(atpId);
    QStringList out;
    for (const QString &file : QDir(folder).entryList(QDir::Files)) {
        // The size test drops a file named by the suffix alone, which would give an empty profile
        // name. As the suffix starts with "_EXP_", type 7 does not pick up "X_EXP_17.Ini".
        if (file.size() > suffix.size() && file.endsWith(suffix, Qt::CaseInsensitive))
            out << file.left(file.size() - suffix.size());
    }
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return out;
}
