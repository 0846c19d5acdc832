#pragma once

#include "ValueRanges.h"

#include <QObject>

#include <functional>
#include <optional>

class QAbstractSpinBox;
class QComboBox;
class QLineEdit;
class QWidget;

// What a number field holds: nothing when it is empty, a value of its range, or the
// message that refuses what was typed.
struct NumberReading
{
    std::optional<double> wert;
    QString refusal;
    bool refused() const { return !refusal.isEmpty(); }
};

// The one reader of a field whose text becomes a number: a line edit, a spin box, an editable
// list of numbers or a list's cell, with a range of ValueRanges, read in the user's format. A
// text that is no number, or a number outside the range, is refused with the range's German
// message, shown at the field, which takes the focus back with its text selected; nothing is
// written. A value of the range, or an empty field, goes to `taken` when the field is left.
//
// What the user typed stays as he typed it until it is refused or taken: a spin box keeps
// digits past its limits rather than dropping them, so that its range refuses them.
class NumberInput : public QObject
{
    Q_OBJECT
public:
    using Taken = std::function<void(std::optional<double>)>;
    // A range that follows other values of the window, asked each time the field is read.
    using RangeOf = std::function<ValueRange()>;
    // How the field's text reads as a number: the user's format (ValueRanges::lese) unless
    // the field has a format of its own.
    using Reader = std::function<std::optional<double>(const QString &)>;

    static NumberInput *attach(QLineEdit *edit, const ValueRange &range, Taken taken = {});
    static NumberInput *attach(QLineEdit *edit, RangeOf range, Taken taken = {});
    // The spin box's limits become those of the range.
    static NumberInput *attach(QAbstractSpinBox *box, const ValueRange &range);
    static NumberInput *attach(QAbstractSpinBox *box, RangeOf range);
    // An editable list of numbers: what is typed into it is read as into a line edit.
    static NumberInput *attach(QComboBox *box, const ValueRange &range);
    // The number input of a line edit, a spin box or an editable list (or of their own line
    // edit); nothing for a field that is no number field.
    static NumberInput *of(const QWidget *field);

    // The widget the user types into: the line edit, the spin box or the list.
    QWidget *field() const;
    void setReader(Reader reader) { m_reader = std::move(reader); }
    // A line edit that shows its number behind a prefix (a currency): a field that holds only
    // the prefix is empty.
    void setPrefix(const QString &prefix) { m_prefix = prefix.trimmed(); }
    // A text that is no number is refused with the message `meldung` gives for it, in place of
    // the range's; with `restore` the field shows again what it showed before the typing (the
    // value before stays), else the typed text stays for the user to mend. A number outside
    // the range stays as typed.
    void setUnreadable(std::function<QString(const QString &)> meldung, bool restore = true)
    {
        m_unreadable = std::move(meldung);
        m_restore = restore;
    }
    // A value that stands for "not given" where the field's owner says so: read as an empty
    // field, whatever the range.
    void setNotGiven(double value) { m_notGiven = value; }
    bool standsForNone(double value) const { return m_notGiven && *m_notGiven == value; }
    // The field's range, named as the user knows the field: by the label the window shows at
    // it, where it has one (a list's cell keeps its column's name).
    ValueRange range() const;
    NumberReading read() const;
    // Reads the field as leaving it does: a refusal is shown at the field; a spin box shows
    // the value it takes as its own.
    NumberReading check();
    // Checks the field as leaving it does and hands a value it takes to `taken`.
    NumberReading leave();
    // Every number field in `scope` whose text was typed since it was last left is read as
    // leaving it does, so that a save stores what the fields show: false, with the message at
    // the field, when one of them refuses what it shows.
    static bool commitEdited(const QWidget *scope);
    // Whether a number or date field in `scope` shows a text it refuses, read without a word:
    // a window cancelled then goes without saving, as nothing of it could be stored.
    static bool anyRefused(const QWidget *scope);
    // A window cancelled while one of its fields refuses the text it shows, whose save would
    // stop there: asks whether to save unless every change is saved anyway. True when
    // it is to go without saving; false when the user wants his input saved, which the save
    // then refuses at the field, so that the window stays with everything typed into it.
    static bool cancelledWithARefusal(QWidget *window);

private:
    NumberInput(QLineEdit *edit, QWidget *field, RangeOf range, Taken taken);
    QString typed() const;
    void left();

    QLineEdit *m_edit;
    QWidget *m_field;
    RangeOf m_range;
    Taken m_taken;
    Reader m_reader = ValueRanges::lese;
    QString m_prefix;
    std::function<QString(const QString &)> m_unreadable;
    bool m_restore = true;
    std::optional<double> m_notGiven;
    // What the program showed in the field last, put back over a text that is no number.
    QString m_before;
    bool m_showing = false;
    bool m_shown = false;
    bool m_edited = false;
};
