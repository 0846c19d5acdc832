#pragma once

#include "InfoEntry.h"

#include <QDialog>

#include <optional>

class Db;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// "Lebenslaufeintrag [INFO]": an information entry of the life record.
class TWalInfDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TWalInfDlg(Db &db, QWidget *parent = nullptr);

    bool Rw = false;
    int AktAgrId = 0;
    int AktWalId = 0;

    QLabel *LbAggregat;
    QLineEdit *EdDatum;
    QToolButton *SBDatum;
    QLineEdit *EdTitel;
    QPlainTextEdit *MemoBemerkung;
    QComboBox *CBBearbeiter;
    QLineEdit *EdZaehler;
    QLabel *LbEinheit;
    QLineEdit *EdAufwand;
    QLineEdit *EdKosten;
    QPushButton *BtnSpeichern;
    QPushButton *BtnDrucken;
    QPushButton *BtnBeenden;

    // The activation: loads the entry and shows it.
    void InfoZeigen();
    // Saves a changed entry and its remark in one transaction; with `frage` (on closing)
    // X-10 comes first unless saving is automatic, and any answer but Yes drops the edits.
    bool InfoSpeichern(bool frage);

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void show(const InfoEntry &entry);
    static QVariant number(const QString &text);

    Db &m_db;
    std::optional<InfoEntry> m_entry;
    bool m_loading = false;
};
