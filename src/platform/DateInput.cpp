#include "DateInput.h"

#include "NumberInput.h"

#include "DateText.h"
#include "MessWatText.h"

#include <QLineEdit>

#include <limits>

namespace {

constexpr const char *WithTime = "vexaDateWithTime";

// The number input carries a date as its milliseconds, read without a time zone so that every
// day and minute reads back as it was typed.
double asNumber(const QDateTime &moment)
{
    return double(QDateTime(moment.date(), moment.time(), Qt::UTC).toMSecsSinceEpoch());
}

QDateTime fromNumber(double number)
{
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(qint64(number), Qt::UTC);
    return QDateTime(utc.date(), utc.time());
}

} // namespace

NumberInput *DateInput::attach(QLineEdit *edit, bool withTime, Taken taken)
{
    edit->setProperty(WithTime, withTime);
    const double unbounded = std::numeric_limits<double>::max();
    NumberInput *input = NumberInput::attach(
        edit, ValueRange{QString(), -unbounded, unbounded, false, 0},
        [edit, withTime, taken = std::move(taken)](std::optional<double> number) {
            const std::optional<QDateTime> moment = number ? std::optional<QDateTime>(fromNumber(*number)) : std::nullopt;
            // The field shows the date as the program writes it before its owner takes it (a
            // list's cell takes the text), and still says whether it was typed into.
            // A field with a time may show midnight as the date alone, as its owner writes it.
            const bool written = moment
                                 && (DateText::of(*moment, withTime) == edit->text()
                                     || (withTime && moment->time() == QTime(0, 0) && DateText::of(moment->date()) == edit->text()));
            if (moment && !written) {
                const bool typedIn = edit->isModified();
                edit->setText(DateText::of(*moment, withTime));
                edit->setModified(typedIn);
            }
            if (taken)
                taken(moment);
        });
    input->setReader([withTime](const QString &text) -> std::optional<double> {
        if (const auto moment = DateText::read(text, withTime))
            return asNumber(*moment);
        return std::nullopt;
    });
    input->setUnreadable([](const QString &text) { return MessWatText(50, text); }, false);
    return input;
}

bool DateInput::isDateInput(const QLineEdit *edit)
{
    return edit && edit->property(WithTime).isValid() && NumberInput::of(edit);
}

std::optional<QDateTime> DateInput::value(const QLineEdit *edit)
{
    return DateText::read(edit->text(), edit->property(WithTime).toBool());
}

void DateInput::show(QLineEdit *edit, const QVariant &value)
{
    edit->setText(DateText::of(value, edit->property(WithTime).toBool()));
    edit->setModified(false);
}
