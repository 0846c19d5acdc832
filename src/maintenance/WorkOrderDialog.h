#pragma once

#include <QDialog>

class QPushButton;
class WorkOrderEditor;

// The modal host of a work-order editor frame: the frame above the buttons save, "Drucken",
// "Hilfe" and "Beenden". The opener sets Rw and AktWalId and calls exec(); every
// activation loads the order again, and closing asks the frame whether it may close.
class WorkOrderDialog : public QDialog
{
    Q_OBJECT
public:
    int AktWalId = 0;
    bool Rw = false;

    QPushButton *BtnSichern;
    QPushButton *BtnDrucken;
    QPushButton *BtnHilfe;
    QPushButton *BtnBeenden;

    // The save button.
    void Sichern();
    // Saves; the print dialog of the order follows once the printouts are part of the program.
    void Drucken();

    void done(int result) override;

protected:
    // The dialog's object name, caption, save-button text and designed client size.
    struct Gestalt
    {
        const char *name;
        QString titel;
        QString sichernText;
        QSize groesse;
    };
    WorkOrderDialog(WorkOrderEditor *frame, const Gestalt &gestalt, QWidget *parent);
    WorkOrderEditor *frame() const { return m_frame; }
    void showEvent(QShowEvent *event) override;

private:
    WorkOrderEditor *m_frame;
};
