// One workstation of the multi-user tests, in a process of its own. Each round it creates
// a work order from a task, books one unit into one location of a stock item and one out
// of the other, moves one unit back between them, and orders an article from one of the
// suppliers; every third round it sends that supplier's open order, so that the next
// round opens a new one and draws a number. Then it plans a few open orders of the task
// onto a staff member, deletes a few done orders in the clean-up, gives everything one
// supplier supplies to another, as the users of those windows do with a batch, and saves the
// task's item with another cost centre, as the equipment window does, which moves the kept
// sums of the item's orders and tasks.
//
// mu_client <designation> <task> <location in> <location out> <suppliers a,b,..> <article>
//           <staff a,b,..> <rounds>
// rounds 0: until killed. ISC_USER and ISC_PASSWORD come from the environment.
// Prints "runde N ok" or "runde N verweigert" after each round, each refused operation on
// standard error, and at the end "fertig runden=N verweigert=M buchungen_verweigert=K"
// followed by "<operation>=refused/run" for every operation and "benutzer=<database user>".
// Exits 2 when it cannot attach at start.

#include "CachedDataset.h"
#include "DatabaseCleanup.h"
#include "Db.h"
#include "DmArtDb.h"
#include "DmWatDb.h"
#include "Messages.h"
#include "SupplierTransfer.h"
#include "WalMassenplanung.h"
#include "WorkOrderRules.h"

#include <QCoreApplication>
#include <QMap>
#include <QRandomGenerator>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int PlannedPerRound = 4; // open orders ticked for one mass planning
constexpr int CleanedPerRound = 6; // done orders ticked for one clean-up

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

// How often each operation ran and how often it ended with an error to its user.
struct Counts
{
    struct Operation
    {
        int runs = 0;
        int refused = 0;
    };
    QMap<QString, Operation> operations;
    int refused() const
    {
        int n = 0;
        for (const Operation &o : operations)
            n += o.refused;
        return n;
    }
};

// Runs one operation; an error its user would see (a DbError, or a message the operation
// showed itself) counts as refused and ends nothing.
template <typename F>
void attempt(Counts &counts, CountingPresenter &presenter, const QString &name, F &&operation)
{
    Counts::Operation &o = counts.operations[name];
    ++o.runs;
    const int shown = presenter.shown;
    try {
        operation();
    } catch (const DbError &e) {
        std::fprintf(stderr, "verweigert (%s): %s\n", qPrintable(name), qPrintable(e.message()));
        ++o.refused;
        return;
    }
    o.refused += presenter.shown - shown;
}

QList<int> idList(const QString &arg)
{
    QList<int> ids;
    for (const QString &k : arg.split(u','))
        ids << k.toInt();
    return ids;
}

template <typename T>
const T &anyOf(const QList<T> &list)
{
    return list[qsizetype(QRandomGenerator::global()->bounded(qsizetype(list.size())))];
}

// A run of up to `n` neighbouring entries from a random place: what one user ticks in a
// list that the other users see too.
QList<int> someOf(const QList<int> &list, int n)
{
    if (list.isEmpty())
        return {};
    const qsizetype from = QRandomGenerator::global()->bounded(list.size());
    return list.mid(from, n);
}

// Gives a random staff member a date on a few open orders of the task and plans them.
void planSome(Db &db, int watId, const QList<int> &staff)
{
    QList<int> open;
    for (const DbRow &r : db.rows("select Wal_Id from WalDaten where Wal_WatId = ? and Wal_Status = ? order by Wal_Id",
                                  {watId, int(StatusOffen)}))
        open << r.at(0).toInt();
    PlanVorgaben v;
    v.mabId = anyOf(staff);
    v.mabZuordnen = true;
    v.datum = QDate::currentDate().addDays(QRandomGenerator::global()->bounded(1, 60));
    v.datumZuordnen = true;
    v.planen = true;
    WalMassenplanung planung(db);
    for (const int walId : someOf(open, PlannedPerRound))
        planung.zuordnen(walId, v);
}

// Gives everything a random supplier supplies to another one.
void transferAll(Db &db, const QList<int> &suppliers)
{
    const int from = anyOf(suppliers);
    int to = from;
    while (to == from)
        to = anyOf(suppliers);
    SupplierTransfer transfer(db);
    const TauschListen l = transfer.listen(from);
    TauschAuswahl auswahl;
    for (const TauschAggregat &a : l.aggregate)
        auswahl.agrIds << a.agrId;
    for (const TauschArtikel &a : l.artikel)
        auswahl.artIds << a.artId;
    for (const TauschWartung &w : l.wartungen)
        (w.erledigt ? auswahl.walIds : auswahl.watIds) << w.id;
    transfer.tauschen(from, to, auswahl);
}

// Saves the task's item with a random other cost centre through the item's dataset, as the
// equipment window saves it.
void changeCostCentre(Db &db, int watId, const QList<int> &centres)
{
    if (centres.size() < 2)
        return;
    const QVariant agrId = db.value("select Wat_AgrId from WatDaten where Wat_Id = ?", {watId});
    CachedDataset item(db, TableSpec::withGenerator(QStringLiteral("AgrDaten"), QStringLiteral("Agr_Id"), {}));
    item.open("select Agr_Id, Agr_KstId from AgrDaten where Agr_Id = ?", {agrId});
    if (item.isEmpty() || !item.setCurrentRow(0))
        return;
    int kstId = item.value("Agr_KstId").toInt();
    while (kstId == item.value("Agr_KstId").toInt())
        kstId = anyOf(centres);
    item.setValue("Agr_KstId", kstId);
    item.post();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 9) {
        std::fprintf(stderr, "mu_client <designation> <task> <location in> <location out> <suppliers> <article> "
                             "<staff> <rounds>\n");
        return 1;
    }
    CountingPresenter presenter;
    setMessagePresenter(&presenter);
    const int watId = args[2].toInt();
    const int into = args[3].toInt();
    const int outOf = args[4].toInt();
    const QList<int> suppliers = idList(args[5]);
    const int artId = args[6].toInt();
    const QList<int> staff = idList(args[7]);
    const int rounds = args[8].toInt();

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
    DatabaseCleanup cleanup(*db);
    QList<int> centres;
    for (const DbRow &r : db->rows("select Kst_Id from KstDaten order by Kst_Id"))
        centres << r.at(0).toInt();

    Counts counts;
    int round = 0;
    for (; rounds == 0 || round < rounds; ++round) {
        const int before = counts.refused();
        const int kon = anyOf(suppliers);
        attempt(counts, presenter, "Auftrag", [&] { wat->CreateWartung(watId, true, false, false); });
        attempt(counts, presenter, "Buchung", [&] { art->LagBuchen(1, into, -1, QStringLiteral("Zugang")); });
        attempt(counts, presenter, "Buchung", [&] { art->LagBuchen(-1, outOf, -1, QStringLiteral("Entnahme")); });
        attempt(counts, presenter, "Buchung", [&] { art->LagUmBuchen(into, outOf, 1.0); });
        attempt(counts, presenter, "Bestellung", [&] {
            const OrderResult order = art->ArtBestellen(kon, artId, 1);
            // Sent as the order window does it; another workstation may be sending it too.
            if (round % 3 == 2)
                db->retrying([&](Tx &tx) {
                    tx.exec("update BstDaten set Bst_Status = 1 where Bst_Id = ? and Bst_Status = 0", {order.bstId});
                });
        });
        attempt(counts, presenter, "Massenplanung", [&] { planSome(*db, watId, staff); });
        attempt(counts, presenter, "Bereinigung", [&] {
            QList<int> done;
            for (const ErledigteWartung &w : cleanup.erledigteVor(QDate::currentDate().addDays(1)))
                done << w.walId;
            cleanup.wartungenLoeschen(someOf(done, CleanedPerRound));
        });
        attempt(counts, presenter, "Lieferantentausch", [&] { transferAll(*db, suppliers); });
        attempt(counts, presenter, "Kostenstelle", [&] { changeCostCentre(*db, watId, centres); });
        const bool ok = counts.refused() == before;
        std::printf("runde %d %s\n", round + 1, ok ? "ok" : "verweigert");
        std::fflush(stdout);
    }
    QStringList perOperation;
    for (auto it = counts.operations.cbegin(); it != counts.operations.cend(); ++it)
        perOperation << QString("%1=%2/%3").arg(it.key()).arg(it->refused).arg(it->runs);
    const QString user = db->settings().user.isEmpty() ? QStringLiteral("SYSDBA") : db->settings().user.toUpper();
    std::printf("fertig runden=%d verweigert=%d buchungen_verweigert=%d %s benutzer=%s\n", round, counts.refused(),
                counts.operations.value("Buchung").refused, qPrintable(perOperation.join(u' ')), qPrintable(user));
    return 0;
}
