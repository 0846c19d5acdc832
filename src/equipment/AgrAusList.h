#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class Db;

// An equipment item as the equipment picker lists it.
struct AgrAusItem
{
    int agrId = 0;
    QString bezeichnung;
    QString parent; // the parent's description; "*kein Aggregat" without a parent
    QString msr;    // the long MSR number where those are kept, else the item's own
    QString maschNr;
    int icon = 0;
    int ebene = 0; // the type's structure level; 0 for ordinary types and items without type
    int grpId = 0;
};

// The choices of the picker's three check boxes.
struct AgrAusOptions
{
    bool strukturAusblenden = true; // CB0 "Strukturebenen ausblenden"
    bool nurAbteilung = false;      // CB1: only items of department grpId
    int grpId = -1;
    bool maschNr = false; // CB2 "Maschinennummer anstelle des übergeortneten Aggregats"
};

// Every item of the register, parents first, for the picker's flat list.
QList<AgrAusItem> readAgrAusItems(Db &db, bool longMsr);
// Whether the list shows the item: hidden structure levels show nothing of them; shown
// structure levels are those of level 1 only; a department, when chosen, must match; an
// item without description is never listed.
bool agrAusShows(const AgrAusItem &item, const AgrAusOptions &options);

// Grid columns: 0 icon, 1-3 by CB2, 4 the item's id.
enum AgrAusColumn { AgrAusIcon, AgrAusCol1, AgrAusCol2, AgrAusCol3, AgrAusId };
QStringList agrAusHeaders(bool maschNr);
QList<QVariant> agrAusCells(const AgrAusItem &item, bool maschNr);
// The texts of the three column filters after CB2 was switched: each stays with its column.
std::array<QString, 3> agrAusFiltersAfterSwitch(const std::array<QString, 3> &filters, bool maschNrOn);
// "Aggregat auswählen.... 3 von 12 Datensätze sind geladen"
QString agrAusCaption(int shown, int read);

// The picker's memory ("AgrAusFil.Ini"): one line, "JA" when CB2 was checked, else "NEIN".
inline const QString AgrAusFilFile = QStringLiteral("AgrAusFil.Ini");
bool agrAusMaschNr(const std::optional<QStringList> &lines);
QStringList agrAusFilLines(bool maschNr);
