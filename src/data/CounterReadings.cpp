/*
 * Stores meter readings so that an item's newest one stays in ZwnDaten and superseded ones move to
 * ZwaDaten. A save checks the entry, locks the item's row, loads its current rows and tests the
 * date; it then either rewrites the current row or archives what is there and inserts a new one.
 * The range check comes before the first write, and any result other than Neu or Korrigiert is
 * returned with nothing written. Methods that take a Tx work inside the caller's transaction,
 * while their counterparts without one start it through Db.
 */
#include "CounterReadings.h"

#include "Clock.h"
#include "Db.h"
#include "ValueRanges.h"
#include "VarGlobal.h"

#include <cmath>

namespace {

Zaehlwert readingOf(const DbRow &r, const QString &prefix)
{
    // Both tables name their columns alike after the prefix, so "Zwn" reads a current row and
    // "Zwa" a history row.
    Zaehlwert z;
    z.id = r[prefix + "_Id"].toInt();
    z.agrId = r[prefix + "_AgrId"].toInt();
    z.zaehler = r[prefix + "_Zaehler"].toDouble();
    z.delta = r[prefix + "_Delta"].toDouble();
    z.datum = r[prefix + "_Datum"].toDateTime();
    z.status = r[prefix + "_Status"].toInt();
    return z;
}

// Newest first. The outside collector may have left more than one row of an item; the
// newest of them is the current reading.
QList<Zaehlwert> currentRows(Tx &tx, int agrId)
{
    QList<Zaehlwert> rows;
    // Undated rows sort last, so one of them counts as current only when no dated row exists;
    // among equal dates the higher id wins.
    for (const DbRow &r : tx.rows("select * from ZwnDaten where Zwn_AgrId = ? "
                                  "order by Zwn_Datum desc nulls last, Zwn_Id desc",
                                  {agrId}))
        rows << readingOf(r, "Zwn");
    return rows;
}

void archive(Tx &tx, const Zaehlwert &z)
{
    // The copy must come before the delete, because the insert selects its values from the row
    // being moved. The history row gets a new id from the numbering of ZwaDaten; the old id is not
    // kept.
    tx.exec("insert into ZwaDaten (Zwa_Id, Zwa_Zaehler, Zwa_Delta, Zwa_Datum, Zwa_AgrId, Zwa_Status) "
            "select ?, Zwn_Zaehler, Zwn_Delta, Zwn_Datum, Zwn_AgrId, Zwn_Status from ZwnDaten where Zwn_Id = ?",
            {tx.nextId("ZwaDaten"), z.id});
    tx.exec("delete from ZwnDaten where Zwn_Id = ?", {z.id});
}

bool given(const std::optional<double> &v)
{
    // NaN and infinity count as not given, which lets the caller tell an unusable number from an
    // absent one.
    return v && std::isfinite(*v);
}

// A stored reading lies within the range of the entry, however it was computed: a value
// beyond it could never move a task, and nobody reads a meter below 0.
void pruefeBereich(double zaehler, double delta)
{
    // The first refusal is thrown as a DbError, the absolute value being tested before the delta.
    // Callers run this before they write.
    for (const QString &refusal : {ValueRanges::zaehlerstand(QStringLiteral("Absolutwert")).refusal(zaehler),
                                   ValueRanges::zaehlerDelta().refusal(delta)})
        if (!refusal.isEmpty())
            throw DbError(refusal);
}

} // namespace

ZaehlwertErgebnis ablesedatumPruefen(const QDate &datum, const QDate &aktuellerTag)
{
    // A reading of the same day passes, whatever its time. An invalid aktuellerTag means there is
    // no current reading, so just the check against today remains.
    if (aktuellerTag.isValid() && datum < aktuellerTag)
        return ZaehlwertErgebnis::VorAktuellem;
    // A reading typed into the future would refuse every real reading after it.
    if (datum > Clock::today())
        return ZaehlwertErgebnis::NachHeute;
    return ZaehlwertErgebnis::Neu;
}

QString ablesedatumMeldung(ZaehlwertErgebnis ergebnis, const QDate &datum)
{
    switch (ergebnis) {
    case ZaehlwertErgebnis::VorAktuellem:
        return QStringLiteral("Das Ablesedatum liegt vor dem Datum des aktuellen Zählerstands.");
    case ZaehlwertErgebnis::NachHeute:
        return QStringLiteral("Das Ablesedatum <%1> liegt nach dem heutigen Datum. Ein Zählerstand kann nicht im "
                              "Voraus erfasst werden.")
            .arg(FmtSettings.toString(datum, QLocale::ShortFormat));
    default: return {};
    }
}

ZaehlwertEingabe ZaehlwertEingabe::ausDialog(double absWert, double absDelta, const QDateTime &datum, int status)
{
    auto value = [](double v) { return v == -1 ? std::nullopt : std::optional(v); };
    return {value(absWert), value(absDelta), datum, status};
}

CounterReadings::CounterReadings(Db &db) : m_db(db) {}

std::optional<Zaehlwert> CounterReadings::aktuell(int agrId)
{
    return m_db.reading([&](Tx &tx) { return aktuell(tx, agrId); });
}

std::optional<Zaehlwert> CounterReadings::aktuell(Tx &tx, int agrId)
{
    const QList<Zaehlwert> rows = currentRows(tx, agrId);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

ZaehlwertErgebnis CounterReadings::ZaehlwertSpeichern(int agrId, const ZaehlwertEingabe &eingabe)
{
    return m_db.retrying([&](Tx &tx) { return ZaehlwertSpeichern(tx, agrId, eingabe); });
}

ZaehlwertErgebnis CounterReadings::ZaehlwertSpeichern(Tx &tx, int agrId, const ZaehlwertEingabe &eingabe)
{
    const bool hasWert = given(eingabe.absWert);
    const bool hasDelta = given(eingabe.absDelta);
    // An entered value that is not finite refuses the whole entry, even when the other value is
    // usable; otherwise the reading would be computed from half of what was entered.
    if ((!hasWert && eingabe.absWert) || (!hasDelta && eingabe.absDelta) || (!hasWert && !hasDelta))
        return ZaehlwertErgebnis::OhneWert;
    if (!eingabe.datum.isValid())
        return ZaehlwertErgebnis::OhneDatum;

    // The item's row is the lock of its readings: a second workstation storing a reading
    // of the same item waits here, then finds the reading stored first, so an item never
    // gets two current readings.
    const auto item = tx.row("select Agr_ZTyId from AgrDaten where Agr_Id = ? with lock", {agrId});
    if (!item)
        return ZaehlwertErgebnis::OhneAggregat;
    // A null type reads as 0 and so counts as no counter. That is the state ZaehlerdatenLoeschen
    // leaves behind.
    if (item->at(0).toInt() <= OhneZaehlertyp)
        return ZaehlwertErgebnis::OhneZaehler;

    QList<Zaehlwert> rows = currentRows(tx, agrId);
    const std::optional<Zaehlwert> current = rows.isEmpty() ? std::nullopt : std::optional(rows.first());
    // Days are compared here, but the full date and time below. With a current reading of 14:00,
    // an entry for 09:00 of the same day passes and is stored as a new reading, not as a
    // correction.
    if (const ZaehlwertErgebnis zulaessig =
            ablesedatumPruefen(eingabe.datum.date(), current ? current->datum.date() : QDate());
        zulaessig != ZaehlwertErgebnis::Neu)
        return zulaessig;

    // A current reading past the range of readings (an outside collector's) counts from 0,
    // as none does.
    const double w = current ? ValueRanges::gespeichert("Zwn_Zaehler", current->zaehler).toDouble() : 0;
    const double d = current ? ValueRanges::gespeichert("Zwn_Delta", current->delta).toDouble() : 0;
    // With a current value of 150 and a delta of 30, the reading before was 120. Correcting the
    // value to 155 gives a delta of 35; correcting the delta to 40 gives a value of 160. Counting
    // from 150 instead would add the old delta a second time.
    if (current && eingabe.datum == current->datum) {
        // A correction counts from the reading before the current one.
        const double before = w - d;
        const double zaehler = hasWert ? *eingabe.absWert : before + *eingabe.absDelta;
        const double delta = hasDelta ? *eingabe.absDelta : *eingabe.absWert - before;
        pruefeBereich(zaehler, delta);
        // The current row leaves the list because it is updated in place and keeps its id; what
        // remains are surplus older rows, which go into the history.
        rows.removeFirst();
        for (const Zaehlwert &older : rows)
            archive(tx, older);
        tx.exec("update ZwnDaten set Zwn_Zaehler = ?, Zwn_Delta = ?, Zwn_Datum = ?, Zwn_Status = ? "
                "where Zwn_Id = ?",
                {zaehler, delta, eingabe.datum, eingabe.status, current->id});
        return ZaehlwertErgebnis::Korrigiert;
    }

    // From a current value of 150, an entered 180 gives a delta of 30, and an entered delta of 25
    // gives 175. When both are entered, both are stored as they are, without being compared with
    // each other.
    const double zaehler = hasWert ? *eingabe.absWert : w + *eingabe.absDelta;
    const double delta = hasDelta ? *eingabe.absDelta : *eingabe.absWert - w;
    pruefeBereich(zaehler, delta);
    // Here the current row is archived too, so that the inserted one is the item's single row in
    // ZwnDaten.
    for (const Zaehlwert &older : rows)
        archive(tx, older);
    tx.exec("insert into ZwnDaten (Zwn_Id, Zwn_AgrId, Zwn_Zaehler, Zwn_Delta, Zwn_Datum, Zwn_Status) "
            "values (?, ?, ?, ?, ?, ?)",
            {tx.nextId("ZwnDaten"), agrId, zaehler, delta, eingabe.datum, eingabe.status});
    return ZaehlwertErgebnis::Neu;
}

void CounterReadings::ZaehlwertArchivieren(Tx &tx, int agrId)
{
    // Moves surplus older rows along with the current one, and does nothing when the item has no
    // rows.
    for (const Zaehlwert &z : currentRows(tx, agrId))
        archive(tx, z);
}

void CounterReadings::ZaehlerdatenLoeschen(int agrId)
{
    // The statements share one transaction, so an item cannot lose its readings and still keep its
    // counter settings.
    m_db.retrying([&](Tx &tx) {
        tx.exec("delete from ZwnDaten where Zwn_AgrId = ?", {agrId});
        tx.exec("delete from ZwaDaten where Zwa_AgrId = ?", {agrId});
        tx.exec("update AgrDaten set Agr_ZTyId = null, Agr_ZSPSName = null, Agr_ZFaktor = null, "
                "Agr_ZEinheit = null, Agr_ZIntervall = null, Agr_ZErfassung = null where Agr_Id = ?",
                {agrId});
    });
}

QList<Zaehlwert> CounterReadings::verlaufAb(int agrId, const QDateTime &von)
{
    QList<Zaehlwert> rows;
    // Oldest first, the reverse of currentRows. The current reading is not included, and history
    // rows without a date drop out because a comparison with null is not true.
    for (const DbRow &r : m_db.rows("select * from ZwaDaten where Zwa_AgrId = ? and Zwa_Datum >= ? "
                                    "order by Zwa_Datum, Zwa_Id",
                                    {agrId, von}))
        rows << readingOf(r, "Zwa");
    return rows;
}
