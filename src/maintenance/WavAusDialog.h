#pragma once

#include <QDialog>
#include <QList>

class Db;
class ListGrid;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TEdiWaaFrm;

// The maintenance-template picker: with AnzTyp 0 the templates of an equipment type (or
// all of them), otherwise the opener's templates in LB0; the chosen one in AktId.
class TWavAusDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TWavAusDlg(Db &db, QWidget *parent = nullptr);

    int AnzTyp = 0;
    int AktAtpId = 0;
    int AktId = -1;  // out: the chosen Sat_Id, -1 for none
    QList<int> LB0; // the templates to list when AnzTyp is not 0

    ListGrid *SgWat;
    QCheckBox *CB1;
    QTabWidget *PC1;
    // Page "Allgemein": the template's intervals, origin, priority and rate, read-only.
    QCheckBox *CbStunden;
    QCheckBox *CbZeit;
    QLineEdit *EdIntvStd;
    QLineEdit *EdVwzStd;
    QLineEdit *EdIntvZeit;
    QLineEdit *EdVwzZeit;
    QLineEdit *EdHerkunft;
    QLineEdit *EdPrioritaet;
    QLineEdit *EdStundensatz;
    TEdiWaaFrm *EdiWaaFrm1;
    QPushButton *BtnSichern;

    // The activation: the button's caption, the list and the current template.
    void Anzeigen();
    // Fills the list again (after a click on CB1, too).
    void VorlagenListen();
    // Shows the template of a row.
    void ZeileWaehlen(int row);
    int currentTemplate() const { return m_current; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *allgemeinSeite();
    void VorlageZeigen(int satId);

    Db &m_db;
    int m_current = -1;
    bool m_shown = false;
};
