#pragma once

#include "PrintOptionsDialog.h"

#include <QList>

class Db;
class QRadioButton;
class ScratchTree;
class TimeBarChart;

// "Aggregatebaum drucken": the branch in the scratch tree as a tree (RB1) or as a tree with
// the items' counter data (RB2). The opener sets AgrText (the caption of the chosen node),
// Nummer and AnzTyp.
class TPrinterAgbDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    TPrinterAgbDlg(Db &db, const ScratchTree &TK1, QWidget *parent = nullptr);

    QString AgrText;
    int Nummer = 0;
    int AnzTyp = 0;
    QRadioButton *RB1;
    QRadioButton *RB2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void druckeDokument() override;
    QString vorschauTitel() const override;
    Db &m_db;
    const ScratchTree &m_tk1;
};

// "Aggregatewartungen drucken": the tasks of the branch in the scratch tree, structured by
// the chosen item's children (RB1) or as one list (RB2).
class TPrinterAgwDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    TPrinterAgwDlg(Db &db, const ScratchTree &TK1, QWidget *parent = nullptr);

    QString AgrText;
    int Nummer = 0;
    int AnzTyp = 0;
    QRadioButton *RB1;
    QRadioButton *RB2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void druckeDokument() override;
    QString vorschauTitel() const override;
    Db &m_db;
    const ScratchTree &m_tk1;
};

// "Zählerstände drucken": the equipment window's counter chart on paper. Its page is drawn
// first and then printed whole, so that it carries the footer with the total.
class TPrinterAgrZwDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    // `ansichtTage`: the days the window's chart shows, to which it returns after printing.
    TPrinterAgrZwDlg(TimeBarChart &chart, int ansichtTage, QWidget *parent = nullptr);

    QString AgrBez;

private:
    void druckeDokument() override;
    QString vorschauTitel() const override;
    TimeBarChart &m_chart;
    int m_ansichtTage;
};

// "Aggregate bestehend aus..  drucken": the parts lists of the items in PrnLbDlg->LB0, drawn
// first and then printed whole.
class TPrinterAgrBestDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterAgrBestDlg(Db &db, QWidget *parent = nullptr);

    QString AgrBez;

private:
    void druckeDokument() override;
    QString vorschauTitel() const override;
    Db &m_db;
};
