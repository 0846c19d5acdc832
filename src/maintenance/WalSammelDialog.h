#pragma once

#include "ListGridModel.h"
#include "WalSammelListe.h"

#include <QDialog>

class Db;
class ListGrid;
class QBoxLayout;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;
class QVBoxLayout;

// What batch acknowledgement and mass planning share: the orders of the overview's filter
// with a check box each, six filter edits under the columns, ticking or unticking every
// row the filter shows, the staff list and the execution date, and a caption that counts
// the ticked rows. The list is loaded on the first activation.
class WalSammelDialog : public QDialog
{
    Q_OBJECT
public:
    // The grid of a dialog.
    struct Spalten
    {
        QList<GridColumn> columns;
        int check = 1;      // the check-box column
        int walId = 0;      // the hidden Wal_Id column
        int ersterFilter;   // the column under the first filter edit
        int sortierung;     // the column the list is sorted by
        int festeFilter = 0; // leading filter edits that cannot be typed in
        QList<int> festeBreiten; // the widths of the leading columns; the next three share the rest
        bool abwaehlenUngefiltert = false; // "alle abwählen" also unticks the rows the filter hides
    };

    // Handed over by the opener before the dialog is shown.
    int GrpId = 0;
    int MabId = 0;
    int PriId = 0;
    QString BenAdr;
    QString Titel;

    ListGrid *SgWal;
    QLineEdit *Ed[6];
    QComboBox *CB0; // staff with time capture, their Mab_Id as item data
    QDateEdit *PDatum;
    QToolButton *BtnAbbrechen;
    QToolButton *BtnAktion;
    QMenu *PopupMenu1;
    QTimer *Timer1; // recounts the ticked rows once after a change

    // "alle auswählen (Filter)" / "alle abwählen (Filter)": the rows the filter shows
    // (mass planning unticks every row).
    void alleAnwaehlen(bool an);
    // The ticked rows that the filter shows, in grid order.
    QList<int> angewaehlteWalIds() const;
    // The staff member CB0 shows; 0 for none.
    int gewaehlterMab() const;
    // Caption and action button from the ticked rows.
    void Zaehlen();

protected:
    WalSammelDialog(Db &db, WalSammelArt art, const Spalten &spalten, const QString &mabText, QWidget *parent);

    // The grid row of an order.
    virtual GridRow zeile(const WalSammelZeile &z) const = 0;
    // The action needs more than ticked rows and a staff member.
    virtual bool aktionMoeglich() const { return true; }

    // The options area under the grid: the staff group (left) and the date group (right),
    // each a column of controls that the subclass fills.
    QVBoxLayout *MabGruppe;
    QVBoxLayout *DatumGruppe;

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    Db &m_db;

private:
    void LadeWartungen();
    void FilterAnwenden();
    void SgWalResize();

    WalSammelArt m_art;
    Spalten m_spalten;
    bool m_ersteAktivierung = true;
};
