#pragma once

#include <QDateTime>

#include <functional>
#include <optional>

class NumberInput;
class QLineEdit;

// A one-line field that holds a date (with its time where `withTime`): its text is read by the
// one date rule (DateText) as a whole when the field is left or its window saves, never while
// it is typed. A date is written back as the program writes dates and goes to `taken`; an
// empty field hands on nothing; a text that is no date is refused at the field with W-50 and
// stays there as typed, so that neither a save nor another field takes over. It leaves and
// saves by the number fields' rules (NumberInput::commitEdited reads it on a save).
class DateInput
{
public:
    using Taken = std::function<void(std::optional<QDateTime>)>;

    static NumberInput *attach(QLineEdit *edit, bool withTime, Taken taken = {});
    // Whether the field is a date field of this kind.
    static bool isDateInput(const QLineEdit *edit);
    // The date the field shows: nothing when it is empty or holds no date.
    static std::optional<QDateTime> value(const QLineEdit *edit);
    // Shows a date (or none) as the program writes it, as the program's own text of the field.
    static void show(QLineEdit *edit, const QVariant &value);
};
