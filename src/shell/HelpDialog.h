#pragma once

#include "Messages.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

// The system's own message box: German captions and buttons, centred on a form, a frame,
// the main window's work area or the desktop.
class THelpForm : public QDialog
{
    Q_OBJECT
public:
    explicit THelpForm(QWidget *parent = nullptr);

    QString Msg;
    MsgType DlgType = MsgType::Information;
    MsgButtons Buttons = MsgButton::Ok;
    QWidget *PForm = nullptr;
    QWidget *PFrame = nullptr;
    bool XY = false;

    // Lays the box out from the fields above; call before showing it.
    void InitForm();

    // The button the user chose; Cancel when the box was closed otherwise.
    MsgButton answer() const { return m_answer; }
    QList<QPushButton *> buttons() const { return m_buttons; }
    QLabel *text() const { return LText; }

private:
    void FormCreate();
    void place();
    // Puts a text too tall for the screen into a scrolling area; returns the box width it
    // needs then, or 0.
    int fitText();
    // The text, or the area it scrolls in.
    QWidget *textArea() const;

    QLabel *Im1;
    QLabel *LText;
    QScrollArea *m_scroll = nullptr;
    QList<QPushButton *> m_buttons;
    MsgButton m_answer = MsgButton::Cancel;
};

// Shows every message of the program in THelpForm.
class HelpFormPresenter : public MessagePresenter
{
public:
    MsgButton present(const Message &message) override;
};
