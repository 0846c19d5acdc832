#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A per-user view file: a small text file of lines in the data root's "Profiles" folder,
// named with the user's personnel number in front ("4711WalTree.Ini"). Reading never fails
// loudly: a missing, unreadable or damaged file gives nothing, and the window takes its
// defaults. Writing replaces the file as a whole or leaves the old one.
class ProfileFile
{
public:
    // The file of the current user (AktPerNr) under the current data root (PfadDB).
    explicit ProfileFile(const QString &name);
    ProfileFile(const QString &dataRoot, const QString &perNr, const QString &name);

    QString path() const { return m_path; }
    std::optional<QStringList> read() const;
    bool write(const QStringList &lines) const;

    // The "Profiles" folder of a data root, whatever the case of its name on disk.
    static QString folder(const QString &dataRoot);

private:
    QString m_path;
};
