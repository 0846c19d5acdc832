#pragma once

#include "ReadingRounds.h"

#include <QDialog>

class Db;
class ListGrid;
class QComboBox;
class QLabel;
class QPushButton;

// Takes the readings along a round: the operator types the new absolute value of each stop
// and Enter moves on to the next stop. The day is today unless changed. The round's
// readings are saved together.
class TZhdDatDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TZhdDatDlg(Db &db, QWidget *parent = nullptr);

    enum Column { ColName, ColMsr, ColAltWert, ColAltDatum, ColNeuWert, ColNeuDatum, ColDelta, ColAgrId };

    QComboBox *CB0;
    ListGrid *Sg;
    QLabel *intervall;
    QPushButton *BtnSichern;
    QPushButton *BtnDrucken;

    void ladeRundgang(int index);
    // Saves the entries, after X-10 when asked; false when the operator cancelled.
    void speichern(bool mitFrage);
    // The blank reading form of the round, after saving the entries.
    void Drucken();
    const QList<RundgangEintrag> &eintraege() const { return m_eintraege; }

protected:
    void done(int result) override;

private:
    void cellEdited(int row, int column);
    void showRow(int row);

    Db &m_db;
    QList<Rundgang> m_rundgaenge;
    QList<RundgangEintrag> m_eintraege;
    int m_rundgang = -1;
    bool m_edited = false;
};
