#pragma once

#include "PrintOptionsDialog.h"

class Db;

// "Revisionsbericht drucken": the printer for the revision report. The report window sets
// Titel and fills PrnLbDlg->SgDat and ->LB0 before exec().
class TPrinterAgrRevDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterAgrRevDlg(Db &db, QWidget *parent = nullptr);

    QString Titel;

protected:
    void showEvent(QShowEvent *event) override;
    void druckeDokument() override;
    QString vorschauTitel() const override;

private:
    Db &m_db;
};
