#pragma once

#include "CounterReport.h"
#include "SaveDialog.h"

#include <QDialog>

class CategoryChart;
class Db;
class ListGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Zählerreport": the daily deltas of one counter over a period, beside last year's when
// asked, and the choice of counters whose charts are printed a page each. Its settings are
// kept in report definition files (".Rpz") in the profile folder; "Default.Rpz" is read on
// opening.
class TAgrRepZaeDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TAgrRepZaeDlg(Db &db, QWidget *parent = nullptr);
    ~TAgrRepZaeDlg() override;

    enum Column { ColAnwahl, ColTyp, ColName, ColMsr, ColAgrId };

    ListGrid *Sg1;
    QComboBox *CBTage;
    QDateEdit *PmdStart;
    QToolButton *SpeedButton1; // "Ein Monat vorwärts"
    QToolButton *SpeedButton2; // "Ein Monat zurück"
    QLineEdit *EdTitel;
    QCheckBox *CB26;
    QCheckBox *CB30;
    CategoryChart *Chart1;
    QPushButton *BtnDrucken;
    QPushButton *BtnLaden;
    QPushButton *BtnSichern;

    QString datei() const { return m_datei; }
    bool isModified() const { return m_modified; }
    // The item the chart shows, -1 for none.
    int chartId() const { return m_chartId; }
    ZaehlerReportChart &reportChart() { return *m_chart; }
    // The settings as the controls show them, the checked counters in grid order.
    ZaehlerReportVorlage vorlage() const;

    void LadeWerte(int id);
    void ReportvorlageLaden();
    void ReportvorlageSichern();
    void Drucken();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void fillGrid();
    void VorlageLaden();
    void VorlageSpeichern();
    void uebernehmen(const ZaehlerReportVorlage &v);
    void achsenEinrichten();
    void neuZeichnen();
    void geaendert();
    void zeileGewaehlt();
    void druckenFreigeben();
    // Asks whether changed settings are kept, and where when they are the default file's.
    void sichernMitFrage();
    // Asks for a file name in the profile folder and writes the settings under it; false when
    // the user cancelled.
    bool sichernUnter(const QString &vorschlag);
    SaveFileRequest vorlagenAnfrage(const QString &vorschlag) const;
    QList<int> angewaehlt() const;
    void placeInWorkArea();

    Db &m_db;
    ZaehlerReportChart *m_chart;
    ReportVorlageDatei m_dateien;
    QString m_datei = ReportStandardDatei;
    int m_chartId = -1;
    bool m_modified = false;
    bool m_busy = true;
    bool m_gelesen = false;
    bool m_ersteAnzeige = true;
};
