#pragma once

#include <QDialog>
#include <QStringList>

class Db;
class ListGrid;
class QGroupBox;
class QPushButton;

// "Filtereinstellung...": the article types and the suppliers of the article register, each
// with its number of articles and a tick; what the user unticks is hidden by the overview
// that opened it. The caller fills LBTyp and LBKon with the hidden ids before showing it and
// reads them back after "Übernehmen".
class TArtIFiDlg : public QDialog
{
    Q_OBJECT
public:
    enum TypColumn { TypCheck, TypIcon, TypName, TypAnzahl, TypId };
    enum KonColumn { KonCheck, KonFirma, KonStrasse, KonOrt, KonAnzahl, KonId };

    explicit TArtIFiDlg(Db &db, QWidget *parent = nullptr);

    QStringList LBTyp;
    QStringList LBKon;

    // Unticks the rows whose ids stand in LBTyp and LBKon.
    void FormActivate();
    // Takes the unticked rows into LBTyp and LBKon, in grid order, and closes with OK.
    void BtnUebernehmenClick();
    // Places the dialog in the work area: centred, as high as the area less 80 pixels.
    void placeInWorkArea();

    QGroupBox *GBTyp;
    ListGrid *SgTyp;
    ListGrid *SgKon;
    QPushButton *BtnUebernehmen;
    QPushButton *BtnAbbrechen;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(Db &db);
    static void checkAll(ListGrid *grid, bool checked);
    static QStringList unchecked(const ListGrid *grid, int idColumn, bool withoutSupplier);
};
