/*
 * Lets a line edit select its whole text on one later focus entry. An event filter, owned by the
 * edit, waits for that entry, queues the selection and retires; its object name keeps a second
 * call from adding another while one waits.
 */
#include "SelectOnEntry.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

class EntrySelection : public QObject
{
public:
    static constexpr const char *Name = "selectOnNextEntry";

    explicit EntrySelection(QLineEdit *edit) : QObject(edit)
    {
        setObjectName(QLatin1String(Name));
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus coming back from a closed popup or with the window's activation is no entry, so
        // the filter stays armed.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        // The click that gave the focus places the cursor after this event: select once it
        // is handled.
        QTimer::singleShot(0, watched, [edit = QPointer<QLineEdit>(qobject_cast<QLineEdit *>(watched))] {
            if (edit && edit->hasFocus())
                edit->selectAll();
        });
        deleteLater();
        // The object lives on until its deferred deletion, so it stops listening at once.
        watched->removeEventFilter(this);
        return false;
    }
};

} // namespace

void selectOnNextEntry(QLineEdit *edit)
{
    if (edit && !edit->findChild<QObject *>(QLatin1String(EntrySelection::Name), Qt::FindDirectChildrenOnly))
        new EntrySelection(edit);
}
