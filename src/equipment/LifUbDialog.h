#pragma once

#include "BackgroundRead.h"
#include "GridRest.h"
#include "ModuleWindow.h"
#include "SupplierServices.h"

class ListGrid;
class QAction;
class QDateEdit;
class QMenu;

// "Leistungsbezüge Lieferanten" (module 13): for a date range, every company with what it
// delivered (new equipment, spare parts used, external services), its total and a sum row.
// The list is rebuilt at every activation, read in the background from the sums the database
// keeps per company and day.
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
    QAction *MnuExcelfarben;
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
    // The companies with their amounts, and the sum row of all.
    void zeigen(const QList<SupplierServiceRow> &companies);
    void setPrintable(bool printable);
    void setSupplierCommands(int row);
    void applyWidths();

    bool m_activatedOnce = false;
    GridRest m_rest{[this] { m_read.finish(); }};
    BackgroundRead<QList<SupplierServiceRow>> m_read{
        this, [this](const QList<SupplierServiceRow> &companies) { zeigen(companies); }};
};
