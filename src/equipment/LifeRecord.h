#pragma once

#include "WorkOrderCodes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Db;
class TDBWat;
class QWidget;

// One row of an item's life record.
struct LebEntry
{
    int walId = 0;
    QVariant watId; // null: no task
    int herkunft = 0;
    int status = 0;
    QString referenz;
    QString bezeichnung;
    QString feedback;
    QString mabName;
    QDateTime sollDatum, istDatum, maxDatum;
    QVariant zaehlerstand;
    QVariant kosten;
};

// The cost field a row adds to.
enum class LebKosten { Wartungen, Stoerungen, Diverses, Keine };

// How a row of the life record looks, by its kind.
struct LebKind
{
    QString line;    // "WT: " + name and the like
    int icon = 0;    // kind icon, or the deadline light for a row of a task
    LebKosten kosten = LebKosten::Stoerungen;
};

// The life-record rows and sums of an item, and the entries created and deleted from it.
namespace LifeRecord {

// Every work order, fault, information and work instruction of the item, one query.
QList<LebEntry> load(Db &db, int agrId);
// The kind of a row; the light of a task's row measured against `jetzt`.
LebKind kind(const LebEntry &e, const QDateTime &jetzt);
// Column 7: the kind line and, when wanted and present, "FB: " and the feedback text.
QString bemerkung(const LebEntry &e, const LebKind &k, bool feedback);

struct Summen
{
    double wartungen = 0, stoerungen = 0, diverses = 0;
    double total() const { return wartungen + stoerungen + diverses; }
};
Summen summen(const QList<LebEntry> &entries, const QDateTime &jetzt);

// A new manual entry of the item (origin 10 maintenance, 11 fault, 12 information,
// 13 work instruction), stored at once with its feedback row; returns its Wal_Id.
int neuerEintrag(Db &db, TDBWat &wat, int agrId, int herkunft, const QDateTime &jetzt);

// The balloon of the kind and status icons: the kind of the column-0 image (nothing for a
// deadline light) followed by the state of the column-1 image.
QString ballonText(int typIcon, int statusIcon);

// "Lebenslaufeintrag löschen" on an entry, with W-141, W-142 (naming `text`) and W-143 in
// the program's message box: a planned or printed entry is refused, and an open entry of a
// task may give the task its due values back. True when the entry is gone.
bool loeschen(Db &db, int walId, const QString &text, QWidget *form = nullptr);

} // namespace LifeRecord
