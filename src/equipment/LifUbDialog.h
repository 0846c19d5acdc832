#pragma once

#include "ModuleWindow.h"
#include "SupplierServices.h"

class ListGrid;
class QDateEdit;

// "Leistungsbezüge Lieferanten" (module 13): for a date range, every company with what it
// delivered (new equipment, spare parts used, external services), its total and a sum row.
// The list is rebuilt at every activation.
class TLifUbDlg : public ModuleWindow
{
    Q_OBJECT
public:
    enum Col { ColFirma, ColOrt, ColNeu, ColErsatz, ColDienst, ColSumme, ColKind, ColFrei, ColKonId };

    explicit TLifUbDlg(QWidget *parent = nullptr);

    QDateEdit *PStart;
    QDateEdit *PEnde;
    ListGrid *Sg1;

    QDate StartDatum;
    QDate EndDatum;

    void LadeDaten();
    void BtnExportClick();

protected:
    void activated() override;

private:
    void datumGeaendert();

    SupplierServices m_data;
    bool m_activatedOnce = false;
};
