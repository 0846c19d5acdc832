#include "ModalDialogs.h"
#include "TestMain.h"

#include <QDialog>
#include <QTimer>

namespace {

// A command that turns the event loop before it opens its dialog, as one that waits for the
// rest of a list does. The dialog gives up after a while, so that a fixture that misses it
// fails the test instead of hanging it.
int commandOpeningLate(QDialog &dialog)
{
    QTest::qWait(50);
    QTimer::singleShot(2000, &dialog, [&dialog] { dialog.done(-1); });
    return dialog.exec();
}

} // namespace

class TestModalDialogs : public QObject
{
    Q_OBJECT

private slots:
    void answerWaitsUntilTheDialogShows();
    void opensWaitsUntilTheDialogShows();
    void opensKeepsTheAnswerOfItsLook();
    void opensTellsOfNoDialog();
    void answerLeftWithoutItsDialog();
    void laterTestKeepsItsDialog();
};

void TestModalDialogs::answerWaitsUntilTheDialogShows()
{
    answerDialog<QDialog>([](QDialog &dialog) { dialog.accept(); });
    QDialog dialog;
    QCOMPARE(commandOpeningLate(dialog), int(QDialog::Accepted));
}

void TestModalDialogs::opensWaitsUntilTheDialogShows()
{
    QDialog dialog;
    int result = -1;
    bool seen = false;
    QVERIFY(opens<QDialog>([&] { result = commandOpeningLate(dialog); }, [&](QDialog &) { seen = true; }));
    QVERIFY(seen);
    QCOMPARE(result, int(QDialog::Rejected));
}

void TestModalDialogs::opensKeepsTheAnswerOfItsLook()
{
    QDialog dialog;
    int result = -1;
    QVERIFY(opens<QDialog>([&] { result = commandOpeningLate(dialog); }, [](QDialog &d) { d.accept(); }));
    QCOMPARE(result, int(QDialog::Accepted));
}

void TestModalDialogs::opensTellsOfNoDialog()
{
    QVERIFY(!opens<QDialog>([] { QTest::qWait(50); }));
}

// The answer of a test whose dialog never showed must not answer the next test's dialog.
void TestModalDialogs::answerLeftWithoutItsDialog()
{
    answerDialog<QDialog>([](QDialog &dialog) { dialog.accept(); });
}

void TestModalDialogs::laterTestKeepsItsDialog()
{
    QDialog dialog;
    QTimer::singleShot(200, &dialog, [&dialog] { dialog.reject(); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

VEXA_TEST_MAIN(TestModalDialogs)
#include "tst_modaldialogs.moc"
