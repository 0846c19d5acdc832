/*
 * Reads an equipment item's work orders as life record entries, sorts them into kinds and adds up
 * their costs, and also creates and deletes entries. load() returns plain copies of the rows;
 * kind() alone decides the label, the icon and the cost group, and bemerkung() and summen() build
 * on its result. The caller passes in the current time.
 */
#include "LifeRecord.h"

#include "DBVexaProf.h"
#include "Db.h"
#include "DmWatDb.h"
#include "MessWatText.h"
#include "Terminampel.h"
#include "ValueRanges.h"
#include "WorkOrderDelete.h"
#include "WorkOrderRules.h"

namespace LifeRecord {

QList<LebEntry> load(Db &db, int agrId)
{
    // The left joins keep orders that have no WfbDaten or MabDaten row. Each order should have at
    // most one WfbDaten row: a second would return the order twice, and summen() would count its
    // cost twice. The rows come in no set order.
    const DbRows rows = db.rows(
        "select Wal_Id, Wal_MaxDatum, Mab_Name, Wal_WatId, Wfb_Bezeichnung, Wal_Bezeichnung, Wal_FbTotKosten, "
        "Wal_Herkunft, Wal_SollDatum, Wal_IstDatum, Wal_Zaehlerstand, Wal_Referenz, Wal_Status from WalDaten "
        "left join WfbDaten on Wfb_WalId = Wal_Id left join MabDaten on Wal_MabId = Mab_Id where Wal_AgrId = ?",
        {agrId});
    QList<LebEntry> entries;
    entries.reserve(rows.size());
    for (const DbRow &r : rows) {
        LebEntry e;
        e.walId = r.value("Wal_Id").toInt();
        e.maxDatum = r.value("Wal_MaxDatum").toDateTime();
        e.mabName = r.value("Mab_Name").toString();
        // Kept as a QVariant because null has a meaning: kind() takes an order with a Wal_WatId as
        // maintenance, whatever its origin says.
        e.watId = r.value("Wal_WatId");
        e.feedback = r.value("Wfb_Bezeichnung").toString();
        e.bezeichnung = r.value("Wal_Bezeichnung").toString();
        e.kosten = r.value("Wal_FbTotKosten");
        e.herkunft = r.value("Wal_Herkunft").toInt();
        e.sollDatum = r.value("Wal_SollDatum").toDateTime();
        e.istDatum = r.value("Wal_IstDatum").toDateTime();
        e.zaehlerstand = r.value("Wal_Zaehlerstand");
        e.referenz = r.value("Wal_Referenz").toString();
        e.status = r.value("Wal_Status").toInt();
        entries.append(e);
    }
    return entries;
}

LebKind kind(const LebEntry &e, const QDateTime &jetzt)
{
    if (!e.watId.isNull())
        return {"WT: " + e.bezeichnung, Terminampel(AmpelArt::Lebenslauf, e.sollDatum, e.maxDatum, e.istDatum, jetzt),
                LebKosten::Wartungen};
    switch (e.herkunft) {
    case HerkunftManuell:
        return {"HW: " + e.bezeichnung, 2, LebKosten::Wartungen};
    case HerkunftStoerung:
        return {"ST: " + e.bezeichnung, 1, LebKosten::Stoerungen};
    case HerkunftInformation:
        return {"IN: " + e.bezeichnung, 3, LebKosten::Diverses};
    case HerkunftArbeitsanweisung:
        return {"AA: " + e.bezeichnung, 4, LebKosten::Keine};
    // Any other origin counts as a fault, with the due date in the line, as in "ST: [05.03.2024]
    // Pumpe".
    default:
        return {"ST: [" + e.sollDatum.toString("dd.MM.yyyy") + "] " + e.bezeichnung, 1, LebKosten::Stoerungen};
    }
}

QString bemerkung(const LebEntry &e, const LebKind &k, bool feedback)
{
    if (feedback && !e.feedback.isEmpty())
        return k.line + "\n\nFB: " + e.feedback;
    return k.line;
}

Summen summen(const QList<LebEntry> &entries, const QDateTime &jetzt)
{
    Summen s;
    for (const LebEntry &e : entries) {
        // A null cost becomes 0 and adds nothing.
        const double kosten = e.kosten.toDouble();
        switch (kind(e, jetzt).kosten) {
        case LebKosten::Wartungen:
            s.wartungen += kosten;
            break;
        case LebKosten::Stoerungen:
            s.stoerungen += kosten;
            break;
        case LebKosten::Diverses:
            s.diverses += kosten;
            break;
        case LebKosten::Keine:
            break;
        }
    }
    return s;
}

QString ballonText(int typIcon, int statusIcon)
{
    // The order of both lists is fixed by the icon numbers. Types 1 to 4 match the icons that
    // kind() gives, and states start at icon 5: (1, 8) gives "Störung : Status Erledigt". A number
    // outside a list adds an empty text.
    static const QStringList kinds{"Wartung :", "Störung :", "Handeintrag :", "Information :", "Arbeitsanweisung :"};
    static const QStringList states{" Status Offen", " Status Geplant", " Status Gedruckt", " Status Erledigt"};
    return kinds.value(typIcon) + states.value(statusIcon - 5);
}

int neuerEintrag(Db &db, TDBWat &wat, int agrId, int herkunft, const QDateTime &jetzt)
{
    const QString referenz = wat.CreateWalRef(jetzt.date().year());
    const int entry = db.transaction([&](Tx &tx) {
        const int walId = tx.nextId(QStringLiteral("WalDaten"));
        const bool info = herkunft == HerkunftInformation;
        QStringList columns{"Wal_Id", "Wal_AgrId", "Wal_Status", "Wal_Referenz", "Wal_Herkunft"};
        QVariantList values{walId, agrId, int(info ? StatusErledigt : StatusOffen), referenz, herkunft};
        // An information entry is finished from the start and gets no due date; the others start
        // open and are due now.
        if (info) {
            columns << "Wal_StatErsTeile";
            values << 0;
        } else {
            columns << "Wal_SollDatum";
            values << jetzt;
        }
        // A work instruction takes no counter reading. For the other origins the column is left
        // out when no reading is stored, so it is never written as 0 by mistake.
        if (herkunft != HerkunftArbeitsanweisung)
            if (const QVariant zaehler = ValueRanges::gespeichert(
                    "Zwn_Zaehler", tx.value("select Zwn_Zaehler from ZwnDaten where Zwn_AgrId = ?", {agrId}));
                !zaehler.isNull()) {
                columns << "Wal_Zaehlerstand";
                values << zaehler;
            }
        tx.insert("WalDaten", columns, values);
        // Created in the same transaction as the order, so that load() finds a feedback row for
        // each new entry and neither row is stored without the other.
        tx.insert("WfbDaten", {"Wfb_Id", "Wfb_WalId"}, {tx.nextId("WfbDaten"), walId});
        return walId;
    });
    return entry;
}

bool loeschen(Db &db, int walId, const QString &text, QWidget *form)
{
    // An order that is already gone gives false without a message.
    const auto entry = db.row("select Wal_Status, Wal_WatId from WalDaten where Wal_Id = ?", {walId});
    if (!entry)
        return false;
    const int status = entry->value("Wal_Status").toInt();
    // Planned and printed orders are refused before any question is asked.
    if (status == StatusGeplant || status == StatusGedruckt) {
        TDM1::MessageDlgPro(MessWatText(141), MsgType::Error, MsgButton::Ok, form);
        return false;
    }
    if (TDM1::MessageDlgPro(MessWatText(142, text), MsgType::Warning, MsgButton::Yes | MsgButton::No, form) != MsgButton::Yes)
        return false;
    // The second question comes only for an open order that belongs to a maintenance. "No" here
    // still deletes the order, just without the reset; only "No" to the first question stops
    // everything.
    const bool zuruecksetzen = status == StatusOffen && !entry->value("Wal_WatId").isNull()
        && TDM1::MessageDlgPro(MessWatText(143), MsgType::Warning, MsgButton::Yes | MsgButton::No, form) == MsgButton::Yes;
    const std::optional<int> dynamisch = systemSchalter(db.value("select Sys_ParWert from SysDaten where Sys_Id = ?", {40}));
    return WorkOrderDelete(db).loeschen(walId, true, zuruecksetzen, dynamisch) == WorkOrderDelete::Ergebnis::Geloescht;
}

} // namespace LifeRecord
