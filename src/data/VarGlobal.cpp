/*
 * Defines the program's shared variables with their starting values and the table that keeps a
 * window name and two time stamps per module. InitModuleTable() has to run before a window is
 * looked up by DlgName, as the names are empty until then. Static objects of other source files
 * must not read the strings, colours or locale while they are being initialised, since the order
 * between files is not fixed.
 */
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QtGlobal>

MenRec &ModuleTable::operator[](int modul)
{
    // Module 1 is entry 0, module 60 entry 59. The assertion works in debug builds only, so
    // callers must keep to the range themselves.
    Q_ASSERT(modul >= 1 && modul <= ModuleCount);
    return m_entries[size_t(modul - 1)];
}

const MenRec &ModuleTable::operator[](int modul) const
{
    Q_ASSERT(modul >= 1 && modul <= ModuleCount);
    return m_entries[size_t(modul - 1)];
}

ModuleTable MenTab;

void InitModuleTable()
{
    // Numbers left out here, such as 26 and 43 to 60, keep an empty name. 20 and 21 share one
    // name, so a window's name alone does not tell its module.
    static const std::pair<int, const char *> names[] = {
        {1, "PassWortDlg"}, {2, "MainForm"},     {3, "SegDatDlg"},    {4, "PrnEinDlg"},  {5, "VexaSysDlg"},
        {6, "MabDatDlg"},   {7, "KonDatDlg"},    {8, "PerDatDlg"},    {9, "RndDatDlg"},  {10, "ZwlDatDlg"},
        {11, "AgrDatDlg"},  {12, "ArtDatDlg"},   {13, "LifUbDlg"},    {14, "ResDatDlg"}, {15, "AgrUbDlg"},
        {16, "KstUbDlg"},   {17, "ArtLstDlg"},   {18, "WalZuoDlg"},   {19, "WalDatDlg"}, {20, "BstFDatDlg"},
        {21, "BstFDatDlg"}, {22, "LagFDatDlg"},  {23, "AufUbsDlg"},   {24, "ResUbsDlg"}, {25, "DashBoardDlg"},
        {27, "DefDatDlg"},  {28, "DokUbDlg"},    {29, "WalStatDlg"},  {32, "FeierTagDlg"}, {34, "WalRepDlg"},
        {35, "AusStatDlg"}, {36, "WalPlnDlg"},   {37, "ArtInfDlg"},   {38, "WalLstDlg"}, {39, "StoUbDlg"},
        {40, "InvPlanDlg"}, {41, "AgrUbsDlg"},   {42, "ArtInvDlg"},
    };
    // MenRo and MenRw are left alone, so a repeated call keeps them.
    for (int n = 1; n <= ModuleCount; ++n) {
        MenTab[n].DlgName.clear();
        MenTab[n].DlgDDat = QDateTime();
        MenTab[n].DlgCDat = QDateTime();
    }
    for (const auto &[n, name] : names)
        MenTab[n].DlgName = QString::fromLatin1(name);
}

int AktModul = 0;
int AktBenId = -1;
int AktSegId = -1;
QString AktPerNr;
QString LoginPerNr;
QString AktBenName;
bool LoginModus = false;
bool SystemLogin = false;
int AktHelpContext = 1;
bool AutoSichern = false;
bool MsrAusBaum = false;
int TageAusfuehrung = 0;
bool RemoteAktiv = false;
int RemoteAgrId = -1;
bool WartungAktiv = true;
int LaengeTechDat = 40;
int LaengeWfbBez = 0;
std::array<QString, 7> WochenTage;
int AuswahlKonId = 0;

QString PfadProg;
QString PfadAppData;
QString PfadEigeneDaten;
QString CfgDatei;
QString AktDBBez;
QString PfadDB;
QString CfgZeile3;
bool PcRemote = false;
QString ProduktName;
QString VersionKurz;
QString VersionProg;
QString VersionUpdate;
QString VersionDatum;
QString DruckTitel;

QString FormFontName = QStringLiteral("Segoe UI");
int FormFontSize = 10;
bool FormScaled = false;
double TreeFaktor = 0.35;
int ScreenHoehe = 0;
int ScreenBreite = 0;
int MdiLinks = 0;
int MdiRechts = 0;
int MdiOben = 0;
int MdiUnten = 0;
bool GridStilOffice = false;
bool GridStilXP = false;
QColor TitelFarbe = QColor(0, 0, 0);
QColor ZellFarbe = QColor(0, 0, 0);

int PrnSeite = 0;
int PrnSeite2 = 0;
int PrnPapierHoehe = 0;
int PrnPapierBreite = 0;
int PrnLinks = 0;
int PrnRechts = 0;
int PrnOben = 0;
int PrnUnten = 0;
int DruckFortschritt = 0;
std::array<bool, 32> KonDruckSpalten{};
int KonDruckLayout = 0;
// Starts as the default locale at program start; a later QLocale::setDefault() does not change it.
// ValueRanges::lese() reads typed numbers with it, so assigning another locale changes what
// "2.500" means.
QLocale FmtSettings;
int DlgResult = 0;
double TmpReal = 0;
bool ArtBezEindeutig = false;
bool ArtNrEindeutig = false;

QString DokPfad;
int GotoAgrId = 0;
int GotoWatId = 0;
int GotoDefModus = 0;
int GotoDefId = 0;
bool BstGeaendert = false;
bool AgrWatNeuLaden = false;
