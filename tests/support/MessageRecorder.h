#pragma once

#include "Messages.h"

#include <QList>

// Stands in for the message box: records every message and answers from a queue
// (the first offered of Ok, Yes when the queue is empty).
class MessageRecorder : public MessagePresenter
{
public:
    MessageRecorder();
    ~MessageRecorder() override;

    MsgButton present(const Message &message) override;
    void answerWith(MsgButton button) { m_answers << button; }

    QList<Message> messages;
    QStringList texts() const;

private:
    MessagePresenter *m_previous;
    QList<MsgButton> m_answers;
};
