#pragma once

#include "AusStatistik.h"
#include "BackgroundRead.h"
#include "ModuleWindow.h"
#include "StatistikDiagramme.h"

class CategoryChart;
class QAction;
class QComboBox;
class QDateEdit;
class QToolButton;

// "Wartungsaufwendungen" (module 35): the hours or costs of the work orders of one year from a
// start date, per calendar week or month, for all departments or one, as a chart of twelve
// periods the user scrolls through; the period sums and the detail rows go to workbooks.
// The window reads and writes nothing else; it loads at its first activation and whenever a
// choice changes, in the background: the first finished orders' sums at once, the rest as
// it comes.
class TAusStatDlg : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TAusStatDlg(QWidget *parent = nullptr);

    QDateEdit *PStart;
    QComboBox *CB0;
    CategoryChart *Chart1;
    QToolButton *BtnMinusJahr;
    QToolButton *BtnPlusJahr;
    QToolButton *BtnDienstleistungen;
    QToolButton *BtnKosten;
    QToolButton *BtnMark;
    QToolButton *BtnLeft;
    QToolButton *BtnRight;
    QAction *MnuMonat;
    QAction *MnuWoche;
    QAction *MnuDienstleistungen;
    QAction *MnuKosten;
    QAction *MnuMark;
    QAction *MnuSumme;

    const AusStatAuswahl &auswahl() const { return m_auswahl; }
    const QList<AusStatPeriode> &perioden() const { return m_perioden; }
    int position() const { return m_position; }
    // What the chart shows now.
    AusStatBild bild() const;

    void Aktualisieren();
    void setPerioden(AusStatPerioden perioden);
    void setWerte(AusStatWerte werte);
    void schiebe(int schritte);
    void BtnExportClick();
    void BtnDetExportClick();
    void BtnDruckenClick();

protected:
    void firstActivation() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createCommands();
    void auswahlGeaendert();
    void ZeichneGraphik();
    void setzeSchieber();
    // Sums the rows read so far into the periods and draws them.
    void anzeigen(const QList<AusStatDetail> &summen);

    AusStatistik m_daten;
    AusStatAuswahl m_auswahl;
    QList<int> m_grpIds;
    QList<AusStatPeriode> m_perioden;
    int m_position = 1;
    bool m_ersteAktivierung = true;
    BackgroundRead<QList<AusStatDetail>> m_read{this, [this](const QList<AusStatDetail> &summen) { anzeigen(summen); },
                                                [this](const QList<AusStatDetail> &erste) { anzeigen(erste); }};
};
