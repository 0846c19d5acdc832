// Keys and clicks that the window system holds behind every command of the program that waits
// with user input held back: the reads of the window's lists are as slow as on a site of
// 10,000 rows and more, so that a command that starts a read, or needs one under way, waits for
// it. The command ends before anything queued behind it runs, and no window is freed under it.

#include "UserWalk.h"

#include "BackgroundRead.h"
#include "MainVexaProf.h"
#include "ModuleWindow.h"
#include "ModuleWindowOpener.h"
#include "NavigationBar.h"
#include "TypedAhead.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSemaphore>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// The reads' threads taken by other work for a while, as a read of a long list takes them.
class SlowReads
{
public:
    // Longer than several turns of the event loop on a busy machine.
    static constexpr int HoldMs = 800;

    ~SlowReads() { free(); }

    void take()
    {
        free();
        m_free = std::make_shared<QSemaphore>();
        for (int i = 0; i < BackgroundReads::threads().maxThreadCount(); ++i)
            BackgroundReads::threads().start([free = m_free] { free->tryAcquire(1, HoldMs); });
    }

    void free()
    {
        if (m_free)
            m_free->release(BackgroundReads::threads().maxThreadCount());
        m_free.reset();
    }

private:
    std::shared_ptr<QSemaphore> m_free;
};

// What must not happen while a command waits with user input held back: a click, a key, a
// wheel turn or a close request of the window system reaching the program, a module window
// freed. It also tells whether the command waited at all.
class InsideCommand : public QObject
{
public:
    InsideCommand()
    {
        qApp->installEventFilter(this);
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, [this] { m_waited = m_waited || BackgroundReads::turning() > 0; });
    }

    void start(const QString &path)
    {
        m_path = path;
        m_waited = false;
        m_poll.start();
        for (ModuleWindow *w : MainForm->moduleWindows()) {
            if (m_watched.contains(w))
                continue;
            m_watched.insert(w);
            connect(w, &QObject::destroyed, this, [this, w] {
                m_watched.remove(w);
                if (BackgroundReads::turning() > 0)
                    faults << m_path + QStringLiteral(": a module window was freed while the command waited");
            });
        }
    }

    // Whether the command waited.
    bool end()
    {
        m_poll.stop();
        return m_waited;
    }

    QStringList faults;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (BackgroundReads::turning() == 0 || !event->spontaneous())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::Close:
            faults << QStringLiteral("%1: event %2 reached %3 \"%4\" while the command waited")
                          .arg(m_path)
                          .arg(int(event->type()))
                          .arg(QString::fromLatin1(watched->metaObject()->className()), watched->objectName());
            break;
        default:
            break;
        }
        return false;
    }

private:
    QString m_path;
    bool m_waited = false;
    QTimer m_poll;
    QSet<QObject *> m_watched;
};

// The button a user clicks to close the module window he works in: its own "Schliessen" in its
// tool bar, else the close button of the maximised window in the menu bar's corner.
void queueCloseClick()
{
    ModuleWindow *window = MainForm->activeModuleWindow();
    if (!window)
        return;
    for (QToolButton *b : window->findChildren<QToolButton *>()) {
        const QString caption = (b->text() + u' ' + b->toolTip()).toLower();
        if (b->isVisible() && b->isEnabled() && (caption.contains(QLatin1String("schliess")) || caption.contains(QLatin1String("schließ")))
            && !caption.contains(QLatin1String("speicher"))) {
            TypedAhead::queueClick(b);
            return;
        }
    }
    if (QWidget *corner = MainForm->menuBar()->cornerWidget(Qt::TopRightCorner); corner && corner->isVisible())
        TypedAhead::queueClick(corner, {corner->width() - corner->height() / 2, corner->height() / 2});
}

// The buttons of a window's tool bars that do not end the window, with what a user reads on them.
QList<QPair<QToolButton *, QString>> toolBarButtons(QWidget *window)
{
    QList<QPair<QToolButton *, QString>> buttons;
    for (QToolButton *b : window->findChildren<QToolButton *>()) {
        if (!qobject_cast<QToolBar *>(b->parentWidget()) || b->objectName().startsWith(QLatin1String("qt_"))
            || !b->isVisible())
            continue;
        const QString caption = QString(b->text().isEmpty() ? b->toolTip() : b->text()).remove(u'&').simplified();
        const QString c = caption.toLower();
        if (c.contains(QLatin1String("schliess")) || c.contains(QLatin1String("schließ")) || c.startsWith(QLatin1String("beenden"))
            || c.contains(QLatin1String("abmelden")))
            continue;
        buttons.append({b, caption});
    }
    return buttons;
}

bool shardSkips()
{
    // "k/n": the k-th of n tests that each walk every n-th module, beside each other.
    static int row = 0;
    const QStringList shard = qEnvironmentVariable("VEXA_HELD_SHARD").split(u'/');
    return shard.size() != 2 || row++ % shard[1].toInt() != shard[0].toInt() - 1;
}

} // namespace

class TestHeldInput : public QObject
{
    Q_OBJECT

private slots:
    void commandsEndBeforeWhatIsQueuedBehindThem_data();
    void commandsEndBeforeWhatIsQueuedBehindThem();
    void commandsRightAfterOpeningWaitForTheRead_data() { commandsEndBeforeWhatIsQueuedBehindThem_data(); }
    void commandsRightAfterOpeningWaitForTheRead();
    void cleanupTestCase();

private:
    int m_actions = 0;
    QStringList m_waiting;
    int m_closed = 0;
};

void TestHeldInput::commandsEndBeforeWhatIsQueuedBehindThem_data()
{
    QTest::addColumn<UserWalk::Item>("item");
    for (const UserWalk::Item &item : UserWalk::navigationItems())
        QTest::newRow(qPrintable(item.caption)) << item;
}

// Every action of every window fired by a click on its tool-bar button with a key typed just
// before and the same button clicked once more behind it, as an impatient user does; each
// command found waiting is then fired alone on a fresh site with a click on the window's close
// button behind it.
void TestHeldInput::commandsEndBeforeWhatIsQueuedBehindThem()
{
    QFETCH(UserWalk::Item, item);
    if (shardSkips())
        QSKIP("walked by tst_heldinput_k_n (VEXA_HELD_SHARD=k/n: every n-th module from the k-th)");
    SlowReads reads;
    QStringList faults;
    QStringList waiting;
    {
        InsideCommand inside;
        UserWalk::Options twice;
        twice.typeAhead = QStringLiteral("Süd");
        twice.beforeAction = [&](const QString &path) {
            reads.take();
            inside.start(path);
            TypedAhead::queueProbe(QGuiApplication::focusWindow());
        };
        twice.behindClick = [](QAbstractButton *clicked) { TypedAhead::queueClick(clicked); };
        twice.afterAction = [&](const QString &path, const UserWalk::Outcome &) {
            reads.free();
            ++m_actions;
            if (inside.end() && !waiting.contains(path))
                waiting << path;
        };
        UserWalk walk(twice);
        walk.walk(item);
        reads.free();
        QVERIFY2(walk.problems().isEmpty(), qPrintable(walk.problems().join(u'\n')));
        faults << inside.faults;
    }
    for (const QString &command : std::as_const(waiting)) {
        InsideCommand inside;
        bool fired = false;
        UserWalk::Options closing;
        closing.fires = [&](const QString &path) { return path == command && !fired; };
        closing.beforeAction = [&](const QString &path) {
            reads.take();
            inside.start(path);
            TypedAhead::queueProbe(QGuiApplication::focusWindow());
        };
        closing.behindClick = [](QAbstractButton *) { queueCloseClick(); };
        closing.afterAction = [&](const QString &, const UserWalk::Outcome &) {
            fired = true;
            reads.free();
            inside.end();
            if (!MainForm->activeModuleWindow())
                ++m_closed;
        };
        UserWalk walk(closing);
        walk.walk(item);
        reads.free();
        faults << inside.faults;
    }
    qInfo("%s: %lld commands wait with input held back: %s", qPrintable(item.caption), qint64(waiting.size()),
          qPrintable(waiting.join(QStringLiteral("; "))));
    m_waiting << waiting;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// Every button of a window's tool bars clicked as soon as the window shows, while the reads of
// its lists are still under way, with a key typed just before, the same button clicked again
// and the window's close button behind it: a command that needs the window's read (a printout,
// an export) waits for it, and what was queued behind it runs when it has ended.
void TestHeldInput::commandsRightAfterOpeningWaitForTheRead()
{
    QFETCH(UserWalk::Item, item);
    if (shardSkips())
        QSKIP("walked by tst_heldinput_k_n (VEXA_HELD_SHARD=k/n: every n-th module from the k-th)");
    SlowReads reads;
    QStringList faults;
    QStringList waiting;
    bool done = false;
    UserWalk::Options options;
    options.fires = [](const QString &) { return false; };
    options.visit = [&](QWidget *reached, const QString &path) {
        if (done || path != item.caption || !qobject_cast<ModuleWindow *>(reached))
            return;
        done = true;
        QStringList captions;
        for (const auto &b : toolBarButtons(reached))
            captions << b.second;
        if (!UserWalk::closeModuleWindow()) {
            faults << path + QStringLiteral(": the window did not close");
            return;
        }
        for (int i = 0; i < captions.size(); ++i) {
            reads.take();
            QTest::mouseClick(MainForm->navigation()->item(item.name), Qt::LeftButton);
            QCoreApplication::processEvents();
            const QPointer<ModuleWindow> window = MainForm->activeModuleWindow();
            if (!window || window->modul() != item.module) {
                faults << path + QStringLiteral(": the window did not open again");
                return;
            }
            const auto buttons = toolBarButtons(window);
            const QString command = path + QStringLiteral(" › ") + captions[i];
            InsideCommand inside;
            if (i < buttons.size() && buttons[i].second == captions[i] && buttons[i].first->isEnabled()) {
                inside.start(command);
                TypedAhead::queueProbe(QGuiApplication::focusWindow());
                TypedAhead::queueClick(buttons[i].first);
                TypedAhead::queueClick(buttons[i].first);
                queueCloseClick();
                if (QTest::qWaitFor([&] { return !window; }, SlowReads::HoldMs + 2000))
                    ++m_closed;
                if (inside.end())
                    waiting << command;
            }
            reads.free();
            (void)backgroundReadsEnded();
            faults << inside.faults;
            if (window && !UserWalk::closeModuleWindow())
                faults << command + QStringLiteral(": the window did not close");
        }
    };
    UserWalk walk(options);
    walk.walk(item);
    qInfo("%s: %lld commands wait for the window's read: %s", qPrintable(item.caption), qint64(waiting.size()),
          qPrintable(waiting.join(QStringLiteral("; "))));
    m_waiting << waiting;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestHeldInput::cleanupTestCase()
{
    qInfo("%d actions fired, %lld waited with input held back, %d windows closed behind them", m_actions,
          qint64(m_waiting.size()), m_closed);
}

VEXA_WALK_TEST_MAIN(TestHeldInput)
#include "tst_heldinput.moc"
