#pragma once

#include "CaptionOrder.h"
#include "ProfileFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Parent ids above this are items: the tree's single root has a negative one.
constexpr int KeinParent = 0;
// Atp_Ebene of the types of real items; types that mark structure levels have it set.
constexpr int KeineEbene = 0;
// Agr_ArtId of an item linked to no article: only ids above it are links.
constexpr int OhneArtikel = 0;

// How a node of the equipment tree is captioned.
enum class AnzeigeModus { Bezeichnung = 0, BenAdr = 1, Kombiniert = 2 };

// The mode stored as a number; a number outside the three modes counts as the description.
AnzeigeModus anzeigeModusFromInt(int mode);
// The caption of an item: its description, its MSR number, or "[MSR number] description".
QString KnotenText(AnzeigeModus mode, const QString &benAdr, const QString &bezeichnung);

// The per-user tree settings ("AggrTree.Ini"), one value a line. A missing file or a line
// that cannot be read keeps what was read before it and the defaults for the rest, except
// the selected item, the mode and the tab, which then fall back to their defaults.
struct AggrTreeSettings
{
    static constexpr double DefaultTreeFaktor = 0.3;
    static constexpr double MinTreeFaktor = 0.05;
    static constexpr int LebColumns = 10;

    int letzterKnoten = -1;
    AnzeigeModus anzeigeModus = AnzeigeModus::Bezeichnung;
    int tab = 0;
    double treeFaktor = DefaultTreeFaktor;
    QList<int> lebColumnWidths;

    static AggrTreeSettings parse(const std::optional<QStringList> &lines);
    QStringList lines() const;

    // A missing or damaged file gives the defaults.
    static AggrTreeSettings load(const ProfileFile &file);
    bool save(const ProfileFile &file) const { return file.write(lines()); }
};

// The excluded equipment types of the tree filter ("AggrFil.Ini"), one type id a line.
QList<int> parseTypeFilter(const std::optional<QStringList> &lines);
QStringList typeFilterLines(const QList<int> &types);

inline const QString AggrTreeFile = QStringLiteral("AggrTree.Ini");
inline const QString AggrFilFile = QStringLiteral("AggrFil.Ini");
