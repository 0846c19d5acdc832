#pragma once

#include "BenchSite.h"
#include "MainVexaProf.h"
#include "NavigationBar.h"
#include "NavigationItems.h"
#include "StartConfig.h"
#include "VarGlobal.h"
#include "VexaProf.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

// What a benchmark of the whole program needs: a start folder that names the database, and
// an answer to the dialogs the program may show on its way.
namespace bench {

// Makes `site` the program's start folder, with a configuration that names the database,
// and enters it. False when the configuration cannot be written.
inline bool enterSiteOf(const QTemporaryDir &site, const QString &database)
{
    QDir(site.path()).mkpath("USER");
    QFile config(startConfigPath(site.path(), "PfadDB.CFG"));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write((QFileInfo(database).absoluteFilePath() + "\n" + site.path() + "\n").toUtf8());
    config.close();
    return QDir::setCurrent(site.path());
}

// Lets the program's events run for `ms` milliseconds: timers, posted work, painting.
inline void letEventsRun(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Ends any modal dialog as soon as it shows: a login at start, or a module's own dialog,
// whose time ends when it is shown.
class ModalCloser
{
public:
    ModalCloser()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                shownAfterNs = clock.nsecsElapsed();
                dialog->reject();
            }
        });
        m_timer.start();
    }
    QElapsedTimer clock;
    qint64 shownAfterNs = -1;

private:
    QTimer m_timer;
};

// Runs the program's start in the current folder as its main() does, ends the login it asks
// for and lets the user open every module; false when the start stopped early, with its
// exit code in `start`.
inline bool startWithEveryModule(ProgramStart &start)
{
    if (!start.createInstances())
        return false;
    {
        ModalCloser loginCancelled;
        start.finish();
        letEventsRun(1000);
    }
    grantAllModules();
    LoginModus = true;
    MainForm->navigation()->applyVisibility(navigationVisibility(true));
    return true;
}

} // namespace bench
