#pragma once

#include <QDialog>

class ListGrid;
class QLineEdit;
class QPushButton;

// "Lagerort auswählen": lists the storage locations, takes a new one and returns the
// location chosen by double click.
class TLaoAusDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TLaoAusDlg(QWidget *parent = nullptr);

    // In: the location to preselect (0 none); out: the chosen one.
    int AktLaoId = 0;

    void laden();
    void nameChanged();
    void erfassen();
    void waehlen(int row);

    ListGrid *Sg;
    QLineEdit *EdOrt;
    QPushButton *BtnErfassen;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStringList names() const;
};
