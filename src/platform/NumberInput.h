#pragma once

#include "ValueRanges.h"

#include <QObject>

#include <functional>
#include <optional>

class QLineEdit;

// What a number field holds: nothing when it is empty, a value of its range, or the
// message that refuses what was typed.
struct NumberReading
{
    std::optional<double> wert;
    QString refusal;
    bool refused() const { return !refusal.isEmpty(); }
};

// A line edit that takes a number of a range (ValueRanges), read in the user's format.
// When the field is left or Return is pressed, a text that is no number, or a number
// outside the range, is refused with the range's German message, shown at the field,
// which takes the focus back with its text selected; nothing is written. A value of the
// range, or an empty field, goes to `taken`.
class NumberInput : public QObject
{
    Q_OBJECT
public:
    using Taken = std::function<void(std::optional<double>)>;
    // A range that follows other values of the window, asked each time the field is read.
    using RangeOf = std::function<ValueRange()>;

    static NumberInput *attach(QLineEdit *edit, const ValueRange &range, Taken taken = {});
    static NumberInput *attach(QLineEdit *edit, RangeOf range, Taken taken = {});
    // The number input of the field; nothing for a field that is no number field.
    static NumberInput *of(const QLineEdit *edit);

    ValueRange range() const { return m_range(); }
    NumberReading read() const;
    // Reads the field as leaving it does: a refusal is shown at the field.
    NumberReading check();

private:
    NumberInput(QLineEdit *edit, RangeOf range, Taken taken);
    void left();

    QLineEdit *m_edit;
    RangeOf m_range;
    Taken m_taken;
    bool m_showing = false;
    bool m_shown = false;
};
