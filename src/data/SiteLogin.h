#pragma once

#include <QString>

#include <functional>

class Db;
class Tx;

// The built-in administrator, user 1 of group 1, and the ways into a site in login mode.
// The administrator logs in by his name alone, with the password the site set with the
// database tool; he has no personnel number in front of his files.
namespace SiteLogin {

constexpr int AdministratorId = 1;
constexpr int AdministratorGroup = 1;
// The module of users and groups: who may edit it keeps everybody's access.
constexpr int UsersModule = 3;
// The system parameter that switches login mode: on when set to anything but "0".
constexpr int LoginParameter = 200;

QString administratorName();
// Compared without regard to letter case, as the login compares every name.
bool isAdministratorName(const QString &name);

// Stores the administrator's password as every password is stored. False when the site has
// no user 1.
bool setAdministratorPassword(Db &db, const QString &passwort);

bool loginModeOn(Tx &tx);

// Whether somebody who may keep users can log in: the administrator with a password, or a
// user with name and password in a group with the edit right of the users module. Login
// mode without one locks everybody out of the windows that would let them in.
bool hasWayIn(Tx &tx);
// What a site without a way in lacks, in the user's words, to follow "denn".
QString noWayIn();

// The gate of every write that can take the way in away or switch login mode: the
// administrator's row, locked until the transaction ends. Such writes take it first in
// their transaction, so they run one after the other and each reads again what the one
// before committed; no two workstations both take away half of the way in. The other
// writers of users (a password changed at login, the administrator's password set with the
// tool) only ever give a user a password, which takes no way in away.
void lockGate(Tx &tx);

// A write of users or groups (`write`, in tx) under the gate: refused with DbError naming
// what is missing when login mode is on and the site had a way in before the write and
// has none after it. A site that had none may be mended step by step.
void keepWayIn(Tx &tx, const std::function<void()> &write);

} // namespace SiteLogin
