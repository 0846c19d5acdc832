#include "ServerReach.h"

#include "MessageCatalog.h"
#include "Messages.h"

#include <QRegularExpression>

#include <atomic>

namespace {

// Background reads fail and get through on threads of their own.
std::atomic<bool> serverAway{false};
// What the user has read of the absence: that data could not be read, that it could not be
// saved. A save is told even after reads were: the user must learn that it was not stored.
std::atomic<bool> toldOfRead{false};
std::atomic<bool> toldOfSave{false};

} // namespace

namespace ServerReach {

QString awayText()
{
    return unreachableText()
           + QStringLiteral(" Das Programm verbindet sich wieder mit ihm, sobald er antwortet; bitte versuchen Sie "
                            "es dann noch einmal.");
}

QString unreachableText(const QString &designation)
{
    if (const auto server = serverOf(designation))
        return QStringLiteral("Der Datenbankserver %1 ist auf Port %2 nicht erreichbar.").arg(server->host, server->port);
    return QStringLiteral("Der Datenbankserver ist nicht erreichbar.");
}

std::optional<ServerAddress> serverOf(const QString &designation)
{
    static const QRegularExpression url(QStringLiteral(R"(^inet[46]?://(\[[^\]]+\]|[^:/]+)(?::([^/]+))?/)"),
                                        QRegularExpression::CaseInsensitiveOption);
    // A local path begins with "/"; otherwise the host (an IPv6 address in brackets) and an
    // optional "/port" stand before the first ":".
    static const QRegularExpression classic(QStringLiteral(R"(^(\[[^\]]+\]|[^:/\\\[]+)(?:/([^:/\\]+))?:.)"));
    auto found = url.match(designation);
    if (!found.hasMatch())
        found = classic.match(designation);
    if (!found.hasMatch())
        return std::nullopt;
    QString host = found.captured(1);
    if (host.startsWith(u'['))
        host = host.mid(1, host.size() - 2);
    const QString port = found.captured(2);
    return ServerAddress{host, port.isEmpty() ? QStringLiteral("3050") : port};
}

void failed(bool serverGone)
{
    serverAway.store(serverGone);
}

void reached()
{
    // Every commit passes here: only the end of an absence writes.
    if (serverAway.load(std::memory_order_relaxed) || toldOfRead.load(std::memory_order_relaxed)
        || toldOfSave.load(std::memory_order_relaxed)) {
        serverAway.store(false);
        toldOfRead.store(false);
        toldOfSave.store(false);
    }
}

bool toShow(Message &message)
{
    const QString x3 = MessAlgText(3);
    const QString read = readFailedText();
    // A window that shows X-3 (or the read's text) without the reason, or the reason alone,
    // failed for the same absence as one that shows both.
    const bool bare = message.text == x3 || message.text == read || message.text == awayText();
    if (!(bare && serverAway.load()) && !message.text.contains(awayText()))
        return true;
    const bool aRead = message.text.startsWith(read);
    if (aRead ? toldOfRead.exchange(true) || toldOfSave.load() : toldOfSave.exchange(true))
        return false;
    if (bare)
        message.text = withReason(aRead ? read : x3, awayText());
    return true;
}

} // namespace ServerReach
