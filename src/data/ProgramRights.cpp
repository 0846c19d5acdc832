/*
 * Gives a database user the program's rights, lists the users who hold them, checks reading over
 * the current connection and words the messages for a missing right. grantTo() and
 * readEverything() both take their objects from the catalogue through Objects, inside the
 * transaction that then works on them. programUsers() recognises a user by one of the rights that
 * grantTo() gives.
 */
#include "ProgramRights.h"

#include "Db.h"

#include <QRegularExpression>

namespace {

// Names from the catalogue are the database's own; quoted, they are taken exactly as stored.
QString quoted(const QString &name)
{
    // A quote inside the name is doubled: a"b becomes "a""b".
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

QStringList names(Tx &tx, const QString &sql)
{
    QStringList list;
    // The catalogue pads names with blanks; quoted() would make them part of the name.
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
        // A missing flag counts as 0, so such an object is taken as the database's own. The text
        // opens the where clause, which the queries for tables and views extend with "and".
        const QString own = QStringLiteral(" where coalesce(rdb$system_flag, 0) = 0");
        // Tables and views share one catalogue relation; only a view has a stored definition in
        // rdb$view_blr.
        tables = names(tx, "select rdb$relation_name from rdb$relations" + own + " and rdb$view_blr is null");
        views = names(tx, "select rdb$relation_name from rdb$relations" + own + " and rdb$view_blr is not null");
        procedures = names(tx, "select rdb$procedure_name from rdb$procedures" + own);
        generators = names(tx, "select rdb$generator_name from rdb$generators" + own);
    }
};

// Inserting, updating and deleting share one word, as grantTo() gives them together. An unknown
// privilege falls back to the plain "Recht".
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

// The article is in the accusative because missingText() puts the result behind "für": "für den
// Generator X".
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

QString userNameRefusal(const QString &user)
{
    // Trimming serves this test only; a name with blanks around it goes on and fails the pattern
    // below.
    if (user.trimmed().isEmpty())
        return QStringLiteral("Der Name des Datenbankbenutzers ist leer.");
    if (user.size() > UserNameMax)
        return QStringLiteral("Der Name des Datenbankbenutzers ist %1 Zeichen lang; möglich sind höchstens %2 Zeichen.")
            .arg(user.size())
            .arg(UserNameMax);
    // The name goes into the grant statements unquoted and cannot be bound there, so only
    // characters of a plain identifier pass.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!plain.match(user).hasMatch())
        return QStringLiteral("\"%1\" ist kein gültiger Name eines Datenbankbenutzers (erlaubt sind "
                              "Buchstaben, Ziffern, \"_\" und \"$\", zuerst ein Buchstabe).")
            .arg(user);
    // PUBLIC fits the pattern, so it needs a test of its own, in any letter case.
    if (user.compare(QLatin1String("PUBLIC"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("PUBLIC ist kein Datenbankbenutzer, sondern steht für jedes Konto des Servers; die "
                              "Rechte des Programms erhält nur ein einzelner Datenbankbenutzer.");
    return {};
}

Granted grantTo(Db &db, const QString &user)
{
    if (const QString refusal = userNameRefusal(user); !refusal.isEmpty())
        throw DbError(refusal);
    Granted granted;
    // The server folds an unquoted name to upper case. The lookups in rdb$roles and sec$users
    // compare with that spelling: "meier" is looked up as "MEIER".
    granted.user = user.toUpper();
    const QString to = QStringLiteral(" to user ") + granted.user;
    db.transaction([&](Tx &tx) {
        // A role given the rights would hand them to everybody the role is granted to.
        if (!tx.rows(QStringLiteral("select 1 from rdb$roles where rdb$role_name = ?"), {granted.user}).isEmpty())
            throw DbError(QStringLiteral("%1 ist eine Rolle der Datenbank, kein Datenbankbenutzer; die Rechte des "
                                         "Programms erhält nur ein einzelner Datenbankbenutzer.")
                              .arg(granted.user));
        // Read in the same transaction as the grants, after the role test, so a refused name costs
        // no catalogue queries.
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
    // Asked outside the granting transaction: a connection that may not read the list of users
    // still keeps its grants.
    try {
        granted.known = !db.rows(QStringLiteral("select 1 from sec$users where sec$user_name = ?"), {granted.user})
                             .isEmpty();
    } catch (const DbError &) {
        // Nothing means "could not be asked" and differs from false, which means the list was read
        // and lacks the name.
        granted.known.reset();
    }
    return granted;
}

QStringList programUsers(Db &db)
{
    QStringList users;
    // "I" is the right to insert. The join supplies the table's owner, who is left out, and
    // distinct folds the rows of a right given by several grantors into one.
    for (const DbRow &r : db.rows(QStringLiteral("select distinct trim(p.rdb$user) from rdb$user_privileges p "
                                                 "join rdb$relations r on r.rdb$relation_name = p.rdb$relation_name "
                                                 "where p.rdb$relation_name = ? and p.rdb$object_type = 0 "
                                                 "and p.rdb$user_type = 8 and p.rdb$privilege = ? "
                                                 "and p.rdb$user <> r.rdb$owner_name and p.rdb$user <> ?"),
                                  {QStringLiteral("SYSDATEN"), QStringLiteral("I"), QStringLiteral("PUBLIC")}))
        users << r.at(0).toString();
    return users;
}

Readable readEverything(Db &db)
{
    Readable readable;
    db.transaction([&](Tx &tx) {
        // The name comes from the server, so it is the user the connection really works as.
        readable.user = tx.value(QStringLiteral("select current_user from rdb$database")).toString().trimmed();
        const Objects o(tx);
        // One row is enough, since the server checks the right for the statement; an empty table
        // passes too. The rows themselves are dropped.
        for (const QString &relation : o.tables + o.views)
            tx.rows("select first 1 * from " + quoted(relation));
        readable.tables = int(o.tables.size());
        readable.views = int(o.views.size());
    });
    return readable;
}

QString grantCommand(const QString &designation, const QString &user)
{
    // For the designation "werk" and the user "MEIER" this gives "vexa-db grant werk MEIER".
    return QStringLiteral("vexa-db grant ") + designation + u' ' + user;
}

QString missingText(const QString &user, const QString &privilege, const QString &objectType, const QString &object,
                    const QString &designation)
{
    // All four values go into one arg() call, so a "%2" inside a name is not taken for a mark.
    // SELECT on the TABLE ARTDATEN reads "hat kein Leserecht für die Tabelle ARTDATEN".
    return QStringLiteral("Der Datenbankbenutzer %1 hat kein %2 für %3. Der Administrator der Datenbank gibt ihm die "
                          "Rechte des Programms mit dem Befehl \"%4\".")
        .arg(user, privilegeNoun(privilege), objectWithArticle(objectType, object), grantCommand(designation, user));
}

} // namespace ProgramRights
