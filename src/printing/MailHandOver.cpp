#include "MailHandOver.h"

#include "BackgroundRead.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

XdgEmailClient defaultClient;
MailClient *installedClient = nullptr;

// Whether the desktop names a program for mailto: addresses. Without xdg-mime the answer is
// left to xdg-email.
bool desktopHasMailProgram()
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForStarted(5000) || !BackgroundReads::waitForProgram(query, 5000))
        return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

MailHandOverResult XdgEmailClient::handOver(const MailMessage &mail)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return {MailHandOverResult::NoMailProgram, QStringLiteral("xdg-email ist nicht installiert (Paket xdg-utils).")};
    if (!desktopHasMailProgram())
        return {MailHandOverResult::NoMailProgram, {}};

    QStringList arguments{QStringLiteral("--utf8")};
    if (!mail.subject.isEmpty())
        arguments << QStringLiteral("--subject") << mail.subject;
    if (!mail.body.isEmpty())
        arguments << QStringLiteral("--body") << mail.body;
    for (const QString &file : mail.attachments)
        arguments << QStringLiteral("--attach") << file;
    // Each address as the value of "--to": one that begins with "-" is then no option, and
    // xdg-email encodes it, so that "?" or "&" in it cannot add fields to the message.
    for (const QString &address : mail.to)
        if (!address.isEmpty())
            arguments << QStringLiteral("--to") << address;

    auto *process = new QProcess;
    process->start(program, arguments);
    if (!process->waitForStarted(5000)) {
        const QString error = process->errorString();
        delete process;
        return {MailHandOverResult::Failed, error};
    }
    if (!BackgroundReads::waitForProgram(*process, waitMs)) {
        // Some mail programs keep xdg-email waiting while their window is open.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return {MailHandOverResult::Ok, {}};
    }
    const int code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    // Of what xdg-email tells on failure only its last line says what went wrong.
    const QString output =
        QString::fromLocal8Bit(process->readAllStandardError()).trimmed().section(QLatin1Char('\n'), -1).trimmed();
    delete process;
    if (code == 0)
        return {MailHandOverResult::Ok, {}};
    // xdg-email: 3 = no program found that could take the mail.
    if (code == 3)
        return {MailHandOverResult::NoMailProgram, {}};
    return {MailHandOverResult::Failed,
            output.isEmpty() ? QStringLiteral("xdg-email endete mit dem Code %1.").arg(code) : output};
}

MailClient &mailClient()
{
    return installedClient ? *installedClient : defaultClient;
}

MailClient *setMailClient(MailClient *client)
{
    MailClient *previous = installedClient;
    installedClient = client;
    return previous;
}
