#pragma once

// Hands an e-mail (recipients, subject, body, attachments) to the desktop's mail program,
// which shows it to the user for sending. The program uses xdg-email; tests install a
// recorder in its place.

#include <QString>
#include <QStringList>

struct MailMessage
{
    QStringList to;
    QString subject;
    QString body;
    QStringList attachments; // full paths
};

struct MailHandOverResult
{
    enum Status { Ok, NoMailProgram, Failed };
    Status status = Failed;
    QString detail; // what the desktop reported, when anything

    bool ok() const { return status == Ok; }
};

class MailClient
{
public:
    virtual ~MailClient() = default;
    virtual MailHandOverResult handOver(const MailMessage &mail) = 0;
};

// The desktop's mail program through xdg-email. A mail program that stays open with the
// message counts as having taken it.
class XdgEmailClient : public MailClient
{
public:
    MailHandOverResult handOver(const MailMessage &mail) override;
    // How long to wait for xdg-email to report before the mail counts as taken.
    int waitMs = 10000;
};

MailClient &mailClient();
// Installs another mail client (nullptr: xdg-email again) and returns the one it replaces.
MailClient *setMailClient(MailClient *client);
