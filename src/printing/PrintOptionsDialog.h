#pragma once

// The print-options dialog of the maintenance, equipment, article and purchasing printouts:
// the document's options on top, the printer frame remembered under the dialog's settings
// key, and "Drucken" (straight to the printer), "Vorschau" (into the preview) and
// "Abbrechen". A dialog names its caption and key, builds its option controls, hands them
// to setChoices() and says which routine prints and under which preview title:
//
//     TPrinterAgrRevDlg::TPrinterAgrRevDlg(QWidget *parent)
//         : TPrintOptionsDlg(PrintDialogs::PrinterAgrRev, parent) { setChoices(box); }
//     void TPrinterAgrRevDlg::druckeDokument() { RevisionsberichtDrucken(db, Titel); }
//     QString TPrinterAgrRevDlg::vorschauTitel() const { return "Revisionsbericht ausdrucken"; }

#include <QDialog>

class QPushButton;
class TPrnAuswahl;

// Caption and settings key of a print-options dialog. The key is also the stem of the
// user's settings file, so each is used exactly as it stands.
struct PrintDialogKey
{
    const char *caption;
    const char *settingsKey;
};

namespace PrintDialogs {
inline constexpr PrintDialogKey PrinterWdo{"Wartungs- Entdtörungsdokumente drucken", "PrnWdoDaten"};
inline constexpr PrintDialogKey PrinterAgrRev{"Revisionsbericht drucken", "AgrRevDrucken"};
inline constexpr PrintDialogKey PrinterAgr{"Aggregatedaten drucken", "PrnAgr1Daten"};
inline constexpr PrintDialogKey AgrPrnSpez{"Aggregateinformationen drucken", "AgrSpezDrucken"};
inline constexpr PrintDialogKey PrinterAgrRep{"Lebenslaufreport drucken", "AgrRepDrucken"};
inline constexpr PrintDialogKey PrinterWal{"Wartungs-/ Störungsrapporte  drucken", "PrnWalDaten"};
inline constexpr PrintDialogKey PrinterTst{"Test der Druckervorlage ", "PrnTstDaten"};
inline constexpr PrintDialogKey PrinterAgb{"Aggregatebaum drucken", "PrnAgbDaten"};
inline constexpr PrintDialogKey PrinterAgw{"Aggregatewartungen drucken", "PrnAgwDaten"};
inline constexpr PrintDialogKey PrinterAgrZw{"Zählerstände drucken", "AgrZwDlg"};
inline constexpr PrintDialogKey PrinterAgrBest{"Aggregate bestehend aus..  drucken", "AgrBestDlg"};
inline constexpr PrintDialogKey PrinterArt{"Artikelstamm drucken", "ArtDrucken"};
inline constexpr PrintDialogKey PrinterArtPrn{"Artikeldaten drucken", "PrnArtPrn"};
inline constexpr PrintDialogKey PrinterLag{"Lagerliste drucken", "Lager"};
inline constexpr PrintDialogKey PrinterBst{"Bestellung drucken", "BstDrucken"};
inline constexpr PrintDialogKey PrinterFBst{"Bestellung drucken", "BstFDrucken"};
} // namespace PrintDialogs

class TPrintOptionsDlg : public QDialog
{
    Q_OBJECT
public:
    TPrnAuswahl *PrnAuswahl1 = nullptr;
    QPushButton *BtnDrucken = nullptr;
    QPushButton *BtnVorschau = nullptr;
    QPushButton *BtnAbbrechen = nullptr;

    // Whether the last "Drucken" or "Vorschau" sent pages to the printer (in the preview
    // only when the user printed there): what a caller that marks records printed reads.
    bool Gedruckt = false;

    // Straight to the printer, then closes. A failed job or an error of the routine leaves the
    // dialog open.
    void BtnDruckenClick();
    // Into the preview, shown modally; closes when the preview has closed.
    void BtnVorschauClick();

protected:
    TPrintOptionsDlg(const PrintDialogKey &key, QWidget *parent);

    // Lays the dialog out with `choices` above the printer frame and the buttons, and
    // prepares the frame with the dialog's settings key.
    void setChoices(QWidget *choices);

    // The document's print routine with the dialog's current options.
    virtual void druckeDokument() = 0;
    virtual QString vorschauTitel() const = 0;

private:
    QString m_settingsKey;
};
