#pragma once

#include "PrintOptionsDialog.h"

#include <QDateTime>

class Db;
class QCheckBox;
class QComboBox;
class QRadioButton;

// "Test der Druckervorlage ": previews a checklist template filled with the open and planned
// orders of all staff members or of one. It has no direct print and changes no order.
class TPrinterTstDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterTstDlg(Db &db, QWidget *parent = nullptr);

    // As the work-order print dialog's; the test reads only WalId, AnzTyp, WalTyp and Typ.
    int WalId = -1;
    QString RefNr;
    int WalTyp = 1;
    int AnzTyp = 1;
    int GrpId = -1;
    int MabId = 0;
    int WalPri = 0;
    QString FText;
    QString FMSR;
    QDateTime MinDatum;
    int Typ = 1;
    bool WalChange = false;
    int AnzChange = 0;
    // The template to preselect.
    QString Vorlage;

    int AnzWal = 0;

    QComboBox *CB0; // the staff members ("alle Mitarbeiter" first)
    QList<int> CB1; // their ids (0 for all)
    QCheckBox *CB10;
    QCheckBox *CB11;
    QRadioButton *RB5;
    QComboBox *CBVorlage;

    void LadeWartungen();

protected:
    void showEvent(QShowEvent *event) override;
    void druckeDokument() override;
    QString vorschauTitel() const override;

private:
    Db &m_db;
    bool m_aktiviert = false;
};
