#include "Db.h"
#include "ScaleGenerator.h"
#include "SchemaBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <optional>

namespace {

int usage()
{
    QTextStream(stderr) << "Aufruf: vexa-db create DATEI|HOST:PFAD [--demo] [--scale N]\n"
                           "  --demo     mit dem Demo-Datenbestand\n"
                           "  --scale N  dazu ein generierter Standort für Benchmarks, N-mal 10 000 Aggregate\n";
    return 2;
}

struct Options
{
    QString target;
    bool demo = false;
    std::optional<double> scale;
};

std::optional<Options> parse(const QStringList &args)
{
    if (args.size() < 2 || args[0] != QLatin1String("create"))
        return std::nullopt;
    Options o;
    o.target = args[1];
    for (qsizetype i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--demo")) {
            o.demo = true;
        } else if (args[i] == QLatin1String("--scale") && i + 1 < args.size()) {
            bool ok = false;
            const double factor = args[++i].toDouble(&ok);
            if (!ok || factor <= 0)
                return std::nullopt;
            o.scale = factor;
            o.demo = true;
        } else {
            return std::nullopt;
        }
    }
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto options = parse(app.arguments().mid(1));
    if (!options)
        return usage();

    try {
        auto db = Db::create(DbSettings::fromEnvironment(options->target));
        SchemaBuilder builder(*db);
        builder.runFolder(QStringLiteral(":/schema"));
        if (options->demo)
            builder.runFolder(QStringLiteral(":/demo"));
        if (options->scale) {
            QTextStream out(stdout);
            QElapsedTimer timer;
            timer.start();
            ScaleGenerator(*db, *options->scale, [&](const QString &step, qint64 rows) {
                out << step << ": " << rows << " (" << timer.elapsed() / 1000 << " s)\n";
                out.flush();
            }).run();
        }
    } catch (const DbError &e) {
        QTextStream(stderr) << "vexa-db: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
