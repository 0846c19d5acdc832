#pragma once

#include "LebenslaufReport.h"
#include "RepTemplate.h"

#include <QDialog>

class Db;
class ListGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

// "Report von Lebenslaufdaten": the work orders of an equipment branch in a date range,
// narrowed by kind and status, in a table whose columns, widths, filters, fonts and title
// the user lays out and keeps as report templates (".Rep" in the profiles folder,
// "Default.Rep" at the start), printed landscape through TPrinterAgrRepDlg.
class TAgrRepLebDlg : public QDialog
{
    Q_OBJECT
public:
    // `zweig`: the chosen item's id first, then every item below it.
    TAgrRepLebDlg(Db &db, const QList<int> &zweig, QWidget *parent = nullptr);

    enum { ColAnwahl, ColTitel, ColBreite, ColFilter, ColCode };

    QLineEdit *EdAggregat;
    QLabel *Im1;
    QLineEdit *EdAnzahl;
    QDateEdit *PmdStart;
    QDateEdit *PmdEnde;
    QCheckBox *CBWartungen, *CBStoerungen, *CBInformation, *CBAnweisungen;
    QCheckBox *CBOffen, *CBGeplant, *CBErledigt;
    QComboBox *CBTTitel;
    QComboBox *CBTText;
    QCheckBox *CBTFett;
    QCheckBox *CBSFett;
    QLineEdit *EdTitel;
    ListGrid *Sg1;   // columns of the report: "Anwahl", " Spalte (Titel)", "Sp-Breite [mm]", " Filtertext"
    ListGrid *SgAnz; // the entries
    QGroupBox *GB3;
    QPushButton *BtnOptimieren, *BtnLaden, *BtnSichern, *BtnDrucken, *BtnAbbrechen;
    QMenu *PmSg1;
    QTimer *Timer1;

    QString vorlageName() const { return m_name; }
    bool modified() const { return m_modified; }
    // The layout as the window shows it now.
    RepTemplate vorlage() const;
    // The codes of the shown report columns, left to right.
    QList<int> spaltenCodes() const;
    // Sheet width in millimetres: the column count and the columns' widths.
    int Blattbreite() const;

    void VorlageLaden();
    void SpaltenAufbauen();
    void DatenLaden();
    void ZeileVerschieben(int richtung);
    void SpaltenOptimieren();
    void SpaltenbreitenFrage();
    void BtnLadenClick();
    void BtnSichernClick();
    void BtnDruckenClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString pfad(const QString &name) const;
    void vorlageInFenster();
    void vorlageSpeichern(const QString &name);
    QString vorlageWaehlen(bool zumSpeichern);
    void aenderungenSichern();
    void schriftenSetzen();
    void filterSetzen();
    void setModified();
    int pixel(int mm) const;
    int millimeter(int px) const;
    std::array<bool, RepTemplate::BoxCount> boxen() const;

    Db &m_db;
    QList<int> m_zweig;
    RepTemplate m_vorlage;
    QStringList m_vorlageZeilen;
    QString m_name = QStringLiteral("Default.Rep");
    bool m_modified = false;
    bool m_loading = true;
    bool m_vorlageLeer = false;
};
