/*
 * Holds the fixed table of navigation entries and answers two questions from it: the caption for a
 * module number, and which names are visible under the current rights. The visibility comes from
 * moduleAllowed, so it must be computed again after the rights change. Item and separator names
 * share one result map and therefore must be unique across all groups.
 */
#include "NavigationItems.h"

#include "ModuleRights.h"

const QList<NavGroup> &navigationGroups()
{
    // Built at the first call and shared by reference afterwards. The row order is the display
    // order, not the number in the name: G3 stands before G2, and G1_12 before G1_11.
    static const QList<NavGroup> groups = {
        {"G1", "Favoriten",
         {{"G1_1", "Alle Fenster schliessen", 0, {}},
          {"G1_13", "Dashboard", 25, {}},
          {"G1_2", "Geplante Aufgaben", 23, {}},
          {"G1_3", "Adresskartei", 7, "SepLieferanten"},
          {"G1_4", "Aggregatebaum", 11, {}},
          {"G1_5", "Zähler", 10, {}},
          {"G1_6", "Artikelverwaltung", 12, {}},
          {"G1_7", "Lagerverwaltung", 22, {}},
          {"G1_8", "Bestellwesen", 20, {}},
          {"G1_9", "Wartungen generieren", 21, {}},
          {"G1_10", "Wartungen planen", 18, {}},
          {"G1_12", "Wartungsliste", 29, {}},
          {"G1_11", "Wartungsübersicht", 19, {}}}},
        {"G3", "Auswertungen",
         {{"G3_1", "Leistungsbezüge Lieferanten", 13, {}},
          {"G3_2", "Aggregateliste", 41, {}},
          {"G3_3", "Aggregateübersicht Lieferanten", 15, {}},
          {"G3_4", "Aggregatekosten pro Kostenstelle", 16, {}},
          {"G3_5", "Artikelübersicht (Einsatz)", 17, {}},
          {"G3_7", "Artikelinventar", 42, "SepAggregateliste"},
          {"G3_8", "Wartungsaufwendungen", 35, {}},
          {"G3_13", "Wartungsersatzteile", 37, {}},
          {"G3_9", "Störstatistik", 39, {}},
          {"G3_10", "Wartungsliste (nach Datum)", 36, {}},
          {"G3_11", "Kostenplanung", 40, {}},
          {"G3_12", "Wartungsliste (nach KW)", 38, "SepWartungsliste"}}},
        {"G2", "Organisation / Definitionen",
         {{"G2_1", "Mitarbeiter / Kostenstellen", 6, {}},
          {"G2_2", "Mitarbeiterabsenzen", 14, {}},
          {"G2_3", "Abwesengeitsliste (drucken)", 24, {}},
          {"G2_4", "Allgemeine Definitionen", 27, {}},
          {"G2_5", "Definitionen Zählerablesung", 9, {}},
          {"G2_6", "Eingebundene Dokumente", 28, {}},
          {"G2_7", "Feiertagskalender", 32, {}}}},
        {"G4", "Extras",
         {{"G4_1", "Benutzer / Gruppen", 3, {}},
          {"G4_2", "Systemeinstellungen", 5, "SepMulti"},
          {"G4_3", "RDB Bereinigen", 30, "SepBereinigen"},
          {"G4_4", "Tools öffnen", 43, "SepTool"},
          {"G4_5", "Wartungs- Reportdesigner", 34, {}}}},
    };
    return groups;
}

QString moduleCaption(int module)
{
    // Module 11 gives "Aggregatebaum"; 26 stands in no row and gives "26".
    for (const NavGroup &g : navigationGroups())
        for (const NavItem &item : g.items)
            if (item.module == module)
                return item.caption;
    return QString::number(module);
}

QHash<QString, bool> navigationVisibility(bool loginModus)
{
    QHash<QString, bool> visible;
    for (const NavGroup &g : navigationGroups()) {
        for (const NavItem &item : g.items)
            visible.insert(item.name, moduleAllowed(item.module));
    }
    // Must run before SepMulti is worked out below, which counts this item.
    visible["G4_1"] = visible["G4_1"] && loginModus;
    for (const NavGroup &g : navigationGroups())
        for (const NavItem &item : g.items)
            if (!item.separatorAfter.isEmpty())
                visible.insert(item.separatorAfter, visible[item.name]);
    // Overrides the value the loop copied from G4_2, so it has to follow the loop: this line
    // divides two items and shows only when both do. Outside login mode the sum is at most 0 + 1,
    // and it stays hidden.
    visible["SepMulti"] = int(visible["G4_1"]) + int(visible["G4_2"]) > 1;
    return visible;
}
