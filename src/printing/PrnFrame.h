#pragma once

// The printer frame of every print-options dialog: printer, paper bin and print quality.
// Each choice is applied at once to the application's printer object (the next job uses it)
// and remembered per dialog in PfadAppData/USER/<key>.cfg: printer name, bin number or "-1",
// quality "0" Entwurf, "1" Mittel, "2" Hoch. Every frame keeps its own key.

#include "PrinterSystem.h"

#include <QFrame>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QButtonGroup;

class TPrnAuswahl : public QFrame
{
    Q_OBJECT
public:
    explicit TPrnAuswahl(QWidget *parent = nullptr);

    // Called by the owning dialog when it is created, with its settings key: fills the frame
    // from the printers and the settings file, applies the choice and saves the file again.
    void InitFrame(const QString &FBez);
    QString settingsKey() const { return m_key; }
    // PfadAppData + "/USER/" + key + ".cfg".
    QString settingsFile() const;

    // Reads the bins of the current printer into LBSchachttext and LBSchachtNummer; a
    // driver whose answers disagree is reported and gives false (lists empty).
    bool LadeSchacht();
    // Applies the bin at that list position (and A4 paper); a negative index does nothing.
    void Schachtsetzen(int LBSchachtNummerIndex);

    QGroupBox *GroupBox1; // "Drucker"
    QLabel *Label1;       // "Name:"
    QComboBox *CBPrn;
    QLabel *Label2;       // "Schacht:"
    QComboBox *CBSchacht;
    QGroupBox *GroupBox2; // "Qualität"
    QRadioButton *RB0;    // "Entwurf"
    QRadioButton *RB1;    // "Mittel"
    QRadioButton *RB2;    // "Hoch"

    QStringList LBSchachttext;
    QStringList LBSchachtNummer;
    QStringList LBPrn; // the settings file's lines while it is read or written

public slots:
    void CBPrnChange();
    void CBSchachtChange();
    void RB0Click();

private:
    void fillBins(int selectNumber);
    void checkQuality(const QString &value);
    void applyQuality();
    void save();

    QString m_key;
    QList<PaperBin> m_bins;
    QButtonGroup *m_quality;
};
