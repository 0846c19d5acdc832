// The read-only rule where a dialog meets it: opened from a window of a module, with and
// without the edit right of that module and of the module whose data it also writes.

#include "AllRights.h"
#include "ReadOnlyMode.h"
#include "TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int Own = 13;
constexpr int Other = 20;

// A dialog as the program builds them: a field, a box, a command and a closing button, and
// either a save button (a form) or a command that writes from a list.
struct Dialog
{
    QDialog dialog;
    QLineEdit *field;
    QCheckBox *box;
    QPushButton *save = nullptr;
    QAction *writing = nullptr;
    QAction *reading;
    QPushButton *cancel;

    Dialog(QWidget *opener, bool form) : dialog(opener)
    {
        dialog.setWindowTitle(QStringLiteral("Verwendete Ersatzteile"));
        auto *layout = new QVBoxLayout(&dialog);
        auto *bar = new QToolBar(&dialog);
        reading = bar->addAction(QStringLiteral("Datentabelle exportieren"));
        layout->addWidget(bar);
        field = new QLineEdit(&dialog);
        box = new QCheckBox(QStringLiteral("mit Details"), &dialog);
        layout->addWidget(field);
        layout->addWidget(box);
        if (form) {
            save = new QPushButton(QStringLiteral("Sichern und beenden"), &dialog);
            layout->addWidget(save);
        } else {
            writing = bar->addAction(QStringLiteral("In Bestelliste aufnehmen"));
            ReadOnlyMode::writes(writing);
            ReadOnlyMode::alsoWrites(&dialog, Other);
        }
        cancel = new QPushButton(QStringLiteral("Abbrechen"), &dialog);
        layout->addWidget(cancel);
    }
};

} // namespace

class TestReadOnlyMode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useReadOnlyMode(); }
    void dialogFollowsItsOpener_data();
    void dialogFollowsItsOpener();
    void lockHoldsWhenTheDialogEnablesItAgain();
    void nestedDialogAndOptOut();
};

void TestReadOnlyMode::dialogFollowsItsOpener_data()
{
    QTest::addColumn<bool>("form");
    QTest::addColumn<bool>("ownRight");
    QTest::addColumn<bool>("otherRight");
    QTest::addColumn<bool>("editable");  // field and box take input
    QTest::addColumn<bool>("writes");    // the save button or the writing command is enabled
    QTest::newRow("form, edit right") << true << true << false << true << true;
    QTest::newRow("form, read only") << true << false << true << false << false;
    QTest::newRow("list, both rights") << false << true << true << true << true;
    QTest::newRow("list, no right of the other module") << false << true << false << true << false;
    QTest::newRow("list, read only") << false << false << true << true << false;
}

void TestReadOnlyMode::dialogFollowsItsOpener()
{
    QFETCH(bool, form);
    QFETCH(bool, ownRight);
    QFETCH(bool, otherRight);
    QFETCH(bool, editable);
    QFETCH(bool, writes);
    AllRights rights;
    MenTab[Own].MenRw = ownRight;
    MenTab[Other].MenRw = otherRight;
    QWidget window;
    ReadOnlyMode::setModule(&window, Own);
    Dialog d(&window, form);
    d.dialog.show();
    QCOMPARE(!d.field->isReadOnly(), editable);
    QCOMPARE(d.box->isEnabled(), editable);
    QCOMPARE(form ? d.save->isEnabled() : d.writing->isEnabled(), writes);
    QVERIFY(d.reading->isEnabled());
    QVERIFY(d.cancel->isEnabled());
    QCOMPARE(d.dialog.windowTitle().endsWith(QLatin1String(" (RO)")), !writes);
}

void TestReadOnlyMode::lockHoldsWhenTheDialogEnablesItAgain()
{
    AllRights rights;
    MenTab[Own].MenRw = false;
    QWidget window;
    ReadOnlyMode::setModule(&window, Own);
    Dialog form(&window, true);
    Dialog list(&window, false);
    form.dialog.show();
    list.dialog.show();
    form.save->setEnabled(true);
    form.box->setEnabled(true);
    form.field->setReadOnly(false);
    list.writing->setEnabled(true);
    list.dialog.setWindowTitle(QStringLiteral("Verwendete Ersatzteile vom 01.01.2025 bis 31.12.2025"));
    QCOMPARE(list.dialog.windowTitle(), QStringLiteral("Verwendete Ersatzteile vom 01.01.2025 bis 31.12.2025 (RO)"));
    QVERIFY(!form.save->isEnabled());
    QVERIFY(!form.box->isEnabled());
    QVERIFY(form.field->isReadOnly());
    QVERIFY(!list.writing->isEnabled());
}

void TestReadOnlyMode::nestedDialogAndOptOut()
{
    AllRights rights;
    MenTab[Own].MenRw = false;
    QWidget window;
    ReadOnlyMode::setModule(&window, Own);
    QDialog opener(&window);
    Dialog nested(&opener, true);
    nested.dialog.show();
    QVERIFY(nested.field->isReadOnly());
    QVERIFY(!nested.save->isEnabled());

    Dialog preview(&window, true);
    ReadOnlyMode::optOut(&preview.dialog);
    preview.dialog.show();
    QVERIFY(!preview.field->isReadOnly());
    QVERIFY(preview.save->isEnabled());
}

VEXA_TEST_MAIN(TestReadOnlyMode)
#include "tst_readonlymode.moc"
