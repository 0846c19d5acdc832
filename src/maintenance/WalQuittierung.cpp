/*
 * Closes work orders one after the other by driving the work-order editor's logic, and builds the
 * text log of the run. quittieren() passes each id to quittiere(), which fills in, completes and
 * saves the order and gives back its reference, or nothing when it was not closed. The QuittierLog
 * functions format the lines and the file name; writing the file is a separate call that the user
 * of the class makes afterwards.
 */
#include "WalQuittierung.h"

#include "Db.h"
#include "DmWatDb.h"
#include "Paths.h"
#include "TextFile.h"

#include <QDir>

namespace {

// The user's short date and long time, as the site's Windows workstations write them.
const QString DatumFormat = QStringLiteral("dd.MM.yyyy");
const QString ZeitFormat = QStringLiteral("HH:mm:ss");

// Blanks alone count as empty, too.
bool leer(const QVariant &v)
{
    return isNullValue(v) || v.toString().trimmed().isEmpty();
}

} // namespace

WalQuittierung::WalQuittierung(Db &db, const WorkOrderSettings &settings)
    : m_db(db), m_wat(std::make_unique<TDBWat>(db)), m_settings(settings)
{
}

// Defined here because deleting m_wat needs the complete TDBWat, which the header only declares.
WalQuittierung::~WalQuittierung() = default;

std::optional<QString> WalQuittierung::quittiere(int walId, const QuittierVorgaben &vorgaben, QWidget *form)
{
    WorkOrderEdit edit(m_db, *m_wat, WorkOrderKind::Wartung, m_settings);
    // Loading comes first, since the status tested after it is that of the loaded order.
    if (!edit.LadeDaten(walId) || edit.value("Wal_Status").toInt() >= StatusErledigt)
        return std::nullopt;
    edit.setNamedInRefusals(true);
    // With the option on, a date already entered stays; with it off, the batch date replaces it at
    // midnight.
    if (!vorgaben.datumNurWennLeer || isNullValue(edit.value("Wal_IstDatum")))
        edit.setValue("Wal_IstDatum", QDateTime(vorgaben.datum, QTime(0, 0)));
    if (!vorgaben.mabNurWennLeer || leer(edit.value("Wal_MabId")))
        edit.setValue("Wal_MabId", vorgaben.mabId);
    // Done before the status changes, so that the completion does not ask about them.
    QList<InstructionRow> anweisungen = edit.anweisungen();
    for (InstructionRow &r : anweisungen)
        r.done = true;
    // The ticks were set in a local copy and reach the order only through this call.
    edit.setAnweisungen(anweisungen);
    edit.statusGewaehlt(StatusErledigt, form);
    if (!edit.Speichern(false, form))
        return std::nullopt;
    return edit.value("Wal_Referenz").toString();
}

QStringList WalQuittierung::quittieren(const QList<int> &walIds, const QuittierVorgaben &vorgaben,
                                       const QDateTime &moment, QWidget *form)
{
    QStringList log{QuittierLog::startZeile(moment)};
    // An order that is not closed leaves no line and does not stop the rest: three ids with the
    // second already done give the start line and two order lines.
    for (int walId : walIds)
        if (const auto referenz = quittiere(walId, vorgaben, form))
            log << QuittierLog::zeile(walId, *referenz);
    return log;
}

namespace QuittierLog {

QString dateiName(const QString &perNr, const QDateTime &moment)
{
    QString name = QStringLiteral("QUIT_") + perNr + moment.toString(DatumFormat) + u'_' + moment.toString(ZeitFormat);
    // Done before the extension is added, so that ".Log" keeps its dot.
    name.replace(u'.', u'_').replace(u':', u'_');
    return name + QStringLiteral(".Log");
}

QString startZeile(const QDateTime &moment)
{
    return QStringLiteral("Start Quittierung ") + moment.toString(DatumFormat) + u' ' + moment.toString(ZeitFormat);
}

QString zeile(int walId, const QString &referenz)
{
    return QStringLiteral("Wartungs-ID= ") + QString::number(walId) + QStringLiteral("  Referenz= ") + referenz;
}

bool schreiben(const QString &datenPfad, const QString &perNr, const QDateTime &moment, const QStringList &zeilen,
               QString *error)
{
    const QString ordner = ensureSubFolder(datenPfad, QStringLiteral("Logfiles"));
    return TextFile::writeWindows1252(QDir(ordner).filePath(dateiName(perNr, moment)), zeilen, error);
}

} // namespace QuittierLog
