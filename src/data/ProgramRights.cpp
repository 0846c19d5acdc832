#include "ProgramRights.h"

#include "Db.h"

#include <QRegularExpression>

namespace {

// Names from the catalogue are the database's own; quoted, they are taken exactly as stored.
QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

QStringList names(Tx &tx, const QString &sql)
{
    QStringList list;
    for (const DbRow &r : tx.rows(sql))
        list << r.at(0).toString().trimmed();
    return list;
}

// The database's own objects, as its catalogue lists them.
struct Objects
{
    QStringList tables, views, procedures, generators;

    explicit Objects(Tx &tx)
    {
        const QString own = QStringLiteral(" where coalesce(rdb$system_flag, 0) = 0");
        tables = names(tx, "select rdb$relation_name from rdb$relations" + own + " and rdb$view_blr is null");
        views = names(tx, "select rdb$relation_name from rdb$relations" + own + " and rdb$view_blr is not null");
        procedures = names(tx, "select rdb$procedure_name from rdb$procedures" + own);
        generators = names(tx, "select rdb$generator_name from rdb$generators" + own);
    }
};

QString privilegeNoun(const QString &privilege)
{
    const QString p = privilege.trimmed().toUpper();
    if (p == QLatin1String("SELECT"))
        return QStringLiteral("Leserecht");
    if (p == QLatin1String("INSERT") || p == QLatin1String("UPDATE") || p == QLatin1String("DELETE"))
        return QStringLiteral("Schreibrecht");
    if (p == QLatin1String("EXECUTE"))
        return QStringLiteral("Ausführungsrecht");
    if (p == QLatin1String("USAGE"))
        return QStringLiteral("Nutzungsrecht");
    return QStringLiteral("Recht");
}

QString objectWithArticle(const QString &objectType, const QString &object)
{
    const QString t = objectType.trimmed().toUpper();
    if (t == QLatin1String("TABLE"))
        return QStringLiteral("die Tabelle ") + object;
    if (t == QLatin1String("VIEW"))
        return QStringLiteral("die Sicht ") + object;
    if (t == QLatin1String("PROCEDURE"))
        return QStringLiteral("die Prozedur ") + object;
    if (t == QLatin1String("GENERATOR") || t == QLatin1String("SEQUENCE"))
        return QStringLiteral("den Generator ") + object;
    if (t == QLatin1String("FUNCTION"))
        return QStringLiteral("die Funktion ") + object;
    return QStringLiteral("das Objekt ") + object;
}

} // namespace

namespace ProgramRights {

bool validUserName(const QString &user)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return plain.match(user).hasMatch();
}

Granted grantTo(Db &db, const QString &user)
{
    if (!validUserName(user))
        throw DbError(QStringLiteral("\"%1\" ist kein gültiger Name eines Datenbankbenutzers (erlaubt sind "
                                     "Buchstaben, Ziffern, \"_\" und \"$\", zuerst ein Buchstabe).")
                          .arg(user));
    Granted granted;
    granted.user = user.toUpper();
    const QString to = QStringLiteral(" to user ") + granted.user;
    db.transaction([&](Tx &tx) {
        const Objects o(tx);
        for (const QString &t : o.tables)
            tx.exec("grant select, insert, update, delete on table " + quoted(t) + to);
        for (const QString &v : o.views)
            tx.exec("grant select on " + quoted(v) + to);
        for (const QString &p : o.procedures)
            tx.exec("grant execute on procedure " + quoted(p) + to);
        for (const QString &g : o.generators)
            tx.exec("grant usage on sequence " + quoted(g) + to);
        granted.tables = int(o.tables.size());
        granted.views = int(o.views.size());
        granted.procedures = int(o.procedures.size());
        granted.generators = int(o.generators.size());
    });
    return granted;
}

Readable readEverything(Db &db)
{
    Readable readable;
    db.transaction([&](Tx &tx) {
        readable.user = tx.value(QStringLiteral("select current_user from rdb$database")).toString().trimmed();
        const Objects o(tx);
        for (const QString &relation : o.tables + o.views)
            tx.rows("select first 1 * from " + quoted(relation));
        readable.tables = int(o.tables.size());
        readable.views = int(o.views.size());
    });
    return readable;
}

QString grantCommand(const QString &designation, const QString &user)
{
    return QStringLiteral("vexa-db grant ") + designation + u' ' + user;
}

QString missingText(const QString &user, const QString &privilege, const QString &objectType, const QString &object,
                    const QString &designation)
{
    return QStringLiteral("Der Datenbankbenutzer %1 hat kein %2 für %3. Der Administrator der Datenbank gibt ihm die "
                          "Rechte des Programms mit dem Befehl \"%4\".")
        .arg(user, privilegeNoun(privilege), objectWithArticle(objectType, object), grantCommand(designation, user));
}

} // namespace ProgramRights
