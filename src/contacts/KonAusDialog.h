#pragma once

#include <QDialog>

class Db;
class GridSearchFooter;
class ListGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

// "Lieferant auswählen": chooses one company of the address register as supplier or
// external company. Opened modally by the windows that keep a supplier.
class TKonAusDlg : public QDialog
{
    Q_OBJECT
public:
    // Modal results: a company chosen by double-click, or cancelled.
    enum { Gewaehlt = 1, Abgebrochen = 2 };
    enum Column { ColFirma, ColZusatz, ColStrasse, ColPlz, ColOrt, ColTel, ColFax, ColKonId };

    struct Auswahl
    {
        int ModalResult = Abgebrochen;
        int KonId = 0; // the chosen company; the preset when cancelled
    };
    // What a caller does: shows the picker on the company `KonId` (0 or less: none).
    static Auswahl Auswaehlen(int KonId, QWidget *owner = nullptr);

    explicit TKonAusDlg(QWidget *parent = nullptr);

    // In: the company to show as current; out: the chosen one after result 1.
    int KonId = 0;

    void LadeDaten();
    // Double-click on a data row: takes its company and closes with result 1.
    void Sg1DblClick(int row);
    // "Suchen": the search footer's next, previous and mark-all.
    void Suchen();
    void SucheVorwaerts();
    void SucheRueckwaerts();
    void SucheMarkieren();

    QGroupBox *GroupBox1;
    ListGrid *Sg1;
    GridSearchFooter *SuchFuss;
    QLineEdit *EdSuche;
    QLabel *LSuchErgebnis;
    QPushButton *BtnSuchen;
    QPushButton *BtnAbbrechen;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();
    void Sg1Resize();

    Db &m_db;
};
