#pragma once

#include "DocumentOverview.h"
#include "ModuleWindow.h"

class Db;
class ListGrid;
class QAction;

// "Dokumentationsübersicht" (module 28): every linked file of the site in one list, missing
// files in red; a file is opened by a double click on its icon, and with the edit right a
// link is pointed to another file with "Ändern", together with the other links to the same
// file that the user picks.
class TDokUbDlg : public ModuleWindow
{
    Q_OBJECT
public:
    enum Col {
        ColLink, ColName, ColAendern, ColBez, ColRef, ColKind, ColTyp, ColOwner, ColWartung, ColMsr,
        ColPath, ColKey, ColFound, ColStored, ColSource
    };

    explicit TDokUbDlg(QWidget *parent = nullptr);

    ListGrid *Sg;
    QAction *MnuPfad;
    QAction *MnuBez;
    QAction *MnuRef;
    QAction *MnuTyp;
    QAction *MnuWartung;

    void ListeLaden();
    const QList<OverviewRow> &rows() const { return m_rows; }
    // "Ändern" of a row (from 0).
    void Aendern(int row);
    void openRow(int row);
    // The hint of a cell: the full path over the icon of a data row, none elsewhere.
    QString hintAt(int row, int column) const;

protected:
    void activated() override;

private:
    void createMenus();
    void fitColumns();
    void showRow(int row);
    void toggleColumn(QAction *action, int column);

    Db &m_db;
    DocumentOverview m_overview;
    QList<OverviewRow> m_rows;
    bool m_rw;
    bool m_activatedBefore = false;
};
