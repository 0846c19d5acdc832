#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM (a desktop logout, a service manager) into a signal of the event loop, so
// that the program can end as "Beenden" does instead of being cut off or ignoring it.
// One instance at a time.
class TerminationWatcher : public QObject
{
    Q_OBJECT
public:
    explicit TerminationWatcher(QObject *parent = nullptr);
    ~TerminationWatcher() override;

    // Takes the signal (again). The embedded database engine puts in a handler of its own
    // when it opens a database, which would end every connection under the program's feet.
    void install();

    // True once the event loop has read SIGTERM.
    bool requested() const { return m_requested; }
    // True once SIGTERM has arrived, also before the event loop has read it: the window system
    // may end the process first (its X server gone on a logout).
    static bool arrived();

signals:
    void terminationRequested();

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
    bool m_requested = false;
};
