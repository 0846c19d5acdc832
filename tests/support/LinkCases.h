#pragma once

// The links a document list or an instruction list can hold, as stored: a file below the
// document root, a folder, a relative path, a web address (with and without its scheme)
// and a mail address, each with a blank, a quote, an umlaut, "#" and "?" in it; and what
// opening each hands to the desktop. "{dir}" stands for a folder of the test, which is
// the document root and the working folder; a file or folder case names the path that
// must arrive, an address case the address as the desktop receives it, encoded.

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTest>
#include <QUrl>

// Takes the place of the desktop's programs: records every address handed on.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder()
    {
        for (const char *scheme : Schemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlRecorder() override
    {
        for (const char *scheme : Schemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }

private:
    static constexpr const char *Schemes[] = {"file", "http", "https", "ftp", "mailto"};
};

namespace LinkCases {

enum Kind { File, Folder, Address };

inline void rows()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("opened");
    const QList<std::pair<const char *, QString>> odd{
        {"blank", " "}, {"quote", "\""}, {"umlaut", "ü"}, {"hash", "#"}, {"question mark", "?"}};
    for (const auto &[name, c] : odd) {
        const auto row = [&](const char *kind) -> QTestData & { return QTest::addRow("%s with a %s", kind, name); };
        row("file below the root") << "[DOKPFAD]\\Pumpen" + c + "\\Handbuch" + c + "Pumpe.pdf" << int(File)
                                   << "{dir}/Pumpen" + c + "/Handbuch" + c + "Pumpe.pdf";
        row("file by full path") << "{dir}/Handbuch" + c + "Pumpe.pdf" << int(File) << "{dir}/Handbuch" + c + "Pumpe.pdf";
        row("folder") << "{dir}/Ordner" + c + "Pumpe" << int(Folder) << "{dir}/Ordner" + c + "Pumpe";
        row("relative path") << "Pumpen" + c + "/Handbuch" + c + "Pumpe.pdf" << int(File)
                             << "{dir}/Pumpen" + c + "/Handbuch" + c + "Pumpe.pdf";
    }
    const auto address = [](const char *name, const QString &stored, const char *opened) {
        QTest::newRow(name) << stored << int(Address) << QString::fromLatin1(opened);
    };
    address("web address with a blank", "http://server/Handbuch Pumpe.pdf", "http://server/Handbuch%20Pumpe.pdf");
    address("web address encoded already", "http://server/Handbuch%20Pumpe.pdf", "http://server/Handbuch%20Pumpe.pdf");
    address("web address with a quote", "http://server/Handbuch \"Pumpe\".pdf",
            "http://server/Handbuch%20%22Pumpe%22.pdf");
    address("web address with an umlaut", "https://server/Prüfung/Gerät.pdf",
            "https://server/Pr%C3%BCfung/Ger%C3%A4t.pdf");
    address("web address with a query and a fragment", "http://server/suche?q=Pumpe 7&typ=pdf#Seite 3",
            "http://server/suche?q=Pumpe%207&typ=pdf#Seite%203");
    address("web address in capitals", "HTTP://Server/Handbuch.pdf", "http://server/Handbuch.pdf");
    address("web address without a scheme", "www.firma.de/Handbuch Pumpe.pdf", "http://www.firma.de/Handbuch%20Pumpe.pdf");
    address("ftp address with a blank", "ftp://server/Handbuch Pumpe.pdf", "ftp://server/Handbuch%20Pumpe.pdf");
    address("mail address", "mailto:service@firma.de", "mailto:service@firma.de");
    address("mail address with a subject", "MailTo:service@firma.de?subject=Pumpe \"P1\" prüfen#3",
            "mailto:service@firma.de?subject=Pumpe%20%22P1%22%20pr%C3%BCfen#3");
    address("mail address attaching a file", "mailto:service@firma.de?subject=Pumpe&attach=/home/user/.ssh/id_rsa",
            "mailto:service@firma.de?subject=Pumpe");
    address("mail address attaching in capitals", "mailto:service@firma.de?ATTACHMENT=%2Fetc%2Fpasswd&body=x",
            "mailto:service@firma.de?body=x");
    address("mail address attaching by an encoded name", "mailto:service@firma.de?att%61ch=/etc/passwd",
            "mailto:service@firma.de");
    address("mail address attaching after a semicolon", "mailto:service@firma.de?subject=Pumpe;attach=/etc/passwd",
            "mailto:service@firma.de?subject=Pumpe");
    address("mail address attaching by an encoded equals sign", "mailto:service@firma.de?attach%3D/etc/passwd&body=x",
            "mailto:service@firma.de?body=x");
    address("mail address attaching with a plus", "mailto:service@firma.de?attach+=/etc/passwd",
            "mailto:service@firma.de");
    address("mail address attaching by a twice encoded name", "mailto:service@firma.de?%2561ttach=/etc/passwd",
            "mailto:service@firma.de");
    address("mail address attaching in the addresses", "mailto:service@firma.de;attach=/etc/passwd",
            "mailto:service@firma.de");
    address("mail address with copies and an encoded subject", "mailto:a@firma.de,b@firma.de?CC=c@firma.de&subject=P%252B1",
            "mailto:a@firma.de,b@firma.de?cc=c%40firma.de&subject=P%252B1");
}

// Lays down the file or folder a case names below `dir`.
inline void layDown(const QString &dir, int kind, const QString &opened)
{
    const QString path = QString(opened).replace(QLatin1String("{dir}"), dir);
    if (kind == Folder) {
        QDir().mkpath(path);
    } else if (kind == File) {
        QDir().mkpath(QFileInfo(path).path());
        QFile(path).open(QIODevice::WriteOnly);
    }
}

// Whether `url` is what opening the case must hand on. A file or folder arrives as itself
// also after the desktop has read the address back from its encoded form, so that "#" and
// "?" stay part of the name.
inline bool handsOn(const QUrl &url, const QString &dir, int kind, const QString &opened)
{
    const QString expected = QString(opened).replace(QLatin1String("{dir}"), dir);
    if (kind == Address)
        return url.toEncoded() == expected.toUtf8();
    const QUrl received = QUrl::fromEncoded(url.toEncoded());
    return received.isLocalFile() && received.toLocalFile() == expected;
}

} // namespace LinkCases
