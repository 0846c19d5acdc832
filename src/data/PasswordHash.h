#pragma once

#include <QString>

// How a user's password is kept in BenDaten.Ben_Passwort: a salted PBKDF2 hash of the
// case-folded password, so that the password is compared without regard to letter case
// and no workstation ever reads a password. A stored value that is no such hash comes from
// a database of elsewhere and is clear text; it is compared as such until the next login
// replaces it.
namespace PasswordHash {
// A new hash with a salt of its own: "$p5$" + salt + "$" + key, 53 characters.
QString hash(const QString &passwort);
bool isHash(const QString &stored);
// Whether the typed password is the one stored, without regard to letter case.
bool matches(const QString &stored, const QString &passwort);
} // namespace PasswordHash
