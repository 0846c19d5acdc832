#pragma once

#include "BackgroundRead.h"
#include "ColumnLayout.h"
#include "EquipmentList.h"
#include "GridRest.h"
#include "ModuleWindow.h"

class ListGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QTimer;
class QToolButton;

// "Aggregateliste" (module 41): every equipment item as one row with the columns the user
// chose for himself, restricted to the equipment types he ticked, with a text filter per
// column, header sorting, the copy and the export. Writes only the user's column layout
// and his type choice.
class TAgrUbsDlg : public ModuleWindow
{
    Q_OBJECT
public:
    static constexpr int TypWidth = 35;

    explicit TAgrUbsDlg(QWidget *parent = nullptr);

    QToolButton *CL1;
    QMenu *CL1Menu;
    ListGrid *SgAnz;
    QToolButton *BtnFilter;
    QGroupBox *PFilter = nullptr;
    QTimer *Timer1;

    // The type choice: the entries' ids, in the order of the checklist's actions.
    QList<int> CB1;
    QSet<int> shownTypes() const;
    void setTypeShown(int id, bool shown);

    void SpaltenLaden();
    void LadeDaten();
    void CL1Exit();
    void BtnAnzeigeClick();
    void BtnFilterZeigenClick();
    void BtnFilterClick();
    void EDF1KeyUp(int column, const QString &text);
    void Timer1Timer();
    void BtnSeitenbreiteClick();
    void BtnOptimalClick();
    void BtnOriginalbreiteClick();
    void BtnExportClick();
    // The edit of the filter mask for a grid column, null when it has none.
    QLineEdit *filterEdit(int column) const;

    void FormCloseQuery(bool &canClose) override;

protected:
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillTypes();
    void FilterMaskeAufbauen();
    void SgAnzUpdateColumnSize(int column);
    void placeFilterPanel();
    void showCaption();
    bool filterSet() const;
    // The rows after the first ones, read in the background in the grid's order, and the
    // type choice with its counts when they were still to be read.
    struct Rest
    {
        QList<GridRow> rows;
        QList<EquipmentTypeChoice> choices;
    };
    void restArrived(const Rest &rest);
    void showChoices(const QList<EquipmentTypeChoice> &choices);

    EquipmentList m_data;
    ColumnLayout m_layout;
    QList<LayoutField> m_fields;
    QScrollArea *m_filterScroll;
    QWidget *m_filterMask = nullptr;
    QList<EquipmentTypeChoice> m_choices;
    bool m_counted = false; // the choice's texts hold the types' counts
    GridRow m_lastFirst; // the last of the first rows
    BackgroundRead<Rest> m_read{this, [this](const Rest &rest) { restArrived(rest); }};
    GridRest m_rest{[this] { m_read.finish(); }};
};
