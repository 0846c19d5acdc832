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
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QToolBar>

namespace {

const char *const ModuleProperty = "vexaModule";
const char *const AlsoWritesProperty = "vexaAlsoWrites";
const char *const WritesProperty = "vexaWrites";
const char *const ReadsProperty = "vexaReads";
const char *const OptOutProperty = "vexaReadOnlyOptOut";
const char *const LockedProperty = "vexaLocked";
const char *const AppliedProperty = "vexaReadOnlyApplied";
const char *const MarkedProperty = "vexaReadOnlyMarked";
const char *const FormLockedProperty = "vexaFormLocked";
const char *const CommandsLockedProperty = "vexaCommandsLocked";
const char *const ViewChoiceProperty = "vexaViewChoice";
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

// The window whose commands those of `w` are: the nearest one up from it whose commands the
// rule locked (a module window inside the main window's work area), else its window. A menu of
// a menu bar, a submenu or a context menu is a window of its own, but its entries are the
// commands of the window it opens from.
QWidget *commandScope(QWidget *w)
{
    while (w && qobject_cast<QMenu *>(w) && w->parentWidget())
        w = w->parentWidget();
    if (!w || qobject_cast<QMenu *>(w))
        return nullptr;
    for (; w; w = w->parentWidget())
        if (w->isWindow() || w->property(CommandsLockedProperty).toBool())
            return w;
    return nullptr;
}

// The widget an action stands in: its parent, or the first widget that shows it.
QWidget *holderOf(const QAction *action)
{
    if (auto *parent = qobject_cast<QWidget *>(action->parent()))
        return parent;
    for (QObject *place : action->associatedObjects())
        if (auto *w = qobject_cast<QWidget *>(place))
            return w;
    return nullptr;
}

// Whether a command writes: as it declares; a dialog's own command that declares nothing is
// its save command when it says so.
bool writesData(const QObject *command, const QString &caption, const QWidget *scope)
{
    if (command->property(WritesProperty).toBool())
        return true;
    if (command->property(ReadsProperty).toBool() || !qobject_cast<const QDialog *>(scope))
        return false;
    return saysSave(caption);
}

bool writesData(QAbstractButton *button, const QWidget *scope)
{
    if (writesData(button, button->text(), scope))
        return true;
    if (const auto *box = qobject_cast<const QDialogButtonBox *>(button->parentWidget())) {
        const QDialogButtonBox::StandardButton kind = box->standardButton(button);
        return kind == QDialogButtonBox::Save || kind == QDialogButtonBox::Apply || kind == QDialogButtonBox::SaveAll;
    }
    return false;
}

bool writesData(const QAction *action, const QWidget *scope)
{
    return !action->isSeparator() && !action->menu() && writesData(action, action->text(), scope);
}

// The buttons and actions of the window itself, not those of a window inside it.
QList<QAbstractButton *> buttonsOf(QWidget *window)
{
    QList<QAbstractButton *> own;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (commandScope(b) == window)
            own << b;
    return own;
}

QList<QAction *> actionsOf(QWidget *window)
{
    QList<QAction *> own;
    for (QAction *a : window->findChildren<QAction *>()) {
        QWidget *holder = holderOf(a);
        if (!holder || commandScope(holder) == window)
            own << a;
    }
    return own;
}

// Whether the window saves a form: a button or an action says so.
bool savesForm(QWidget *window)
{
    for (QAbstractButton *b : buttonsOf(window))
        if (!b->property(ReadsProperty).toBool() && saysSave(b->text()))
            return true;
    for (QAction *a : actionsOf(window))
        if (!a->isSeparator() && !a->menu() && !a->property(ReadsProperty).toBool() && saysSave(a->text()))
            return true;
    return false;
}

// A choice of what the window shows, or a part of one (the field of an editable choice list):
// marked as one, or standing in a tool bar, where windows offer period, year, department,
// cost centre, supplier and filter; their data fields stand on their pages.
bool isViewChoice(const QWidget *w, const QWidget *scope)
{
    for (; w && w != scope; w = w->parentWidget())
        if (w->property(ViewChoiceProperty).toBool() || qobject_cast<const QToolBar *>(w))
            return true;
    return false;
}

// Whether a field, spin box or text takes no input already. Qt announces a change of
// read-only to several kinds (texts, spin boxes) even when the call changes nothing, so the
// rule acts only on one that takes input, or it would answer its own announcement forever.
bool takesNoInput(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->isReadOnly();
    if (auto *text = qobject_cast<QTextEdit *>(w))
        return text->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        return plain->isReadOnly();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        return spin->isReadOnly();
    return !w->isEnabled();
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
void lockForGood(QWidget *w, QWidget *dialog)
{
    if (isViewChoice(w, dialog))
        return;
    if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setProperty(LockedProperty, true);
    } else if (lockControl(w)) {
        w->setProperty(LockedProperty, true);
    }
}

void lockControlsForGood(QWidget *dialog)
{
    dialog->setProperty(FormLockedProperty, true);
    for (QWidget *w : dialog->findChildren<QWidget *>())
        lockForGood(w, dialog);
}

// The list or grid whose editing a click or key on `w` would start.
QAbstractItemView *lockedViewOf(QWidget *w)
{
    auto *view = qobject_cast<QAbstractItemView *>(w);
    if (!view && w)
        view = qobject_cast<QAbstractItemView *>(w->parentWidget());
    return view && (w == view || w == view->viewport()) && view->property(LockedProperty).toBool() ? view : nullptr;
}

// The writing entries of a menu opened from a window whose commands are locked.
void lockMenu(QMenu *menu)
{
    const QWidget *owner = commandScope(menu);
    if (!owner || !owner->property(CommandsLockedProperty).toBool())
        return;
    for (QAction *a : menu->actions())
        if (writesData(a, owner)) {
            a->setProperty(LockedProperty, true);
            a->setEnabled(false);
        }
}

// A key a reading user needs: one that moves, chooses, opens or leaves, copies, selects all,
// finds or prints, and plain typing (a list searches by the first letters; a locked field
// ignores it). A window's own code gives the others (Delete, Insert, Backspace, the function
// keys, Ctrl or Alt with a key) writing jobs; Space ticks a cell of a list, and only clicks a
// button.
bool isViewKey(QKeyCombination combination, const QString &text, const QObject *receiver)
{
    switch (combination.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    case Qt::Key_Space:
        return qobject_cast<const QAbstractButton *>(receiver);
    default:
        break;
    }
    const QKeySequence pressed(combination);
    for (const QKeySequence::StandardKey reading :
         {QKeySequence::Copy, QKeySequence::SelectAll, QKeySequence::Find, QKeySequence::Print})
        if (QKeySequence::keyBindings(reading).contains(pressed))
            return true;
    const Qt::KeyboardModifiers held =
        combination.keyboardModifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return held == Qt::NoModifier && !text.isEmpty() && text.at(0).isPrint();
}

// Whether `w` stands in a window whose commands the rule locked, outside its view choices.
bool inLockedWindow(QWidget *w)
{
    if (!w || qobject_cast<QMenu *>(w))
        return false;
    QWidget *scope = commandScope(w);
    return scope && scope->property(CommandsLockedProperty).toBool() && !isViewChoice(w, scope);
}

// A key pressed in a locked window that is no view key: swallowed before the window's own
// handlers (an event filter of the list, its key handler) see it.
bool swallowsKey(QObject *receiver, const QKeyEvent *key)
{
    return inLockedWindow(qobject_cast<QWidget *>(receiver)) && !isViewKey(key->keyCombination(), key->text(), receiver);
}

// The shortcut of an action (or of a shortcut object) of a locked window that does not declare
// that it reads: its key is a command like any other.
bool swallowsShortcut(QObject *receiver, const QShortcutEvent *shortcut)
{
    QWidget *holder = nullptr;
    if (auto *action = qobject_cast<QAction *>(receiver)) {
        if (action->property(ReadsProperty).toBool())
            return false;
        holder = holderOf(action);
    } else if (auto *object = qobject_cast<QShortcut *>(receiver)) {
        holder = qobject_cast<QWidget *>(object->parent());
    }
    // An entry of a menu acts for the window the menu opens from.
    while (qobject_cast<QMenu *>(holder) && holder->parentWidget())
        holder = holder->parentWidget();
    if (!inLockedWindow(holder) || shortcut->key().isEmpty())
        return false;
    const QKeyCombination first = shortcut->key()[0];
    const bool typed = first.key() < Qt::Key_Escape && !(first.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier));
    return !isViewKey(first, typed ? QString(QChar(first.key())) : QString(), receiver);
}

void markCaption(QWidget *window)
{
    if (!window->windowTitle().endsWith(ReadOnlyMark))
        window->setWindowTitle(window->windowTitle() + ReadOnlyMark);
}

// Qt's own choosers and boxes save files or answers, never data of the site.
bool ruleLeavesAlone(const QWidget *w)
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
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::FocusIn:
            // The dialog's code may have given a locked list its editing back.
            if (QAbstractItemView *view = lockedViewOf(qobject_cast<QWidget *>(watched)))
                view->setEditTriggers(QAbstractItemView::NoEditTriggers);
            return event->type() == QEvent::KeyPress && swallowsKey(watched, static_cast<QKeyEvent *>(event));
        case QEvent::Shortcut:
            return swallowsShortcut(watched, static_cast<QShortcutEvent *>(event));
        case QEvent::Polish:
            // A control the dialog builds after it showed (a page, a cell's editor).
            if (auto *w = qobject_cast<QWidget *>(watched); w && !w->isWindow()
                && w->window()->property(FormLockedProperty).toBool() && !w->property(LockedProperty).toBool())
                lockForGood(w, w->window());
            return false;
        default:
            break;
        }
        if (auto *menu = qobject_cast<QMenu *>(watched); menu && event->type() == QEvent::Show) {
            lockMenu(menu);
        } else if (event->type() == QEvent::Show) {
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (dialog && dialog->isWindow() && !ruleLeavesAlone(dialog) && !dialog->property(AppliedProperty).toBool()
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
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->property(LockedProperty).toBool() && !takesNoInput(w))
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

void reads(QObject *actionOrButton)
{
    actionOrButton->setProperty(ReadsProperty, true);
}

void commandRole(QObject *actionOrButton, Command icon)
{
    if (icon == Command::New || icon == Command::Save || icon == Command::Delete || icon == Command::Undo)
        writes(actionOrButton);
    else if (icon == Command::Print || icon == Command::SavePdf || icon == Command::Export)
        reads(actionOrButton);
}

void optOut(QWidget *dialog)
{
    dialog->setProperty(OptOutProperty, true);
}

bool mayWrite(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(OptOutProperty).toBool())
            continue;
        if (!editRight(w->property(ModuleProperty).toInt()))
            return false;
        for (const QVariant &m : w->property(AlsoWritesProperty).toList())
            if (!editRight(m.toInt()))
                return false;
    }
    return true;
}

void viewChoice(QWidget *control)
{
    control->setProperty(ViewChoiceProperty, true);
}

bool optedOut(const QWidget *window)
{
    return window->property(OptOutProperty).toBool();
}

void markReadOnly(QWidget *window)
{
    window->setProperty(MarkedProperty, true);
    markCaption(window);
}

void lockControls(QWidget *scope)
{
    for (QWidget *w : scope->findChildren<QWidget *>())
        if (isViewChoice(w, scope))
            continue;
        else if (auto *view = qobject_cast<QAbstractItemView *>(w))
            view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        else
            lockControl(w);
}

bool lockCommands(QWidget *window)
{
    window->setProperty(CommandsLockedProperty, true);
    bool locked = false;
    for (QAbstractButton *b : buttonsOf(window))
        if (writesData(b, window)) {
            b->setProperty(LockedProperty, true);
            b->setEnabled(false);
            locked = true;
        }
    for (QAction *a : actionsOf(window))
        if (writesData(a, window)) {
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
