#pragma once

#include "ProfileFile.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

// The per-user view of the equipment window ("AggrTab.Ini"): one code a line, each code that
// is present switching an element off or choosing its alternative. No file: everything on.
//   0-6   a tab of the window hidden (its index)
//   10-17 a life-record column 1-8 hidden
//   20    life-record texts on one line      21 no feedback text
//   22    no horizontal grid lines           23 no vertical grid lines
//   24    a life-record entry opens in the one-page editor
struct Registeransicht
{
    static constexpr int TabCount = 7;
    static constexpr int FirstColumnCode = 10;
    static constexpr int ColumnCodes = 8;
    enum Code { Einzeilig = 20, OhneFeedback = 21, OhneHorzLinien = 22, OhneVertLinien = 23, Einseitig = 24 };

    QSet<int> codes;

    // Codes the program does not know are ignored, and so dropped when saved again.
    static bool isKnown(int code);
    static Registeransicht parse(const std::optional<QStringList> &lines);
    // The known codes in ascending order.
    QStringList lines() const;

    bool has(int code) const { return codes.contains(code); }
    bool tabVisible(int tab) const { return !has(tab); }
    // The width of a life-record column 1-11: its default width, 0 when hidden; columns 9-11
    // are never shown.
    int lebColumnWidth(int column) const;
    bool wordWrap() const { return !has(Einzeilig); }
    bool feedbackText() const { return !has(OhneFeedback); }
    bool horizontalLines() const { return !has(OhneHorzLinien); }
    bool verticalLines() const { return !has(OhneVertLinien); }
    bool einseitigerEditor() const { return has(Einseitig); }
    // The dialog saves only a view that shows at least one tab and one life-record column.
    bool isSaveable() const;
};

inline const QString AggrTabFile = QStringLiteral("AggrTab.Ini");

// Reads the view of the current user; a missing or damaged file shows everything.
Registeransicht AnsichtLaden(const ProfileFile &file);
