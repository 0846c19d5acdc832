// Every printout of the demo site, and a work order with a feedback of 90 lines and 60
// instructions, on the demo's data, filled with the largest values the database holds, filled
// with the widest letters and other scripts, and on a site without rows: no text or picture of
// any page lies outside the printer's printable area or over the page footer, no word over
// another or under a rule, where a reader would not find it whole, no words joined where the
// data held a line break, no text set right to left as a whole, no page without a text of its
// own, and no amount or reading cut into another number. With VEXA_PRINT_PDF naming a folder,
// each printout is also written there as a PDF, for a look at it.

#include "AggregatdatenDrucken.h"
#include "AggregatebaumDrucken.h"
#include "AggregatewartungenDrucken.h"
#include "AgrZwDrucken.h"
#include "AllRights.h"
#include "ArtLstDialog.h"
#include "ArtLstDrucken.h"
#include "ArtPrnDialog.h"
#include "ArtikelDrucken.h"
#include "AusStatDialog.h"
#include "AusStatDrucken.h"
#include "BestehendAusDrucken.h"
#include "BestellungDrucken.h"
#include "CategoryChart.h"
#include "ChecklisteVorlageDrucken.h"
#include "CounterPrintouts.h"
#include "CounterReport.h"
#include "CounterTab.h"
#include "DashBoardDialog.h"
#include "DBVexaProf.h"
#include "DefDrucken.h"
#include "DmArtDb.h"
#include "DmDefDb.h"
#include "DmKonDb.h"
#include "DmMabDb.h"
#include "DmWatDb.h"
#include "Clock.h"
#include "EquipmentBySupplier.h"
#include "FmBldDialog.h"
#include "KonDrucken.h"
#include "KonRules.h"
#include "KstBelastung.h"
#include "KstDrucken.h"
#include "LongTexts.h"
#include "LagerDrucken.h"
#include "LebenslaufreportDrucken.h"
#include "LifUbDialog.h"
#include "MabDrucken.h"
#include "MessageRecorder.h"
#include "ModuleWindowOpener.h"
#include "CalendarPrintouts.h"
#include "PageChecks.h"
#include "PageRenderer.h"
#include "PrintForms.h"
#include "PrintJob.h"
#include "PrinterArtDialog.h"
#include "PrinterArtLstDialog.h"
#include "ResNDatDialog.h"
#include "ResUbsDialog.h"
#include "RevisionsberichtDrucken.h"
#include "SegDrucken.h"
#include "StockOverview.h"
#include "StoUbDialog.h"
#include "SupplierPrintouts.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "TreeEditing.h"
#include "WalDrucken.h"
#include "WartungsdokumentDrucken.h"
#include "WartungsrapportDrucken.h"
#include "WalRslListe.h"
#include "WprVorlage.h"
#include "ZoomDrucken.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>

namespace {

struct Printout
{
    QString name;
    std::function<void()> print;
    // Whether its window can start it on the site: a printout of the rows a user chose there
    // needs rows to choose.
    bool startbar = true;
};

// A checklist template of eight columns, each `breiteMm` wide, 2 mm apart, in 8 pt.
WprVorlage checklistenVorlage(int breiteMm)
{
    WprVorlage v;
    v.spaltenabstand = 2;
    v.schriftgroesse = 2;
    const QList<int> felder{FeldReferenz, FeldAggregat, FeldMsr, FeldWartung,
                            FeldFaellig,  FeldZeitvorgabe, FeldBearbeiter, FeldCheckbox};
    for (int n = 0; n < felder.size(); ++n)
        v.spalten[n] = WprSpalte{felder[n], n == 0, double(breiteMm)};
    return v;
}

} // namespace

class TestPageBounds : public QObject
{
    Q_OBJECT
public:
    // The data the printouts are run on.
    enum Daten { Demo, GroessteWerte, BreiteSchrift, LeererStandort, HoheTexte };
    explicit TestPageBounds(Daten daten = Demo, QPageSize::PageSizeId papier = QPageSize::A4)
        : m_daten(daten), m_groessteWerte(daten == GroessteWerte || daten == BreiteSchrift), m_papier(papier)
    {
    }

private slots:
    void initTestCase();
    // The printouts in groups, so that no test function runs for long.
    void workOrderPrintouts_data() { zeilen(Auftraege); }
    void workOrderPrintouts() { pruefen(); }
    void equipmentDataSheets_data() { zeilen(Datenblaetter); }
    void equipmentDataSheets() { pruefen(); }
    void equipmentPrintouts_data() { zeilen(Aggregate); }
    void equipmentPrintouts() { pruefen(); }
    void contactAndSettingsPrintouts_data() { zeilen(Kontakte); }
    void contactAndSettingsPrintouts() { pruefen(); }
    void costArticleAndStockPrintouts_data() { zeilen(KostenArtikelLager); }
    void costArticleAndStockPrintouts() { pruefen(); }
    void counterAndChartPrintouts_data() { zeilen(ZaehlerDiagramme); }
    void counterAndChartPrintouts() { pruefen(); }
    void cleanupTestCase();

private:
    enum Gruppe { Auftraege, Datenblaetter, Aggregate, Kontakte, KostenArtikelLager, ZaehlerDiagramme };
    // The printouts added from now on belong to `g`, until the next group starts.
    void gruppe(Gruppe g);
    void zeilen(Gruppe g);
    // Prints the row's printout into the preview's pages and checks every page.
    void pruefen();
    Db &db() { return m_dm->db(); }
    QList<int> ids(const QString &sql, const QVariantList &params = {});
    int langerAuftrag();
    void revisionsListe(const QList<int> &walIds);
    void lebenslaufTabelle(const QList<int> &walIds, int breiteMm);
    void adressen();
    void auftragsListe(const QList<int> &walIds);
    void lagerListe();
    void zaehlerPrintouts(const QList<int> &aggregate);
    void artikelPrintouts();
    void lagerPrintouts(const QDate &heute);
    void diagrammPrintouts();
    void lieferantenPrintouts();

    QTemporaryDir m_site;
    std::unique_ptr<TDM1> m_dm;
    std::unique_ptr<TFmBldDlg> m_fmBld;
    std::unique_ptr<TDBKon> m_kon;
    std::unique_ptr<TDBMab> m_mab;
    std::unique_ptr<TDBDef> m_def;
    std::unique_ptr<TDBArt> m_art;
    std::unique_ptr<TDBWat> m_wat;
    std::unique_ptr<PrintForms> m_forms;
    const Daten m_daten;
    const bool m_groessteWerte;
    // The paper the printer holds.
    const QPageSize::PageSizeId m_papier;
    // The words a dropped line break would join, as the fixture wrote them.
    QStringList m_verbunden;
    QElapsedTimer m_dauer;
    // The amounts and readings the largest values wrote, as printed.
    QStringList m_geschrieben;
    // The tall texts and the deep path, when the printouts run on them.
    TallTexts::Fixture m_hoch;
    // The value marks the window of the chart being printed shows, when the printout is one.
    std::optional<QStringList> m_fensterMarken;
    QLocale m_locale;
    QList<Printout> m_printouts;
    QList<qsizetype> m_gruppen; // where each group starts in m_printouts
    AllRights m_rights;
    std::unique_ptr<MessageRecorder> m_messages;
};

QList<int> TestPageBounds::ids(const QString &sql, const QVariantList &params)
{
    QList<int> result;
    for (const DbRow &r : db().rows(sql, params))
        result << r.at(0).toInt();
    return result;
}

// A done fault with a feedback of 90 lines and 60 instructions, on an item with a counter.
int TestPageBounds::langerAuftrag()
{
    const int walId = ids("select first 1 Wal_Id from WalDaten where Wal_Herkunft = 11 and Wal_Status = 4 "
                          "order by Wal_Id")
                          .value(0);
    if (walId == 0)
        return 0;
    QStringList zeilen;
    for (int i = 1; i <= 90; ++i)
        zeilen << QString("Zeile %1: Lager der Antriebswelle geprüft, Spiel gemessen und protokolliert").arg(i);
    db().exec("delete from WfbDaten where Wfb_WalId = ?", {walId});
    insertRow(db(), "WfbDaten", {"Wfb_WalId", "Wfb_Bezeichnung"}, {walId, zeilen.join("\n")});
    // 60 instructions of 250 characters, the last a word without blank.
    for (int i = 1; i <= 60; ++i) {
        const QString text = i == 60 ? LargestValues::langesWort()
                                     : QString("Anweisung %1: Schutzabdeckung entfernen, Kupplung und Lager auf Verschleiss "
                                               "prüfen, Befund im Protokoll festhalten und die Abdeckung wieder montieren. ")
                                           .arg(i)
                                           .repeated(2);
        insertRow(db(), "WlaDaten", {"Wla_WalId", "Wla_Nummer", "Wla_Erledigt", "Wla_Bezeichnung"},
                  {walId, 100 + i, i % 2, text.left(250)});
    }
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
// row per work order with the columns a new template shows, each as wide as the user set it.
void TestPageBounds::lebenslaufTabelle(const QList<int> &walIds, int breiteMm)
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
        breiten << QString::number(breiteMm);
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
    m_dauer.start();
    // The widths the pages are laid out with are those of the printouts' fonts, which the
    // project's dependencies install: Arial is Liberation Sans (fonts-liberation2).
    QVERIFY2(QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")), "fonts-liberation2 ist nicht installiert");
    const QString database = m_site.filePath("vexa.fdb");
    QVERIFY(QFile::copy(m_daten == LeererStandort ? QStringLiteral(VEXA_TEMPLATE_DB) : QStringLiteral(VEXA_DEMO_DB), database));
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    QDir(m_site.path()).mkpath("Profiles");
    PfadDB = m_site.path();
    m_locale = FmtSettings;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    m_dm = std::make_unique<TDM1>(DbSettings{.designation = database});
    DM1 = m_dm.get();
    if (m_groessteWerte)
        m_geschrieben = fillWithLargestValues(db(), m_daten == BreiteSchrift ? LargestValues::Texte::Breit
                                                                             : LargestValues::Texte::Lang);
    if (m_daten == HoheTexte)
        m_hoch = TallTexts::fill(db());
    m_verbunden = LargestValues::verbundeneWorte();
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
    static_cast<VirtualPrinterSystem &>(printerSystem()).printers.first().paper = QPageSize(m_papier);
    currentPrinter().choose(currentPrinter().name);
    m_messages = std::make_unique<MessageRecorder>();

    const int lang = langerAuftrag();
    const QList<int> lange = lang ? QList<int>{lang} : QList<int>{};
    const int langAgr = db().value("select Wal_AgrId from WalDaten where Wal_Id = ?", {lang}).toInt();
    const QList<int> erledigt = ids("select first 60 Wal_Id from WalDaten where Wal_Status = 4 order by Wal_IstDatum desc");
    const QList<int> offen = ids("select first 60 Wal_Id from WalDaten where Wal_Status < 4 order by Wal_SollDatum");
    const int wurzel = ids("select first 1 Agr_Id from AgrDaten where Agr_ParentId = -1 order by Agr_Id").value(0);
    const QDate heute = Clock::today();

    gruppe(Auftraege);
    for (const int herkunft : {1, 10, 11, 12, 13})
        for (const int walId : ids("select first 1 Wal_Id from WalDaten where Wal_Herkunft = ? order by Wal_Id", {herkunft}))
            m_printouts << Printout{QString("Wartungsdokumentation, Herkunft %1").arg(herkunft),
                                    [this, walId] { WartungsdokumentDrucken(db(), walId, true); }};
    if (lang)
        m_printouts << Printout{"Wartungsdokumentation, langer Auftrag", [this, lang] { WartungsdokumentDrucken(db(), lang, true); }};
    m_printouts << Printout{"Revisionsbericht", [this, erledigt, lange] {
                                revisionsListe(lange + erledigt);
                                RevisionsberichtDrucken(db(), "Revisionsbericht");
                            }};

    m_printouts << Printout{"Wartungsliste", [this, offen] {
                                auftragsListe(offen);
                                WartungslisteDrucken(db(), "\"alle Mitarbeiter\"", "", true, false, "offen", "");
                            }, !offen.isEmpty()};
    m_printouts << Printout{"Checkliste", [this, offen, lange] {
                                auftragsListe(lange + offen);
                                ChecklisteDrucken(db(), "\"alle Mitarbeiter\"", "", false, false, "", "", 0);
                            }, !offen.isEmpty() || lang};
    // The checklist after a user's template, whose designer lets the columns add up to more
    // than the paper at 60 mm each.
    for (const int breite : m_groessteWerte ? QList<int>{30, 60, 120, 350} : QList<int>{30, 60})
        m_printouts << Printout{QString("Checkliste nach Vorlage, Spalten %1 mm").arg(breite), [this, offen, lange, breite] {
                                    const QString name = QString("Breit%1.WPR").arg(breite);
                                    QVERIFY(VorlageSpeichern(name, checklistenVorlage(breite)));
                                    auftragsListe(lange + offen);
                                    QVERIFY(ChecklisteVorlageDrucken(db(), name, "\"alle Mitarbeiter\"", true, false, "", "", 0));
                                }, !offen.isEmpty() || lang};
    m_printouts << Printout{"Wartungsrapport", [this, erledigt, offen, lange] {
                                PrnLbDlg->LB0.clear();
                                for (const int id : lange + erledigt + offen)
                                    PrnLbDlg->LB0 << QString::number(id);
                                WartungsrapportDrucken(db(), true, true, true);
                            }, !(erledigt + offen + lange).isEmpty()};
    m_printouts << Printout{"Leerer Rapport", [this] { LeererRapportDrucken(db()); }};
    m_printouts << Printout{"Rüstliste", [this] {
                                const QList<RslAuftrag> auftraege = RslAuftraege(db(), 0, true, true);
                                QList<int> walIds;
                                for (const RslAuftrag &a : auftraege)
                                    walIds << a.walId;
                                RslDruckUebergabe(auftraege, RslErsatzteile(db(), walIds));
                                RuestlisteDrucken();
                            }};

    gruppe(Datenblaetter);
    const QList<int> aggregate = (lang ? QList<int>{langAgr} : QList<int>{}) + ids("select first 12 Agr_Id from AgrDaten order by Agr_Id");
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

    gruppe(Aggregate);
    // The user sets the columns' widths in mm: at 60 mm each they add up to more than the
    // paper holds.
    for (const int breite : m_groessteWerte ? QList<int>{20, 30, 60} : QList<int>{30, 60})
        m_printouts << Printout{QString("Lebenslaufreport, Spalten %1 mm").arg(breite), [this, erledigt, offen, breite] {
                                    lebenslaufTabelle(erledigt + offen, breite);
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
    m_printouts << Printout{"Aggregatebaum mit Zählern", [this, wurzel] {
                                ScratchTree tree;
                                ZweigLaden(db(), wurzel, tree);
                                AggregatebaumZaehlerDrucken(db(), tree);
                            }};
    m_printouts << Printout{"Bestehend aus", [this, wurzel] {
                                BestehendAusAuswahl auswahl;
                                auswahl.laden(db(), wurzel);
                                auswahl.alleWaehlen(true);
                                BestehendAusDrucken(db(), auswahl.gewaehlteAggregate());
                            }, !ids("select Agr_Id from AgrDaten where Agr_ParentId = ?", {wurzel}).isEmpty()};

    gruppe(Kontakte);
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
                                }, !ids("select Kon_Id from KonDaten").isEmpty()};
    m_printouts << Printout{"Beurteilung nach Filter", [this] {
                                adressen();
                                BeurteilungFilterDrucken(db());
                            }};
    m_printouts << Printout{"Beurteilung Status", [this] { BeurteilungStatusDrucken(db()); }};
    m_printouts << Printout{"Beurteilung verfallen", [this] { BeurteilungVerfallenDrucken(db()); }};
    // The companies' pages are laid out alike: the first dozen stand for all.
    for (const int konId : ids("select first 12 Kon_Id from KonDaten order by Kon_Id"))
        m_printouts << Printout{QString("Detailbeurteilung %1").arg(konId), [this, konId] { BeurteilungDetailDrucken(db(), konId); }};
    m_printouts << Printout{"Organisation", [this] { MabDrucken(db(), true, true, true, false, false); }};
    m_printouts << Printout{"Feiertage", [this, heute] { FetDrucken(db(), heute.year()); }};
    m_printouts << Printout{"Definitionen", [this] {
                                DefListFlags alle;
                                alle.fill(true);
                                DefinitionenDrucken(db(), alle);
                            }};
    m_printouts << Printout{"Benutzer und Gruppen", [this] { SegDatenDrucken(db(), true, true); }};
    lieferantenPrintouts();

    gruppe(KostenArtikelLager);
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

    artikelPrintouts();
    lagerPrintouts(heute);

    gruppe(ZaehlerDiagramme);
    zaehlerPrintouts(ids("select Agr_Id from AgrDaten order by Agr_Id"));
    diagrammPrintouts();
}

// The counter printouts: the readings of every counter, the reading form of each round, the
// report of every counter with readings and each counter's chart.
void TestPageBounds::zaehlerPrintouts(const QList<int> &aggregate)
{
    m_printouts << Printout{"Zählwertübersicht", [this, aggregate] { ZaehlwerteDrucken(db(), aggregate, "Alle Zähler"); }};
    for (const int rndId : ids("select Rnd_Id from RndDaten order by Rnd_Id"))
        m_printouts << Printout{QString("Ableseformular %1").arg(rndId), [this, rndId] { RundgangformularDrucken(db(), rndId); }};
    const QList<int> zaehler = ids("select distinct Zwn_AgrId from ZwnDaten order by Zwn_AgrId");
    // Every counter's page is laid out alike: the first few stand for all, which keeps the
    // row short on a loaded machine.
    m_printouts << Printout{"Zählwertreport", [this, zaehler = zaehler.mid(0, 4)] {
                                CategoryChart ansicht;
                                ansicht.resize(800, 500);
                                ZaehlerReportChart chart(db(), &ansicht);
                                chart.start = Clock::today().addDays(-30);
                                ZaehlwertreportDrucken(db(), chart, zaehler, "Zählwertreport");
                            }};
    for (const int agrId : zaehler.mid(0, 3))
        m_printouts << Printout{QString("Zählerdiagramm %1").arg(agrId), [this, agrId] {
                                    CounterTab tab(db(), *DBWat);
                                    tab.setItem(agrId);
                                    tab.ZaehlerLaden(true);
                                    AgrZwDrucken(*tab.Chart1,
                                                 db().value("select Agr_Bezeichnung from AgrDaten where Agr_Id = ?", {agrId})
                                                     .toString(),
                                                 120);
                                }};
}

// The article master of every category, the data sheets of every article as their
// selection hands them over, and the usage list of every article as its window shows it.
void TestPageBounds::artikelPrintouts()
{
    m_printouts << Printout{"Artikelstamm", [this] {
                                PrnLbDlg->LB1.clear();
                                for (const int lkaId : ids("select Lka_Id from LkaDaten order by Lka_Id"))
                                    PrnLbDlg->LB1 << QString::number(lkaId);
                                TPrinterArtDlg auswahl(db());
                                auswahl.Waehlen(auswahl.TV1->topLevelItem(0), true);
                                KapitelBilden(auswahl.auswahl());
                                ArtikelstammDrucken(db(), 0, true, true, true);
                            }};
    m_printouts << Printout{"Artikeldaten", [this] {
                                PrnLbDlg->LB0.clear();
                                TArtPrnDlg auswahl(db());
                                auswahl.AlleAnwaehlen(true);
                                auswahl.Uebergeben();
                                ArtikeldatenDrucken(db(), true, true, true);
                            }};
    m_printouts << Printout{"Artikelliste", [] {
                                auto fenster = openModuleWindow<TArtLstDlg>(17);
                                fenster->druckZeilenUebergeben();
                                ArtLstDrucken(TPrinterArtLstDlg::caption(fenster->CB0->currentIndex()));
                            }};
}

// The stock overview's rows with every column it offers, handed over as the window does.
void TestPageBounds::lagerListe()
{
    QStringList spalten, titel;
    for (const DbRow &r : db().rows("select Tai_FeldId, Tai_Text from TaiDaten where Tai_Bereich = 'LAG' order by Tai_FeldNr")) {
        spalten << r.at(0).toString();
        titel << r.at(1).toString();
    }
    QList<StockOverview::PrintRow> zeilen;
    for (const StockOverview::StockRow &r : StockOverview::loadRows(db(), spalten, {}))
        zeilen << StockOverview::PrintRow{r.lagId, r.cells};
    StockOverview::fillPrintGrid(PrnLbDlg->SgDat, titel, spalten, zeilen);
}

void TestPageBounds::lagerPrintouts(const QDate &heute)
{
    const QString titel = "Liste Lagerartikel von: Lagerort: Alle / * alle Lieferanten";
    m_printouts << Printout{"Lagerliste wie Bildschirm", [this, titel] {
                                lagerListe();
                                BildschirmlisteDrucken(titel, "keiner");
                            }};
    m_printouts << Printout{"Normlagerliste", [this, titel] {
                                lagerListe();
                                NormlagerlisteDrucken(db(), titel, "keiner");
                            }};
    m_printouts << Printout{"Lagerumschlag", [this, titel, heute] {
                                lagerListe();
                                LagerumschlagDrucken(db(), titel, "keiner", heute.addYears(-1), heute);
                            }};
}

// The charts as their windows show them on the demo site.
void TestPageBounds::diagrammPrintouts()
{
    m_printouts << Printout{"Aufwendungen Graphik", [this] {
                                auto fenster = openModuleWindow<TAusStatDlg>(35);
                                m_fensterMarken = chartMarksInWindow(*fenster->Chart1);
                                AufwendungenGraphikDrucken(fenster->bild());
                            }};
    m_printouts << Printout{"Störstatistik Graphik", [this] {
                                auto fenster = openModuleWindow<TStoUbDlg>(39);
                                m_fensterMarken = chartMarksInWindow(*fenster->Chart1);
                                StoerstatistikGraphikDrucken(fenster->bild());
                            }};
    for (int nummer = 1; nummer <= 4; ++nummer)
        m_printouts << Printout{QString("Dashboard Graphik %1").arg(nummer), [this, nummer] {
                                    auto fenster = openModuleWindow<TDashBoardDlg>(25);
                                    const QList<CategoryChart *> charts{fenster->Chart1, fenster->Chart2, fenster->Chart3,
                                                                        fenster->Chart4};
                                    m_fensterMarken = chartMarksInWindow(*charts[nummer - 1]);
                                    GraphikDrucken(fenster->bild(nummer));
                                }};
    m_printouts << Printout{"Abwesenheiten", [] {
                                auto fenster = openModuleWindow<TResUbsDlg>(24);
                                AbsDrucken(*fenster->DBChart1);
                            }};
    m_printouts << Printout{"Resourcenplanung", [this] {
                                auto fenster = openModuleWindow<TResDatDlg>(14);
                                fenster->LadeMonat();
                                const QDate heute = Clock::today();
                                ResDrucken(db(), *fenster->PL1, heute.year(), heute.month(),
                                           int(fenster->PL1->resources().size()), "* Alle Abteilungen");
                            }};
}

// The supplier overviews: the equipment of every supplier, and what each supplier delivered
// as its window lists it.
void TestPageBounds::lieferantenPrintouts()
{
    m_printouts << Printout{"Aggregate nach Lieferanten", [this] {
                                PrnLbDlg->LB0.clear();
                                for (const SupplierListLine &zeile :
                                     EquipmentBySupplier(db()).load(EquipmentBySupplier::AllItems, EquipmentBySupplier::ByMsr))
                                    PrnLbDlg->LB0 << EquipmentBySupplier::printLine(zeile);
                                AgrUbDrucken("Aggregateübersicht sortiert nach Lieferanten");
                            }};
    m_printouts << Printout{"Leistungsbezüge", [] {
                                auto fenster = openModuleWindow<TLifUbDlg>(13);
                                fenster->druckZeilenUebergeben();
                                LifDrucken(fenster->windowTitle());
                            }};
}

void TestPageBounds::gruppe(Gruppe g)
{
    QCOMPARE(m_gruppen.size(), qsizetype(g));
    m_gruppen << m_printouts.size();
}

void TestPageBounds::zeilen(Gruppe g)
{
    QTest::addColumn<int>("index");
    const qsizetype bis = g + 1 < m_gruppen.size() ? m_gruppen[g + 1] : m_printouts.size();
    for (qsizetype i = m_gruppen.value(g, bis); i < bis; ++i)
        if (m_printouts[i].startbar)
            QTest::newRow(qPrintable(m_printouts[i].name)) << int(i);
}

void TestPageBounds::pruefen()
{
    QFETCH(int, index);
    m_fensterMarken.reset();
    zeichnen(m_printouts[index].print);
    QVERIFY(pp().TotalPages() > 0);
    // Laid out on the printer's paper, upright or turned.
    const QSize papier = currentPrinter().paperSize();
    for (int n = 1; n <= pp().TotalPages(); ++n)
        QVERIFY2(pp().page(n).paper == papier || pp().page(n).paper == papier.transposed(),
                 qPrintable(QString("Seite %1: %2 x %3").arg(n).arg(pp().page(n).paper.width()).arg(pp().page(n).paper.height())));
    const QString ablage = qEnvironmentVariable("VEXA_PRINT_PDF");
    if (!ablage.isEmpty())
        savePdf(pp(), QDir(ablage).filePath(QString(m_groessteWerte ? "Gross, " : "") + QTest::currentDataTag() + ".pdf"));
    const QStringList faults = textsOffPage(pp()) + picturesOffPage(pp()) + textsOverEachOther(pp())
                               + rulesThroughWords(pp()) + wordsJoined(pp(), m_verbunden) + pagesWithoutOwnText(pp())
                               + textsRightToLeft(pp()) + numbersCut(pp(), m_geschrieben)
                               + tallTextLinesLost(pp(), m_hoch.zeilen) + codesCut(pp(), m_hoch.pfadCodes);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 12).join("\n")));
    // A chart prints the values its window writes at bars and points.
    if (m_fensterMarken) {
        const QStringList papier = chartMarksOnPaper(pp());
        QVERIFY2(marksMissingOnPaper(*m_fensterMarken, papier).isEmpty(),
                 qPrintable(QString("Fenster %1 Werte (%2), Papier %3 (%4)")
                                .arg(m_fensterMarken->size())
                                .arg(m_fensterMarken->join(" "))
                                .arg(papier.size())
                                .arg(papier.join(" "))));
    }
}

void TestPageBounds::cleanupTestCase()
{
    qInfo("Seitenprüfung in %lld ms", m_dauer.elapsed());
    m_messages.reset();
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

// The same printouts on the demo site filled with the largest values its database holds.
class TestPageBoundsLargestValues : public TestPageBounds
{
    Q_OBJECT
public:
    TestPageBoundsLargestValues() : TestPageBounds(GroessteWerte) {}
};

// The same printouts with every text in the widest letters at its column's length, and
// one-line texts that begin with an Arabic word and hold a line break, a tab, Greek and CJK.
class TestPageBoundsWideLetters : public TestPageBounds
{
    Q_OBJECT
public:
    TestPageBoundsWideLetters() : TestPageBounds(BreiteSchrift) {}
};

// The printouts a site without rows can start.
class TestPageBoundsEmptySite : public TestPageBounds
{
    Q_OBJECT
public:
    TestPageBoundsEmptySite() : TestPageBounds(LeererStandort) {}
};

// The same printouts with texts taller than a page and than a column, empty instructions beside
// full ones and a path of 100 levels: every line of every text a printout sets as lines is on
// paper once and in order, every code of the path whole.
class TestPageBoundsTallTexts : public TestPageBounds
{
    Q_OBJECT
public:
    TestPageBoundsTallTexts() : TestPageBounds(HoheTexte) {}
};

// The printouts of the demo on a printer that holds Letter paper: shorter and wider than A4.
class TestPageBoundsLetter : public TestPageBounds
{
    Q_OBJECT
public:
    TestPageBoundsLetter() : TestPageBounds(Demo, QPageSize::Letter) {}
};

// Three parts, which CTest runs side by side as tst_pagebounds, tst_pagebounds_wide (with
// VEXA_PAGEBOUNDS=wide) and tst_pagebounds_tall (VEXA_PAGEBOUNDS=tall): the printouts on the
// demo and on its largest values, on the wide texts and the empty site, and on the tall texts
// and the demo on Letter paper.
int main(int argc, char **argv)
{
    if (qEnvironmentVariable("VEXA_PAGEBOUNDS") == QLatin1String("wide"))
        return runTestsWith<QApplication, TestPageBoundsWideLetters, TestPageBoundsEmptySite>(argc, argv);
    if (qEnvironmentVariable("VEXA_PAGEBOUNDS") == QLatin1String("tall"))
        return runTestsWith<QApplication, TestPageBoundsTallTexts, TestPageBoundsLetter>(argc, argv);
    return runTestsWith<QApplication, TestPageBounds, TestPageBoundsLargestValues>(argc, argv);
}

#include "tst_pagebounds.moc"
