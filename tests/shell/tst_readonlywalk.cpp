// The program walked as a user whose group may read every module and edit none: every
// window through its navigation item, every command of it, a double click on the chosen row of
// every list and tree and the writing keys pressed there, on every page, every dialog those
// open with every command of the dialog and of its menus, every field typed into, every
// question answered "Ja". The site holds what it held before, and no writing key reaches the
// key handling of a list in a window the user only reads. A group that edits everything but
// reads the window opens every editor of its rows by a double click. A group without the read
// right of a module does not reach the module.

#include "ReadOnlyWalk.h"

#include "DBVexaProf.h"
#include "MainVexaProf.h"
#include "ModuleWindow.h"
#include "NavigationBar.h"
#include "ReadOnlyMode.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Only the rows of the shard VEXA_WALK_READONLY ("2/4": the second of four) are walked; none
// without it, since the whole walk runs in the shards beside each other.
QList<UserWalk::Item> shardItems()
{
    const QStringList shard = qEnvironmentVariable("VEXA_WALK_READONLY").split(u'/');
    if (shard.size() != 2 || shard[1].toInt() < 1)
        return {};
    QList<UserWalk::Item> items;
    int row = 0;
    for (const UserWalk::Item &item : UserWalk::navigationItems())
        if (row++ % shard[1].toInt() == shard[0].toInt() - 1)
            items << item;
    return items;
}

} // namespace

class TestReadOnlyWalk : public QObject
{
    Q_OBJECT

private slots:
    void readOnlyUserWritesNothing_data();
    void readOnlyUserWritesNothing();
    void editorsOpenFromAWindowTheGroupOnlyReads_data();
    void editorsOpenFromAWindowTheGroupOnlyReads();
    void withoutReadRightTheModuleIsUnreachable_data();
    void withoutReadRightTheModuleIsUnreachable();
    void cleanupTestCase();

private:
    UserWalk::Counts m_walked;
    QSet<QString> m_windows;
    QSet<QString> m_dialogs;
};

void TestReadOnlyWalk::readOnlyUserWritesNothing_data()
{
    QTest::addColumn<UserWalk::Item>("item");
    for (const UserWalk::Item &item : shardItems())
        QTest::newRow(qPrintable(item.caption)) << item;
    if (qEnvironmentVariableIsEmpty("VEXA_WALK_READONLY"))
        QTest::newRow("walked in its shards") << UserWalk::Item{};
}

// Each command written down with the tables it changed; and the window, typed into and
// closed with its questions answered "Ja", leaves the site as it found it.
void TestReadOnlyWalk::readOnlyUserWritesNothing()
{
    QFETCH(UserWalk::Item, item);
    if (item.module == 0)
        QSKIP("the walk runs in the tests tst_readonlywalk_<n>_4");
    ReadOnlyWalk::resetTried();
    UserWalk::Options options =
        ReadOnlyWalk::options([](int) { return ReadOnlyWalk::Right{.read = true, .edit = false}; }, true);
    // The site as the user signed on, read whole; around each command, what the engine counts
    // as written.
    ReadOnlyWalk::Fingerprint signedOn;
    ReadOnlyWalk::Writes beforeAction;
    QStringList written;
    QStringList unmarked;
    QStringList keysReached;
    const auto signOn = options.signOn;
    options.signOn = [&] {
        signOn();
        signedOn = ReadOnlyWalk::fingerprint(DM1->db());
    };
    options.beforeAction = [&](const QString &) { beforeAction = ReadOnlyWalk::writesSoFar(DM1->db()); };
    options.afterAction = [&](const QString &path, const UserWalk::Outcome &outcome) {
        const QStringList changed = ReadOnlyWalk::writtenSince(beforeAction, ReadOnlyWalk::writesSoFar(DM1->db()));
        if (!changed.isEmpty())
            written << path + QStringLiteral(": ") + changed.join(QStringLiteral(", "));
        // A window that names what it shows once loaded keeps telling the user he only reads.
        if (ModuleWindow *window = MainForm->activeModuleWindow(); window && window->isReadOnly()
            && !window->windowTitle().endsWith(QLatin1String(" (RO)")))
            unmarked << path + QStringLiteral(": ") + window->windowTitle();
        // A window's own handler of a writing key would act on it, whatever it does today.
        if (ModuleWindow *window = MainForm->activeModuleWindow();
            window && window->isReadOnly() && outcome.keysReached > 0)
            keysReached << path + QStringLiteral(": %1 keys").arg(outcome.keysReached);
    };
    const auto tryAll = options.visit;
    options.visit = [&](QWidget *reached, const QString &path) {
        if (reached->isWindow()) {
            m_dialogs.insert(reached->metaObject()->className() + QStringLiteral(" \"") + reached->windowTitle()
                             + u'"');
        } else {
            m_windows.insert(item.caption);
        }
        tryAll(reached, path);
    };
    options.walked = [&] {
        UserWalk::closeModuleWindow();
        const QStringList changed = ReadOnlyWalk::changedTables(signedOn, ReadOnlyWalk::fingerprint(DM1->db()));
        if (!changed.isEmpty())
            written << item.caption + QStringLiteral(" as a whole: ") + changed.join(QStringLiteral(", "));
    };
    QElapsedTimer clock;
    clock.start();
    UserWalk walk(options);
    walk.walk(item);
    m_walked.windows += walk.counts().windows;
    m_walked.actions += walk.counts().actions;
    m_walked.dialogs += walk.counts().dialogs;
    qInfo("%s: %d actions, %d dialogs, %d fields typed into, %d commands of dialogs, %lld ms", qPrintable(item.caption),
          walk.counts().actions, walk.counts().dialogs, ReadOnlyWalk::tried().fields, ReadOnlyWalk::tried().commands,
          clock.elapsed());
    QVERIFY2(walk.problems().isEmpty(), qPrintable(walk.problems().join(u'\n')));
    QVERIFY2(written.isEmpty(), qPrintable(written.join(u'\n')));
    QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(u'\n')));
    QVERIFY2(keysReached.isEmpty(), qPrintable(keysReached.join(u'\n')));
}

void TestReadOnlyWalk::editorsOpenFromAWindowTheGroupOnlyReads_data()
{
    readOnlyUserWritesNothing_data();
}

// The group edits the data of every dialog but only reads the window it double-clicks a row
// of: every editor opens, and one opened from a window that only reads follows the right of
// its own data, not the window's.
void TestReadOnlyWalk::editorsOpenFromAWindowTheGroupOnlyReads()
{
    QFETCH(UserWalk::Item, item);
    if (item.module == 0)
        QSKIP("the walk runs in the tests tst_readonlywalk_<n>_4");
    UserWalk::Options options = ReadOnlyWalk::options(
        [&item](int n) { return ReadOnlyWalk::Right{.read = true, .edit = n != item.module}; }, false);
    options.doubleClickRows = true;
    options.fires = [](const QString &path) { return path.contains(QLatin1String("Doppelklick auf")); };
    QStringList refused;
    options.visit = [&](QWidget *reached, const QString &path) {
        ModuleWindow *window = MainForm->activeModuleWindow();
        if (reached->isWindow() && window && ReadOnlyMode::optedOut(window)
            && reached->windowTitle().endsWith(QLatin1String(" (RO)")))
            refused << path + QStringLiteral(": ") + reached->windowTitle();
    };
    UserWalk walk(options);
    walk.walk(item);
    qInfo("%s: %d rows double-clicked, %d dialogs", qPrintable(item.caption), walk.counts().actions,
          walk.counts().dialogs);
    QVERIFY2(walk.problems().isEmpty(), qPrintable(walk.problems().join(u'\n')));
    QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u'\n')));
}

void TestReadOnlyWalk::withoutReadRightTheModuleIsUnreachable_data()
{
    QTest::addColumn<UserWalk::Item>("item");
    for (const UserWalk::Item &item : UserWalk::navigationItems())
        QTest::newRow(qPrintable(item.caption)) << item;
}

// The group may read every other module: the item of this one is not shown, and a click on
// it, or its number given to the dispatcher, opens no window and no dialog.
void TestReadOnlyWalk::withoutReadRightTheModuleIsUnreachable()
{
    QFETCH(UserWalk::Item, item);
    UserWalk::Options options = ReadOnlyWalk::options(
        [&item](int n) { return ReadOnlyWalk::Right{.read = n != item.module, .edit = false}; }, false);
    bool shown = true;
    int opened = 0;
    const auto signOn = options.signOn;
    options.signOn = [&] {
        signOn();
        shown = !MainForm->navigation()->item(item.name)->isHidden();
        // A modal dialog that opened all the same is counted and closed.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++opened;
                dialog->reject();
            }
        });
        closer.start(50);
        MainForm->LadeForm(item.module);
        opened += int(MainForm->moduleWindows().size());
    };
    options.visit = [&](QWidget *, const QString &) { ++opened; };
    UserWalk walk(options);
    walk.walk(item);
    QVERIFY2(!shown, "the navigation item is shown");
    QCOMPARE(opened, 0);
    QCOMPARE(walk.counts().dialogs, 0);
}

void TestReadOnlyWalk::cleanupTestCase()
{
    if (m_walked.windows == 0)
        return;
    QStringList windows = m_windows.values();
    windows.sort();
    QStringList dialogs = m_dialogs.values();
    dialogs.sort();
    qInfo("walked read-only: %d windows, %d actions, %d dialogs", m_walked.windows, m_walked.actions, m_walked.dialogs);
    qInfo("windows: %s", qPrintable(windows.join(QStringLiteral("; "))));
    qInfo("dialogs (%lld kinds): %s", qint64(dialogs.size()), qPrintable(dialogs.join(QStringLiteral("; "))));
}

VEXA_WALK_TEST_MAIN(TestReadOnlyWalk)
#include "tst_readonlywalk.moc"
