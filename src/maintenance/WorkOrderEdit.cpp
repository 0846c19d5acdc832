#include "WorkOrderEdit.h"

#include "Clock.h"
#include "DBVexaProf.h"
#include "DmWatDb.h"
#include "MessWatText.h"
#include "MessageCatalog.h"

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

bool leer(const QVariant &v)
{
    return isNullValue(v) || v.toString().trimmed().isEmpty();
}

InstructionKind anweisungsListe()
{
    return *InstructionKind::of(QStringLiteral("WLA"));
}

// W-2, W-3 and W-4 appear in the standard message dialog, not over the editor's host.
MsgButton standardDialog(const QString &text, MsgType type, MsgButtons buttons)
{
    return showMessage(text, type, buttons);
}

} // namespace

WorkOrderSettings WorkOrderSettings::fromDb(Db &db, bool autoSichern)
{
    WorkOrderSettings s;
    s.dynamisch = systemSchalter(db.value("select Sys_ParWert from SysDaten where Sys_Id = ?", {40}));
    s.uebernehmen = systemSchalter(db.value("select Sys_ParWert from SysDaten where Sys_Id = ?", {42}));
    s.autoSichern = autoSichern;
    return s;
}

WorkOrderEdit::WorkOrderEdit(Db &db, TDBWat &wat, WorkOrderKind kind, WorkOrderSettings settings)
    : m_db(db), m_wat(wat), m_kind(kind), m_settings(settings)
{
}

bool WorkOrderEdit::LadeDaten(int walId)
{
    if (!m_wat.openWorkOrder(walId))
        return false;
    m_wat.openWorkOrderDetails(walId);
    m_walId = walId;
    m_walStatus = m_geladenStatus = value(Status).toInt();
    m_anweisungen = InstructionStore(m_db, anweisungsListe()).load(walId);
    m_anweisungenModi = false;
    m_feedbackNeu.clear();
    m_feedbackModi = false;
    m_taskMove.reset();
    return true;
}

QVariant WorkOrderEdit::value(const QString &column) const
{
    return m_wat.IBQWal.value(column);
}

void WorkOrderEdit::setValue(const QString &column, const QVariant &value)
{
    m_wat.IBQWal.setValue(column, value);
}

QString WorkOrderEdit::feedback() const
{
    return m_wat.IBQWfb.isEmpty() ? m_feedbackNeu : m_wat.IBQWfb.value(FeedbackText).toString();
}

void WorkOrderEdit::setFeedback(const QString &text)
{
    if (!m_wat.IBQWfb.isEmpty()) {
        m_wat.IBQWfb.setValue(FeedbackText, text);
        return;
    }
    m_feedbackNeu = text;
    m_feedbackModi = true;
}

void WorkOrderEdit::setAnweisungen(const QList<InstructionRow> &rows)
{
    if (rows == m_anweisungen)
        return;
    m_anweisungen = rows;
    m_anweisungenModi = true;
}

bool WorkOrderEdit::CheckDaten() const
{
    return value(Status).toInt() <= StatusOffen || !isNullValue(value(IstDatum));
}

bool WorkOrderEdit::modified() const
{
    return m_wat.IBQWal.state() != CachedDataset::State::Browse
           || m_wat.IBQWfb.state() != CachedDataset::State::Browse || m_feedbackModi || m_anweisungenModi;
}

void WorkOrderEdit::statusGewaehlt(int s, QWidget *form)
{
    const StatusWechsel w =
        statusWechsel(m_kind, m_walStatus, s, !isNullValue(value(IstDatum)), !leer(value(MabId)));
    if (value(Status).toInt() != s)
        setValue(Status, s);
    if (s == m_walStatus)
        return;
    for (int nr : w.meldungen)
        TDM1::MessageDlgPro(MessWatText(nr), MsgType::Error, MsgButton::Ok, form);
    setValue(Status, w.status);
    // A completion counts only while the order stays done.
    if (w.status != StatusErledigt)
        m_taskMove.reset();
    if (w.abschliessen) {
        WartungAbschliessen();
        const bool offen = std::any_of(m_anweisungen.cbegin(), m_anweisungen.cend(),
                                       [](const InstructionRow &r) { return !r.isEmpty() && !r.done; });
        if (offen
            && TDM1::MessageDlgPro(MessWatText(145), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, form)
                   == MsgButton::Yes) {
            QList<InstructionRow> alle = m_anweisungen;
            for (InstructionRow &r : alle)
                r.done = true;
            setAnweisungen(alle);
        }
    }
    m_walStatus = w.status;
}

bool WorkOrderEdit::hatZaehler() const
{
    return !leer(m_db.value("select Agr_ZTyId from AgrDaten where Agr_Id = ?", {value("Wal_AgrId")}));
}

void WorkOrderEdit::WartungAbschliessen()
{
    const int herkunft = value("Wal_Herkunft").toInt();
    if (herkunft != 1 && herkunft != 10)
        return;
    const QDateTime jetzt = Clock::now();
    if (isNullValue(value(IstDatum)))
        setValue(IstDatum, jetzt);

    if (m_settings.uebernehmen == 0) {
        if (leer(value(FbIntStd)) && !leer(value("Wal_PlanStd")))
            setValue(FbIntStd, value("Wal_PlanStd"));
        m_db.transaction([&](Tx &tx) {
            const QVariant stsId =
                leer(value(MabId)) ? value("Wal_PlanStsId") : WorkOrderCosts::ansatzKlasse(tx, value(MabId));
            if (leer(stsId))
                return;
            setValue(FbIntKosten, value(FbIntStd).toDouble() * WorkOrderCosts::ansatz(tx, stsId));
        });
        KalkSumme();
    }

    if (m_settings.dynamisch != 1)
        return;
    if (hatZaehler())
        LadeAktZaehler(false);
    // An order that was done when it was loaded has moved its task already.
    if (m_geladenStatus == StatusErledigt || leer(value("Wal_WatId")))
        return;
    m_taskMove = m_db.transaction([&](Tx &tx) {
        return taskMove(tx, value("Wal_WatId").toInt(), value(IstDatum).toDateTime(), value(Zaehlerstand),
                        value("Wal_AgrId"), jetzt);
    });
}

void WorkOrderEdit::LadeAktZaehler(bool meldung)
{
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
    const double kosten = m_db.transaction([&](Tx &tx) { return WorkOrderCosts::ansatzBearbeiter(tx, value(MabId)); })
                          * value(FbIntStd).toDouble();
    if (isNullValue(value(FbIntKosten)) || value(FbIntKosten).toDouble() != kosten) {
        setValue(FbIntKosten, kosten);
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

bool WorkOrderEdit::Speichern(bool abfrage, QWidget *form)
{
    if (!modified())
        return true;
    if (!CheckDaten()) {
        TDM1::MessageDlgPro(MessWatText(251), MsgType::Error, MsgButton::Ok, form);
        return false;
    }
    if (abfrage && !m_settings.autoSichern
        && TDM1::MessageDlgPro(MessAlgText(10), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, form)
               != MsgButton::Yes) {
        discard();
        return true;
    }
    const bool orderModified = m_wat.IBQWal.state() != CachedDataset::State::Browse;
    const bool taskFaellig = m_taskMove && value(Status).toInt() == StatusErledigt;
    QList<std::function<void()>> committed;
    QList<int> ids;
    try {
        m_db.retrying([&](Tx &tx) {
            committed.clear();
            if (taskFaellig)
                m_taskMove->apply(tx);
            committed << m_wat.IBQWal.postIn(tx);
            if (orderModified)
                writeAppointment(tx);
            writeFeedback(tx, committed);
            if (m_anweisungenModi)
                ids = InstructionStore::save(tx, anweisungsListe(), m_walId, m_anweisungen);
        });
    } catch (const DbError &e) {
        TDM1::MessageDlgPro(saveFailureText(e), MsgType::Error, MsgButton::Ok, form);
        return false;
    }
    for (const auto &done : committed)
        done();
    if (m_anweisungenModi) {
        for (qsizetype i = 0; i < m_anweisungen.size() && i < ids.size(); ++i)
            m_anweisungen[i].id = ids[i];
        m_anweisungenModi = false;
    }
    m_taskMove.reset();
    m_geladenStatus = m_walStatus = value(Status).toInt();
    return true;
}

void WorkOrderEdit::writeFeedback(Tx &tx, QList<std::function<void()>> &committed)
{
    if (!m_wat.IBQWfb.isEmpty()) {
        committed << m_wat.IBQWfb.postIn(tx);
        return;
    }
    if (tx.value("select first 1 Wfb_Id from WfbDaten where Wfb_WalId = ?", {m_walId}).isValid())
        return;
    tx.exec("insert into WfbDaten (Wfb_Id, Wfb_WalId, Wfb_Bezeichnung) values (?, ?, ?)",
            {tx.nextId("WfbDaten"), m_walId, m_feedbackNeu.isEmpty() ? QVariant() : QVariant(m_feedbackNeu)});
    committed << [this] {
        m_wat.IBQWfb.open("select * from WfbDaten where Wfb_WalId = ? order by Wfb_Id", {m_walId});
        m_feedbackNeu.clear();
        m_feedbackModi = false;
    };
}

void WorkOrderEdit::writeAppointment(Tx &tx)
{
    schreibeTermin(tx, m_kind == WorkOrderKind::Arbeitsanweisung ? AbtArbeitsanweisung : AbtWartung,
                   {m_walId, value(Status).toInt(), value(MabId), value(IstDatum).toDateTime(), value("Wal_PlanStd"),
                    value("Wal_Bezeichnung"), value("Wal_AgrId")});
}

void WorkOrderEdit::discard()
{
    m_wat.IBQWal.cancel();
    m_wat.IBQWfb.cancel();
    m_feedbackNeu.clear();
    m_feedbackModi = false;
    m_taskMove.reset();
    m_anweisungen = InstructionStore(m_db, anweisungsListe()).load(m_walId);
    m_anweisungenModi = false;
    m_walStatus = value(Status).toInt();
}
