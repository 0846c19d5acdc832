#pragma once

#include "ProposedRows.h"

#include <QDialog>
#include <QHash>

class CachedDataset;
class Db;
class ListGrid;
class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

// "Firmen / Sachbearbeiterdaten bearbeiten": one company of the address register with one of
// its contact persons and its supplier evaluation, and where the company is used. Edits the
// current rows of the contacts data module's datasets.
class TEdiKonDlg : public QDialog
{
    Q_OBJECT
public:
    enum { Gespeichert = 1, NichtsGespeichert = 2 };

    explicit TEdiKonDlg(Db &db, QWidget *parent = nullptr);

    int AktKonId = 0;
    int AktKopId = 0;
    bool KatMod = false;
    bool KonMod = false;
    bool KopMod = false;
    bool KonNeu = false;
    bool KopNeu = false;
    // Without the edit right the dialog shows the data and writes nothing.
    bool ReadOnly = false;

    // "Speichern und schliessen".
    void SpeichernSchliessen();
    void DatenSpeichern();
    void NeueFirma();
    void NeuerSachbearbeiter();
    void KategorienAuswaehlen();
    // "Anderer Sachbearbeiter auswählen": offers the company's persons by name.
    void AndererSachbearbeiter();
    void PersonWaehlen(int kopId);
    // Looks the postcode up when the town is empty.
    void PlzSuchen();
    void VerwendungLaden();

    QTabWidget *PC1;
    QGroupBox *GBFirma;
    QGroupBox *GBPerson;
    QHash<QString, QLineEdit *> Felder; // by column, company and person
    QComboBox *CBAuswahl;
    QPlainTextEdit *EdInfo;
    QLineEdit *EdKategorien;
    QListWidget *LBPlz;
    QHash<QString, QComboBox *> Kriterien; // by column of LfbDaten
    ListGrid *Sg;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *adressSeite();
    QWidget *beurteilungSeite();
    QLineEdit *feld(QWidget *parent, const QString &column, CachedDataset &ds);
    void anzeigen();
    void personZeigen(bool zeigen);
    void kategorieTextLesen();
    void linksSetzen();
    bool geaendert() const;
    // Saves what was changed; false (the rest unsaved) when a save was refused.
    bool posten();
    void verwerfen();
    void oeffnen(const QString &adresse);

    Db &m_db;
    QList<QAction *> m_neuAktionen;
    bool m_verwendungGeladen = false;
    bool m_geschlossen = false;
    // The companies and persons this editor created itself, with the rows made for them: they
    // stay when the editor is saved and closed, and go when it is cancelled.
    QList<ProposedRow> m_vorschlaege;
};
