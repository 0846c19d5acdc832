#pragma once

#include "AufUbsListe.h"
#include "BackgroundRead.h"
#include "GridRest.h"
#include "ListGridModel.h"
#include "ModuleWindow.h"

class ListGrid;
class QComboBox;
class QToolButton;

// "Geplante Aufgaben" (module 23): the appointments of planned work orders, of one staff
// member or of all, with their deadline lights. A double click opens the order in the
// editor of its kind; the list goes to an Excel workbook.
class TAufUbsDlg : public ModuleWindow
{
    Q_OBJECT
public:
    enum Col { ColTyp, ColAusfuehrung, ColPrioritaet, ColTitel, ColText, ColMitarbeiter, ColWalId };

    explicit TAufUbsDlg(QWidget *parent = nullptr);

    // The chosen staff member; 0 for all.
    int mabId() const { return m_mabId; }
    // Reads the appointments again and selects the given order's row (none for -1).
    void LadeDaten(int walId);
    // Opens the order of a list row in its editor.
    void Oeffnen(int row);
    void BtnExportClick();

    QComboBox *CB0;
    QToolButton *BtnExport;
    ListGrid *Sg1;

protected:
    void activated() override;

private:
    void MitarbeiterLaden();
    void CB0Change();
    void zeileWaehlen(int walId);
    void spaltenBreiten();
    int gewaehlteWalId() const;

    QList<AufUbsMitarbeiter> m_mitarbeiter;
    int m_mabId = -1; // -1 until the staff list was first read
    bool m_rw = false;
    bool m_fuellen = false;
    // The appointments after the first ones come from the background: the first are the head
    // of the open appointments' index by start, the rest grow with the site's open orders.
    BackgroundRead<QList<GridRow>> m_lesung{this, [this](const QList<GridRow> &rows) { m_rest.arrived(rows); }};
    GridRest m_rest{[this] { m_lesung.finish(); }};
};
