#pragma once

#include "Messages.h"

#include <QList>

#include <functional>

// Stands in for the message box: records every message and answers from a queue
// (the first offered of Ok, Yes when the queue is empty).
class MessageRecorder : public MessagePresenter
{
public:
    MessageRecorder();
    ~MessageRecorder() override;

    MsgButton present(const Message &message) override;
    void answerWith(MsgButton button) { m_answers << button; }
    // Runs `meanwhile` while the next message is shown (what happens while the user reads it).
    void whileShowing(std::function<void()> meanwhile) { m_meanwhile = std::move(meanwhile); }

    QList<Message> messages;
    QStringList texts() const;

private:
    MessagePresenter *m_previous;
    QList<MsgButton> m_answers;
    std::function<void()> m_meanwhile;
};
