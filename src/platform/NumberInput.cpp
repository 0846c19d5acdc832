#include "NumberInput.h"

#include "DBVexaProf.h"

#include <QLineEdit>
#include <QTimer>

#include <limits>

namespace {

constexpr const char *Name = "numberInput";

} // namespace

NumberInput::NumberInput(QLineEdit *edit, RangeOf range, Taken taken)
    : QObject(edit), m_edit(edit), m_range(std::move(range)), m_taken(std::move(taken))
{
    setObjectName(QLatin1String(Name));
    connect(edit, &QLineEdit::editingFinished, this, &NumberInput::left);
}

NumberInput *NumberInput::attach(QLineEdit *edit, const ValueRange &range, Taken taken)
{
    return attach(edit, [range] { return range; }, std::move(taken));
}

NumberInput *NumberInput::attach(QLineEdit *edit, RangeOf range, Taken taken)
{
    return new NumberInput(edit, std::move(range), std::move(taken));
}

NumberInput *NumberInput::of(const QLineEdit *edit)
{
    return edit ? edit->findChild<NumberInput *>(QLatin1String(Name), Qt::FindDirectChildrenOnly) : nullptr;
}

NumberReading NumberInput::read() const
{
    if (m_edit->text().trimmed().isEmpty())
        return {};
    const std::optional<double> wert = ValueRanges::lese(m_edit->text());
    const QString refusal = m_range().refusal(wert.value_or(std::numeric_limits<double>::quiet_NaN()));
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
        TDM1::MessageDlgPro(reading.refusal, MsgType::Error, MsgButton::Ok, m_edit->window());
        m_showing = false;
        m_shown = true;
        QTimer::singleShot(0, this, [this] { m_shown = false; });
        m_edit->setFocus();
        m_edit->selectAll();
    }
    return reading;
}

void NumberInput::left()
{
    if (m_showing || m_edit->isReadOnly())
        return;
    const NumberReading reading = check();
    if (!reading.refused() && m_taken)
        m_taken(reading.wert);
}
