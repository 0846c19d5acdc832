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
#include <QToolBar>

namespace {

const char *const ModuleProperty = "vexaModule";
const char *const AlsoWritesProperty = "vexaAlsoWrites";
const char *const WritesProperty = "vexaWrites";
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

// The window a menu belongs to: a menu of a menu bar, a submenu or a context menu is a
// window of its own, but its entries are the commands of the window it opens from.
QWidget *ownerWindow(QWidget *w)
{
    while (w && qobject_cast<QMenu *>(w) && w->parentWidget())
        w = w->parentWidget();
    return w && !qobject_cast<QMenu *>(w) ? w->window() : nullptr;
}

QList<QAction *> actionsOf(QWidget *window)
{
    QList<QAction *> own;
    for (QAction *a : window->findChildren<QAction *>()) {
        auto *holder = qobject_cast<QWidget *>(a->parent());
        if (!holder || ownerWindow(holder) == window)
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

// The saving and writing entries of a menu opened from a window whose commands are locked.
void lockMenu(QMenu *menu)
{
    const QWidget *owner = ownerWindow(menu);
    if (!owner || !owner->property(CommandsLockedProperty).toBool())
        return;
    for (QAction *a : menu->actions())
        if (savesOrWrites(a)) {
            a->setProperty(LockedProperty, true);
            a->setEnabled(false);
        }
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
            return false;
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
