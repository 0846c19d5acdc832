#pragma once

#include "ArticleOverviewWindow.h"

class QComboBox;

// "Artikelübersicht und Einsatz" (module 17): every article of the register by type, with the
// pieces the tasks plan and the pieces built into equipment; all, only used or only unused
// articles, without the types and suppliers the user hid. The list is refilled when it is
// opened, when the mode changes and after a confirmed filter.
class TArtLstDlg : public ArticleOverviewWindow
{
    Q_OBJECT
public:
    enum Col { ColIcon, ColBezeichnung, ColTechBez, ColBstNummer, ColFirma, ColWartung, ColAggr, ColGruppe, ColArtId };

    explicit TArtLstDlg(QWidget *parent = nullptr);

    QComboBox *CB0;

    void LadeDaten() override;
    // The print-options dialog with the list's rows handed to the print work grid.
    void BtnDruckenClick();
    // The list's rows below the header, columns 0 to 7 as shown, into PrnLbDlg->SgDat.
    void druckZeilenUebergeben();

protected:
    void layoutColumns() override;

};
