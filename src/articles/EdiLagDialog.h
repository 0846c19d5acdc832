#pragma once

#include <QDialog>

class ListGrid;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class TArtNacFrm;
class TBstUbsFrm;
class TResUbsFrm;

// Edits one stock item: books into and out of its locations, adds, removes and empties
// location rows, and shows the article, the journal, where it is used, its reservations
// and its orders.
class TEdiLagDlg : public QDialog
{
    Q_OBJECT
public:
    enum Column { ColBestand, ColLagerort, ColEinbuchen, ColAusbuchen, ColLasId };
    enum Page { PageLager, PageArtikel, PageUmschlag, PageVerwendet, PageReservationen, PageBestellungen };

    explicit TEdiLagDlg(QWidget *parent = nullptr);

    bool LagNeu = false;
    int AktLagId = 0;
    int AktArtId = 0;
    bool ReadOnly = false;
    bool LagMod = false;

    // Loads everything for the public fields; showEvent does it before the editor appears.
    void laden();
    void ladeLagerorte();
    void buchen(int row, bool einBuchen);
    void neuerLagerort();
    void lagerortHinzufuegen(int laoId);
    void lagerortLoeschen();
    void verschieben(int nachLasId);
    void sichern();
    void seiteGewechselt(int page);

    QTabWidget *PC1;
    ListGrid *Sg;
    ListGrid *SgUms;
    QLineEdit *EdBestand;
    QLineEdit *EdMBestand;
    QLineEdit *EdReserviert;
    QLineEdit *EdBestellt;
    QToolButton *BtnNeu;
    QToolButton *BtnLoeschen;
    QToolButton *BtnSichern;
    QAction *PmNeu;
    QAction *PmLoeschen;
    QMenu *PmVerschieben;
    TArtNacFrm *ArtNacFrm;
    TResUbsFrm *ResUbsFrm;
    TBstUbsFrm *BstUbsFrm;
    // Type, name, technical designation, additional information, order number, supplier, delivery.
    QLineEdit *ArtFelder[7]{};

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct LocationRow
    {
        int lasId;
        double bestand;
        QString lagerort;
    };
    QWidget *lagerPage();
    QWidget *artikelPage();
    void ladeArtikel();
    void ladeUmschlag();
    void updateCommands();
    void fillMoveMenu();
    QString menge(double value) const;
    double storedMinimum() const;
    bool minimumChanged() const;
    bool saveMinimum();
    void selectLasId(int lasId);
    int currentLasId() const;

    QList<LocationRow> m_rows;
    QString m_einheit;
    QString m_minimumShown;
    bool m_loaded = false;
    bool m_verwendetLoaded = false;
    bool m_reservationenLoaded = false;
    bool m_bestellungenLoaded = false;
    QList<QLabel *> m_unitLabels;
    QGroupBox *m_verwendetBox = nullptr;
};
