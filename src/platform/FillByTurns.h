#pragma once

#include <QBasicTimer>
#include <QObject>

#include <functional>

// Hands a long rest that a read brought at once to its list a portion at a time, as many
// portions per turn of the event loop as fit in a short spell: the window paints and answers
// between them, however long the rest. Until the list is whole it counts among the reads that
// have not reached their window (BackgroundReads::pending).
class FillByTurns : public QObject
{
public:
    FillByTurns() = default;
    ~FillByTurns() override { stop(); }
    FillByTurns(const FillByTurns &) = delete;
    FillByTurns &operator=(const FillByTurns &) = delete;

    // Takes one portion, or with `all` everything left in one go: the view then hears of the
    // rows once rather than once a portion. False when nothing is left.
    using Step = std::function<bool(bool all)>;

    // Takes portions from now on, the first on the next turn.
    void start(Step step);
    // Takes every portion still left now, for what needs the whole list at once.
    void finish();
    void stop();
    bool running() const { return m_timer.isActive(); }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    Step m_step;
    QBasicTimer m_timer;
};
