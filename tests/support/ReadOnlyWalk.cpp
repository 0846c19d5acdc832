/*
 * Signs on as a user whose group holds just the rights given, then types, ticks and triggers its
 * way through the windows and dialogs a UserWalk reaches, so that a caller can see which tables
 * were written. options() ties it together: the walk calls signOn, answers messages with sayYes
 * and hands each window to tryEverything, which calls typeEverywhere and, for dialogs,
 * tryCommands. A command that opens a dialog can bring the walk back into tryEverything before the
 * command has returned. What was tried is counted in g_tried, shared by the whole process. The
 * database is judged apart from that, by comparing two fingerprints or two sets of write counts
 * taken before and after.
 */
#include "ReadOnlyWalk.h"

#include "DBVexaProf.h"
#include "Db.h"
#include "DialogDefaults.h"
#include "LoginCheck.h"
#include "MainVexaProf.h"
#include "ModuleWindow.h"
#include "VarGlobal.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace ReadOnlyWalk {

namespace {

const QString Login = QStringLiteral("leser");
const QString Password = QStringLiteral("Lesen7");

Tried g_tried;

// A group with the rights given and a user of it, signed on as the login signs him on.
void signOn(const Rights &rights)
{
    Db &db = DM1->db();
    // On an empty table max is null, so coalesce makes the first id 1.
    const int segId = db.value("select coalesce(max(Seg_Id), 0) + 1 from SegDaten").toInt();
    QStringList columns{QStringLiteral("Seg_Id"), QStringLiteral("Seg_Name")};
    QVariantList values{segId, QStringLiteral("Walk %1").arg(segId)};
    // Columns and values grow in step, two per module, and the question marks are counted from the
    // values: with 3 modules that is 2 + 6 = 8 of each.
    for (int n = 1; n <= ModuleCount; ++n) {
        const Right right = rights(n);
        columns << QStringLiteral("SEG_MR%1").arg(n) << QStringLiteral("SEG_MB%1").arg(n);
        values << QString(right.read ? u'T' : u'F') << QString(right.edit ? u'T' : u'F');
    }
    db.exec("insert into SegDaten (" + columns.join(u',') + ") values (" + QStringList(values.size(), "?").join(u',')
                + ")",
            values);
    const int benId = db.value("select coalesce(max(Ben_Id), 0) + 1 from BenDaten").toInt();
    db.exec("insert into BenDaten (Ben_Id, Ben_Name, Ben_Passwort, Ben_SegId, Ben_PerNr) values (?, ?, ?, ?, ?)",
            {benId, Login, Password, segId, QStringLiteral("901")});
    // The record comes from the program's own login check, not from the values just inserted. If
    // it is refused, QVERIFY leaves this function and the globals below keep their old values.
    const std::optional<BenRecord> user = LoginCheck(db).login(Login, Password);
    QVERIFY(user);
    AktBenId = user->benId;
    AktSegId = user->segId;
    LoginPerNr = user->perNr;
    AktPerNr = user->perNr;
    AktBenName = user->name;
    MainForm->ZeigeAktSegDaten();
}

// The order of the list is the order of preference: Yes, No and Cancel together give Yes, while a
// message offering only No gets Cancel.
MsgButton sayYes(const Message &message)
{
    for (MsgButton b : {MsgButton::Yes, MsgButton::Ok, MsgButton::Retry, MsgButton::Close})
        if (message.buttons.testFlag(b))
            return b;
    return MsgButton::Cancel;
}

// Commands the walking user leaves alone: leaving without saving (the walk closes the
// dialog), the help, and printing on paper or handing over a mail, which reach outside the
// program.
bool leftAlone(const QString &text)
{
    static const QStringList leaving{QStringLiteral("beenden"), QStringLiteral("schliessen"),
                                     QStringLiteral("schließen"), QStringLiteral("abbrechen"),
                                     QStringLiteral("beenden ohne sichern")};
    // An empty caption is left alone because nothing tells what the command does. "hilfe" and
    // "mail" match anywhere in the caption, "drucken" only as the whole of it, so "Liste drucken"
    // is still tried.
    const QString c = plainCaption(text).toLower();
    return c.isEmpty() || leaving.contains(c) || c.contains(QLatin1String("hilfe")) || c == QLatin1String("drucken")
        || c.contains(QLatin1String("mail"));
}

// findChildren also returns the widgets of child dialogs and popups, which the comparison of
// windows keeps out. Widgets on a tab page not shown are invisible and wait until tryEverything
// turns to that page.
bool ownWidget(const QWidget *w, const QWidget *window)
{
    return w->window() == window && w->isVisible() && w->isEnabled();
}

// Types into every field of the window that takes typing; in a dialog also ticks every box,
// chooses the next entry of every list and types into the chosen cell of every grid.
void typeEverywhere(QWidget *window, bool dialog)
{
    // Typing can make the window rebuild or delete its widgets, so the list holds guarded
    // pointers, and each is checked again just before its turn.
    QList<QPointer<QWidget>> widgets;
    for (QWidget *w : window->findChildren<QWidget *>())
        widgets << w;
    for (const QPointer<QWidget> &w : std::as_const(widgets)) {
        if (!w || !window->isVisible() || !ownWidget(w, window))
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(w.data())) {
            // The line edit inside a spin box is passed over here, since the spin box is in the
            // list itself and gets its own key below.
            if (edit->isReadOnly() || qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
                continue;
            QTest::keyClicks(edit, QStringLiteral("7"));
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w.data())) {
            if (spin->isReadOnly())
                continue;
            QTest::keyClick(spin, Qt::Key_Up);
        } else if (auto *text = qobject_cast<QTextEdit *>(w.data())) {
            if (text->isReadOnly())
                continue;
            QTest::keyClicks(text, QStringLiteral("7"));
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w.data())) {
            if (plain->isReadOnly())
                continue;
            QTest::keyClicks(plain, QStringLiteral("7"));
        } else if (!dialog) {
            // In a module window only the typing fields above are touched; boxes, lists and grids
            // from here on are for dialogs.
            continue;
        } else if (auto *box = qobject_cast<QCheckBox *>(w.data())) {
            box->click();
        } else if (auto *option = qobject_cast<QRadioButton *>(w.data())) {
            option->click();
        } else if (auto *combo = qobject_cast<QComboBox *>(w.data())) {
            if (combo->count() < 2)
                continue;
            // Wraps round at the end: with 3 entries, index 2 goes to 0. With nothing chosen,
            // index -1 also goes to 0.
            combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w.data())) {
            const QModelIndex cell = view->currentIndex();
            if (view->editTriggers() == QAbstractItemView::NoEditTriggers || !cell.isValid()
                || !(cell.flags() & Qt::ItemIsEditable))
                continue;
            view->edit(cell);
            // The cell's editor is found by the focus it takes. The ancestor test keeps the keys
            // from going to some other field when no editor opened, and Return commits the entry
            // to the model.
            if (QWidget *editor = QApplication::focusWidget(); editor && view->isAncestorOf(editor)) {
                QTest::keyClicks(editor, QStringLiteral("7"));
                QTest::keyClick(editor, Qt::Key_Return);
            }
        } else {
            continue;
        }
        ++g_tried.fields;
        QCoreApplication::processEvents();
    }
}

// Chooses every enabled command of the dialog: its actions (tool bars and menus) and its
// buttons, the ones that save or confirm last, since they end it.
void tryCommands(QDialog *dialog)
{
    // A command may close or even destroy the dialog, so the guard is asked before the raw pointer
    // is used again.
    const QPointer<QDialog> guard(dialog);
    QList<QPointer<QAction>> actions;
    for (QAction *a : dialog->findChildren<QAction *>()) {
        // An entry of a menu of the dialog's menu bar is the dialog's, though its menu is a
        // window of its own.
        const QWidget *holder = qobject_cast<const QWidget *>(a->parent());
        while (qobject_cast<const QMenu *>(holder) && holder->parentWidget())
            holder = holder->parentWidget();
        // An action whose parent is no widget counts as the dialog's. One that carries a menu only
        // opens it; the entries of that menu are found as actions of their own.
        if ((!holder || holder->window() == dialog) && !a->isSeparator() && !a->menu() && !leftAlone(a->text()))
            actions << a;
    }
    QList<QPointer<QAbstractButton>> buttons;
    QList<QPointer<QAbstractButton>> confirming;
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
        // Check boxes and radio buttons are typeEverywhere's work. A button showing only an icon
        // is judged by its tool tip.
        if (b->window() != dialog || qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)
            || leftAlone(b->text().isEmpty() ? b->toolTip() : b->text()))
            continue;
        // Clicking such a button triggers its default action, so it is left to the list of actions
        // rather than run a second time.
        if (auto *tool = qobject_cast<QToolButton *>(b); tool && tool->defaultAction())
            continue;
        switch (dialogButtonRole(b)) {
        case DialogButtonRole::Cancel:
            break;
        case DialogButtonRole::Save:
            confirming << b;
            break;
        case DialogButtonRole::Other:
            buttons << b;
            break;
        }
    }
    buttons << confirming;
    for (const QPointer<QAction> &a : std::as_const(actions)) {
        if (!guard || !dialog->isVisible())
            return;
        // Whether a command is enabled is asked only now, since the commands before it may have
        // changed that.
        if (!a || !a->isEnabled() || !a->isVisible())
            continue;
        ++g_tried.commands;
        a->trigger();
        QCoreApplication::processEvents();
    }
    for (const QPointer<QAbstractButton> &b : std::as_const(buttons)) {
        if (!guard || !dialog->isVisible())
            return;
        if (!b || !b->isEnabled() || !b->isVisible())
            continue;
        ++g_tried.commands;
        b->click();
        QCoreApplication::processEvents();
    }
}

// Every window and dialog the walk reaches, tried as the options say; the dialogs that the
// commands of a dialog open are tried in turn, down to a depth.
void tryEverything(QWidget *reached)
{
    // Counts the dialogs whose commands are being tried at this moment, one inside the other.
    // Commands are tried at depths 0, 1 and 2; a dialog opened from the third is still typed into,
    // but its commands stay untouched.
    static int depth = 0;
    if (QByteArray(reached->metaObject()->className()).startsWith('Q'))
        return; // Qt's own file and colour choosers hold no data of the site
    auto *dialog = reached->isWindow() ? qobject_cast<QDialog *>(reached) : nullptr;
    if (!dialog && !qobject_cast<ModuleWindow *>(reached))
        return;
    typeEverywhere(reached, dialog != nullptr);
    if (!dialog || depth >= 3 || !dialog->isVisible())
        return;
    // Must be matched by the decrement at the end, so nothing in between may return; a lost
    // decrement would cut every later dialog short.
    ++depth;
    tryCommands(dialog);
    // The other pages of its tabs, each turned to as a click on its tab does.
    const QPointer<QDialog> guard(dialog);
    for (const QPointer<QTabWidget> tabs : dialog->findChildren<QTabWidget *>()) {
        // The conditions are asked again for each page, because a command tried on the page before
        // may have closed the dialog or removed the tabs.
        for (int i = 1; guard && dialog->isVisible() && tabs && i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i) || !tabs->isVisible())
                continue;
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            typeEverywhere(dialog, true);
            // Tries all commands visible now, so those outside the tabs run again with each page,
            // after the typing on it.
            if (guard && dialog->isVisible())
                tryCommands(dialog);
        }
    }
    --depth;
}

} // namespace

UserWalk::Options options(const Rights &rights, bool tryAll)
{
    UserWalk::Options o;
    // The rights are captured by value, as the walk calls this after options() has returned.
    o.signOn = [rights] { signOn(rights); };
    o.answer = sayYes;
    o.dialogsPerAction = 60;
    o.doubleClickRows = tryAll;
    if (tryAll) {
        o.visit = [](QWidget *reached, const QString &) { tryEverything(reached); };
        // The keys a window's own code may give a writing job, on every list and tree.
        o.rowKeys = {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Backspace, Qt::Key_Space};
        for (int f = Qt::Key_F1; f <= Qt::Key_F12; ++f)
            o.rowKeys << Qt::Key(f);
        for (const Qt::Key key : {Qt::Key_S, Qt::Key_N, Qt::Key_V, Qt::Key_X, Qt::Key_D, Qt::Key_Z})
            o.rowKeys << (Qt::ControlModifier | key);
    }
    return o;
}

Fingerprint fingerprint(Db &db)
{
    Fingerprint out;
    // The two conditions leave out the system tables and the views, whose rows belong to other
    // tables.
    for (const DbRow &t : db.rows("select trim(rdb$relation_name) from rdb$relations "
                                  "where rdb$system_flag = 0 and rdb$view_blr is null order by 1")) {
        const QString table = t.at(0).toString();
        // TabDaten keeps its entry but with no rows, so its fingerprint is the same each time. In
        // AbsDaten a null Abs_FetId counts as 0 and the row is kept.
        const QList<DbRow> rows = table == QLatin1String("TABDATEN") ? QList<DbRow>{}
            : table == QLatin1String("ABSDATEN")
            ? db.rows("select * from AbsDaten where coalesce(Abs_FetId, 0) <= ?", {0})
            : db.rows("select * from " + table);
        QList<QByteArray> hashed;
        for (const DbRow &r : rows) {
            QCryptographicHash row(QCryptographicHash::Md5);
            for (int c = 0; c < r.size(); ++c) {
                const QVariant v = r.at(c);
                // Null has a mark of its own, so it differs from an empty text. The raw bytes
                // follow the text because binary data may not survive the conversion to text.
                row.addData(v.isNull() ? QByteArray("\x01null") : v.toString().toUtf8() + v.toByteArray());
                // Ends each column: without it the rows ("a", "a") and ("aa", "") would both be
                // hashed as "aaaa".
                row.addData(QByteArray(1, '\0'));
            }
            hashed << row.result();
        }
        // A select without an order may deliver the same rows in another sequence; sorting the row
        // hashes makes only the contents count, with duplicates kept.
        std::sort(hashed.begin(), hashed.end());
        out.insert(table,
                   QCryptographicHash::hash(hashed.join(), QCryptographicHash::Md5) + QByteArray::number(rows.size()));
    }
    return out;
}

// A table missing from `before` yields an empty value there, which no fingerprint equals, so it is
// named as changed.
QStringList changedTables(const Fingerprint &before, const Fingerprint &after)
{
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            changed << it.key();
    changed.sort();
    return changed;
}

Writes writesSoFar(Db &db)
{
    Writes out;
    for (const DbRow &r : db.rows("select trim(t.mon$table_name), sum(s.mon$record_inserts + s.mon$record_updates"
                                  " + s.mon$record_deletes) from mon$table_stats t"
                                  " join mon$record_stats s on s.mon$stat_id = t.mon$record_stat_id"
                                  " where t.mon$stat_group = ? group by 1",
                                  {1})) {
        const QString table = r.at(0).toString();
        // AbsDaten is left out whole here, since the counters do not tell holiday absences from
        // the others as fingerprint() can.
        if (!table.startsWith(QLatin1String("RDB$")) && !table.startsWith(QLatin1String("MON$"))
            && table != QLatin1String("TABDATEN") && table != QLatin1String("ABSDATEN"))
            out.insert(table, r.at(1).toLongLong());
    }
    return out;
}

// A table absent from `before` counts from 0, so its first write names it. Only a rise counts: 4
// to 6 is named, 4 to 4 or 4 to 2 is not.
QStringList writtenSince(const Writes &before, const Writes &after)
{
    QStringList written;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (it.value() > before.value(it.key()))
            written << it.key();
    written.sort();
    return written;
}

// Refers to the live counters, so a caller who wants to keep the numbers copies them before
// resetTried().
const Tried &tried()
{
    return g_tried;
}

void resetTried()
{
    g_tried = {};
}

} // namespace ReadOnlyWalk
