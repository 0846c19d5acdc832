/*
 * Captions equipment tree nodes and converts the tree's per-user settings and type filter between
 * text lines and values. Reading and writing mirror each other line by line, so a changed order in
 * one needs the same change in the other.
 */
#include "TreeRules.h"

#include <QLocale>

AnzeigeModus anzeigeModusFromInt(int mode)
{
    return mode == 1 || mode == 2 ? AnzeigeModus(mode) : AnzeigeModus::Bezeichnung;
}

QString KnotenText(AnzeigeModus mode, const QString &benAdr, const QString &bezeichnung)
{
    switch (mode) {
    case AnzeigeModus::BenAdr:
        return benAdr;
    case AnzeigeModus::Kombiniert:
        return QLatin1Char('[') + benAdr + QStringLiteral("] ") + bezeichnung;
    case AnzeigeModus::Bezeichnung:
        break;
    }
    return bezeichnung;
}

namespace {

std::optional<int> intLine(const QStringList &lines, int i)
{
    bool ok = false;
    // An index past the last line never reaches toInt, so ok stays false and the caller gets
    // nullopt, as for text that is no number.
    const int value = i < lines.size() ? lines[i].trimmed().toInt(&ok) : 0;
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

AggrTreeSettings AggrTreeSettings::parse(const std::optional<QStringList> &lines)
{
    AggrTreeSettings s;
    auto broken = [&s] {
        s.letzterKnoten = -1;
        s.anzeigeModus = AnzeigeModus::Bezeichnung;
        s.tab = 0;
        return s;
    };
    if (!lines)
        return broken();
    const auto knoten = intLine(*lines, 0);
    if (!knoten)
        return broken();
    s.letzterKnoten = *knoten;
    const auto mode = intLine(*lines, 1);
    if (!mode)
        return broken();
    s.anzeigeModus = anzeigeModusFromInt(*mode);
    const auto tab = intLine(*lines, 2);
    if (!tab)
        return broken();
    s.tab = *tab;
    bool ok = false;
    // The factor is read with the default locale because lines() writes it so: where the comma is
    // the decimal sign, 0.3 is stored as "0,3".
    const double faktor = lines->size() > 3 ? QLocale().toDouble(lines->at(3).trimmed(), &ok) : 0;
    if (!ok || faktor <= 0 || faktor >= 1)
        return broken();
    s.treeFaktor = faktor;
    for (int i = 0; i < LebColumns; ++i) {
        const auto width = intLine(*lines, 4 + i);
        if (!width)
            return broken();
        s.lebColumnWidths.append(*width);
    }
    return s;
}

AggrTreeSettings AggrTreeSettings::load(const ProfileFile &file)
{
    return parse(file.read());
}

QStringList AggrTreeSettings::lines() const
{
    QStringList out{QString::number(letzterKnoten), QString::number(int(anzeigeModus)), QString::number(tab),
                    QLocale().toString(qMax(treeFaktor, MinTreeFaktor))};
    for (int width : lebColumnWidths)
        out.append(QString::number(width));
    return out;
}

QList<int> parseTypeFilter(const std::optional<QStringList> &lines)
{
    QList<int> types;
    for (const QString &line : lines.value_or(QStringList())) {
        bool ok = false;
        const int id = line.trimmed().toInt(&ok);
        // Unreadable lines are skipped and repeats dropped in first-seen order: "7", "x", "7", "3"
        // gives 7, 3.
        if (ok && !types.contains(id))
            types.append(id);
    }
    return types;
}

QStringList typeFilterLines(const QList<int> &types)
{
    QStringList lines;
    for (int id : types)
        lines.append(QString::number(id));
    return lines;
}
