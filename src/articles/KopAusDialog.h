#pragma once

#include <QDialog>

class Db;
class ListGrid;

// "Liste aller bekannten Kontaktpersonen der Firma <…>": picks the contact person of an
// order's supplier by a double-click.
class TKopAusDlg : public QDialog
{
    Q_OBJECT
public:
    enum Column { ColName, ColAbteilung, ColTelefon, ColFax, ColEMail, ColKopId };

    explicit TKopAusDlg(Db &db, QWidget *parent = nullptr);

    int KonId = 0;
    // In: the person to preselect (0 none); out: the chosen one.
    int KopId = 0;
    QString Firma;

    void laden();
    // Chooses the person of a row that has one and closes with OK.
    void waehlen(int row);

    ListGrid *Sg1;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Db &m_db;
    bool m_geladen = false;
};
