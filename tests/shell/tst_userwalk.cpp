// Every module window through its navigation item, every action of its tool bars, menus and
// context menus, every dialog those open, on the office screen of 1280 x 800.

#include "UserWalk.h"
#include "WalkCommands.h"

#include "DBVexaProf.h"
#include "FieldChecks.h"
#include "HelpDialog.h"
#include "MainVexaProf.h"
#include "MessageCatalog.h"
#include "ModuleWindow.h"
#include "DateChecks.h"
#include "DateInput.h"
#include "NumberChecks.h"
#include "NumberInput.h"
#include "ProposedRows.h"
#include "TypeAhead.h"
#include "TypedAhead.h"
#include "SearchText.h"
#include "VarGlobal.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

namespace {

// Every table of the schema with its number of rows, read from the system catalogue. The
// counters of the numbers drawn (a year's work-order references, a day's order numbers) keep
// what a cancelled creation drew, as a generator keeps an id.
QList<QPair<QString, qint64>> rowCounts()
{
    Db &db = DM1->db();
    static const QStringList counters{"WRFDATEN", "BNRDATEN"};
    static QStringList tables;
    if (tables.isEmpty())
        for (const DbRow &r : db.rows("select trim(rdb$relation_name) from rdb$relations "
                                      "where rdb$system_flag = 0 and rdb$view_blr is null order by 1"))
            if (!counters.contains(r.at(0).toString()))
                tables << r.at(0).toString();
    QStringList counts;
    for (const QString &t : std::as_const(tables))
        counts << "(select count(*) from " + t + ")";
    const DbRow row = *db.row("select " + counts.join(", ") + " from rdb$database");
    QList<QPair<QString, qint64>> out;
    for (int i = 0; i < tables.size(); ++i)
        out.append({tables[i], row.at(i).toLongLong()});
    return out;
}

QString differences(const QList<QPair<QString, qint64>> &before, const QList<QPair<QString, qint64>> &after)
{
    QStringList changed;
    for (int i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i].second != after[i].second)
            changed << QStringLiteral("%1 %2 → %3").arg(before[i].first).arg(before[i].second).arg(after[i].second);
    return changed.join(QStringLiteral(", "));
}

// How many rows each table holds more or less than before: what an action wrote.
QString changedBy(const QList<QPair<QString, qint64>> &before, const QList<QPair<QString, qint64>> &after)
{
    QStringList changed;
    for (int i = 0; i < before.size() && i < after.size(); ++i)
        if (const qint64 by = after[i].second - before[i].second; by != 0)
            changed << QStringLiteral("%1 %2%3").arg(before[i].first, by > 0 ? QStringLiteral("+") : QString()).arg(by);
    return changed.join(QStringLiteral(", "));
}

// The rows the program declares as its proposals while the walk follows it.
class DeclaredProposals
{
public:
    DeclaredProposals() { ProposedRows::setWatcher([this](const ProposedRow &row) { m_rows << row; }); }
    ~DeclaredProposals() { ProposedRows::setWatcher({}); }
    DeclaredProposals(const DeclaredProposals &) = delete;
    DeclaredProposals &operator=(const DeclaredProposals &) = delete;
    void clear() { m_rows.clear(); }
    const QList<ProposedRow> &rows() const { return m_rows; }

private:
    QList<ProposedRow> m_rows;
};

// A column that names a row of a table by the schema's naming: <P>_<X>ID holds the <X>_ID of
// a row of <X>Daten, <P>_PARENTID the <P>_ID of a row of the table itself.
struct Reference
{
    QString column;
    QString table;
    QString key;
};

QString prefixOf(const QString &table)
{
    return table.endsWith(QLatin1String("DATEN")) ? table.left(table.size() - 5) : QString();
}

// Every table of the schema with its own key <P>_ID, and the columns by which its rows name others.
const QHash<QString, QList<Reference>> &referencesBySchema()
{
    static QHash<QString, QList<Reference>> references;
    if (!references.isEmpty())
        return references;
    QHash<QString, QStringList> columns;
    for (const DbRow &r : DM1->db().rows("select trim(f.rdb$relation_name), trim(f.rdb$field_name) "
                                         "from rdb$relation_fields f join rdb$relations r "
                                         "on r.rdb$relation_name = f.rdb$relation_name "
                                         "where r.rdb$system_flag = 0 and r.rdb$view_blr is null"))
        columns[r.at(0).toString()] << r.at(1).toString();
    QHash<QString, QString> keyed; // by prefix, the table whose key is <prefix>_ID
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        if (const QString prefix = prefixOf(it.key()); !prefix.isEmpty() && it.value().contains(prefix + "_ID"))
            keyed.insert(prefix, it.key());
    for (auto it = keyed.cbegin(); it != keyed.cend(); ++it) {
        QList<Reference> &named = references[it.value()];
        for (const QString &column : columns.value(it.value())) {
            if (!column.startsWith(it.key() + u'_') || !column.endsWith(QLatin1String("ID")))
                continue;
            const QString other = column.mid(it.key().size() + 1).chopped(2);
            if (other == QLatin1String("PARENT"))
                named.append({column, it.value(), it.key() + "_ID"});
            else if (keyed.contains(other))
                named.append({column, keyed.value(other), other + "_ID"});
        }
    }
    return references;
}

// What an action left that it must not: a row fewer in any table, or a row it wrote that
// names a row that is not there.
QStringList withoutOwner(const QList<QPair<QString, qint64>> &before)
{
    Db &db = DM1->db();
    QStringList faults;
    const QList<QPair<QString, qint64>> after = rowCounts();
    for (int i = 0; i < before.size() && i < after.size(); ++i) {
        const QString &table = after[i].first;
        const qint64 grown = after[i].second - before[i].second;
        if (grown < 0)
            faults << QStringLiteral("%1 %2 → %3").arg(table).arg(before[i].second).arg(after[i].second);
        const auto references = referencesBySchema().constFind(table);
        if (grown <= 0 || references == referencesBySchema().cend())
            continue;
        const QString key = prefixOf(table) + "_ID";
        for (const DbRow &row : db.rows("select first ? * from " + table + " order by " + key + " desc", {grown}))
            for (const Reference &reference : *references) {
                const QVariant named = row.value(reference.column);
                if (named.isNull() || named.toLongLong() <= 0)
                    continue;
                if (!db.row("select 1 from " + reference.table + " where " + reference.key + " = ?", {named}))
                    faults << QStringLiteral("%1 %2 names %3 %4, which is not there")
                                  .arg(table, row.value(key).toString(), reference.table, named.toString());
            }
    }
    return faults;
}

// What a creation cancelled leaves that it must not: a row the command declared as the
// program's proposal still stored, or what withoutOwner finds. A record that a Part stores at
// once and keeps when its editor is left unsaved (a life-record entry with its feedback row)
// stays, whole.
QStringList leftBehind(const QList<QPair<QString, qint64>> &before, const QList<ProposedRow> &declared)
{
    QStringList faults;
    for (const ProposedRow &p : declared)
        if (DM1->db().row("select 1 from " + p.table + " where " + p.key + " = ?", {p.id}))
            faults << QStringLiteral("the proposal %1 %2 stays").arg(p.table, p.id.toString());
    return faults + withoutOwner(before);
}

// The tables of `db` among `tables` that hold `text` in one of their text columns.
QStringList tablesHolding(Db &db, const QStringList &tables, const QString &text)
{
    QStringList holding;
    for (const QString &table : tables) {
        QStringList matches;
        QVariantList params;
        // Text columns, and text blobs (an entry's text), which compare by LIKE.
        for (const DbRow &c : db.rows("select trim(rf.rdb$field_name), f.rdb$field_type from rdb$relation_fields rf "
                                      "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                      "where rf.rdb$relation_name = ? and (f.rdb$field_type in (14, 37) "
                                      "or (f.rdb$field_type = 261 and f.rdb$field_sub_type = 1))",
                                      {table})) {
            matches << c.at(0).toString() + (c.at(1).toInt() == 261 ? " like " : " = ") + "cast(? as varchar(400))";
            params << text;
        }
        if (!matches.isEmpty() && db.value("select count(*) from " + table + " where " + matches.join(" or "), params).toInt() > 0)
            holding << table;
    }
    return holding;
}

// The field a dialog gives a name or a text typed into it: its focus, a one-line field that
// takes any text.
QLineEdit *namingField(QWidget *dialog)
{
    auto *edit = qobject_cast<QLineEdit *>(dialog->focusWidget());
    if (!edit || edit->isReadOnly() || !edit->isEnabled() || edit->validator() || !edit->inputMask().isEmpty()
        || qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) || DateInput::isDateInput(edit))
        return nullptr;
    return edit;
}

// Where a dialog that opens on another field (an entry's date) takes the entry's text: its
// first empty text area.
QPlainTextEdit *entryText(QWidget *dialog)
{
    for (QPlainTextEdit *text : dialog->findChildren<QPlainTextEdit *>())
        if (text->isVisible() && text->isEnabled() && !text->isReadOnly() && text->toPlainText().isEmpty())
            return text;
    return nullptr;
}

// A command that makes something new, as its caption says ("Neu", "Neue Abteilung").
bool isNewCommand(const QString &path)
{
    static const QRegularExpression neu(QStringLiteral("^(Neu|Neue|Neuer|Neues)( |$)"));
    return neu.match(path.section(QStringLiteral(" › "), -1)).hasMatch();
}

// A command that may create a record, as its caption says: a "new" command, or one that
// inserts or enters an entry ("Information einfügen", "Absenz einfügen"). Which of them
// create a record is what they write or offer to name.
bool isCreatingCommand(const QString &path)
{
    static const QRegularExpression entry(QStringLiteral(" (einfügen|erfassen)$"));
    return isNewCommand(path) || entry.match(path.section(QStringLiteral(" › "), -1)).hasMatch();
}

// A command that removes something, as its caption says ("Objekt löschen", "Entfernen").
bool isDeleteCommand(const QString &path)
{
    static const QRegularExpression weg(QStringLiteral("(^| )(löschen|entfernen)( |$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    return weg.match(path.section(QStringLiteral(" › "), -1)).hasMatch();
}

// What the fields of the module window the user works in show.
QStringList fieldsShown()
{
    QStringList texts;
    ModuleWindow *window = MainForm ? MainForm->activeModuleWindow() : nullptr;
    for (const QWidget *w : window ? window->findChildren<QWidget *>() : QList<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            texts << edit->text();
        else if (const auto *box = qobject_cast<const QComboBox *>(w))
            texts << box->currentText();
    }
    return texts;
}

// The rows the lists and trees of the module window the user works in show, the trees' branches
// counted down to a bound.
qint64 rowsShown()
{
    qint64 rows = 0;
    ModuleWindow *window = MainForm ? MainForm->activeModuleWindow() : nullptr;
    for (const QAbstractItemView *view : window ? window->findChildren<QAbstractItemView *>() : QList<QAbstractItemView *>()) {
        if (!view->isVisible() || !view->model() || qobject_cast<const QHeaderView *>(view))
            continue;
        const std::function<void(const QModelIndex &)> count = [&](const QModelIndex &parent) {
            for (int r = 0; r < view->model()->rowCount(parent) && rows < 100000; ++r) {
                ++rows;
                if (qobject_cast<const QTreeView *>(view))
                    count(view->model()->index(r, 0, parent));
            }
        };
        count(view->rootIndex());
    }
    return rows;
}

// What each action's dialogs found written since the action fired, by the dialog's path, in
// the order the walk reached them.
class WrittenByDialogs
{
public:
    void watch(UserWalk::Options &options)
    {
        options.beforeAction = [this](const QString &) {
            m_before = rowCounts();
            m_inAction = true;
        };
        options.afterAction = [this](const QString &path, const UserWalk::Outcome &outcome) {
            m_inAction = false;
            if (outcome.typingPlace)
                m_addedInPlace << path;
            else if (outcome.grown && isNewCommand(path))
                m_faults << path + QStringLiteral(": adds a row and puts the user nowhere to name it (the keyboard is in %1)")
                                       .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                        : QStringLiteral("no field"));
        };
        options.visit = [this](QWidget *reached, const QString &path) {
            if (reachedByAction(reached))
                m_written[path] << changedBy(m_before, rowCounts());
        };
    }
    // Whether `reached` is a dialog that an action opened, with the keys typed with it.
    bool reachedByAction(const QWidget *reached) const { return m_inAction && reached->isWindow(); }
    const QMap<QString, QStringList> &written() const { return m_written; }
    // The actions that added a row to a list or tree of their window, opening no dialog, and
    // put the user where he types its name.
    const QSet<QString> &addedInPlace() const { return m_addedInPlace; }
    // The "new" commands that added a row without putting the user where he names it.
    const QStringList &newCommandFaults() const { return m_faults; }

private:
    bool m_inAction = false;
    QSet<QString> m_addedInPlace;
    QStringList m_faults;
    QList<QPair<QString, qint64>> m_before;
    QMap<QString, QStringList> m_written;
};

// What the lists, trees and pickers of a reached window or dialog do not show whole: names,
// dates and numbers in their rows in view, and the captions of their columns.
QStringList cutInLists(QWidget *reached)
{
    return FieldChecks::cutNamesAndValues(reached) + FieldChecks::cutCaptions(reached);
}

// The names, dates and numbers of every list, tree and picker of a window or dialog reached,
// whole in their rows in view under whole captions, a list that sizes its columns by a rule of
// its own showing what the rule gives for its width, and its one-line fields showing the start
// of their text: each view checked when the walk first reaches it, the lists and fields
// counted once by where they stand.
class WholeTexts
{
public:
    void check(QWidget *reached, const QString &path)
    {
        if (m_seen.contains(path))
            return;
        m_seen.insert(path);
        // The lists fit their columns once the change that showed them and the window's own
        // handling of it are done, then their rows.
        const QPointer<QWidget> guard(reached);
        QStringList cut;
        static_cast<void>(QTest::qWaitFor([&] { return !guard || (cut = cutInLists(reached)).isEmpty(); }, 1000));
        if (!guard)
            return;
        for (const QString &text : std::as_const(cut))
            m_faults << path + QStringLiteral(": ") + text;
        for (const QString &end : FieldChecks::fieldsNotShowingTheirStart(reached))
            m_faults << path + QStringLiteral(": ") + end;
        for (const QString &widths : FieldChecks::listsNotShowingTheirOwnWidths(reached))
            m_faults << path + QStringLiteral(": ") + widths;
        const QString window = path.section(QStringLiteral(" › "), 0, 0) + u'/' + reached->windowTitle();
        for (const QAbstractItemView *list : FieldChecks::fittedLists(reached))
            m_lists.insert(window + u'/' + FieldChecks::nameOf(list));
        for (const QLineEdit *field : FieldChecks::oneLineFields(reached))
            m_fields.insert(window + u'/' + FieldChecks::nameOf(field));
    }
    const QStringList &faults() const { return m_faults; }
    qsizetype lists() const { return m_lists.size(); }
    qsizetype fields() const { return m_fields.size(); }

private:
    QSet<QString> m_seen;
    QSet<QString> m_lists;
    QSet<QString> m_fields;
    QStringList m_faults;
};

// A visit that checks what the walk reached and every other page of a dialog's tabs: the walk
// turns the pages of the windows, those of a dialog are turned here.
std::function<void(QWidget *, const QString &)> onEveryPage(std::function<void(QWidget *, const QString &)> check)
{
    return [check](QWidget *reached, const QString &path) {
        check(reached, path);
        if (!reached->isWindow())
            return;
        for (const QPointer<QTabWidget> tabs : reached->findChildren<QTabWidget *>()) {
            const int shown = tabs && tabs->isVisible() ? tabs->currentIndex() : -1;
            for (int page = 0; shown >= 0 && tabs && page < tabs->count(); ++page)
                if (page != shown && tabs->isTabEnabled(page)) {
                    tabs->setCurrentIndex(page);
                    QCoreApplication::processEvents();
                    check(reached, path + QStringLiteral(" › ") + tabs->tabText(page));
                }
            if (tabs && shown >= 0)
                tabs->setCurrentIndex(shown);
        }
    };
}

// The one-line fields of `root` the user types any text into that take a pasted text longer
// than the data layer binds as a search: their maximum stays within it.
QStringList fieldsPastTheBoundText(QWidget *root)
{
    QStringList found;
    for (QLineEdit *field : root->findChildren<QLineEdit *>()) {
        if (!field->isVisible() || !takesFieldEntryRules(field) || field->validator() || !field->inputMask().isEmpty())
            continue;
        // The worst the field can hold: its whole length of characters the search escapes.
        if (!SearchText::fits(QString(field->maxLength(), u'%')))
            found << QStringLiteral("%1 takes %2 characters").arg(FieldChecks::nameOf(field)).arg(field->maxLength());
    }
    return found;
}


// The window system takes the keyboard from the window of `root`, as an X server without a
// window manager leaves a window once a box that was open over it has closed: it gives it back
// only when the user clicks into the window, after the click has arrived.
void withoutTheKeyboard(QWidget *root)
{
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(nullptr);
    (void)QTest::qWaitFor([root] { return !root->isActiveWindow(); }, 1000);
}

// What is wrong with the number field `field` of `root` after `typed`, which its range does not
// hold, was typed into it and it was left `how` (a click into another field or on a row of a
// list or tree, through the window system) while its window had not the keyboard: the range's
// refusal, once, the field keeping its window's focus and the text (a text that is no number
// may be refused naming the text, the field showing the value before).
QString clickedAwayWithoutTheKeyboard(QWidget *root, QWidget *field, const QString &typed, NumberChecks::Leave how,
                                      const QString &where)
{
    using namespace NumberChecks;
    QLineEdit *line = FieldChecks::textOf(field);
    const QString before = line->text();
    activate(root);
    field->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    withoutTheKeyboard(root);
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(field))
        spin->selectAll();
    else
        line->selectAll();
    TypedAhead::queueText(root->window()->windowHandle(), typed);
    (void)QTest::qWaitFor([&] { return shownText(field) == typed; }, 2000);
    const QString afterTyping = shownText(field);
    MessageRecorder messages;
    if (how == Leave::ClickField) {
        QWidget *other = otherField(field, root);
        clickThroughWindow(other, QPoint(4, other->height() / 2));
    } else {
        const auto [view, row] = otherRow(field, root);
        clickThroughWindow(view->viewport(), view->visualRect(row).center());
    }
    QCoreApplication::processEvents();
    const QWidget *focus = field->window()->focusWidget();
    const bool focusKept = focus && (focus == field || field->isAncestorOf(focus));
    const QString shown = shownText(field);
    const QString context = where + u' ' + FieldChecks::nameOf(field) + QStringLiteral(": \"") + typed
                            + QStringLiteral("\" left by ") + nameOf(how)
                            + QStringLiteral(" while the window had not the keyboard: ");
    const ValueRange range = NumberInput::of(field)->range();
    const std::optional<double> value = ValueRanges::lese(typed);
    const QString refusal = range.refusal(value.value_or(std::numeric_limits<double>::quiet_NaN()));
    const bool namesText = !value && messages.texts().size() == 1 && messages.texts().first().contains(u'<' + typed + u'>');
    QString found;
    if (afterTyping != typed)
        found = context + QStringLiteral("typing showed \"") + afterTyping + u'"';
    else if (messages.texts() != QStringList{refusal} && !namesText)
        found = context + (messages.texts().isEmpty() ? QStringLiteral("taken without a message")
                                                      : QStringLiteral("messages ") + messages.texts().join(QStringLiteral(" / ")));
    else if (!focusKept)
        found = context + QStringLiteral("the focus went on to ") + FieldChecks::nameOf(focus);
    else if (shown != typed && !(namesText && shown == before))
        found = context + QStringLiteral("refused, but shows \"") + shown + u'"';
    line->setText(before);
    activate(root);
    return found;
}

// Every fault of the number fields of `root` left by a click while its window had not the
// keyboard; each field tried once, counted in `tried`.
QStringList clickFaultsWithoutTheKeyboard(QWidget *root, const QString &where, QSet<QString> &tried, int &clicks)
{
    using namespace NumberChecks;
    QStringList faults;
    for (QWidget *field : typedFields(root)) {
        const NumberInput *input = NumberInput::of(field);
        const QString key = QString::fromLatin1(root->window()->metaObject()->className()) + u'/'
                            + FieldChecks::nameOf(field) + u'/' + fieldLabel(field);
        if (!input || tried.contains(key))
            continue;
        tried.insert(key);
        for (const QString &typed : {QStringLiteral("abc"), QStringLiteral("3000000000000000")}) {
            const std::optional<double> value = ValueRanges::lese(typed);
            if (value && input->range().contains(*value))
                continue;
            for (const Leave how : {Leave::ClickField, Leave::ClickList}) {
                if (!field->isVisible() || !root->isVisible())
                    return faults;
                if ((how == Leave::ClickField && !otherField(field, root)) || (how == Leave::ClickList && !otherRow(field, root).first))
                    continue;
                ++clicks;
                if (const QString f = clickedAwayWithoutTheKeyboard(root, field, typed, how, where); !f.isEmpty())
                    faults << f;
            }
        }
    }
    return faults;
}

} // namespace

class TestUserWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void walkEveryWindow_data();
    void walkEveryWindow();
    void messagesStayOnTheScreen_data();
    void messagesStayOnTheScreen();
    void typedAheadNamesWhatTheDialogCreates_data() { walkEveryWindow_data(); }
    void typedAheadNamesWhatTheDialogCreates();
    void numbersRefusedAtTheField_data() { walkEveryWindow_data(); }
    void numbersRefusedAtTheField();
    void numbersRefusedOnAClickBeforeTheWindowHasTheKeyboard_data() { walkEveryWindow_data(); }
    void numbersRefusedOnAClickBeforeTheWindowHasTheKeyboard();
    void enabledCommandsDoSomething_data() { walkEveryWindow_data(); }
    void enabledCommandsDoSomething();
    void keysArriveWithTheFocusWithheld_data() { walkEveryWindow_data(); }
    void keysArriveWithTheFocusWithheld();
    void recordsCreatedInPlaceGoWithTheUnsavedWindow_data() { walkEveryWindow_data(); }
    void recordsCreatedInPlaceGoWithTheUnsavedWindow();
    void savedRecordsAreThereAfterTheRestart_data() { walkEveryWindow_data(); }
    void savedRecordsAreThereAfterTheRestart();
    void numbersAndTextsAtTheirEdges_data() { walkEveryWindow_data(); }
    void numbersAndTextsAtTheirEdges();
    void cleanupTestCase();

private:
    UserWalk::Counts m_walked;
    qint64 m_lists = 0;
    qint64 m_fields = 0;
    qint64 m_ms = 0;
    NumberChecks::Tried m_numbers;
    UserWalk::Counts m_typed;
    int m_typedFields = 0;
    int m_addedInPlace = 0;
    UserWalk::Counts m_withheld;
    int m_createdInPlace = 0;
    int m_edgeViews = 0;
    int m_clickedNumberFields = 0;
    int m_clicksWithoutKeyboard = 0;
    int m_commandWindows = 0;
    int m_commandViews = 0;
    int m_commandDialogs = 0;
    CommandEffects::Counts m_commands;
};

void TestUserWalk::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 800));
}

void TestUserWalk::walkEveryWindow_data()
{
    QTest::addColumn<UserWalk::Item>("item");
    for (const UserWalk::Item &item : UserWalk::navigationItems())
        QTest::newRow(qPrintable(item.caption)) << item;
}

// Every window and dialog reached stands whole on the screen, by the program's own placement,
// shows the names, dates and numbers of its lists whole and its one-line fields from their
// start. Every action whose dialog shows a row it created (a new record) is cancelled each way
// a user cancels it, Abbrechen, Escape and the close button (a question answered "Nein"): then
// every row the action declared as the program's proposal is gone, no table holds a row less
// than before, and every row the action left names only rows that are there.
void TestUserWalk::walkEveryWindow()
{
    QFETCH(UserWalk::Item, item);
    QStringList outside;
    QStringList left;
    WholeTexts whole;
    QList<QPair<QString, qint64>> before;
    bool created = false;
    DeclaredProposals declared;
    UserWalk::Options options;
    options.closings = {UserWalk::Closing::Reject, UserWalk::Closing::Escape, UserWalk::Closing::CloseButton};
    options.beforeAction = [&](const QString &) {
        before = rowCounts();
        created = false;
        declared.clear();
    };
    options.visit = [&](QWidget *reached, const QString &path) {
        whole.check(reached, path);
        const QRect screen = reached->screen()->availableGeometry();
        const QRect frame = reached->frameGeometry();
        if (!reached->isWindow())
            return;
        if (!screen.contains(frame))
            outside << QStringLiteral("%1: %2,%3 %4 x %5").arg(path).arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
        if (!before.isEmpty() && !created) {
            const QList<QPair<QString, qint64>> shown = rowCounts();
            for (int i = 0; i < shown.size() && !created; ++i)
                created = shown[i].second > before[i].second;
        }
    };
    UserWalk *running = nullptr;
    options.afterAction = [&](const QString &path, const UserWalk::Outcome &outcome) {
        if (outcome.dialogs > 0 && created)
            if (const QStringList found = leftBehind(before, declared.rows()); !found.isEmpty())
                left << QStringLiteral("%1 (%2): %3").arg(path).arg(int(running->closing())).arg(found.join(QStringLiteral(", ")));
        before.clear();
    };
    QElapsedTimer clock;
    clock.start();
    UserWalk walk(options);
    running = &walk;
    walk.walk(item);
    m_ms += clock.elapsed();
    m_walked.windows += walk.counts().windows;
    m_walked.actions += walk.counts().actions;
    m_walked.dialogs += walk.counts().dialogs;
    m_lists += whole.lists();
    m_fields += whole.fields();
    qInfo("%s: %d actions, %d dialogs, %lld lists, %lld one-line fields, %lld ms", qPrintable(item.caption),
          walk.counts().actions, walk.counts().dialogs, qint64(whole.lists()), qint64(whole.fields()), clock.elapsed());
    QVERIFY2(walk.problems().isEmpty(), qPrintable(walk.problems().join(u'\n')));
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u'\n')));
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u'\n')));
    QVERIFY2(whole.faults().isEmpty(), qPrintable(whole.faults().join(u'\n')));
}

// The message box centred on a form that stands at the screen's edge, or with a text longer
// than the screen, stays whole on the screen.
void TestUserWalk::messagesStayOnTheScreen_data()
{
    QTest::addColumn<QRect>("form");
    QTest::addColumn<int>("lines");
    QTest::newRow("narrow form at the left edge") << QRect(0, 300, 120, 80) << 2;
    QTest::newRow("form at the bottom right") << QRect(1200, 740, 80, 60) << 2;
    QTest::newRow("text taller than the screen") << QRect(400, 200, 400, 300) << 300;
}

void TestUserWalk::messagesStayOnTheScreen()
{
    QFETCH(QRect, form);
    QFETCH(int, lines);
    QWidget owner;
    owner.setGeometry(form);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    THelpForm box(&owner);
    box.PForm = &owner;
    box.Msg = QStringList(lines, QStringLiteral("Sollen die Änderungen gespeichert werden ?")).join(u'\r');
    box.Buttons = MsgButton::Yes | MsgButton::No | MsgButton::Cancel;
    box.InitForm();
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCoreApplication::processEvents();
    const QRect frame = box.frameGeometry();
    QVERIFY2(box.screen()->availableGeometry().contains(frame),
             qPrintable(QStringLiteral("%1,%2 %3 x %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
}

// Keys typed with the click that fires an action arrive whole where the action puts the user:
// in the field its dialog focuses first, in place of what the field proposed, or in the field
// or cell of the row it added in place. They write nothing: the dialog finds its action wrote
// the same rows as when nothing was typed (a record the keys named is the user's and stays, so
// the actions after it start from one record more).
void TestUserWalk::typedAheadNamesWhatTheDialogCreates()
{
    QFETCH(UserWalk::Item, item);
    const QString typed = QStringLiteral("Prüfstelle Süd GmbH");

    UserWalk::Options quiet;
    WrittenByDialogs untyped;
    untyped.watch(quiet);
    UserWalk(quiet).walk(item);
    QStringList faults = untyped.newCommandFaults();

    UserWalk::Options typing;
    typing.typeAhead = typed;
    WrittenByDialogs whileTyping;
    whileTyping.watch(typing);
    int fields = 0;
    int inPlace = 0;
    const auto written = typing.visit;
    typing.visit = [&](QWidget *reached, const QString &path) {
        if (QLineEdit *field = whileTyping.reachedByAction(reached) ? namingField(reached) : nullptr) {
            ++fields;
            const QString whole = typed.left(field->maxLength());
            // The keys wait for the dialog to have the keyboard.
            if (!QTest::qWaitFor([&] { return !field || field->text() == whole; }, 2000) && field)
                faults << QStringLiteral("%1: \"%2\" in %3").arg(path, field->text(), field->objectName());
        }
        written(reached, path);
    };
    const auto ended = typing.afterAction;
    typing.afterAction = [&](const QString &path, const UserWalk::Outcome &outcome) {
        if (untyped.addedInPlace().contains(path)) {
            ++inPlace;
            const auto typedInto = [] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); };
            if (!QTest::qWaitFor([&] { return typedInto() && typedInto()->text() == typed.left(typedInto()->maxLength()); },
                                 2000))
                faults << QStringLiteral("%1: \"%2\" in %3")
                              .arg(path, typedInto() ? typedInto()->text() : QStringLiteral("no field"),
                                   QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                               : QStringLiteral("nothing"));
        }
        ended(path, outcome);
    };
    UserWalk walk(typing);
    walk.walk(item);
    QVERIFY2(walk.problems().isEmpty(), qPrintable(walk.problems().join(u'\n')));

    for (auto it = whileTyping.written().cbegin(); it != whileTyping.written().cend(); ++it)
        if (it.value() != untyped.written().value(it.key(), it.value()))
            faults << QStringLiteral("%1 wrote %2 instead of %3")
                          .arg(it.key(), it.value().join(u'/'), untyped.written().value(it.key()).join(u'/'));
    qInfo("%s: %d actions, %d dialogs, %d fields typed into, %d rows added in place", qPrintable(item.caption),
          walk.counts().actions, walk.counts().dialogs, fields, inPlace);
    m_typed.windows += walk.counts().windows;
    m_typed.actions += walk.counts().actions;
    m_typed.dialogs += walk.counts().dialogs;
    m_typedFields += fields;
    m_addedInPlace += inPlace;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// Every one-line field, spin box and list cell the user types into, in every window and
// dialog reached, found by its type: values past any range, a negative value and a text that
// is no number are refused at the field with the range's message when it is left by Tab, a
// click elsewhere or Return, and the field keeps what was typed; a value of its range is
// taken as typed; a field that takes no number shows what was typed. Every date field reads
// what German users type by the one date rule, and stores the date it shows (DateChecks).
void TestUserWalk::numbersRefusedAtTheField()
{
    QFETCH(UserWalk::Item, item);
    NumberChecks::Tried tried;
    QStringList faults;
    UserWalk::Options options;
    QSet<QString> datesTried;
    int dateInputs = 0;
    QHash<QString, int> datesSaved;
    int dateSaves = 0;
    bool openAgain = false;
    const auto check = [&](QWidget *reached, const QString &path) {
        // First, while nothing else has been typed into the window: what its dates store. A
        // dialog that this closed is opened again for the other checks.
        const int savesBefore = dateSaves;
        const QPointer<QDialog> dialog = qobject_cast<QDialog *>(reached->window());
        faults << DateChecks::storedFaults(reached, path, datesSaved, &dateSaves);
        if (dateSaves != savesBefore && dialog && !dialog->isVisible())
            openAgain = true;
        faults << NumberChecks::entryFaults(reached, path, &tried) << NumberChecks::cellFaults(reached, path, &tried)
               << DateChecks::faults(reached, path, &datesTried, &dateInputs);
    };
    int cancelled = 0;
    const auto checkEveryPage = onEveryPage(check);
    options.visit = [&](QWidget *reached, const QString &path) {
        checkEveryPage(reached, path);
        // Last, a dialog is cancelled with a refused text in one of its fields.
        if (auto *dialog = qobject_cast<QDialog *>(reached); dialog && dialog->isVisible())
            cancelled += NumberChecks::cancelAfterARefusal(dialog) ? 1 : 0;
    };
    options.again = [&](const QString &) { return std::exchange(openAgain, false); };
    // Every kind of view, a row opened by a double click: the editors of rows and the dialogs
    // of a tree's ends (a counter's reading) are reached as the user reaches them.
    options.nodeKind = [](QWidget *window) {
        QString kind = commandView(window);
        for (const QTreeView *tree : window->findChildren<QTreeView *>())
            if (tree->isVisible() && tree->currentIndex().isValid())
                kind += tree->model()->hasChildren(tree->currentIndex()) ? QStringLiteral("/branch") : QStringLiteral("/end");
        return kind;
    };
    options.doubleClickRows = true;
    UserWalk walk(options);
    walk.walk(item);
    qInfo("%s: %s, %d date fields read by the date rule, %d saves of date fields, %d dialogs cancelled after a refusal",
          qPrintable(item.caption), qPrintable(tried.summary()), dateInputs, dateSaves, cancelled);
    m_numbers.numberFields += tried.numberFields;
    m_numbers.textFields += tried.textFields;
    m_numbers.dateFields += tried.dateFields;
    m_numbers.numberCells += tried.numberCells;
    m_numbers.textCells += tried.textCells;
    QVERIFY2(walk.problems().isEmpty(), qPrintable(walk.problems().join(u'\n')));
    for (const QString &fault : std::as_const(faults))
        qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
}

// Every number field of every window and dialog reached, each page of its tabs, with a text
// its range does not hold typed into it while the window system has not given its window the
// keyboard (as an X server without a window manager leaves it once a refusal has closed over
// it), and left by a click into another field or on a row of a list or tree through the window
// system: it is refused as Tab refuses it, and the field keeps the focus and the text.
void TestUserWalk::numbersRefusedOnAClickBeforeTheWindowHasTheKeyboard()
{
    QFETCH(UserWalk::Item, item);
    QSet<QString> tried;
    int clicks = 0;
    QStringList faults;
    UserWalk::Options options;
    options.visit = onEveryPage([&](QWidget *reached, const QString &path) {
        faults << clickFaultsWithoutTheKeyboard(reached, path, tried, clicks);
    });
    UserWalk walk(options);
    walk.walk(item);
    qInfo("%s: %lld number fields left by %d clicks", qPrintable(item.caption), qint64(tried.size()), clicks);
    m_clickedNumberFields += int(tried.size());
    m_clicksWithoutKeyboard += clicks;
    QVERIFY2(walk.problems().isEmpty(), qPrintable(walk.problems().join(u'\n')));
    for (const QString &fault : std::as_const(faults))
        qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
}

namespace {

// The commands a window offers at all times that have nothing to do where the walk fires them,
// by the window's navigation caption and the command's caption: a click there changes nothing
// a user sees, and that is how the window is meant to be.
const QList<QPair<QString, QString>> &enabledWithNothingToDo()
{
    static const QList<QPair<QString, QString>> commands{
        // Saving without the question is offered at all times (with the edit right); with
        // nothing edited there is nothing to store.
        // Fitting the planning list's columns to the page only widens them; the demo's columns
        // already fill the list.
        {QStringLiteral("Wartungsliste (nach Datum)"), QStringLiteral("Spalten auf Seite ausrichten")},
        {QStringLiteral("Definitionen Zählerablesung"), QStringLiteral("Daten sichern")},
        {QStringLiteral("Definitionen Zählerablesung"), QStringLiteral("Sichern")},
        {QStringLiteral("Artikelverwaltung"), QStringLiteral("Daten sichern")},
        {QStringLiteral("Artikelverwaltung"), QStringLiteral("Daten Sichern")},
        {QStringLiteral("Bestellwesen"), QStringLiteral("Daten sichern")},
        {QStringLiteral("Bestellwesen"), QStringLiteral("Speichen")},
        {QStringLiteral("Benutzer / Gruppen"), QStringLiteral("Daten sichern")},
        {QStringLiteral("Benutzer / Gruppen"), QStringLiteral("Daten Sichern")},
        {QStringLiteral("Mitarbeiter / Kostenstellen"), QStringLiteral("Daten sichern")},
        {QStringLiteral("Mitarbeiter / Kostenstellen"), QStringLiteral("Daten Sichern")},
        {QStringLiteral("Wartungsübersicht"), QStringLiteral("Daten sichern")},
        {QStringLiteral("Wartungs- Reportdesigner"), QStringLiteral("Vorlage speichern")},
        // Cancelling the input is offered at all times; with nothing typed it shows the record
        // again as it was.
        {QStringLiteral("Aggregatebaum"), QStringLiteral("Eingabe abbrechen")},
        {QStringLiteral("Artikelverwaltung"), QStringLiteral("Eingabe abbrechen")},
        // Refreshing a choice list reads it again; with nothing changed elsewhere it is the same.
        {QStringLiteral("Artikelverwaltung"), QStringLiteral("Adressauswahl aktualisieren")},
        {QStringLiteral("Lagerverwaltung"), QStringLiteral("Lieferantendaten aktualisieren")},
        {QStringLiteral("Wartungsliste (nach KW)"), QStringLiteral("Aktualisieren")},
        // The column commands of the equipment window act on the life record (and the parts
        // lists); with the master data in view they fit a grid the user does not see.
        {QStringLiteral("Aggregatebaum"), QStringLiteral("Spalten optimal einpassen")},
        {QStringLiteral("Aggregatebaum"), QStringLiteral("Spalten in Originalbreite")},
        {QStringLiteral("Aggregatebaum"), QStringLiteral("Spalten optimal ausrichten")},
        // Opening and closing a branch is offered on every node; a node without children has
        // none to show or hide.
        {QStringLiteral("Bestellwesen"), QStringLiteral("Zweig einblenden")},
        {QStringLiteral("Bestellwesen"), QStringLiteral("Zweig ausblenden")},
        // A panel shown again where it already shows.
        {QStringLiteral("Lagerverwaltung"), QStringLiteral("Filtermaske einblenden")},
        {QStringLiteral("Störstatistik"), QStringLiteral("Tabelle")},
        // The report designer's zoom applies to the preview page, which shows once a template
        // with fields is chosen.
        {QStringLiteral("Wartungs- Reportdesigner"), QStringLiteral("Ansichtsfeld Zoom Minus")},
        {QStringLiteral("Wartungs- Reportdesigner"), QStringLiteral("Ansichtsfeld Zoom Plus")},
        {QStringLiteral("Wartungs- Reportdesigner"), QStringLiteral("Ansichtsfenster einpassen")},
        // A button that only shows whether a filter is stored: a click keeps what it shows.
        {QStringLiteral("Wartungsersatzteile"), QStringLiteral("Anzeige Filter aktiv/passiv (nicht bedienbar)")},
        {QStringLiteral("Artikelübersicht (Einsatz)"), QStringLiteral("Anzeige Filter aktiv/passiv (nicht bedienbar)")},
    };
    return commands;
}

bool enabledWithNothingToDo(const QString &path)
{
    const QPair<QString, QString> command{path.section(QStringLiteral(" › "), 0, 0), path.section(QStringLiteral(" › "), -1)};
    return enabledWithNothingToDo().contains(command);
}

// Whether the row now run of a test split by `variable` ("k/n": the k-th of n tests that each
// walk every n-th module, beside each other) is walked here.
bool walkedInThisShard(const char *variable, int &row)
{
    const QStringList shard = qEnvironmentVariable(variable).split(u'/');
    return shard.size() == 2 && row++ % shard[1].toInt() == shard[0].toInt() - 1;
}

} // namespace

// Every command enabled in a window, on every page of its tabs and on one node of each kind its
// trees hold (a kind: what the window shows and which commands it enables there), does
// something a user sees: it opens a dialog or a file question, shows a message, writes a file
// (print and export on a recording printer and into a scratch folder), prints, writes the
// database, opens a window, or changes the window. A "new" command adds a row to a list or tree
// of its window, writes one, opens a dialog or shows a message; a delete command removes a
// row, writes, opens a dialog or asks. A command that has nothing to do where it stands is
// disabled there, but for the few its window offers at all times (enabledWithNothingToDo).
void TestUserWalk::enabledCommandsDoSomething()
{
    QFETCH(UserWalk::Item, item);
    static int row = 0;
    if (!walkedInThisShard("VEXA_WALK_COMMANDS", row))
        QSKIP("walked by tst_userwalk_commands_k_n (VEXA_WALK_COMMANDS=k/n: every n-th module from the k-th)");
    QStringList faults;
    QStringList allowed;
    int views = 0;
    qint64 rowsBefore = 0;
    QStringList fieldsBefore;
    CommandEffects effects;
    UserWalk::Options options;
    options.visit = [&](QWidget *reached, const QString &) { views += qobject_cast<ModuleWindow *>(reached) ? 1 : 0; };
    options.beforeAction = [&](const QString &) {
        rowsBefore = rowsShown();
        fieldsBefore = fieldsShown();
    };
    effects.watch(options, [&](const QString &path, const UserWalk::Outcome &outcome, const CommandEffects::Effect &effect) {
        const bool told = effect.dialogs > 0 || effect.messages > 0;
        bool acted = effect.any();
        QString fault = QStringLiteral(": does nothing a user sees");
        if (isNewCommand(path)) {
            acted = told || effect.inserted > 0 || effect.opened > 0 || outcome.grown || rowsShown() > rowsBefore;
            fault = QStringLiteral(": adds no row and says nothing (%1)").arg(effect.summary());
        } else if (isDeleteCommand(path)) {
            acted = told || effect.deleted > 0 || effect.updated > 0 || rowsShown() < rowsBefore || fieldsShown() != fieldsBefore;
            fault = QStringLiteral(": removes nothing and says nothing (%1)").arg(effect.summary());
        }
        if (acted)
            return;
        if (enabledWithNothingToDo(path))
            allowed << path;
        else
            faults << path + fault;
    });
    QElapsedTimer clock;
    clock.start();
    UserWalk walk(options);
    walk.walk(item);
    qInfo("%s: %d views, %s (%lld enabled with nothing to do), %d dialogs, %lld ms", qPrintable(item.caption), views,
          qPrintable(effects.counts().summary()), qint64(allowed.size()), walk.counts().dialogs, clock.elapsed());
    for (const QString &path : std::as_const(allowed))
        qInfo("enabled with nothing to do: %s", qPrintable(path));
    m_commandViews += views;
    m_commandWindows += walk.counts().windows;
    m_commandDialogs += walk.counts().dialogs;
    m_commands += effects.counts();
    QVERIFY2(walk.problems().isEmpty(), qPrintable(walk.problems().join(u'\n')));
    for (const QString &fault : std::as_const(faults))
        qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
}

// Every action and every dialog it opens once more, with the window system's focus change
// withheld from every window the program opens (an X server without a window manager): a
// click queued behind the opening one, a value past the range and Tab typed ahead, so that
// number fields refuse it; every box answered by a click with a key typed behind it, every
// dialog closed by Escape. Every key reaches the program, none later than the type-ahead
// rule's bound after it came (on a busy machine, with what else the program did in that turn).
void TestUserWalk::keysArriveWithTheFocusWithheld()
{
    QFETCH(UserWalk::Item, item);
    // "k/n": the k-th of n tests that each walk every n-th module, beside each other.
    static int row = 0;
    if (!walkedInThisShard("VEXA_WALK_WITHHELD", row))
        QSKIP("walked by tst_userwalk_withheld_k_n (VEXA_WALK_WITHHELD=k/n: every n-th module from the k-th)");
    UserWalk::Options options;
    options.withholdFocus = true;
    options.typeAhead = QStringLiteral("1e15\t2");
    UserWalk walk(options);
    walk.walk(item);
    const UserWalk::Counts &counts = walk.counts();
    qInfo("%s: %d actions, %d dialogs, %d boxes answered, longest key wait %lld ms", qPrintable(item.caption),
          counts.actions, counts.dialogs, counts.answered, counts.longestKeyWait);
    m_withheld.windows += counts.windows;
    m_withheld.actions += counts.actions;
    m_withheld.dialogs += counts.dialogs;
    m_withheld.answered += counts.answered;
    m_withheld.longestKeyWait = std::max(m_withheld.longestKeyWait, counts.longestKeyWait);
    QVERIFY2(walk.problems().isEmpty(), qPrintable(walk.problems().join(u'\n')));
    QVERIFY2(counts.longestKeyWait <= HoldBoundMs + 1500, qPrintable(QString::number(counts.longestKeyWait)));
}

// A record a window creates in place, writing its row at once (a new department, staff member,
// reading round), is cancelled when the window is closed by its close button untouched: no table
// then holds a row more than before the command. With a name typed into it, it is the user's and
// stays, also with the question X-10 answered "Nein". The commands are the window's "new" commands that
// wrote a row and opened no dialog, found by a first walk; each is then fired alone, on a fresh
// site, and its window closed.
void TestUserWalk::recordsCreatedInPlaceGoWithTheUnsavedWindow()
{
    QFETCH(UserWalk::Item, item);
    QStringList createdInPlace;
    {
        QList<QPair<QString, qint64>> before;
        UserWalk::Options finding;
        finding.fires = isNewCommand;
        finding.beforeAction = [&](const QString &) { before = rowCounts(); };
        finding.afterAction = [&](const QString &path, const UserWalk::Outcome &outcome) {
            if (outcome.fired && outcome.dialogs == 0 && !differences(before, rowCounts()).isEmpty()
                && !createdInPlace.contains(path))
                createdInPlace << path;
        };
        UserWalk walk(finding);
        walk.walk(item);
        QVERIFY2(walk.problems().isEmpty(), qPrintable(walk.problems().join(u'\n')));
    }
    QStringList faults;
    QSet<QString> checked;
    QStringList notFound;
    const QString name = QStringLiteral("Rundgang Dach");
    for (const QString &command : std::as_const(createdInPlace))
        for (const bool typed : {false, true}) {
            QList<QPair<QString, qint64>> before;
            bool fired = false;
            UserWalk::Options closing;
            closing.fires = [&](const QString &path) { return path == command && !fired; };
            closing.beforeAction = [&](const QString &) { before = rowCounts(); };
            closing.afterAction = [&](const QString &path, const UserWalk::Outcome &outcome) {
                fired = true;
                const QString how = typed ? QStringLiteral(" named \"%1\"").arg(name) : QString();
                if (typed) {
                    if (!outcome.typingPlace) {
                        faults << path + QStringLiteral(": no place to name the new record");
                        return;
                    }
                    if (auto *field = qobject_cast<QLineEdit *>(outcome.typingPlace.data()))
                        field->selectAll();
                    for (const QChar c : name)
                        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                }
                if (!UserWalk::closeModuleWindow())
                    faults << path + how + QStringLiteral(": the window did not close");
                else if (const QString left = differences(before, rowCounts()); !typed && !left.isEmpty())
                    faults << path + how + QStringLiteral(", window closed: ") + left;
                else if (typed && left.isEmpty())
                    faults << path + how + QStringLiteral(", window closed: the record is gone");
            };
            UserWalk walk(closing);
            walk.walk(item);
            QVERIFY2(walk.problems().isEmpty(), qPrintable(walk.problems().join(u'\n')));
            // A view that an earlier command of the first walk created is not there again.
            if (fired)
                checked.insert(command.section(QStringLiteral(" › "), -1));
            else
                notFound << command;
        }
    for (const QString &command : std::as_const(notFound))
        if (!checked.contains(command.section(QStringLiteral(" › "), -1)))
            faults << command + QStringLiteral(": not found again");
    qInfo("%s: %lld commands create a record in place", qPrintable(item.caption), qint64(createdInPlace.size()));
    m_createdInPlace += int(createdInPlace.size());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// Every "new" command of a window that creates a record (it writes a row, or its dialog offers
// a name to type), also one its edit mode offers, found by a first walk, is then fired alone
// on a fresh site: the name typed
// where the command puts the user, saved (Return in its dialog, then the dialog and the window
// closed with X-10 answered "Ja"), the program ended. Started again, the database holds the
// name in a row of a table the command wrote, no table holds a row less, and no row written
// names a row that is not there.
void TestUserWalk::savedRecordsAreThereAfterTheRestart()
{
    QFETCH(UserWalk::Item, item);
    QStringList creating;
    // The commands that write a row, with their dialog shown or in place; the others open a
    // dialog whose first field may be a search (a picker) and write only what is chosen there.
    QSet<QString> writing;
    {
        QList<QPair<QString, qint64>> before;
        bool wroteShown = false;
        bool named = false;
        UserWalk::Options finding;
        finding.fires = isCreatingCommand;
        finding.inEditModes = true;
        finding.beforeAction = [&](const QString &) {
            before = rowCounts();
            wroteShown = named = false;
        };
        finding.visit = [&](QWidget *reached, const QString &) {
            if (before.isEmpty() || !reached->isWindow())
                return;
            wroteShown = wroteShown || !changedBy(before, rowCounts()).isEmpty();
            named = named || namingField(reached);
        };
        finding.afterAction = [&](const QString &path, const UserWalk::Outcome &outcome) {
            const bool wrote = wroteShown || !changedBy(before, rowCounts()).isEmpty();
            if (outcome.fired && (named || wrote) && !creating.contains(path))
                creating << path;
            if (wrote)
                writing.insert(path);
            before.clear();
        };
        UserWalk walk(finding);
        walk.walk(item);
        QVERIFY2(walk.problems().isEmpty(), qPrintable(walk.problems().join(u'\n')));
    }
    QStringList faults;
    QStringList notFound;
    QSet<QString> checked;
    const QString name = QStringLiteral("Pruefstelle Sued");
    for (const QString &command : std::as_const(creating)) {
        QList<QPair<QString, qint64>> before;
        QStringList grown;
        QStringList told;
        QString typed;
        bool fired = false;
        const auto typeInto = [&](QWidget *place) {
            if (auto *field = qobject_cast<QLineEdit *>(place)) {
                field->selectAll();
                QTest::keyClicks(field, name);
                typed = field->text();
            } else if (place) {
                QTest::keyClicks(place, name);
                typed = QApplication::focusWidget() && qobject_cast<QLineEdit *>(QApplication::focusWidget())
                            ? static_cast<QLineEdit *>(QApplication::focusWidget())->text()
                            : name;
                if (QApplication::focusWidget())
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
        };
        UserWalk::Options saving;
        saving.fires = [&](const QString &path) { return path == command && !fired; };
        saving.inEditModes = true;
        saving.answer = [](const Message &m) { return m.buttons.testFlag(MsgButton::Yes) ? MsgButton::Yes : MsgButton::Ok; };
        saving.beforeAction = [&](const QString &) { before = rowCounts(); };
        saving.visit = [&](QWidget *reached, const QString &) {
            if (before.isEmpty() || !reached->isWindow() || !typed.isEmpty())
                return;
            QLineEdit *field = namingField(reached);
            const QPointer<QWidget> dialog(reached);
            if (field) {
                typeInto(field);
                QTest::keyClick(field, Qt::Key_Return);
            } else if (QPlainTextEdit *text = entryText(reached)) {
                text->setFocus();
                QTest::keyClicks(text, name);
                typed = name;
            } else {
                return;
            }
            QCoreApplication::processEvents();
            if (dialog && dialog->isVisible())
                dialog->close();
        };
        saving.afterAction = [&](const QString &path, const UserWalk::Outcome &outcome) {
            fired = true;
            if (typed.isEmpty())
                typeInto(outcome.typingPlace);
            if (typed.isEmpty())
                faults << path + QStringLiteral(": no place to name the new record");
            if (!UserWalk::closeModuleWindow())
                faults << path + QStringLiteral(": the window did not close");
            const QList<QPair<QString, qint64>> after = rowCounts();
            for (int i = 0; i < before.size() && i < after.size(); ++i)
                if (after[i].second > before[i].second)
                    grown << after[i].first;
            for (const QString &fault : withoutOwner(before))
                faults << path + QStringLiteral(": ") + fault;
        };
        saving.ended = [&](const QString &database) {
            // A save the program refused with its message (a personnel number a new staff
            // member still needs) is the user's to correct, not a record lost.
            if (typed.isEmpty() || (grown.isEmpty() && !writing.contains(command)) || !told.isEmpty())
                return;
            DbSettings settings;
            settings.designation = database;
            Db again(settings);
            if (tablesHolding(again, grown, typed).isEmpty())
                faults << command + QStringLiteral(": \"%1\" saved, not there after the restart (written: %2)")
                                        .arg(typed, grown.isEmpty() ? QStringLiteral("nothing") : grown.join(u'/'));
        };
        UserWalk *running = nullptr;
        // What the program told beside asking to save: a refusal.
        saving.walked = [&] {
            for (const QString &message : running->messages())
                if (!message.contains(MessAlgText(10)))
                    told << message;
        };
        UserWalk walk(saving);
        running = &walk;
        walk.walk(item);
        QVERIFY2(walk.problems().isEmpty(), qPrintable(walk.problems().join(u'\n')));
        qInfo("%s: \"%s\" into %s%s", qPrintable(command), qPrintable(typed), qPrintable(grown.join(u'/')),
              qPrintable(told.isEmpty() ? QString() : QStringLiteral(", told: ") + told.join(QStringLiteral(" / "))));
        // A view that an earlier command of the first walk created is not there again.
        if (fired)
            checked.insert(command.section(QStringLiteral(" › "), -1));
        else
            notFound << command;
    }
    for (const QString &command : std::as_const(notFound))
        if (!checked.contains(command.section(QStringLiteral(" › "), -1)))
            faults << command + QStringLiteral(": not found again");
    qInfo("%s: %lld commands create a record", qPrintable(item.caption), qint64(creating.size()));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// Every window and dialog reached, each page of its tabs: every number it shows is in the
// German format, and no one-line field takes a text longer than a search can bind (a pasted
// text is cut to the field's length).
void TestUserWalk::numbersAndTextsAtTheirEdges()
{
    QFETCH(UserWalk::Item, item);
    QStringList faults;
    QSet<QString> seen;
    const auto check = [&](QWidget *reached, const QString &path) {
        if (seen.contains(path))
            return;
        seen.insert(path);
        for (const QString &number : FieldChecks::englishNumbers(reached))
            faults << path + QStringLiteral(": ") + number;
        for (const QString &field : fieldsPastTheBoundText(reached))
            faults << path + QStringLiteral(": ") + field;
    };
    UserWalk::Options options;
    options.visit = onEveryPage(check);
    UserWalk walk(options);
    walk.walk(item);
    qInfo("%s: %lld views checked", qPrintable(item.caption), qint64(seen.size()));
    m_edgeViews += int(seen.size());
    QVERIFY2(walk.problems().isEmpty(), qPrintable(walk.problems().join(u'\n')));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestUserWalk::cleanupTestCase()
{
    qInfo("with the focus withheld: %d windows, %d actions, %d dialogs, %d boxes answered, longest key wait %lld ms",
          m_withheld.windows, m_withheld.actions, m_withheld.dialogs, m_withheld.answered, m_withheld.longestKeyWait);
    qInfo("walked %d windows, %d actions, %d dialogs, %lld lists, %lld one-line fields in %lld s", m_walked.windows,
          m_walked.actions, m_walked.dialogs, m_lists, m_fields, m_ms / 1000);
    qInfo("typed into %s", qPrintable(m_numbers.summary()));
    qInfo("%d number fields left by %d clicks while their window had not the keyboard", m_clickedNumberFields,
          m_clicksWithoutKeyboard);
    qInfo("typed ahead in %d windows, %d actions, %d dialogs: %d fields typed into, %d rows added in place",
          m_typed.windows, m_typed.actions, m_typed.dialogs, m_typedFields, m_addedInPlace);
    qInfo("%d commands create a record in place, each closed unsaved twice", m_createdInPlace);
    qInfo("every enabled command on every kind of view: %d windows, %d views, %s, %d dialogs reached", m_commandWindows,
          m_commandViews, qPrintable(m_commands.summary()), m_commandDialogs);
    qInfo("numbers and field lengths checked in %d views", m_edgeViews);
}

VEXA_WALK_TEST_MAIN(TestUserWalk)
#include "tst_userwalk.moc"
