/*
 * Gives the program's dialogs common rules for the Return key, the first focus, their place on
 * screen and proposed rows, through one event filter on the application. When a dialog is shown,
 * arrangeDialogButtons picks its default button by dialogButtonRole and focusBeforeShow its first
 * field; the same filter handles Return on a button and the hiding of a dialog. useDialogDefaults
 * installs it and needs the application object to exist.
 */
#include "DialogDefaults.h"

#include "ProposedRows.h"
#include "ScreenPlacement.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace {

constexpr const char *OnlyByButton = "vexaBookOnlyByButton";

// Brings a label to the form the lists below are compared with: "&Speichern" becomes "speichern".
QString caption(const QAbstractButton *button)
{
    return button->text().remove(u'&').simplified().toLower();
}

bool savesOrConfirms(const QString &text)
{
    static const QStringList confirm{QStringLiteral("ok"), QStringLiteral("übernehmen"),
                                     QStringLiteral("vorlage übernehmen"), QStringLiteral("vorlage überschreiben"),
                                     QStringLiteral("suchen"), QStringLiteral("suche starten")};
    return confirm.contains(text) || text.startsWith(QLatin1String("speichern"))
        || text.startsWith(QLatin1String("sichern")) || text == QLatin1String("beenden / sichern");
}

bool leavesWithoutSaving(const QString &text)
{
    static const QStringList cancel{QStringLiteral("abbrechen"), QStringLiteral("beenden"),
                                    QStringLiteral("beenden ohne sichern"), QStringLiteral("schliessen"),
                                    QStringLiteral("schließen"), QStringLiteral("cancel")};
    // Compared whole, so "beenden / sichern" is not taken for "beenden" and still counts as a
    // saving button.
    return cancel.contains(text);
}

// findChildren also reaches into other windows parented to the dialog; comparing window() leaves
// their buttons out.
QList<QPushButton *> buttonsOf(QDialog *dialog)
{
    QList<QPushButton *> own;
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->window() == dialog)
            own << b;
    return own;
}

bool isField(const QWidget *w)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return !spin->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return !text->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(w))
        return !text->isReadOnly();
    return qobject_cast<const QComboBox *>(w) != nullptr;
}

// Visibility is asked relative to the dialog, so it does not matter whether the dialog itself is
// on screen yet. A widget that takes the focus by click alone does not count.
bool takesKeys(const QWidget *w, const QDialog *dialog)
{
    return w->window() == dialog && w->isVisibleTo(dialog) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// The dialog that shows the rows the program proposed for a new record is where the user
// creates it: cancelled, the creation leaves nothing of the proposal behind.
void withdrawWhenCancelled(QDialog *dialog, const QList<ProposedRow> &proposed)
{
    if (proposed.isEmpty())
        return;
    // The connection holds its own copy of the rows and ends after the first finish, so a dialog
    // shown again does not withdraw them twice.
    QObject::connect(
        dialog, &QDialog::finished, dialog,
        [proposed](int result) {
            if (result == QDialog::Rejected)
                ProposedRows::withdraw(proposed);
        },
        Qt::SingleShotConnection);
}

// A dialog that the program closes inside a command (its exec ends, the command goes on with
// what was chosen) is gone from the screen before the command's work: the windows behind draw
// the place where it stood at once, not only when the command has ended.
void drawWhereItStood(const QDialog *dialog)
{
    if (QCoreApplication::closingDown() || !dialog->isModal())
        return;
    const QRect stood = dialog->frameGeometry();
    for (QWidget *behind : QApplication::topLevelWidgets()) {
        if (behind == dialog || !behind->isVisible() || behind->windowType() == Qt::Popup)
            continue;
        // Worked out in screen coordinates, then mapped into the window. repaint draws at once,
        // where update would wait for the event loop.
        const QRect uncovered = stood.intersected(behind->frameGeometry());
        if (!uncovered.isEmpty())
            behind->repaint(QRect(behind->mapFromGlobal(uncovered.topLeft()), uncovered.size()));
    }
}

// Sees the events of the whole application. It returns true only for a Return it has turned into a
// click; other events go on to their receivers.
class DialogDefaults : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QDialog *>(watched)) {
                arrangeDialogButtons(dialog);
                focusBeforeShow(dialog);
                if (dialog->isWindow()) {
                    withdrawWhenCancelled(dialog, ProposedRows::takePending());
                    keepOnScreen(dialog);
                    // Once shown, with the frame the window system drew and wherever the
                    // dialog's own code put it meanwhile.
                    QTimer::singleShot(0, dialog, [dialog] {
                        if (dialog->isVisible())
                            keepOnScreen(dialog);
                    });
                }
            }
        } else if (event->type() == QEvent::Hide) {
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow())
                drawWhereItStood(dialog);
        } else if (event->type() == QEvent::KeyPress) {
            // Without auto-default a focused button would pass Return on to the dialog's
            // default; the user meant the button he stands on.
            const auto *key = static_cast<QKeyEvent *>(event);
            auto *button = qobject_cast<QPushButton *>(watched);
            if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && key->modifiers() == Qt::NoModifier && !button->autoDefault() && !button->isDefault()
                && qobject_cast<QDialog *>(button->window()) && button->isEnabled()) {
                button->click();
                return true;
            }
        }
        return false;
    }
};

} // namespace

DialogButtonRole dialogButtonRole(const QAbstractButton *button)
{
    if (const auto *box = qobject_cast<const QDialogButtonBox *>(button->parentWidget())) {
        // In a button box the box's role decides and the label is not read. The const_cast only
        // meets the signature of buttonRole.
        switch (box->buttonRole(const_cast<QAbstractButton *>(button))) {
        case QDialogButtonBox::AcceptRole:
        case QDialogButtonBox::ApplyRole:
            return DialogButtonRole::Save;
        case QDialogButtonBox::RejectRole:
            return DialogButtonRole::Cancel;
        default:
            return DialogButtonRole::Other;
        }
    }
    const QString text = caption(button);
    if (leavesWithoutSaving(text))
        return DialogButtonRole::Cancel;
    return savesOrConfirms(text) ? DialogButtonRole::Save : DialogButtonRole::Other;
}

// Read by arrangeDialogButtons when the dialog is shown, so it has to be set before that. Return
// in a field then presses no button of the dialog, while a focused button still answers to it
// through the filter.
void bookOnlyByButton(QDialog *dialog)
{
    dialog->setProperty(OnlyByButton, true);
}

void arrangeDialogButtons(QDialog *dialog)
{
    const QList<QPushButton *> buttons = buttonsOf(dialog);
    if (dialog->property(OnlyByButton).toBool()) {
        for (QPushButton *b : buttons) {
            // An auto-default button becomes the default when it gets the focus, so both flags
            // have to go.
            b->setAutoDefault(false);
            b->setDefault(false);
        }
        return;
    }
    QPushButton *chosen = nullptr;
    for (QPushButton *b : buttons) {
        if (dialogButtonRole(b) == DialogButtonRole::Cancel) {
            b->setAutoDefault(false);
            b->setDefault(false);
        } else if (b->isDefault()) {
            chosen = b;
        }
    }
    // A default the dialog set itself stays, unless it is a cancel button; without one, the first
    // save button that is not hidden is taken.
    if (chosen)
        return;
    for (QPushButton *b : buttons)
        if (dialogButtonRole(b) == DialogButtonRole::Save && !b->isHidden()) {
            b->setDefault(true);
            return;
        }
}

void focusBeforeShow(QDialog *dialog)
{
    if (dialog->focusWidget())
        return;
    QWidget *first = nullptr;
    // The focus chain is a ring that comes back to the dialog. An editable field wins over what
    // stands before it: from a read-only line, a button and a combo box the combo box is chosen.
    // Without a field it is the first widget that takes keys.
    for (QWidget *w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain()) {
        if (!takesKeys(w, dialog))
            continue;
        if (isField(w)) {
            first = w;
            break;
        }
        if (!first)
            first = w;
    }
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

void useDialogDefaults()
{
    static DialogDefaults *rule = nullptr;
    // Called before the application exists, this does nothing and a later call can still install
    // the filter; once installed, further calls change nothing. The application owns the filter as
    // its parent.
    if (!rule && qApp) {
        rule = new DialogDefaults(qApp);
        qApp->installEventFilter(rule);
    }
}
