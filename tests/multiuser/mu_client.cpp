// One workstation of the multi-user tests, in a process of its own. Each round it creates
// a work order from a task, books one unit into one location of a stock item and one out
// of the other, moves one unit back between them, and orders an article from one of the
// suppliers; every third round it sends that supplier's open order, so that the next
// round opens a new one and draws a number.
//
// mu_client <designation> <task> <location in> <location out> <suppliers a,b,..> <article> <rounds>
// rounds 0: until killed. ISC_USER and ISC_PASSWORD come from the environment.
// Prints "runde N ok" or "runde N verweigert" after each round, each refused operation on
// standard error, and at the end "fertig runden=N verweigert=M buchungen_verweigert=K".
// Exits 2 when it cannot attach at start.

#include "Db.h"
#include "DmArtDb.h"
#include "DmWatDb.h"
#include "Messages.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>

#include <cstdio>

namespace {

// A message is an operation the database refused: counted, and the client goes on.
class CountingPresenter : public MessagePresenter
{
public:
    MsgButton present(const Message &message) override
    {
        std::fprintf(stderr, "verweigert: %s\n", qPrintable(message.text));
        ++shown;
        return MsgButton::Ok;
    }
    int shown = 0;
};

struct Counts
{
    int refused = 0;
    int bookingsRefused = 0;
};

// Runs one operation; a DbError counts as refused and ends nothing.
template <typename F>
bool attempt(Counts &counts, bool booking, F &&operation)
{
    try {
        operation();
        return true;
    } catch (const DbError &e) {
        std::fprintf(stderr, "verweigert: %s\n", qPrintable(e.message()));
        ++counts.refused;
        counts.bookingsRefused += booking;
        return false;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 8) {
        std::fprintf(stderr, "mu_client <designation> <task> <location in> <location out> <suppliers> <article> "
                             "<rounds>\n");
        return 1;
    }
    CountingPresenter presenter;
    setMessagePresenter(&presenter);
    const int watId = args[2].toInt();
    const int into = args[3].toInt();
    const int outOf = args[4].toInt();
    QList<int> suppliers;
    for (const QString &k : args[5].split(u','))
        suppliers << k.toInt();
    const int artId = args[6].toInt();
    const int rounds = args[7].toInt();

    std::unique_ptr<Db> db;
    std::unique_ptr<TDBWat> wat;
    std::unique_ptr<TDBArt> art;
    try {
        db = std::make_unique<Db>(DbSettings::fromEnvironment(args[1]));
        wat = std::make_unique<TDBWat>(*db);
        art = std::make_unique<TDBArt>(*db);
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 2;
    }

    Counts counts;
    int round = 0;
    for (; rounds == 0 || round < rounds; ++round) {
        const int before = counts.refused + presenter.shown;
        const int kon = suppliers[int(QRandomGenerator::global()->bounded(qsizetype(suppliers.size())))];
        wat->CreateWartung(watId, true, false, false);
        attempt(counts, true, [&] { art->LagBuchen(1, into, -1, QStringLiteral("Zugang")); });
        attempt(counts, true, [&] { art->LagBuchen(-1, outOf, -1, QStringLiteral("Entnahme")); });
        attempt(counts, true, [&] { art->LagUmBuchen(into, outOf, 1.0); });
        attempt(counts, false, [&] {
            const OrderResult order = art->ArtBestellen(kon, artId, 1);
            // Sent as the order window does it; another workstation may be sending it too.
            if (round % 3 == 2)
                db->retrying([&](Tx &tx) {
                    tx.exec("update BstDaten set Bst_Status = 1 where Bst_Id = ? and Bst_Status = 0", {order.bstId});
                });
        });
        const bool ok = counts.refused + presenter.shown == before;
        std::printf("runde %d %s\n", round + 1, ok ? "ok" : "verweigert");
        std::fflush(stdout);
    }
    std::printf("fertig runden=%d verweigert=%d buchungen_verweigert=%d\n", round, counts.refused + presenter.shown,
                counts.bookingsRefused);
    return 0;
}
