#pragma once

#include "InstructionStore.h"

#include <QStringList>

class ListGridModel;

// The rows of an instruction list as its grid holds them: number "1.", "2.", ... in
// column 0 kept in step with every insert, delete and move, the text, the link icon, the
// file button ("Neu" / "Ändern") or the done box, the stored link and the row id.
class InstructionGrid
{
public:
    enum Column { ColNr, ColText, ColLink, ColInfo, ColFile, ColId };

    explicit InstructionGrid(ListGridModel &model) : m_model(model) {}

    // A list with done boxes shows them in column 3; an editable list without them shows
    // the file buttons there.
    void setOptions(bool readOnly, bool checkBoxes);
    bool hasButtons() const { return !m_readOnly && !m_checkBoxes; }

    // An empty list shows one empty row.
    void setRows(const QList<InstructionRow> &rows);
    QList<InstructionRow> rows() const;
    int rowCount() const;

    // An empty row above `row` (at the end when row is past the last); returns its row.
    int insertAbove(int row);
    int append();
    // One row per text above `row`, in their order; returns the first of them.
    int insertTexts(int row, const QStringList &texts);
    void remove(int row);
    // Moves the row one up or down; returns where it went, -1 when it cannot move.
    int move(int row, bool up);

    void setFile(int row, const QString &stored);
    QString file(int row) const;
    int id(int row) const;
    // After a save: the ids in row order (0 for rows left empty).
    void setIds(const QList<int> &ids);

    // Rows whose done box is not ticked; 0 without done boxes.
    int unfinished() const;
    void tickAll();
    // The non-empty texts in list order, for a block.
    QStringList texts() const;

private:
    QVariantList emptyCells() const;
    void renumber();

    ListGridModel &m_model;
    bool m_readOnly = false;
    bool m_checkBoxes = false;
};

// Which commands of an instruction list's popup menu are offered now.
struct InstructionMenuInput
{
    bool readOnly = false;
    bool checkBoxes = false;
    bool feedbackDocuments = false; // kind "WFD"
    int rowCount = 0;
    int currentRow = -1; // from 0
    int currentColumn = 0;
    bool rowHasFile = false;
    QString firstStoredText; // the frame's block store; empty when it holds nothing
    bool rowStored = false;  // the current row is stored, not a new empty one
};

struct InstructionMenu
{
    bool neueAnweisung = false, anweisungLoeschen = false, dateiLoeschen = false, nachOben = false,
         nachUnten = false, blockSpeichern = false, blockLaden = false, einfuegen = false;
};

InstructionMenu instructionMenu(const InstructionMenuInput &in);
