#include "SaveDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

namespace {

SaveFileChooser &installedChooser()
{
    static SaveFileChooser chooser;
    return chooser;
}

OpenFileChooser &installedOpenChooser()
{
    static OpenFileChooser chooser;
    return chooser;
}

// "Excel|*.xlsx|Excel 2007|*.xlsx" becomes "Excel (*.xlsx);;Excel 2007 (*.xlsx)".
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + " (" + parts[i + 1] + ")";
    return filters.join(";;");
}

// The file dialog for the request, set up by `prepare`; the chosen path, empty when cancelled.
QString askFile(QWidget *parent, const SaveFileRequest &request, const std::function<void(QFileDialog &)> &prepare)
{
    QFileDialog dialog(parent, request.title, request.folder, qtFilter(request.filter));
    prepare(dialog);
    if (!request.fileName.isEmpty())
        dialog.selectFile(QDir(request.folder).filePath(request.fileName));
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // The dialog is gone from the screen before the work on the file begins: the window behind
    // is drawn again where it stood, not left under its picture while an export runs.
    dialog.hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (parent)
        parent->window()->repaint();
    return chosen ? dialog.selectedFiles().first() : QString();
}

} // namespace

QString chooseSaveFile(QWidget *parent, const SaveFileRequest &request)
{
    if (installedChooser())
        return installedChooser()(parent, request);
    return askFile(parent, request, [&](QFileDialog &dialog) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.defaultSuffix);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    });
}

SaveFileChooser setSaveFileChooser(SaveFileChooser chooser)
{
    return std::exchange(installedChooser(), std::move(chooser));
}

QString chooseOpenFile(QWidget *parent, const OpenFileRequest &request)
{
    if (installedOpenChooser())
        return installedOpenChooser()(parent, request);
    return askFile(parent, request, [](QFileDialog &dialog) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontResolveSymlinks);
        dialog.setFilter(dialog.filter() | QDir::Hidden);
    });
}

OpenFileChooser setOpenFileChooser(OpenFileChooser chooser)
{
    return std::exchange(installedOpenChooser(), std::move(chooser));
}
