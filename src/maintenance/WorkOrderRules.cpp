/*
 * Decides what a change to a work order entails and writes the consequences to the database: its
 * planner appointment, its costs, its counter reading and the last and next due values of its
 * task. The rules on status, appointment times and captions depend on their arguments alone, while
 * the functions given a Tx work inside the caller's transaction and leave its end to the caller.
 * ladeAktZaehler takes the Db instead, because its read must be over before the user is asked.
 * schreibeTermin lets terminAktion judge the stored row, and taskNachfuehren gets its counter
 * value from abschlussStand.
 */
#include "WorkOrderRules.h"

#include "CounterReadings.h"
#include "Db.h"
#include "ValueRanges.h"

#include <QHash>

#include <cmath>

namespace {

// The same span limits the query and fills von, so the message names exactly the days that were
// searched.
constexpr int ZaehlerSuchtage = 16;

// Blank text counts as empty just like null, but 0 does not: zero planned hours give an
// appointment of no length, not the default hour.
bool leer(const QVariant &v)
{
    return isNullValue(v) || v.toString().trimmed().isEmpty();
}

} // namespace

StatusWechsel statusWechsel(WorkOrderKind kind, int o, int s, bool mitDatum, bool mitBearbeiter)
{
    StatusWechsel w{s, {}, false};
    // Choosing the same status again yields no message and, for an order already done, no second
    // completion.
    if (s == o)
        return w;
    // The check applies only on leaving StatusOffen. A work order set straight to StatusErledigt
    // passes it without date or staff member; an instruction does not.
    const bool pruefen = o == StatusOffen && s > StatusOffen
                         && (kind == WorkOrderKind::Arbeitsanweisung || s == StatusGeplant);
    if (pruefen && (!mitDatum || !mitBearbeiter)) {
        // 88 is for both missing, 90 for the date alone, 87 for the staff member alone.
        w.meldungen << (!mitDatum && !mitBearbeiter ? 88 : !mitDatum ? 90 : 87);
        w.status = StatusOffen;
    }
    // Tests w.status rather than s, so an instruction just thrown back to StatusOffen does not get
    // a second message.
    if (w.status == StatusGedruckt) {
        w.meldungen << 89;
        w.status = StatusGeplant;
    }
    w.abschliessen = kind == WorkOrderKind::Wartung && w.status == StatusErledigt;
    return w;
}

std::optional<int> systemSchalter(const QVariant &wert)
{
    // Other text, such as "2" or "true", ends as nullopt like a missing value, so the caller can
    // tell "not set" from a switch set to 0.
    const QString text = wert.toString().trimmed();
    if (text == QLatin1String("0"))
        return 0;
    if (text == QLatin1String("1"))
        return 1;
    return std::nullopt;
}

Terminzeit terminZeit(const QDateTime &istDatum, const QVariant &planStd)
{
    QDateTime start = istDatum;
    // Midnight is read as "no time given", so an execution entered for exactly 00:00 is moved as
    // well.
    if (start.time() == QTime(0, 0))
        start = start.addSecs(8 * 3600);
    return {start, terminEnde(start, planStd)};
}

QDateTime terminEnde(const QDateTime &start, const QVariant &planStd)
{
    // The cast cuts off before the conversion to seconds: 1.51 hours are 90.6 minutes and give 90.
    const qint64 minuten = leer(planStd) ? 60 : qint64(planStd.toDouble() * 60);
    return start.addSecs(minuten * 60);
}

TerminAktion terminAktion(int status, const std::optional<TerminStand> &termin, const QVariant &walMabId,
                          const QDateTime &istDatum)
{
    // An order that is already done gets no appointment afterwards.
    if (!termin)
        return status == StatusGeplant || status == StatusGedruckt ? TerminAktion::Anlegen : TerminAktion::Keine;
    if (status <= StatusOffen)
        return TerminAktion::Loeschen;
    // An empty staff member on either side never matches, so such a row is rewritten even when
    // both are empty.
    const bool gleicherBearbeiter = !leer(walMabId) && !leer(termin->mabId)
                                    && walMabId.toInt() == termin->mabId.toInt();
    // Only the days are compared, so a time the planner shifted within the day survives the save.
    return gleicherBearbeiter && istDatum.date() == termin->start.date() ? TerminAktion::Behalten
                                                                         : TerminAktion::Verschieben;
}

void schreibeTermin(Tx &tx, int abtId, const TerminDaten &d, TerminPflege pflege)
{
    // The row with the lowest Abs_Id stands for the order; further rows of the same order stay
    // untouched.
    const auto row = tx.row("select first 1 Abs_Id, Abs_MabId, Abs_Start from AbsDaten where Abs_WalId = ? "
                            "order by Abs_Id",
                            {d.walId});
    std::optional<TerminStand> stand;
    if (row)
        stand = TerminStand{row->value("Abs_MabId"), row->value("Abs_Start").toDateTime()};
    const Terminzeit zeit = terminZeit(d.istDatum, d.planStd);
    TerminAktion aktion = terminAktion(d.status, stand, d.mabId, d.istDatum);
    if (aktion == TerminAktion::Behalten && pflege == TerminPflege::Massenplanung)
        aktion = TerminAktion::Verschieben;
    switch (aktion) {
    case TerminAktion::Keine:
    case TerminAktion::Behalten:
        return;
    // row is set here and in the next case, because terminAktion returns these actions only when
    // it was given a stored appointment.
    case TerminAktion::Loeschen:
        tx.exec("delete from AbsDaten where Abs_Id = ?", {row->value("Abs_Id")});
        return;
    case TerminAktion::Verschieben:
        // Kind, text and title keep the values from the insert, so a later change of the order's
        // description does not reach an existing row.
        tx.exec("update AbsDaten set Abs_MabId = ?, Abs_Start = ?, Abs_Ende = ? where Abs_Id = ?",
                {d.mabId, zeit.start, zeit.ende, row->value("Abs_Id")});
        return;
    case TerminAktion::Anlegen:
        break;
    }
    QVariant titel;
    QVariant typ = pflege == TerminPflege::Massenplanung ? QVariant(abtId) : QVariant();
    // Only the kind's name is put in upper case: kind "Wartung", item "Pumpe" and address "P1"
    // give "WARTUNG Pumpe [P1]". Without an item row the name stands alone; without the kind the
    // title stays null.
    if (const QVariant name = tx.value("select Abt_Name from AbtDaten where Abt_Id = ?", {abtId}); name.isValid()) {
        typ = abtId;
        QString text = name.toString().toUpper();
        if (const auto agr = tx.row("select Agr_Bezeichnung, Agr_BenAdr from AgrDaten where Agr_Id = ?", {d.agrId}))
            text += " " + agr->value("Agr_Bezeichnung").toString() + " [" + agr->value("Agr_BenAdr").toString() + "]";
        titel = text;
    }
    tx.exec("insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_WalId, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) "
            "values (?, ?, ?, ?, ?, ?, ?, ?)",
            {tx.nextId("AbsDaten"), d.mabId, typ, d.walId, d.bezeichnung, zeit.start, zeit.ende, titel});
}

QString ueberwachtText(const QVariant &sollDatum, const QVariant &maxDatum)
{
    if (isNullValue(maxDatum))
        return {};
    // Counts calendar days and ignores the times of day; a latest date before the due date gives a
    // negative number.
    const qint64 tage = sollDatum.toDateTime().date().daysTo(maxDatum.toDateTime().date());
    return QStringLiteral(" Ja ") + QString::number(tage) + QStringLiteral(" Tage");
}

std::optional<QString> editorTitel(int herkunft, const QString &referenz, bool rw)
{
    // ST and WT stand in reverse order for 0 and 1 against 10 and 11, so the prefix of a manual
    // entry cannot be derived by adding 10.
    static const QHash<int, QString> prefix{
        {0, QStringLiteral("Lebenslaufeintrag [ST] Referenz: ")},
        {1, QStringLiteral("Lebenslaufeintrag [WT] Referenz: ")},
        {10, QStringLiteral("Manueller Lebenslaufeintrag [WT] Referenz: ")},
        {11, QStringLiteral("Manueller Lebenslaufeintrag [ST] Referenz: ")},
        {13, QStringLiteral("Arbeitsanweisung [AA] Referenz: ")},
    };
    const auto it = prefix.constFind(herkunft);
    if (it == prefix.cend())
        return std::nullopt;
    return *it + referenz + (rw ? QString() : QStringLiteral(" (RO)"));
}

namespace WorkOrderCosts {

double summe(const QVariant &intern, const QVariant &ersatz, const QVariant &extern_, const QVariant &sonstige)
{
    return intern.toDouble() + ersatz.toDouble() + extern_.toDouble() + sonstige.toDouble();
}

QVariant ansatzKlasse(Tx &tx, const QVariant &mabId)
{
    if (leer(mabId))
        return {};
    // The inner join makes a staff member whose class does not exist look the same as an unknown
    // staff member: no row.
    return tx.value("select s.Sts_Id from MabDaten m join StsDaten s on s.Sts_Id = m.Mab_StsId where m.Mab_Id = ?",
                    {mabId.toInt()});
}

double ansatz(Tx &tx, const QVariant &stsId)
{
    if (leer(stsId))
        return 0;
    return ValueRanges::gespeichert("Sts_Ansatz", tx.value("select Sts_Ansatz from StsDaten where Sts_Id = ?",
                                                          {stsId.toInt()}))
        .toDouble();
}

double ansatzBearbeiter(Tx &tx, const QVariant &mabId)
{
    // A missing class passes through as an empty value, for which ansatz returns 0 without a
    // query.
    return ansatz(tx, ansatzKlasse(tx, mabId));
}

} // namespace WorkOrderCosts

ZaehlerUebernahme ladeAktZaehler(Db &db, const QVariant &agrId, const QDateTime &istDatum, const ZaehlerFrage &frage)
{
    ZaehlerUebernahme u;
    if (!istDatum.isValid()) {
        u.ergebnis = ZaehlerUebernahme::Ergebnis::OhneDatum;
        return u;
    }
    const int agr = agrId.toInt();
    // For 20 March the search runs from 4 March 00:00 to 20 March 00:00, so the last day
    // contributes only a reading stamped at midnight.
    u.von = istDatum.date().addDays(-ZaehlerSuchtage);
    u.bis = istDatum.date();
    // Read at once, asked afterwards: no transaction waits for the user's answer.
    struct Staende
    {
        QVariant genau;
        std::optional<Zaehlwert> aktuell;
        std::optional<DbRow> frueher;
    };
    // A reading past the range of readings (an outside collector's) is none to take over.
    const Staende st = db.reading([&](Tx &tx) {
        Staende s{ValueRanges::gespeichert(
                      "Zwn_Zaehler", tx.value("select first 1 Zwn_Zaehler from ZwnDaten where Zwn_AgrId = ? and "
                                              "Zwn_Datum = ?",
                                              {agr, istDatum})),
                  CounterReadings::aktuell(tx, agr),
                  tx.row("select first 1 Zwa_Zaehler, Zwa_Datum from ZwaDaten where Zwa_AgrId = ? "
                         "and Zwa_Datum >= ? and Zwa_Datum <= ? order by Zwa_Datum desc",
                         {agr, QDateTime(u.von, QTime(0, 0)), QDateTime(u.bis, QTime(0, 0))})};
        // Dropping the value here, instead of refusing it, lets the next source in the order of
        // preference step in.
        if (s.aktuell && ValueRanges::gespeichert("Zwn_Zaehler", s.aktuell->zaehler).isNull())
            s.aktuell.reset();
        if (s.frueher && ValueRanges::gespeichert("Zwa_Zaehler", s.frueher->value("Zwa_Zaehler")).isNull())
            s.frueher.reset();
        return s;
    });
    auto genommen = [&u](double wert) {
        u.ergebnis = ZaehlerUebernahme::Ergebnis::Genommen;
        u.zaehler = wert;
        return u;
    };
    if (st.genau.isValid())
        return genommen(st.genau.toDouble());
    // A current reading at or after the execution is passed over without a question. A "no" here
    // is not final: the earlier reading is tried next, so the user can be asked twice.
    if (st.aktuell && istDatum > st.aktuell->datum && (!frage || frage(st.aktuell->datum)))
        return genommen(st.aktuell->zaehler);
    // Leaves the default KeinWert, with von and bis already filled for the message.
    if (!st.frueher)
        return u;
    const QDateTime datum = st.frueher->value("Zwa_Datum").toDateTime();
    if (datum == istDatum || !frage || frage(datum))
        return genommen(st.frueher->value("Zwa_Zaehler").toDouble());
    u.ergebnis = ZaehlerUebernahme::Ergebnis::Abgelehnt;
    return u;
}

namespace {

// The reading that moves a counter task: the order's own, else the item's current one when
// the execution is the completion's moment; 0 for none. A reading the task's INTEGER
// counter columns cannot take is refused with its range, before anything is written.
qint64 abschlussStand(Tx &tx, const Abschluss &a)
{
    // An entered 0 counts as entered: it does not fall back to the current reading, and the caller
    // then leaves the task alone.
    std::optional<double> stand;
    if (!leer(a.zaehlerstand))
        stand = a.zaehlerstand.toDouble();
    else if (a.istDatum == a.moment)
        if (const auto aktuell = CounterReadings::aktuell(tx, a.agrId.toInt());
            aktuell && !ValueRanges::gespeichert("Zwn_Zaehler", aktuell->zaehler).isNull())
            stand = aktuell->zaehler;
    if (!stand)
        return 0;
    const ValueRange bereich = ValueRanges::zaehlerstand();
    const std::optional<qint64> ganz = ValueRanges::ganzzahlig(*stand);
    if (!ganz || !bereich.contains(double(*ganz)))
        throw DbError(bereich.refusal(std::isfinite(*stand) ? std::nearbyint(*stand) : *stand));
    return *ganz;
}

bool vonDieserGenerierung(const DbRow &task, const Abschluss &a)
{
    // A last date equal to the order's due date was written ahead by generation, so it is no proof
    // of a later completion and may be replaced by an earlier one.
    const QVariant letzter = task.value("Wat_LWartDatum");
    return !isNullValue(letzter) && letzter.toDateTime() == a.sollDatum;
}

bool zaehlerVonDieserGenerierung(const DbRow &task, const Abschluss &a)
{
    // An order without a recorded due counter proves nothing and gives false. A null last value
    // would read as 0 here, so the caller tests for that first.
    const QVariant letzter = task.value("Wat_LWartStd");
    return !isNullValue(a.sollZaehler) && letzter.toLongLong() == a.sollZaehler.toLongLong();
}

} // namespace

bool taskNachfuehren(Tx &tx, const Abschluss &a)
{
    // The lock keeps other workstations from moving the task between the comparison below and the
    // update.
    const auto task = tx.row("select Wat_IntvTyp, Wat_IntvStd, Wat_IntvZeit, Wat_LWartStd, Wat_LWartDatum "
                             "from WatDaten where Wat_Id = ? with lock",
                             {a.watId});
    if (!task || leer(task->value("Wat_IntvTyp")))
        return false;
    const int typ = task->value("Wat_IntvTyp").toInt();
    if (typ == 2) {
        const QVariant letzter = task->value("Wat_LWartDatum");
        // With last and due date both 10 May, an execution on 8 May moves the task back to 8 May,
        // and an interval of 30 makes 7 June the next date. Had a later completion set 20 May,
        // nothing would be written.
        if (!isNullValue(letzter) && letzter.toDateTime() > a.istDatum && !vonDieserGenerierung(*task, a))
            return false;
        // Without an interval only the last date is written and the next one keeps its old value.
        const QVariant intervall = task->value("Wat_IntvZeit");
        if (isNullValue(intervall))
            tx.exec("update WatDaten set Wat_LWartDatum = ? where Wat_Id = ?", {a.istDatum, a.watId});
        else
            tx.exec("update WatDaten set Wat_LWartDatum = ?, Wat_NWartDatum = ? where Wat_Id = ?",
                    {a.istDatum, a.istDatum.addDays(intervall.toInt()), a.watId});
        return true;
    }
    if (typ != 1 && typ != 3)
        return false;
    const qint64 stand = abschlussStand(tx, a);
    if (stand == 0)
        return false;
    // Going back from 5000 to a reading of 4900 needs proof that 5000 came from this order's
    // generation. For type 3 a matching due date is enough, even if no due counter was recorded.
    const QVariant letzter = task->value("Wat_LWartStd");
    if (!isNullValue(letzter) && letzter.toLongLong() > stand && !zaehlerVonDieserGenerierung(*task, a)
        && !(typ == 3 && vonDieserGenerierung(*task, a)))
        return false;
    // A reading of 4900 and an interval of 500 give 5400 as the next value. It is checked before
    // the update, so a value that does not fit throws with the task row unchanged. Type 3 keeps
    // its date columns as they are.
    const QVariant intervall = task->value("Wat_IntvStd");
    if (isNullValue(intervall))
        tx.exec("update WatDaten set Wat_LWartStd = ? where Wat_Id = ?", {stand, a.watId});
    else if (const qint64 naechster = stand + intervall.toLongLong(); !ValueRanges::ganzzahlig(double(naechster)))
        throw DbError(ValueRanges::zaehlerstand(QStringLiteral("Nächster Zählerstand")).refusal(double(naechster)));
    else
        tx.exec("update WatDaten set Wat_LWartStd = ?, Wat_NWartStd = ? where Wat_Id = ?",
                {stand, naechster, a.watId});
    return true;
}
