// A workstation that works without pause until it is killed: creates a work order from a
// task, books one unit into one storage location and one out of another, again and again.
// The multi-user tests kill it in the middle of this and then look for half-written work.
//
// mu_client <designation> <task id> <location in> <location out>
// ISC_USER and ISC_PASSWORD come from the environment. Prints "bereit" once the first
// round is through; exits 2 on a database error.

#include "Db.h"
#include "DmArtDb.h"
#include "DmWatDb.h"
#include "Messages.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// A message means the database refused an operation: the client stops with it.
class ExitOnMessage : public MessagePresenter
{
public:
    MsgButton present(const Message &message) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(message.text));
        std::exit(2);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "mu_client <designation> <task id> <location in> <location out>\n");
        return 1;
    }
    ExitOnMessage presenter;
    setMessagePresenter(&presenter);
    try {
        Db db(DbSettings::fromEnvironment(args[1]));
        TDBWat wat(db);
        TDBArt art(db);
        const int watId = args[2].toInt();
        const int into = args[3].toInt();
        const int outOf = args[4].toInt();
        for (bool first = true;; first = false) {
            if (wat.CreateWartung(watId, true, false, false) < 0)
                return 2;
            art.LagBuchen(1, into, -1, QStringLiteral("Zugang"), false);
            art.LagBuchen(-1, outOf, -1, QStringLiteral("Entnahme"), false);
            if (first) {
                std::printf("bereit\n");
                std::fflush(stdout);
            }
        }
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 2;
    }
}
