#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Every reader of a file the program opens, fed the bytes of one file. Used by the
// deterministic fuzz test and by the libFuzzer targets alike.
struct FileReader
{
    const char *name; // also the folder of its seed files below the corpus
    // Writes `bytes` where the reader looks for its file below `folder` and reads it.
    void (*feed)(const QString &folder, const QByteArray &bytes);
};

const QList<FileReader> &fileReaders();
const FileReader *fileReader(const QString &name);
