#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// A command may turn the event loop before it opens its dialog (while it waits for the rest of
// a list), so a test looks for the dialog on every turn of the event loop until it shows,
// instead of once on the next.
template <typename D>
void pollForModalDialog(QTimer &poll, std::function<void(D &)> found)
{
    QObject::connect(&poll, &QTimer::timeout, &poll, [&poll, found = std::move(found)] {
        if (auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget())) {
            poll.stop();
            found(*dialog);
        }
    });
    poll.start(0);
}

// Answers the next modal dialog of type D as a user would, once it is shown. A check of the
// answer that fails returns before the dialog is answered: the dialog is then closed, so that
// the test fails instead of waiting in the dialog's event loop.
// The test looks for the dialog for a few seconds, and never after its test function (or data
// row) ended: a dialog that did not show must not be answered in a later test.
template <typename D>
void answerDialog(std::function<void(D &)> answer)
{
    const auto testCase = [] { return QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag(); };
    const auto stillItsTest = [testCase, started = testCase(), deadline = QDeadlineTimer(10000)] {
        return !deadline.hasExpired() && testCase() == started;
    };
    auto *poll = new QTimer(qApp);
    pollForModalDialog<D>(*poll, [poll, stillItsTest, answer = std::move(answer)](D &d) {
        poll->deleteLater();
        if (!stillItsTest())
            return;
        const QPointer<QDialog> dialog(&d);
        answer(d);
        if (dialog && dialog->isVisible() && QTest::currentTestFailed())
            dialog->reject();
    });
    QObject::connect(poll, &QTimer::timeout, poll, [poll, stillItsTest] {
        if (!stillItsTest()) {
            poll->stop();
            poll->deleteLater();
        }
    });
}

// Runs `command` and hands the modal dialog it opens to `look`, then closes that dialog if
// `look` left it open. Tells whether the command opened such a dialog.
template <typename Dialog>
bool opens(const std::function<void()> &command, const std::function<void(Dialog &)> &look = {})
{
    bool opened = false;
    QTimer poll;
    pollForModalDialog<Dialog>(poll, [&](Dialog &d) {
        opened = true;
        const QPointer<QDialog> dialog(&d);
        if (look)
            look(d);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    command();
    return opened;
}
