#pragma once

#include "TechDataSheet.h"

#include <QWidget>

class Db;
class ListGrid;
class QAction;

// The technical-data values of one equipment item or article as a grid: the items of its
// type by position, a value column to edit, the unit. Hosted by the equipment window and the
// article window, which load it for their current row and save it within their save-all.
class TEdiTedFrm : public QWidget
{
    Q_OBJECT

public:
    explicit TEdiTedFrm(Db &db, QWidget *parent = nullptr);

    // Set by the host before loading: nothing can be edited.
    bool ReadOnly = false;

    // Loads the rows of type atpId (<= 0: none) with the values of the item agrId, or of the
    // article artId when it is > 0 (read-only for an item linked to it). Clears TedModi.
    void LadeDaten(int agrId, int artId, int atpId);
    // The values were edited since the last load or save.
    bool TedModi() const { return m_sheet.isModified(); }
    // Drops the edits, as the host's "No" to saving does.
    void verwerfen();

    // Inside the host's transaction: writes the changed values and returns what was written.
    // The host hands it to markSaved once the transaction committed; a rollback leaves the
    // frame modified, so nothing is lost.
    TedSaved Speichern(Tx &tx) const { return m_sheet.write(tx); }
    void markSaved(const TedSaved &saved);
    // On its own: one transaction; a refused save shows X-3 with the reason and keeps the edits.
    bool Speichern();

    // Whether the loaded rows no longer match the technical-data list of type atpId.
    bool AtpMod(int atpId) const { return m_sheet.atpMod(m_db, atpId); }

    // The popup command: the rows as a text file that the user chooses.
    bool exportieren();

    const TechDataSheet &sheet() const { return m_sheet; }
    ListGrid *grid() const { return m_grid; }
    QAction *exportAction() const { return m_export; }

signals:
    // A value was edited: the host enables its save button.
    void modified();

private:
    void showSheet();
    void layoutColumns();

    Db &m_db;
    TechDataSheet m_sheet;
    ListGrid *m_grid;
    QAction *m_export;
    bool m_loading = false;
};
