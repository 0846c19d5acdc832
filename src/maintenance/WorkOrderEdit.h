#pragma once

#include "ArtListStore.h"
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
    // The declared length of the feedback column; 0 when it has none (a text blob).
    int feedbackLaenge = 0;

    static WorkOrderSettings fromDb(Db &db, bool autoSichern, int feedbackLaenge = 0);
};

// The order's equipment item as the editors show it.
struct WorkOrderItem
{
    bool gefunden = false;
    QString bezeichnung;
    QString benAdr;
    QString einheit = QStringLiteral("Std."); // the counter's unit
    bool zaehler = false;                     // the item has a counter type
};

// The logic of the work-order editors, without a window: the current row of DBWat.IBQWal
// with its feedback row and instructions, the status handler with the completion, the
// counter take-over, the costs, and the save of all of it in one transaction: the task
// move, the spare parts with their stock bookings, the instructions, the feedback
// documents, the order, its appointment row, its description and its feedback row. The tabbed
// and the single-page editor share it; the work-instruction editor uses it with kind
// Arbeitsanweisung (no completion, appointment kind 13).
class WorkOrderEdit
{
public:
    WorkOrderEdit(Db &db, TDBWat &wat, WorkOrderKind kind, WorkOrderSettings settings);

    // Opens the order with its details; false when it does not exist.
    bool LadeDaten(int walId);

    // Without the edit right nothing is taken and nothing is written.
    void setRw(bool rw) { m_rw = rw; }
    bool rw() const { return m_rw; }
    const WorkOrderItem &aggregat() const { return m_aggregat; }
    // Reads the item again (after it was renamed elsewhere).
    void aggregatNeuLaden();

    int WalId() const { return m_walId; }
    // The status seen last.
    int WalStatus() const { return m_walStatus; }
    QVariant value(const QString &column) const;
    void setValue(const QString &column, const QVariant &value);
    QString feedback() const;
    // Keeps at most the feedback column's length.
    void setFeedback(const QString &text);
    const QList<InstructionRow> &anweisungen() const { return m_anweisungen; }
    void setAnweisungen(const QList<InstructionRow> &rows);
    // The feedback documents ("WFD"); an editor that does not show them leaves them as stored.
    const QList<InstructionRow> &dokumente() const { return m_dokumente; }
    void setDokumente(const QList<InstructionRow> &rows);

    // The spare parts as the article grid holds them, and the stock option: the save takes
    // them from stock, or gives them back, by that option for a planned, printed or done
    // order. The option starts ticked for generated orders (origin below 2).
    const QList<ArtListEntry> &ersatzteile() const { return m_ersatzteile; }
    void setErsatzteile(const QList<ArtListEntry> &rows);
    bool lagerOption() const { return m_lager; }
    void setLagerOption(bool lager);

    // True when the status is at most "Offen" or the execution date is given.
    bool CheckDaten() const;
    bool modified() const;

    // The user chose status s: messages in the program's box over `form`, the completion
    // when the order becomes "Erledigt", W-145 for instructions still open. A new status
    // books the spare parts by its stock option at the next save, without pricing them anew.
    void statusGewaehlt(int s, QWidget *form = nullptr);

    // The counter button: the reading of the execution date into the order; W-2, W-3 and
    // W-4 (asked when `meldung`) as the standard message dialog shows them.
    void LadeAktZaehler(bool meldung);

    // The staff member, the execution date or the actual hours changed: internal costs
    // from the staff member's rate; then the sum.
    void CheckMab();
    void KalkSumme();
    // The spare-part costs from the list: quantity times unit price; an empty cost stays
    // empty while the list sums to 0.
    void KalkErsatzteile();

    // Saves everything that changed, in one transaction: the order, its feedback row, its
    // instructions, the appointment row and, when this session completed the order and it
    // is still done, its task, moved by the values saved with the order. True when the host
    // may go on.
    bool Speichern(bool abfrage, QWidget *form = nullptr);
    // A run over several orders has each refused save name its order: its item and
    // reference before the reason.
    void setNamedInRefusals(bool named) { m_namedInRefusals = named; }

    // Whether a completion of this session waits for the save to move the task.
    bool abschlussOffen() const { return m_abschluss.has_value(); }

private:
    void WartungAbschliessen();
    bool taskMitIntervall();
    bool zaehlerEingegeben() const;
    void writeAppointment(Tx &tx);
    void writeFeedback(Tx &tx, QList<std::function<void()>> &committed);
    void ladeListen();
    void discard();
    void refuse(const QString &reason, QWidget *form);

    Db &m_db;
    TDBWat &m_wat;
    WorkOrderKind m_kind;
    WorkOrderSettings m_settings;
    bool m_rw = true;
    bool m_namedInRefusals = false;
    int m_walId = 0;
    WorkOrderItem m_aggregat;
    int m_walStatus = StatusOffen;
    int m_geladenStatus = StatusOffen;
    QList<InstructionRow> m_anweisungen;
    bool m_anweisungenModi = false;
    QList<InstructionRow> m_dokumente;
    bool m_dokumenteModi = false;
    QList<ArtListEntry> m_ersatzteile;
    // The list was changed: priced anew and saved.
    bool m_ersModi = false;
    // The status or the stock option changed: the list is saved for its stock bookings.
    bool m_lagerModi = false;
    bool m_lager = false;
    // The feedback text of an order without feedback row; the save creates the row.
    QString m_feedbackNeu;
    bool m_feedbackModi = false;
    // The reading as loaded: one the user entered since is his.
    QVariant m_geladenZaehler;
    // The moment of this session's completion, while its task move waits for the save.
    std::optional<QDateTime> m_abschluss;
};
