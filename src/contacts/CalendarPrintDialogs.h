#pragma once

#include "PrintOptionsDialog.h"

#include <optional>

class AbsenceChart;
class Db;
class MonthPlanner;
class QComboBox;
class QSpinBox;

// "Absenzdaten drucken" of the resource planner: the month shown, its rows and items.
class TPrinterResDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    TPrinterResDlg(Db &db, const MonthPlanner &planner, QWidget *parent = nullptr);

    int AktJa = 0;
    int AktMo = 0;
    int AnzRes = 0;
    QString Titel; // behind "Resourcenplanung "

protected:
    void druckeDokument() override;
    QString vorschauTitel() const override;

private:
    Db &m_db;
    const MonthPlanner &m_planner;
};

// "Feiertagesliste drucken": the holidays of a chosen year, in a number of copies.
class TPrinterFetDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterFetDlg(Db &db, QWidget *parent = nullptr);

    QComboBox *CB0;    // the year
    QSpinBox *Anzahl;  // copies

    // The year chosen or typed; refused with a message when it is no number.
    std::optional<int> chosenYear() const;
    void druckenGeprueft();
    void vorschauGeprueft();

protected:
    void showEvent(QShowEvent *event) override;
    void druckeDokument() override;
    QString vorschauTitel() const override;

private:
    bool yearIsValid() const;

    Db &m_db;
};

// "Absenzdaten drucken" of the absence overview: its chart as it stands.
class TPrinterAbsDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    TPrinterAbsDlg(const AbsenceChart &chart, QWidget *parent = nullptr);

protected:
    void druckeDokument() override;
    QString vorschauTitel() const override;

private:
    const AbsenceChart &m_chart;
};
