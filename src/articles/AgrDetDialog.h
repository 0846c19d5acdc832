#pragma once

#include "SparePartsOverview.h"

#include <QDialog>

class ListGrid;
class QLineEdit;
class QPlainTextEdit;

// "Detailliste Aggregatewartungen": every task row that plans one spare part, with its
// equipment item, above the article's data. Its creator sets ArtId, Anzahl, Filter and the
// hidden equipment types before showing it.
class TAgrDetDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TAgrDetDlg(Db &db, QWidget *parent = nullptr);

    int ArtId = 0;
    double Anzahl = 0;
    bool Filter = false;
    QSet<int> LBAgr;

    QLineEdit *EdTyp, *EdBez, *EdTechBez, *EdBstNr, *EdLieferant, *EdLieferung;
    QPlainTextEdit *EdInfo;
    ListGrid *Sg1;

    void LadeDaten();
    // The sheet of the export: a title, the article block and the list with its header.
    QList<QVariantList> exportRows() const;
    void BtnExportClick();
    void BtnZwischenablageClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    SparePartDetail m_data;
};
