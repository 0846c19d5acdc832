#pragma once

#include <QDialog>

class CachedDataset;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

// "Absenzdaten editieren": type, start, end and notes of one absence of the shared absence
// dataset. Without the edit right it only shows them.
class TAbsEdiDlg : public QDialog
{
    Q_OBJECT
public:
    TAbsEdiDlg(CachedDataset &abs, CachedDataset &types, bool rw, QWidget *parent = nullptr);

    int MyItem = 0; // Abs_Id of the planner item
    int AktXpos = 0;
    int AktYpos = 0;

    QComboBox *CBTyp;
    QDateEdit *DTStartDatum;
    QTimeEdit *DTStartZeit;
    QDateEdit *DTEndDatum;
    QTimeEdit *DTEndZeit;
    QPlainTextEdit *Memo1;
    QPushButton *BtnSichern;
    QPushButton *BtnAbbrechen;

    void BtnSichernClick();
    void BtnAbbrechenClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void place();
    void load();
    // Takes the controls into the row and posts it when something changed.
    bool save();

    CachedDataset &m_abs;
    CachedDataset &m_types;
    bool m_rw;
    bool m_done = false;
};
