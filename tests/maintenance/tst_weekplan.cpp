#include "GridHeader.h"
#include "ListGrid.h"
#include "ModuleWindowOpener.h"
#include "ProfileFile.h"
#include "SaveDialog.h"
#include "TestMain.h"
#include "WalColDialog.h"
#include "WalFLstDialog.h"
#include "WalListe.h"
#include "WalListeModel.h"
#include "WalLstDialog.h"
#include "WeekplanSite.h"
#include "XlsxReader.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>

namespace {

const QSet<int> alleAbteilungen(const WeekplanSite &s)
{
    return {0, s.technik, s.bau};
}

// "MSR week:code week:code" per row, rows by MSR and task.
QStringList beschreibe(QList<WalListeZeile> zeilen)
{
    WalListe::Sortiere(zeilen, {WalListeSpalte::Msr, WalListeSpalte::Wartung});
    QStringList out;
    for (const WalListeZeile &z : zeilen) {
        QString text = z.texte[WalListeSpalte::Msr] + " " + z.texte[WalListeSpalte::Wartung];
        for (int w = 0; w < z.wochen.size(); ++w)
            if (!z.wochen[w].leer())
                text += QStringLiteral(" %1:%2").arg(w + 1).arg(z.wochen[w].code());
        out << text;
    }
    return out;
}

std::optional<QStringList> datei(const QString &name)
{
    return ProfileFile(name).read();
}

// "MSR week:code" per row of the window's list, in its order.
QStringList gezeigt(const WalListeModel &m)
{
    QStringList out;
    for (int r = 0; r < m.zeilenAnzahl(); ++r) {
        QString text = m.text(r, 0);
        for (int c = m.ersteWoche(); c < m.ersteWoche() + m.jahr().wochen; ++c)
            if (!m.text(r, c).isEmpty())
                text += QStringLiteral(" %1:%2").arg(c - m.ersteWoche() + 1).arg(m.text(r, c));
        out << text;
    }
    return out;
}

// Three items, one of each department choice, with a done order each in week 19 of 2025.
void dreiZeilen(WeekplanSite &s)
{
    for (int agr : {s.pumpe, s.lager, s.halle})
        s.order(agr, s.task(agr, "1", "T", {}, 0), 4, am(2025, 5, 5), s.wartung);
}

// More items than the plan's first part takes, each with a done order in week 19 of 2025 and
// its MSR number "A-000" on, sorted behind the site's items without one and before its three
// others. The item that comes first after the part's count of items is "a-" and the number
// of the one before it, with its name: equal to it but for case, so that it falls into the
// first part with it. The list of the items' MSR numbers in the order the plan sorts them.
QStringList vieleZeilen(WeekplanSite &s)
{
    const int ohneMsr = s.db().value("select count(*) from AgrDaten where coalesce(Agr_BenAdr, ?) = ?", {"", ""}).toInt();
    const int gleich = WalListePortionen::ErsteAggregate - ohneMsr;
    QStringList msr;
    for (int i = 0; i < WalListePortionen::ErsteAggregate + 5; ++i) {
        msr << (i == gleich ? QStringLiteral("a-%1").arg(i - 1, 3, 10, QLatin1Char('0'))
                            : QStringLiteral("A-%1").arg(i, 3, 10, QLatin1Char('0')));
        const int nummer = i == gleich ? i - 1 : i;
        const int agr = insertRow(s.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr"},
                                  {1, QStringLiteral("Teil %1").arg(nummer, 3, 10, QLatin1Char('0')), msr.last()});
        s.order(agr, s.task(agr, "1", "T", {}, 0), 4, am(2025, 5, 5), s.wartung);
    }
    dreiZeilen(s);
    return msr + QStringList{"HA-1", "LA-1", "PU-1"};
}

QStringList msrSpalte(const WalListeModel &m)
{
    QStringList out;
    for (int r = 0; r < m.zeilenAnzahl(); ++r)
        out << m.text(r, 0);
    return out;
}

} // namespace

class TestWeekplanRules : public QObject
{
    Q_OBJECT
private slots:
    void jahr_data()
    {
        QTest::addColumn<int>("jahr");
        QTest::addColumn<int>("wochen");
        QTest::addColumn<QDate>("erster");
        QTest::addColumn<QDate>("letzter");
        QTest::newRow("2020") << 2020 << 53 << QDate(2019, 12, 30) << QDate(2021, 1, 3);
        QTest::newRow("2021") << 2021 << 52 << QDate(2021, 1, 4) << QDate(2022, 1, 2);
        QTest::newRow("2024") << 2024 << 52 << QDate(2024, 1, 1) << QDate(2024, 12, 29);
        QTest::newRow("2025") << 2025 << 52 << QDate(2024, 12, 30) << QDate(2025, 12, 28);
        QTest::newRow("2026") << 2026 << 53 << QDate(2025, 12, 29) << QDate(2027, 1, 3);
    }
    void jahr()
    {
        QFETCH(int, jahr);
        QFETCH(int, wochen);
        QFETCH(QDate, erster);
        QFETCH(QDate, letzter);
        const WalListeJahr j = WalListeJahr::von(jahr);
        QCOMPARE(j.wochen, wochen);
        QCOMPARE(j.erster, erster);
        QCOMPARE(j.letzter, letzter);
        QCOMPARE(j.titel(), "Wartungen vom " + erster.toString("dd.MM.yyyy") + " bis " + letzter.toString("dd.MM.yyyy"));
    }

    void woche_data()
    {
        QTest::addColumn<int>("jahr");
        QTest::addColumn<QDate>("tag");
        QTest::addColumn<int>("woche");
        QTest::newRow("1 Jan 2021 belongs to 2020") << 2021 << QDate(2021, 1, 1) << 0;
        QTest::newRow("3 Jan 2021 in week 53 of 2020") << 2020 << QDate(2021, 1, 3) << 53;
        QTest::newRow("2 Jan 2022 in week 52 of 2021") << 2021 << QDate(2022, 1, 2) << 52;
        QTest::newRow("2 Jan 2022 not in 2022") << 2022 << QDate(2022, 1, 2) << 0;
        QTest::newRow("31 Dec 2024 in week 1 of 2025") << 2025 << QDate(2024, 12, 31) << 1;
        QTest::newRow("31 Dec 2024 not in 2024") << 2024 << QDate(2024, 12, 31) << 0;
        QTest::newRow("Sunday of the last week") << 2026 << QDate(2027, 1, 3) << 53;
        QTest::newRow("midsummer") << 2024 << QDate(2024, 6, 19) << 25;
    }
    void woche()
    {
        QFETCH(int, jahr);
        QFETCH(QDate, tag);
        QFETCH(int, woche);
        QCOMPARE(WalListeJahr::von(jahr).woche(tag), woche);
    }

    void monatsEnden_data()
    {
        QTest::addColumn<int>("jahr");
        QTest::addColumn<QList<int>>("enden");
        QTest::newRow("2024") << 2024 << QList<int>{5, 9, 13, 18, 22, 26, 31, 35, 40, 44, 48, 52};
        QTest::newRow("2026 ends in week 53") << 2026 << QList<int>{5, 9, 14, 18, 22, 27, 31, 36, 40, 44, 49, 53};
    }
    void monatsEnden()
    {
        QFETCH(int, jahr);
        QFETCH(QList<int>, enden);
        const auto e = WalListeJahr::von(jahr).monatsEnden();
        QCOMPARE(QList<int>(e.begin(), e.end()), enden);
    }

    void zelle_data()
    {
        QTest::addColumn<int>("herkunft");
        QTest::addColumn<bool>("erledigt");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("hinweis");
        QTest::newRow("done of origin 7") << 7 << true << "7." << "7e" << "Inspektion (gepl./erl.)";
        QTest::newRow("open of origin 7") << 7 << false << "7" << "7o" << "Inspektion (offen)";
        QTest::newRow("done without origin") << 0 << true << "0." << "0e" << "* ohne Wartungsherkunft (gepl./erl.)";
        QTest::newRow("open without origin") << 0 << false << "0" << "0o" << "* ohne Wartungsherkunft (offen)";
        QTest::newRow("unknown origin") << 9 << false << "9" << "9o" << " (offen)";
    }
    void zelle()
    {
        QFETCH(int, herkunft);
        QFETCH(bool, erledigt);
        const WalListeZelle z{herkunft, erledigt};
        QTEST(z.code(), "code");
        QTEST(z.farbSchluessel(), "schluessel");
        QTEST(WalListeHinweis(z, {{7, QStringLiteral("Inspektion")}}), "hinweis");
    }

    void intervall_data()
    {
        QTest::addColumn<QVariant>("typ");
        QTest::addColumn<QString>("text");
        QTest::newRow("no type") << QVariant() << "";
        QTest::newRow("type 0") << QVariant(0) << "";
        QTest::newRow("hours") << QVariant(1) << "500 Std.";
        QTest::newRow("time") << QVariant(2) << "30 Tage";
        QTest::newRow("both") << QVariant(3) << "30 Tage";
    }
    void intervall()
    {
        QFETCH(QVariant, typ);
        QTEST(WalListeIntervall(typ, 500, 30), "text");
    }

    void spaltenDatei_data()
    {
        QTest::addColumn<bool>("vorhanden");
        QTest::addColumn<QStringList>("datei");
        QTest::addColumn<QList<int>>("spalten");
        QTest::newRow("missing") << false << QStringList{} << QList<int>{};
        QTest::newRow("own order") << true << QStringList{"4", "0", "2"} << QList<int>{4, 0, 2};
        QTest::newRow("damaged lines skipped") << true << QStringList{"x", "1", "7", "1", "-1", "3"} << QList<int>{1, 3};
    }
    void spaltenDatei()
    {
        QFETCH(bool, vorhanden);
        QFETCH(QStringList, datei);
        QTEST(WalListeDateien::Spalten(vorhanden ? std::optional(datei) : std::nullopt), "spalten");
    }

    void farbDatei()
    {
        const auto farben = WalListeDateien::Farben(QStringList{"0o-255", "0e-abc", "7e-65280", "kaputt", "8o-"});
        QCOMPARE(farben.value("0o"), QColor(255, 0, 0));
        QCOMPARE(farben.value("7e"), QColor(0, 255, 0));
        QVERIFY(!farben.contains("0e"));
        QVERIFY(!farben.contains("8o"));
        QCOMPARE(farben.size(), 2);
    }
};

class TestWeekplanData : public QObject
{
    Q_OBJECT
private slots:
    // Read in two parts, the plan is the one read whole: the first part holds every row of
    // the items first by the profile's first column, ties with the last one included, and
    // the rest the others; an item whose order names another item's task stays in its place.
    // With a department hidden, items of it among the first by MSR number drop out of the
    // first part; open orders of the first items come with them.
    void portions_data()
    {
        QTest::addColumn<QList<int>>("spalten");
        QTest::addColumn<bool>("bauVerborgen");
        QTest::newRow("by MSR") << QList<int>{0, 1, 2, 3, 4} << false;
        QTest::newRow("by MSR, a department hidden") << QList<int>{0, 1, 2, 3, 4} << true;
        QTest::newRow("by MSR, then department") << QList<int>{0, 3, 1} << false;
        QTest::newRow("by MSR, then task") << QList<int>{0, 2} << false;
        QTest::newRow("by item, then task") << QList<int>{1, 2} << false;
        QTest::newRow("by item and MSR") << QList<int>{1, 0} << false;
        QTest::newRow("by department") << QList<int>{3, 0} << false;
    }
    void portions()
    {
        QFETCH(QList<int>, spalten);
        QFETCH(bool, bauVerborgen);
        WeekplanSite s;
        const QStringList msr = vieleZeilen(s);
        // The item "A-000" below puts the end of the first part one item earlier: two before
        // the one equal but for case. Another item of that MSR number, last by name, ties
        // with it where the name does not sort, and its order, a week earlier, puts its row
        // first among rows that tie.
        const qsizetype gleich = std::find_if(msr.cbegin(), msr.cend(), [](const QString &m) { return m.startsWith(u'a'); })
                               - msr.cbegin();
        const int spaet = insertRow(s.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr"},
                                    {1, "Zuletzt", msr.at(gleich - 2)});
        s.order(spaet, s.task(spaet, "1", "T", {}, 0), 4, am(2025, 4, 28), s.wartung);
        const int fremd = insertRow(s.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr"},
                                    {1, "Anbau", "A-000"});
        s.order(fremd, s.task(s.pumpe, "9", "Fremd", {}, 0), 4, am(2025, 6, 2), s.stoerung);
        s.order(fremd, s.task(fremd, "7", "Offen", {}, 0), 1, am(2025, 9, 1), s.wartung);
        s.order(s.halle, s.task(s.halle, "7", "Offen", {}, 0), 1, am(2025, 9, 1), s.wartung);
        s.task(s.halle, "8", "Prognose", QDateTime(QDate(2025, 3, 1), QTime(0, 0)), 2, 60);
        QSet<int> abteilungen = alleAbteilungen(s);
        if (bauVerborgen) {
            s.db().exec("update AgrDaten set Agr_GrpId = ? where Agr_BenAdr in (?, ?)", {s.bau, "A-001", "A-002"});
            abteilungen.remove(s.bau);
        }
        const WalListeJahr jahr = WalListeJahr::von(2025);
        const QList<WalListeZeile> ganz = WalListe(s.db()).LadeSortiert(jahr, abteilungen, spalten);

        WalListePortionen portionen(jahr, abteilungen, spalten);
        QVERIFY(WalListePortionen::passend(spalten));
        QList<WalListeZeile> teile = portionen.erste(s.db());
        QVERIFY(portionen.hatRest());
        const qsizetype erste = teile.size();
        QVERIFY(erste > 0 && erste < ganz.size());
        QVERIFY(beschreibe(teile).contains(QStringLiteral("A-000 Auftrag 36:%1").arg(s.wartung)));
        teile += portionen.rest(s.db());
        QCOMPARE(teile.size(), ganz.size());
        for (qsizetype i = 0; i < ganz.size(); ++i) {
            QCOMPARE(teile[i].agrId, ganz[i].agrId);
            QCOMPARE(teile[i].watId, ganz[i].watId);
            QCOMPARE(teile[i].texte, ganz[i].texte);
            QCOMPARE(beschreibe({teile[i]}), beschreibe({ganz[i]}));
        }
        QVERIFY(!WalListePortionen::passend({2, 0}));
        QVERIFY(!WalListePortionen::passend({4}));
        WalListePortionen keine(jahr, {}, spalten);
        QVERIFY(keine.erste(s.db()).isEmpty());
        QVERIFY(!keine.hatRest());
    }

    // The first part reads its items' orders of the year and their tasks along the item,
    // whatever the index statistics say: a site made by the tool has them all at zero, and the
    // engine then took the date alone and read the year of every item, or the interval and due
    // date and read the tasks of the whole site. It reaches its items through their key, not by
    // naming each: a statement with hundreds of ids took longer to prepare than to read.
    void firstPartReadsByItsItems_data()
    {
        QTest::addColumn<QString>("statement"); // what tells the statement from the others
        QTest::addColumn<QString>("index");
        QTest::newRow("done orders") << "w.Wal_IstDatum >= ?" << "IDX_WAL_AGRID_ISTDATUM";
        QTest::newRow("open orders") << "w.Wal_SollDatum >= ?" << "IDX_WAL_AGRID_SOLLDATUM";
        QTest::newRow("forecast") << "from WatDaten t join" << "IDX_WAT_AGRID";
    }

    void firstPartReadsByItsItems()
    {
        QFETCH(QString, statement);
        QFETCH(QString, index);
        WeekplanSite s;
        vieleZeilen(s);
        WalListePortionen portionen(WalListeJahr::von(2025), alleAbteilungen(s), {0, 1, 2, 3, 4});
        QStringList gelesen;
        qsizetype werte = 0;
        {
            Db::setStatementObserver([&](const QString &sql, const QVariantList &params) {
                if (sql.contains(statement)) {
                    gelesen << sql;
                    werte = params.size();
                }
            });
            const auto observerOff = qScopeGuard([] { Db::setStatementObserver({}); });
            QVERIFY(!portionen.erste(s.db()).isEmpty());
        }
        QCOMPARE(gelesen.size(), 1);
        QVERIFY2(werte < 10, qPrintable(QString::number(werte)));
        // The items' key, the orders' or tasks' index of item, and the primary keys of what the
        // rows name.
        const QString plan = s.db().plan(gelesen.first());
        QVERIFY2(plan.contains(QStringLiteral("Index \"%1\"").arg(index)), qPrintable(plan));
        static const QRegularExpression indexe(QStringLiteral("Index \"([^\"]+)\""));
        for (const QRegularExpressionMatch &m : indexe.globalMatch(plan))
            QVERIFY2(m.captured(1) == index || m.captured(1) == QStringLiteral("IDX_AGR_MSR_NAME_CI")
                         || m.captured(1).startsWith(QStringLiteral("PK_")),
                     qPrintable(plan));
    }

    // Entries land in the week of their own ISO week-year; the hidden column stays empty.
    void weekYear()
    {
        WeekplanSite s;
        const int pu = s.task(s.pumpe, "1", "Schmieren", {}, 0);
        s.order(s.pumpe, pu, 4, am(2021, 1, 2), s.wartung);   // week 53 of 2020
        s.order(s.pumpe, pu, 4, am(2022, 1, 2, 23, 30), s.wartung); // week 52 of 2021, late in the day
        s.order(s.pumpe, pu, 4, am(2024, 12, 31), s.wartung); // week 1 of 2025
        WalListe liste(s.db());
        QCOMPARE(beschreibe(liste.Lade(WalListeJahr::von(2021), alleAbteilungen(s))),
                 QStringList{QStringLiteral("PU-1 Auftrag 52:%1.").arg(s.wartung)});
        QCOMPARE(beschreibe(liste.Lade(WalListeJahr::von(2020), alleAbteilungen(s))),
                 QStringList{QStringLiteral("PU-1 Auftrag 53:%1.").arg(s.wartung)});
        QCOMPARE(beschreibe(liste.Lade(WalListeJahr::von(2024), alleAbteilungen(s))), QStringList{});
        const QList<WalListeZeile> z2025 = liste.Lade(WalListeJahr::von(2025), alleAbteilungen(s));
        QCOMPARE(beschreibe(z2025), QStringList{QStringLiteral("PU-1 Auftrag 1:%1.").arg(s.wartung)});
        QCOMPARE(z2025.first().wochen.size(), 52);
    }

    // Open orders replace done ones of the same week, the forecast replaces both; the texts
    // come from the record that created the row.
    void passes()
    {
        WeekplanSite s;
        const int pu = s.task(s.pumpe, "7", "Filter", QDateTime(QDate(2025, 1, 15), QTime(0, 0)), 2, 91, {}, s.stoerung);
        s.order(s.pumpe, pu, 4, am(2025, 1, 13), s.wartung, "Filter erledigt"); // week 3, replaced by the forecast
        s.order(s.pumpe, pu, 3, am(2025, 2, 3), {}, "Filter gedruckt");          // week 6
        s.order(s.pumpe, pu, 1, am(2025, 2, 5), s.wartung, "Filter offen");      // week 6 again: open wins
        s.order(s.pumpe, {}, 4, am(2025, 3, 3), s.wartung, "ohne Aufgabe");      // never shown
        const QList<WalListeZeile> zeilen = WalListe(s.db()).Lade(WalListeJahr::von(2025), alleAbteilungen(s));
        QCOMPARE(beschreibe(zeilen), QStringList{QStringLiteral("PU-1 Filter erledigt 3:%1 6:%2 16:%1 29:%1 42:%1")
                                                     .arg(s.stoerung)
                                                     .arg(s.wartung)});
        QCOMPARE(zeilen.first().texte[WalListeSpalte::Intervall], "91 Tage");
        QCOMPARE(zeilen.first().texte[WalListeSpalte::Abteilung], "Technik");
    }

    void forecast_data()
    {
        QTest::addColumn<QVariant>("naechste");
        QTest::addColumn<int>("typ");
        QTest::addColumn<QVariant>("tage");
        QTest::addColumn<QStringList>("erwartet");
        const auto tag = [](int y, int m, int d) { return QVariant(QDateTime(QDate(y, m, d), QTime(0, 0))); };
        QTest::newRow("steps in from before the year")
            << tag(2024, 10, 1) << 2 << QVariant(120) << QStringList{"HA-1 [H1] Dach 5:0 22:0 39:0"};
        QTest::newRow("due on the Sunday of the last week") << tag(2025, 12, 28) << 3 << QVariant(30)
                                                            << QStringList{"HA-1 [H1] Dach 52:0"};
        QTest::newRow("after the year") << tag(2025, 12, 29) << 2 << QVariant(30) << QStringList{};
        QTest::newRow("hours only") << tag(2025, 3, 3) << 1 << QVariant(30) << QStringList{};
        QTest::newRow("interval 0") << tag(2025, 3, 3) << 2 << QVariant(0) << QStringList{};
        QTest::newRow("no next date") << QVariant() << 2 << QVariant(30) << QStringList{};
    }
    void forecast()
    {
        QFETCH(QVariant, naechste);
        QFETCH(int, typ);
        QFETCH(QVariant, tage);
        WeekplanSite s;
        s.task(s.halle, "H1", "Dach", naechste, typ, tage);
        QTEST(beschreibe(WalListe(s.db()).Lade(WalListeJahr::von(2025), alleAbteilungen(s))), "erwartet");
    }

    void departments_data()
    {
        QTest::addColumn<bool>("ohne");
        QTest::addColumn<bool>("technik");
        QTest::addColumn<QStringList>("erwartet");
        QTest::newRow("all") << true << true << QStringList{"LA-1 Auftrag", "PU-1 Auftrag"};
        QTest::newRow("without department unticked") << false << true << QStringList{"PU-1 Auftrag"};
        QTest::newRow("Technik unticked") << true << false << QStringList{"LA-1 Auftrag"};
    }
    void departments()
    {
        QFETCH(bool, ohne);
        QFETCH(bool, technik);
        WeekplanSite s;
        s.order(s.pumpe, s.task(s.pumpe, "1", "P", {}, 0), 4, am(2025, 5, 5));
        s.order(s.lager, s.task(s.lager, "2", "L", {}, 0), 4, am(2025, 5, 5));
        // An item whose department is not in the choice never shows.
        const int fremd = insertRow(s.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr", "Agr_GrpId"},
                                    {1, "Fremd", "FR-1", 999});
        s.order(fremd, s.task(fremd, "3", "F", {}, 0), 4, am(2025, 5, 5));
        QSet<int> gezeigt{s.bau};
        if (ohne)
            gezeigt << 0;
        if (technik)
            gezeigt << s.technik;
        QStringList zeilen = beschreibe(WalListe(s.db()).Lade(WalListeJahr::von(2025), gezeigt));
        for (QString &z : zeilen)
            z = z.section(' ', 0, 1);
        QTEST(zeilen, "erwartet");
    }

    // Every origin gets both lines; a colour never chosen is written as 0; the file reads
    // back to the same colours, a damaged line ending the reading.
    void colourFile()
    {
        WeekplanSite s;
        QList<WalListeFarbe> farben = WalListeFarben::Lade(s.db(), std::nullopt);
        QCOMPARE(farben.size(), 3);
        QCOMPARE(farben[0].name, "* ohne Wartungsherkunft");
        QCOMPARE(farben[1].name, QString::fromUtf8("Störung"));
        farben[2].offen = 255;
        const QStringList zeilen = WalListeFarben::Zeilen(farben);
        QCOMPARE(zeilen, (QStringList{"0o-0", "0e-0", QStringLiteral("%1o-0").arg(s.stoerung),
                                      QStringLiteral("%1e-0").arg(s.stoerung), QStringLiteral("%1o-255").arg(s.wartung),
                                      QStringLiteral("%1e-0").arg(s.wartung)}));
        QCOMPARE(WalListeFarben::Lade(s.db(), zeilen)[2].offen, 255);
        const auto abgebrochen = WalListeFarben::Lade(
            s.db(), QStringList{QStringLiteral("%1e-16").arg(s.wartung), "xo-1", QStringLiteral("%1o-99").arg(s.wartung)});
        QCOMPARE(abgebrochen[2].erledigt, 16);
        QCOMPARE(abgebrochen[2].offen, 0);
    }
};

class TestWeekplanWindow : public QObject
{
    Q_OBJECT
private slots:
    // Without a column profile every column shows, and the profile is created; the caption
    // names the Monday of week 1 and the Sunday of the last week.
    void defaultsAndCaption()
    {
        WeekplanSite s;
        const int pu = s.task(s.pumpe, "1", "Schmieren", {}, 1, {}, 500);
        s.order(s.pumpe, pu, 4, am(2024, 12, 31), s.wartung, "Schmieren");
        auto w = openModuleWindow<TWalLstDlg>(38);
        QCOMPARE(w->windowTitle(), "Wartungen vom 30.12.2024 bis 28.12.2025");
        QCOMPARE(datei(WalListeDateien::SpaltenDatei), (QStringList{"0", "1", "2", "3", "4"}));
        const WalListeModel &m = w->model();
        QCOMPARE(m.spalten(), (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(m.columnCount(), 5 + 52 + 3);
        QCOMPARE(m.text(0, 0), "PU-1");
        QCOMPARE(m.text(0, 4), "500 Std.");
        QCOMPARE(m.text(0, 5), QStringLiteral("%1.").arg(s.wartung));
        QCOMPARE(m.text(0, 5 + 52 + 1), QString::number(pu));
        QCOMPARE(m.text(0, 5 + 52 + 2), QString::number(s.pumpe));
        QVERIFY(w->SgAnz->isColumnHidden(5 + 52));
        auto *header = static_cast<GridHeader *>(w->SgAnz->horizontalHeader());
        QCOMPARE(header->text(0, 0), " MSR-Adresse");
        // Short values leave every descriptive caption whole.
        for (int c = 0; c < 5; ++c)
            QVERIFY2(w->SgAnz->columnWidth(c) >= header->fontMetrics().horizontalAdvance(header->text(0, c)),
                     qPrintable(header->text(0, c)));
        QCOMPARE(header->text(0, 5), "Januar");
        QCOMPARE(header->text(0, 5 + 48), "Dezember");
        QCOMPARE(header->text(1, 5 + 51), "52");
        QCOMPARE(header->background(1, 5), QColor(135, 225, 135));
        QVERIFY(!header->background(0, 5).isValid());
        QVERIFY(!header->background(1, 4).isValid());
        QCOMPARE(m.data(m.index(0, 5), Qt::ToolTipRole).toString(), "Wartung (gepl./erl.)");
    }

    // Scrolled to the year's end, the descriptive columns still stand at the left edge with
    // their captions, as wide as in the list, and follow a width the user drags.
    void descriptiveColumnsStayInSight()
    {
        WeekplanSite s;
        const int pu = s.task(s.pumpe, "1", "Schmieren", {}, 1, {}, 500);
        s.order(s.pumpe, pu, 4, am(2025, 12, 20), s.wartung, "Schmieren");
        ProfileFile(WalListeDateien::SpaltenDatei).write({"0", "1"});
        auto w = openModuleWindow<TWalLstDlg>(38);
        w->resize(700, 500);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTableView *liste = w->SgAnz;
        auto *fest = liste->findChild<QTableView *>(QStringLiteral("SgAnzFest"));
        QVERIFY(fest);
        liste->horizontalScrollBar()->setValue(liste->horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(liste->columnViewportPosition(0) < 0);
        QVERIFY(fest->isVisible());
        QCOMPARE(fest->columnViewportPosition(0), 0);
        QVERIFY(!fest->isColumnHidden(1));
        QVERIFY(fest->isColumnHidden(2));
        QCOMPARE(fest->width(), liste->columnWidth(0) + liste->columnWidth(1));
        QCOMPARE(static_cast<GridHeader *>(fest->horizontalHeader())->text(0, 1), " Aggregatebezeichnung");
        QCOMPARE(fest->model()->data(fest->model()->index(0, 0)).toString(), "PU-1");
        liste->setColumnWidth(1, liste->columnWidth(1) + 40);
        QCOMPARE(fest->width(), liste->columnWidth(0) + liste->columnWidth(1));
    }

    // Cells take the colour of their key; a key whose value is not a whole number has none.
    void colours()
    {
        WeekplanSite s;
        const int pu = s.task(s.pumpe, "1", "Schmieren", {}, 0);
        s.order(s.pumpe, pu, 4, am(2025, 1, 8), {});
        s.order(s.pumpe, pu, 1, am(2025, 1, 15), s.wartung);
        ProfileFile(WalListeDateien::SpaltenDatei).write({"2", "0"});
        ProfileFile(WalListeDateien::FarbenDatei)
            .write({"0o-0", "0e-255", QStringLiteral("%1o-12,5").arg(s.wartung), QStringLiteral("%1e-0").arg(s.wartung)});
        auto w = openModuleWindow<TWalLstDlg>(38);
        const WalListeModel &m = w->model();
        QCOMPARE(m.text(0, 0), "Auftrag");
        QCOMPARE(m.text(0, 1), "PU-1");
        QCOMPARE(m.text(0, 2 + 1), "0.");
        QCOMPARE(m.farbe(0, 2 + 1), QColor(255, 0, 0));
        QCOMPARE(m.text(0, 2 + 2), QString::number(s.wartung));
        QVERIFY(!m.farbe(0, 2 + 2).isValid());
        QCOMPARE(m.data(m.index(0, 2 + 2), Qt::ToolTipRole).toString(), "Wartung (offen)");
    }

    // Unticking a department hides its items at once and keeps the choice for the next window.
    void departments()
    {
        WeekplanSite s;
        s.order(s.pumpe, s.task(s.pumpe, "1", "P", {}, 0), 4, am(2025, 5, 5));
        s.order(s.halle, s.task(s.halle, "2", "H", {}, 0), 4, am(2025, 5, 5));
        auto w = openModuleWindow<TWalLstDlg>(38);
        QCOMPARE(w->model().zeilenAnzahl(), 2);
        QCOMPARE(w->CL1->item(0)->text(), "Aggregate ohne Abteilungszuordnung");
        QCOMPARE(w->CL1->item(1)->text(), "Bau");
        w->CL1->item(1)->setCheckState(Qt::Unchecked);
        w->AbteilungenUebernehmen();
        QCOMPARE(datei(WalListeDateien::AbteilungenDatei), QStringList{QString::number(s.bau)});
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(w->model().zeilenAnzahl(), 1);
        QCOMPARE(w->model().text(0, 0), "PU-1");
        w.reset();
        auto again = openModuleWindow<TWalLstDlg>(38);
        QCOMPARE(again->CL1->item(1)->checkState(), Qt::Unchecked);
        QCOMPARE(again->model().zeilenAnzahl(), 1);
    }

    // The year box offers only the listed years; nothing is written unless the choice is
    // complete, and unticking every column disables "Übernehmen".
    void columnDialog()
    {
        WeekplanSite s;
        ProfileFile(WalListeDateien::SpaltenDatei).write({"3", "1"});
        TWalFLstDlg dlg;
        dlg.setJahr(2021);
        QVERIFY(!dlg.CB0->isEditable());
        QCOMPARE(dlg.CB0->itemText(0), "1990");
        QCOMPARE(dlg.CB0->itemText(dlg.CB0->count() - 1), "2025");
        QCOMPARE(dlg.CB0->currentText(), "2021");
        QCOMPARE(dlg.Sg1->text(0, 1), "Aggregat zust. Abteilung");
        QCOMPARE(dlg.Sg1->text(1, 1), "Aggregatebezeichnung");
        QCOMPARE(dlg.Sg1->text(2, 1), "MSR-Adresse");
        // The list has no header row.
        QCOMPARE(dlg.Sg1->horizontalHeader()->sizeHint().height(), 0);
        QVERIFY(dlg.Sg1->isChecked(1, 0));
        QVERIFY(!dlg.Sg1->isChecked(2, 0));
        dlg.Sg1->setValue(0, 0, false);
        dlg.Sg1->setValue(1, 0, false);
        emit dlg.Sg1->checkToggled(1, 0, false);
        QVERIFY(!dlg.BtnOk->isEnabled());
        dlg.BtnOkClick();
        QCOMPARE(datei(WalListeDateien::SpaltenDatei), (QStringList{"3", "1"}));
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        dlg.Sg1->setValue(2, 0, true);
        emit dlg.Sg1->checkToggled(2, 0, true);
        QVERIFY(dlg.BtnOk->isEnabled());
        dlg.CB0->setCurrentText("2020");
        dlg.BtnOkClick();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.Jahr, 2020);
        QCOMPARE(datei(WalListeDateien::SpaltenDatei), QStringList{"0"});
    }

    // A colour chosen for one origin is written with 0 for every colour never chosen.
    void colourDialog()
    {
        WeekplanSite s;
        const auto alt = TWalColDlg::setFarbWaehler([](const QColor &, QWidget *) { return QColor(0, 0, 255); });
        TWalColDlg dlg(s.db());
        QCOMPARE(dlg.Sg1->text(0, 0), "* ohne Wartungsherkunft");
        QCOMPARE(dlg.Sg1->text(0, 2), "0.");
        QCOMPARE(dlg.Sg1->text(2, 1), QString::number(s.wartung));
        dlg.waehleFarbe(2, 2);
        dlg.waehleFarbe(2, 0);
        dlg.BtnAbbrechen->click();
        QVERIFY(!datei(WalListeDateien::FarbenDatei));
        dlg.BtnOkClick();
        TWalColDlg::setFarbWaehler(alt);
        const QString w = QString::number(s.wartung), st = QString::number(s.stoerung);
        QCOMPARE(datei(WalListeDateien::FarbenDatei),
                 (QStringList{"0o-0", "0e-0", st + "o-0", st + "e-0", w + "o-0", w + "e-16711680"}));
    }

    // Rows come sorted by the descriptive columns ignoring case; a header click sorts by its
    // column alone and turns round on a repeat; week headers sort nothing.
    void sortAndCopy()
    {
        WeekplanSite s;
        s.db().exec("update AgrDaten set Agr_BenAdr = ? where Agr_Id = ?", {"la-1", s.lager});
        for (int agr : {s.pumpe, s.lager, s.halle})
            s.order(agr, s.task(agr, "1", "T", {}, 0), 4, am(2025, 5, 5));
        auto w = openModuleWindow<TWalLstDlg>(38);
        const WalListeModel &m = w->model();
        const auto msr = [&] { return QStringList{m.text(0, 0), m.text(1, 0), m.text(2, 0)}; };
        QCOMPARE(msr(), (QStringList{"HA-1", "la-1", "PU-1"}));
        emit w->SgAnz->horizontalHeader()->sectionClicked(0);
        QCOMPARE(msr(), (QStringList{"HA-1", "la-1", "PU-1"}));
        emit w->SgAnz->horizontalHeader()->sectionClicked(0);
        QCOMPARE(msr(), (QStringList{"PU-1", "la-1", "HA-1"}));
        emit w->SgAnz->horizontalHeader()->sectionClicked(7);
        QCOMPARE(msr(), (QStringList{"PU-1", "la-1", "HA-1"}));
        const QStringList zeilen = m.tabText().split('\n');
        QVERIFY(zeilen[0].startsWith(" MSR-Adresse\t Aggregatebezeichnung\t"));
        QVERIFY(zeilen[1].endsWith("\t50\t51\t52"));
        QCOMPARE(zeilen[2].section('\t', 0, 1), "PU-1\tPumpe");
    }

    // The window opens at once, before anything is read, and shows the rows of the first
    // items by MSR number as soon as they are there; the others arrive behind them, sorted as
    // the whole list, and the busy pointer goes. A plan whose first items are all it has
    // needs no rest.
    void opensWithItsFirstRows()
    {
        WeekplanSite s;
        const QStringList msr = vieleZeilen(s);
        auto w = openModuleWindowWhileReading<TWalLstDlg>(38);
        QCOMPARE(BackgroundReads::pending(), 1);
        QCOMPARE(w->model().zeilenAnzahl(), 0);
        QCOMPARE(w->model().columnCount(), 5 + 52 + 3);
        QCOMPARE(w->windowTitle(), "Wartungen vom 30.12.2024 bis 28.12.2025");
        QCOMPARE(w->cursor().shape(), Qt::BusyCursor);
        // What the list showed when its first rows came, before any of the rest.
        QStringList zuerst;
        QString ersteZeile;
        const auto gekommen = connect(&w->model(), &QAbstractItemModel::modelReset, [&] {
            if (zuerst.isEmpty()) {
                zuerst = msrSpalte(w->model());
                ersteZeile = gezeigt(w->model()).value(0);
            }
        });
        QVERIFY(backgroundReadsEnded());
        disconnect(gekommen);
        const int ohneMsr = s.db().value("select count(*) from AgrDaten where coalesce(Agr_BenAdr, ?) = ?", {"", ""}).toInt();
        QCOMPARE(zuerst, msr.mid(0, WalListePortionen::ErsteAggregate - ohneMsr + 1));
        const QString erledigt = QStringLiteral(" 19:%1.").arg(s.wartung);
        QCOMPARE(ersteZeile, "A-000" + erledigt);
        QCOMPARE(msrSpalte(w->model()), msr);
        QCOMPARE(gezeigt(w->model()).last(), "PU-1" + erledigt);
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);

        WeekplanSite wenige;
        dreiZeilen(wenige);
        auto klein = openModuleWindowWhileReading<TWalLstDlg>(38);
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(gezeigt(klein->model()), (QStringList{"HA-1" + erledigt, "LA-1" + erledigt, "PU-1" + erledigt}));
    }

    // Items that tie by MSR number and name all fall into the first part, however many: the
    // list gets its first rows a few screens at a time, the part's others lead the rest, and
    // the whole stands as the plan read whole sorts it.
    void tiedFirstPartComesAFewScreensFirst()
    {
        WeekplanSite s;
        constexpr int Gleiche = 130;
        for (int i = 0; i < Gleiche; ++i) {
            const int agr = insertRow(s.db(), "AgrDaten", {"Agr_ParentId", "Agr_Bezeichnung", "Agr_BenAdr"},
                                      {1, "Motor", "A-1"});
            s.order(agr, s.task(agr, "1", "T", {}, 0), 4, am(2025, 5, 5), s.wartung,
                    QStringLiteral("Auftrag %1").arg(Gleiche - i, 3, 10, QLatin1Char('0')));
        }
        dreiZeilen(s);
        const auto wartungen = [](const WalListeModel &m) {
            QStringList out;
            for (int r = 0; r < m.zeilenAnzahl(); ++r)
                out << m.text(r, 0) + " " + m.text(r, 2);
            return out;
        };
        QStringList erwartet;
        for (const WalListeZeile &z : WalListe(s.db()).LadeSortiert(WalListeJahr::von(2025), alleAbteilungen(s),
                                                                    {0, 1, 2, 3, 4}))
            erwartet << z.texte[WalListeSpalte::Msr] + " " + z.texte[WalListeSpalte::Wartung];
        QCOMPARE(erwartet.size(), Gleiche + 3);

        auto w = openModuleWindowWhileReading<TWalLstDlg>(38);
        QStringList zuerst;
        const auto gekommen = connect(&w->model(), &QAbstractItemModel::modelReset, [&] {
            if (zuerst.isEmpty())
                zuerst = wartungen(w->model());
        });
        QVERIFY(backgroundReadsEnded());
        disconnect(gekommen);
        QCOMPARE(zuerst, erwartet.mid(0, 100));
        QCOMPARE(wartungen(w->model()), erwartet);
    }

    // Sorted by a column of the task first, the list needs every row before its first: it
    // comes whole from the background.
    void taskColumnFirstReadsWhole()
    {
        WeekplanSite s;
        dreiZeilen(s);
        ProfileFile(WalListeDateien::SpaltenDatei).write({"2", "0"});
        auto w = openModuleWindowWhileReading<TWalLstDlg>(38);
        QCOMPARE(BackgroundReads::pending(), 1);
        QCOMPARE(w->model().zeilenAnzahl(), 0);
        QVERIFY(backgroundReadsEnded());
        QCOMPARE(w->model().zeilenAnzahl(), 3);
        QCOMPARE(w->model().text(0, 1), "HA-1");
    }

    // A command on the rows used while they are read waits for them and works on them.
    void commandWhileReading_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::newRow("export") << "export";
        QTest::newRow("copy") << "copy";
        QTest::newRow("header click") << "sort";
    }
    void commandWhileReading()
    {
        QFETCH(QString, befehl);
        WeekplanSite s;
        const QStringList msr = vieleZeilen(s);
        const int letzte = int(msr.size()) + 2;
        auto w = openModuleWindowWhileReading<TWalLstDlg>(38);
        QCOMPARE(BackgroundReads::pending(), 1);
        if (befehl == "export") {
            const QString ziel = QDir(PfadEigeneDaten).filePath("Liste.xlsx");
            const auto alt = setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return ziel; });
            w->BtnExportClick();
            setSaveFileChooser(alt);
            const ReadSheet blatt = readSheet(ziel);
            QCOMPARE(blatt.values.value("A3"), "A-000");
            QCOMPARE(blatt.values.value(QStringLiteral("A%1").arg(letzte)), "PU-1");
        } else if (befehl == "copy") {
            w->BtnZwischenablageClick();
            const QStringList zeilen = QApplication::clipboard()->text().split('\n');
            QCOMPARE(zeilen.value(2).section('\t', 0, 0), "A-000");
            QCOMPARE(zeilen.value(letzte - 1).section('\t', 0, 0), "PU-1");
        } else {
            emit w->SgAnz->horizontalHeader()->sectionClicked(0);
            emit w->SgAnz->horizontalHeader()->sectionClicked(0);
            QCOMPARE(gezeigt(w->model()).value(0).section(' ', 0, 0), "PU-1");
        }
        QCOMPARE(BackgroundReads::pending(), 0);
        QCOMPARE(w->model().zeilenAnzahl(), msr.size());
    }

    // "Liste" is written as "Liste.xlsx" with the sheet "Wartungen" and the week colours.
    void exportWithColours()
    {
        WeekplanSite s;
        const int pu = s.task(s.pumpe, "1", "Schmieren", {}, 0);
        s.order(s.pumpe, pu, 4, am(2025, 1, 8), s.wartung);
        ProfileFile(WalListeDateien::FarbenDatei).write({QStringLiteral("%1e-65280").arg(s.wartung)});
        auto w = openModuleWindow<TWalLstDlg>(38);
        const QString ziel = QDir(PfadEigeneDaten).filePath("Liste");
        SaveFileRequest gefragt;
        const auto alt = setSaveFileChooser([&](QWidget *, const SaveFileRequest &r) {
            gefragt = r;
            return ziel;
        });
        w->BtnExportClick();
        setSaveFileChooser(alt);
        QCOMPARE(gefragt.fileName, "Wartungsliste (KW)");
        QCOMPARE(gefragt.title, "Export der Tabelle");
        QVERIFY(QFile::exists(ziel + ".xlsx"));
        QVERIFY(xlsxPart(ziel + ".xlsx", "xl/workbook.xml").contains("name=\"Wartungen\""));
        QVERIFY(xlsxPart(ziel + ".xlsx", "xl/styles.xml").contains("FF00FF00"));
        QVERIFY(xlsxPart(ziel + ".xlsx", "xl/worksheets/sheet1.xml").contains("Januar"));
    }
};

VEXA_TEST_MAIN(TestWeekplanRules, TestWeekplanData, TestWeekplanWindow)

#include "tst_weekplan.moc"
