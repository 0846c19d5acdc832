#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The entries of the main window's navigation bar: four groups of items, each item with
// its module number (0: no module), and the separators that follow some of them.
struct NavItem
{
    QString name;    // "G1_4"
    QString caption; // "Aggregatebaum"
    int module = 0;
    QString separatorAfter; // "SepLieferanten", empty when none
};

struct NavGroup
{
    QString name;    // "G1"
    QString caption; // "Favoriten"
    QList<NavItem> items;
};

const QList<NavGroup> &navigationGroups();
// The caption of a module's navigation item; its number when no item opens it.
QString moduleCaption(int module);

// Which items and separators the current rights show: an item shows when its module
// may be read or edited; "Alle Fenster schliessen" always; "Benutzer / Gruppen" only in
// login mode; separators follow the item they stand under.
QHash<QString, bool> navigationVisibility(bool loginModus);
