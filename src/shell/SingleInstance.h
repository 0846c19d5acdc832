#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// Makes this process the one running instance of the program on this user's desktop.
// A second start asks the first to come to the front and then ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process now holds the lock. Otherwise the running instance has been
    // asked to come to the front; broughtToFront() tells whether it found its window.
    bool acquire();
    bool broughtToFront() const { return m_broughtToFront; }
    QString lockPath() const { return m_lockPath; }

    // Called in the running instance when a second start asks for it; returns whether a
    // window came to the front.
    void setRaiseHandler(std::function<bool()> handler) { m_raise = std::move(handler); }

private:
    void answer();

    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    std::function<bool()> m_raise;
    bool m_broughtToFront = false;
};
