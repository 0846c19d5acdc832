#pragma once

#include "BackgroundRead.h"
#include "UsedSpareParts.h"

#include <QDate>
#include <QDialog>

class ListGrid;
class QAction;
class QDateEdit;

// "Verwendete Ersatzteile": the spare parts used in work orders completed in a range, by
// supplier, each article with the items it went into; what is not on an open order yet comes
// up ticked, and the ticked articles are put on their suppliers' open orders in one go. The
// caller sets the range and the supplier (0: all) before showing it. The list is read in the
// background once the dialog is painted: the suppliers and articles first, the items they went
// into after them.
class TErsUbDlg : public QDialog
{
    Q_OBJECT
public:
    enum Col {
        ColLieferantWahl,
        ColArtikelWahl,
        ColBezeichnung,
        ColTechBez,
        ColBstNummer,
        ColAnzahl,
        ColEinheit,
        ColPreis,
        ColSumme,
        ColBestellt,
        ColFrei,
        ColKonId,
        ColArtId,
        ColAgrId
    };

    explicit TErsUbDlg(Db &db, QWidget *parent = nullptr);

    QDate StartDatum;
    QDate EndDatum;
    int KonId = 0;

    QDateEdit *PStart;
    QDateEdit *PEnde;
    ListGrid *Sg1;
    QAction *BtnDetail;
    QAction *BtnBestellen;
    QAction *MnuExcelfarben;

    // Starts reading the list of the range; the grid is empty until its first rows are there.
    void LadeErsatzteile();
    void PruefeBestellungen();
    // Asks, then orders every ticked article row; the ticks are then set anew.
    void Bestellen();
    void BtnExportClick();
    // The hint over a cell (the quantity on open orders over an article's quantity).
    QString hint(int row, int column) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void datumGeaendert();
    // The suppliers and articles read first, with their ticks; then the whole list.
    void zeigeArtikel(const QList<UsedPartRow> &rows);
    void zeigeAlle(QList<UsedPartRow> rows);
    void checkToggled(int row, int column, bool checked);
    void showChecks();
    void applyDetail();
    void applyWidths();

    UsedSpareParts m_data;
    QList<UsedPartRow> m_rows;
    QList<int> m_gridRows; // of each grid row, its row in m_rows
    QList<int> m_natural;
    bool m_shown = false;
    BackgroundRead<QList<UsedPartRow>> m_read{
        this, [this](const QList<UsedPartRow> &rows) { zeigeAlle(rows); },
        [this](const QList<UsedPartRow> &rows) { zeigeArtikel(rows); }};
};
