#include "NumberInput.h"

#include "NumberEntry.h"

#include "DBVexaProf.h"
#include "MessageCatalog.h"
#include "VarGlobal.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

constexpr const char *Name = "numberInput";

QLineEdit *lineEditOf(QAbstractSpinBox *box)
{
    return box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

NumberInput::NumberInput(QLineEdit *edit, QWidget *field, RangeOf range, Taken taken)
    : QObject(edit), m_edit(edit), m_field(field ? field : edit), m_range(std::move(range)), m_taken(std::move(taken))
{
    setObjectName(QLatin1String(Name));
    connect(edit, &QLineEdit::editingFinished, this, &NumberInput::left);
    connect(edit, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_edit->isModified())
            m_before = text;
    });
    if (auto *box = qobject_cast<QAbstractSpinBox *>(m_field)) {
        // The box's own check drops each key that would take it past its limits.
        edit->setValidator(nullptr);
        // Nor does it read a half-typed value as one.
        box->setKeyboardTracking(false);
    }
}

ValueRange NumberInput::range() const
{
    ValueRange named = m_range();
    if (const QString label = shownLabel(m_field); !label.isEmpty())
        named.feld = label;
    return named;
}

NumberInput *NumberInput::attach(QLineEdit *edit, const ValueRange &range, Taken taken)
{
    return attach(edit, [range] { return range; }, std::move(taken));
}

NumberInput *NumberInput::attach(QLineEdit *edit, RangeOf range, Taken taken)
{
    return new NumberInput(edit, nullptr, std::move(range), std::move(taken));
}

NumberInput *NumberInput::attach(QAbstractSpinBox *box, const ValueRange &range)
{
    if (auto *spin = qobject_cast<QSpinBox *>(box))
        spin->setRange(int(std::max(range.min, double(std::numeric_limits<int>::min()))),
                       int(std::min(range.max, double(std::numeric_limits<int>::max()))));
    else if (auto *spin = qobject_cast<QDoubleSpinBox *>(box))
        spin->setRange(range.min, range.max);
    return attach(box, [range] { return range; });
}

NumberInput *NumberInput::attach(QAbstractSpinBox *box, RangeOf range)
{
    delete of(box);
    return new NumberInput(lineEditOf(box), box, std::move(range), {});
}

NumberInput *NumberInput::attach(QComboBox *box, const ValueRange &range)
{
    return new NumberInput(box->lineEdit(), box, [range] { return range; }, {});
}

NumberInput *NumberInput::of(const QWidget *field)
{
    if (!field)
        return nullptr;
    if (auto *box = qobject_cast<QAbstractSpinBox *>(const_cast<QWidget *>(field)))
        field = lineEditOf(box);
    else if (auto *box = qobject_cast<const QComboBox *>(field))
        field = box->lineEdit();
    return field ? field->findChild<NumberInput *>(QLatin1String(Name), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget *NumberInput::field() const
{
    return m_field;
}

QString NumberInput::typed() const
{
    QString text = m_edit->text();
    if (auto *spin = qobject_cast<QSpinBox *>(m_field)) {
        if (text.startsWith(spin->prefix()))
            text.remove(0, spin->prefix().size());
        if (text.endsWith(spin->suffix()))
            text.chop(spin->suffix().size());
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(m_field)) {
        if (text.startsWith(spin->prefix()))
            text.remove(0, spin->prefix().size());
        if (text.endsWith(spin->suffix()))
            text.chop(spin->suffix().size());
    } else if (!m_prefix.isEmpty() && text.trimmed().startsWith(m_prefix)) {
        text = text.trimmed().mid(m_prefix.size());
    }
    return text.trimmed();
}

NumberReading NumberInput::read() const
{
    const QString text = typed();
    if (text.isEmpty())
        return {};
    const std::optional<double> wert = m_reader(text);
    if (wert && m_notGiven && *wert == *m_notGiven)
        return {};
    if (!wert && m_unreadable)
        return {std::nullopt, m_unreadable(m_edit->text().trimmed())};
    // What the program showed is read back as it stands; what the user typed also keeps to
    // the decimals the field shows.
    const ValueRange bereich = range();
    const double zahl = wert.value_or(std::numeric_limits<double>::quiet_NaN());
    const QString refusal = m_edit->isModified() ? bereich.typedRefusal(zahl) : bereich.refusal(zahl);
    return refusal.isEmpty() ? NumberReading{wert, {}} : NumberReading{std::nullopt, refusal};
}

NumberReading NumberInput::check()
{
    const NumberReading reading = read();
    // The message box takes the focus from the field, which ends its editing once more; and
    // Return both ends the editing and presses the dialog's button, which reads the field
    // again: one message for one key.
    if (reading.refused() && !m_showing && !m_shown) {
        m_showing = true;
        // The message's own event loop may carry out the closing of the field's window.
        const QPointer<NumberInput> self(this);
        TDM1::MessageDlgPro(reading.refusal, MsgType::Error, MsgButton::Ok, m_edit->window());
        if (!self)
            return reading;
        m_showing = false;
        if (!m_edit->window()->isVisible())
            return reading;
        m_shown = true;
        QTimer::singleShot(0, this, [this] { m_shown = false; });
        if (m_unreadable && m_restore && !m_reader(typed()))
            m_edit->setText(m_before);
        field()->setFocus();
        m_edit->selectAll();
    }
    if (!reading.refused() && reading.wert) {
        if (auto *spin = qobject_cast<QSpinBox *>(m_field))
            spin->setValue(int(*reading.wert));
        else if (auto *spin = qobject_cast<QDoubleSpinBox *>(m_field))
            spin->setValue(*reading.wert);
    }
    return reading;
}

NumberReading NumberInput::leave()
{
    const NumberReading reading = check();
    if (!reading.refused()) {
        m_edited = false;
        if (m_taken)
            m_taken(reading.wert);
    }
    return reading;
}

bool NumberInput::commitEdited(const QWidget *scope)
{
    // A text the program put there since (a record loaded) was not typed.
    for (NumberInput *input : scope->findChildren<NumberInput *>(QLatin1String(Name)))
        if (input->m_edited && input->m_edit->isModified() && !input->m_edit->isReadOnly()
            && input->leave().refused())
            return false;
    return true;
}

bool NumberInput::anyRefused(const QWidget *scope)
{
    for (const NumberInput *input : scope->findChildren<NumberInput *>(QLatin1String(Name)))
        if (!input->m_edit->isReadOnly() && input->read().refused())
            return true;
    return false;
}

bool NumberInput::cancelledWithARefusal(QWidget *window)
{
    if (!anyRefused(window))
        return false;
    return !AutoSichern
           && TDM1::MessageDlgPro(MessAlgText(10), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, window)
                  != MsgButton::Yes;
}

void NumberInput::left()
{
    // A window that is going away (cancelled, closed) loses its focus field without the user
    // leaving it: nothing of it is checked or taken any more.
    if (!m_showing && !m_edit->isReadOnly() && m_edit->window()->isVisible())
        leave();
}
