#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Db;

// The rights a database user needs to work with the program: the schema grants nothing to
// anyone, so a site's own database user (instead of SYSDBA) gets them from `vexa-db grant`.
// Which objects they cover is read from the database's own catalogue, so that every table,
// view, procedure and generator the schema holds is covered.
namespace ProgramRights {

struct Granted
{
    QString user; // as the server knows it: upper case
    int tables = 0;
    int views = 0;
    int procedures = 0;
    int generators = 0;
    // Whether the server's list of users holds the user; nothing when the list cannot be
    // read. Rights given to a name the server does not know wait for a user of that name.
    std::optional<bool> known;
};

// The longest name of a database user the server takes.
constexpr int UserNameMax = 31;

// Why `user` cannot be named in a grant, in the words of the one who typed it; empty for a
// plain name of letters, digits, "_" and "$" of at most UserNameMax characters that is no
// name for all accounts (PUBLIC).
QString userNameRefusal(const QString &user);

// Grants `user` reading and writing every table, reading every view, running every
// procedure and drawing from every generator of the database, in one transaction. Needs a
// connection of the database's owner or an administrator. Throws DbError when the name is
// refused (above, or it names a role of the database) or the server refuses a grant.
Granted grantTo(Db &db, const QString &user);

// The database users that hold the program's rights, known by the right to write the
// program's parameters (SysDaten), which grantTo() gives and nothing but the program needs;
// the owner of the tables and PUBLIC are none of them. Upper case.
QStringList programUsers(Db &db);

struct Readable
{
    QString user; // the user the connection works as
    int tables = 0;
    int views = 0;
};

// Reads a row of every table and view of the database, as a workstation's check that it
// reaches the database and may read what the program reads. Throws DbError at the first
// that the server refuses, or when it is not reached.
Readable readEverything(Db &db);

// What a user reads when the server refuses `privilege` (SELECT, INSERT, ...) on the object
// of the kind `objectType` (TABLE, VIEW, ...) named `object`: who lacks which right, and the
// command that gives it.
QString missingText(const QString &user, const QString &privilege, const QString &objectType, const QString &object,
                    const QString &designation);

// The command that gives `user` the program's rights on the database `designation`.
QString grantCommand(const QString &designation, const QString &user);

} // namespace ProgramRights
