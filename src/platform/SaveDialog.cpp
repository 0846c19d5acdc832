#include "SaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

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

// "Excel|*.xlsx|Vorlagen|*.Rep;*.rep" becomes "Excel (*.xlsx);;Vorlagen (*.Rep *.rep)": the file
// dialog reads the patterns of a name parted by blanks only, and takes "*.Rep;*.rep" for one
// pattern that no file matches.
QString qtFilter(const QString &filter)
{
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(separators, Qt::SkipEmptyParts);
        filters << parts[i].trimmed() + " (" + patterns.join(u' ') + ")";
    }
    return filters.join(";;");
}

// The chosen path of a dialog built by fileDialogFor, empty when cancelled.
QString askFile(QWidget *parent, const SaveFileRequest &request, FileQuestion question)
{
    const std::unique_ptr<QFileDialog> dialog = fileDialogFor(parent, request, question);
    // Gone from the screen before the work on the file begins, as every dialog the program
    // closes (useDialogDefaults): not left standing over the window while an export runs.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().first();
}

} // namespace

std::unique_ptr<QFileDialog> fileDialogFor(QWidget *parent, const SaveFileRequest &request, FileQuestion question)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.title, request.folder, qtFilter(request.filter));
    if (question == FileQuestion::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(request.defaultSuffix);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setOption(QFileDialog::DontResolveSymlinks);
        dialog->setFilter(dialog->filter() | QDir::Hidden);
    }
    if (!request.fileName.isEmpty())
        dialog->selectFile(QDir(request.folder).filePath(request.fileName));
    return dialog;
}

QString chooseSaveFile(QWidget *parent, const SaveFileRequest &request)
{
    if (installedChooser())
        return installedChooser()(parent, request);
    return askFile(parent, request, FileQuestion::Save);
}

SaveFileChooser setSaveFileChooser(SaveFileChooser chooser)
{
    return std::exchange(installedChooser(), std::move(chooser));
}

QString chooseOpenFile(QWidget *parent, const OpenFileRequest &request)
{
    if (installedOpenChooser())
        return installedOpenChooser()(parent, request);
    return askFile(parent, request, FileQuestion::Open);
}

OpenFileChooser setOpenFileChooser(OpenFileChooser chooser)
{
    return std::exchange(installedOpenChooser(), std::move(chooser));
}
