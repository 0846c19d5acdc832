#include "BackgroundRead.h"
#include "BusyPointer.h"
#include "MailHandOver.h"
#include "TestMain.h"
#include "TypeAhead.h"
#include "TypedAhead.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace TypedAhead;

namespace {

// A dialog that asks for a name, proposing one; a slow one reads its data first, letting the
// program's events run meanwhile as a read in the background does.
class NameDialog : public QDialog
{
public:
    NameDialog(bool slow, QWidget *parent) : QDialog(parent)
    {
        for (int i = 0; slow && i < 5; ++i) {
            QThread::msleep(30);
            QCoreApplication::processEvents();
        }
        setWindowTitle(QStringLiteral("Firma"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(name = new QLineEdit(QStringLiteral("Neue Firma 17"), this));
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    QLineEdit *name;
};

// A box that only asks, as the program's refusals and questions do: its answer is clicked.
class RefusalBox : public QDialog
{
public:
    explicit RefusalBox(QWidget *parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Fehler"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(ok = new QPushButton(QStringLiteral("Ok"), this));
        connect(ok, &QPushButton::clicked, this, [this] {
            ++clicked;
            accept();
        });
    }
    QPushButton *ok;
    int clicked = 0;
};

// A dialog whose count refuses to be left by Tab while it holds more than four digits: the
// refusal opens while the Tab is being handled, over the dialog.
class CountDialog : public QDialog
{
public:
    explicit CountDialog(QWidget *parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Ausbuchen"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(count = new QLineEdit(this));
        layout->addWidget(note = new QLineEdit(this));
        count->installEventFilter(this);
        count->setFocus();
    }
    QLineEdit *count;
    QLineEdit *note;
    QList<int> answers; // how each refusal was answered: the clicks on its "Ok"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != count || event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Tab
            || count->text().size() <= 4)
            return false;
        RefusalBox box(this);
        box.exec();
        answers << box.clicked;
        return true;
    }
};

// The window behind: a list that jumps to the row whose name starts with a typed letter, a
// field, and every way of asking for a dialog or a window.
class Behind : public QMainWindow
{
public:
    Behind()
    {
        auto *centre = new QWidget(this);
        auto *layout = new QVBoxLayout(centre);
        layout->addWidget(list = new QListWidget(centre));
        list->addItems({"Anlage", "Elektro", "Prüfstand", "Süd", "Zentrale", "Grube", "Halle", "Lager"});
        list->setCurrentRow(0);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { askName(); });
        connect(list, &QListWidget::customContextMenuRequested, this, [this](const QPoint &at) {
            QMenu menu;
            for (const QString &text : {QStringLiteral("Kopieren"), QStringLiteral("Einfügen")})
                menu.addAction(text, this, [this, text] { chosen << text; });
            menu.exec(list->viewport()->mapToGlobal(at));
        });
        layout->addWidget(field = new QLineEdit(centre));
        layout->addWidget(button = new QPushButton(QStringLiteral("Neu"), centre));
        connect(button, &QPushButton::clicked, this, [this] { askName(); });
        layout->addWidget(countButton = new QPushButton(QStringLiteral("Ausbuchen"), centre));
        connect(countButton, &QPushButton::clicked, this, [this] { countStock(this); });
        // The count opened once the click has ended, as a window does that lets the click
        // finish first.
        layout->addWidget(laterButton = new QPushButton(QStringLiteral("Später ausbuchen"), centre));
        connect(laterButton, &QPushButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { countStock(this); }); });
        // The count opened by a dialog that the click opened.
        layout->addWidget(nestedButton = new QPushButton(QStringLiteral("Lager"), centre));
        connect(nestedButton, &QPushButton::clicked, this, [this] {
            QDialog outer(this);
            outer.setWindowTitle(QStringLiteral("Lager"));
            auto *outerLayout = new QVBoxLayout(&outer);
            outerLayout->addWidget(new QLineEdit(&outer));
            QTimer::singleShot(0, &outer, [this, &outer] {
                countStock(&outer);
                outer.accept();
            });
            outer.exec();
        });
        // A row chosen in a selection closed by a double click, its count proposed in the field.
        layout->addWidget(chooseButton = new QPushButton(QStringLiteral("Artikel"), centre));
        connect(chooseButton, &QPushButton::clicked, this, [this] { choose(); });
        // A preview: the printout is made with user input held back, then the dialog shows it.
        layout->addWidget(previewButton = new QPushButton(QStringLiteral("Vorschau"), centre));
        connect(previewButton, &QPushButton::clicked, this, [this] {
            BackgroundReads::workTurning<int>([] {
                QThread::msleep(500);
                return 0;
            });
            askName();
        });
        layout->addWidget(besideButton = new QPushButton(QStringLiteral("Fenster"), centre));
        connect(besideButton, &QPushButton::clicked, this, [this] { openBeside(); });
        setCentralWidget(centre);

        QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
        toolButton = new QToolButton(bar);
        toolButton->setText(QStringLiteral("Neu"));
        connect(toolButton, &QToolButton::clicked, this, [this] { askName(); });
        bar->addWidget(toolButton);
        inPlaceButton = new QToolButton(bar);
        inPlaceButton->setText(QStringLiteral("Neue Halle"));
        connect(inPlaceButton, &QToolButton::clicked, this, [this] { addInPlace(); });
        bar->addWidget(inPlaceButton);
        quietButton = new QToolButton(bar);
        quietButton->setText(QStringLiteral("Zählen"));
        connect(quietButton, &QToolButton::clicked, this, [this] { ++quietClicks; });
        bar->addWidget(quietButton);

        QMenu *file = menuBar()->addMenu(QStringLiteral("&Datei"));
        QAction *neu = file->addAction(QStringLiteral("&Neu"), this, [this] { askName(); });
        neu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        resize(500, 500);
    }
    ~Behind() override { delete beside; }

    // The count of a stock over `over`, with what was counted and how its refusals were answered.
    void countStock(QWidget *over)
    {
        ++opened;
        CountDialog dialog(over);
        counting = &dialog;
        dialog.exec();
        counted << dialog.count->text();
        refusals << dialog.answers;
    }

    void askName()
    {
        ++opened;
        NameDialog dialog(slow, this);
        asking = &dialog;
        if (dialog.exec() == QDialog::Accepted)
            named << dialog.name->text();
    }

    // Shown and active, with the keyboard at `focus`, as the user left it before he clicks.
    bool shownWithFocusOn(QWidget *focus)
    {
        show();
        if (!QTest::qWaitForWindowActive(this) || !waitUntilPainted(this))
            return false;
        focus->setFocus();
        return true;
    }

    // A new row added in place: the list shows it, and its name is proposed in the field.
    void addInPlace()
    {
        const QString proposed = QStringLiteral("Neue Halle %1").arg(list->count() + 1);
        list->addItem(proposed);
        list->setCurrentRow(list->count() - 1);
        field->setText(proposed);
        field->setFocus();
    }

    void choose()
    {
        ++opened;
        QDialog selection(this);
        selection.setWindowTitle(QStringLiteral("Artikelauswahl"));
        auto *layout = new QVBoxLayout(&selection);
        layout->addWidget(choices = new QListWidget(&selection));
        choices->addItems({"Kabelbinder", "Schutzhandschuhe"});
        connect(choices, &QListWidget::itemDoubleClicked, &selection, &QDialog::accept);
        if (selection.exec() != QDialog::Accepted)
            return;
        list->addItem(choices->currentItem()->text());
        list->setCurrentRow(list->count() - 1);
        field->setText(QStringLiteral("1"));
        field->selectAll();
        field->setFocus();
    }

    void openBeside()
    {
        ++opened;
        beside = new QWidget(nullptr, Qt::Window);
        auto *layout = new QVBoxLayout(beside);
        layout->addWidget(besideField = new QLineEdit(beside));
        beside->show();
    }

    QListWidget *list;
    QLineEdit *field;
    QPushButton *button;
    QPushButton *besideButton;
    QPushButton *previewButton;
    QPointer<NameDialog> asking;
    QPushButton *chooseButton;
    QPointer<QListWidget> choices;
    QPushButton *countButton;
    QPushButton *laterButton;
    QPushButton *nestedButton;
    QPointer<CountDialog> counting;
    QStringList counted;
    QList<int> refusals;
    QToolButton *toolButton;
    QToolButton *inPlaceButton;
    QToolButton *quietButton;
    QWidget *beside = nullptr;
    QLineEdit *besideField = nullptr;
    bool slow = false;
    int opened = 0;
    int quietClicks = 0;
    QStringList named;
    QStringList chosen;
};

// The user's eyes, while the dialog the program opened runs its own turn of events: once it
// shows `typed` in its field and its picture is there, the user goes on with `then`.
template <typename Window>
void whenTyped(Window &behind, const QString &typed, std::function<void(NameDialog *)> then)
{
    auto *user = new QTimer(&behind);
    QObject::connect(user, &QTimer::timeout, user, [&behind, typed, then, user] {
        if (!behind.asking || behind.asking->name->text() != typed)
            return;
        user->stop();
        if (waitUntilPainted(behind.asking))
            then(behind.asking);
    });
    user->start(20);
}

// Closes a dialog that the keys never reached, so that the test fails instead of waiting; only
// while `behind` stands, not a dialog of a later test.
void closeForgottenDialog(QObject *behind)
{
    QTimer::singleShot(4000, behind, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            dialog->close();
    });
}

const QString Typed = QStringLiteral("Prüfstelle Süd GmbH");

// What happened around a command that waits with user input held back.
struct CommandTrace
{
    bool running = false;
    int printed = 0;
    // What reached the window while its command ran, and whether it was freed then.
    QStringList inside;
    bool freedUnderCommand = false;
    bool freed = false;
    // What its field held when it closed, and what it had printed.
    QString typedAtClose;
    int printedAtClose = -1;
};

// The desktop's mail program, replaced by one that writes down each order handed to it and
// answers late, as a mail program does that opens its window first.
class LateMailProgram
{
public:
    static constexpr int AnswerMs = 800;

    LateMailProgram() : m_path(qgetenv("PATH"))
    {
        script("xdg-email", "echo order >> '" + m_bin.filePath("orders").toUtf8() + "'\nsleep 0.8\n");
        script("xdg-mime", "echo thunderbird.desktop\n");
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ":" + m_path);
    }
    ~LateMailProgram() { qputenv("PATH", m_path); }

    int ordersTaken() const
    {
        QFile f(m_bin.filePath("orders"));
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }

private:
    void script(const QString &name, const QByteArray &body)
    {
        QFile f(m_bin.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }

    QTemporaryDir m_bin;
    QByteArray m_path;
};

// A window freed on close, as every module window is: a field, "Drucken" that waits for a sort
// of the window's list as long as a read of a long list takes, or hands the order to the mail
// program and closes once it took it (as "E-Mail senden" of the order print does),
// "Schließen", and Escape that closes it too.
class PrintWindow : public QWidget
{
public:
    static constexpr int CommandMs = 800;
    enum Wait { Sort, MailProgram };

    PrintWindow(CommandTrace &trace, Wait wait = Sort) : m_trace(trace)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Lagerliste"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(field = new QLineEdit(this));
        layout->addWidget(print = new QPushButton(QStringLiteral("Drucken"), this));
        layout->addWidget(closeButton = new QPushButton(QStringLiteral("Schließen"), this));
        connect(print, &QPushButton::clicked, this, [this, &trace, wait] {
            trace.running = true;
            bool sent = false;
            if (wait == Sort) {
                BackgroundReads::workTurning<int>([] {
                    QThread::msleep(CommandMs);
                    return 0;
                });
            } else {
                XdgEmailClient mail;
                sent = mail.handOver({.to = {QStringLiteral("einkauf@lieferant.de")}, .subject = QStringLiteral("Bestellung"),
                                      .body = {}, .attachments = {}})
                           .ok();
            }
            trace.running = false;
            ++trace.printed;
            if (sent)
                close();
        });
        connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
        new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
        connect(this, &QObject::destroyed, this, [&trace] {
            trace.freed = true;
            trace.freedUnderCommand = trace.running;
        });
        resize(300, 200);
        qApp->installEventFilter(this);
    }
    QLineEdit *field;
    QPushButton *print;
    QPushButton *closeButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool mine = watched == this || (watched->isWidgetType() && isAncestorOf(static_cast<QWidget *>(watched)));
        if (!mine)
            return false;
        if (m_trace.running
            && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress
                || event->type() == QEvent::Close || event->type() == QEvent::ShortcutOverride))
            m_trace.inside << QStringLiteral("%1 to %2").arg(int(event->type())).arg(watched->objectName());
        if (event->type() == QEvent::Close && watched == this) {
            m_trace.typedAtClose = field->text();
            m_trace.printedAtClose = m_trace.printed;
        }
        return false;
    }

private:
    CommandTrace &m_trace;
};

// A window in front of `Behind` with a field, freed on close.
class FrontWindow : public QWidget
{
public:
    FrontWindow()
    {
        setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(field = new QLineEdit(this));
        resize(300, 200);
    }
    QLineEdit *field;
};

// The order in which what was typed, turned and asked for reached a window in front and the
// window behind it.
class Reached : public QObject
{
public:
    Reached(QWidget *front, QWidget *behind) : m_front(front), m_behind(behind) { qApp->installEventFilter(this); }
    QStringList order;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::KeyPress && w == QApplication::focusWidget())
            order << static_cast<QKeyEvent *>(event)->text() + (w->window() == m_front ? QString() : QStringLiteral(" behind"));
        else if (event->type() == QEvent::Close && w == m_front)
            order << QStringLiteral("close");
        else if (event->type() == QEvent::WindowActivate && w == m_behind)
            order << QStringLiteral("behind active");
        else if (event->type() == QEvent::Wheel && (order.isEmpty() || order.constLast() != QLatin1String("wheel")))
            order << QStringLiteral("wheel");
        return false;
    }

private:
    QPointer<QWidget> m_front;
    QWidget *m_behind;
};

// A window whose commands work without turning the event loop, reached every way a user
// reaches a command: a button, a menu-bar entry, a context-menu entry, a key and a double
// click; one command waits with user input held back, one asks a question after its work.
class SlowCommands : public QMainWindow
{
public:
    explicit SlowCommands(int workMs) : m_workMs(workMs)
    {
        auto *centre = new QWidget(this);
        auto *layout = new QVBoxLayout(centre);
        layout->addWidget(list = new QListWidget(centre));
        list->addItems({QStringLiteral("Pumpe"), QStringLiteral("Ventil")});
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { work(); });
        connect(list, &QListWidget::customContextMenuRequested, this, [this](const QPoint &at) {
            QMenu menu;
            menu.addAction(QStringLiteral("Neu berechnen"), this, [this] { work(); });
            popup = &menu;
            menu.exec(list->viewport()->mapToGlobal(at));
            popup = nullptr;
        });
        layout->addWidget(button = new QPushButton(QStringLiteral("Berechnen"), centre));
        connect(button, &QPushButton::clicked, this, [this] { work(); });
        layout->addWidget(readButton = new QPushButton(QStringLiteral("Einlesen"), centre));
        connect(readButton, &QPushButton::clicked, this, [this] {
            // What the user sees while the command waits, looked at once it waited a while.
            QTimer::singleShot(m_workMs * 7 / 10, this, [this] {
                const QCursor *pointer = QApplication::overrideCursor();
                busyDuring << (BusyPointer::shown() && pointer && pointer->shape() == Qt::WaitCursor);
            });
            BackgroundReads::workTurning<int>([this] {
                QThread::msleep(m_workMs);
                return 0;
            });
        });
        layout->addWidget(askButton = new QPushButton(QStringLiteral("Löschen"), centre));
        connect(askButton, &QPushButton::clicked, this, [this] {
            work();
            QMessageBox box(QMessageBox::Question, QStringLiteral("Löschen"), QStringLiteral("Wirklich löschen?"),
                            QMessageBox::Yes | QMessageBox::No, this);
            QTimer::singleShot(200, &box, [&box, this] {
                ordinaryInBox = !BusyPointer::shown() && !QApplication::overrideCursor();
                box.done(QMessageBox::No);
            });
            box.exec();
        });
        setCentralWidget(centre);
        entries = menuBar()->addMenu(QStringLiteral("&Liste"));
        entry = entries->addAction(QStringLiteral("&Berechnen"), this, [this] { work(); });
        entry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
        resize(400, 400);
    }

    // Works, and notes whether the busy pointer stood at its end.
    void work()
    {
        QThread::msleep(m_workMs);
        busyDuring << BusyPointer::shown();
    }

    QListWidget *list;
    QPushButton *button;
    QPushButton *readButton;
    QPushButton *askButton;
    QMenu *entries;
    QAction *entry;
    QMenu *popup = nullptr;
    QList<bool> busyDuring;
    bool ordinaryInBox = false;

private:
    int m_workMs;
};

// The user clicks the first entry of a menu that pops up once he sees it, also where the menu
// runs its own turn of events.
void chooseFirst(QObject *context, std::function<QMenu *()> shown)
{
    auto *user = new QTimer(context);
    QObject::connect(user, &QTimer::timeout, user, [user, shown] {
        QMenu *menu = shown();
        if (!menu || !menu->isVisible())
            return;
        user->stop();
        if (waitUntilPainted(menu))
            queueClick(menu, menu->actionGeometry(menu->actions().value(0)).center());
    });
    user->start(20);
}

} // namespace

class TestTypeAhead : public QObject
{
    Q_OBJECT

private slots:
    void keysReachTheDialogTheyOpen_data();
    void keysReachTheDialogTheyOpen();
    void keysReachAWindowOpenedBeside();
    void keysReachTheRowAddedInPlace();
    void typingElsewhereIsUnchanged();
    void aPopUpMenuTakesItsKeys();
    void keysForAClosedSelectionReachTheChoice();
    void heldInputGoesOnWithinTheBound_data();
    void heldInputGoesOnWithinTheBound();
    void aCommandEndsBeforeWhatIsQueuedBehindIt_data();
    void aCommandEndsBeforeWhatIsQueuedBehindIt();
    void aCloseKeepsItsPlaceAmongTheKeys_data();
    void aCloseKeepsItsPlaceAmongTheKeys();
    void aWindowOpenedAfterAWaitTakesNothingGivenDuringIt_data();
    void aWindowOpenedAfterAWaitTakesNothingGivenDuringIt();
    void aWindowTakesNothingBeforeItIsPainted_data();
    void aWindowTakesNothingBeforeItIsPainted();
};

void TestTypeAhead::keysReachTheDialogTheyOpen_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("slow");
    for (const bool slow : {false, true})
        for (const char *how : {"tool button", "push button", "shortcut", "menu", "menu item clicked, keys to the menu",
                                "menu item clicked, keys to the window", "double click"})
            QTest::addRow("%s%s", how, slow ? ", slow first opening" : "") << QString::fromLatin1(how) << slow;
}

// A user asks for a dialog and types its name at once, before the dialog is there: the name
// arrives whole in the dialog's field, in place of its proposal, and the list behind it
// stays where it was.
void TestTypeAhead::keysReachTheDialogTheyOpen()
{
    QFETCH(QString, how);
    QFETCH(bool, slow);
    Behind behind;
    behind.slow = slow;
    QVERIFY(behind.shownWithFocusOn(behind.list));
    QWindow *window = windowOf(&behind);

    if (how == QLatin1String("tool button")) {
        queueClick(behind.toolButton);
    } else if (how == QLatin1String("push button")) {
        queueClick(behind.button);
    } else if (how == QLatin1String("shortcut")) {
        queueKey(window, Qt::Key_N, Qt::ControlModifier);
    } else if (how.startsWith(QLatin1String("menu item clicked"))) {
        QAction *file = behind.menuBar()->actions().constFirst();
        QTest::mouseClick(behind.menuBar(), Qt::LeftButton, {}, behind.menuBar()->actionGeometry(file).center());
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        queueClick(menu, menu->actionGeometry(menu->actions().constFirst()).center());
        if (how.endsWith(QLatin1String("menu")))
            window = windowOf(menu);
    } else if (how == QLatin1String("menu")) {
        QAction *file = behind.menuBar()->actions().constFirst();
        queueClick(behind.menuBar(), behind.menuBar()->actionGeometry(file).center());
        queueKey(window, Qt::Key_Down);
        queueKey(window, Qt::Key_Return);
    } else {
        queueClick(behind.list->viewport(), behind.list->visualItemRect(behind.list->item(1)).center(),
                   Qt::LeftButton, true);
    }
    queueText(window, Typed);
    queueKey(window, Qt::Key_Return);
    queueText(window, QStringLiteral("!"));
    closeForgottenDialog(&behind);

    // The Return typed before the dialog was seen does not confirm it; one typed once the user
    // sees what he typed there does.
    whenTyped(behind, Typed + u'!', [](NameDialog *dialog) { queueKey(windowOf(dialog), Qt::Key_Return); });

    QTRY_COMPARE_WITH_TIMEOUT(behind.named, QStringList{Typed + u'!'}, 6000);
    QCOMPARE(behind.opened, 1);
    QCOMPARE(behind.list->currentRow(), how == QLatin1String("double click") ? 1 : 0);
}

// A window that opens beside the one behind, without holding the keys of the program, takes
// what was typed for it as well.
void TestTypeAhead::keysReachAWindowOpenedBeside()
{
    Behind behind;
    QVERIFY(behind.shownWithFocusOn(behind.list));

    queueClick(behind.besideButton);
    queueText(windowOf(&behind), Typed);

    QTRY_VERIFY(behind.besideField);
    QTRY_COMPARE(behind.besideField->text(), Typed);
    QCOMPARE(behind.opened, 1);
    QCOMPARE(behind.list->currentRow(), 0);
}

// A click that adds a row in place and puts the user into its proposed name, typed ahead with
// its press and release in one turn: the name replaces the proposal.
void TestTypeAhead::keysReachTheRowAddedInPlace()
{
    Behind behind;
    QVERIFY(behind.shownWithFocusOn(behind.list));

    queueClick(behind.inPlaceButton);
    queueText(windowOf(&behind), Typed);

    QTRY_COMPARE(behind.field->text(), Typed);
    QCOMPARE(behind.list->count(), 9);
    QCOMPARE(behind.list->currentRow(), 8);
}

// A click that opens nothing leaves the keys to the field that has the focus; keys typed after
// a dialog was closed go to the window behind it again.
void TestTypeAhead::typingElsewhereIsUnchanged()
{
    Behind behind;
    QVERIFY(behind.shownWithFocusOn(behind.field));
    QWindow *window = windowOf(&behind);

    queueClick(behind.quietButton);
    queueText(window, QStringLiteral("Halle 3"));
    QTRY_COMPARE(behind.field->text(), QStringLiteral("Halle 3"));
    QCOMPARE(behind.quietClicks, 1);

    behind.field->clear();
    queueClick(behind.toolButton);
    queueText(window, QStringLiteral("Erste"));
    whenTyped(behind, QStringLiteral("Erste"), [window](NameDialog *dialog) {
        queueKey(windowOf(dialog), Qt::Key_Return);
        queueText(window, QStringLiteral("zweite"));
    });
    closeForgottenDialog(&behind);
    QTRY_COMPARE(behind.field->text(), QStringLiteral("zweite"));
    QCOMPARE(behind.named, QStringList{QStringLiteral("Erste")});
}

void TestTypeAhead::aPopUpMenuTakesItsKeys()
{
    Behind behind;
    QVERIFY(behind.shownWithFocusOn(behind.list));
    QWindow *window = windowOf(&behind);

    queueClick(behind.list->viewport(), {}, Qt::RightButton);
    queueKey(window, Qt::Key_Down);
    queueKey(window, Qt::Key_Down);
    queueKey(window, Qt::Key_Return);

    QTRY_COMPARE(behind.chosen, QStringList{QStringLiteral("Einfügen")});
    QCOMPARE(behind.list->currentRow(), 0);
}

// A selection closed by a double click on its row, and the count typed at once: the window
// system still addresses the keys to the selection, which the program has closed, while the
// click that opened it goes on to take over the row. The count arrives in the field that the
// choice proposes it in, not in the window behind before the choice, nor in the closed one.
void TestTypeAhead::keysForAClosedSelectionReachTheChoice()
{
    Behind behind;
    QVERIFY(behind.shownWithFocusOn(behind.list));

    QTimer user;
    connect(&user, &QTimer::timeout, &behind, [&] {
        auto *selection = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!selection || !behind.choices)
            return;
        user.stop();
        queueClick(behind.choices->viewport(), behind.choices->visualItemRect(behind.choices->item(0)).center(),
                   Qt::LeftButton, true);
        queueText(windowOf(selection), QStringLiteral("3"));
    });
    user.start(20);
    closeForgottenDialog(&behind);
    queueClick(behind.chooseButton);

    QTRY_COMPARE(behind.list->count(), 9);
    QTRY_COMPARE(behind.field->text(), QStringLiteral("3"));
    QCOMPARE(behind.list->currentItem()->text(), QStringLiteral("Kabelbinder"));
    QCOMPARE(behind.opened, 1);
}

void TestTypeAhead::heldInputGoesOnWithinTheBound_data()
{
    QTest::addColumn<QString>("opening");
    QTest::addColumn<bool>("backBehind");
    QTest::newRow("opened by a click") << "click" << false;
    QTest::newRow("opened by a double click") << "double click" << false;
    QTest::newRow("opened by a timer the click started") << "later" << false;
    QTest::newRow("opened by a timer while the keys wait") << "timer" << false;
    QTest::newRow("opened inside a dialog a click opened") << "nested" << false;
}

// The window system never gives the keyboard to the dialog that opened (by a click, by a timer,
// inside another dialog) nor to the refusal over it, or gives it back to the window behind when
// the refusal has closed (an X server without a window manager): what is typed still arrives,
// each key within the bound, in the dialog that has the keyboard. A Return typed with the value
// that the refusal refuses never answers it, nor raises it again.
void TestTypeAhead::heldInputGoesOnWithinTheBound()
{
    QFETCH(QString, opening);
    QFETCH(bool, backBehind);
    Behind behind;
    QVERIFY(behind.shownWithFocusOn(behind.list));
    QWindow *window = windowOf(&behind);
    FocusWithheld withheld([&](const QWindow *w) {
        return w == window || (backBehind && !dynamic_cast<const RefusalBox *>(QApplication::activeModalWidget()));
    });
    QElapsedTimer clock;
    clock.start();

    // The user answers the refusal when he sees it, and types on: the program's own dialogs run
    // their turns of events inside the click, so the user's eyes are a timer.
    QTimer user;
    bool answered = false;
    bool escaped = false;
    connect(&user, &QTimer::timeout, &behind, [&] {
        auto *box = dynamic_cast<RefusalBox *>(QApplication::activeModalWidget());
        if (box && !answered && waitUntilPainted(box)) {
            answered = true;
            queueClick(box->ok);
            if (backBehind)
                QWindowSystemInterface::handleWindowActivated<Queued>(window, Qt::ActiveWindowFocusReason);
            queueText(window, QStringLiteral("2"));
        } else if (behind.counting && behind.counting->count->text() == QLatin1String("300002") && !escaped) {
            escaped = true;
            queueKey(window, Qt::Key_Escape);
        }
    });
    user.start(20);
    // A program that takes no more input is closed from within, so that the test fails.
    QTimer::singleShot(15000, &behind, [] {
        while (QWidget *dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    const QString typed = QStringLiteral("30000\t\n");
    if (opening == QLatin1String("timer")) {
        // The keys come while the program opens the dialog by itself.
        QTimer::singleShot(0, &behind, [&] {
            queueText(window, typed);
            behind.countStock(&behind);
        });
    } else {
        queueClick(opening == QLatin1String("later")    ? behind.laterButton
                   : opening == QLatin1String("nested") ? behind.nestedButton
                                                        : behind.countButton,
                   {}, Qt::LeftButton, opening == QLatin1String("double click"));
        queueText(window, typed);
    }

    QTRY_VERIFY2_WITH_TIMEOUT(behind.counted == QStringList{QStringLiteral("300002")},
                              qPrintable(QStringLiteral("counted %1, the refusal %2, Escape %3, answers %4")
                                             .arg(behind.counted.join(u'/'), answered ? "answered" : "not seen",
                                                  escaped ? "typed" : "not typed")
                                             .arg(behind.refusals.size())),
                              20000);
    QCOMPARE(behind.refusals, QList<int>{1});
    QCOMPARE(behind.opened, 1);
    queueProbe(window);
    QTRY_VERIFY_WITH_TIMEOUT(!withheld.keysWaiting(), 10000);
    // Measured on a busy machine: the bound, and what else the program did in that turn.
    QVERIFY2(withheld.longestWait() <= HoldBoundMs + 1000, qPrintable(QString::number(withheld.longestWait())));
    qInfo("longest wait %lld ms, %d keys dropped, %d activations withheld, %lld ms in all", withheld.longestWait(),
          withheld.dropped(), withheld.withheld(), clock.elapsed());
}

void TestTypeAhead::aCommandEndsBeforeWhatIsQueuedBehindIt_data()
{
    QTest::addColumn<QString>("closing");
    QTest::addColumn<bool>("keyFirst");
    QTest::addColumn<int>("wait");
    for (const bool keyFirst : {true, false})
        for (const char *closing : {"Schließen", "close request", "Escape"})
            QTest::addRow("%s%s", closing, keyFirst ? ", a key typed first" : "")
                << QString::fromUtf8(closing) << keyFirst << int(PrintWindow::Sort);
    for (const char *closing : {"second click", "Schließen", "close request", "Escape"})
        QTest::addRow("the mail program answering late, %s", closing)
            << QString::fromUtf8(closing) << true << int(PrintWindow::MailProgram);
}

// The window system holds a key, a click on "Drucken" (a command that waits for a sort, or for
// the mail program, with user input held back) and the window's close (its "Schließen", the
// window system's close request, Escape) or a second click: the command ends before anything
// queued behind it runs, the window is not freed under it, what was typed reached its field
// before it closed, and the mail program took the order once.
void TestTypeAhead::aCommandEndsBeforeWhatIsQueuedBehindIt()
{
    QFETCH(QString, closing);
    QFETCH(bool, keyFirst);
    QFETCH(int, wait);
    const LateMailProgram mailProgram;
    CommandTrace trace;
    auto *window = new PrintWindow(trace, PrintWindow::Wait(wait));
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QVERIFY(waitUntilPainted(window));
    window->field->setFocus();
    QWindow *handle = windowOf(window);

    if (keyFirst)
        queueText(handle, QStringLiteral("1"));
    queueClick(window->print);
    const auto behindIt = [=] {
        if (closing == QLatin1String("second click"))
            queueClick(window->print);
        else if (closing == QLatin1String("Schließen"))
            queueClick(window->closeButton);
        else if (closing == QLatin1String("close request"))
            QWindowSystemInterface::handleCloseEvent<Queued>(handle);
        else
            queueKey(handle, Qt::Key_Escape);
    };
    // The user clicks again while the mail program has not answered yet.
    if (wait == PrintWindow::MailProgram)
        QTimer::singleShot(LateMailProgram::AnswerMs / 2, window, behindIt);
    else
        behindIt();

    QTRY_VERIFY_WITH_TIMEOUT(trace.freed, PrintWindow::CommandMs + 10000);
    QVERIFY2(trace.inside.isEmpty(), qPrintable(trace.inside.join(u',')));
    QVERIFY(!trace.freedUnderCommand);
    QCOMPARE(trace.printed, 1);
    QCOMPARE(trace.printedAtClose, 1);
    QCOMPARE(trace.typedAtClose, keyFirst ? QStringLiteral("1") : QString());
    QCOMPARE(mailProgram.ordersTaken(), wait == PrintWindow::MailProgram ? 1 : 0);
}

void TestTypeAhead::aCloseKeepsItsPlaceAmongTheKeys_data()
{
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("reached");
    QTest::newRow("close request, the window behind activated")
        << "close" << QStringList{"x", "z", "e", "close", "behind active"};
    QTest::newRow("the window behind activated") << "activation" << QStringList{"x", "z", "e", "behind active"};
    QTest::newRow("wheel turn") << "wheel" << QStringList{"x", "z", "e", "wheel"};
}

// Keys typed into a window and then its close, the activation of the window behind or a wheel
// turn, all queued by the window system: the keys reach the window's field first, and none
// reaches the list behind (which would jump to "Zentrale").
void TestTypeAhead::aCloseKeepsItsPlaceAmongTheKeys()
{
    QFETCH(QString, after);
    QFETCH(QStringList, reached);
    Behind behind;
    QVERIFY(behind.shownWithFocusOn(behind.list));
    QPointer<FrontWindow> front = new FrontWindow;
    front->show();
    QVERIFY(QTest::qWaitForWindowActive(front));
    QVERIFY(waitUntilPainted(front));
    front->field->setFocus();
    Reached order(front, &behind);
    QWindow *handle = windowOf(front);

    queueText(handle, QStringLiteral("xze"));
    if (after == QLatin1String("close")) {
        QWindowSystemInterface::handleCloseEvent<Queued>(handle);
        QWindowSystemInterface::handleWindowActivated<Queued>(windowOf(&behind), Qt::ActiveWindowFocusReason);
    } else if (after == QLatin1String("activation")) {
        QWindowSystemInterface::handleWindowActivated<Queued>(windowOf(&behind), Qt::ActiveWindowFocusReason);
    } else {
        const QPoint at = front->field->geometry().center();
        // Queued as the window system queues it, as long as nothing asks for synchronous delivery.
        QWindowSystemInterface::handleWheelEvent(handle, at, front->mapToGlobal(at), QPoint(), QPoint(0, 120));
    }

    QTRY_VERIFY2(order.order == reached, qPrintable(order.order.join(u',')));
    QTest::qWait(50);
    QCOMPARE(order.order, reached);
    QCOMPARE(behind.list->currentRow(), 0);
    if (after == QLatin1String("close"))
        QTRY_VERIFY(!front);
    else
        QCOMPARE(front->field->text(), QStringLiteral("xze"));
    delete front;
}

void TestTypeAhead::aWindowOpenedAfterAWaitTakesNothingGivenDuringIt_data()
{
    QTest::addColumn<QString>("given");
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Return") << "Return";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("a click on the window behind") << "click";
}

// "Vorschau" makes its printout with user input held back and then shows it; the user types a
// name and presses Escape, Return or Enter, or clicks, while it works: the preview that then
// shows is neither closed nor confirmed, nothing acts behind it, and the name arrives in its
// field. Escape once the user sees it closes it.
void TestTypeAhead::aWindowOpenedAfterAWaitTakesNothingGivenDuringIt()
{
    QFETCH(QString, given);
    Behind behind;
    QVERIFY(behind.shownWithFocusOn(behind.list));
    QWindow *window = windowOf(&behind);
    closeForgottenDialog(&behind);

    queueClick(behind.previewButton);
    queueText(window, QStringLiteral("zz"));
    if (given == QLatin1String("click"))
        queueClick(behind.quietButton);
    else
        queueKey(window, given == QLatin1String("Escape")   ? Qt::Key_Escape
                         : given == QLatin1String("Return") ? Qt::Key_Return
                                                            : Qt::Key_Enter);
    queueText(window, QStringLiteral("y"));

    // Once he sees the name, the user types on and then closes the dialog by Escape.
    QString seen;
    whenTyped(behind, QStringLiteral("zzy"), [&](NameDialog *dialog) {
        queueText(windowOf(dialog), QStringLiteral("x"));
        whenTyped(behind, QStringLiteral("zzyx"), [&](NameDialog *again) {
            seen = again->name->text();
            queueKey(windowOf(again), Qt::Key_Escape);
        });
    });
    QTRY_VERIFY_WITH_TIMEOUT(behind.opened == 1 && !behind.asking, 6000);
    QCOMPARE(seen, QStringLiteral("zzyx"));
    QCOMPARE(behind.quietClicks, 0);
    QCOMPARE(behind.named, QStringList());
}

// A dialog that fills its list after it is shown, before its picture is there, as a dialog
// that builds a long list does: what the user gives it meanwhile was aimed at the picture
// still standing in its place.
class FillingDialog : public QDialog
{
public:
    FillingDialog(QWidget *parent, std::function<void(FillingDialog &)> given) : QDialog(parent), m_given(std::move(given))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(list = new QListWidget(this));
        layout->addWidget(order = new QPushButton(QStringLiteral("In Bestelliste aufnehmen"), this));
        order->setDefault(true);
        connect(order, &QPushButton::clicked, this, [this] { ++ordered; });
    }
    QListWidget *list;
    QPushButton *order;
    int ordered = 0;

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        m_given(*this);
        for (int i = 0; i < 500; ++i)
            list->addItem(QStringLiteral("Artikel %1").arg(i));
        QThread::msleep(300);
    }

private:
    std::function<void(FillingDialog &)> m_given;
};

void TestTypeAhead::aWindowTakesNothingBeforeItIsPainted_data()
{
    QTest::addColumn<QString>("given");
    QTest::newRow("a click") << "click";
    QTest::newRow("a double click") << "double click";
    QTest::newRow("Return") << "Return";
    QTest::newRow("Escape") << "Escape";
}

void TestTypeAhead::aWindowTakesNothingBeforeItIsPainted()
{
    QFETCH(QString, given);
    Behind behind;
    QVERIFY(behind.shownWithFocusOn(behind.list));
    FillingDialog dialog(&behind, [&](FillingDialog &d) {
        if (given == QLatin1String("Return"))
            queueKey(windowOf(&d), Qt::Key_Return);
        else if (given == QLatin1String("Escape"))
            queueKey(windowOf(&d), Qt::Key_Escape);
        else
            queueClick(d.order, {-1, -1}, Qt::LeftButton, given == QLatin1String("double click"));
    });
    dialog.show();
    QVERIFY(waitUntilPainted(&dialog));
    QTRY_VERIFY(QWindowSystemInterface::windowSystemEventsQueued() == 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.ordered, 0);
    // Once its picture is there, it takes the user's click.
    queueClick(dialog.order);
    QTRY_COMPARE(dialog.ordered, 1);
}

class TestBusyPointer : public QObject
{
    Q_OBJECT

private slots:
    void aLongCommandShowsTheBusyPointerTillItEnds_data();
    void aLongCommandShowsTheBusyPointerTillItEnds();
    void aQuestionInsideACommandShowsTheOrdinaryPointer();
};

void TestBusyPointer::aLongCommandShowsTheBusyPointerTillItEnds_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("workMs");
    QTest::addColumn<bool>("busy");
    for (const char *way : {"button", "menu-bar entry", "context-menu entry", "key", "double click", "held wait"})
        QTest::newRow(way) << way << 1000 << true;
    QTest::newRow("a short command") << "button" << 60 << false;
}

// The command works a second (or a moment) without answering the user; whether the busy
// pointer stood while it worked, and that it is gone once the program answers again.
void TestBusyPointer::aLongCommandShowsTheBusyPointerTillItEnds()
{
    QFETCH(QString, way);
    QFETCH(int, workMs);
    QFETCH(bool, busy);
    SlowCommands window(workMs);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window) && waitUntilPainted(&window));
    window.list->setFocus();
    QTest::qWait(50);
    QVERIFY(!BusyPointer::shown());

    if (way == QLatin1String("button")) {
        queueClick(window.button);
    } else if (way == QLatin1String("held wait")) {
        queueClick(window.readButton);
    } else if (way == QLatin1String("menu-bar entry")) {
        queueClick(window.menuBar(), window.menuBar()->actionGeometry(window.entries->menuAction()).center());
        chooseFirst(&window, [&] { return window.entries; });
    } else if (way == QLatin1String("context-menu entry")) {
        queueClick(window.list->viewport(), window.list->visualItemRect(window.list->item(0)).center(), Qt::RightButton);
        chooseFirst(&window, [&] { return window.popup; });
    } else if (way == QLatin1String("key")) {
        queueKey(windowOf(&window), Qt::Key_B, Qt::ControlModifier);
    } else {
        queueClick(window.list->viewport(), window.list->visualItemRect(window.list->item(0)).center(), Qt::LeftButton,
                   true);
    }
    QTRY_COMPARE_WITH_TIMEOUT(window.busyDuring.size(), 1, 5000);
    QCOMPARE(window.busyDuring.first(), busy);
    QTRY_VERIFY(!BusyPointer::shown());
    QVERIFY(!QApplication::overrideCursor());
}

// A question that a long command asks waits for the user: it shows the ordinary pointer.
void TestBusyPointer::aQuestionInsideACommandShowsTheOrdinaryPointer()
{
    SlowCommands window(1000);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window) && waitUntilPainted(&window));
    QTest::qWait(50);
    queueClick(window.askButton);
    QTRY_COMPARE_WITH_TIMEOUT(window.busyDuring.size(), 1, 5000);
    QVERIFY(window.busyDuring.first());
    QTRY_VERIFY(!window.askButton->isDown() && !QApplication::activeModalWidget());
    QVERIFY(window.ordinaryInBox);
    QVERIFY(!BusyPointer::shown());
}

VEXA_TEST_MAIN(TestTypeAhead, TestBusyPointer)
#include "tst_typeahead.moc"
