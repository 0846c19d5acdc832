#pragma once

#include "PrinterBstDialog.h"

class QComboBox;
class QLabel;
class QPushButton;

// "Bestellung drucken" of the template order form: the order on the pages of its template
// by fax, or as a mail through the mail program. The last template and the colour of the
// table are remembered per user ("BstF.Ini").
class TPrinterFBstDlg : public OrderPrintDialog
{
    Q_OBJECT
public:
    TPrinterFBstDlg(Db &db, QWidget *parent = nullptr);

    QLabel *LVorlage;
    QPushButton *BtnVorlage;
    QComboBox *CBFarbe;

    QColor farbe() const;
    // Chooses a template file for the order.
    void vorlageWaehlen(const QString &datei);

protected:
    void showEvent(QShowEvent *event) override;
    void druckeDokument() override;
    QString vorschauTitel() const override;
    void drucken() override;
    void vorschau() override;
    bool druckbar() const override;

private:
    void anzeigen();
    void einstellungenSchreiben();
    QStringList m_einstellungen;
    bool m_aktiviert = false;
};
