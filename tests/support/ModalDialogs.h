#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// Answers the next modal dialog of type D as a user would, once it is shown. A check of the
// answer that fails returns before the dialog is answered: the dialog is then closed, so that
// the test fails instead of waiting in the dialog's event loop.
template <typename D>
void answerDialog(std::function<void(D &)> answer)
{
    QTimer::singleShot(0, [answer] {
        if (auto *d = qobject_cast<D *>(QApplication::activeModalWidget())) {
            const QPointer<QDialog> dialog(d);
            answer(*d);
            if (dialog && dialog->isVisible() && QTest::currentTestFailed())
                dialog->reject();
        }
    });
}

// Runs `command` and hands the modal dialog it opens to `look`, then closes that dialog.
template <typename Dialog>
bool opens(const std::function<void()> &command, const std::function<void(Dialog &)> &look)
{
    bool opened = false;
    // The command may turn the event loop before it opens the dialog (waiting for a read).
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            poll.stop();
            opened = true;
            look(*dialog);
            dialog->reject();
        }
    });
    poll.start(0);
    command();
    return opened;
}
