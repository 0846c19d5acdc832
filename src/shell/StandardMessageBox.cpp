/*
 * Translates a Message into a Qt message box, runs it and translates the pressed button back. One
 * table serves both directions: its rows turn the requested flags into Qt buttons and, after
 * exec(), the Qt result into a MsgButton. present() blocks until the box is closed.
 */
#include "StandardMessageBox.h"

#include <QApplication>
#include <QMessageBox>

MsgButton StandardMessageBox::present(const Message &message)
{
    static const std::pair<MsgButton, QMessageBox::StandardButton> map[] = {
        {MsgButton::Yes, QMessageBox::Yes},         {MsgButton::No, QMessageBox::No},
        {MsgButton::Ok, QMessageBox::Ok},           {MsgButton::Cancel, QMessageBox::Cancel},
        {MsgButton::Abort, QMessageBox::Abort},     {MsgButton::Retry, QMessageBox::Retry},
        {MsgButton::Ignore, QMessageBox::Ignore},   {MsgButton::All, QMessageBox::YesToAll},
        {MsgButton::NoToAll, QMessageBox::NoToAll}, {MsgButton::YesToAll, QMessageBox::YesToAll},
        {MsgButton::Help, QMessageBox::Help},       {MsgButton::Close, QMessageBox::Close},
    };
    QMessageBox box(message.form ? message.form : QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    // Texts in this program break lines with a carriage return, which the box needs as a newline.
    box.setText(QString(message.text).replace('\r', '\n'));
    switch (message.type) {
    case MsgType::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgType::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgType::Information: box.setIcon(QMessageBox::Information); break;
    case MsgType::Confirmation: box.setIcon(QMessageBox::Question); break;
    case MsgType::Custom: break;
    }
    QMessageBox::StandardButtons buttons;
    for (const auto &[ours, theirs] : map)
        if (message.buttons.testFlag(ours))
            buttons |= theirs;
    // A message that names no button still gets Ok, so that the user can close it.
    box.setStandardButtons(buttons ? buttons : QMessageBox::Ok);
    const int answer = box.exec();
    for (const auto &[ours, theirs] : map)
        if (answer == theirs)
            return ours;
    // A result without a row counts as Cancel, even if that button was not offered.
    return MsgButton::Cancel;
}
