#pragma once

#include "InstructionStore.h"
#include "WorkOrderRules.h"

#include <QList>

#include <functional>

#include <optional>

class Db;
class TDBWat;
class QWidget;

// The system parameters and switches that steer the work-order editors.
struct WorkOrderSettings
{
    std::optional<int> dynamisch;   // system parameter 40: 1 moves the task on completion
    std::optional<int> uebernehmen; // system parameter 42: 0 takes the planned hours as actual
    bool autoSichern = false;

    static WorkOrderSettings fromDb(Db &db, bool autoSichern);
};

// The logic of the work-order editors, without a window: the current row of DBWat.IBQWal
// with its feedback row and instructions, the status handler with the completion, the
// counter take-over, the costs, and the save of all of it in one transaction. The tabbed
// and the single-page editor share it; the work-instruction editor uses it with kind
// Arbeitsanweisung (no completion, appointment kind 13).
class WorkOrderEdit
{
public:
    WorkOrderEdit(Db &db, TDBWat &wat, WorkOrderKind kind, WorkOrderSettings settings);

    // Opens the order with its details; false when it does not exist.
    bool LadeDaten(int walId);

    int WalId() const { return m_walId; }
    // The status seen last.
    int WalStatus() const { return m_walStatus; }
    QVariant value(const QString &column) const;
    void setValue(const QString &column, const QVariant &value);
    QString feedback() const;
    void setFeedback(const QString &text);
    const QList<InstructionRow> &anweisungen() const { return m_anweisungen; }
    void setAnweisungen(const QList<InstructionRow> &rows);

    // True when the status is at most "Offen" or the execution date is given.
    bool CheckDaten() const;
    bool modified() const;

    // The user chose status s: messages in the program's box over `form`, the completion
    // when the order becomes "Erledigt", W-145 for instructions still open.
    void statusGewaehlt(int s, QWidget *form = nullptr);

    // The counter button: the reading of the execution date into the order; W-2, W-3 and
    // W-4 (asked when `meldung`) as the standard message dialog shows them.
    void LadeAktZaehler(bool meldung);

    // The staff member, the execution date or the actual hours changed: internal costs
    // from the staff member's rate; then the sum.
    void CheckMab();
    void KalkSumme();

    // Saves everything that changed, in one transaction: the order, its feedback row, its
    // instructions, the appointment row and, when this session completed the order and it
    // is still done, its task. True when the host may go on.
    bool Speichern(bool abfrage, QWidget *form = nullptr);

    // The completion of this session, waiting for the save.
    const std::optional<TaskMove> &pendingTaskMove() const { return m_taskMove; }

private:
    void WartungAbschliessen();
    bool hatZaehler() const;
    void writeAppointment(Tx &tx);
    void writeFeedback(Tx &tx, QList<std::function<void()>> &committed);
    void discard();

    Db &m_db;
    TDBWat &m_wat;
    WorkOrderKind m_kind;
    WorkOrderSettings m_settings;
    int m_walId = 0;
    int m_walStatus = StatusOffen;
    int m_geladenStatus = StatusOffen;
    QList<InstructionRow> m_anweisungen;
    bool m_anweisungenModi = false;
    // The feedback text of an order without feedback row; the save creates the row.
    QString m_feedbackNeu;
    bool m_feedbackModi = false;
    std::optional<TaskMove> m_taskMove;
};
