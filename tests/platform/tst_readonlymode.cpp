// The read-only rule where a dialog meets it: opened from a window of a module, with and
// without the edit right of that module and of the module whose data it also writes.

#include "AllRights.h"
#include "ReadOnlyMode.h"
#include "TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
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

// Every kind of data control the rule locks, as a dialog's own code sets it: editable (after
// loading a record the user may edit) or read-only (a record of another origin).
enum class Kind { Line, Multi, Rich, Number, Spin, Date, Choice, Check, Option, Grid, Tree };

QWidget *makeControl(Kind kind, QWidget *parent)
{
    switch (kind) {
    case Kind::Line: return new QLineEdit(parent);
    case Kind::Multi: return new QPlainTextEdit(parent);
    case Kind::Rich: return new QTextEdit(parent);
    case Kind::Number: return new QDoubleSpinBox(parent);
    case Kind::Spin: return new QSpinBox(parent);
    case Kind::Date: return new QDateEdit(parent);
    case Kind::Choice: return new QComboBox(parent);
    case Kind::Check: return new QCheckBox(QStringLiteral("erledigt"), parent);
    case Kind::Option: return new QRadioButton(QStringLiteral("intern"), parent);
    case Kind::Grid: {
        auto *grid = new QTableWidget(2, 2, parent);
        grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Pumpe")));
        return grid;
    }
    case Kind::Tree: {
        auto *tree = new QTreeWidget(parent);
        auto *item = new QTreeWidgetItem(tree, {QStringLiteral("Halle 1")});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        return tree;
    }
    }
    return nullptr;
}

void setEditable(QWidget *w, bool editable)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setReadOnly(!editable);
    else if (auto *text = qobject_cast<QTextEdit *>(w))
        text->setReadOnly(!editable);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        plain->setReadOnly(!editable);
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        spin->setReadOnly(!editable);
    else if (auto *view = qobject_cast<QAbstractItemView *>(w))
        view->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    else
        w->setEnabled(editable);
}

// Whether the user can change the control's contents: for a list, whether a double click on
// its first cell opens an editor.
bool takesInput(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return !edit->isReadOnly();
    if (auto *text = qobject_cast<QTextEdit *>(w))
        return !text->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        return !spin->isReadOnly();
    if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
        const QModelIndex first = view->model()->index(0, 0);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
        const QList<QLineEdit *> editors = view->viewport()->findChildren<QLineEdit *>();
        return std::any_of(editors.cbegin(), editors.cend(), [](const QLineEdit *e) { return e->isVisible(); });
    }
    return w->isEnabled();
}


// A list whose window's own code answers keys by hand: Insert adds a row, F1 moves one, as
// windows do in an event filter of their grid; it notes every key it sees but Ctrl itself.
class KeyedList : public QListWidget
{
public:
    explicit KeyedList(QWidget *parent) : QListWidget(parent)
    {
        addItems({QStringLiteral("Pumpe"), QStringLiteral("Lüfter")});
        setCurrentRow(0);
        installEventFilter(&m_handler);
    }
    QList<int> seen() const { return m_handler.seen; }

private:
    struct Handler : QObject
    {
        QList<int> seen;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() != Qt::Key_Control)
                seen << static_cast<QKeyEvent *>(event)->key();
            return false;
        }
    } m_handler;
};

// The commands of a window as the program builds them, each kind once writing and once
// reading: a tool-bar button, a button, a menu-bar entry, a context-menu entry and keys.
struct Commands
{
    QToolButton *saveTool;
    QToolButton *pdfTool;
    QPushButton *newButton;
    QPushButton *printButton;
    QAction *saveEntry;
    QAction *pdfEntry;
    QAction *deleteEntry;
    QAction *excelEntry;
    QAction *moveKey; // a shortcut of the list that declares nothing
    KeyedList *list;
    int moved = 0;

    Commands(QWidget *window, QMenuBar *menus, QToolBar *bar, QLayout *layout)
    {
        saveTool = new QToolButton(bar);
        saveTool->setToolTip(QStringLiteral("Daten sichern"));
        ReadOnlyMode::commandRole(saveTool, Command::Save);
        bar->addWidget(saveTool);
        pdfTool = new QToolButton(bar);
        pdfTool->setText(QStringLiteral("Als PDF speichern"));
        ReadOnlyMode::commandRole(pdfTool, Command::SavePdf);
        bar->addWidget(pdfTool);
        newButton = new QPushButton(QStringLiteral("Neuer Eintrag"), window);
        ReadOnlyMode::writes(newButton);
        printButton = new QPushButton(QStringLiteral("Drucken"), window);
        list = new KeyedList(window);
        for (QWidget *w : {static_cast<QWidget *>(newButton), static_cast<QWidget *>(printButton),
                           static_cast<QWidget *>(list)})
            layout->addWidget(w);
        QMenu *datei = menus->addMenu(QStringLiteral("Datei"));
        saveEntry = datei->addAction(QStringLiteral("Daten Sichern"));
        ReadOnlyMode::writes(saveEntry);
        pdfEntry = datei->addAction(QStringLiteral("Als PDF speichern"));
        ReadOnlyMode::commandRole(pdfEntry, Command::SavePdf);
        auto *context = new QMenu(window);
        deleteEntry = context->addAction(QStringLiteral("Eintrag löschen"));
        ReadOnlyMode::writes(deleteEntry);
        excelEntry = context->addAction(QStringLiteral("Excel"));
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        moveKey = new QAction(QStringLiteral("Zeile verschieben [F2]"), context);
        moveKey->setShortcut(Qt::Key_F2);
        moveKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        list->addAction(moveKey);
        QObject::connect(moveKey, &QAction::triggered, list, [this] { ++moved; });
        QObject::connect(list, &QWidget::customContextMenuRequested, context, [context](const QPoint &) {
            QTimer::singleShot(0, context, &QMenu::close);
            context->exec(QCursor::pos());
        });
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
    void lockHoldsWhateverTheDialogSets_data();
    void lockHoldsWhateverTheDialogSets();
    void menusOfTheDialogAreItsCommands_data();
    void menusOfTheDialogAreItsCommands();
    void viewChoicesStayUsable();
    void windowThatOnlyReadsIsNoLink();
    void everyKindOfCommand_data();
    void everyKindOfCommand();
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

void TestReadOnlyMode::lockHoldsWhateverTheDialogSets_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("afterShow"); // the dialog's code sets the state once it shows
    const QList<std::pair<const char *, Kind>> kinds = {
        {"one-line text", Kind::Line}, {"multi-line text", Kind::Multi}, {"rich text", Kind::Rich},
        {"number", Kind::Number},      {"spin box", Kind::Spin},         {"date", Kind::Date},
        {"choice list", Kind::Choice}, {"check box", Kind::Check},       {"option button", Kind::Option},
        {"grid", Kind::Grid},          {"tree", Kind::Tree}};
    for (const auto &[name, kind] : kinds) {
        QTest::addRow("%s, set before showing", name) << kind << false;
        QTest::addRow("%s, set after showing", name) << kind << true;
    }
}

// The dialog's own code sets the control read-only and editable again, in any order and any
// number of times, around the moment the rule locks it: nothing recurses, and the control
// stays locked. With the right the dialog's own last word holds.
void TestReadOnlyMode::lockHoldsWhateverTheDialogSets()
{
    QFETCH(Kind, kind);
    QFETCH(bool, afterShow);
    for (const bool right : {false, true}) {
        AllRights rights;
        MenTab[Own].MenRw = right;
        QWidget window;
        ReadOnlyMode::setModule(&window, Own);
        Dialog d(&window, true);
        QWidget *control = makeControl(kind, &d.dialog);
        d.dialog.layout()->addWidget(control);
        const auto dialogSets = [control] {
            for (const bool editable : {false, true, false, false, true, true})
                setEditable(control, editable);
        };
        if (!afterShow)
            dialogSets();
        d.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
        if (afterShow)
            dialogSets();
        QCOMPARE(takesInput(control), right);
        QCOMPARE(d.save->isEnabled(), right);
    }
}

void TestReadOnlyMode::menusOfTheDialogAreItsCommands_data()
{
    QTest::addColumn<bool>("right");
    QTest::newRow("read only") << false;
    QTest::newRow("edit right") << true;
}

// A dialog's menu bar and the context menus it opens are windows of their own; their entries
// are the dialog's commands all the same.
void TestReadOnlyMode::menusOfTheDialogAreItsCommands()
{
    QFETCH(bool, right);
    AllRights rights;
    MenTab[Own].MenRw = right;
    QWidget window;
    ReadOnlyMode::setModule(&window, Own);
    Dialog d(&window, false);
    auto *bar = new QMenuBar(&d.dialog);
    d.dialog.layout()->setMenuBar(bar);
    QMenu *bestellen = bar->addMenu(QStringLiteral("Bestellen"));
    QAction *order = bestellen->addAction(QStringLiteral("Bestellungen der Angewählten Artikel auslösen"));
    ReadOnlyMode::writes(order);
    QMenu *daten = bar->addMenu(QStringLiteral("Daten"));
    QAction *save = daten->addMenu(QStringLiteral("Ablage"))->addAction(QStringLiteral("Daten Sichern"));
    QAction *print = daten->addAction(QStringLiteral("Drucken"));
    d.dialog.show();
    QCOMPARE(order->isEnabled(), right);
    QCOMPARE(save->isEnabled(), right);
    QVERIFY(print->isEnabled());
    order->setEnabled(true);
    QCOMPARE(order->isEnabled(), right);

    // A context menu built when the user asks for it, after the dialog showed.
    QMenu context(d.field);
    QAction *take = context.addAction(QStringLiteral("In Bestelliste aufnehmen"));
    ReadOnlyMode::writes(take);
    QAction *copy = context.addAction(QStringLiteral("Kopieren"));
    QTimer::singleShot(0, &context, &QMenu::close);
    context.exec(d.dialog.mapToGlobal(QPoint(10, 10)));
    QCOMPARE(take->isEnabled(), right);
    QVERIFY(copy->isEnabled());
}

// A window read without the edit right keeps its choices of what to show: those in its tool
// bar and those marked, such as a search field below a list.
void TestReadOnlyMode::viewChoicesStayUsable()
{
    QMainWindow window;
    QToolBar *bar = window.addToolBar(QStringLiteral("Werkzeuge"));
    auto *year = new QComboBox(bar);
    year->setEditable(true);
    bar->addWidget(year);
    auto *from = new QDateEdit(bar);
    bar->addWidget(from);
    auto *page = new QWidget(&window);
    window.setCentralWidget(page);
    auto *layout = new QVBoxLayout(page);
    auto *name = new QLineEdit(page);
    auto *department = new QComboBox(page);
    auto *search = new QLineEdit(page);
    ReadOnlyMode::viewChoice(search);
    for (QWidget *w : {static_cast<QWidget *>(name), static_cast<QWidget *>(department), static_cast<QWidget *>(search)})
        layout->addWidget(w);
    ReadOnlyMode::lockControls(&window);
    QVERIFY(year->isEnabled());
    QVERIFY(!year->lineEdit()->isReadOnly());
    QVERIFY(!from->isReadOnly());
    QVERIFY(!search->isReadOnly());
    QVERIFY(name->isReadOnly());
    QVERIFY(!department->isEnabled());
}

// A window that only reads does not count in the chain: a dialog opened from it follows the
// right of the data it writes, not the window's.
void TestReadOnlyMode::windowThatOnlyReadsIsNoLink()
{
    AllRights rights;
    MenTab[Own].MenRw = false;
    QWidget window;
    ReadOnlyMode::setModule(&window, Own);
    ReadOnlyMode::optOut(&window);
    Dialog editor(&window, true);
    editor.dialog.show();
    QVERIFY(!editor.field->isReadOnly());
    QVERIFY(editor.save->isEnabled());
    QVERIFY(!editor.dialog.windowTitle().endsWith(QLatin1String(" (RO)")));

    ReadOnlyMode::setModule(&editor.dialog, Other);
    MenTab[Other].MenRw = false;
    QVERIFY(!ReadOnlyMode::mayWrite(&editor.dialog));
}

void TestReadOnlyMode::everyKindOfCommand_data()
{
    QTest::addColumn<bool>("moduleWindow"); // a module window in the work area, else a dialog
    QTest::addColumn<bool>("right");
    QTest::newRow("dialog, read only") << false << false;
    QTest::newRow("dialog, edit right") << false << true;
    QTest::newRow("module window, read only") << true << false;
    QTest::newRow("module window, edit right") << true << true;
}

// A writing command is disabled without the right wherever it sits (tool bar, button, menu
// bar, context menu) and its key reaches neither its action nor the window's own key handler;
// a reading, printing or exporting command stays usable whatever its caption says, and so do
// the keys that move and copy.
void TestReadOnlyMode::everyKindOfCommand()
{
    QFETCH(bool, moduleWindow);
    QFETCH(bool, right);
    AllRights rights;
    MenTab[Own].MenRw = right;
    QWidget opener;
    ReadOnlyMode::setModule(&opener, Own);
    QDialog dialog(&opener);
    QMdiArea area;
    auto *module = new QMainWindow;
    QWidget *window = &dialog;
    auto *layout = new QVBoxLayout;
    auto *menus = new QMenuBar;
    auto *bar = new QToolBar;
    if (moduleWindow) {
        area.addSubWindow(module);
        ReadOnlyMode::setModule(module, Own);
        auto *page = new QWidget(module);
        page->setLayout(layout);
        module->setCentralWidget(page);
        module->setMenuBar(menus);
        module->addToolBar(bar);
        window = module;
    } else {
        delete module;
        dialog.setLayout(layout);
        layout->setMenuBar(menus);
        layout->addWidget(bar);
    }
    Commands c(window, menus, bar, layout);
    if (moduleWindow) {
        area.resize(600, 400);
        area.show();
        area.activateWindow();
        // As the module window does when it is activated without the edit right.
        if (!ReadOnlyMode::mayWrite(module))
            ReadOnlyMode::lockCommands(module);
        QVERIFY(QTest::qWaitForWindowActive(&area));
    } else {
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    QCOMPARE(c.saveTool->isEnabled(), right);
    QCOMPARE(c.newButton->isEnabled(), right);
    QCOMPARE(c.saveEntry->isEnabled(), right);
    QVERIFY(c.pdfTool->isEnabled());
    QVERIFY(c.printButton->isEnabled());
    QVERIFY(c.pdfEntry->isEnabled());
    // The window's own code enables its commands again.
    c.saveTool->setEnabled(true);
    c.saveEntry->setEnabled(true);
    QCOMPARE(c.saveTool->isEnabled(), right);
    QCOMPARE(c.saveEntry->isEnabled(), right);

    // The context menu, built before and popped up on request.
    emit c.list->customContextMenuRequested({5, 5});
    QCOMPARE(c.deleteEntry->isEnabled(), right);
    QVERIFY(c.excelEntry->isEnabled());

    QWidget *top = moduleWindow ? static_cast<QWidget *>(&area) : &dialog;
    top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(top));
    c.list->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return c.list->hasFocus(); }));
    QTest::keyClick(c.list, Qt::Key_F2);
    QCOMPARE(c.moved, right ? 1 : 0);
    const QList<int> writing{Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_F1, Qt::Key_Space};
    for (const int key : writing)
        QTest::keyClick(c.list, Qt::Key(key));
    QTest::keyClick(c.list, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(c.list, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(c.list, Qt::Key_Down);
    QTest::keyClick(c.list, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(c.list, Qt::Key_L);
    QList<int> expected;
    if (right)
        expected << writing << Qt::Key_S << Qt::Key_V;
    expected << Qt::Key_Down << Qt::Key_C << Qt::Key_L;
    QCOMPARE(c.list->seen(), expected);
    QCOMPARE(c.list->currentRow(), 1);
}

VEXA_TEST_MAIN(TestReadOnlyMode)
#include "tst_readonlymode.moc"
