#pragma once

#include "Db.h"
#include "VarGlobal.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

#include <cstdio>
#include <optional>

// What every benchmark does before it measures: the platform it draws on, the database it is
// given, the rights it runs with and the day the generated site stands at.
namespace bench {

// Windows, charts and printouts are built without a screen unless a platform was chosen.
// Called before the application object is made.
inline void drawOffscreen()
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The database the first argument names; without one it prints how to call the benchmark
// (`usage`: its name and arguments) and gives nothing.
inline std::optional<DbSettings> databaseArgument(const QCoreApplication &app, const char *usage)
{
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "Aufruf: %s\n", usage);
        return std::nullopt;
    }
    return DbSettings::fromEnvironment(app.arguments().at(1));
}

// The day of the latest finished work order: the generated site's present.
inline QDate latestDoneDay(Db &db)
{
    return db.value("select max(Wal_IstDatum) from WalDaten where Wal_Status = ?", {4}).toDate();
}

// The year the second argument names, else the year of the latest finished work order.
inline int yearArgument(const QCoreApplication &app, Db &db)
{
    return app.arguments().size() > 2 ? app.arguments().at(2).toInt() : latestDoneDay(db).year();
}

// Every module may be read and written, as for an administrator.
inline void grantAllModules()
{
    for (int n = 1; n <= ModuleCount; ++n)
        MenTab[n].MenRo = MenTab[n].MenRw = true;
}

} // namespace bench
