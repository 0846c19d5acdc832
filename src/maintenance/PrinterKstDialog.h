#pragma once

#include "PrintOptionsDialog.h"

#include <QDate>
#include <QStringList>

class QRadioButton;

namespace PrintDialogs {
inline constexpr PrintDialogKey PrinterKst{"Kosten pro Kostenstelle drucken", "KstUb"};
} // namespace PrintDialogs

// "Kosten pro Kostenstelle drucken": all cost centres, or the detail of the one the window
// shows; only the printout that matches the window's view can be chosen.
class TPrinterKstDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    explicit TPrinterKstDlg(QWidget *parent = nullptr);

    QRadioButton *RB1;
    QRadioButton *RB2;

    QString Titel;
    bool AnzInv = false;
    QDate SDatum;
    QDate EDatum;
    QString KstName;
    int KstId = -1;
    // The lines to print, as the window's table holds them.
    QStringList Zeilen;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void druckeDokument() override;
    QString vorschauTitel() const override;
};
