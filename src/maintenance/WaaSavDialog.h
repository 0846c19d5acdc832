#pragma once

#include <QDialog>
#include <QStringList>

class ListGrid;
class QPushButton;

// "Anweisungstexte sichern...": saves chosen texts of a list as an instruction block, or
// loads a block so that the list can paste it.
class TWaaSavDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TWaaSavDlg(QWidget *parent = nullptr);

    // True: save the texts offered in Texte; false: load a block, whose texts Texte holds
    // after "In Ablage Übernehmen".
    bool Save = true;
    QStringList Texte;

    ListGrid *Sg;
    QPushButton *BtnSichern;
    QPushButton *BtnUebernehmen;
    QPushButton *BtnAbbrechen;

    // What the activation shows for the mode.
    void Anzeigen();
    // "Sichern.." asks for the file and writes the ticked texts; "Laden.." asks for a block
    // file and lists its texts.
    void SichernClick();
    void UebernehmenClick();
    // Lists the texts of a block file; an unreadable, empty or damaged one leaves the list
    // empty, says why and keeps "In Ablage Übernehmen" disabled.
    void Laden(const QString &fileName);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStringList tickedTexts() const;
    void list(const QStringList &texts);

    bool m_shown = false;
};
