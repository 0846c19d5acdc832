#pragma once

#include <QString>

#include <optional>

class Db;

// The request file through which another program on this workstation asks to be shown an
// equipment item: its MSR address as the first line. The file is emptied once read.
class RemoteRequest
{
public:
    explicit RemoteRequest(QString fileName) : m_fileName(std::move(fileName)) {}
    // "KomFil.Txt" in the per-user settings folder.
    static QString defaultFileName();

    // The first line of the file, which is then emptied; nullopt when the file is missing,
    // unreadable or holds no line.
    std::optional<QString> take() const;

    // The item with that MSR address; nullopt when none has it.
    static std::optional<int> itemOf(Db &db, const QString &benAdr);

private:
    QString m_fileName;
};
