#pragma once

#include <QDialog>
#include <QList>

class Db;
class QPushButton;
class TPrnAuswahl;
class ZaehlerReportChart;

// The print-options dialog of a counter printout: the printer frame under the dialog's
// settings key and the buttons "Drucken" (straight to the printer), "Vorschau" and
// "Abbrechen".
class CounterPrintDialog : public QDialog
{
    Q_OBJECT
public:
    TPrnAuswahl *PrnAuswahl1;
    QPushButton *BtnDrucken;
    QPushButton *BtnVorschau;
    QPushButton *BtnAbbrechen;

    void BtnDruckenClick();
    void BtnVorschauClick();

protected:
    CounterPrintDialog(Db &db, const QString &caption, const QString &settingsKey, const QString &previewTitle,
                       QWidget *parent);
    virtual void drucken() = 0;

    Db &m_db;

private:
    QString m_previewTitle;
};

// "Aktuelle Zählwerte ausdrucken": the current readings of the counter window's counters.
class TPrinterZwDlg : public CounterPrintDialog
{
    Q_OBJECT
public:
    TPrinterZwDlg(Db &db, const QList<int> &agrIds, QWidget *parent = nullptr);
    QString Titel;

private:
    void drucken() override;
    QList<int> m_agrIds;
};

// "Leeres Ableseformular drucken": the blank reading form of a round.
class TPrinterRndDlg : public CounterPrintDialog
{
    Q_OBJECT
public:
    explicit TPrinterRndDlg(Db &db, QWidget *parent = nullptr);
    int RndId = 0;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void drucken() override;
};

// "Zählerreport drucken": a chart page per chosen counter, drawn by the counter report's chart.
class TPrinterZreDlg : public CounterPrintDialog
{
    Q_OBJECT
public:
    TPrinterZreDlg(Db &db, ZaehlerReportChart &chart, const QList<int> &agrIds, QWidget *parent = nullptr);
    QString Titel;

private:
    void drucken() override;
    ZaehlerReportChart &m_chart;
    QList<int> m_agrIds;
};
