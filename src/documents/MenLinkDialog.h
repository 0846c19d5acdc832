#pragma once

#include <QDialog>

class QLineEdit;

// Takes a web address for a document list.
class TMenLinkDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Uebernommen = 1;
    static constexpr int Abgebrochen = 3;

    explicit TMenLinkDlg(QWidget *parent = nullptr);

    // In: the address shown; out: what the user entered, after "Übernehmen".
    QString Adresse;

    QLineEdit *edit() const { return m_edit; }
    void uebernehmen();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_edit;
};
