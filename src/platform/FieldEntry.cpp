#include "FieldEntry.h"

#include "DBVexaProf.h"
#include "DateText.h"
#include "MessWatText.h"
#include "NumberInput.h"
#include "SearchText.h"
#include "WinColor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>

namespace {

// A click places the cursor after the focus came: the field selects once the button is up.
constexpr const char *SelectOnRelease = "vexaSelectOnRelease";
// The date or time being typed into a date or time field, and what the field showed before.
constexpr const char *TypedDate = "vexaTypedDate";
constexpr const char *DateBefore = "vexaDateBefore";

bool insideList(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

// The field a widget stands for: a spin box's own line edit is the spin box.
QWidget *fieldOf(QObject *o)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (!w)
        return nullptr;
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w->parentWidget()); spin && qobject_cast<QLineEdit *>(w))
        return spin;
    return w;
}

bool holdsProgramValue(const QWidget *field)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return !edit->text().isEmpty() && !edit->isModified();
    return true;
}

// A number is replaced as a whole whoever typed it; a text the user typed himself stays for
// him to go on with where he clicks.
bool holdsNumber(const QWidget *field)
{
    return qobject_cast<const QAbstractSpinBox *>(field) || NumberInput::of(field);
}

void selectWhole(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(field))
        spin->selectAll();
}

QLineEdit *textOf(QDateTimeEdit *field)
{
    return field->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

// A typed time: hours, hours and minutes with a colon between them, or three or four digits
// in a row; minutes left out are none.
QTime typedTime(const QString &typed)
{
    QStringList parts = typed.split(u':');
    if (parts.size() == 1 && typed.size() > 2)
        parts = {typed.chopped(2), typed.right(2)};
    if (parts.size() == 2 && parts[1].isEmpty())
        parts.removeLast();
    if (parts.isEmpty() || parts.size() > 2 || parts.contains(QString()) || parts[0].size() > 2)
        return {};
    return QTime(parts[0].toInt(), parts.size() > 1 ? parts[1].toInt() : 0);
}

bool isTimeField(const QDateTimeEdit *field)
{
    return field && field->displayedSections() == (QDateTimeEdit::HourSection | QDateTimeEdit::MinuteSection);
}

bool isWhole(const QDateTimeEdit *field, const QString &typed)
{
    static const QRegularExpression date(QStringLiteral("^(\\d{1,2}\\.\\d{1,2}\\.\\d{4}|\\d{8})$"));
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2}:\\d{2}|\\d{4})$"));
    return (isTimeField(field) ? time : date).match(typed).hasMatch();
}

bool typing(const QDateTimeEdit *field)
{
    return field->property(TypedDate).isValid();
}

void showTyped(QDateTimeEdit *field, const QString &typed)
{
    if (!typing(field)) {
        field->setProperty(DateBefore, field->dateTime());
        // The field's own parsing would read the half-typed date section by section.
        field->setKeyboardTracking(false);
        textOf(field)->setProperty("vexaValidator", QVariant::fromValue<QObject *>(
                                                        const_cast<QValidator *>(textOf(field)->validator())));
        textOf(field)->setValidator(nullptr);
    }
    field->setProperty(TypedDate, typed);
    textOf(field)->setText(typed);
}

// Ends the typing: with `keep` the typed date or time when it is one the field may take, else
// the one shown before. A typed text that is no date stays in a date field, still being
// typed, for the caller to refuse: false then.
bool takeTyped(QDateTimeEdit *field, bool keep = true)
{
    if (!typing(field))
        return true;
    const QString typed = field->property(TypedDate).toString();
    const QDateTime before = field->property(DateBefore).toDateTime();
    QDate date;
    QTime time;
    bool taken = false;
    if (isTimeField(field)) {
        time = keep ? typedTime(typed) : QTime();
        taken = time.isValid() && time >= field->minimumTime() && time <= field->maximumTime();
    } else {
        date = keep ? DateText::readDate(typed).value_or(QDate()) : QDate();
        taken = date.isValid() && date >= field->minimumDate() && date <= field->maximumDate();
        if (keep && !taken)
            return false;
    }
    field->setProperty(TypedDate, QVariant());
    field->setProperty(DateBefore, QVariant());
    QLineEdit *text = textOf(field);
    text->setValidator(qobject_cast<QValidator *>(text->property("vexaValidator").value<QObject *>()));
    text->setProperty("vexaValidator", QVariant());
    field->setKeyboardTracking(true);
    if (taken && time.isValid())
        field->setTime(time);
    else if (taken)
        field->setDate(date);
    if (keep && !taken)
        QApplication::beep();
    if (!taken)
        field->setDateTime(before);
    return true;
}

// The refusal of a typed text that is no date, as every date field refuses it: W-50 at the
// field, which keeps the text and the focus.
void refuse(QDateTimeEdit *field)
{
    const QPointer<QDateTimeEdit> alive(field);
    const QString typed = field->property(TypedDate).toString();
    TDM1::MessageDlgPro(MessWatText(50, typed), MsgType::Error, MsgButton::Ok, field->window());
    // The message's own event loop may carry out the closing of the field's window.
    if (!alive || !alive->window()->isVisible() || !typing(alive))
        return;
    // The focus comes back as from a pop-up: given it otherwise, the field would write its
    // date over the typed text.
    alive->setFocus(Qt::PopupFocusReason);
    textOf(alive)->selectAll();
}

// True when the key was part of a typed date or time.
bool typeIntoDate(QDateTimeEdit *field, const QKeyEvent *key)
{
    const QString text = key->text();
    const bool plain = !(key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (plain && text.size() == 1 && text[0].isDigit()) {
        const QString typed = (typing(field) ? field->property(TypedDate).toString() : QString()) + text;
        showTyped(field, typed);
        if (isWhole(field, typed))
            takeTyped(field);
        return true;
    }
    if (!typing(field))
        return false;
    if (plain && text.size() == 1 && QStringLiteral(".,/-:").contains(text[0])) {
        showTyped(field, field->property(TypedDate).toString() + (isTimeField(field) ? u':' : u'.'));
        return true;
    }
    if (key->key() == Qt::Key_Backspace) {
        showTyped(field, field->property(TypedDate).toString().chopped(1));
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        takeTyped(field, false);
        return true;
    }
    // Return, Tab and every other key take the date and go on as they would. A text that is no
    // date keeps them: the keys that leave the field or press a button refuse it aloud.
    if (takeTyped(field))
        return false;
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        refuse(field);
        break;
    default:
        break;
    }
    return true;
}

// A field shows its text from the start when the user is not in it, read-only ones too: a
// name wider than the field shows its beginning, not its end. A spin box's number and a
// list's cell editor keep their own way.
constexpr const char *Shaded = "vexaReadOnlyShade";

// The field whose background shows whether it takes typing: a spin box for its own line.
QWidget *shadedField(QObject *watched, bool &readOnly)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || insideList(w))
        return nullptr;
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        readOnly = spin->isReadOnly();
    else if (auto *edit = qobject_cast<QLineEdit *>(w); edit && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget())
                                                       && !qobject_cast<QComboBox *>(edit->parentWidget()))
        readOnly = edit->isReadOnly();
    else if (auto *text = qobject_cast<QTextEdit *>(w))
        readOnly = text->isReadOnly();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        readOnly = plain->isReadOnly();
    else
        return nullptr;
    return w;
}

// A read-only field is drawn in the read-only colour, an editable one in the window colour;
// a field its window gave a background of its own keeps it.
void shadeReadOnly(QObject *watched)
{
    bool readOnly = false;
    QWidget *field = shadedField(watched, readOnly);
    if (!field || readOnly == field->property(Shaded).toBool())
        return;
    const QColor plain = QApplication::palette(field).color(QPalette::Base);
    QPalette p = field->palette();
    if (readOnly && p.color(QPalette::Base) != plain)
        return;
    p.setColor(QPalette::Base, readOnly ? fromWinColor(ReadOnlyFieldColour) : plain);
    field->setProperty(Shaded, readOnly);
    field->setPalette(p);
}

bool showsItsStart(const QLineEdit *edit)
{
    return !qobject_cast<const QAbstractSpinBox *>(edit->parentWidget()) && !insideList(edit);
}

// Whether the user is in the field: it, or the field it stands in for (a combo box's own line
// edit), has its window's focus, also while another window is active.
bool isIn(const QLineEdit *edit)
{
    const QWidget *focus = edit->window()->focusWidget();
    return focus && (focus == edit || focus == edit->focusProxy());
}

// Keeps a field's caret at the start of its text while the user is not in it: the program
// setting a text puts the caret at its end. Keys that reach the field move the caret as in
// any field, also where they come to a field the user is not in (a program's own typing), and
// a text the program selected stays selected for the keys to replace.
class StartShown : public QObject
{
public:
    static constexpr const char *Name = "vexaStartShown";

    explicit StartShown(QLineEdit *edit) : QObject(edit)
    {
        setObjectName(Name);
        connect(edit, &QLineEdit::cursorPositionChanged, this, [this, edit](int, int position) {
            if (position != 0 && !m_typing && !edit->hasSelectedText() && !isIn(edit))
                edit->setCursorPosition(0);
        });
        // A handler of the edit may turn the event loop (a list waiting for its rest), running
        // the key's end before the caret moves: the edit itself says once more that it was typed.
        connect(edit, &QLineEdit::textEdited, this, &StartShown::keyComes);
        if (!isIn(edit))
            edit->setCursorPosition(0);
    }

    static StartShown *of(QObject *o)
    {
        // Found by its name: it declares no meta-object of its own to find it by type.
        return static_cast<StartShown *>(o->findChild<QObject *>(Name, Qt::FindDirectChildrenOnly));
    }

    // A key comes to the field: what it does to the caret stands, once it is handled.
    void keyComes()
    {
        m_typing = true;
        QMetaObject::invokeMethod(this, [this] { m_typing = false; }, Qt::QueuedConnection);
    }

private:
    bool m_typing = false;
};

class FieldEntryRules : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            focusIn(watched, static_cast<QFocusEvent *>(event)->reason());
            break;
        case QEvent::ReadOnlyChange:
            shadeReadOnly(watched);
            break;
        case QEvent::Polish:
            shadeReadOnly(watched);
            if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && showsItsStart(edit)) {
                if (!StartShown::of(edit))
                    new StartShown(edit);
                if (edit->maxLength() > SearchText::MaxLength)
                    edit->setMaxLength(SearchText::MaxLength);
            }
            break;
        case QEvent::FocusOut:
            if (auto *date = qobject_cast<QDateTimeEdit *>(watched))
                takeTyped(date);
            watched->setProperty(SelectOnRelease, QVariant());
            if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && showsItsStart(edit)) {
                // The user comes back to the caret he left in another window or a menu.
                const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    edit->setCursorPosition(0);
            }
            break;
        case QEvent::MouseButtonRelease:
            if (QWidget *field = fieldOf(watched); field && field->property(SelectOnRelease).isValid()) {
                field->setProperty(SelectOnRelease, QVariant());
                const auto *edit = qobject_cast<QLineEdit *>(field);
                // A drag over part of the text chose that part.
                if (!edit || !edit->hasSelectedText())
                    selectWhole(field);
            }
            break;
        case QEvent::InputMethod:
            keyComes(watched);
            break;
        case QEvent::KeyPress:
            keyComes(watched);
            if (auto *date = qobject_cast<QDateTimeEdit *>(watched);
                date && (isDateField(date) || isTimeField(date)) && takesFieldEntryRules(date))
                return typeIntoDate(date, static_cast<QKeyEvent *>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void keyComes(QObject *watched)
    {
        if (qobject_cast<QLineEdit *>(watched))
            if (StartShown *start = StartShown::of(watched))
                start->keyComes();
    }

    static void focusIn(QObject *watched, Qt::FocusReason reason)
    {
        auto *field = qobject_cast<QWidget *>(watched);
        if (reason == Qt::PopupFocusReason || !takesFieldEntryRules(field))
            return;
        // Coming back from another window, the user finds the caret he left in his number.
        if (!holdsProgramValue(field) && !(holdsNumber(field) && reason != Qt::ActiveWindowFocusReason))
            return;
        if (reason == Qt::MouseFocusReason) {
            field->setProperty(SelectOnRelease, true);
            return;
        }
        // The field's own handling of the focus (a date field selects its first section)
        // comes after this event.
        QTimer::singleShot(0, field, [field = QPointer<QWidget>(field)] {
            if (field && field->hasFocus())
                selectWhole(field);
        });
    }
};

} // namespace

bool takesFieldEntryRules(const QWidget *field)
{
    if (!field || !field->isEnabled() || insideList(field))
        return false;
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(field))
        return !spin->isReadOnly();
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return !edit->isReadOnly() && !qobject_cast<const QAbstractSpinBox *>(edit->parentWidget())
               && !qobject_cast<const QComboBox *>(edit->parentWidget());
    return false;
}

bool isDateField(const QDateTimeEdit *field)
{
    return field && (field->displayedSections() & QDateTimeEdit::DateSections_Mask)
           && !(field->displayedSections() & QDateTimeEdit::TimeSections_Mask);
}

bool typingDate(const QWidget *field)
{
    const auto *date = qobject_cast<const QDateTimeEdit *>(field);
    return date && typing(date);
}

bool refusesTypedDate(QWidget *field)
{
    auto *date = qobject_cast<QDateTimeEdit *>(field);
    if (!date || takeTyped(date))
        return false;
    refuse(date);
    return true;
}

void useFieldEntryRules()
{
    static FieldEntryRules *rules = nullptr;
    if (!rules && qApp) {
        rules = new FieldEntryRules(qApp);
        rules->setObjectName(QStringLiteral("fieldEntryRules"));
        qApp->installEventFilter(rules);
    }
}
