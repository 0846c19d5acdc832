#include "ServerReach.h"

#include "MessageCatalog.h"
#include "Messages.h"

#include <atomic>

namespace {

// Background reads fail and get through on threads of their own.
std::atomic<bool> serverAway{false};
std::atomic<bool> userTold{false};

} // namespace

namespace ServerReach {

QString awayText()
{
    return unreachableText()
           + QStringLiteral(" Das Programm verbindet sich wieder mit ihm, sobald er antwortet; bitte versuchen Sie "
                            "es dann noch einmal.");
}

QString unreachableText()
{
    return QStringLiteral("Der Datenbankserver ist nicht erreichbar.");
}

void failed(bool serverGone)
{
    serverAway.store(serverGone);
}

void reached()
{
    // Every commit passes here: only the end of an absence writes.
    if (serverAway.load(std::memory_order_relaxed) || userTold.load(std::memory_order_relaxed)) {
        serverAway.store(false);
        userTold.store(false);
    }
}

bool toShow(Message &message)
{
    const QString x3 = MessAlgText(3);
    // A window that shows X-3 without the reason, or the reason without X-3, failed for the
    // same absence as one that shows both.
    const bool bare = message.text == x3 || message.text == awayText();
    if (!(bare && serverAway.load()) && !message.text.contains(awayText()))
        return true;
    if (userTold.exchange(true))
        return false;
    if (bare)
        message.text = withReason(x3, awayText());
    return true;
}

} // namespace ServerReach
