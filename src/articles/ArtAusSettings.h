#pragma once

#include "ProfileFile.h"

#include <QList>
#include <QStringList>

#include <optional>

// The per-user settings of the article picker ("ArtAus.Ini"): the mode, the article chosen
// in the list, the five filter texts and the state of the category tree.
struct ArtAusSettings
{
    static constexpr int FilterCount = 5;
    // The selected node of the tree: the root, a category or an article.
    enum class Knoten { Keiner, Root, Kategorie, Artikel };

    bool baum = false;            // tree mode; list mode otherwise
    int lObj = 0;                 // the article to preselect
    QStringList filter = QStringList(FilterCount);
    QList<int> offeneKategorien;  // Lka_Id of every opened category
    Knoten auswahl = Knoten::Keiner;
    int auswahlId = 0;            // Lka_Id or Art_Id of the selected node

    // A missing or damaged file gives list mode, empty filters and no preselection; a
    // damaged line keeps what was read before it.
    static ArtAusSettings parse(const std::optional<QStringList> &lines);
    QStringList lines() const;
};

inline const QString ArtAusFile = QStringLiteral("ArtAus.Ini");
