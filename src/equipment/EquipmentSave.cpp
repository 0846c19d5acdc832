/*
 * Saves the item, its optional task record and the tab frames as one unit, and also finds
 * inherited MSR numbers and creates the register's root. `Speichern` goes through fixed stages:
 * look for changes, refuse a duplicate MSR number, ask the user, then lock and write inside one
 * retried transaction. Each write hands back a function; these run after the commit, and none of
 * them runs when the save fails.
 */
#include "EquipmentSave.h"

#include "CachedDataset.h"
#include "DBVexaProf.h"
#include "MessArtText.h"
#include "MessageCatalog.h"

bool EquipmentSave::hasChanges() const
{
    // Only the dataset's state is tested, so an edit or insert that was merely begun already
    // counts as a change.
    if (m_agr.state() != CachedDataset::State::Browse || (m_wat && m_wat->state() != CachedDataset::State::Browse))
        return true;
    for (const SavePart *part : m_parts)
        if (part->modified())
            return true;
    return false;
}

bool EquipmentSave::msrRefused(const SaveSettings &settings, QWidget *form) const
{
    // The database is asked only for a changed, non-empty number while numbers must be unique. An
    // item that already shares its number can therefore still be saved as long as that field is
    // left alone.
    const QString msr = m_agr.value(QStringLiteral("Agr_BenAdr")).toString();
    if (msr.isEmpty() || !settings.msrEindeutig || !m_agr.isModified(QStringLiteral("Agr_BenAdr"))
        || !m_db.value("select first 1 Agr_Id from AgrDaten where Agr_BenAdr = ? and Agr_Id <> ?",
                       {msr, m_agr.value(QStringLiteral("Agr_Id"))})
                .isValid())
        return false;
    TDM1::MessageDlgPro(MessArtText(118, msr), MsgType::Error, MsgButton::Ok, form);
    return true;
}

EquipmentSave::Outcome EquipmentSave::Speichern(bool fragen, const SaveSettings &settings, QWidget *form)
{
    if (!hasChanges())
        return Outcome::NothingToSave;
    const bool msrChanged = m_agr.isModified(QStringLiteral("Agr_BenAdr"));
    if (msrChanged && settings.langeMsr)
        m_msrNeuBilden = true;
    const int agrId = m_agr.value(QStringLiteral("Agr_Id")).toInt();
    if (msrRefused(settings, form))
        return Outcome::DuplicateMsr;
    if (fragen && !settings.autoSichern
        && TDM1::MessageDlgPro(MessAlgText(10), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, form)
               != MsgButton::Yes) {
        m_agr.cancel();
        if (m_wat)
            m_wat->cancel();
        for (SavePart *part : m_parts)
            part->discard();
        return Outcome::Discarded;
    }
    if (msrChanged && settings.msrAusBaum)
        m_msrNeuBilden = true;
    QList<std::function<void()>> committed;
    try {
        // A save that waited for another workstation (on the item, or on a kept sum a
        // change of cost centre moves) and lost runs again on what that one committed.
        m_db.retrying([&](Tx &tx) {
            // This body may run more than once; functions gathered by an attempt that was rolled
            // back must not run after the one that commits.
            committed.clear();
            RowLocks locks;
            if (m_agr.state() != CachedDataset::State::Browse)
                locks.add(QStringLiteral("AgrDaten"), agrId);
            if (m_wat && m_wat->state() != CachedDataset::State::Browse)
                locks.add(QStringLiteral("WatDaten"), m_wat->value(QStringLiteral("Wat_Id")).toInt());
            for (const SavePart *part : m_parts)
                if (part->modified())
                    locks.add(part->locks(tx, agrId));
            locks.take(tx);
            committed << m_agr.postIn(tx);
            if (m_wat)
                committed << m_wat->postIn(tx);
            for (SavePart *part : m_parts)
                if (part->modified())
                    committed << part->write(tx, agrId);
        });
    } catch (const DbError &e) {
        TDM1::MessageDlgPro(failureText(e), MsgType::Error, MsgButton::Ok, form);
        return Outcome::Failed;
    }
    for (const auto &done : committed)
        done();
    return Outcome::Saved;
}

std::optional<QString> msrVoreinstellung(Db &db, int parentId)
{
    int id = parentId;
    // An id of 0 or less ends the walk, be it the root's parent -1 or a null parent read as 0; the
    // level limit ends a circular chain. If item 7 has no number and its parent 3 has "P-1",
    // starting at 7 gives "P-1".
    for (int level = 0; level < 30 && id > 0; ++level) {
        const auto row = db.row("select Agr_BenAdr, Agr_ParentId from AgrDaten where Agr_Id = ?", {id});
        if (!row)
            return std::nullopt;
        if (const QString benAdr = row->value("Agr_BenAdr").toString(); !benAdr.isEmpty())
            return benAdr;
        id = row->value("Agr_ParentId").toInt();
    }
    return std::nullopt;
}

bool ensureRoot(CachedDataset &agr)
{
    // Whether any item exists, not how many: counting would read the whole register.
    if (agr.db().value("select first 1 Agr_Id from AgrDaten").isValid())
        return false;
    if (!agr.isOpen())
        agr.open();
    if (!agr.insert())
        return false;
    // Not a positive id, so `msrVoreinstellung` stops after the root.
    agr.setValue(QStringLiteral("Agr_ParentId"), -1);
    agr.setValue(QStringLiteral("Agr_Bezeichnung"), QStringLiteral("root"));
    return agr.post();
}
