/*
 * Converts the stored lines into a set of codes and back, and answers from that set which tabs and
 * columns show. A code mostly switches something off, so an empty set, the result of no lines,
 * gives the full view.
 */
#include "Registeransicht.h"

#include <algorithm>

namespace {

// Life-record columns 1-8 as shown when not hidden.
constexpr int LebWidths[Registeransicht::ColumnCodes] = {60, 80, 80, 80, 80, 80, 360, 120};

} // namespace

// Accepts 0 to 6, 10 to 17 and 20 to 24; numbers in the gaps, such as 7 or 18, are refused.
bool Registeransicht::isKnown(int code)
{
    return (code >= 0 && code < TabCount) || (code >= FirstColumnCode && code < FirstColumnCode + ColumnCodes)
           || (code >= Einzeilig && code <= Einseitig);
}

Registeransicht Registeransicht::parse(const std::optional<QStringList> &lines)
{
    Registeransicht view;
    for (const QString &line : lines.value_or(QStringList())) {
        bool ok = false;
        const int code = line.trimmed().toInt(&ok);
        if (ok && isKnown(code))
            view.codes.insert(code);
    }
    return view;
}

QStringList Registeransicht::lines() const
{
    QList<int> sorted(codes.cbegin(), codes.cend());
    std::sort(sorted.begin(), sorted.end());
    QStringList out;
    for (int code : sorted)
        if (isKnown(code))
            out << QString::number(code);
    return out;
}

int Registeransicht::lebColumnWidth(int column) const
{
    if (column < 1 || column > ColumnCodes)
        return 0;
    // Column 3 tests code 12 and, when that is absent, takes LebWidths[2], which is 80.
    return has(FirstColumnCode + column - 1) ? 0 : LebWidths[column - 1];
}

bool Registeransicht::isSaveable() const
{
    bool anyTab = false, anyColumn = false;
    for (int tab = 0; tab < TabCount; ++tab)
        anyTab = anyTab || tabVisible(tab);
    for (int c = 0; c < ColumnCodes; ++c)
        anyColumn = anyColumn || !has(FirstColumnCode + c);
    return anyTab && anyColumn;
}

Registeransicht AnsichtLaden(const ProfileFile &file)
{
    return Registeransicht::parse(file.read());
}
