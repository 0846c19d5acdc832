#pragma once

#include "BackgroundRead.h"
#include "ModuleWindow.h"
#include "SupplierServices.h"

class ListGrid;
class QAction;
class QDateEdit;
class QMenu;

// "Leistungsbezüge Lieferanten" (module 13): for a date range, every company with what it
// delivered (new equipment, spare parts used, external services), its total and a sum row.
// The list is rebuilt at every activation: the companies at once, their amounts once the
// range's orders are summed up in the background.
class TLifUbDlg : public ModuleWindow
{
    Q_OBJECT
public:
    enum Col { ColFirma, ColOrt, ColNeu, ColErsatz, ColDienst, ColSumme, ColKind, ColFrei, ColKonId };

    explicit TLifUbDlg(QWidget *parent = nullptr);

    QDateEdit *PStart;
    QDateEdit *PEnde;
    ListGrid *Sg1;
    QAction *BtnDrucken;
    QAction *MnuDrucken;
    // "Ersatzteile eines Lieferanten" in the tool bar, in "Extras" and in the pop-up menu.
    QAction *BtnLieferant;
    QAction *MnuLieferant;
    QAction *PopLieferant;
    QMenu *PopupMenu;

    QDate StartDatum;
    QDate EndDatum;

    void LadeDaten();
    void BtnExportClick();
    void BtnDruckenClick();
    // The list's rows as shown, fields joined by "~", into PrnLbDlg->PrnLB.
    void druckZeilenUebergeben() const;
    // The used spare parts of the range, of every supplier (0) or of one, shown modally;
    // the list is built anew when they close.
    void ErsatzteileZeigen(int konId);
    // The supplier of the current row, 0 on the empty and the sum row.
    int aktKonId() const;

protected:
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void datumGeaendert();
    // The companies of the range, with their amounts once `betraege`.
    void zeigen(const QList<SupplierServiceRow> &companies, bool betraege);
    // What needs the amounts (print, export, a sort) waits for them.
    void betraegeAbwarten();
    void setSupplierCommands(int row);
    void applyWidths();

    SupplierServices m_data;
    bool m_activatedOnce = false;
    // The grid waits inside a sort or an export for the amounts of the rows it shows.
    bool m_gridWartet = false;
    BackgroundRead<QList<SupplierServiceRow>> m_read{
        this, [this](const QList<SupplierServiceRow> &companies) { zeigen(companies, true); },
        [this](const QList<SupplierServiceRow> &companies) { zeigen(companies, false); }};
};
