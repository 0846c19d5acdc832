#include "FileDialogListing.h"
#include "ModalDialogs.h"
#include "TestMain.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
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

// The one open and save dialog lists the files its filter names, whichever way the request
// parts the patterns of a name.
class TestFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void listsWhatItsFilterNames_data();
    void listsWhatItsFilterNames();
};

void TestFileDialog::listsWhatItsFilterNames_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("listed");
    const auto both = [](const char *name, const QString &filter, const QStringList &listed) {
        QTest::addRow("%s, save", name) << filter << listed;
        QTest::addRow("%s, open", name) << filter << listed;
    };
    both("one pattern", "Excel Arbeitsmappe|*.xlsx", {"Liste.xlsx"});
    both("patterns parted by ;", "Reportvorlagen|*.Rep;*.rep", {"Monat.Rep", "woche.rep"});
    both("two workbook kinds", "Excel|*.xlsx;*.xlsm", {"Liste.xlsx", "Makro.xlsm"});
    both("patterns parted by blanks", "Bilder|*.bmp *.png", {"logo.bmp", "logo.png"});
    both("blanks around the parts", " Berichtvorlagen | *.Rpz ; *.rpz ", {"Zaehler.Rpz"});
    both("the first of two filters", "Excel (xlsx)|*.xlsx|Excel (xls)|*.xls", {"Liste.xlsx"});
}

void TestFileDialog::listsWhatItsFilterNames()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, listed);
    QTemporaryDir folder;
    for (const char *name : {"Liste.xlsx", "Makro.xlsm", "alt.xls", "Monat.Rep", "woche.rep", "Zaehler.Rpz",
                             "logo.bmp", "logo.png", "notiz.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const SaveFileRequest request{QStringLiteral("Datei"), folder.path(), {}, filter, {}};
    const FileQuestion question = QByteArray(QTest::currentDataTag()).endsWith("save") ? FileQuestion::Save
                                                                                        : FileQuestion::Open;
    QCOMPARE(filesListed(request, question), listed);
}

VEXA_TEST_MAIN(TestModalDialogs, TestFileDialog)
#include "tst_modaldialogs.moc"
