#pragma once

#include "Db.h"
#include "ServerReach.h"

#include <ibase.h>

// While it lives, every statement of every connection of this process fails as it does when
// the server has gone away (restarted, shut down, the network cut): with the facade's words
// and the codes of a lost connection. Nothing gets through, so the program learns of no
// server in between; the absence ends for it with the next call that gets through after.
class ServerOutage
{
public:
    ServerOutage()
    {
        Db::setStatementObserver([](const QString &, const QVariantList &) {
            throw DbError(ServerReach::awayText(), {isc_net_read_err});
        });
    }
    ~ServerOutage() { Db::setStatementObserver({}); }
    ServerOutage(const ServerOutage &) = delete;
    ServerOutage &operator=(const ServerOutage &) = delete;
};
