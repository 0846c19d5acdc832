/*
 * Sets up the shared database connection and locale, then serves the lists, parameters and small
 * helpers that windows use in common. Construction describes the datasets, fixes the language and
 * loads the icons, the NNJDATEN rows and the system parameters; the other datasets stay closed
 * until a window opens them. Column captions and text lengths are read on first request and kept
 * in hashes for the life of the object. The message, file and date helpers are static and need no
 * instance.
 */
#include "DBVexaProf.h"

#include "Clock.h"
#include "LinkRule.h"
#include "Messages.h"
#include "SiteLogin.h"
#include "VarGlobal.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

TDM1 *DM1 = nullptr;

namespace {
// Users and groups are written under the rule that keeps a way into a site in login mode.
TableSpec keepingWayIn(TableSpec spec)
{
    spec.guard = SiteLogin::keepWayIn;
    return spec;
}

// Results of the desktop hand-over, numbered as the error texts are.
constexpr int FileNotFound = 2;
constexpr int FolderNotFound = 3;
constexpr int NoAssociation = 31;
} // namespace

// The datasets keep a reference to the connection's Db, so DBProf has to be built before them. The
// queries in the body can throw DbError, in which case no TDM1 comes into being.
TDM1::TDM1(const DbSettings &settings, QObject *parent)
    : QObject(parent), DBProf(std::make_unique<Db>(settings)),
      IBQSeg(*DBProf, keepingWayIn(TableSpec::withProcedure("SegDaten", "Seg_Id",
                                                            "select * from SegDaten order by Seg_Name", "SEG_NEU",
                                                            "Seg_Name"))),
      IBQBen(*DBProf, keepingWayIn(TableSpec::withProcedure("BenDaten", "Ben_Id",
                                                            "select * from BenDaten order by Ben_Name", "BEN_NEU",
                                                            "Ben_Name"))),
      IBQIco(*DBProf, TableSpec::keyedByWindow("IcoDaten", "Ico_Id", "select * from IcoDaten order by Ico_Id")),
      IBQIdx(*DBProf, TableSpec::keyedByWindow("IdxDaten", "Idx_Id", "select * from IdxDaten")),
      IBQAAbs(*DBProf, TableSpec::readOnlyList("select * from ABSWALOFFEN order by Abs_Start"))
{
    // The program speaks German: a workstation set to another language still gets German
    // dates and numbers, as on every window of the program.
    FmtSettings = QLocale::system();
    // The check is on the language alone, so a system set to German for Austria or Switzerland
    // keeps its own regional formats. Any other language is replaced by German as used in Germany.
    if (FmtSettings.language() != QLocale::German)
        FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    // From here on a default-constructed QLocale follows the same formats as FmtSettings.
    QLocale::setDefault(FmtSettings);
    IBQIco.open();
    m_nnj = DBProf->rows("select * from NNJDATEN order by NNJ_ID");
    reloadSys();
}

TDM1::~TDM1()
{
    // The global pointer is cleared just when it refers to this object, so destroying another
    // instance leaves it usable.
    if (DM1 == this)
        DM1 = nullptr;
}

// The catalogue is read on the first call and kept, so later changes to TaiDaten do not show in
// this object. The first row met for a column wins, which is what makes the sort order of the
// query count. Keys are upper case, so the lookup ignores case, and an unknown column comes back
// exactly as it was passed in.
QString TDM1::feldText(const QString &column)
{
    if (m_feldTexte.isEmpty())
        // A column is named first as the list of its own table names it (KON_FIRMA "Firma",
        // not the equipment list's "Lieferant").
        for (const DbRow &r : db().rows("select upper(Tai_FeldId), Tai_Text from TaiDaten order by "
                                        "case when upper(Tai_Bereich) = upper(substring(Tai_FeldId from 1 for 3)) "
                                        "then 0 else 1 end, Tai_Bereich, Tai_FeldNr"))
            if (!m_feldTexte.contains(r.at(0).toString()))
                m_feldTexte.insert(r.at(0).toString(), r.at(1).toString());
    return m_feldTexte.value(column.toUpper(), column);
}

// Reads the lengths of the text columns from the Firebird system tables once and keeps them. The
// names there are padded with blanks, hence the trim; without it the lookup would miss. The last
// two parameters keep system tables out, a null flag counting as 0. Lengths are in characters, not
// bytes.
int TDM1::textLength(const QString &column)
{
    if (m_textLengths.isEmpty())
        // 37 varchar, 14 char: only text columns carry a length.
        for (const DbRow &r : db().rows("select trim(rf.rdb$field_name), f.rdb$character_length "
                                        "from rdb$relation_fields rf join rdb$fields f "
                                        "on f.rdb$field_name = rf.rdb$field_source "
                                        "where f.rdb$field_type in (?, ?) and coalesce(rf.rdb$system_flag, ?) = ?",
                                        {14, 37, 0, 0}))
            m_textLengths.insert(r.at(0).toString(), r.at(1).toInt());
    return m_textLengths.value(column.toUpper());
}

void TDM1::reloadSys()
{
    // Emptied first, so that a parameter deleted from SysDaten does not live on with its old
    // value.
    m_sys.clear();
    for (const DbRow &r : DBProf->rows("select Sys_Id, Sys_ParWert from SysDaten"))
        m_sys.insert(r.at(0).toInt(), r.at(1).toString());
}

void TDM1::openIdxOfChildren(int agrParentId)
{
    // IdxDaten holds the item's id but is asked for by parent, so the parent is reached through
    // the join with AgrDaten.
    IBQIdx.open("select i.* from IdxDaten i join AgrDaten a on a.Agr_Id = i.Idx_AgrId where a.Agr_ParentId = ?",
                {agrParentId});
}

void TDM1::openAAbs(const QString &mabPerNr)
{
    if (mabPerNr.isEmpty())
        IBQAAbs.open();
    else
        IBQAAbs.open("select * from ABSWALOFFEN where Mab_PerNr = ? order by Abs_Start", {mabPerNr});
}

MsgButton TDM1::MessageDlgPro(const QString &msg, MsgType dlgType, MsgButtons buttons, QWidget *parentForm)
{
    return showMessage(Message{msg, dlgType, buttons, MsgPlacement::OnForm, parentForm});
}

MsgButton TDM1::MessageDlgMfx(const QString &msg, MsgType dlgType, MsgButtons buttons, int, const QString &)
{
    return showMessage(Message{msg, dlgType, buttons, MsgPlacement::InWorkArea, nullptr});
}

// Numbers without a text of their own end in the general message, which names the number. The 31
// that OpenFile reports when the desktop refuses therefore shows as "(31)".
QString TDM1::ShellExecuteFehlerText(int result)
{
    switch (result) {
    case 0: return "Zuwenig Speicher, ausführbare Datei war zerstört, Relokationswerte waren ungültig";
    case 2: return "Datei wurde nicht gefunden.";
    case 3: return "Verzeichnis wurde nicht gefunden.";
    case 5: return "Fehler beim gemeinsamen Zugriff auf eine Datei im Netz oder Fehler beim Zugriff auf eine "
                   "gesperrte Datei im Netz.";
    case 6: return "Bibliothek forderte separate Datensegmente für jede Task an.";
    case 8: return "Zuwenig Speicher, um die Anwendung zu starten.";
    case 10: return "Falsche Windows-Version.";
    case 11: return "Ungültige ausführbare Datei. Entweder keine Windows-Anwendung oder Fehler in der EXE-Datei.";
    case 12: return "Anwendung für ein anderes Betriebssystem.";
    case 13: return "Anwendung für MS-DOS 4.0.";
    case 14: return "Typ der ausführbaren Datei unbekannt.";
    case 15: return "Versuch, eine Real-Mode-Anwendung (für eine frühere Windows-Version) zu laden.";
    case 16: return "Versuch, eine zweite Instanz einer ausführbaren Datei mit mehreren Datensegmenten die nicht "
                    "als nur lesbar gekennzeichnet waren, zu laden.";
    case 19: return "Versuch, eine komprimierte ausführbare Datei zu laden.\rDie Datei muß dekomprimiert werden, "
                    "bevor sie geladen werden kann.";
    case 20: return "Ungültige dynamische Linkbibliothek (DLL).\rEine der DLLs, die benötigt wurde, um die "
                    "Anwendung auszuführen, war beschädigt.";
    default: return "Ein Unbekannter Fehler ist aufgetreten. (" + QString::number(result) + ")";
    }
}

// Local paths are checked before the hand-over, so that the message can tell a missing file from a
// missing folder. Web addresses skip that check. An empty name is ignored without a message.
void TDM1::OpenFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    const QUrl url = DocumentLink::openUrl(fileName);
    int failure = 0;
    if (url.isLocalFile()) {
        const QFileInfo info(url.toLocalFile());
        if (!info.exists())
            failure = info.dir().exists() ? FileNotFound : FolderNotFound;
    }
    // The desktop is asked just when the check found nothing wrong; its refusal is reported as one
    // code, since openUrl returns no reason.
    if (!failure && !QDesktopServices::openUrl(url))
        failure = NoAssociation;
    if (failure)
        showMessage(ShellExecuteFehlerText(failure), MsgType::Error, MsgButton::Ok);
}

QString TDM1::DatumStrKurz()
{
    // The day is read once, so year, month and day belong together even around midnight. 5 March
    // 2024 gives "240305".
    const QDate d = Clock::today();
    return QString::number(d.year()).mid(2) + QString("%1").arg(d.month(), 2, 10, QLatin1Char('0'))
           + QString("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString TDM1::ZeitStr()
{
    // One reading of the clock supplies all four parts. Five minutes and seven seconds past nine,
    // plus 40 milliseconds, gives "9:5:7.40", so the text does not sort by time.
    const QTime t = Clock::now().time();
    return QString("%1:%2:%3.%4").arg(t.hour()).arg(t.minute()).arg(t.second()).arg(t.msec());
}
