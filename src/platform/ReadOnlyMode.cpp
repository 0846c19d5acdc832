#include "ReadOnlyMode.h"

#include "VarGlobal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>

namespace {

const char *const ModuleProperty = "vexaModule";
const char *const AlsoWritesProperty = "vexaAlsoWrites";
const char *const WritesProperty = "vexaWrites";
const char *const OptOutProperty = "vexaReadOnlyOptOut";
const char *const LockedProperty = "vexaLocked";
const char *const AppliedProperty = "vexaReadOnlyApplied";
const char *const MarkedProperty = "vexaReadOnlyMarked";
const QString ReadOnlyMark = QStringLiteral(" (RO)");

bool editRight(int module)
{
    return module < 1 || module > ModuleCount || MenTab[module].MenRw;
}

// A caption that says it saves ("Sichern und beenden", "Daten sichern", "Speichern"), not
// that it leaves without ("Beenden ohne sichern").
bool saysSave(QString caption)
{
    static const QRegularExpression save(QStringLiteral("(^|[ /])(sichern|speichern)"),
                                         QRegularExpression::CaseInsensitiveOption);
    caption.remove(u'&');
    return save.match(caption).hasMatch() && !caption.contains(QLatin1String("ohne"), Qt::CaseInsensitive);
}

bool savesOrWrites(const QAbstractButton *button)
{
    if (button->property(WritesProperty).toBool() || saysSave(button->text()))
        return true;
    if (const auto *box = qobject_cast<const QDialogButtonBox *>(button->parentWidget())) {
        const QDialogButtonBox::StandardButton kind = box->standardButton(const_cast<QAbstractButton *>(button));
        return kind == QDialogButtonBox::Save || kind == QDialogButtonBox::Apply || kind == QDialogButtonBox::SaveAll;
    }
    return false;
}

bool savesOrWrites(const QAction *action)
{
    return !action->isSeparator() && !action->menu()
        && (action->property(WritesProperty).toBool() || saysSave(action->text()));
}

// The buttons and actions of the window itself, not those of a window inside it.
QList<QAbstractButton *> buttonsOf(QWidget *window)
{
    QList<QAbstractButton *> own;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->window() == window)
            own << b;
    return own;
}

QList<QAction *> actionsOf(QWidget *window)
{
    QList<QAction *> own;
    for (QAction *a : window->findChildren<QAction *>()) {
        const auto *holder = qobject_cast<const QWidget *>(a->parent());
        if (!holder || holder->window() == window)
            own << a;
    }
    return own;
}

// Whether the window saves a form: a button or an action says so.
bool savesForm(QWidget *window)
{
    for (QAbstractButton *b : buttonsOf(window))
        if (saysSave(b->text()))
            return true;
    for (QAction *a : actionsOf(window))
        if (!a->isSeparator() && !a->menu() && saysSave(a->text()))
            return true;
    return false;
}

// Makes one data control take no input; true when `w` is one: a field, spin box or text is
// read-only, a check box, option button or choice list disabled.
bool lockControl(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setReadOnly(true);
    else if (auto *text = qobject_cast<QTextEdit *>(w))
        text->setReadOnly(true);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        plain->setReadOnly(true);
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        spin->setReadOnly(true);
    else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w) || qobject_cast<QComboBox *>(w))
        w->setEnabled(false);
    else
        return false;
    return true;
}

// Locks the data controls of a dialog and keeps them locked when the dialog's own code, as it
// loads its record after showing, makes them editable again.
void lockControlsForGood(QWidget *dialog)
{
    for (QWidget *w : dialog->findChildren<QWidget *>())
        if (auto *view = qobject_cast<QAbstractItemView *>(w))
            view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        else if (lockControl(w))
            w->setProperty(LockedProperty, true);
}

void markCaption(QWidget *window)
{
    if (!window->windowTitle().endsWith(ReadOnlyMark))
        window->setWindowTitle(window->windowTitle() + ReadOnlyMark);
}

// Qt's own choosers and boxes save files or answers, never data of the site.
bool optedOut(const QWidget *w)
{
    return w->property(OptOutProperty).toBool() || qobject_cast<const QFileDialog *>(w)
        || qobject_cast<const QColorDialog *>(w) || qobject_cast<const QFontDialog *>(w)
        || qobject_cast<const QMessageBox *>(w) || qobject_cast<const QProgressDialog *>(w);
}

// Applies the rule to every dialog as it shows, and keeps what it locked locked when the
// dialog's own code enables it again (after loading a record, on a selection).
class Locks : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (dialog && dialog->isWindow() && !optedOut(dialog) && !dialog->property(AppliedProperty).toBool()
                && !ReadOnlyMode::mayWrite(dialog)) {
                dialog->setProperty(AppliedProperty, true);
                const bool form = savesForm(dialog);
                if (form)
                    lockControlsForGood(dialog);
                if (ReadOnlyMode::lockCommands(dialog) || form) {
                    dialog->setProperty(MarkedProperty, true);
                    markCaption(dialog);
                }
            }
        } else if (event->type() == QEvent::WindowTitleChange) {
            // A dialog that names what it shows in its caption, once loaded, stays marked.
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->property(MarkedProperty).toBool())
                markCaption(w);
        } else if (event->type() == QEvent::EnabledChange) {
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->isEnabled() && w->property(LockedProperty).toBool())
                w->setEnabled(false);
        } else if (event->type() == QEvent::ReadOnlyChange) {
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->property(LockedProperty).toBool())
                lockControl(w);
        } else if (event->type() == QEvent::ActionChanged) {
            if (auto *action = static_cast<QActionEvent *>(event)->action();
                action && action->isEnabled() && action->property(LockedProperty).toBool())
                action->setEnabled(false);
        }
        return false;
    }
};

} // namespace

namespace ReadOnlyMode {

void setModule(QWidget *window, int module)
{
    window->setProperty(ModuleProperty, module);
}

void alsoWrites(QWidget *window, int module)
{
    QVariantList modules = window->property(AlsoWritesProperty).toList();
    modules << module;
    window->setProperty(AlsoWritesProperty, modules);
}

void writes(QObject *actionOrButton)
{
    actionOrButton->setProperty(WritesProperty, true);
}

void optOut(QWidget *dialog)
{
    dialog->setProperty(OptOutProperty, true);
}

bool mayWrite(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (!editRight(w->property(ModuleProperty).toInt()))
            return false;
        for (const QVariant &m : w->property(AlsoWritesProperty).toList())
            if (!editRight(m.toInt()))
                return false;
    }
    return true;
}

void lockControls(QWidget *scope)
{
    for (QWidget *w : scope->findChildren<QWidget *>())
        if (auto *view = qobject_cast<QAbstractItemView *>(w))
            view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        else
            lockControl(w);
}

bool lockCommands(QWidget *window)
{
    bool locked = false;
    for (QAbstractButton *b : buttonsOf(window))
        if (savesOrWrites(b)) {
            b->setProperty(LockedProperty, true);
            b->setEnabled(false);
            locked = true;
        }
    for (QAction *a : actionsOf(window))
        if (savesOrWrites(a)) {
            a->setProperty(LockedProperty, true);
            a->setEnabled(false);
            locked = true;
        }
    return locked;
}

} // namespace ReadOnlyMode

void useReadOnlyMode()
{
    static Locks *locks = [] {
        auto *l = new Locks(qApp);
        qApp->installEventFilter(l);
        return l;
    }();
    Q_UNUSED(locks)
}
