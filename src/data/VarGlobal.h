#pragma once

// Process-wide state that every window reads and a few owners write (one user-interface
// thread, no locking). Initial values are those the program starts with.

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <array>

struct MenRec
{
    QString DlgName;   // object name of the module's window, to find it open
    QDateTime DlgDDat; // when a window of the module was last left; invalid = never
    QDateTime DlgCDat; // when the module's data was last changed and saved; invalid = never
    bool MenRo = false;
    bool MenRw = false;
};

constexpr int ModuleCount = 60;

// Indexed by module number 1..60.
class ModuleTable
{
public:
    MenRec &operator[](int modul);
    const MenRec &operator[](int modul) const;

private:
    std::array<MenRec, ModuleCount> m_entries;
};

extern ModuleTable MenTab;
// Fills the window names of MenTab and clears both change stamps of every module.
void InitModuleTable();

// Current user and sign-on
extern int AktModul;
extern int AktBenId;
extern int AktSegId;
extern QString AktPerNr;
extern QString LoginPerNr;
extern QString AktBenName;
extern bool LoginModus;
extern bool SystemLogin;
extern int AktHelpContext;
extern bool AutoSichern;
extern bool MsrAusBaum;
extern int TageAusfuehrung;
extern bool RemoteAktiv;
extern int RemoteAgrId;
extern bool WartungAktiv;
extern int LaengeTechDat;
extern int LaengeWfbBez;
extern std::array<QString, 7> WochenTage;
extern int AuswahlKonId;

// Program, files and folders
extern QString PfadProg;
extern QString PfadAppData;
extern QString PfadEigeneDaten;
extern QString CfgDatei;
extern QString AktDBBez;
extern QString PfadDB;
extern QString CfgZeile3;
extern bool PcRemote;
extern QString ProduktName;
extern QString VersionKurz;
extern QString VersionProg;
extern QString VersionUpdate;
extern QString VersionDatum;
extern QString DruckTitel;

// Look and work area
extern QString FormFontName;
extern int FormFontSize;
extern bool FormScaled;
extern double TreeFaktor;
extern int ScreenHoehe;
extern int ScreenBreite;
extern int MdiLinks;
extern int MdiRechts;
extern int MdiOben;
extern int MdiUnten;
extern bool GridStilOffice;
extern bool GridStilXP;
extern QColor TitelFarbe;
extern QColor ZellFarbe;

// Printing (tenths of a millimetre or counts) and scratch
extern int PrnSeite;
extern int PrnSeite2;
extern int PrnPapierHoehe;
extern int PrnPapierBreite;
extern int PrnLinks;
extern int PrnRechts;
extern int PrnOben;
extern int PrnUnten;
extern int DruckFortschritt;
extern std::array<bool, 32> KonDruckSpalten;
extern int KonDruckLayout;
extern QLocale FmtSettings;
extern int DlgResult;
extern double TmpReal;
extern bool ArtBezEindeutig;
extern bool ArtNrEindeutig;
