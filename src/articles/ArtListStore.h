#pragma once

#include "RowLocks.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Db;
class Tx;

// The three lists the article grid keeps: the parts list of an equipment item, the spare
// parts planned for a maintenance task and the spare parts of a work order.
enum class ArtListTyp { ARL, WER, ERS };

// "ARL", "WER" or "ERS" in any case; nullopt for anything else.
std::optional<ArtListTyp> artListTypFromString(const QString &typ);

// One article of a list with what the grid shows of it.
struct ArtListLine
{
    int artId = 0;
    QVariant anzahl;      // empty for an article just picked
    QString lasIds;       // location order list ("WER", "ERS")
    QString einheit;
    QString bezeichnung;
    QString techBez;
    QString bstNummer;
    QString lieferant;    // the supplier's firm
    double preis = 0;     // unit price; a work order's stored price when it has one
    double reserviert = 0; // "ERS": still missing
    int lagId = 0;        // the article's stock item; 0 when not stocked
};

struct ArtListEntry;
// What a save writes for the lines as they are.
QList<ArtListEntry> entriesOf(const QList<ArtListLine> &lines);

// What a save writes for one row of the grid.
struct ArtListEntry
{
    int artId = 0;
    double anzahl = 0;
    QString lasIds;
    double preis = 0;
};

// Reads and writes the rows of one owner's article list. Rows are matched to stored rows
// by article; new rows take their ids from the table's generator; every value is bound.
class ArtListStore
{
public:
    ArtListStore(Db &db, ArtListTyp typ) : m_db(db), m_typ(typ) {}

    ArtListTyp typ() const { return m_typ; }

    // The stored rows of the owner whose article exists, with the current article data.
    QList<ArtListLine> load(int ownerId);
    // The same inside the caller's transaction, for a save that writes the list back as stored.
    QList<ArtListLine> load(Tx &tx, int ownerId);
    // The articles as a newly picked row shows them, in the order asked; unknown ids are left out.
    QList<ArtListLine> articles(const QList<int> &artIds);
    // Whether some stock item has more than one storage location.
    bool hasSeveralLocations();
    // The names of the stock item's locations in withdrawal order, each followed by "; ".
    QString locationText(int lagId, const QString &lasIds);

    // The rows a save of the list for the owner locks, its triggers' locks included: the
    // articles of the lines and of the stored rows, a work order's stock items, the owner. A
    // transaction that writes rows before the list (a work order's task, its counter) takes
    // them together with its own rows, before its first write.
    RowLocks locks(Tx &tx, int ownerId, const QList<ArtListEntry> &entries) const;
    // Writes the list back for the owner inside the caller's transaction: updates changed
    // rows, inserts new ones, deletes the rows the list no longer holds. A work order's
    // list with `lager` also takes its parts from stock, reserves what is missing and gives
    // back what is no longer needed.
    void save(Tx &tx, int ownerId, const QList<ArtListEntry> &entries, bool lager = false);
    // The same as one transaction of its own, run again from the start when another
    // workstation got there first.
    void save(int ownerId, const QList<ArtListEntry> &entries, bool lager = false);

private:
    Db &m_db;
    ArtListTyp m_typ;
};
