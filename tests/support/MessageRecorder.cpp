/*
 * Each recorder is the message presenter while it lives, then reinstates the previous one, so
 * nested recorders must end in reverse order.
 */
#include "MessageRecorder.h"

#include <QStringList>

#include <utility>

MessageRecorder::MessageRecorder() : m_previous(setMessagePresenter(this)) {}

MessageRecorder::~MessageRecorder()
{
    setMessagePresenter(m_previous);
}

MsgButton MessageRecorder::present(const Message &message)
{
    messages << message;
    // Emptied before it runs, so a message shown from inside the callback does not start it again.
    if (m_meanwhile)
        std::exchange(m_meanwhile, {})();
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return message.buttons.testFlag(MsgButton::Ok) ? MsgButton::Ok : MsgButton::Yes;
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const Message &m : messages)
        out << m.text;
    return out;
}
