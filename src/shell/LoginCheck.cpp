#include "LoginCheck.h"

#include "Db.h"

#include <functional>

namespace {

const QString SelectUsers = QStringLiteral(
    "select Ben_Id, Ben_Name, Ben_Passwort, Ben_SegId, Ben_PerNr from BenDaten order by Ben_Name");

BenRecord record(const DbRow &r)
{
    return BenRecord{r["Ben_Id"].toInt(), r["Ben_SegId"].toInt(), r["Ben_PerNr"].toString(),
                     r["Ben_Name"].toString(), r["Ben_Passwort"].toString()};
}

std::optional<BenRecord> firstUser(Db &db, const QString &sql, const QVariantList &params,
                                   const std::function<bool(const BenRecord &)> &matches)
{
    for (const DbRow &r : db.rows(sql, params)) {
        BenRecord user = record(r);
        if (matches(user))
            return user;
    }
    return std::nullopt;
}

bool sameIgnoringCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<BenRecord> LoginCheck::find(const QString &name, const QString &passwort) const
{
    if (name.isEmpty() || passwort.isEmpty())
        return std::nullopt;
    return firstUser(m_db, SelectUsers, {}, [&](const BenRecord &u) {
        return sameIgnoringCase(u.name, name) && sameIgnoringCase(u.passwort, passwort);
    });
}

std::optional<BenRecord> LoginCheck::byName(const QString &name) const
{
    // Compared here rather than in SQL: the server's equality ignores trailing blanks.
    return firstUser(m_db, SelectUsers, {}, [&](const BenRecord &u) { return u.name == name; });
}

std::optional<BenRecord> LoginCheck::byId(int benId) const
{
    return firstUser(m_db,
                     QStringLiteral("select Ben_Id, Ben_Name, Ben_Passwort, Ben_SegId, Ben_PerNr from BenDaten "
                                    "where Ben_Id = ?"),
                     {benId}, [](const BenRecord &) { return true; });
}

LoginCheck::Change LoginCheck::changePassword(const QString &name, const QString &oldPasswort,
                                              const QString &newPasswort, const QString &confirmation,
                                              BenRecord *user)
{
    const std::optional<BenRecord> found = find(name, oldPasswort);
    if (!found)
        return Change::WrongOldPassword;
    if (newPasswort != confirmation)
        return Change::ConfirmationDiffers;
    try {
        // The stored password in the condition refuses a change that another workstation
        // made since the row was read.
        const qint64 changed = m_db.transaction([&](Tx &tx) {
            return tx.exec(QStringLiteral("update BenDaten set Ben_Passwort = ? where Ben_Id = ? and Ben_Passwort = ?"),
                           {newPasswort, found->benId, found->passwort});
        });
        if (changed != 1)
            return Change::SaveFailed;
    } catch (const DbError &) {
        return Change::SaveFailed;
    }
    if (user) {
        *user = *found;
        user->passwort = newPasswort;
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
