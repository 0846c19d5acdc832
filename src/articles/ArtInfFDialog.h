#pragma once

#include "SparePartsOverview.h"

#include <QDialog>

class ListGrid;
class QGroupBox;

// "Filtereinstellung...": the article types and the equipment types of the spare-parts
// overview, each ticked while shown. The caller sets the hidden types, shows the dialog
// and reads them back after "Übernehmen".
class TArtInfFDlg : public QDialog
{
    Q_OBJECT
public:
    enum Col { ColCheck, ColIcon, ColName, ColCount, ColId };

    explicit TArtInfFDlg(Db &db, QWidget *parent = nullptr);

    // The hidden types: set before showing, read back after OK.
    QSet<int> LBArt;
    QSet<int> LBAgr;

    QGroupBox *GbArtTyp;
    ListGrid *SgArtTyp;
    ListGrid *SgAgrTyp;

    // Takes the hidden types into the grids; run when the dialog is shown.
    void FormActivate();
    void BtnUebernehmenClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SgArtTypCheckBoxMouseUp();
    void AgrTypenLaden();
    void setAllChecked(ListGrid *grid, bool checked);
    static QSet<int> uncheckedIds(const ListGrid *grid);

    SparePartsOverview m_data;
    bool m_activated = false;
};
