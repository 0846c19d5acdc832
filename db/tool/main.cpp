#include "Db.h"
#include "SchemaBuilder.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int usage()
{
    QTextStream(stderr) << "Aufruf: vexa-db create DATEI|HOST:PFAD [--demo]\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || args[0] != QLatin1String("create"))
        return usage();
    const QString target = args[1];
    const QStringList options = args.mid(2);
    for (const QString &o : options)
        if (o != QLatin1String("--demo"))
            return usage();

    try {
        auto db = Db::create(DbSettings::fromEnvironment(target));
        SchemaBuilder builder(*db);
        builder.runFolder(QStringLiteral(":/schema"));
        if (options.contains(QLatin1String("--demo")))
            builder.runFolder(QStringLiteral(":/demo"));
    } catch (const DbError &e) {
        QTextStream(stderr) << "vexa-db: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
