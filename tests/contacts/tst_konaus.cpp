/*
 * Checks the company picker TKonAusDlg against a private database: the order of its rows, the row
 * a preset id selects, and what a double-click or a cancel hands back. A KonFixture has to exist
 * before the dialog does, because it points the global DM1 at its own data module. Tests of the
 * grid build the dialog themselves, while tests of the result call Auswaehlen after giving
 * answerDialog a function that plays the user.
 */
#include "DBVexaProf.h"
#include "KonAusDialog.h"
#include "ListGrid.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include <QTimer>

namespace {

// Companies in the order the picker lists them: by firm, then addition.
class KonFixture
{
public:
    KonFixture() : dm(std::make_unique<TDM1>(testDb.settings())) { DM1 = dm.get(); }
    // Runs before the members are destroyed, so DM1 is already null when the data module goes.
    ~KonFixture() { DM1 = nullptr; }
    KonFixture(const KonFixture &) = delete;
    KonFixture &operator=(const KonFixture &) = delete;

    void addCompanies()
    {
        // Sorted by id the rows would read 2, 4, 7, 9 and in insert order 4, 7, 2, 9; neither
        // equals the expected 9, 7, 2, 4, so a missing sort shows.
        const QList<std::tuple<int, QString, QString, QString>> companies = {
            {4, "Müller AG", "Zweigstelle", "Aachen"},
            {7, "Becker GmbH", "", "Berlin"},
            {2, "Müller AG", "Hauptsitz", "Zürich"},
            {9, "", "ohne Firma", "Bonn"},
        };
        for (const auto &[id, firma, zusatz, ort] : companies)
            dm->db().exec("insert into KonDaten (Kon_Id, Kon_Firma, Kon_Zusatz, Kon_Ort) values (?, ?, ?, ?)",
                          {id, firma, zusatz, ort});
    }

    // Declared before dm: the settings must exist when the module is made, and the database must
    // outlive it.
    TestDatabase testDb;
    std::unique_ptr<TDM1> dm;
    MessageRecorder messages;
};

QList<int> listedIds(const TKonAusDlg &dlg)
{
    QList<int> ids;
    for (int r = 0; r < dlg.Sg1->rowCount(); ++r)
        ids << dlg.Sg1->text(r, TKonAusDlg::ColKonId).toInt();
    return ids;
}

} // namespace

class TestKonAus : public QObject
{
    Q_OBJECT

private slots:
    void listsByFirmThenAddition();
    void presetSelectsItsRow_data();
    void presetSelectsItsRow();
    void doubleClickChooses();
    void cancelKeepsThePreset_data();
    void cancelKeepsThePreset();
    void emptyRegisterChoosesNothing();
};

void TestKonAus::listsByFirmThenAddition()
{
    KonFixture f;
    f.addCompanies();
    TKonAusDlg dlg;
    // The empty firm of 9 comes first; within one firm "Hauptsitz" (2) precedes "Zweigstelle" (4).
    QCOMPARE(listedIds(dlg), (QList<int>{9, 7, 2, 4}));
    QCOMPARE(dlg.windowTitle(), QString("Lieferant auswählen"));
}

void TestKonAus::presetSelectsItsRow_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("row");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("minus one") << -1 << 0;
    QTest::newRow("unknown company") << 55 << 0;
    // Company 4 is the last of 9, 7, 2, 4, hence row 3.
    QTest::newRow("known company") << 4 << 3;
}

void TestKonAus::presetSelectsItsRow()
{
    QFETCH(int, preset);
    QFETCH(int, row);
    KonFixture f;
    f.addCompanies();
    TKonAusDlg dlg;
    dlg.KonId = preset;
    dlg.show();
    QCOMPARE(dlg.Sg1->currentRow(), row);
}

void TestKonAus::doubleClickChooses()
{
    KonFixture f;
    f.addCompanies();
    answerDialog<TKonAusDlg>([](TKonAusDlg &dlg) {
        // Row 2 is company 2, not the preset 7, so the result can only come from the double-click.
        const QRect cell = dlg.Sg1->visualRect(dlg.Sg1->model()->index(2, TKonAusDlg::ColOrt));
        QTest::mouseClick(dlg.Sg1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(dlg.Sg1->viewport(), Qt::LeftButton, {}, cell.center());
        if (dlg.isVisible())
            dlg.reject(); // the double-click was not taken: the comparisons below fail
    });
    const TKonAusDlg::Auswahl result = TKonAusDlg::Auswaehlen(7);
    QCOMPARE(result.ModalResult, 1);
    QCOMPARE(result.KonId, 2);
}

void TestKonAus::cancelKeepsThePreset_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Abbrechen") << false;
    QTest::newRow("close box") << true;
}

void TestKonAus::cancelKeepsThePreset()
{
    QFETCH(bool, closeBox);
    KonFixture f;
    f.addCompanies();
    answerDialog<TKonAusDlg>([closeBox](TKonAusDlg &dlg) {
        // Row 0 is company 9; a result of 4 therefore shows that the preset counts after a cancel,
        // not the current row.
        dlg.Sg1->setCurrentRow(0);
        if (closeBox)
            dlg.close();
        else
            QTest::mouseClick(dlg.BtnAbbrechen, Qt::LeftButton);
    });
    const TKonAusDlg::Auswahl result = TKonAusDlg::Auswaehlen(4);
    QCOMPARE(result.ModalResult, 2);
    QCOMPARE(result.KonId, 4);
}

void TestKonAus::emptyRegisterChoosesNothing()
{
    KonFixture f;
    TKonAusDlg dlg;
    dlg.KonId = 3;
    dlg.show();
    QCOMPARE(dlg.Sg1->rowCount(), 0);
    // An empty grid has no cell to double-click, so the handler is called directly; it must
    // neither close the dialog nor touch KonId.
    dlg.Sg1DblClick(0);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.KonId, 3);
}

VEXA_TEST_MAIN(TestKonAus)

#include "tst_konaus.moc"
