/*
 * Keeps the numbered instruction rows of a maintenance task in a grid model and works out which
 * menu commands apply to them. Rows go in through setRows and come back through rows, with edits
 * made directly on the model in between, so no second copy has to be kept in step. The methods
 * that add, remove or move rows end in renumber, which keeps the number column equal to the
 * position. setOptions belongs before setRows, because the kind of info cell is chosen when a row
 * is built.
 */
#include "InstructionGrid.h"

#include "ListGridModel.h"

namespace {

QString numberText(int row)
{
    return QString::number(row + 1) + ".";
}

} // namespace

void InstructionGrid::setOptions(bool readOnly, bool checkBoxes)
{
    m_readOnly = readOnly;
    m_checkBoxes = checkBoxes;
}

QVariantList InstructionGrid::emptyCells() const
{
    // The fourth cell depends on the mode: a tick that starts unset, the button text "Neu", or
    // nothing.
    return {QString(), QString(), QVariant(),
            m_checkBoxes ? QVariant(false) : QVariant(hasButtons() ? QStringLiteral("Neu") : QString()), QString(),
            QString()};
}

void InstructionGrid::setRows(const QList<InstructionRow> &rows)
{
    QList<GridRow> gridRows;
    for (const InstructionRow &r : rows) {
        QVariantList cells = emptyCells();
        cells[ColText] = r.text;
        cells[ColFile] = r.file;
        // Id 0 is kept as empty text, which id() turns back into 0.
        cells[ColId] = r.id == 0 ? QString() : QString::number(r.id);
        if (m_checkBoxes)
            cells[ColInfo] = r.done;
        gridRows << GridRow(cells);
    }
    // An empty list still shows one blank row.
    if (gridRows.isEmpty())
        gridRows << GridRow(emptyCells());
    m_model.setRows(gridRows);
    // Stores the same file once more, for setFile's side effect: with buttons, the text in the
    // info cell then fits whether the row has a file.
    for (int row = 0; row < rowCount(); ++row)
        setFile(row, file(row));
    renumber();
}

QList<InstructionRow> InstructionGrid::rows() const
{
    QList<InstructionRow> list;
    for (int row = 0; row < rowCount(); ++row)
        list << InstructionRow{m_model.text(row, ColText), file(row), m_checkBoxes && m_model.isChecked(row, ColInfo),
                               id(row)};
    return list;
}

int InstructionGrid::rowCount() const
{
    return m_model.rowCount();
}

int InstructionGrid::insertAbove(int row)
{
    // The row is added at the end and then moved up. With three rows and `row` 1, it is added as 3
    // and moved to 1; a negative `row`, or one from 3 on, leaves it at the end.
    const int added = m_model.addRow(GridRow(emptyCells()));
    const int target = row < 0 || row >= added ? added : row;
    if (target != added)
        m_model.moveRow(added, target);
    renumber();
    return target;
}

int InstructionGrid::append()
{
    return insertAbove(rowCount());
}

int InstructionGrid::insertTexts(int row, const QStringList &texts)
{
    // Fixed before the loop, since the row count grows with each insertion. Texts A and B inserted
    // at row 1 land in 1 and 2, and the old row 1 moves to 3.
    const int first = row < 0 || row > rowCount() ? rowCount() : row;
    for (int i = 0; i < texts.size(); ++i)
        m_model.setValue(insertAbove(first + i), ColText, texts[i]);
    return first;
}

void InstructionGrid::remove(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // Removing the last remaining row leaves the grid without rows; the blank row of setRows is
    // not added here.
    m_model.removeRow(row);
    renumber();
}

int InstructionGrid::move(int row, bool up)
{
    const int target = up ? row - 1 : row + 1;
    // The target is checked too, so moving the first row up or the last one down returns -1 and
    // changes nothing.
    if (row < 0 || row >= rowCount() || target < 0 || target >= rowCount() || !m_model.moveRow(row, target))
        return -1;
    renumber();
    return target;
}

void InstructionGrid::setFile(int row, const QString &stored)
{
    m_model.setValue(row, ColFile, stored);
    if (hasButtons())
        m_model.setValue(row, ColInfo, stored.isEmpty() ? QStringLiteral("Neu") : QStringLiteral("Ändern"));
}

QString InstructionGrid::file(int row) const
{
    return m_model.text(row, ColFile);
}

int InstructionGrid::id(int row) const
{
    return m_model.text(row, ColId).toInt();
}

void InstructionGrid::setIds(const QList<int> &ids)
{
    // Ids are matched to rows by position, so with a different count none is set.
    if (ids.size() != rowCount())
        return;
    for (int row = 0; row < ids.size(); ++row)
        m_model.setValue(row, ColId, ids[row] == 0 ? QString() : QString::number(ids[row]));
}

int InstructionGrid::unfinished() const
{
    // Without check boxes the info cell holds no tick, so nothing counts as unfinished.
    if (!m_checkBoxes)
        return 0;
    int count = 0;
    for (int row = 0; row < rowCount(); ++row)
        if (!m_model.isChecked(row, ColInfo))
            ++count;
    return count;
}

void InstructionGrid::tickAll()
{
    if (!m_checkBoxes)
        return;
    for (int row = 0; row < rowCount(); ++row)
        m_model.setValue(row, ColInfo, true);
}

QStringList InstructionGrid::texts() const
{
    QStringList list;
    // Blank rows are skipped, so a position in this list need not be the row number in the grid.
    for (int row = 0; row < rowCount(); ++row)
        if (const QString t = m_model.text(row, ColText); !t.isEmpty())
            list << t;
    return list;
}

void InstructionGrid::renumber()
{
    // Only cells whose number is out of date are written: after the second of four rows is
    // removed, these are the last two.
    for (int row = 0; row < rowCount(); ++row)
        if (m_model.text(row, ColNr) != numberText(row))
            m_model.setValue(row, ColNr, numberText(row));
}

InstructionMenu instructionMenu(const InstructionMenuInput &in)
{
    const bool edit = !in.readOnly;
    const bool hasRow = in.currentRow >= 0 && in.currentRow < in.rowCount;
    InstructionMenu m;
    m.neueAnweisung = edit && in.currentColumn != InstructionGrid::ColLink;
    // Builds on neueAnweisung, so it is ruled out in the link column, the one place where
    // dateiLoeschen is possible.
    m.anweisungLoeschen = m.neueAnweisung && hasRow && in.rowStored;
    m.dateiLoeschen = edit && hasRow && in.rowHasFile && in.currentColumn == InstructionGrid::ColLink && !in.checkBoxes;
    // In a list of three, row 0 can only go down, row 2 only up and row 1 both ways.
    m.nachOben = edit && hasRow && in.currentRow >= 1;
    m.nachUnten = edit && hasRow && in.currentRow < in.rowCount - 1;
    m.blockSpeichern = m.blockLaden = edit && in.rowCount >= 2 && !in.feedbackDocuments;
    m.einfuegen = edit && !in.firstStoredText.isEmpty();
    return m;
}
