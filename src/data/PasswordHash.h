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
// Whether the typed password is the one stored, without regard to letter case. Takes the
// time of one key derivation whatever is stored (a hash, clear text, nothing), so that a
// refused login does not tell by its time what was stored.
bool matches(const QString &stored, const QString &passwort);
// Takes the time of matches() and matches nothing: a login name that is not there is
// refused after the same time as a wrong password.
bool matchesNothing(const QString &passwort);
} // namespace PasswordHash
