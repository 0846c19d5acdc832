#pragma once

#include "RowLocks.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CachedDataset;
class Db;
class QWidget;
class Tx;

// A frame on a tab of the equipment window, as the window's save sees it.
class SavePart
{
public:
    virtual ~SavePart() = default;
    // The frame's data changed since it was loaded or saved.
    virtual bool modified() const = 0;
    // Writes the frame's changes for the item in the save's transaction, and returns what
    // the frame does once that transaction committed.
    virtual std::function<void()> write(Tx &tx, int agrId) = 0;
    // The rows the frame's write will lock, its triggers' locks included: the save takes the
    // rows of every part, in the lock order, before its first write.
    virtual RowLocks locks(Tx &, int) const { return {}; }
    // The user chose not to save: the frame's changes count as gone.
    virtual void discard() = 0;
};

// The system parameters and switches that steer the save.
struct SaveSettings
{
    bool msrEindeutig = false; // system parameter 102: MSR numbers unique
    bool langeMsr = false;     // system parameter 103: long MSR numbers kept
    bool msrAusBaum = false;
    bool autoSichern = false;
};

// The equipment window's save-all: the item, its task and the frames on the tabs, written
// together in one transaction or not at all. A save that fails stops at once and keeps
// every change and every frame's flag, so that the user can correct it and save again.
class EquipmentSave
{
public:
    enum class Outcome { NothingToSave, Saved, Discarded, DuplicateMsr, Failed };

    EquipmentSave(Db &db, CachedDataset &agr, CachedDataset *wat, QList<SavePart *> parts)
        : m_db(db), m_agr(agr), m_wat(wat), m_parts(std::move(parts))
    {
    }

    bool hasChanges() const;
    // A changed MSR number another item holds while MSR numbers are unique: refused with
    // L-118 before any question to save. True when refused.
    bool msrRefused(const SaveSettings &settings, QWidget *form = nullptr) const;
    // Asks X-10 first when `fragen` and not saving automatically; No drops every change.
    Outcome Speichern(bool fragen, const SaveSettings &settings, QWidget *form = nullptr);
    // Whether the result lets the selection change or the window close.
    static bool succeeded(Outcome o) { return o != Outcome::DuplicateMsr && o != Outcome::Failed; }

    // An MSR number changed: the long MSR numbers must be rebuilt.
    bool msrNeuBilden() const { return m_msrNeuBilden; }
    void setMsrNeuBilden(bool on) { m_msrNeuBilden = on; }

private:
    Db &m_db;
    CachedDataset &m_agr;
    CachedDataset *m_wat;
    QList<SavePart *> m_parts;
    bool m_msrNeuBilden = false;
};

// The MSR number of the nearest of at most 30 ancestors that has one, starting with the
// parent; nullopt when none of them has one or the walk meets a missing item.
std::optional<QString> msrVoreinstellung(Db &db, int parentId);

// The register's root, created as "root" with parent -1 when the register is empty.
// Returns true when it was created.
bool ensureRoot(CachedDataset &agr);
