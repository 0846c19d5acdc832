#pragma once

#include <QString>

class Db;

// The built-in administrator, user 1 of group 1, and the ways into a site in login mode.
// The administrator logs in by his name alone, with the password the site set with the
// database tool; he has no personnel number in front of his files.
namespace SiteLogin {

constexpr int AdministratorId = 1;
constexpr int AdministratorGroup = 1;
// The module of users and groups: who may edit it keeps everybody's access.
constexpr int UsersModule = 3;

QString administratorName();
// Compared without regard to letter case, as the login compares every name.
bool isAdministratorName(const QString &name);

// Stores the administrator's password as every password is stored. False when the site has
// no user 1.
bool setAdministratorPassword(Db &db, const QString &passwort);
bool administratorHasPassword(Db &db);

// Whether somebody who may keep users can log in: the administrator with a password, or a
// user with name and password in a group with the edit right of the users module. Login
// mode without one locks everybody out of the windows that would let them in.
bool hasWayIn(Db &db);

} // namespace SiteLogin
