#pragma once

#include "WorkOrderEditor.h"

class QCheckBox;
class QFrame;
class QLabel;
class TArtLstFrm;

// The fields of a maintenance work order beyond the shared ones: item, origin or fault
// cause, spare parts with the stock option, external supplier, counter reading, costs
// and, in the tabbed editor, the feedback documents. The tabbed editor (TEdiWalFrm) and
// the single-page editor (TEdiWasFrm) differ only in how they lay these out.
class WorkOrderForm : public WorkOrderEditor
{
    Q_OBJECT
public:
    // Reloads item name, MSR number and counter unit only.
    void RefreshAgrDaten(int AktWalId);

    QLabel *PAggr;
    QLabel *PMSR;
    QLabel *LbBez;      // "Wartung:" / "Störung:"
    QLabel *LbHerkunft; // "Herkunft: " / "Ursache:"
    QLineEdit *Edit1;   // "Überwacht:"
    QLineEdit *DBEdit6; // "Spätestens:"
    QComboBox *CB10;
    TArtLstFrm *ArtLstFrm2;
    QCheckBox *CBLager;
    QLineEdit *EdLieferant;
    QToolButton *BtnLieferant;
    QComboBox *CB4;
    QLineEdit *DBEdit2;
    QLineEdit *DBEdit1;
    QToolButton *BtnADatum;
    QLineEdit *DBEdit3;
    QLineEdit *DBEdit4;
    QLabel *LbEinheit;
    QToolButton *BtnZaehler;
    TEdiWaaFrm *EdiWaaFrm2 = nullptr; // feedback documents; only in the tabbed editor
    QLineEdit *Ed2;
    QLineEdit *EdIntKosten;
    QLineEdit *EdErsKosten;
    QLineEdit *Ed3;
    QLineEdit *Ed4;
    QLineEdit *EdTotKosten;
    QLineEdit *EdPInt;
    QLineEdit *EdPErs;
    QLineEdit *EdPExt;
    QLineEdit *EdPSum;

    // "Alle Lieferanteneinträge löschen".
    void DelDaten();

protected:
    WorkOrderForm(bool mitDokumenten, QWidget *parent);

    void initFields() override;
    void zeigeFelder() override;
    void ladeListen() override;
    void listenUebernehmen() override;
    bool alleBearbeiter() const override;

    // The parts both layouts show alike.
    static QWidget *mitKnopf(QWidget *feld, QWidget *knopf, QWidget *dritter = nullptr);
    static QFrame *trenner();
    QWidget *externTeil();
    QWidget *kostenTeil();

private:
    void CheckExtFirma();
    void zeigeAggregat();
    void waehleLieferant();
    void setzeHerkunftsListe(bool stoerung);

    bool m_stoerungsListe = false;
    bool m_listeGesetzt = false;
};
