#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

// Answers the next modal dialog of type D as a user would, once it is shown.
template <typename D>
void answerDialog(std::function<void(D &)> answer)
{
    QTimer::singleShot(0, [answer] {
        if (auto *d = qobject_cast<D *>(QApplication::activeModalWidget()))
            answer(*d);
    });
}

// Runs `command` and hands the modal dialog it opens to `look`, then closes that dialog.
template <typename Dialog>
bool opens(const std::function<void()> &command, const std::function<void(Dialog &)> &look)
{
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            opened = true;
            look(*dialog);
            dialog->reject();
        }
    });
    command();
    return opened;
}
