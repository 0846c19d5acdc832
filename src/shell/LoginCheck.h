#pragma once

#include <QString>

#include <optional>

class Db;

// One row of BenDaten as the login needs it.
struct BenRecord
{
    int benId = -1;
    int segId = -1;
    QString perNr;
    QString name;
    QString passwort; // as stored: a hash, or clear text from a database of elsewhere
};

// The rules that decide a login and a change of password. Users are looked up in
// BenDaten only: no password outside that table lets anybody in. The built-in administrator
// (user 1) logs in only by his name and the password the site set for him; the other ways
// of finding a user pass him by.
class LoginCheck
{
public:
    explicit LoginCheck(Db &db) : m_db(db) {}

    // The administrator when his name and password are typed, else the first user in name
    // order whose name and password equal the typed ones, both compared without regard to
    // letter case. A password still stored in clear text is replaced by its hash.
    std::optional<BenRecord> login(const QString &name, const QString &passwort);
    // The first user in name order whose name equals exactly (the operating-system login).
    std::optional<BenRecord> byName(const QString &name) const;
    std::optional<BenRecord> byId(int benId) const;

    enum class Change { Changed, WrongOldPassword, ConfirmationDiffers, SaveFailed };
    // Sets the password of the user found by name and old password. The confirmation must
    // equal the new password exactly. SaveFailed also when another workstation changed the
    // password in between. On success *user holds the user's row.
    Change changePassword(const QString &name, const QString &oldPasswort, const QString &newPasswort,
                          const QString &confirmation, BenRecord *user = nullptr);

    // Whether the dialog's buttons are enabled for what has been typed.
    static bool canLogin(const QString &name, const QString &passwort);
    static bool canChange(const QString &name, const QString &passwort);
    static bool canSaveChange(const QString &name, const QString &oldPasswort, const QString &newPasswort,
                              const QString &confirmation);

private:
    Db &m_db;
};
