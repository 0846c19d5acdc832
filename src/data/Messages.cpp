#include "Messages.h"

#include "ProposedRows.h"
#include "ServerReach.h"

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
    Message shown = message;
    const MsgButton unanswered = message.buttons.testFlag(MsgButton::Ok) ? MsgButton::Ok : MsgButton::Cancel;
    if (!ServerReach::toShow(shown))
        return unanswered;
    if (current) {
        // A message is not the editor of a record the program just proposed: the proposal
        // goes on waiting for its own dialog.
        const QList<ProposedRow> waiting = ProposedRows::takePending();
        const MsgButton answer = current->present(shown);
        ProposedRows::restorePending(waiting);
        return answer;
    }
    // Without a user interface (the command-line tools) the message goes to the log.
    qWarning().noquote() << shown.text;
    return unanswered;
}

MsgButton showMessage(const QString &text, MsgType type, MsgButtons buttons)
{
    return showMessage(Message{text, type, buttons});
}

int modalResult(MsgButton button)
{
    switch (button) {
    case MsgButton::Ok: return 1;
    case MsgButton::Cancel: return 2;
    case MsgButton::Abort: return 3;
    case MsgButton::Retry: return 4;
    case MsgButton::Ignore: return 5;
    case MsgButton::Yes: return 6;
    case MsgButton::No: return 7;
    case MsgButton::All: return 12;
    default: return 0;
    }
}
