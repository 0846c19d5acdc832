#pragma once

#include <QString>

#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

struct SaveFileRequest
{
    QString title;
    QString folder;
    QString fileName;
    // As the system writes it: "Excel Arbeitsmappe|*.xlsx", pairs of name and patterns; one
    // name may list several patterns, parted by ";" or blanks ("Reportvorlagen|*.Rep;*.rep").
    QString filter;
    QString defaultSuffix;
    // False: the caller asks itself before an existing file is replaced.
    bool confirmOverwrite = true;
};

// Asks the user for a file to write, asking before an existing file is replaced. Returns
// the chosen path, or an empty string when the user cancelled.
QString chooseSaveFile(QWidget *parent, const SaveFileRequest &request);

// Tests answer in place of the user; returns the chooser it replaces (empty: the dialog).
using SaveFileChooser = std::function<QString(QWidget *parent, const SaveFileRequest &request)>;
SaveFileChooser setSaveFileChooser(SaveFileChooser chooser);

// A file to read is asked for with the same request; its filter narrows the files offered.
using OpenFileRequest = SaveFileRequest;

// Asks the user for an existing file to read or link (hidden files shown, a link file taken
// as itself). Returns the chosen path, or an empty string when the user cancelled.
QString chooseOpenFile(QWidget *parent, const OpenFileRequest &request);

using OpenFileChooser = std::function<QString(QWidget *parent, const OpenFileRequest &request)>;
OpenFileChooser setOpenFileChooser(OpenFileChooser chooser);

// The one file dialog behind chooseSaveFile and chooseOpenFile, set up for the request but
// not shown: each filter offers every pattern its name lists, so that a folder shows the
// files the filter names. Tests look at what it lists.
enum class FileQuestion { Save, Open };
std::unique_ptr<QFileDialog> fileDialogFor(QWidget *parent, const SaveFileRequest &request, FileQuestion question);
