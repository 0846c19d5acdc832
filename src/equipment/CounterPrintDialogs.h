#pragma once

#include "PrintOptionsDialog.h"

#include <QList>

class Db;
class ZaehlerReportChart;

// "Aktuelle Zählwerte ausdrucken": the current readings of the counter window's counters.
class TPrinterZwDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    TPrinterZwDlg(Db &db, const QList<int> &agrIds, QWidget *parent = nullptr);
    QString Titel;

private:
    void druckeDokument() override;
    QString vorschauTitel() const override;
    Db &m_db;
    QList<int> m_agrIds;
};

// "Leeres Ableseformular drucken": the blank reading form of a round.
class TPrinterRndDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterRndDlg(Db &db, QWidget *parent = nullptr);
    int RndId = 0;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void druckeDokument() override;
    QString vorschauTitel() const override;
    Db &m_db;
};

// "Zählerreport drucken": a chart page per chosen counter, drawn by the counter report's chart.
class TPrinterZreDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    TPrinterZreDlg(Db &db, ZaehlerReportChart &chart, const QList<int> &agrIds, QWidget *parent = nullptr);
    QString Titel;

private:
    void druckeDokument() override;
    QString vorschauTitel() const override;
    Db &m_db;
    ZaehlerReportChart &m_chart;
    QList<int> m_agrIds;
};
