#pragma once

#include "CounterReadings.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class Db;
class DbRow;

// Which counters the counter window lists.
enum class ZaehlerModus { Alle = 1, Verfallen = 2, OhneWert = 3, Handablesung = 4 };

// What the reading column of the counter window shows.
enum ZaehlerStatus { StatusOhneWert = 1, StatusGueltig = 2, StatusUeberschritten = 3 };

// An item that carries a counter, with its current reading.
struct ZaehlerEintrag
{
    int agrId = 0;
    int erfassung = 0;
    QVariant intervall;
    QString spsName;
    std::optional<Zaehlwert> wert;
};

// Days of the reading interval: the counter tab's mapping of the interval code, none when
// the item has no interval.
std::optional<int> ZaehlerIntervall(const QVariant &intervallCode);

// Mode 2 lists a counter whose reading plus its interval lies before today at midnight.
bool ZaehlerImModus(ZaehlerModus modus, const ZaehlerEintrag &eintrag, const QDateTime &jetzt);

// A reading stays valid for its interval and two days of grace, to the time of day.
ZaehlerStatus ZaehlerStatusVon(const ZaehlerEintrag &eintrag, const QDateTime &jetzt);

// A line of the reduced equipment tree.
struct ZaehlerKnoten
{
    int agrId = 0;
    int parentId = 0;
    QString bezeichnung;
    QString benAdr;
    int idxPos = 0;
    bool gefunden = true;
    // Set for the counters the mode lists; branch items leading to them have none.
    std::optional<ZaehlerEintrag> zaehler;
};

// The equipment tree reduced to the counters a mode lists and the branches leading to them.
struct ZaehlerBaum
{
    std::optional<ZaehlerKnoten> wurzel;
    // The children of each item, in sibling order.
    QHash<int, QList<ZaehlerKnoten>> kinder;
};

// The MSR column of the counter lists: the long MSR number where the site uses them
// (system parameter 103) and the item has one, else its own MSR number.
bool langeMsrNummern(Db &db);
QString msrText(const QVariant &lbnBezeichnung, const QVariant &benAdr, bool lange);

// Builds the counter window's tree with a few set-based queries.
class CounterTree
{
public:
    explicit CounterTree(Db &db) : m_db(db) {}

    // Siblings sort by description, or by their manual order when the site uses it.
    ZaehlerBaum build(ZaehlerModus modus, const QDateTime &jetzt, bool manualOrder);
    // The first branches under the root that hold counters of the mode, in sibling order, each
    // as the whole tree holds it, until they show `lines` lines with the root's children and
    // theirs: what the tree shows first, read branch by branch, however large the site.
    ZaehlerBaum firstBranches(ZaehlerModus modus, const QDateTime &jetzt, bool manualOrder, int lines);

private:
    std::optional<ZaehlerKnoten> root();
    QHash<int, int> firstPositions();
    // The tree of the counters among `counters` (rows of the items' counter columns, an item's
    // newest reading first) and their ancestors among `items`.
    static ZaehlerBaum assemble(const ZaehlerKnoten &wurzel, const QHash<int, ZaehlerKnoten> &items,
                                const QList<DbRow> &counters, ZaehlerModus modus, const QDateTime &jetzt,
                                bool manualOrder);
    static void sortSiblings(QList<ZaehlerKnoten> &siblings, bool manualOrder);

    Db &m_db;
};

// The counter window's view file "ZwlTree.Ini": display mode and tree width ratio. A file
// of fewer than two lines, or one that cannot be read, gives mode 1 and 0.3.
struct ZwlTreeSettings
{
    ZaehlerModus modus = ZaehlerModus::Alle;
    double treeFaktor = 0.3;

    static ZwlTreeSettings parse(const std::optional<QStringList> &lines);
    QStringList lines() const;
};

inline const QString ZwlTreeFile = QStringLiteral("ZwlTree.Ini");
