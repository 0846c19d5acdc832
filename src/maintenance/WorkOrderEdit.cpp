/*
 * Holds the editing state of one work order between loading and saving, apart from the widgets
 * that show it. LadeDaten opens the order's datasets and lists; the setters change them and mark
 * what was touched; statusGewaehlt applies the status rules and prepares a completion; Speichern
 * checks the input and writes all touched parts in one transaction. Order, feedback and details
 * live in the cached datasets of m_wat, while instructions, documents and spare parts are member
 * lists with their own flags. A completion is merely noted in m_abschluss, and the task moves when
 * the order is saved.
 */
#include "WorkOrderEdit.h"

#include "Clock.h"
#include "DBVexaProf.h"
#include "DmWatDb.h"
#include "MessWatText.h"
#include "MessageCatalog.h"
#include "ValueRanges.h"

#include <algorithm>

namespace {

const QString Status = QStringLiteral("Wal_Status");
const QString IstDatum = QStringLiteral("Wal_IstDatum");
const QString MabId = QStringLiteral("Wal_MabId");
const QString FbIntStd = QStringLiteral("Wal_FbIntStd");
const QString FbIntKosten = QStringLiteral("Wal_FbIntKosten");
const QString FbTotKosten = QStringLiteral("Wal_FbTotKosten");
const QString Zaehlerstand = QStringLiteral("Wal_Zaehlerstand");
const QString FeedbackText = QStringLiteral("Wfb_Bezeichnung");
const QString DatumFormat = QStringLiteral("dd.MM.yyyy");

// Text of blanks counts as empty, but a stored 0 does not, so zero hours are treated as a value.
bool leerWert(const QVariant &v)
{
    return isNullValue(v) || v.toString().trimmed().isEmpty();
}

// The result is dereferenced directly, so "WLA" has to remain a code that InstructionKind knows;
// the same holds for "WFD" below.
InstructionKind anweisungsListe()
{
    return *InstructionKind::of(QStringLiteral("WLA"));
}

InstructionKind dokumentListe()
{
    return *InstructionKind::of(QStringLiteral("WFD"));
}

// An item without a counter unit is still found, thanks to the left join. Whether it has a counter
// depends on Agr_ZTyId and not on the unit.
WorkOrderItem ladeAggregat(Db &db, const QVariant &agrId)
{
    WorkOrderItem item;
    const auto agr = db.row("select a.Agr_Bezeichnung, a.Agr_BenAdr, a.Agr_ZTyId, z.Zei_Bezeichnung "
                            "from AgrDaten a left join ZeiDaten z on z.Zei_Id = a.Agr_ZEinheit where a.Agr_Id = ?",
                            {agrId});
    if (!agr)
        return item;
    item.gefunden = true;
    item.bezeichnung = agr->value("Agr_Bezeichnung").toString();
    item.benAdr = agr->value("Agr_BenAdr").toString();
    if (!leerWert(agr->value("Zei_Bezeichnung")))
        item.einheit = agr->value("Zei_Bezeichnung").toString();
    item.zaehler = !leerWert(agr->value("Agr_ZTyId"));
    return item;
}

ArtListEntry eintrag(const ArtListLine &line)
{
    return ArtListEntry{line.artId, line.anzahl.toDouble(), line.lasIds, line.preis};
}

// W-2, W-3 and W-4 appear in the standard message dialog, not over the editor's host.
MsgButton standardDialog(const QString &text, MsgType type, MsgButtons buttons)
{
    return showMessage(text, type, buttons);
}

} // namespace

// Setting 42 goes to uebernehmen, where 0 makes a completion take over planned hours and cost;
// setting 40 goes to dynamisch, where 1 lets a completion move the task.
WorkOrderSettings WorkOrderSettings::fromDb(Db &db, bool autoSichern, int feedbackLaenge)
{
    WorkOrderSettings s;
    s.dynamisch = systemSchalter(db.value("select Sys_ParWert from SysDaten where Sys_Id = ?", {40}));
    s.uebernehmen = systemSchalter(db.value("select Sys_ParWert from SysDaten where Sys_Id = ?", {42}));
    s.autoSichern = autoSichern;
    s.feedbackLaenge = feedbackLaenge;
    return s;
}

WorkOrderEdit::WorkOrderEdit(Db &db, TDBWat &wat, WorkOrderKind kind, WorkOrderSettings settings)
    : m_db(db), m_wat(wat), m_kind(kind), m_settings(settings)
{
}

bool WorkOrderEdit::LadeDaten(int walId)
{
    // On failure the members of this object keep their previous values, as they are assigned
    // further down.
    if (!m_wat.openWorkOrder(walId))
        return false;
    m_wat.openWorkOrderDetails(walId);
    m_walId = walId;
    // The two start equal and then part: m_walStatus follows the user's choices, while
    // m_geladenStatus stays at the stored status until the next save.
    m_walStatus = m_geladenStatus = value(Status).toInt();
    aggregatNeuLaden();
    ladeListen();
    m_feedbackNeu.clear();
    m_feedbackModi = false;
    m_geladenZaehler = value(Zaehlerstand);
    m_abschluss.reset();
    return true;
}

void WorkOrderEdit::aggregatNeuLaden()
{
    m_aggregat = ladeAggregat(m_db, value("Wal_AgrId"));
}

// Reads the lists from the database again and clears their flags; used for loading and for
// discarding. It takes Wal_Herkunft from the order's dataset, which must therefore hold the stored
// values by now.
void WorkOrderEdit::ladeListen()
{
    m_anweisungen = InstructionStore(m_db, anweisungsListe()).load(m_walId);
    m_anweisungenModi = false;
    m_dokumente = InstructionStore(m_db, dokumentListe()).load(m_walId);
    m_dokumenteModi = false;
    m_ersatzteile.clear();
    if (m_kind == WorkOrderKind::Wartung)
        for (const ArtListLine &line : ArtListStore(m_db, ArtListTyp::ERS).load(m_walId))
            m_ersatzteile << eintrag(line);
    m_ersModi = false;
    m_lagerModi = false;
    m_lager = m_walId > 0 && value("Wal_Herkunft").toInt() < 2;
}

QVariant WorkOrderEdit::value(const QString &column) const
{
    return m_wat.IBQWal.value(column);
}

// The guard for read-only mode: the status, cost and counter methods write through here, so
// without m_rw they leave the order unchanged.
void WorkOrderEdit::setValue(const QString &column, const QVariant &value)
{
    if (m_rw)
        m_wat.IBQWal.setValue(column, value);
}

// Until the order has a feedback row, the text lives in m_feedbackNeu; afterwards the dataset
// holds it. setFeedback makes the same distinction.
QString WorkOrderEdit::feedback() const
{
    return m_wat.IBQWfb.isEmpty() ? m_feedbackNeu : m_wat.IBQWfb.value(FeedbackText).toString();
}

void WorkOrderEdit::setFeedback(const QString &eingabe)
{
    if (!m_rw)
        return;
    // A limit of 0 or less means no limit; with a limit of 80, a text of 100 characters keeps its
    // first 80.
    const QString text = m_settings.feedbackLaenge > 0 ? eingabe.left(m_settings.feedbackLaenge) : eingabe;
    if (!m_wat.IBQWfb.isEmpty()) {
        m_wat.IBQWfb.setValue(FeedbackText, text);
        return;
    }
    m_feedbackNeu = text;
    m_feedbackModi = true;
}

void WorkOrderEdit::setAnweisungen(const QList<InstructionRow> &rows)
{
    // Setting an equal list is no change, so a view that hands back what it was given does not
    // cause a save question.
    if (!m_rw || rows == m_anweisungen)
        return;
    m_anweisungen = rows;
    m_anweisungenModi = true;
}

void WorkOrderEdit::setDokumente(const QList<InstructionRow> &rows)
{
    if (!m_rw || rows == m_dokumente)
        return;
    m_dokumente = rows;
    m_dokumenteModi = true;
}

// Unlike the instruction lists there is no comparison: a call on a writable maintenance order
// marks the parts as modified even when the rows are the same.
void WorkOrderEdit::setErsatzteile(const QList<ArtListEntry> &rows)
{
    if (!m_rw || m_kind != WorkOrderKind::Wartung)
        return;
    m_ersatzteile = rows;
    m_ersModi = true;
}

void WorkOrderEdit::setLagerOption(bool lager)
{
    if (!m_rw || m_kind != WorkOrderKind::Wartung)
        return;
    m_lager = lager;
    m_lagerModi = true;
}

// An order beyond StatusOffen needs its executed date; up to that status the date may be missing.
bool WorkOrderEdit::CheckDaten() const
{
    return value(Status).toInt() <= StatusOffen || !isNullValue(value(IstDatum));
}

// The dataset states do not cover everything: feedback without a row and the member lists are
// known through their flags alone.
bool WorkOrderEdit::modified() const
{
    return m_wat.IBQWal.state() != CachedDataset::State::Browse
           || m_wat.IBQWab.state() != CachedDataset::State::Browse
           || m_wat.IBQWfb.state() != CachedDataset::State::Browse || m_feedbackModi || m_anweisungenModi
           || m_dokumenteModi || m_ersModi || m_lagerModi;
}

// The rules decide from the last accepted status, the chosen one, and whether date and worker are
// filled. The chosen status is set first, then replaced by the one the rules allow, which may
// differ.
void WorkOrderEdit::statusGewaehlt(int s, QWidget *form)
{
    if (!m_rw)
        return;
    const StatusWechsel w =
        statusWechsel(m_kind, m_walStatus, s, !isNullValue(value(IstDatum)), !leerWert(value(MabId)));
    if (value(Status).toInt() != s)
        setValue(Status, s);
    // Choosing the accepted status again ends here, without messages or a second completion.
    if (s == m_walStatus)
        return;
    // Whether stock is booked depends on the status at saving, so a change of status must make
    // Speichern go through the parts even if none was edited.
    if (m_kind == WorkOrderKind::Wartung)
        m_lagerModi = true;
    for (int nr : w.meldungen)
        TDM1::MessageDlgPro(MessWatText(nr), MsgType::Error, MsgButton::Ok, form);
    setValue(Status, w.status);
    // A completion counts only while the order stays done.
    if (w.status != StatusErledigt)
        m_abschluss.reset();
    if (w.abschliessen) {
        WartungAbschliessen();
        // Blank instruction rows do not count as open, so they alone do not raise the question.
        const bool offen = std::any_of(m_anweisungen.cbegin(), m_anweisungen.cend(),
                                       [](const InstructionRow &r) { return !r.isEmpty() && !r.done; });
        if (offen
            && TDM1::MessageDlgPro(MessWatText(145), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, form)
                   == MsgButton::Yes) {
            QList<InstructionRow> alle = m_anweisungen;
            for (InstructionRow &r : alle)
                r.done = true;
            // Goes through the setter so that the list is marked as modified and gets saved.
            setAnweisungen(alle);
        }
    }
    m_walStatus = w.status;
}

// Fills in what a completion implies, for orders with Wal_Herkunft 1 or 10. An executed date or
// hours already entered are kept. The task itself is not written here; m_abschluss records that
// Speichern has to do it.
void WorkOrderEdit::WartungAbschliessen()
{
    const int herkunft = value("Wal_Herkunft").toInt();
    if (herkunft != 1 && herkunft != 10)
        return;
    const QDateTime jetzt = Clock::now();
    if (isNullValue(value(IstDatum)))
        setValue(IstDatum, jetzt);

    if (m_settings.uebernehmen == 0) {
        if (const QVariant plan = ValueRanges::gespeichert("Wal_PlanStd", value("Wal_PlanStd"));
            leerWert(value(FbIntStd)) && !leerWert(plan))
            setValue(FbIntStd, plan);
        // The worker's rate class comes first, the planned class stands in when no worker is set,
        // and without a class the cost stays as it is. 2.5 hours at a rate of 40 give 100.
        m_db.transaction([&](Tx &tx) {
            const QVariant stsId =
                leerWert(value(MabId)) ? value("Wal_PlanStsId") : WorkOrderCosts::ansatzKlasse(tx, value(MabId));
            if (leerWert(stsId))
                return;
            setValue(FbIntKosten, value(FbIntStd).toDouble() * WorkOrderCosts::ansatz(tx, stsId));
        });
        KalkSumme();
    }

    if (m_settings.dynamisch != 1 || !taskMitIntervall())
        return;
    // A reading the user entered is his input; the one the order was made with is the
    // reading of another day.
    if (m_aggregat.zaehler && !zaehlerEingegeben())
        LadeAktZaehler(false);
    // An order that was done when it was loaded has moved its task already.
    if (m_geladenStatus != StatusErledigt)
        m_abschluss = jetzt;
}

// The task can be moved only if the order belongs to one and that task has an interval type.
bool WorkOrderEdit::taskMitIntervall()
{
    const QVariant watId = value("Wal_WatId");
    return !leerWert(watId)
           && !leerWert(m_db.value("select Wat_IntvTyp from WatDaten where Wat_Id = ?", {watId.toInt()}));
}

// Compares with the reading at the last load or save. From 1200 to 1250 counts as entered, as does
// filling or emptying the field; typing 1200 again does not.
bool WorkOrderEdit::zaehlerEingegeben() const
{
    const QVariant jetzt = value(Zaehlerstand);
    if (isNullValue(jetzt) || isNullValue(m_geladenZaehler))
        return isNullValue(jetzt) != isNullValue(m_geladenZaehler);
    return jetzt.toDouble() != m_geladenZaehler.toDouble();
}

// meldung decides whether the user is asked about a reading from another date; the two error
// messages below do not depend on it. The column changes only in the case Genommen.
void WorkOrderEdit::LadeAktZaehler(bool meldung)
{
    if (!m_rw)
        return;
    ZaehlerFrage frage;
    if (meldung)
        frage = [](const QDateTime &datum) {
            return standardDialog(MessWatText(4, datum.toString(DatumFormat)), MsgType::Confirmation,
                                  MsgButton::Yes | MsgButton::No)
                   == MsgButton::Yes;
        };
    const ZaehlerUebernahme u = ladeAktZaehler(m_db, value("Wal_AgrId"), value(IstDatum).toDateTime(), frage);
    switch (u.ergebnis) {
    case ZaehlerUebernahme::Ergebnis::Genommen:
        setValue(Zaehlerstand, u.zaehler);
        break;
    case ZaehlerUebernahme::Ergebnis::OhneDatum:
        standardDialog(MessWatText(2), MsgType::Error, MsgButton::Ok);
        break;
    case ZaehlerUebernahme::Ergebnis::KeinWert:
        standardDialog(MessWatText(3, u.von.toString(DatumFormat), u.bis.toString(DatumFormat)), MsgType::Error,
                       MsgButton::Ok);
        break;
    case ZaehlerUebernahme::Ergebnis::Abgelehnt:
        break;
    }
}

void WorkOrderEdit::CheckMab()
{
    const double kosten = m_db.reading([&](Tx &tx) { return WorkOrderCosts::ansatzBearbeiter(tx, value(MabId)); })
                          * value(FbIntStd).toDouble();
    // Writes only on a difference, so that a mere check does not turn the order into a modified
    // one. The null test is needed because null reads as 0 and would pass for a cost of 0.
    if (isNullValue(value(FbIntKosten)) || value(FbIntKosten).toDouble() != kosten) {
        setValue(FbIntKosten, kosten);
        KalkSumme();
    }
}

// Sums quantity times price: 2 at 15.50 and 3 at 4.00 give 43.00. The total is recalculated only
// if the parts' cost changed.
void WorkOrderEdit::KalkErsatzteile()
{
    double summe = 0;
    for (const ArtListEntry &e : m_ersatzteile)
        summe += e.anzahl * e.preis;
    if (value("Wal_FbErsKosten").toDouble() != summe) {
        setValue("Wal_FbErsKosten", summe);
        KalkSumme();
    }
}

void WorkOrderEdit::KalkSumme()
{
    const double summe = WorkOrderCosts::summe(value(FbIntKosten), value("Wal_FbErsKosten"), value("Wal_FbExtKosten"),
                                               value("Wal_FbSonKosten"));
    if (isNullValue(value(FbTotKosten)) || value(FbTotKosten).toDouble() != summe)
        setValue(FbTotKosten, summe);
}

// True means that the host may close: there was nothing to save, it was saved, or the user chose
// to discard. False means that the input was refused or the database failed, and everything typed
// is still there.
bool WorkOrderEdit::Speichern(bool abfrage, QWidget *form)
{
    if (!m_rw || !modified())
        return true;
    if (!CheckDaten()) {
        refuse(MessWatText(251), form);
        return false;
    }
    // A reading the task's counter columns cannot take would fail the completion with the
    // engine's words; refused with its range, the editor keeps the input to correct.
    if (const QVariant stand = value(Zaehlerstand); !leerWert(stand))
        if (const QString refusal = ValueRanges::zaehlerstand().refusal(stand.toDouble()); !refusal.isEmpty()) {
            refuse(refusal, form);
            return false;
        }
    // With autoSichern the question is left out and the changes are saved.
    if (abfrage && !m_settings.autoSichern
        && TDM1::MessageDlgPro(MessAlgText(10), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, form)
               != MsgButton::Yes) {
        discard();
        return true;
    }
    const int status = value(Status).toInt();
    // Below StatusGeplant no stock is booked, even if the option is set.
    const bool lager = m_lager && status >= StatusGeplant;
    // Must come before orderModified is read, since a new parts total changes the order's dataset.
    if (m_ersModi)
        KalkErsatzteile();
    const bool orderModified = m_wat.IBQWal.state() != CachedDataset::State::Browse;
    std::optional<Abschluss> abschluss;
    // The values are copied before the transaction, so a repeated run moves the task from the same
    // input.
    if (m_abschluss && status == StatusErledigt)
        abschluss = Abschluss{value("Wal_WatId").toInt(), value("Wal_AgrId"), value("Wal_SollDatum").toDateTime(),
                              value("Wal_SollZaehler"), value(IstDatum).toDateTime(), value(Zaehlerstand),
                              *m_abschluss};
    QList<std::function<void()>> committed;
    QList<int> ids;
    QList<int> dokIds;
    try {
        // The body may be repeated after a conflict, so the callbacks of the failed attempt are
        // dropped at its start.
        m_db.retrying([&](Tx &tx) {
            committed.clear();
            // The parts' articles and stock come before the task in the lock order, though they
            // are written after it: every row is locked, in that order, before the first write.
            ArtListStore ersatzteile(m_db, ArtListTyp::ERS);
            RowLocks locks;
            if (m_ersModi || m_lagerModi)
                locks.add(ersatzteile.locks(tx, m_walId, m_ersatzteile));
            if (abschluss)
                locks.add(QStringLiteral("WatDaten"), abschluss->watId).add(QStringLiteral("WalDaten"), m_walId);
            locks.take(tx);
            if (abschluss)
                taskNachfuehren(tx, *abschluss);
            if (m_ersModi || m_lagerModi)
                ersatzteile.save(tx, m_walId, m_ersatzteile, lager);
            if (m_anweisungenModi)
                ids = InstructionStore::save(tx, anweisungsListe(), m_walId, m_anweisungen);
            if (m_dokumenteModi)
                dokIds = InstructionStore::save(tx, dokumentListe(), m_walId, m_dokumente);
            // postIn writes within the transaction and returns what remains to be done on the
            // dataset; that waits until the commit, so a rollback leaves the edits in place.
            committed << m_wat.IBQWal.postIn(tx);
            if (orderModified)
                writeAppointment(tx);
            committed << m_wat.IBQWab.postIn(tx);
            writeFeedback(tx, committed);
        });
    } catch (const DbError &e) {
        refuse(failureText(e), form);
        return false;
    }
    for (const auto &done : committed)
        done();
    if (m_anweisungenModi) {
        // Takes over the ids under which the rows were stored, so that the next save knows them.
        // Ids and rows match by position.
        for (qsizetype i = 0; i < m_anweisungen.size() && i < ids.size(); ++i)
            m_anweisungen[i].id = ids[i];
        m_anweisungenModi = false;
    }
    if (m_dokumenteModi) {
        for (qsizetype i = 0; i < m_dokumente.size() && i < dokIds.size(); ++i)
            m_dokumente[i].id = dokIds[i];
        m_dokumenteModi = false;
    }
    m_ersModi = false;
    m_lagerModi = false;
    m_abschluss.reset();
    // The saved state becomes the new reference for zaehlerEingegeben and for whether a completion
    // has already moved the task.
    m_geladenZaehler = value(Zaehlerstand);
    m_geladenStatus = m_walStatus = value(Status).toInt();
    return true;
}

// With m_namedInRefusals set, the reason is preceded by the item's name and the order's reference,
// so the user can tell which order is meant.
void WorkOrderEdit::refuse(const QString &reason, QWidget *form)
{
    const QString text = m_namedInRefusals ? QStringLiteral("<%1> Referenz %2: %3")
                                                 .arg(m_aggregat.bezeichnung, value("Wal_Referenz").toString(), reason)
                                           : reason;
    TDM1::MessageDlgPro(text, MsgType::Error, MsgButton::Ok, form);
}

void WorkOrderEdit::writeFeedback(Tx &tx, QList<std::function<void()>> &committed)
{
    if (!m_wat.IBQWfb.isEmpty()) {
        committed << m_wat.IBQWfb.postIn(tx);
        return;
    }
    if (tx.value("select first 1 Wfb_Id from WfbDaten where Wfb_WalId = ?", {m_walId}).isValid())
        return;
    // The row is created at the first save even without text, with null in place of an empty
    // string.
    tx.exec("insert into WfbDaten (Wfb_Id, Wfb_WalId, Wfb_Bezeichnung) values (?, ?, ?)",
            {tx.nextId("WfbDaten"), m_walId, m_feedbackNeu.isEmpty() ? QVariant() : QVariant(m_feedbackNeu)});
    // Runs after the commit: the dataset then finds the new row, and the buffer is no longer
    // needed. Clearing it earlier would lose the text if the transaction failed.
    committed << [this] {
        m_wat.IBQWfb.open("select * from WfbDaten where Wfb_WalId = ? order by Wfb_Id", {m_walId});
        m_feedbackNeu.clear();
        m_feedbackModi = false;
    };
}

// Takes its values from the dataset as they are being saved. The kind of order decides which type
// of appointment is written.
void WorkOrderEdit::writeAppointment(Tx &tx)
{
    schreibeTermin(tx, m_kind == WorkOrderKind::Arbeitsanweisung ? AbtArbeitsanweisung : AbtWartung,
                   {m_walId, value(Status).toInt(), value(MabId), value(IstDatum).toDateTime(), value("Wal_PlanStd"),
                    value("Wal_Bezeichnung"), value("Wal_AgrId")});
}

// The datasets are cancelled first, because ladeListen and the status below read the order's
// values and must see the stored ones.
void WorkOrderEdit::discard()
{
    m_wat.IBQWal.cancel();
    m_wat.IBQWab.cancel();
    m_wat.IBQWfb.cancel();
    m_feedbackNeu.clear();
    m_feedbackModi = false;
    m_abschluss.reset();
    ladeListen();
    m_walStatus = value(Status).toInt();
}
