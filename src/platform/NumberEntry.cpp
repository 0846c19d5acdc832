#include "NumberEntry.h"

#include "DialogDefaults.h"
#include "FieldEntry.h"
#include "NumberInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTimer>
#include <QWindow>

namespace {

bool holds(QLayoutItem *item, const QWidget *field)
{
    if (!item)
        return false;
    if (const QWidget *w = item->widget())
        return w == field || w->isAncestorOf(field);
    if (QLayout *layout = item->layout())
        for (int i = 0; i < layout->count(); ++i)
            if (holds(layout->itemAt(i), field))
                return true;
    return false;
}

QString withoutColon(QString text)
{
    text.remove(u'&');
    text = text.simplified();
    while (text.endsWith(u':'))
        text = text.chopped(1).trimmed();
    return text;
}

// The range a spin box keeps without one from its window: its own limits and decimals.
ValueRange rangeOf(const QAbstractSpinBox *box)
{
    if (const auto *spin = qobject_cast<const QSpinBox *>(box))
        return {fieldLabel(box), double(spin->minimum()), double(spin->maximum()), false, 0};
    const auto *spin = qobject_cast<const QDoubleSpinBox *>(box);
    return {fieldLabel(box), spin->minimum(), spin->maximum(), false, spin->decimals()};
}

bool isNumberBox(const QObject *o)
{
    return (qobject_cast<const QSpinBox *>(o) || qobject_cast<const QDoubleSpinBox *>(o))
           && !qobject_cast<const QDateTimeEdit *>(o);
}

bool cancels(const QObject *target)
{
    const auto *button = qobject_cast<const QAbstractButton *>(target);
    return button && dialogButtonRole(button) == DialogButtonRole::Cancel;
}

class NumberEntryRules : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            if (isNumberBox(watched) && !NumberInput::of(static_cast<QWidget *>(watched))) {
                auto *box = static_cast<QAbstractSpinBox *>(watched);
                NumberInput::attach(box, [box] { return rangeOf(box); });
            }
            break;
        case QEvent::KeyPress:
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return refusesToLeave(qobject_cast<QWidget *>(watched));
            default:
                break;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            if (m_refusedClick)
                return true;
            if (watched->isWindowType()) {
                refuseClick(refusesToLeave(fieldLeftUnseen(static_cast<QWindow *>(watched),
                                                           static_cast<QMouseEvent *>(event)->position().toPoint())));
                return m_refusedClick;
            }
            // A click on what takes no focus (a label, a tool button) leaves the field too.
            QWidget *focus = QApplication::focusWidget();
            const auto *target = qobject_cast<QWidget *>(watched);
            if (focus && target && target->window() == focus->window() && target != focus
                && !focus->isAncestorOf(target) && !cancels(target))
                refuseClick(refusesToLeave(focus));
            return m_refusedClick;
        }
        case QEvent::MouseButtonRelease:
            if (m_refusedClick && qobject_cast<QWidget *>(watched)) {
                m_refusedClick = false;
                return true;
            }
            break;
        case QEvent::Shortcut:
            if (!cancels(watched))
                return refusesToLeave(QApplication::focusWidget());
            break;
        case QEvent::FocusOut:
            return focusOut(qobject_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
        default:
            break;
        }
        return false;
    }

private:
    // Whether the field keeps the focus it is losing. A click gives the focus to what was
    // clicked before the click arrives there: a refused field takes it back, and the click
    // goes nowhere. Going to the cancel button, the field is left as it stands. While a
    // message or a pop-up has the focus, the field keeps its text: a list's cell would be
    // taken as it stands, a spin box would put its last value back. A spin box keeps a
    // refused text whenever it is left.
    bool focusOut(QWidget *field, Qt::FocusReason reason)
    {
        NumberInput *input = NumberInput::of(field);
        const bool date = typingDate(field);
        if ((!date && (!input || input->field() != field)) || field->property("readOnly").toBool())
            return false;
        switch (reason) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            if (cancels(QApplication::focusWidget()))
                return true;
            if (refusesToLeave(field)) {
                refuseClick(reason == Qt::MouseFocusReason);
                return true;
            }
            return false;
        default:
            // A date field keeps the text being typed, which its own leaving would replace. A
            // field loses the focus for another reason also as its window is destroyed, when
            // its text is no more to be read.
            return date || ((isNumberBox(field) || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                            && input->read().refused());
        }
    }

    // The rest of a refused click (its press, its release) goes nowhere; a click the user
    // finishes later is his next.
    void refuseClick(bool refused)
    {
        m_refusedClick = refused;
        if (refused)
            QTimer::singleShot(0, this, [this] { m_refusedClick = false; });
    }

    // The field a click at `at` in `window` leaves without a focus-out, or none. Until the
    // window system has given the window the keyboard (an X server without a window manager
    // gives it back to a window that a box closed over only once the user clicks there, after
    // the click), the click moves the window's focus without telling the field it leaves;
    // in a window that has the keyboard the field's focus-out says so.
    static QWidget *fieldLeftUnseen(QWindow *window, QPoint at)
    {
        QWidget *top = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window)
                top = w;
        QWidget *field = top ? top->focusWidget() : nullptr;
        if (!field || field == QApplication::focusWidget())
            return nullptr;
        const QWidget *target = top->childAt(at);
        return target && target != field && !field->isAncestorOf(target) && !cancels(target) ? field : nullptr;
    }

    static bool refusesToLeave(QWidget *field)
    {
        if (typingDate(field))
            return field->isVisible() && refusesTypedDate(field);
        NumberInput *input = NumberInput::of(field);
        if (!input || !input->field()->isEnabled() || !input->field()->isVisible()
            || input->field()->property("readOnly").toBool())
            return false;
        return input->leave().refused();
    }

    bool m_refusedClick = false;
};

} // namespace

QString shownLabel(const QWidget *field)
{
    const QWidget *window = field->window();
    for (const QWidget *p = field->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p))
            return {};
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() == field)
            return withoutColon(label->text());
    for (const QFormLayout *form : window->findChildren<QFormLayout *>())
        for (int row = 0; row < form->rowCount(); ++row)
            if (holds(form->itemAt(row, QFormLayout::FieldRole), field))
                if (const QLayoutItem *item = form->itemAt(row, QFormLayout::LabelRole))
                    if (const auto *label = qobject_cast<const QLabel *>(item->widget()))
                        return withoutColon(label->text());
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    // The label before the field on its line.
    const QLabel *before = nullptr;
    const QPoint at = field->mapTo(window, QPoint(0, field->height() / 2));
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        const QRect r(label->mapTo(window, QPoint()), label->size());
        if (label->isVisibleTo(window) && !label->text().trimmed().isEmpty() && r.right() <= at.x() && r.top() <= at.y()
            && r.bottom() >= at.y() && (!before || r.right() > before->mapTo(window, QPoint(before->width(), 0)).x()))
            before = label;
    }
    return before ? withoutColon(before->text()) : QString();
}

QString fieldLabel(const QWidget *field)
{
    const QString label = shownLabel(field);
    return label.isEmpty() ? QStringLiteral("Wert") : label;
}

void useNumberEntryRules()
{
    static NumberEntryRules *rules = nullptr;
    if (!rules && qApp) {
        rules = new NumberEntryRules(qApp);
        rules->setObjectName(QStringLiteral("numberEntryRules"));
        qApp->installEventFilter(rules);
    }
}
