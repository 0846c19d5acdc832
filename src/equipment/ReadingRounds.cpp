/*
 * Keeps the reading rounds, which are ordered lists of items, and stores the readings entered on
 * them. A round is a row of RndDaten and its stops are rows of RidDaten that point to items in
 * AgrDaten. For data entry, RoundEntry loads a round's items with their current readings,
 * RundgangEintrag checks the date and works out the consumption, and speichern stores the readings
 * and counts how many were taken.
 */
#include "ReadingRounds.h"

#include "CounterTree.h"
#include "Db.h"
#include "MessWatText.h"
#include "ProposedRows.h"

#include <QHash>

QList<Rundgang> ReadingRounds::rundgaenge()
{
    QList<Rundgang> result;
    for (const DbRow &r : m_db.rows("select Rnd_Id, Rnd_Bezeichnung, Rnd_Intervall from RndDaten order by Rnd_Bezeichnung"))
        result.append({r["Rnd_Id"].toInt(), r["Rnd_Bezeichnung"].toString(), r["Rnd_Intervall"]});
    return result;
}

Rundgang ReadingRounds::neuerRundgang()
{
    // The id is drawn and used in the same transaction and also makes the name distinct: id 7
    // gives "Neuer Rundgang 7". The interval stays null.
    const Rundgang round = m_db.retrying([&](Tx &tx) {
        const int id = tx.nextId("RndDaten");
        const Rundgang r{id, QStringLiteral("Neuer Rundgang ") + QString::number(id), {}};
        tx.exec("insert into RndDaten (Rnd_Id, Rnd_Bezeichnung) values (?, ?)", {r.id, r.bezeichnung});
        return r;
    });
    // Until the user saves it, the round is the program's proposal: a creation cancelled
    // takes it back.
    ProposedRows::propose(m_db, QStringLiteral("RndDaten"), QStringLiteral("Rnd_Id"), round.id);
    return round;
}

void ReadingRounds::rundgangSpeichern(const Rundgang &rundgang)
{
    m_db.exec("update RndDaten set Rnd_Bezeichnung = ?, Rnd_Intervall = ? where Rnd_Id = ?",
              {rundgang.bezeichnung, rundgang.intervall, rundgang.id});
}

void ReadingRounds::rundgangLoeschen(int rndId)
{
    // The stops go first because they refer to the round, and both deletes share one transaction
    // so that no stops remain without their round.
    m_db.retrying([&](Tx &tx) {
        tx.exec("delete from RidDaten where Rid_RndId = ?", {rndId});
        tx.exec("delete from RndDaten where Rnd_Id = ?", {rndId});
    });
}

QList<RundgangStop> ReadingRounds::stops(int rndId)
{
    QList<RundgangStop> result;
    const bool lange = langeMsrNummern(m_db);
    // Stops with the same position are ordered by their id, so the order is the same on every
    // load.
    for (const DbRow &r : m_db.rows("select r.Rid_Id, a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr, l.Lbn_Bezeichnung "
                                    "from RidDaten r join AgrDaten a on a.Agr_Id = r.Rid_AgrId "
                                    "left outer join LbnDaten l on l.Lbn_Id = a.Agr_Id "
                                    "where r.Rid_RndId = ? order by r.Rid_Pos, r.Rid_Id",
                                    {rndId}))
        result.append({r["Rid_Id"].toInt(), r["Agr_Id"].toInt(), standort(r["Agr_Id"].toInt()),
                       r["Agr_Bezeichnung"].toString(), msrText(r["Lbn_Bezeichnung"], r["Agr_BenAdr"], lange)});
    return result;
}

// Brings the stored stops in line with the list instead of writing them all anew, so a stop that
// stays keeps its Rid_Id. With A, B, C stored at 1, 2, 3 and the list C, A, the row of B is
// deleted, C moves to 1 and A to 2.
void ReadingRounds::stopsSpeichern(int rndId, const QList<int> &agrIds)
{
    m_db.retrying([&](Tx &tx) {
        QHash<int, std::pair<int, int>> stored; // item -> (Rid_Id, Rid_Pos)
        for (const DbRow &r : tx.rows("select Rid_Id, Rid_AgrId, Rid_Pos from RidDaten where Rid_RndId = ?", {rndId})) {
            const int agrId = r["Rid_AgrId"].toInt();
            // Also removes a second row for the same item; the first one read is kept.
            if (stored.contains(agrId) || !agrIds.contains(agrId))
                tx.exec("delete from RidDaten where Rid_Id = ?", {r["Rid_Id"]});
            else
                stored.insert(agrId, {r["Rid_Id"].toInt(), r["Rid_Pos"].toInt()});
        }
        for (int i = 0; i < agrIds.size(); ++i) {
            const int pos = i + 1;
            if (const auto it = stored.constFind(agrIds[i]); it != stored.constEnd()) {
                // A stop already at its place is not written.
                if (it->second != pos)
                    tx.exec("update RidDaten set Rid_Pos = ? where Rid_Id = ?", {pos, it->first});
            } else {
                tx.exec("insert into RidDaten (Rid_Id, Rid_RndId, Rid_AgrId, Rid_Pos) values (?, ?, ?, ?)",
                        {tx.nextId("RidDaten"), rndId, agrIds[i], pos});
            }
        }
    });
}

QList<RundgangStop> ReadingRounds::handablesungen()
{
    QList<RundgangStop> result;
    const bool lange = langeMsrNummern(m_db);
    // These rows come from the items and not from a round, so their stop id is 0.
    for (const DbRow &r : m_db.rows("select a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr, l.Lbn_Bezeichnung "
                                    "from AgrDaten a left outer join LbnDaten l on l.Lbn_Id = a.Agr_Id "
                                    "where a.Agr_ZErfassung = ? order by a.Agr_Bezeichnung",
                                    {ErfassungHandablesung}))
        result.append({0, r["Agr_Id"].toInt(), standort(r["Agr_Id"].toInt()), r["Agr_Bezeichnung"].toString(), msrText(r["Lbn_Bezeichnung"], r["Agr_BenAdr"], lange)});
    return result;
}

// Climbs from the item's parent upwards and returns the name of the first ancestor whose type has
// level 0 or no level; the item itself is not considered. Empty when the top is reached without
// one.
QString ReadingRounds::standort(int agrId)
{
    QVariant parent = m_db.value("select Agr_ParentId from AgrDaten where Agr_Id = ?", {agrId});
    // The limit of 99 steps ends the climb even if the parents form a circle. A null or negative
    // parent is the top.
    for (int step = 0; step < 99 && !parent.isNull() && parent.toInt() >= 0; ++step) {
        const std::optional<DbRow> r = m_db.row("select a.Agr_Bezeichnung, a.Agr_ParentId, t.Atp_Ebene from AgrDaten a "
                                                "left outer join AtpDaten t on t.Atp_Id = a.Agr_AtpId where a.Agr_Id = ?",
                                                {parent});
        if (!r)
            return {};
        if ((*r)["Atp_Ebene"].isNull() || (*r)["Atp_Ebene"].toInt() == 0)
            return (*r)["Agr_Bezeichnung"].toString();
        parent = (*r)["Agr_ParentId"];
    }
    return {};
}

ZaehlwertErgebnis RundgangEintrag::datumPruefen(const QDate &datum) const
{
    // Without a valid earlier reading an invalid date is passed as the one to compare with.
    return ablesedatumPruefen(datum, alt && alt->datum.isValid() ? alt->datum.date() : QDate());
}

std::optional<double> RundgangEintrag::delta() const
{
    if (!neuWert)
        return std::nullopt;
    // With no earlier reading the whole counter value is the difference.
    if (!alt)
        return *neuWert;
    // A round's reading is of a day: it corrects only a current reading of that midnight.
    const bool korrektur = neuDatum.isValid() && QDateTime(neuDatum, QTime(0, 0)) == alt->datum;
    // A correction is measured from the reading before the current one, which is the current value
    // less its own difference. With 150 stored and a difference of 30, a new 160 gives 10
    // normally, but 160 - 120 = 40 as a correction.
    return *neuWert - (korrektur ? alt->zaehler - alt->delta : alt->zaehler);
}

QList<RundgangEintrag> RoundEntry::laden(int rndId)
{
    QList<RundgangEintrag> result;
    for (const DbRow &r : m_db.rows("select a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr, a.Agr_ZTyId from RidDaten r "
                                    "join AgrDaten a on a.Agr_Id = r.Rid_AgrId where r.Rid_RndId = ? "
                                    "order by r.Rid_Pos, r.Rid_Id",
                                    {rndId})) {
        RundgangEintrag e;
        e.agrId = r["Agr_Id"].toInt();
        e.bezeichnung = r["Agr_Bezeichnung"].toString();
        e.benAdr = r["Agr_BenAdr"].toString();
        e.ohneZaehler = r["Agr_ZTyId"].toInt() <= OhneZaehlertyp;
        result.append(e);
    }
    m_db.reading([&](Tx &tx) {
        for (RundgangEintrag &e : result)
            e.alt = CounterReadings::aktuell(tx, e.agrId);
    });
    return result;
}

QString RoundEntry::Ergebnis::meldung() const
{
    // The message for a complete round needs only the number saved; the other one also gives the
    // number expected.
    return vollstaendig() ? MessWatText(70, QString::number(gesichert))
                          : MessWatText(71, QString::number(gesichert), QString::number(eintraege));
}

RoundEntry::Ergebnis RoundEntry::speichern(const QList<RundgangEintrag> &eintraege)
{
    Ergebnis ergebnis;
    // Counts the items that have a counter, whether or not a value was entered, so items left out
    // show up in the comparison.
    for (const RundgangEintrag &e : eintraege)
        ergebnis.eintraege += e.agrId > 0 && !e.ohneZaehler ? 1 : 0;
    ergebnis.gesichert = m_db.retrying([&](Tx &tx) {
        // Counted inside the function, so that a repeated run starts again at 0.
        int gesichert = 0;
        for (const RundgangEintrag &e : eintraege) {
            if (!e.gezaehlt())
                continue;
            // The reading is dated to midnight of its day, the moment that delta() compares with
            // to recognise a correction.
            const ZaehlwertEingabe eingabe{e.neuWert, std::nullopt, QDateTime(e.neuDatum, QTime(0, 0)), ZwnHandeinlesung};
            const ZaehlwertErgebnis r = CounterReadings::ZaehlwertSpeichern(tx, e.agrId, eingabe);
            // A reading that is not accepted is left out of the count but does not stop the
            // others: with five counters and one refused, gesichert is 4 and eintraege 5.
            gesichert += r == ZaehlwertErgebnis::Neu || r == ZaehlwertErgebnis::Korrigiert ? 1 : 0;
        }
        return gesichert;
    });
    return ergebnis;
}
