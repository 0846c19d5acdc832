#pragma once

#include <QString>

#include <optional>

struct Message;

// Whether the database server answers this process, and whether the user has been told that
// it does not. While the server is away (restarting, shut down, the network gone) every
// statement fails alike: the user reads of it once, and again only after a call has got
// through in between.
namespace ServerReach {

// What the user reads under X-3 (or under a failed read's text) while the server is away.
QString awayText();
// Its first sentence, for where the program does not wait for the server (the start, the
// database tool); with the designation of a database on a server it names the server's
// host and port.
QString unreachableText(const QString &designation = {});

// The host and port of the server a designation names ("host:path", "host/port:path",
// "inet://host:port/path"); empty for a local database file.
struct ServerAddress
{
    QString host;
    QString port;
};
std::optional<ServerAddress> serverOf(const QString &designation);

// The database facade reports each failure, whether it found the server gone, and each
// transaction that got through. The server counts as away from a failure that found it
// gone until a transaction gets through or a failure has another cause.
void failed(bool serverGone);
void reached();

// Whether `message` is to be shown. A failed save or read that only repeats the news of the
// server the user already knows to be away is not; the first one is made to say why. A
// failed save is told once in an absence even when failed reads were told before it.
bool toShow(Message &message);

} // namespace ServerReach
