/*
 * Checks how document links are stored, listed and opened, on three levels: the text rules of a
 * link, the store that saves an owner's list, and the frame a user works in. The link tests are
 * table driven, a _data slot feeding the slot of the same name, and need no database. The store
 * and frame tests seed AdoDaten by direct SQL, act through store or frame, then load the list
 * again and compare the types in order. Several of them also count the write statements sent
 * meanwhile. The frame tests share the globals DM1 and DokPfad and the file chooser, which init()
 * and cleanup() set and put back around each run.
 */
#include "DBVexaProf.h"
#include "DocumentLinks.h"
#include "EdiDokFrame.h"
#include "LinkCases.h"
#include "ListGrid.h"
#include "MessageRecorder.h"
#include "SaveDialog.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarVexaProf.h"

#include <QFile>
#include <QHelpEvent>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QToolTip>
#include <QMenu>
#include <QTemporaryDir>

#include <ctime>

namespace {

// Returns the SQL texts of the inserts, updates and deletes sent while `work` runs, in the order
// they were sent. The observer holds a reference to the local list, so it is taken off before the
// list is handed back.
QStringList writesDuring(const std::function<void()> &work)
{
    QStringList writes;
    Db::setStatementObserver([&](const QString &sql, const QVariantList &) {
        // Trimmed and in lower case, so that a statement starting with a blank or in capitals is
        // counted too. Selects are left out.
        const QString s = sql.trimmed().toLower();
        if (s.startsWith("insert") || s.startsWith("update") || s.startsWith("delete"))
            writes << sql;
    });
    work();
    Db::setStatementObserver({});
    return writes;
}

// Writes rows past DocumentLinkStore, so that the store is tested against data it did not write
// itself. The position is the place in the list, from 1, and Ado_Id is the row's own id, so ids
// must be unique across all rows a test seeds.
void storeRows(Db &db, int agrId, const QList<DocumentRow> &rows)
{
    for (int i = 0; i < rows.size(); ++i)
        db.exec("insert into AdoDaten (Ado_Id, Ado_AgrId, Ado_Bezeichnung, Ado_Referenz, Ado_LinkDatei, Ado_Pos) "
                "values (?, ?, ?, ?, ?, ?)",
                {rows[i].id, agrId, rows[i].bezeichnung, rows[i].referenz, rows[i].link, i + 1});
}

// Keeps the order of the rows, so one comparison of the result checks which rows there are and how
// they are sorted.
QStringList typesOf(const QList<DocumentRow> &rows)
{
    QStringList types;
    for (const DocumentRow &r : rows)
        types << r.bezeichnung;
    return types;
}

// One link below the document root, one full path and one web address, with the ids 1 to 3.
// Further rows in the tests therefore take ids such as 10, 20 or 50.
const QList<DocumentRow> ThreeRows{{"Datenblatt", "A", "[DOKPFAD]\\a.pdf", 1},
                                   {"Elektroschema", "B", "C:\\Temp\\b.pdf", 2},
                                   {"Web-Link", "C", "https://example.org", 3}};

} // namespace

// ---- the stored form of links, without a database --------------------------------------------

class TestDocumentLink : public QObject
{
    Q_OBJECT

private slots:
    void storedForm_data();
    void storedForm();
    void expanded_data();
    void expanded();
    void webLink_data();
    void webLink();
    void openUrl_data();
    void openUrl();
    void infoTextOfAddress_data();
    void infoTextOfAddress();
    void lastWriteTimeWithDaylightSaving();
    void menu_data();
    void menu();
};

void TestDocumentLink::storedForm_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored");
    QTest::newRow("below the root, other case") << "D:\\Doku" << "d:\\doku\\a.pdf" << "[DOKPFAD]\\a.pdf";
    QTest::newRow("outside the root") << "D:\\Doku" << "C:\\Temp\\x.pdf" << "C:\\Temp\\x.pdf";
    QTest::newRow("plain text prefix") << "D:\\Dok" << "D:\\Dokumente\\b.pdf" << "[DOKPFAD]umente\\b.pdf";
    // The root's own backslash is part of what is replaced, so no separator follows the
    // placeholder.
    QTest::newRow("root with trailing backslash") << "D:\\Doku\\" << "D:\\Doku\\Pumpen\\P1.pdf" << "[DOKPFAD]Pumpen\\P1.pdf";
    // An empty root is a prefix of any text. The path must stay as it is instead of getting a
    // placeholder in front.
    QTest::newRow("no root") << "" << "D:\\Doku\\a.pdf" << "D:\\Doku\\a.pdf";
    QTest::newRow("unix root") << "/srv/doku" << "/srv/doku/p/a.pdf" << "[DOKPFAD]/p/a.pdf";
}

void TestDocumentLink::storedForm()
{
    // QFETCH finds a column by the variable's name and checks its type, so both must match the
    // addColumn calls of the _data slot.
    QFETCH(QString, root);
    QFETCH(QString, path);
    QFETCH(QString, stored);
    QCOMPARE(DocumentLink::storedForm(path, root), stored);
}

void TestDocumentLink::expanded_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("full");
    QTest::newRow("below the root") << "D:\\Doku" << "[DOKPFAD]\\Pumpen\\P1.pdf" << "D:\\Doku\\Pumpen\\P1.pdf";
    // The reason for the placeholder: the stored text stays the same and follows the root to its
    // new place.
    QTest::newRow("after the root moved") << "E:\\Archiv" << "[DOKPFAD]\\Pumpen\\P1.pdf" << "E:\\Archiv\\Pumpen\\P1.pdf";
    QTest::newRow("prefix cut inside a name") << "D:\\Dok" << "[DOKPFAD]umente\\b.pdf" << "D:\\Dokumente\\b.pdf";
    QTest::newRow("placeholder in lower case") << "D:\\Doku" << "[dokpfad]\\a.pdf" << "D:\\Doku\\a.pdf";
    QTest::newRow("full path") << "D:\\Doku" << "C:\\Temp\\x.pdf" << "C:\\Temp\\x.pdf";
    // Without a root the placeholder stays visible in the result, so the link is not turned into
    // \a.pdf.
    QTest::newRow("no root") << "" << "[DOKPFAD]\\a.pdf" << "[DOKPFAD]\\a.pdf";
}

void TestDocumentLink::expanded()
{
    QFETCH(QString, root);
    QFETCH(QString, stored);
    QFETCH(QString, full);
    QCOMPARE(DocumentLink::expanded(stored, root), full);
}

void TestDocumentLink::webLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("web");
    QTest::newRow("https address") << "https://example.org/x" << true;
    QTest::newRow("www without scheme") << "www.example.org" << true;
    // A local path that has "http" further inside counts as a web link, so the test for it is not
    // tied to the start of the text. menu_data() uses the same path for its web link row.
    QTest::newRow("folder named httpd") << "C:\\httpd\\c.pdf" << true;
    QTest::newRow("file") << "D:\\Doku\\a.pdf" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDocumentLink::webLink()
{
    QFETCH(QString, link);
    QFETCH(bool, web);
    QCOMPARE(DocumentLink::isWebLink(link), web);
}

void TestDocumentLink::openUrl_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("url");
    QTest::newRow("www without scheme") << "www.firma.de" << "http://www.firma.de";
    QTest::newRow("www with a path") << "WWW.Firma.de/service" << "http://www.firma.de/service";
    QTest::newRow("https address") << "https://example.org/x" << "https://example.org/x";
    QTest::newRow("http in capitals") << "HTTP://example.org" << "http://example.org";
    QTest::newRow("mail address") << "mailto:service@firma.de" << "mailto:service@firma.de";
    // A path becomes a file URL. Its leading slash is the third one after "file:".
    QTest::newRow("file") << "/srv/doku/a.pdf" << "file:///srv/doku/a.pdf";
}

void TestDocumentLink::openUrl()
{
    QFETCH(QString, link);
    QFETCH(QString, url);
    QCOMPARE(DocumentLink::openUrl(link).toString(), url);
}

// The info text holds at most 49 characters of the address, so 49 is the last length kept whole
// and 50 the first that loses one.
void TestDocumentLink::infoTextOfAddress_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("infoLength");
    QTest::newRow("49 whole") << 49 << 49;
    QTest::newRow("50 cut") << 50 << 49;
    QTest::newRow("80 cut") << 80 << 49;
}

void TestDocumentLink::infoTextOfAddress()
{
    QFETCH(int, length);
    QFETCH(int, infoLength);
    const QString address = "https://" + QString(length - 8, u'x');
    QCOMPARE(DocumentLink::infoTextForAddress(address), address.left(infoLength));
}

void TestDocumentLink::lastWriteTimeWithDaylightSaving()
{
    const QByteArray previous = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library keeps the zone it has read, so a changed TZ counts only after tzset(). The
    // same holds when the old value is put back at the end.
    tzset();
    QTemporaryDir dir;
    const QString file = dir.filePath("a.pdf");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A fixed moment in July: 10:00 UTC is 12:00 in Berlin. A date in winter would give 11:00 and
    // could not tell whether daylight saving is applied.
    QVERIFY(f.setFileTime(QDateTime(QDate(2026, 7, 1), QTime(10, 0), Qt::UTC), QFileDevice::FileModificationTime));
    f.close();
    const auto written = DocumentLink::lastWriteTime(file);
    QVERIFY(written);
    // Summer time: two hours ahead of UTC, not only the standard one.
    QCOMPARE(written->time(), QTime(12, 0));
    // A file that does not exist gives an empty result, not some default time.
    QVERIFY(!DocumentLink::lastWriteTime(dir.filePath("missing.pdf")));
    qputenv("TZ", previous);
    tzset();
}

// Shown and enabled are separate flags, so "-e" is an item that is hidden while its enabled flag
// stays set. Changing a hidden item's enabled flag therefore also breaks a row here.
void TestDocumentLink::menu_data()
{
    QTest::addColumn<bool>("viewOnly");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("link");
    // shown and enabled of: new, change link, remove link, remove row, up, down, change date
    QTest::addColumn<QString>("expected");
    QTest::newRow("view-only") << true << 2 << 0 << 2 << "D:\\a.pdf" << "-e s- -- -- -e -e s-";
    // With no rows the current row is -1. Creating a document is the one item that can be used,
    // and both moves are hidden.
    QTest::newRow("empty list") << false << 0 << -1 << 0 << "" << "se s- s- s- -e -e s-";
    // The change date is enabled here alone: a file link, with the current cell in column 2. Up is
    // hidden because row 0 has nothing above it.
    QTest::newRow("file link in column 2, first row") << false << 2 << 0 << 2 << "D:\\a.pdf" << "se se se se -e se se";
    QTest::newRow("web link, last row") << false << 2 << 1 << 2 << "C:\\httpd\\c.pdf" << "se se s- se se -e s-";
    // Row 1 of 3 has neighbours on both sides, so both moves are shown. The link is the same as
    // two rows above, but the current column is 1, which disables the change date.
    QTest::newRow("file link in column 1") << false << 3 << 1 << 1 << "D:\\a.pdf" << "se se se se se se s-";
}

void TestDocumentLink::menu()
{
    QFETCH(bool, viewOnly);
    QFETCH(int, rows);
    QFETCH(int, current);
    QFETCH(int, column);
    QFETCH(QString, link);
    QFETCH(QString, expected);
    const DocumentMenu m = documentMenu({viewOnly, rows, current, column, link});
    QStringList got;
    // The items are listed in the order of the `expected` column. Each gives two characters, so a
    // new menu item needs a place here and in every row of menu_data().
    for (const MenuItemState &s : {m.neuesDokument, m.linkAendern, m.linkEntfernen, m.dokumentEntfernen, m.nachOben,
                                   m.nachUnten, m.aenderungsdatum})
        got << QString(s.shown ? "s" : "-") + (s.enabled ? "e" : "-");
    QCOMPARE(got.join(' '), expected);
}

// ---- writing an owner's list -------------------------------------------------------------------

class TestDocumentStore : public QObject
{
    Q_OBJECT

private slots:
    void newRowsTakeConsecutiveIdsFromTheGenerator();
    void swappingTwoRowsRewritesOnlyThem();
    void removingEveryRowDeletesThemAll();
    void emptyAndUnchangedListsWriteNothing();
    void aRefusedRowLeavesTheWholeListAsItWas();
    void articleAndItemListsAreSeparate();
};

// An id of 0 marks a row that is not stored yet. save() gives such rows ids from the generator and
// returns the ids of the whole list in row order, here 3, 501, 502.
void TestDocumentStore::newRowsTakeConsecutiveIdsFromTheGenerator()
{
    TestDatabase t;
    storeRows(t.db(), 1, {{"Alt", "", "", 3}});
    // Selecting gen_id() moves the generator on by 500, although it reads like a query. The ids
    // the store takes next are therefore far from the seeded 3.
    t.db().value("select gen_id(GEN_ADO_ID, 500) from rdb$database");
    DocumentLinkStore store(t.db());
    const QList<int> ids = store.save({1, 0}, {{"Alt", "", "", 3}, {"Neu 1", "", "", 0}, {"Neu 2", "", "", 0}}, {3});
    QCOMPARE(ids, (QList<int>{3, 501, 502}));
    QCOMPARE(typesOf(store.load({1, 0})), (QStringList{"Alt", "Neu 1", "Neu 2"}));
}

// A row is written when its content or its position differs from the database. Rows 1 and 2 trade
// positions and the third keeps position 3, which makes two statements.
void TestDocumentStore::swappingTwoRowsRewritesOnlyThem()
{
    TestDatabase t;
    storeRows(t.db(), 1, ThreeRows);
    DocumentLinkStore store(t.db());
    const QStringList writes =
        writesDuring([&] { store.save({1, 0}, {ThreeRows[1], ThreeRows[0], ThreeRows[2]}, {1, 2, 3}); });
    QCOMPARE(writes.size(), 2);
    QCOMPARE(typesOf(store.load({1, 0})), (QStringList{"Elektroschema", "Datenblatt", "Web-Link"}));
}

// The last argument of save() names the ids the caller had read. Those that are absent from the
// new list are deleted, one statement per row, and another owner's row stays.
void TestDocumentStore::removingEveryRowDeletesThemAll()
{
    TestDatabase t;
    storeRows(t.db(), 1, ThreeRows);
    storeRows(t.db(), 2, {{"Fremd", "", "", 10}});
    DocumentLinkStore store(t.db());
    const QStringList writes = writesDuring([&] { store.save({1, 0}, {}, {1, 2, 3}); });
    QCOMPARE(writes.size(), 3);
    for (const QString &sql : writes)
        QVERIFY2(sql.trimmed().toLower().startsWith("delete"), qPrintable(sql));
    QVERIFY(store.load({1, 0}).isEmpty());
    QCOMPARE(store.load({2, 0}).size(), 1);
}

void TestDocumentStore::emptyAndUnchangedListsWriteNothing()
{
    TestDatabase t;
    storeRows(t.db(), 1, ThreeRows);
    DocumentLinkStore store(t.db());
    QVERIFY(writesDuring([&] { store.save({2, 0}, {}, {}); }).isEmpty());
    // Saving exactly what load() returned must find no difference, so reading and comparing have
    // to treat a value the same way.
    QVERIFY(writesDuring([&] { store.save({1, 0}, store.load({1, 0}), {1, 2, 3}); }).isEmpty());
}

// The list mixes all kinds of change: id 2 is left out, id 3 moves to the front, id 1 gets another
// reference and a new row follows. The new row's link of 501 characters is refused, and what was
// done before it must be undone as well.
void TestDocumentStore::aRefusedRowLeavesTheWholeListAsItWas()
{
    TestDatabase t;
    storeRows(t.db(), 1, ThreeRows);
    DocumentLinkStore store(t.db());
    QList<DocumentRow> rows{ThreeRows[2], ThreeRows[0]};
    rows[1].referenz = "geändert";
    rows << DocumentRow{"Zu lang", "", QString(501, u'x'), 0};
    QVERIFY_THROWS_EXCEPTION(DbError, store.save({1, 0}, rows, {1, 2, 3}));
    QCOMPARE(store.load({1, 0}).size(), 3);
    // The row read first still has reference "A", so neither the new order nor the changed text
    // has stayed.
    QCOMPARE(store.load({1, 0})[0].referenz, QString("A"));
}

void TestDocumentStore::articleAndItemListsAreSeparate()
{
    TestDatabase t;
    DocumentLinkStore store(t.db());
    store.save({0, 7}, {{"Artikel", "", "", 0}}, {});
    store.save({5, 0}, {{"Aggregat", "", "", 0}}, {});
    QCOMPARE(typesOf(store.load({0, 7})), QStringList{"Artikel"});
    // With both ids given the article's list wins, although item 5 has a list of its own. The
    // frame shows such a list as view-only.
    QCOMPARE(typesOf(store.load({5, 7})), QStringList{"Artikel"});
    QCOMPARE(typesOf(store.load({5, 0})), QStringList{"Aggregat"});
}

// ---- the frame, driven as a user does -------------------------------------------------------------

class TestEdiDokFrm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void viewOnlyForAnItemWithArticleLink();
    void webLinkTakesTypeAndShortInfo();
    void sameWebAddressChangesNothing();
    void chosenFileStoredBelowTheRoot();
    void changingALinkStartsAtItsExpandedPath_data();
    void changingALinkStartsAtItsExpandedPath();
    void linkAddedElsewhereMeanwhileStays();
    void movedRowsSavedWithTheirPositions();
    void removedUnsavedRowWritesNothing();
    void failedSaveKeepsListAndFlag();
    void typeListOffersTypesInUse();
    void linkShownOverItsIcon_data();
    void linkShownOverItsIcon();
    void columnsKeepTheFramesWidths();
    void typeDraggedOntoAnEmptyTypeOnly();
    // The cases come from LinkCases. They must supply the columns stored, kind and opened, which
    // the slot below fetches.
    void doubleClickHandsOnTheLinkAsStored_data() { LinkCases::rows(); }
    void doubleClickHandsOnTheLinkAsStored();

private:
    std::unique_ptr<TestDatabase> m_t;
    std::unique_ptr<TDM1> m_dm;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TEdiDokFrm> m_frame;
    // The value DokPfad had before init(), which cleanup() puts back.
    QString m_dokPfad;
};

// Qt Test calls this before each test slot and each of its data rows, so a test starts from a new
// database with the three rows of item 1. The frame's constructor takes no database, so DM1 is set
// before the frame is built.
void TestEdiDokFrm::init()
{
    m_t = std::make_unique<TestDatabase>();
    m_dm = std::make_unique<TDM1>(m_t->settings());
    DM1 = m_dm.get();
    m_messages = std::make_unique<MessageRecorder>();
    m_dokPfad = DokPfad;
    DokPfad = "D:\\Doku";
    storeRows(m_dm->db(), 1, ThreeRows);
    m_frame = std::make_unique<TEdiDokFrm>();
    m_frame->Init(false);
    m_frame->resize(800, 400);
}

// Qt Test calls this after a failed test too. Objects go in reverse order of their creation: the
// frame before the data module, and that before its database.
void TestEdiDokFrm::cleanup()
{
    // The chooser a test sets captures that test's local variables by reference, so it must not
    // outlive the test.
    setOpenFileChooser({});
    m_frame.reset();
    m_messages.reset();
    DM1 = nullptr;
    m_dm.reset();
    m_t.reset();
    DokPfad = m_dokPfad;
}

// Item 1 has three rows of its own, yet with article 9 the frame shows the article's single row.
// Adding and removing then do nothing, the flag stays unset, and saving reports success without a
// write.
void TestEdiDokFrm::viewOnlyForAnItemWithArticleLink()
{
    m_dm->db().exec("insert into AdoDaten (Ado_Id, Ado_ArtId, Ado_Bezeichnung, Ado_Pos) values (20, 9, 'Artikelblatt', 1)");
    m_frame->LadeDaten(1, 9);
    QVERIFY(m_frame->isViewOnly());
    QCOMPARE(typesOf(m_frame->rows()), QStringList{"Artikelblatt"});
    QCOMPARE(m_frame->grid()->headerText(0, TEdiDokFrm::ColTyp), QString(" Dokumenttyp (RO)"));
    QVERIFY(m_frame->grid()->isColumnHidden(TEdiDokFrm::ColButton));
    // The actions carry the states of the last MenueAnpassen() call, so it has to run before they
    // are read.
    m_frame->MenueAnpassen();
    QStringList shown;
    for (QAction *a : m_frame->popupMenu()->actions())
        if (!a->isSeparator() && a->isVisible()) {
            shown << a->text();
            QVERIFY(!a->isEnabled());
        }
    QCOMPARE(shown, (QStringList{"Bestehender Link ändern", "Änderungsdatum eintragen"}));
    m_frame->NeuesDokument();
    m_frame->DokumentEntfernen();
    QVERIFY(!m_frame->DokModi);
    QVERIFY(writesDuring([&] { QVERIFY(m_frame->Speichern(1, 0)); }).isEmpty());
}

void TestEdiDokFrm::webLinkTakesTypeAndShortInfo()
{
    m_frame->LadeDaten(1, 0);
    QVERIFY(!m_frame->DokModi);
    // The first part has 20 characters, which with 30 letters makes 50: one more than the info
    // text holds, so 49 are expected below.
    const QString address = "https://example.org/" + QString(30, u'a');
    QCOMPARE(address.size(), 50);
    // An empty current address means a new link is asked for. For an existing one the asker
    // answers with no address, so a wrong call would add nothing and the test would fail.
    m_frame->setAddressAsker([&](const QString &current) -> std::optional<QString> {
        return current.isEmpty() ? std::optional<QString>(address) : std::nullopt;
    });
    m_frame->grid()->setCurrentRow(0);
    m_frame->NeuerWeblink();
    QVERIFY(m_frame->DokModi);
    // A new row goes in below the current one and becomes current: from row 0 to row 1.
    QCOMPARE(m_frame->grid()->currentRow(), 1);
    QVERIFY2(m_frame->Speichern(1, 0), qPrintable(m_messages->texts().join('|')));
    QVERIFY(!m_frame->DokModi);
    const QList<DocumentRow> stored = DocumentLinkStore(m_dm->db()).load({1, 0});
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored[1].bezeichnung, QString("Web-Link"));
    QCOMPARE(stored[1].link, address);
    QCOMPARE(stored[1].referenz.size(), 49);
    // After saving, the frame's row carries the id the database has. If it stayed 0, the next save
    // would take the row for a new one.
    QCOMPARE(m_frame->rows()[1].id, stored[1].id);
}

// Confirming the dialog with the address it already showed is no change, so the user is not left
// with a list marked as modified.
void TestEdiDokFrm::sameWebAddressChangesNothing()
{
    m_frame->LadeDaten(1, 0);
    m_frame->setAddressAsker([](const QString &current) -> std::optional<QString> { return current; });
    m_frame->grid()->setCurrentRow(2);
    m_frame->LinkAendern();
    QVERIFY(!m_frame->DokModi);
}

void TestEdiDokFrm::chosenFileStoredBelowTheRoot()
{
    m_frame->LadeDaten(1, 0);
    QStringList asked;
    setOpenFileChooser([&](QWidget *, const OpenFileRequest &r) {
        asked << r.title + "|" + r.folder + "|" + r.fileName;
        return QString("d:\\doku\\Pumpen\\neu.pdf");
    });
    m_frame->grid()->setCurrentRow(0);
    m_frame->NeuesDokument();
    m_frame->DateiVerweis(1);
    m_frame->DateiVerweis(0);
    // The new row has no link, so the first request opens at the root with no file name. The
    // second opens in the folder of the file chosen just before and offers row 0's own file,
    // expanded and with forward slashes.
    QCOMPARE(asked, (QStringList{"Neuer Dokumentlink|D:/Doku|", "Dokumentlink ändern|d:\\doku\\Pumpen|D:/Doku/a.pdf"}));
    QCOMPARE(m_frame->rows()[1].link, QString("[DOKPFAD]\\Pumpen\\neu.pdf"));
    // Unlike a web link, which brings its type along, a chosen file leaves the type empty.
    QCOMPARE(m_frame->rows()[1].bezeichnung, QString());
    QVERIFY(m_frame->DokModi);
}

void TestEdiDokFrm::changingALinkStartsAtItsExpandedPath_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("backslash") << "[DOKPFAD]\\Pumpen\\p.pdf" << "D:/Doku/Pumpen/p.pdf";
    QTest::newRow("slash") << "[DOKPFAD]/Pumpen/p.pdf" << "D:/Doku/Pumpen/p.pdf";
    // No separator is added for the placeholder, so D:/Doku and p.pdf join to D:/Dokup.pdf.
    QTest::newRow("lower case, no separator") << "[dokpfad]p.pdf" << "D:/Dokup.pdf";
    QTest::newRow("outside the root") << "C:\\Temp\\b.pdf" << "C:/Temp/b.pdf";
}

void TestEdiDokFrm::changingALinkStartsAtItsExpandedPath()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // The link is changed in the database before LadeDaten(), because the frame works on the rows
    // it has loaded.
    m_dm->db().exec("update AdoDaten set Ado_LinkDatei = ? where Ado_Id = 1", {stored});
    m_frame->LadeDaten(1, 0);
    QString asked;
    setOpenFileChooser([&](QWidget *, const OpenFileRequest &r) {
        asked = r.fileName;
        return QString();
    });
    m_frame->grid()->setCurrentRow(0);
    m_frame->LinkAendern();
    QCOMPARE(asked, shown);
}

// Another workstation adds a link to the same item while this list is open; this one
// removes one of its own rows and saves.
void TestEdiDokFrm::linkAddedElsewhereMeanwhileStays()
{
    m_frame->LadeDaten(1, 0);
    // Inserted over a second connection after the list was loaded, so id 50 is not among the ids
    // this frame has read, and its save may not delete that row.
    m_t->connect()->exec("insert into AdoDaten (Ado_Id, Ado_AgrId, Ado_Bezeichnung, Ado_Pos) values (50, 1, 'Fremd', 4)");
    m_frame->grid()->setCurrentRow(1);
    m_frame->DokumentEntfernen();
    QVERIFY(m_frame->Speichern(1, 0));
    QCOMPARE(typesOf(DocumentLinkStore(m_dm->db()).load({1, 0})), (QStringList{"Datenblatt", "Web-Link", "Fremd"}));
    // Saved again: the other link is still not this list's to delete.
    m_frame->grid()->setCurrentRow(0);
    m_frame->DokumentEntfernen();
    QVERIFY(m_frame->Speichern(1, 0));
    QCOMPARE(typesOf(DocumentLinkStore(m_dm->db()).load({1, 0})), (QStringList{"Web-Link", "Fremd"}));
}

void TestEdiDokFrm::movedRowsSavedWithTheirPositions()
{
    m_frame->LadeDaten(1, 0);
    m_frame->grid()->setCurrentRow(1);
    // F1 moves the current row up by one, and the selection goes with it from row 1 to row 0.
    QTest::keyClick(m_frame->grid(), Qt::Key_F1);
    QCOMPARE(m_frame->grid()->currentRow(), 0);
    QVERIFY(m_frame->DokModi);
    const QStringList writes = writesDuring([&] { QVERIFY(m_frame->Speichern(1, 0)); });
    QCOMPARE(writes.size(), 2);
    QCOMPARE(typesOf(DocumentLinkStore(m_dm->db()).load({1, 0})), (QStringList{"Elektroschema", "Datenblatt", "Web-Link"}));
}

void TestEdiDokFrm::removedUnsavedRowWritesNothing()
{
    m_frame->LadeDaten(1, 0);
    m_frame->grid()->setCurrentRow(2);
    m_frame->NeuesDokument();
    // Adding the row has set the flag. It is cleared by hand so that the checks below show what
    // removing does: nothing for a row never stored, set for a stored one.
    m_frame->DokModi = false;
    m_frame->DokumentEntfernen();
    QVERIFY(!m_frame->DokModi);
    m_frame->grid()->setCurrentRow(0);
    m_frame->DokumentEntfernen();
    QVERIFY(m_frame->DokModi);
}

// One new row with a link too long to store and one removed row leave three rows on screen. The
// failed save gives one message and keeps list and flag, so the user can correct the entry and
// save again. The removed row is still in the database.
void TestEdiDokFrm::failedSaveKeepsListAndFlag()
{
    m_frame->LadeDaten(1, 0);
    m_frame->grid()->setCurrentRow(2);
    m_frame->NeuesDokument();
    m_frame->grid()->setValue(3, TEdiDokFrm::ColLink, QString(501, u'x'));
    m_frame->grid()->setCurrentRow(0);
    m_frame->DokumentEntfernen();
    QVERIFY(!m_frame->Speichern(1, 0));
    QCOMPARE(m_messages->messages.size(), 1);
    QVERIFY(m_frame->DokModi);
    QCOMPARE(m_frame->rows().size(), 3);
    QCOMPARE(DocumentLinkStore(m_dm->db()).load({1, 0}).size(), 3);
}

void TestEdiDokFrm::typeListOffersTypesInUse()
{
    m_frame->LadeDaten(1, 0);
    m_frame->MnuLadeDoklisteClick();
    QStringList types;
    for (int i = 0; i < m_frame->typeList()->count(); ++i)
        types << m_frame->typeList()->item(i)->text();
    // None of the item's three rows is a "Grundrissplan", so the types offered are not limited to
    // the list on screen.
    QCOMPARE(types, (QStringList{"Datenblatt", "Elektroschema", "Grundrissplan", "Web-Link"}));
    m_frame->grid()->setCurrentRow(2);
    // Taking over a type replaces the one the row has, here "Web-Link", and closes the panel.
    // Dragging a type is stricter and needs an empty one.
    m_frame->TypUebernehmen("Grundrissplan");
    QVERIFY(m_frame->typePanel()->isHidden());
    QCOMPARE(m_frame->rows()[2].bezeichnung, QString("Grundrissplan"));
    QVERIFY(m_frame->DokModi);
}

// Over a row's icon the hint names its link as stored; a found file and a web address show an
// icon and the pointing hand, a missing file the hint alone, a row without link neither.
void TestEdiDokFrm::linkShownOverItsIcon_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("icon");
    QTest::newRow("file found") << "[DOKPFAD]/a.pdf" << true;
    QTest::newRow("file missing") << "[DOKPFAD]/fehlt.pdf" << false;
    QTest::newRow("web link") << "https://example.org" << true;
    QTest::newRow("no link") << "" << false;
}

void TestEdiDokFrm::linkShownOverItsIcon()
{
    QFETCH(QString, link);
    QFETCH(bool, icon);
    QTemporaryDir root;
    QFile file(root.filePath("a.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The root is now a real folder, so that one link finds its file and the other does not.
    // cleanup() restores the old value.
    DokPfad = root.path();
    storeRows(m_dm->db(), 2, {{"Datenblatt", "A", link, 10}});
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    m_frame->LadeDaten(2, 0);
    ListGrid *grid = m_frame->grid();
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->rows().data(grid->rows().index(0, TEdiDokFrm::ColIcon), Qt::DecorationRole).isValid(), icon);
    // Sends the events straight to the viewport instead of moving the real pointer: first the help
    // event, whose hint is read at once, then a mouse move, after which the cursor shape is read.
    const auto hintOver = [&](int column) {
        const QPoint at = grid->visualRect(grid->rows().index(0, column)).center();
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid->viewport(), &help);
        const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
        QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(grid->viewport(), &move);
        return std::make_pair(shown, grid->viewport()->cursor().shape());
    };
    // The info column is asked first, while no hint from the icon can still be on screen and be
    // taken for its own.
    QCOMPARE(hintOver(TEdiDokFrm::ColInfo), std::make_pair(QString(), Qt::ArrowCursor));
    QCOMPARE(hintOver(TEdiDokFrm::ColIcon), std::make_pair(link, link.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor));
}

// The frame's rule gives the widths: the icon 80, the button 160, type and info text half of
// the rest each, at every width of the list and whatever the rows hold.
void TestEdiDokFrm::columnsKeepTheFramesWidths()
{
    // Fifty wide letters in one column and then in the other, which would shift the widths if they
    // followed the contents.
    storeRows(m_dm->db(), 2, {{"Datenblatt", QString(50, u'W'), "", 10}, {QString(50, u'T'), "kurz", "", 11}});
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    for (const int width : {800, 600}) {
        m_frame->resize(width, 400);
        m_frame->LadeDaten(2, 0);
        // Lets the event loop run, so that the resize has reached the grid before it is measured.
        QTest::qWait(20);
        ListGrid *grid = m_frame->grid();
        // A viewport of 760, for example, leaves 760 - 80 - 160 = 520, so 260 for each of the two
        // columns. An odd rest loses one pixel, which keeps the sum within the viewport and the
        // scroll bar's range at 0.
        const int half = (grid->viewport()->width() - 80 - 160) / 2;
        QCOMPARE(grid->columnWidth(TEdiDokFrm::ColIcon), 80);
        QCOMPARE(grid->columnWidth(TEdiDokFrm::ColTyp), half);
        QCOMPARE(grid->columnWidth(TEdiDokFrm::ColInfo), half);
        QCOMPARE(grid->columnWidth(TEdiDokFrm::ColButton), 160);
        QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
    }
}

// The type list opens beside the type column, and a type dragged from it fills the empty type
// of the row it is dropped on; a drop on a row with a type or on another column is refused.
void TestEdiDokFrm::typeDraggedOntoAnEmptyTypeOnly()
{
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    m_frame->LadeDaten(1, 0);
    m_frame->grid()->setCurrentRow(2);
    m_frame->NeuesDokument();
    // Cleared so that the flag shows the effect of the drops alone, not of the row just added.
    m_frame->DokModi = false;
    m_frame->MnuLadeDoklisteClick();
    ListGrid *grid = m_frame->grid();
    QRect typeColumn(grid->columnViewportPosition(TEdiDokFrm::ColTyp), 0, grid->columnWidth(TEdiDokFrm::ColTyp),
                     grid->viewport()->height());
    // The column's position is in viewport coordinates. It is moved into the frame's coordinates
    // before it is compared with the panel's geometry.
    typeColumn.moveTopLeft(grid->viewport()->mapTo(m_frame.get(), typeColumn.topLeft()));
    QVERIFY(!m_frame->typePanel()->geometry().intersects(typeColumn));
    QMimeData dragged;
    dragged.setText("Grundrissplan");
    // Plays a drag as enter, move and drop on the middle of a cell. All three events are sent even
    // when an earlier one is refused, and the drop counts as taken when all are accepted.
    const auto drop = [&](int row, int column) {
        const QPoint at = grid->visualRect(grid->rows().index(row, column)).center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, {});
        QCoreApplication::sendEvent(grid->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, {});
        QCoreApplication::sendEvent(grid->viewport(), &move);
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, {});
        QCoreApplication::sendEvent(grid->viewport(), &event);
        return enter.isAccepted() && move.isAccepted() && event.isAccepted();
    };
    QVERIFY(!drop(0, TEdiDokFrm::ColTyp));
    QVERIFY(!drop(3, TEdiDokFrm::ColInfo));
    // The refused drops must not have marked the list as changed either.
    QVERIFY(!m_frame->DokModi);
    QVERIFY(drop(3, TEdiDokFrm::ColTyp));
    QCOMPARE(typesOf(m_frame->rows()), (QStringList{"Datenblatt", "Elektroschema", "Web-Link", "Grundrissplan"}));
    QVERIFY(m_frame->DokModi);
}

// Opening any link of a list hands the desktop the file, folder or address the row names.
void TestEdiDokFrm::doubleClickHandsOnTheLinkAsStored()
{
    QFETCH(QString, stored);
    QFETCH(int, kind);
    QFETCH(QString, opened);
    QTemporaryDir dir;
    // Creates what the link points to before the double click. DokPfad and the current directory
    // are then set to the same temporary folder.
    LinkCases::layDown(dir.path(), kind, opened);
    DokPfad = dir.path();
    const QString working = QDir::currentPath();
    QDir::setCurrent(dir.path());
    storeRows(m_dm->db(), 2, {{"Datenblatt", "A", QString(stored).replace("{dir}", dir.path()), 10}});
    m_frame->LadeDaten(2, 0);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    // Takes the URLs meant for the desktop, so that nothing is really opened. It has to exist
    // before the clicks.
    UrlRecorder desktop;
    const QRect icon = m_frame->grid()->visualRect(m_frame->grid()->model()->index(0, TEdiDokFrm::ColIcon));
    QTest::mouseClick(m_frame->grid()->viewport(), Qt::LeftButton, {}, icon.center());
    QTest::mouseDClick(m_frame->grid()->viewport(), Qt::LeftButton, {}, icon.center());
    // Restored before the comparisons, since a failed one leaves the function at once.
    QDir::setCurrent(working);
    QCOMPARE(m_messages->texts(), QStringList());
    // A single click came before the double click, and together they may open the link once.
    QCOMPARE(desktop.urls.size(), 1);
    QVERIFY2(LinkCases::handsOn(desktop.urls.first(), dir.path(), kind, opened), desktop.urls.first().toEncoded());
}

VEXA_TEST_MAIN(TestDocumentLink, TestDocumentStore, TestEdiDokFrm)
#include "tst_documents.moc"
