#pragma once

#include "ProfileFile.h"

#include <QDialog>

class Db;
class ListGrid;
class QLineEdit;

// Picks an equipment type from the list of all types, narrowed by a part of its name. For an
// item without type it proposes the type chosen last.
class AtpAusDialog : public QDialog
{
    Q_OBJECT

public:
    // atpId: the item's type, 0 without one. memory: where the last choice is kept.
    AtpAusDialog(Db &db, int atpId, const ProfileFile &memory, QWidget *parent = nullptr);

    // The chosen type after a double click; 0 when the chosen row carries none.
    int atpId() const { return m_atpId; }
    ListGrid *grid() const { return m_grid; }
    QLineEdit *nameFilter() const { return m_filter; }
    void choose();
    void done(int result) override;

private:
    ProfileFile m_memory;
    int m_atpId;
    ListGrid *m_grid;
    QLineEdit *m_filter;
};
