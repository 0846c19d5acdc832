#pragma once

// The settings of a revision report and its template file (".Rev" in the profiles folder):
// which kinds of work orders it lists, its title, and per report section whether it is
// printed and its filter text. The file's lines, all optional:
//     CBWartungen               maintenance orders listed
//     CBStoerungen              fault orders listed
//     Titel<report title>
//     Nr=<n>;TRUE;<filter>;     section n (1 to 11) ticked, "FALSE" unticked

#include <QString>
#include <QStringList>

#include <array>

class RevTemplate
{
public:
    static constexpr int SectionCount = 11;
    // Equipment name, MSR number, work-order text and actual date are always in the report.
    static bool alwaysTicked(int section) { return section == 1 || section == 2 || section == 4 || section == 6; }
    static const QStringList &sectionNames();

    struct Section
    {
        bool ticked = false;
        QString filter;
    };

    bool wartungen = false;
    bool stoerungen = false;
    QString titel = QStringLiteral("Lebenslaufeinträge");
    // Index 0 is section 1.
    std::array<Section, SectionCount> sections{};

    Section &section(int n) { return sections.at(n - 1); }
    const Section &section(int n) const { return sections.at(n - 1); }

    QStringList lines() const;
    // Takes over a template's lines. `atCreation`: the window's first load, where sections
    // that no line names get the filter "*" (ticked only when the file names no section).
    // A section line without its three ";", or whose number is not one of 1 to 11, is skipped.
    void apply(const QStringList &lines, bool atCreation);

    // Loads a template file; one that does not exist is created with the settings that a
    // template without lines gives. False with the reason in `error` when the file is damaged
    // (the settings are then unchanged).
    bool load(const QString &fileName, bool atCreation, QString *error = nullptr);
    bool save(const QString &fileName, QString *error = nullptr) const;
};
