/*
 * Carries SIGTERM from the signal handler into the Qt event loop over a socket pair: onSignal sets
 * a flag and writes one byte, and the notifier then wakes readSignal, which sets m_requested and
 * emits terminationRequested. The descriptors and the flag are shared by the whole process.
 */
#include "TerminationWatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end is all the handler touches: writing a byte is safe inside a signal handler,
// everything else happens when the event loop reads it.
int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t signalArrived = 0;

void onSignal(int)
{
    // Set before the write, so that arrived() is already true when the byte can be read.
    signalArrived = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
}

} // namespace

TerminationWatcher::TerminationWatcher(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0)
        return;
    m_notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatcher::readSignal);
    install();
}

void TerminationWatcher::install()
{
    if (!m_notifier)
        return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls that the signal interrupts are restarted where possible instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

TerminationWatcher::~TerminationWatcher()
{
    if (!m_notifier)
        return;
    ::signal(SIGTERM, SIG_DFL);
    // The notifier goes before the descriptors are closed, as it must not watch a closed or reused
    // number.
    delete m_notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

bool TerminationWatcher::arrived()
{
    return signalArrived != 0;
}

void TerminationWatcher::readSignal()
{
    char byte;
    if (::read(pipeEnds[1], &byte, 1) != 1)
        return;
    m_requested = true;
    emit terminationRequested();
}
