#pragma once

#include "ArticleOverviewWindow.h"

// "Verwendete Artikel / Inventar" (module 42): the articles built into equipment or held in
// stock, valued at their unit price, by type with a value subtotal per type. The filter
// button switches the stored filter on and off.
class TArtInvDlg : public ArticleOverviewWindow
{
    Q_OBJECT
public:
    enum Col {
        ColIcon, ColBezeichnung, ColTechBez, ColBstNummer, ColFirma, ColLager, ColAggr, ColPreis, ColSumme, ColGruppe,
        ColArtId
    };

    explicit TArtInvDlg(QWidget *parent = nullptr);

    void LadeDaten() override;

protected:
    void layoutColumns() override;
    // The value columns as wide as their first rows' figures.
    void firstRowsShown() override;
};
