#pragma once

// The parts of a work order that the documentation sheet and the revision report draw
// alike, each in its own font size and label column: the four-row detail block, the
// instructions with their done marks, the feedback and the cost rows. Values are form
// fields at PrnLinks + 450, W = PrnRechts - PrnLinks - 470 wide.

#include "Db.h"

#include <functional>

class WorkOrderSheet
{
public:
    // `y` is the routine's cursor; `neueSeite` starts a new page with the routine's header
    // (and whatever the routine repeats there), leaving the cursor on its first body line.
    WorkOrderSheet(Db &db, const DbRow &workOrder, int groesse, int labelX, int &y, std::function<void()> neueSeite);

    void label(const QString &text, int x = -1) const;
    // A label with a value field at the value column; then `schritt` down.
    void zeile(const QString &label, const QString &wert, int schritt, int stil = 0);

    // Priority, dates and state on the left, this and the previous reading and the previous
    // execution's date on the right ("offen" when it has none); then 240 down.
    void details();
    // The numbered instructions with tick boxes; on a new page the label again at
    // `fortsetzungX`. Then 70 down.
    void anweisungen(int fortsetzungX);
    // "Infotext :" (information orders) or "Feedback Bem. : " with the feedback text
    // wrapped in fields; then 120 down.
    void feedback();
    // Cost centre, planned internal effort (with the task's rate), booked effort, spare-part,
    // external, other and total costs; amounts empty when 0 or null. Ends on the total's row.
    void kosten();

    int herkunft() const;
    QString einheit() const { return m_einheit; }

private:
    QVariant v(const char *column) const;
    QString t(const char *column) const;
    void kostenZeile(const QString &label, const std::optional<QString> &stunden, const QString &geld, int stil);

    Db &m_db;
    const DbRow &m_wal;
    int m_groesse;
    int m_labelX;
    int &y;
    std::function<void()> m_neueSeite;
    QString m_einheit;
    int W;
};
