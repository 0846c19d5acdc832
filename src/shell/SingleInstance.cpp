/*
 * Lets the first start take a lock file and listen on a local socket, while a later start sends it
 * one request line and gives up. acquire() goes one of these two ways. In the running instance,
 * answer() calls the raise handler from the event loop and replies whether a window was found; the
 * later start turns that reply into m_broughtToFront.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {
const QByteArray Request = "raise\n";
const QByteArray Found = "found\n";
const QByteArray NotFound = "none\n";
constexpr int WaitMs = 2000;
} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QString own = name;
    if (dir.isEmpty()) {
        // The temporary folder is everyone's: the names there are this user's own, so that
        // another user's lock neither blocks nor impersonates this one.
        dir = QDir::tempPath();
        own += "-" + QString::number(::getuid());
    }
    QDir().mkpath(dir);
    m_lockPath = dir + "/" + own + ".lock";
    m_socketPath = dir + "/" + own + ".socket";
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // A lock whose process has died is taken over; a live one is never stale.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        // Holding the lock means that a socket file found here is left over from an ended process;
        // listen() would fail on it.
        QLocalServer::removeServer(m_socketPath);
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        m_server->listen(m_socketPath);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
        return true;
    }
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    // The waiting is bounded: up to 2000 ms to connect and 2000 ms for the reply, after which
    // m_broughtToFront stays false.
    if (socket.waitForConnected(WaitMs)) {
        socket.write(Request);
        socket.flush();
        if (socket.waitForReadyRead(WaitMs))
            m_broughtToFront = socket.readLine() == Found;
    }
    return false;
}

void SingleInstance::answer()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // A request may arrive in pieces; its bytes stay buffered until the newline is there.
            if (!socket->canReadLine())
                return;
            if (socket->readLine() != Request)
                return;
            const bool found = m_raise && m_raise();
            socket->write(found ? Found : NotFound);
            socket->flush();
        });
    }
}
