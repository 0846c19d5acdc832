#pragma once

#include "BackgroundRead.h"
#include "GridRest.h"
#include "ListGridModel.h"
#include "ModuleWindow.h"
#include "SparePartsOverview.h"

class ListGrid;
class QComboBox;
class QDateEdit;
class QMenu;
class QTimer;
class QToolButton;

// "Wartungsersatzteile" (module 37): the spare parts that maintenance tasks plan and those
// used on work orders done in a period, by article type, article and equipment type, with
// a filter on article and equipment types kept per user, the tasks that plan one part, the
// jump to the article and the export. Reads only.
class TArtInfDlg : public ModuleWindow
{
    Q_OBJECT
public:
    enum Col { ColIcon, ColBez, ColTechBez, ColBstNr, ColLieferant, ColFirst, ColSecond, ColGroup, ColArtId };

    explicit TArtInfDlg(QWidget *parent = nullptr);

    QComboBox *CB0 = nullptr;
    QDateEdit *PStart;
    QDateEdit *PEnde;
    QToolButton *BtnFilter;
    ListGrid *Sg1;
    QMenu *PopupMenu1;
    QAction *MnuArtikel;
    QAction *MnuDetail;

    // The hidden article and equipment types; every article type with planned parts.
    SparePartsFilter filter;
    QList<int> LBAllArt;

    SparePartsMode mode() const;
    const SparePartsPeriod &period() const { return m_period; }

    void KopfSetzen();
    void LadeDaten();
    void CB0CloseUp();
    void PStartDaySelect(const QDate &date);
    void PEndeDaySelect(const QDate &date);
    void BtnFilterZeigenClick();
    void BtnFilterClick();
    // Whether the row offers the detail list and the article jump.
    bool offersDetail(int row) const;
    bool offersArticle(int row) const;
    void MnuDetailClick();
    void MnuArtikelClick();
    void BtnExportClick();

protected:
    void firstActivation() override;
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PopupMenu1Popup();
    void Sg1DblClickCell();
    void spaltenBreiten();
    void showPeriod();
    void speichereFilter();

    SparePartsOverview m_data;
    SparePartsPeriod m_period;
    QTimer *Timer1;
    bool m_creating = true;
    // The article types after the first: years of used parts and every planned part, read
    // beside the window, which shows the first type's parts at once.
    BackgroundRead<QList<GridRow>> m_read{this, [this](const QList<GridRow> &rows) { m_rest.arrived(rows); }};
    GridRest m_rest{[this] { m_read.finish(); }};
};
