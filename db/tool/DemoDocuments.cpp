/*
 * Gives the demo data's document links real files to point at. It collects the distinct links of
 * three tables that start with the placeholder, writes a hand-built PDF for three out of four of
 * them below the folder, and then stores that folder's absolute path in SysDaten. The links
 * themselves stay as they are.
 */
#include "DemoDocuments.h"

#include "Db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString Placeholder = QStringLiteral("[DOKPFAD]");
constexpr int DokumentVerzeichnis = 1;

// A one-page PDF that names the document: small enough to write by hand, and any viewer opens it.
QByteArray pdfNaming(const QString &title)
{
    QByteArray text;
    for (const char ch : title.toLatin1()) {
        // Parentheses and backslashes delimit or escape a PDF string, so a title such as "Plan
        // (alt)" needs a backslash before each.
        if (ch == '(' || ch == ')' || ch == '\\')
            text += '\\';
        text += ch;
    }
    const QByteArray content = "BT /F1 16 Tf 72 770 Td (Demo-Dokument: " + text + ") Tj ET";
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, because readers find object n by position: ten digits
    // of offset, then ten more characters including the space before the line end.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

int layDownDemoDocuments(Db &db, const QString &folder)
{
    const QDir root(folder);
    const DbRows links = db.rows(
        "select distinct Link from ("
        "  select Ado_LinkDatei as Link from AdoDaten union select Waa_InfoDatei from WaaDaten"
        "  union select Wfd_InfoDatei from WfdDaten) "
        "where Link starting with ? order by 1",
        {Placeholder});
    int written = 0;
    for (qsizetype i = 0; i < links.size(); ++i) {
        if (i % 4 == 3)
            continue;
        // Drops the placeholder and the separator after it: "[DOKPFAD]/a/b.pdf" becomes "a/b.pdf".
        const QString relative = links[i].at(0).toString().mid(Placeholder.size() + 1);
        const QString path = root.filePath(relative);
        QFile file(path);
        if (!root.mkpath(QFileInfo(relative).path()) || !file.open(QIODevice::WriteOnly))
            throw std::runtime_error(("Datei nicht angelegt: " + path).toStdString());
        file.write(pdfNaming(QFileInfo(relative).completeBaseName()));
        ++written;
    }
    // Done last, so a file that cannot be created throws before the setting changes.
    db.exec("update SysDaten set Sys_ParWert = ? where Sys_Id = ?", {root.absolutePath(), DokumentVerzeichnis});
    return written;
}
