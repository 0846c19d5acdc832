#pragma once

#include "ModuleWindow.h"
#include "PageStore.h"
#include "WprVorlage.h"

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;

// "Wartungsreports definieren" (module 34): the designer of checklist templates. The panel on
// the right holds the template's settings; the page on the left shows, a second after the
// last change, the header of the checklist with the chosen columns. Redrawing runs on a
// timer, so typing is never held up by drawing.
class TWalRepDlg : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TWalRepDlg(QWidget *parent = nullptr);
    ~TWalRepDlg() override;

    QComboBox *CBVorlage;
    QLineEdit *LTitel;
    QComboBox *CBSchrift;
    QDoubleSpinBox *LAbstand;
    QLineEdit *LPBreite;
    QLineEdit *LVBreite;
    std::array<QComboBox *, WprSpalten> CB{};
    std::array<QCheckBox *, WprSpalten> B{};
    std::array<QDoubleSpinBox *, WprSpalten> Bs{};
    QTimer *Timer1;
    QTimer *Timer2;
    QAction *BtnNeuerReport;
    QAction *BtnDrucken;
    QAction *MnuReportvorschau;
    QAction *BtnChart;

    QString AktVorlage;
    // The controls differ from the template as last loaded or saved.
    bool VorlageGeaendert() const;

    // The template as the controls show it, and the other way round.
    WprVorlage vorlage() const;
    void zeigen(const WprVorlage &v);

    void SpeichereVorlage(bool Fragen);
    void LadeVorlage();
    void VorlageFreigeben();
    void ZeichneVorschau();
    void BtnNeuerReportClick();
    void BtnDruckenClick();
    void feldGewaehlt(int n);
    void sortierenGeklickt(int n);
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    void einpassen();

    // The page the preview shows.
    const PageStore &vorschau() const { return m_store; }

protected:
    void firstActivation() override;
    void FormCloseQuery(bool &canClose) override;
    void showEvent(QShowEvent *event) override;

private:
    void vorlageGewaehlt();
    // Writes the template as the controls show it.
    void schreiben();
    void geaendert();
    void zeigeSeite();
    void geometrieLernen();

    PageStore m_store;
    QScrollArea *m_view;
    QLabel *m_page;
    int m_zoom = 60;
    bool m_zeige = false;
    bool m_erstesZeigen = true;
    WprVorlage m_gespeichert;
    // The designer's own page: paper and limits of a landscape page of the current printer.
    int m_links = 120;
    int m_rechts = 2870;
    int m_oben = 100;
    int m_unten = 2000;
    QSize m_papier{2970, 2100};
};
