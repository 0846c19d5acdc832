/*
 * Checks how linked document files are listed and relinked, through the window TDokUbDlg and
 * directly through DocumentOverview, against a temporary database and folder. A test first builds
 * a DocSite, which points the globals DM1 and DokPfad at that fixture, then inserts link rows and
 * opens module 28 or calls load(). For a relink it installs a file chooser, and where the dialog
 * is expected also an answer to it, before calling Aendern(), because both are used while that
 * call runs. Results are read back from the grid and from the tables, so display and stored data
 * are compared separately.
 */
#include "AllRights.h"
#include "DBVexaProf.h"
#include "DocumentLinks.h"
#include "DocumentOverview.h"
#include "DokChkDialog.h"
#include "DokUbDialog.h"
#include "ListGrid.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "ModuleWindowOpener.h"
#include "SaveDialog.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A site with a document root holding a.pdf and b.pdf: equipment items 101 "Pumpe" and 102
// "Lüfter" (type "Pumpentyp"), article 101 "Filter", a task of item 101 and a template.
class DocSite
{
public:
    // m_dokPfad takes the old DokPfad here, before the body overwrites the global, so that the
    // destructor can put it back.
    DocSite() : dm(std::make_unique<TDM1>(testDb.settings())), m_dokPfad(DokPfad)
    {
        DM1 = dm.get();
        DokPfad = root.path();
        // Only the existence of the two files matters, so they stay empty. Links to them count as
        // found, while a path such as /nowhere/missing.pdf does not.
        for (const QString name : {"a.pdf", "b.pdf"}) {
            QFile f(root.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        db().exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung) values (501, 'Pumpentyp')");
        db().exec("insert into AgrDaten (Agr_Id, Agr_Bezeichnung, Agr_BenAdr, Agr_AtpId) values (101, 'Pumpe', 'MSR1', 501)");
        db().exec("insert into AgrDaten (Agr_Id, Agr_Bezeichnung, Agr_BenAdr, Agr_AtpId) values (102, 'Lüfter', 'MSR2', 501)");
        db().exec("insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_TechBez) values (101, 'Filter', 'F-10')");
        db().exec("insert into WatDaten (Wat_Id, Wat_AgrId, Wat_Bezeichnung) values (101, 101, 'Jahreswartung')");
        // No item 999 exists, so this task has no owner. An instruction attached to task 102
        // therefore tests the join from task to item.
        db().exec("insert into WatDaten (Wat_Id, Wat_AgrId, Wat_Bezeichnung) values (102, 999, 'Verwaist')");
        db().exec("insert into SatDaten (Sat_Id, Sat_Bezeichnung, Sat_AtpId) values (101, 'Vorlage', 501)");
    }
    // The globals are reset before the members go, so DM1 never points at a deleted TDM1. Clearing
    // the chooser drops a lambda that may hold references to locals of the finished test.
    ~DocSite()
    {
        DM1 = nullptr;
        DokPfad = m_dokPfad;
        setOpenFileChooser({});
    }
    DocSite(const DocSite &) = delete;
    DocSite &operator=(const DocSite &) = delete;

    Db &db() { return dm->db(); }
    // Passing {} for agrId or artId binds null, which is how a test says whether the link belongs
    // to an item or an article. Ado_Referenz is derived from the id, so id 3 gives "Ref3".
    void ado(int id, const QVariant &agrId, const QVariant &artId, const QString &link, const QString &bez = "Datenblatt")
    {
        db().exec("insert into AdoDaten (Ado_Id, Ado_AgrId, Ado_ArtId, Ado_Bezeichnung, Ado_Referenz, Ado_LinkDatei, "
                  "Ado_Pos) values (?, ?, ?, ?, ?, ?, 1)",
                  {id, agrId, artId, bez, "Ref" + QString::number(id), link});
    }
    // link is a QVariant so that a test can store either an empty string or, with QVariant(), a
    // real null.
    void waa(int id, int watId, const QVariant &link)
    {
        db().exec("insert into WaaDaten (Waa_Id, Waa_WatId, Waa_InfoDatei) values (?, ?, ?)", {id, watId, link});
    }
    void saa(int id, const QVariant &link)
    {
        db().exec("insert into SaaDaten (Saa_Id, Saa_SatId, Saa_InfoDatei) values (?, 101, ?)", {id, link});
    }
    // Reads the stored link directly from the table. The key column is built from the first three
    // letters of the table name: "AdoDaten" gives Ado_Id, "SaaDaten" gives Saa_Id. Table and
    // column become part of the SQL text, only the id is bound.
    QString link(const QString &table, const QString &column, int id)
    {
        return db().value("select " + column + " from " + table + " where " + table.left(3) + "_Id = ?", {id}).toString();
    }

    // Members are destroyed in reverse order, so dm is gone before root and testDb. Keep dm
    // declared after testDb, whose settings it is also constructed from.
    TestDatabase testDb;
    QTemporaryDir root;
    std::unique_ptr<TDM1> dm;
    MessageRecorder messages;

private:
    AllRights m_rights;
    QString m_dokPfad;
};

// Answers the relink dialog once it shows: unchecks the rows of the given owners, then
// "Übernehmen" (or "Abbrechen").
void answerRelinkDialog(QStringList uncheck, bool accept, QStringList *offered)
{
    // The lambda copies uncheck and accept but only the pointer offered, so the caller's list must
    // live until the dialog has been answered. Call this before the code that opens the dialog.
    answerDialog<TDokchkDlg>([=](TDokchkDlg &dlg) {
        for (int r = 0; r < dlg.Sg->rowCount(); ++r) {
            *offered << dlg.Sg->text(r, 1);
            // Each owner has to start ticked, so accepting without a change relinks all of them.
            QVERIFY(dlg.Sg->isChecked(r, 0));
            // Rows are matched by the owner text in column 1, so two rows with the same owner
            // would both be unticked.
            if (uncheck.contains(dlg.Sg->text(r, 1)))
                dlg.Sg->setValue(r, 0, false);
        }
        if (accept)
            dlg.BtnUebernehmenClick();
        else
            dlg.BtnAbbrechen->click();
    });
}

} // namespace

// Tests that need the database declare their DocSite before the window and other locals. Locals
// are destroyed in reverse, so the window closes while DM1 and DokPfad still refer to the fixture.
class TestDocOverview : public QObject
{
    Q_OBJECT

private slots:
    void listsLinkedFilesOnly();
    void emptyListShowsCountZero();
    void relinkOffersOtherOwnersOfTheFile_data();
    void relinkOffersOtherOwnersOfTheFile();
    void relinkWithoutOwnerIsWritten();
    void relinkIsOneTransaction();
    void descriptionWithTilde();
    void withoutRightButtonsDoNothing();
    void instructionsWithoutFileAreNotRead();
};

void TestDocOverview::listsLinkedFilesOnly()
{
    DocSite site;
    site.ado(1, 101, {}, "[DOKPFAD]\\a.pdf");
    site.ado(2, {}, 101, "/nowhere/missing.pdf", "Zertifikat");
    site.ado(3, 101, {}, "http://www.example.org");
    site.ado(4, 101, {}, "WWW.example.org/x.pdf");
    site.ado(5, 101, {}, "");
    // Item 77 does not exist. Unlike the orphaned instruction below, such a link stays in the
    // list, as grid row 2.
    site.ado(6, 77, {}, "[DOKPFAD]\\b.pdf");
    site.waa(1, 101, "[DOKPFAD]\\b.pdf");
    site.waa(2, 101, "");
    site.waa(3, 102, "[DOKPFAD]\\a.pdf"); // its task's item is gone
    site.saa(1, "[DOKPFAD]\\a.pdf");
    auto w = openModuleWindow<TDokUbDlg>(28);
    QCOMPARE(w->windowTitle(), QString("Dokumentationsübersicht (5)"));
    ListGrid &g = *w->Sg;
    QCOMPARE(g.rowCount(), 5);
    QCOMPARE(g.text(0, TDokUbDlg::ColName), QString("a.pdf"));
    QCOMPARE(g.text(0, TDokUbDlg::ColKind), QString("Aggregat"));
    QCOMPARE(g.text(0, TDokUbDlg::ColTyp), QString("Pumpentyp"));
    QCOMPARE(g.text(0, TDokUbDlg::ColMsr), QString("MSR1"));
    QCOMPARE(g.text(0, TDokUbDlg::ColFound), QString("1"));
    QCOMPARE(g.text(1, TDokUbDlg::ColKind), QString("Artikel"));
    QCOMPARE(g.text(1, TDokUbDlg::ColOwner), QString("Filter"));
    // For an article this column carries Art_TechBez in place of the item's Agr_BenAdr.
    QCOMPARE(g.text(1, TDokUbDlg::ColMsr), QString("F-10"));
    QCOMPARE(g.text(1, TDokUbDlg::ColFound), QString("0"));
    // The missing file is marked twice, by "0" in ColFound and by a red name.
    QCOMPARE(g.rows().gridRow(1).styles.value(TDokUbDlg::ColName).foreground, QColor(Qt::red));
    QCOMPARE(g.text(2, TDokUbDlg::ColKind), QString()); // owner gone: listed without kind
    QCOMPARE(g.text(3, TDokUbDlg::ColKind), QString("Wartungsvorlage"));
    QCOMPARE(g.text(3, TDokUbDlg::ColOwner), QString("--"));
    QCOMPARE(g.text(4, TDokUbDlg::ColKind), QString("Wartung"));
    QCOMPARE(g.text(4, TDokUbDlg::ColWartung), QString("Jahreswartung"));
    QCOMPARE(g.text(4, TDokUbDlg::ColSource), QString("WaaDaten"));
    // The hint resolves [DOKPFAD] and the backslash to a full path with the platform's usual
    // separators, and belongs to the link column only.
    QCOMPARE(w->hintAt(0, TDokUbDlg::ColLink), QDir(site.root.path()).filePath("a.pdf"));
    QVERIFY(w->hintAt(0, TDokUbDlg::ColName).isEmpty());
    // The menu item changes what the name column shows, from the bare "a.pdf" to the full path, in
    // the open window.
    w->MnuPfad->trigger();
    QCOMPARE(g.text(0, TDokUbDlg::ColName), QDir(site.root.path()).filePath("a.pdf"));
    w->MnuWartung->trigger();
    QVERIFY(g.columnWidth(TDokUbDlg::ColWartung) > 0);
    QVERIFY(g.columnWidth(TDokUbDlg::ColBez) > 0);
}

void TestDocOverview::emptyListShowsCountZero()
{
    DocSite site;
    auto w = openModuleWindow<TDokUbDlg>(28);
    QCOMPARE(w->windowTitle(), QString("Dokumentationsübersicht (0)"));
}

void TestDocOverview::relinkOffersOtherOwnersOfTheFile_data()
{
    QTest::addColumn<QStringList>("uncheck");
    QTest::addColumn<bool>("accept");
    // Lists the records expected to hold the new link; those not named must keep another value.
    QTest::addColumn<QStringList>("changed"); // AdoDaten 1, 2 and SaaDaten 1
    QTest::newRow("all") << QStringList{} << true << QStringList{"1", "2", "saa"};
    QTest::newRow("template unticked") << QStringList{"--"} << true << QStringList{"1", "2"};
    QTest::newRow("Abbrechen") << QStringList{} << false << QStringList{};
}

// Two equipment items and a template name the same file, once as a full path under the
// root; relinking item 1 offers all three.
void TestDocOverview::relinkOffersOtherOwnersOfTheFile()
{
    QFETCH(QStringList, uncheck);
    QFETCH(bool, accept);
    QFETCH(QStringList, changed);
    DocSite site;
    site.ado(1, 101, {}, "[DOKPFAD]\\a.pdf");
    site.ado(2, 102, {}, QDir(site.root.path()).filePath("a.pdf"));
    // This link names b.pdf, so its owner must not be offered a second time: "Lüfter" appears
    // once, for link 2.
    site.ado(3, 102, {}, "[DOKPFAD]\\b.pdf");
    site.saa(1, "[DOKPFAD]\\a.pdf");
    const QString chosen = QDir(site.root.path()).filePath("b.pdf");
    OpenFileRequest asked;
    setOpenFileChooser([&](QWidget *, const OpenFileRequest &request) {
        asked = request;
        return chosen;
    });
    auto w = openModuleWindow<TDokUbDlg>(28);
    QStringList offered;
    answerRelinkDialog(uncheck, accept, &offered);
    w->Aendern(0);
    QCOMPARE(asked.title, QString("Dokumentlink ändern"));
    QCOMPARE(asked.fileName, QString("a.pdf"));
    // The other owners come first and the row being changed comes last. Link 2 is found although
    // it is stored as a full path, so files are matched by resolved path and not by stored text.
    QCOMPARE(offered, (QStringList{"Lüfter", "--", "Pumpe"}));
    const QString b = DocumentLink::storedForm(chosen, DokPfad);
    // Confirms that the expected value is the root-relative form. A plain full path in the tables
    // would then fail the comparisons below.
    QVERIFY(b.startsWith("[DOKPFAD]"));
    // Both sides are booleans, so one line covers written and untouched records. With "--"
    // unticked, changed lacks "saa", and the template's link must differ from b.
    QCOMPARE(site.link("AdoDaten", "Ado_LinkDatei", 1) == b, changed.contains("1"));
    QCOMPARE(site.link("AdoDaten", "Ado_LinkDatei", 2) == b, changed.contains("2"));
    QCOMPARE(site.link("SaaDaten", "Saa_InfoDatei", 1) == b, changed.contains("saa"));
    // Grid row 0 shows AdoDaten 1 and must follow the database without the window being reopened;
    // after Abbrechen it keeps the old link.
    QCOMPARE(w->Sg->text(0, TDokUbDlg::ColStored) == b, changed.contains("1"));
}

// The link's item 77 does not exist and no other link names the file. No answer to the relink
// dialog is prepared, so the chosen file has to be written without one.
void TestDocOverview::relinkWithoutOwnerIsWritten()
{
    DocSite site;
    site.ado(1, 77, {}, "/nowhere/x.pdf");
    const QString chosen = QDir(site.root.path()).filePath("a.pdf");
    setOpenFileChooser([&](QWidget *, const OpenFileRequest &) { return chosen; });
    auto w = openModuleWindow<TDokUbDlg>(28);
    QCOMPARE(w->Sg->text(0, TDokUbDlg::ColFound), QString("0"));
    w->Aendern(0);
    QCOMPARE(site.link("AdoDaten", "Ado_LinkDatei", 1), DocumentLink::storedForm(chosen, DokPfad));
    QVERIFY(site.link("AdoDaten", "Ado_LinkDatei", 1).startsWith("[DOKPFAD]"));
    QCOMPARE(w->Sg->text(0, TDokUbDlg::ColFound), QString("1"));
    QCOMPARE(w->Sg->text(0, TDokUbDlg::ColName), QString("a.pdf"));
    // A file outside the root is kept with its full path.
    QTemporaryDir other;
    QFile f(other.filePath("c.pdf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    setOpenFileChooser([&](QWidget *, const OpenFileRequest &) { return other.filePath("c.pdf"); });
    w->Aendern(0);
    QCOMPARE(site.link("AdoDaten", "Ado_LinkDatei", 1), other.filePath("c.pdf"));
}

void TestDocOverview::relinkIsOneTransaction()
{
    DocSite site;
    site.ado(1, 101, {}, "[DOKPFAD]\\a.pdf");
    site.waa(1, 101, "[DOKPFAD]\\a.pdf");
    DocumentOverview overview(site.db());
    QList<OverviewRow> rows = overview.load(DokPfad);
    QCOMPARE(rows.size(), 2);
    // The second row cannot be written: nothing is.
    rows[1].source = LinkSource::Saa;
    site.db().exec("create exception NO_WRITE 'x'");
    site.db().exec("create trigger SaaNoUpdate for SaaDaten before update as begin exception NO_WRITE; end");
    // The trigger fires on update only, so this insert succeeds. The row must exist under the same
    // key, since an update that matches no row would not fire the trigger.
    site.saa(rows[1].key, "[DOKPFAD]\\a.pdf");
    QVERIFY_THROWS_EXCEPTION(DbError, overview.relink(rows, "[DOKPFAD]\\b.pdf"));
    // The first row still has its old link, which shows that the failure of one row undoes the
    // whole call.
    QCOMPARE(site.link("AdoDaten", "Ado_LinkDatei", 1), QString("[DOKPFAD]\\a.pdf"));
    // A quote in the link is a value like any other.
    overview.relink(rows.mid(0, 1), "[DOKPFAD]\\O'Brien.pdf");
    QCOMPARE(site.link("AdoDaten", "Ado_LinkDatei", 1), QString("[DOKPFAD]\\O'Brien.pdf"));
}

// The text handed to the dialog is the row index followed by owner, msr, bezeichnung and referenz,
// joined by "~". A tilde inside a value shifts the later columns, here "M~1" shows as "M", but the
// index stands first and is still read correctly.
void TestDocOverview::descriptionWithTilde()
{
    QList<OverviewRow> rows(3);
    rows[2].owner = "Pumpe";
    rows[2].msr = "M~1";
    rows[2].bezeichnung = "Datenblatt";
    rows[2].referenz = "R";
    QCOMPARE(DocumentOverview::description(rows, 2), QString("2~Pumpe~M~1~Datenblatt~R"));
    TDokchkDlg dlg;
    dlg.LBC << DocumentOverview::description(rows, 2);
    dlg.show();
    QCOMPARE(dlg.Sg->text(0, 1), QString("Pumpe"));
    QCOMPARE(dlg.Sg->text(0, 2), QString("M"));
    dlg.BtnUebernehmenClick();
    // LBC carries data both ways: descriptions go in, and after accepting it holds just the
    // indexes of the ticked rows.
    QCOMPARE(dlg.LBC, QStringList{"2"});
}

void TestDocOverview::withoutRightButtonsDoNothing()
{
    DocSite site;
    // Set before the window opens, and for the same module number 28 that is opened below.
    MenTab[28].MenRw = false;
    site.ado(1, 101, {}, "[DOKPFAD]\\a.pdf");
    bool asked = false;
    setOpenFileChooser([&](QWidget *, const OpenFileRequest &) {
        asked = true;
        return QString();
    });
    auto w = openModuleWindow<TDokUbDlg>(28);
    QVERIFY(w->windowTitle().endsWith(" (RO)"));
    w->Aendern(0);
    // The chooser was never called, so Aendern() stopped before asking for a file, not merely
    // before writing.
    QVERIFY(!asked);
}

// A site keeps an instruction for every task, and few of them name an info file: the overview
// must find those few through an index, not read every instruction to skip the others.
void TestDocOverview::instructionsWithoutFileAreNotRead()
{
    DocSite site;
    site.waa(1, 101, "[DOKPFAD]\\b.pdf");
    site.waa(2, 101, QVariant());
    QStringList statements;
    Db::setStatementObserver([&](const QString &sql, const QVariantList &) { statements << sql; });
    const QList<OverviewRow> rows = DocumentOverview(site.db()).load(DokPfad);
    // The observer is removed before plan() runs, so that statements cannot grow while the loop
    // below iterates over it.
    Db::setStatementObserver({});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].key, 1);
    QVERIFY(!statements.isEmpty());
    // Matches a plan that reads the whole table, with or without an alias, or that walks the whole
    // primary key index, which visits every row just the same. A range scan on another index does
    // not match.
    static const QRegularExpression readWhole(QStringLiteral(R"re((Table "WAADATEN"( as "\w+")? Full Scan|Index "PK_WAADATEN" Full Scan))re"));
    for (const QString &sql : statements) {
        const QString plan = site.db().plan(sql);
        QVERIFY2(!readWhole.match(plan).hasMatch(), qPrintable(sql + "\n" + plan));
    }
}

VEXA_TEST_MAIN(TestDocOverview)

#include "tst_docoverview.moc"
