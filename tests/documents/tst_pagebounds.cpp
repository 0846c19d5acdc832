// Every printout of the demo site, and a work order with a feedback of 90 lines and 40
// instructions: no text of any page lies outside the printer's printable area or over the
// page footer, where a reader would not find it whole.

#include "AggregatdatenDrucken.h"
#include "AggregatebaumDrucken.h"
#include "AggregatewartungenDrucken.h"
#include "BestellungDrucken.h"
#include "DBVexaProf.h"
#include "DefDrucken.h"
#include "DmArtDb.h"
#include "DmDefDb.h"
#include "DmKonDb.h"
#include "DmMabDb.h"
#include "DmWatDb.h"
#include "Clock.h"
#include "FmBldDialog.h"
#include "KonDrucken.h"
#include "KonRules.h"
#include "KstBelastung.h"
#include "KstDrucken.h"
#include "LagerDrucken.h"
#include "LebenslaufreportDrucken.h"
#include "MabDrucken.h"
#include "CalendarPrintouts.h"
#include "PageChecks.h"
#include "PrintForms.h"
#include "PrintJob.h"
#include "RevisionsberichtDrucken.h"
#include "SegDrucken.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "TreeEditing.h"
#include "WalDrucken.h"
#include "WartungsdokumentDrucken.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

struct Printout
{
    QString name;
    std::function<void()> print;
};

} // namespace

class TestPageBounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextStaysOnThePage_data();
    void everyTextStaysOnThePage();
    void cleanupTestCase();

private:
    Db &db() { return m_dm->db(); }
    QList<int> ids(const QString &sql, const QVariantList &params = {});
    int langerAuftrag();
    void revisionsListe(const QList<int> &walIds);
    void lebenslaufTabelle(const QList<int> &walIds);
    void adressen();
    void auftragsListe(const QList<int> &walIds);

    QTemporaryDir m_site;
    std::unique_ptr<TDM1> m_dm;
    std::unique_ptr<TFmBldDlg> m_fmBld;
    std::unique_ptr<TDBKon> m_kon;
    std::unique_ptr<TDBMab> m_mab;
    std::unique_ptr<TDBDef> m_def;
    std::unique_ptr<TDBArt> m_art;
    std::unique_ptr<TDBWat> m_wat;
    std::unique_ptr<PrintForms> m_forms;
    QLocale m_locale;
    QList<Printout> m_printouts;
};

QList<int> TestPageBounds::ids(const QString &sql, const QVariantList &params)
{
    QList<int> result;
    for (const DbRow &r : db().rows(sql, params))
        result << r.at(0).toInt();
    return result;
}

// A done fault with a feedback of 90 lines and 40 instructions, on an item with a counter.
int TestPageBounds::langerAuftrag()
{
    const int walId = ids("select first 1 Wal_Id from WalDaten where Wal_Herkunft = 11 and Wal_Status = 4 "
                          "order by Wal_Id")
                          .value(0);
    QStringList zeilen;
    for (int i = 1; i <= 90; ++i)
        zeilen << QString("Zeile %1: Lager der Antriebswelle geprüft, Spiel gemessen und protokolliert").arg(i);
    db().exec("delete from WfbDaten where Wfb_WalId = ?", {walId});
    insertRow(db(), "WfbDaten", {"Wfb_WalId", "Wfb_Bezeichnung"}, {walId, zeilen.join("\n")});
    for (int i = 1; i <= 40; ++i)
        insertRow(db(), "WlaDaten", {"Wla_WalId", "Wla_Nummer", "Wla_Erledigt", "Wla_Bezeichnung"},
                  {walId, 100 + i, i % 2,
                   QString("Anweisung %1: Schutzabdeckung entfernen, Kupplung und Lager auf Verschleiss prüfen, "
                           "Befund im Protokoll festhalten und die Abdeckung wieder montieren")
                       .arg(i)});
    return walId;
}

// The list of the revision report as its window hands it over: the work orders in column 7.
void TestPageBounds::revisionsListe(const QList<int> &walIds)
{
    StringGrid &sg = PrnLbDlg->SgDat;
    sg.clear();
    sg.setColumnCount(13);
    sg.setRowCount(1);
    for (const int id : walIds) {
        QStringList row(13);
        row[7] = QString::number(id);
        sg.appendRow(row);
    }
    PrnLbDlg->LB0.clear();
    for (int n = 1; n <= 11; ++n)
        PrnLbDlg->LB0 << QString::number(n);
}

// The table of the life-record report: titles, codes and widths in rows 0 to 2, then one
// row per work order with the columns a new template shows, 30 mm each.
void TestPageBounds::lebenslaufTabelle(const QList<int> &walIds)
{
    const QList<std::pair<int, QString>> spalten{{2, "Istdatum"}, {3, "Aggregatebezeichnung"}, {4, "MSR-Nummer"},
                                                {5, "Wartungs / Störungstext"}, {6, "Bearbeiter"}, {9, "Iststunden"}};
    StringGrid &sg = PrnLbDlg->SgDat;
    sg.clear();
    sg.setColumnCount(int(spalten.size()) + 3 + 5);
    QStringList titel{"Typ", "Status"}, codes{"0", "0"}, breiten{"10", "10"};
    for (const auto &[code, text] : spalten) {
        titel << text;
        codes << QString::number(code);
        breiten << "30";
    }
    sg.appendRow(titel);
    sg.appendRow(codes);
    sg.appendRow(breiten);
    for (const int id : walIds) {
        const DbRow r = *db().row("select w.Wal_Herkunft, w.Wal_Status, w.Wal_IstDatum, a.Agr_Bezeichnung, a.Agr_BenAdr, "
                                  "w.Wal_Bezeichnung, m.Mab_Name, w.Wal_FbIntStd from WalDaten w "
                                  "join AgrDaten a on a.Agr_Id = w.Wal_AgrId left join MabDaten m on m.Mab_Id = w.Wal_MabId "
                                  "where w.Wal_Id = ?",
                                  {id});
        sg.appendRow({QString::number(r.at(0).toInt() == 11 ? 1 : 0), QString::number(r.at(1).toInt() + 4),
                      printDate(r.at(2)), r.at(3).toString(), r.at(4).toString(), r.at(5).toString(), r.at(6).toString(),
                      FmtSettings.toString(r.at(7).toDouble(), 'f', 2)});
    }
}

// The address register's rows as it hands them over: company, person, status image, then
// the columns it shows.
void TestPageBounds::adressen()
{
    StringGrid &sg = PrnLbDlg->SgDat;
    sg.clear();
    sg.setColumnCount(10);
    sg.appendRow({"", "", "Status", "Firma", "Strasse", "PLZ", "Ort", "Telefon", "E-Mail", "Sachbearbeiter"});
    for (const DbRow &r : db().rows("select k.Kon_Id, p.Kop_Id, k.Kon_Firma, k.Kon_Strasse, k.Kon_Plz, k.Kon_Ort, "
                                    "k.Kon_Tel, k.Kon_EMail, p.Kop_Name from KonDaten k "
                                    "left join KopDaten p on p.Kop_KonId = k.Kon_Id order by k.Kon_Firma, p.Kop_Name"))
        sg.appendRow({r.at(0).toString(), r.at(1).toString(), "2", r.at(2).toString(), r.at(3).toString(),
                      r.at(4).toString(), r.at(5).toString(), r.at(6).toString(), r.at(7).toString(), r.at(8).toString()});
}

// The chosen work orders of the list printouts.
void TestPageBounds::auftragsListe(const QList<int> &walIds)
{
    PrnLbDlg->SgSort.clear();
    PrnLbDlg->LB1.clear();
    for (const int id : walIds) {
        PrnLbDlg->SgSort.appendRow({"", QString::number(id), "", "", "", "", ""});
        PrnLbDlg->LB1 << QString::number(id);
    }
}

void TestPageBounds::initTestCase()
{
    const QString database = m_site.filePath("vexa.fdb");
    QVERIFY(QFile::copy(QStringLiteral(VEXA_DEMO_DB), database));
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    QDir(m_site.path()).mkpath("Profiles");
    PfadDB = m_site.path();
    m_locale = FmtSettings;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    m_dm = std::make_unique<TDM1>(DbSettings{.designation = database});
    DM1 = m_dm.get();
    m_fmBld = std::make_unique<TFmBldDlg>(db());
    FmBldDlg = m_fmBld.get();
    m_kon = std::make_unique<TDBKon>(db());
    DBKon = m_kon.get();
    m_mab = std::make_unique<TDBMab>(db());
    DBMab = m_mab.get();
    m_def = std::make_unique<TDBDef>(db());
    DBDef = m_def.get();
    m_art = std::make_unique<TDBArt>(db());
    DBArt = m_art.get();
    m_wat = std::make_unique<TDBWat>(db());
    DBWat = m_wat.get();
    m_forms = std::make_unique<PrintForms>();

    const int lang = langerAuftrag();
    const int langAgr = db().value("select Wal_AgrId from WalDaten where Wal_Id = ?", {lang}).toInt();
    const QList<int> erledigt = ids("select first 60 Wal_Id from WalDaten where Wal_Status = 4 order by Wal_IstDatum desc");
    const QList<int> offen = ids("select first 60 Wal_Id from WalDaten where Wal_Status < 4 order by Wal_SollDatum");
    const int wurzel = ids("select first 1 Agr_Id from AgrDaten where Agr_ParentId = -1 order by Agr_Id").value(0);
    const QDate heute = Clock::today();

    for (const int herkunft : {1, 10, 11, 12, 13})
        for (const int walId : ids("select first 1 Wal_Id from WalDaten where Wal_Herkunft = ? order by Wal_Id", {herkunft}))
            m_printouts << Printout{QString("Wartungsdokumentation, Herkunft %1").arg(herkunft),
                                    [this, walId] { WartungsdokumentDrucken(db(), walId, true); }};
    m_printouts << Printout{"Wartungsdokumentation, langer Auftrag", [this, lang] { WartungsdokumentDrucken(db(), lang, true); }};
    m_printouts << Printout{"Revisionsbericht", [this, erledigt, lang] {
                                revisionsListe(QList<int>{lang} + erledigt);
                                RevisionsberichtDrucken(db(), "Revisionsbericht");
                            }};

    const QList<int> aggregate = QList<int>{langAgr} + ids("select first 12 Agr_Id from AgrDaten order by Agr_Id");
    const QList<std::pair<QString, AgrDruckOptionen>> formen{
        {"Kurzliste", {}},
        {"Detail", {.LebDetail = true}},
        {"Liste", {.LebListe = true}},
        {"Kurzliste Soll/Ist", {.LebKurzSollIst = true}},
        {"Kurzliste ohne Zähler", {.LebKurzOhneZaehler = true}},
    };
    for (const auto &[name, form] : formen) {
        AgrDruckOptionen o = form;
        o.Allgemein = o.TechDaten = o.Kosten = o.ZaehlerDef = o.Wartungen = o.Zaehlwerte = o.Lebenslauf = o.Artikel = true;
        o.ZwnVon = o.LebVon = heute.addYears(-3);
        o.ZwnBis = o.LebBis = heute.addYears(1);
        m_printouts << Printout{"Aggregatedaten, Lebenslauf " + name,
                                [this, aggregate, o] { AggregatdatenDrucken(db(), aggregate, o); }};
    }
    m_printouts << Printout{"Lebenslaufreport", [this, erledigt, offen] {
                                lebenslaufTabelle(erledigt + offen);
                                LebenslaufreportDrucken("Lebenslaufeinträge:", 8, 8, true, false);
                            }};
    for (const bool strukturiert : {true, false})
        m_printouts << Printout{QString("Aggregatewartungen, strukturiert %1").arg(strukturiert), [this, wurzel, strukturiert] {
                                    ScratchTree tree;
                                    ZweigLaden(db(), wurzel, tree);
                                    AggregatewartungenDrucken(db(), tree, strukturiert);
                                }};
    m_printouts << Printout{"Aggregatebaum", [this, wurzel] {
                                ScratchTree tree;
                                ZweigLaden(db(), wurzel, tree);
                                AggregatebaumDrucken(tree);
                            }};
    m_printouts << Printout{"Wartungsliste", [this, offen] {
                                auftragsListe(offen);
                                WartungslisteDrucken(db(), "\"alle Mitarbeiter\"", "", true, false, "offen", "");
                            }};
    m_printouts << Printout{"Checkliste", [this, offen, lang] {
                                auftragsListe(QList<int>{lang} + offen);
                                ChecklisteDrucken(db(), "\"alle Mitarbeiter\"", "", false, false, "", "", 0);
                            }};
    for (const bool quer : {true, false})
        m_printouts << Printout{QString("Adressliste, quer %1").arg(quer), [this, quer] {
                                    adressen();
                                    AdresslisteDrucken(db(), "Kontaktadressen:", quer, true);
                                }};
    m_printouts << Printout{"Kontaktliste", [this] {
                                adressen();
                                KontaktlisteDrucken(db(), "Kontaktadressen:");
                            }};
    for (const auto &bogen : {std::pair{8, 3}, std::pair{10, 3}, std::pair{5, 2}})
        m_printouts << Printout{QString("Adresskleber %1 x %2").arg(bogen.first).arg(bogen.second),
                                [this, zeilen = bogen.first, spalten = bogen.second] {
                                    adressen();
                                    KonRegeln::EtikettenBogen::Marken marken{};
                                    AdressKleberDrucken(db(), zeilen, spalten, 1, marken);
                                }};
    m_printouts << Printout{"Beurteilung nach Filter", [this] {
                                adressen();
                                BeurteilungFilterDrucken(db());
                            }};
    m_printouts << Printout{"Beurteilung Status", [this] { BeurteilungStatusDrucken(db()); }};
    m_printouts << Printout{"Beurteilung verfallen", [this] { BeurteilungVerfallenDrucken(db()); }};
    for (const int konId : ids("select Kon_Id from KonDaten order by Kon_Id"))
        m_printouts << Printout{QString("Detailbeurteilung %1").arg(konId), [this, konId] { BeurteilungDetailDrucken(db(), konId); }};
    m_printouts << Printout{"Organisation", [this] { MabDrucken(db(), true, true, true, false, false); }};
    m_printouts << Printout{"Feiertage", [this, heute] { FetDrucken(db(), heute.year()); }};
    m_printouts << Printout{"Definitionen", [this] {
                                DefListFlags alle;
                                alle.fill(true);
                                DefinitionenDrucken(db(), alle);
                            }};
    m_printouts << Printout{"Benutzer und Gruppen", [this] { SegDatenDrucken(db(), true, true); }};
    const KstAuswahl auswahl{.von = heute.addYears(-3), .bis = heute, .neu = true, .ohneIbs = true};
    m_printouts << Printout{"Kosten pro Kostenstelle", [this, auswahl] {
                                KostenstellenAlleDrucken("Kosten", true,
                                                         KstBelastung::Druckzeilen(KstBelastung(db()).Uebersicht(auswahl)));
                            }};
    for (const int kstId : ids("select Kst_Id from KstDaten order by Kst_Id"))
        m_printouts << Printout{QString("Kostenstelle %1").arg(kstId), [this, auswahl, kstId] {
                                    KostenstelleEinzelDrucken("Kosten", true,
                                                              KstBelastung::Druckzeilen(KstBelastung(db()).Detail(kstId, auswahl)));
                                }};
    m_printouts << Printout{"Inventarliste", [this] { InventarlisteDrucken(db()); }};
    for (const int bstId : ids("select Bst_Id from BstDaten order by Bst_Id"))
        m_printouts << Printout{QString("Bestellung %1").arg(bstId), [this, bstId] { BestellungDrucken(db(), bstId); }};
}

void TestPageBounds::everyTextStaysOnThePage_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < m_printouts.size(); ++i)
        QTest::newRow(qPrintable(m_printouts[i].name)) << i;
}

void TestPageBounds::everyTextStaysOnThePage()
{
    QFETCH(int, index);
    zeichnen(m_printouts[index].print);
    QVERIFY(pp().TotalPages() > 0);
    const QStringList faults = textsOffPage(pp());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 12).join("\n")));
}

void TestPageBounds::cleanupTestCase()
{
    m_forms.reset();
    DBWat = nullptr;
    DBArt = nullptr;
    DBDef = nullptr;
    DBMab = nullptr;
    DBKon = nullptr;
    FmBldDlg = nullptr;
    DM1 = nullptr;
    m_wat.reset();
    m_art.reset();
    m_def.reset();
    m_mab.reset();
    m_kon.reset();
    m_fmBld.reset();
    m_dm.reset();
    FmtSettings = m_locale;
    PfadDB.clear();
}

VEXA_TEST_MAIN(TestPageBounds)

#include "tst_pagebounds.moc"
