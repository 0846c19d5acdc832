#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Db;

// An equipment type that the tree filter can hide: one that at least one item below the
// root uses and that is not a structure level.
struct FilterableType
{
    int atpId = 0;
    QString bezeichnung;
    int icon = -1;
    int itemCount = 0;
};

QList<FilterableType> filterableTypes(Db &db);

// The exclusions saved from the filter dialog: the unchecked types in list order. Types
// handed in that the list no longer shows are dropped.
QList<int> excludedTypes(const QList<FilterableType> &types, const QList<int> &shownTypes);
// Whether the saved exclusions differ from those handed in (Mody).
bool exclusionsChanged(const QList<int> &in, const QList<int> &out);

// The type picker's memory ("AtpAusFil.Ini"): the type chosen last, when the first line is
// a number.
inline const QString AtpAusFilFile = QStringLiteral("AtpAusFil.Ini");
std::optional<int> rememberedType(const std::optional<QStringList> &lines);
// The type to preselect: the item's own, or for an item without type the one chosen last.
int preselectedType(int itemType, const std::optional<int> &remembered);
