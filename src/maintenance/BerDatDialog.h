#pragma once

#include "BackgroundRead.h"
#include "DatabaseCleanup.h"

#include <QDialog>

#include <functional>
#include <memory>

class Db;
class ListGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class TLifTauFrm;

// " Datenbank bereinigen": the administrator's tool for deleting old counter readings,
// absences and done work orders, an article or a company with its links, and for handing
// staff data or supplier assignments to someone else. Every change is shown before it is
// made and runs as one transaction.
class TBerDatDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TBerDatDlg(Db &db, QWidget *parent = nullptr);

    enum Seite { SeiteZaehler, SeiteMitarbeiter, SeiteAbsenzen, SeiteWartungen, SeiteLieferanten, SeiteArtikel,
                 SeiteLieferant };
    enum WalColumn { WalAnwahl, WalDatum, WalWartung, WalAggregat, WalId };

    // The age boxes and their "Löschen".
    void AlterGewaehlt(Archiv archiv);
    void AltbestandLoeschen(Archiv archiv);
    // The staff list: choosing a member, and the pop-up's two commands.
    void MitarbeiterGewaehlt();
    void PmMabAktualisieren();
    void AbsenzenLoeschen();
    void Zuordnen(int anMabId, const QString &anName);
    // Done work orders before the day of the date picker.
    void WalListeLaden();
    void WalFilter();
    void SichtbareWaehlen(bool an);
    void MarkierteLoeschen();
    // The article and the company to delete, as the pickers hand them over.
    void ArtikelZeigen(int artId);
    void ArtikelLoeschen();
    void LieferantZeigen(int konId);
    void LieferantLoeschen();

    QTabWidget *PageControl1;
    // "Zähler löschen" and "Absenzen löschen": box, total, oldest, to delete, after, button.
    struct AltbestandSeite
    {
        QComboBox *Alter;
        QLabel *Gesamt;
        QLabel *Aeltester;
        QLabel *Loeschen;
        QLabel *Nachher;
        QPushButton *BtnLoeschen;
    };
    AltbestandSeite Zaehler;
    AltbestandSeite Absenzen;
    QListWidget *LBMab;
    ListGrid *SgMWal;
    ListGrid *SgMAbs;
    QMenu *PmMab;
    QMenu *MabZuordnen;
    QAction *AcAbsLoeschen;
    QDateEdit *Ed2;
    QLineEdit *Ed3;
    QLineEdit *Ed4;
    ListGrid *SgWal;
    QMenu *PmWal;
    QPushButton *BtnWalLoeschen;
    QLabel *LFortschritt;
    QProgressBar *PB1;
    QTimer *FilterTimer;
    TLifTauFrm *LifTauFrm1;
    // "Artikel löschen": type, name, technical name, remark, supplier; stock article.
    QList<QLineEdit *> ArtFelder;
    QCheckBox *CbLager;
    QPushButton *BtnArtAus;
    QPushButton *BtnArtLoeschen;
    ListGrid *SgArt;
    // "Lieferant löschen": company, addition, street, postcode and place, info.
    QList<QLineEdit *> KonFelder;
    QPushButton *BtnKonAus;
    QPushButton *BtnKonLoeschen;
    ListGrid *SgKon;
    QPushButton *BtnHilfe;
    QPushButton *BtnBeenden;

    int artId() const { return m_artId; }
    int konId() const { return m_konId; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *altbestandSeite(AltbestandSeite &s, const QStringList &texte, Archiv archiv);
    QWidget *mitarbeiterSeite();
    QWidget *wartungenSeite();
    QWidget *artikelSeite();
    QWidget *lieferantSeite();
    void SeiteGezeigt(int index);
    void zeigeAltbestand(Archiv archiv);
    void altbestandAngekommen(Archiv archiv, const Altbestand &a);
    AltbestandSeite &seite(Archiv archiv) { return archiv == Archiv::Zaehlwerte ? Zaehler : Absenzen; }
    void LadeMitarbeiter();
    int aktuellerMabId() const;
    QString aktuellerMabName() const;
    void Spaltenbreiten();
    // Runs one change; a failure is shown and leaves the data as it was. False when it failed.
    bool ausfuehren(const std::function<void()> &aenderung);
    bool fragen(const QString &text);

    Db &m_db;
    DatabaseCleanup m_cleanup;
    bool m_rw = false;
    bool m_gewarnt = false;
    QList<bool> m_geladen;
    Altbestand m_altbestand[2];
    // Counting a history reads all of it: the dialog shows at once and each page's figures
    // come when counted.
    std::unique_ptr<BackgroundRead<Altbestand>> m_zaehlung[2];
    int m_artId = 0;
    bool m_lagerartikel = false;
    int m_konId = 0;
    QString m_konFirma;
};
