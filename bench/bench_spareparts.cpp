// The spare-parts overview and the configurable equipment list on a generated site: opening
// each window until it is filled next to the statements it runs, the spare-parts overview
// of a year with planned and used parts next to the one set-based statement a database
// engineer would write for it, and the equipment list's rows in its default columns with its
// type choice next to their set-based reads (every item with its type, and the items counted
// by type), run in turns with them. Goals: a window within 300 ms, a list within 1.2 x its
// set-based statements.
//
//   bench_spareparts DATABASE   (vexa-db create DATABASE --scale 1; the equipment list stores
//                                the default column layout of user 1 once: use a copy)

#include "AgrUbsDialog.h"
#include "ArtInfDialog.h"
#include "BenchSite.h"
#include "BenchStatements.h"
#include "BenchWindow.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "DmKonDb.h"
#include "EquipmentList.h"
#include "SparePartsOverview.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Runs = 5;

// The work's time next to that of its statements, then each statement's own time.
void line(Db &db, const char *what, double ms, const QList<bench::Statement> &statements)
{
    const double sql = bench::bareSql(db, statements);
    std::printf("%-40s %10.1f %12.1f %10lld %7.2f\n", what, ms, sql, qlonglong(statements.size()),
                sql > 0 ? ms / sql : 0.0);
    for (const bench::Statement &s : statements)
        std::printf("  %8.1f ms  %s ...\n", bench::bareSql(db, {s}), qPrintable(s.sql.simplified().left(70)));
}

} // namespace

int main(int argc, char **argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    const auto settings = bench::databaseArgument(app, "bench_spareparts DATABASE");
    if (!settings)
        return 2;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    TDM1 dm(*settings);
    DM1 = &dm;
    TDBKon kon(dm.db());
    DBKon = &kon;
    Db &db = dm.db();
    QTemporaryDir profiles;
    PfadDB = profiles.path();
    PfadEigeneDaten = profiles.path();
    AktPerNr = "000";
    AktBenId = 1;
    bench::grantAllModules();

    std::printf("articles %d, planned by tasks %d, in parts lists %d; task parts %d, used parts %d, items %d\n\n",
                db.value("select count(*) from ArtDaten").toInt(),
                db.value("select count(distinct Wer_ArtId) from WerDaten").toInt(),
                db.value("select count(distinct Arl_ArtId) from ArlDaten").toInt(),
                db.value("select count(*) from WerDaten").toInt(), db.value("select count(*) from ErsDaten").toInt(),
                db.value("select count(*) from AgrDaten").toInt());
    std::printf("%-40s %10s %12s %10s %7s\n", "", "ms", "bare SQL ms", "statements", "ratio");

    // The year before the last, which the generated work orders cover completely.
    const int year = QDate::currentDate().year() - 1;
    SparePartsOverview overview(db);
    const QList<int> types = overview.plannedArticleTypes();
    qsizetype lines = 0;
    const auto load = [&] {
        lines = overview.load(SparePartsMode::Both, types, {}, QDate(year, 1, 1), QDate(year, 12, 31)).size();
    };
    // Per article and equipment type the pieces tasks plan and the pieces used in the year; the
    // year's orders found by date, and only those with used parts joined to their items, which
    // are hashed once rather than looked up by key for every order.
    const QVariantList range{QDate(year, 1, 1).startOfDay(), QDate(year + 1, 1, 1).startOfDay()};
    const double setBased = bench::median(
        [&] {
            db.table("select s.ArtId, s.AgrAtpId, s.Geplant, s.Verbraucht, a.Art_AtpId, a.Art_Bezeichnung, a.Art_TechBez, "
                     "a.Art_BstNummer, k.Kon_Firma, t.Atp_Bezeichnung, t.Atp_Icon, e.Atp_Bezeichnung from "
                     "(select ArtId, AgrAtpId, sum(Geplant) as Geplant, sum(Verbraucht) as Verbraucht from "
                     "(select Wer_ArtId as ArtId, Agr_AtpId as AgrAtpId, Wer_Anzahl as Geplant, 0 as Verbraucht "
                     "from WerDaten join WatDaten on Wat_Id = Wer_WatId join AgrDaten on Agr_Id = Wat_AgrId "
                     "union all select Ers_ArtId, Agr_AtpId, 0, Ers_Anzahl from WalDaten "
                     "join ErsDaten on Ers_WalId = Wal_Id + 0 join AgrDaten on Agr_Id + 0 = Wal_AgrId + 0 "
                     "where Wal_IstDatum >= ? and Wal_IstDatum < ?) group by ArtId, AgrAtpId) s "
                     "join ArtDaten a on a.Art_Id = s.ArtId join AtpDaten t on t.Atp_Id = a.Art_AtpId "
                     "left join KonDaten k on k.Kon_Id = a.Art_KonId left join AtpDaten e on e.Atp_Id = s.AgrAtpId",
                     range);
        },
        Runs);
    const double loadMs = bench::median(load, Runs);
    std::printf("%-40s %10.1f %12.1f %10s %7.2f   (set-based SQL; %lld lines)\n", "spare parts of a year, mode 0",
                loadMs, setBased, "1", bench::ratio(loadMs, setBased), qlonglong(lines));

    // The default columns: the catalogue entries 1 to 4 of the area "AGR".
    QStringList agrKeys;
    for (const DbRow &r : db.rows("select Tai_FeldId from TaiDaten where Tai_Bereich = ? and Tai_FeldNr between ? and ? "
                                  "order by Tai_FeldNr",
                                  {QStringLiteral("AGR"), 1, 4}))
        agrKeys << r.at(0).toString().trimmed().toUpper();
    EquipmentList equipmentList(db);
    QSet<int> everyType;
    for (const EquipmentTypeChoice &c : equipmentList.typeChoices())
        everyType << c.id;
    qsizetype equipmentRows = 0;
    const auto [listMs, listSetBased] = bench::mediansInTurn(
        [&] {
            equipmentList.typeChoices();
            equipmentRows = equipmentList.load(agrKeys, everyType).size();
        },
        [&] {
            db.table("select Agr_AtpId, count(*) from AgrDaten group by Agr_AtpId");
            db.table("select a.Agr_AtpId, t.Atp_Icon, a.Agr_Bezeichnung, a.Agr_BenAdr, t.Atp_Bezeichnung, a.Agr_MaschNr "
                     "from AgrDaten a left outer join AtpDaten t on a.Agr_AtpId = t.Atp_Id");
        },
        Runs);
    std::printf("%-40s %10.1f %12.1f %10s %7.2f   (set-based SQL; %lld rows, columns %s)\n",
                "equipment list, types and rows", listMs, listSetBased, "2", bench::ratio(listMs, listSetBased),
                qlonglong(equipmentRows), qPrintable(agrKeys.join(u',')));

    std::unique_ptr<TArtInfDlg> artInf;
    const QList<bench::Statement> artInfSql = bench::statementsOf([&] { bench::openModuleWindow(37, artInf); }, true);
    line(db, "open \"Wartungsersatzteile\" (37)", bench::medianOpening(37, artInf, Runs), artInfSql);
    artInf.reset();

    std::unique_ptr<TAgrUbsDlg> agrUbs;
    const QList<bench::Statement> agrUbsSql = bench::statementsOf([&] { bench::openModuleWindow(41, agrUbs); }, true);
    line(db, "open \"Aggregateliste\" (41)", bench::medianOpening(41, agrUbs, Runs), agrUbsSql);
    agrUbs.reset();
    return 0;
}
