#include "RemoteRequest.h"

#include "Db.h"
#include "TextFile.h"
#include "VarGlobal.h"

#include <QFile>

QString RemoteRequest::defaultFileName()
{
    return PfadAppData + "/KomFil.Txt";
}

std::optional<QString> RemoteRequest::take() const
{
    // An MSR address is short; anything longer than a line of the column is not a request.
    const std::optional<QStringList> lines = TextFile::readLines(m_fileName, {.maxLineLength = 1024, .maxLines = 1});
    if (!lines || lines->isEmpty())
        return std::nullopt;
    QFile file(m_fileName);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    return lines->first();
}

std::optional<int> RemoteRequest::itemOf(Db &db, const QString &benAdr)
{
    const QVariant id = db.value("select first 1 Agr_Id from AgrDaten where Agr_BenAdr = ? order by Agr_Id", {benAdr});
    if (!id.isValid())
        return std::nullopt;
    return id.toInt();
}
