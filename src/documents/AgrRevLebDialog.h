#pragma once

#include "RevTemplate.h"

#include <QDialog>

class Db;
class ListGrid;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;

// "Revisionsbericht": the completed maintenance and fault orders of an equipment branch in a
// date range, narrowed by text filters, with the report's sections, kinds and title kept in
// named templates (".Rev" in the profiles folder), printed through TPrinterAgrRevDlg.
class TAgrRevLebDlg : public QDialog
{
    Q_OBJECT
public:
    // `branch`: the chosen item's id first, then every item below it in tree order.
    TAgrRevLebDlg(Db &db, const QList<int> &branch, QWidget *parent = nullptr);

    // List columns.
    enum { ColArt, ColStatus, ColDatum, ColAggregat, ColMsr, ColText, ColBearbeiter, ColWalId };

    QLineEdit *EdAggregat;
    QLineEdit *EdAnzahl;
    QLineEdit *EdTitel;
    QCheckBox *CBWartungen;
    QCheckBox *CBStoerungen;
    QCheckBox *CBErledigt;
    QDateEdit *PmdStart;
    QDateEdit *PmdEnde;
    ListGrid *Sg1;   // sections: "Anwahl", " Bezeichnung", " Filtertext"
    ListGrid *SgAnz; // the work orders
    QGroupBox *GbListe;
    QPushButton *BtnDrucken;
    QPushButton *BtnLaden;
    QPushButton *BtnSichern;
    QPushButton *BtnAbbrechen;
    QTimer *Timer1;

    QString vorlageName() const { return m_name; }
    bool modified() const { return m_modified; }
    const RevTemplate &vorlage() const { return m_vorlage; }

    void LadeListe();
    void FilterAnwenden();
    void BtnDruckenClick();
    void BtnLadenClick();
    void BtnSichernClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString pfad(const QString &name) const;
    void ladeVorlage(const QString &name, bool atCreation);
    void vorlageInFenster();
    void fensterInVorlage();
    void speichern(const QString &name);
    // The name of a template file the user chooses; empty when cancelled.
    QString vorlageWaehlen(bool zumSpeichern);
    // Asks whether changed settings are kept before another template replaces them, and
    // saves them (a new name is asked for in place of "Default.Rev").
    void aenderungenSichern();
    void setModified() { if (!m_loading) m_modified = true; }

    Db &m_db;
    QList<int> m_branch;
    RevTemplate m_vorlage;
    QString m_name = QStringLiteral("Default.Rev");
    bool m_modified = false;
    bool m_loading = true;
    bool m_vorlageLeer = false;
    int m_geladen = 0;
};
