/*
 * Puts nine file parsers behind one call shape, so that a test or fuzz driver can feed them raw
 * bytes by name. Each adapter writes the bytes through put() to the path its parser will open,
 * then runs the parser on that file and drops the result; coming back from the call is all that is
 * asked. File names are fixed per adapter, so one work folder serves a long run, each input
 * replacing the one before.
 */
#include "FileReaders.h"

#include "ExportTemplate.h"
#include "GridTextFile.h"
#include "ProfileFile.h"
#include "RepTemplate.h"
#include "RevTemplate.h"
#include "StartConfig.h"
#include "VarGlobal.h"
#include "WaaBlock.h"
#include "WprVorlage.h"
#include "XlsxTemplate.h"

#include <QDir>
#include <QFile>

namespace {

QString put(const QString &path, const QByteArray &bytes)
{
    // QFile::open creates no folders, so the parent has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Truncate drops the previous input, so a shorter one leaves no old tail behind.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

void startConfig(const QString &folder, const QByteArray &bytes)
{
    put(startConfigPath(folder, QStringLiteral("PfadDB.CFG")), bytes);
    readStartConfig(folder, QStringLiteral("PfadDB.CFG"));
}

void profile(const QString &folder, const QByteArray &bytes)
{
    ProfileFile(put(folder + QStringLiteral("/AggrTab.Ini"), bytes)).read();
}

void gridText(const QString &folder, const QByteArray &bytes)
{
    GridTextFile::load(put(folder + QStringLiteral("/liste.txt"), bytes));
}

void waaBlock(const QString &folder, const QByteArray &bytes)
{
    WaaBlock::load(put(folder + QStringLiteral("/block.waa"), bytes));
}

void reportTemplate(const QString &folder, const QByteArray &bytes)
{
    RepTemplate().load(put(folder + QStringLiteral("/bericht.Rep"), bytes));
}

void revisionTemplate(const QString &folder, const QByteArray &bytes)
{
    const QString file = put(folder + QStringLiteral("/revision.Rev"), bytes);
    // A new object for each flag value, so the second load starts without state from the first.
    RevTemplate().load(file, true);
    RevTemplate().load(file, false);
}

void checklistTemplate(const QString &folder, const QByteArray &bytes)
{
    // The template is found by name through this global, so it is set before the path is built.
    PfadDB = folder;
    put(vorlagenPfad(QStringLiteral("Checkliste")), bytes);
    VorlageLaden(QStringLiteral("Checkliste"));
}

void exportTemplate(const QString &folder, const QByteArray &bytes)
{
    QString error;
    ExportTemplate::read(put(folder + QStringLiteral("/export.epv"), bytes), &error);
}

void xlsxTemplate(const QString &folder, const QByteArray &bytes)
{
    const QString file = put(folder + QStringLiteral("/vorlage.xlsx"), bytes);
    const QStringList sheets = XlsxTemplate::sheetNames(file);
    // first() must not be called on an empty list, which damaged bytes can produce.
    if (!sheets.isEmpty())
        XlsxTemplate::patch(file, sheets.first(), folder + QStringLiteral("/ausgabe.xlsx"),
                            {{2, 2, XlsxTemplate::Cell::Text, QStringLiteral("x"), 0}}, {{3, 1, 4, 1}});
}

} // namespace

const QList<FileReader> &fileReaders()
{
    static const QList<FileReader> readers{
        {"startconfig", startConfig},   {"profile", profile},
        {"gridtext", gridText},         {"waa", waaBlock},
        {"report", reportTemplate},     {"revision", revisionTemplate},
        {"checklist", checklistTemplate}, {"export", exportTemplate},
        {"xlsx", xlsxTemplate},
    };
    return readers;
}

// The pointer leads into the static list and so stays valid; an unknown name gives null.
const FileReader *fileReader(const QString &name)
{
    for (const FileReader &r : fileReaders())
        if (name == QLatin1String(r.name))
            return &r;
    return nullptr;
}
