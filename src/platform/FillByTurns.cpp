#include "FillByTurns.h"

#include "BackgroundRead.h"

#include <QElapsedTimer>
#include <QTimerEvent>

namespace {

// Well below what a user notices as a window that stops answering, on one busy core too.
constexpr qint64 SpellMs = 30;

} // namespace

void FillByTurns::start(Step step)
{
    if (!running())
        BackgroundReads::started();
    m_step = std::move(step);
    m_timer.start(0, this);
}

void FillByTurns::finish()
{
    if (!running())
        return;
    const Step step = m_step;
    stop();
    step(true);
}

void FillByTurns::stop()
{
    if (running())
        BackgroundReads::ended();
    m_timer.stop();
    m_step = {};
}

void FillByTurns::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // A step may end the fill or start another.
    const Step step = m_step;
    QElapsedTimer spell;
    spell.start();
    while (running() && spell.elapsed() < SpellMs)
        if (!step(false)) {
            stop();
            return;
        }
}
