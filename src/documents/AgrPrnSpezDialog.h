#pragma once

#include "AgrTypAuswahl.h"
#include "AggregatdatenDrucken.h"
#include "PrintOptionsDialog.h"

class Db;
class ListGrid;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

// "Aggregateinformationen drucken": the data sheets of every item below a start item whose
// type is ticked, grouped by type. Stays open after printing, so that several selections
// can be printed in a row; every activation lists the types anew with their default ticks.
class TAgrPrnSpezDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    TAgrPrnSpezDlg(Db &db, int startId, QWidget *parent = nullptr);

    enum { ColAnwahl, ColTyp, ColAnzahl, ColId, ColEbene };

    QLineEdit *EdAggregat;
    QLabel *Im1;
    QLineEdit *EdAnzahl;
    ListGrid *SgAtp;
    QCheckBox *CBAllg, *CBTed, *CBArt, *CBWat, *CBKos, *CBZTyp, *CBZwn, *CBLeb;
    QDateEdit *EdStartZ, *EdEndZ, *EdStartL, *EdEndL;

    const AgrTypAuswahl &auswahl() const { return m_auswahl; }
    void TypenLaden();
    void alleAnwaehlen(bool an);
    AgrDruckOptionen optionen() const;
    // The items that a print would get now.
    QList<int> AuswahlUebergeben();

    void drucken(bool direkt);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void druckeDokument() override;
    QString vorschauTitel() const override;
    void anzahlZeigen();

    Db &m_db;
    int m_startId;
    AgrTypAuswahl m_auswahl;
};
