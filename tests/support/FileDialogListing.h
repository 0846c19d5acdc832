#pragma once

#include "SaveDialog.h"

#include <QAbstractItemModel>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QListView>
#include <QTest>

// The names the program's one file dialog lists for a request once it has read the folder:
// what a user sees under the request's first filter.
inline QStringList filesListed(const SaveFileRequest &request, FileQuestion question)
{
    const std::unique_ptr<QFileDialog> dialog = fileDialogFor(nullptr, request, question);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->show();
    auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
    if (!list)
        return {};
    QStringList names;
    // The folder is read in the background; its listing is whole once it holds as many
    // names twice running.
    int stable = 0;
    for (QDeadlineTimer deadline(5000); !deadline.hasExpired() && stable < 5;) {
        QTest::qWait(20);
        QStringList now;
        const QModelIndex root = list->rootIndex();
        for (int r = 0; r < list->model()->rowCount(root); ++r)
            now << list->model()->index(r, 0, root).data().toString();
        now.sort();
        stable = now == names && !now.isEmpty() ? stable + 1 : 0;
        names = now;
    }
    dialog->hide();
    return names;
}
