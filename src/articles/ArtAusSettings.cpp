/*
 * Converts the picker settings between their struct and the plain text lines of the profile file.
 * Both directions share one layout: mode, list article, filter texts, then the opened categories
 * as negated ids, with the selected node as the last number. parse and lines therefore have to
 * change together.
 */
#include "ArtAusSettings.h"

ArtAusSettings ArtAusSettings::parse(const std::optional<QStringList> &lines)
{
    ArtAusSettings s;
    if (!lines || lines->isEmpty())
        return s;
    s.baum = lines->at(0).trimmed() == u"Baum";
    bool ok = false;
    if (lines->size() > 1) {
        const int obj = lines->at(1).trimmed().toInt(&ok);
        if (ok)
            s.lObj = obj;
    }
    // The filters are taken only as a full set: with 4 of the 5 texts present they all stay empty.
    if (lines->size() < 2 + FilterCount)
        return s;
    for (int i = 0; i < FilterCount; ++i)
        s.filter[i] = lines->at(2 + i);
    QList<int> state;
    for (int i = 2 + FilterCount; i < lines->size(); ++i) {
        const int v = lines->at(i).trimmed().toInt(&ok);
        if (!ok)
            return s;
        state << v;
    }
    if (state.isEmpty())
        return s;
    // The last number is the selection, the ones before it are opened categories: -3, -8, 42 opens
    // 3 and 8 and selects article 42.
    const int last = state.takeLast();
    for (const int v : state)
        if (v < 0)
            s.offeneKategorien << -v;
    // The root is written as -1: it stays the root, even though a category would be
    // written as its negated id.
    if (last == -1) {
        s.auswahl = Knoten::Root;
    } else if (last < 0) {
        s.auswahl = Knoten::Kategorie;
        s.auswahlId = -last;
    } else if (last > 0) {
        s.auswahl = Knoten::Artikel;
        s.auswahlId = last;
    }
    return s;
}

QStringList ArtAusSettings::lines() const
{
    QStringList out{baum ? QStringLiteral("Baum") : QStringLiteral("Grid"), baum ? QStringLiteral("-1") : QString::number(lObj)};
    for (int i = 0; i < FilterCount; ++i)
        out << filter.value(i);
    // Without this tail parse finds no state and leaves Keiner. A tail ends with a selection in
    // each case, 0 when nothing is selected.
    if (auswahl == Knoten::Keiner && offeneKategorien.isEmpty())
        return out;
    for (const int id : offeneKategorien)
        out << QString::number(-id);
    switch (auswahl) {
    case Knoten::Keiner:
        out << QStringLiteral("0");
        break;
    case Knoten::Root:
        out << QStringLiteral("-1");
        break;
    case Knoten::Kategorie:
        out << QString::number(-auswahlId);
        break;
    case Knoten::Artikel:
        out << QString::number(auswahlId);
        break;
    }
    return out;
}
