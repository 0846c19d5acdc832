/*
 * Decides whether a site in login mode still has somebody who can log in and manage users, and
 * guards writes that could end that. keepWayIn locks the administrator's row, reads the state,
 * runs the write and reads the state again, all in one transaction.
 */
#include "SiteLogin.h"

#include "Db.h"
#include "GroupRight.h"
#include "PasswordHash.h"

namespace SiteLogin {

QString administratorName()
{
    return QStringLiteral("Sysadmin");
}

bool isAdministratorName(const QString &name)
{
    return name.compare(administratorName(), Qt::CaseInsensitive) == 0;
}

bool setAdministratorPassword(Db &db, const QString &passwort)
{
    // An update that hits no row makes this false.
    return db.exec(QStringLiteral("update BenDaten set Ben_Passwort = ? where Ben_Id = ?"),
                   {PasswordHash::hash(passwort), AdministratorId})
        == 1;
}

bool loginModeOn(Tx &tx)
{
    const QString value =
        tx.value(QStringLiteral("select Sys_ParWert from SysDaten where Sys_Id = ?"), {LoginParameter}).toString();
    // A missing or empty parameter counts as off.
    return !value.isEmpty() && value != QLatin1String("0");
}

bool hasWayIn(Tx &tx)
{
    if (!tx.value(QStringLiteral("select Ben_Passwort from BenDaten where Ben_Id = ?"), {AdministratorId})
             .toString()
             .isEmpty())
        return true;
    // The placeholder becomes the module number, so the column read is SEG_MB3. The administrator
    // is left out here because his password alone was decided above.
    const DbRows keepers = tx.rows(QStringLiteral("select b.Ben_Name, b.Ben_Passwort, s.SEG_MB%1 from BenDaten b "
                                                  "join SegDaten s on s.Seg_Id = b.Ben_SegId where b.Ben_Id > ?")
                                       .arg(UsersModule),
                                   {AdministratorId});
    for (const DbRow &r : keepers)
        if (!r.at(0).toString().isEmpty() && !r.at(1).toString().isEmpty() && rightGranted(r.at(2)))
            return true;
    return false;
}

QString noWayIn()
{
    return QStringLiteral("der Administrator %1 hat kein Kennwort, und kein Benutzer mit Kennwort gehört zu einer "
                          "Gruppe mit dem Schreibrecht (Read/Write) für \"Benutzer / Gruppen\"")
        .arg(administratorName());
}

void lockGate(Tx &tx)
{
    tx.rows(QStringLiteral("select Ben_Id from BenDaten where Ben_Id = ? with lock"), {AdministratorId});
}

void keepWayIn(Tx &tx, const std::function<void()> &write)
{
    // The lock must come before the reads below; taken later, another transaction could change the
    // way in between the check and the write.
    lockGate(tx);
    // Holds the state before the write: with login mode off, or with no way in to lose, the write
    // goes through unchecked.
    const bool guarded = loginModeOn(tx) && hasWayIn(tx);
    write();
    // Read in the same transaction, so it sees what write just did. The write has already run when
    // this throws, so the caller must not commit.
    if (guarded && !hasWayIn(tx))
        throw DbError(QStringLiteral("Der Login-Modus ist eingeschaltet, und nach dieser Änderung könnte sich niemand "
                                     "mehr anmelden, der Benutzer verwalten darf, denn %1.")
                          .arg(noWayIn()));
}

} // namespace SiteLogin
