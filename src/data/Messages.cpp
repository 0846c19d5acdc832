#include "Messages.h"

#include <QDebug>

namespace {
MessagePresenter *current = nullptr;
}

MessagePresenter *setMessagePresenter(MessagePresenter *presenter)
{
    MessagePresenter *previous = current;
    current = presenter;
    return previous;
}

MsgButton showMessage(const Message &message)
{
    if (current)
        return current->present(message);
    // Without a user interface (the command-line tools) the message goes to the log.
    qWarning().noquote() << message.text;
    return message.buttons.testFlag(MsgButton::Ok) ? MsgButton::Ok : MsgButton::Cancel;
}

MsgButton showMessage(const QString &text, MsgType type, MsgButtons buttons)
{
    return showMessage(Message{text, type, buttons});
}
