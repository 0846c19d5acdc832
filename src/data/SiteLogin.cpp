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
    return db.exec(QStringLiteral("update BenDaten set Ben_Passwort = ? where Ben_Id = ?"),
                   {PasswordHash::hash(passwort), AdministratorId})
        == 1;
}

bool administratorHasPassword(Db &db)
{
    return !db.value(QStringLiteral("select Ben_Passwort from BenDaten where Ben_Id = ?"), {AdministratorId})
                .toString()
                .isEmpty();
}

bool hasWayIn(Db &db)
{
    if (administratorHasPassword(db))
        return true;
    const DbRows keepers = db.rows(QStringLiteral("select b.Ben_Name, b.Ben_Passwort, s.SEG_MB%1 from BenDaten b "
                                                  "join SegDaten s on s.Seg_Id = b.Ben_SegId where b.Ben_Id > ?")
                                       .arg(UsersModule),
                                   {AdministratorId});
    for (const DbRow &r : keepers)
        if (!r.at(0).toString().isEmpty() && !r.at(1).toString().isEmpty() && rightGranted(r.at(2)))
            return true;
    return false;
}

} // namespace SiteLogin
