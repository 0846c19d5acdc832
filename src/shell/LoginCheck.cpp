#include "LoginCheck.h"

#include "Db.h"
#include "PasswordHash.h"
#include "SiteLogin.h"

#include <functional>

namespace {

const QString SelectUser = QStringLiteral("select Ben_Id, Ben_Name, Ben_Passwort, Ben_SegId, Ben_PerNr from BenDaten ");

BenRecord record(const DbRow &r)
{
    return BenRecord{r["Ben_Id"].toInt(), r["Ben_SegId"].toInt(), r["Ben_PerNr"].toString(),
                     r["Ben_Name"].toString(), r["Ben_Passwort"].toString()};
}

// The server's comparison also ignores trailing blanks: the rows it finds are checked here.
QList<BenRecord> users(Db &db, const QString &where, const QVariantList &params,
                       const std::function<bool(const BenRecord &)> &matches)
{
    QList<BenRecord> found;
    for (const DbRow &r : db.rows(SelectUser + where, params)) {
        BenRecord user = record(r);
        if (matches(user))
            found << user;
    }
    return found;
}

std::optional<BenRecord> firstUser(Db &db, const QString &where, const QVariantList &params,
                                   const std::function<bool(const BenRecord &)> &matches)
{
    const QList<BenRecord> found = users(db, where, params, matches);
    return found.isEmpty() ? std::nullopt : std::optional<BenRecord>(found.first());
}

// The users who carry the typed name, in any letter case, in name order. The built-in
// administrator is no user by name: he logs in by his own rule alone.
QList<BenRecord> usersNamed(Db &db, const QString &name)
{
    if (name.isEmpty())
        return {};
    return users(db, QStringLiteral("where Ben_Name collate UNICODE_CI = ? and Ben_Id > ? order by Ben_Name"),
                 {name, SiteLogin::AdministratorId},
                 [&](const BenRecord &u) { return u.name.compare(name, Qt::CaseInsensitive) == 0; });
}

// The administrator when his name is typed: user 1 in group 1 without a personnel number,
// whatever group and number his row holds.
QList<BenRecord> administratorNamed(Db &db, const QString &name)
{
    if (!SiteLogin::isAdministratorName(name))
        return {};
    QList<BenRecord> admin =
        users(db, QStringLiteral("where Ben_Id = ?"), {SiteLogin::AdministratorId}, [](const BenRecord &) { return true; });
    for (BenRecord &u : admin) {
        u.segId = SiteLogin::AdministratorGroup;
        u.perNr.clear();
    }
    return admin;
}

// The first of the candidates whose password is the typed one. A refusal takes the time of
// a password compared, whether the name is there or not: with no candidate, or no password
// typed, the password is compared with nothing.
std::optional<BenRecord> withPassword(const QList<BenRecord> &candidates, const QString &passwort)
{
    if (candidates.isEmpty() || passwort.isEmpty()) {
        PasswordHash::matchesNothing(passwort);
        return std::nullopt;
    }
    for (const BenRecord &u : candidates)
        if (PasswordHash::matches(u.passwort, passwort))
            return u;
    return std::nullopt;
}

} // namespace

std::optional<BenRecord> LoginCheck::login(const QString &name, const QString &passwort)
{
    std::optional<BenRecord> user =
        withPassword(administratorNamed(m_db, name) + usersNamed(m_db, name), passwort);
    if (user && !PasswordHash::isHash(user->passwort)) {
        // Clear text from a database of elsewhere: from now on only its hash is kept. Should
        // the update fail, the login stands and the next one tries again.
        const QString hashed = PasswordHash::hash(passwort);
        try {
            m_db.exec(QStringLiteral("update BenDaten set Ben_Passwort = ? where Ben_Id = ? and Ben_Passwort = ?"),
                      {hashed, user->benId, user->passwort});
            user->passwort = hashed;
        } catch (const DbError &) {
        }
    }
    return user;
}

std::optional<BenRecord> LoginCheck::byName(const QString &name) const
{
    return firstUser(m_db, QStringLiteral("where Ben_Name = ? and Ben_Id > ? order by Ben_Name"),
                     {name, SiteLogin::AdministratorId}, [&](const BenRecord &u) { return u.name == name; });
}

std::optional<BenRecord> LoginCheck::byId(int benId) const
{
    return firstUser(m_db, QStringLiteral("where Ben_Id = ?"), {benId}, [](const BenRecord &) { return true; });
}

LoginCheck::Change LoginCheck::changePassword(const QString &name, const QString &oldPasswort,
                                              const QString &newPasswort, const QString &confirmation,
                                              BenRecord *user)
{
    const std::optional<BenRecord> found = withPassword(usersNamed(m_db, name), oldPasswort);
    if (!found)
        return Change::WrongOldPassword;
    if (newPasswort != confirmation)
        return Change::ConfirmationDiffers;
    const QString hashed = PasswordHash::hash(newPasswort);
    try {
        // The stored password in the condition refuses a change that another workstation
        // made since the row was read.
        const qint64 changed = m_db.transaction([&](Tx &tx) {
            return tx.exec(QStringLiteral("update BenDaten set Ben_Passwort = ? where Ben_Id = ? and Ben_Passwort = ?"),
                           {hashed, found->benId, found->passwort});
        });
        if (changed != 1)
            return Change::SaveFailed;
    } catch (const DbError &) {
        return Change::SaveFailed;
    }
    if (user) {
        *user = *found;
        user->passwort = hashed;
    }
    return Change::Changed;
}

bool LoginCheck::canLogin(const QString &name, const QString &passwort)
{
    return !name.isEmpty() && !passwort.isEmpty();
}

bool LoginCheck::canChange(const QString &name, const QString &passwort)
{
    // The administrator's names ("Sysadmin" and every part of it) keep their password.
    return canLogin(name, passwort) && !QStringLiteral("Sysadmin").contains(name);
}

bool LoginCheck::canSaveChange(const QString &name, const QString &oldPasswort, const QString &newPasswort,
                               const QString &confirmation)
{
    return canLogin(name, oldPasswort) && !newPasswort.isEmpty() && !confirmation.isEmpty();
}
