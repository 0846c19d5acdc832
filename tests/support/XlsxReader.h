#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// A sheet or the workbook part of a written file, as Excel would read it.
inline QString xlsxPart(const QString &file, const QString &part)
{
    QProcess unzip;
    unzip.start("unzip", {"-p", file, part});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The sheet names of a written workbook, in order.
inline QStringList workbookSheets(const QString &file)
{
    QStringList names;
    QXmlStreamReader xml(xlsxPart(file, "xl/workbook.xml"));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
            names << xml.attributes().value("name").toString();
    return names;
}

// One sheet of a written file as a reader other than the writer finds it: each cell's value
// (shared and inline texts resolved), the number format and boldness of its style, the
// merged ranges, the column widths and the cells' fill colours.
struct ReadSheet
{
    QHash<QString, QString> values; // "B3" -> "12.5" or the text
    QHash<QString, QString> formats;
    QSet<QString> bold;
    QHash<QString, QString> fills; // "B3" -> "BEA58D", the cells with a fill of their own
    QSet<QString> cells;   // every cell written, blank ones too
    QSet<QString> numbers; // cells whose value is not a shared text
    QStringList merges;
    QHash<int, double> widths; // column from 1
    bool formula = false;      // any cell holds a formula
};

inline ReadSheet readSheet(const QString &file, int sheet = 1)
{
    ReadSheet result;
    // Number formats that Excel knows by their id alone.
    QHash<int, QString> numFmts{{0, "General"}, {3, "#,##0"}, {4, "#,##0.00"}, {14, "m/d/yyyy"}};
    QList<bool> boldFonts;
    QStringList fills;
    struct Xf
    {
        int numFmt, font, fill;
    };
    QList<Xf> xfs;
    QXmlStreamReader styles(xlsxPart(file, "xl/styles.xml"));
    bool inCellXfs = false;
    bool inFont = false;
    while (!styles.atEnd()) {
        styles.readNext();
        const QXmlStreamAttributes a = styles.attributes();
        if (styles.isStartElement() && styles.name() == u"numFmt")
            numFmts.insert(a.value("numFmtId").toInt(), a.value("formatCode").toString());
        else if (styles.isStartElement() && styles.name() == u"font") {
            inFont = true;
            boldFonts << false;
        } else if (styles.isEndElement() && styles.name() == u"font")
            inFont = false;
        else if (styles.isStartElement() && styles.name() == u"b" && inFont)
            boldFonts.last() = true;
        else if (styles.isStartElement() && styles.name() == u"fill")
            fills << QString();
        else if (styles.isStartElement() && styles.name() == u"fgColor" && !fills.isEmpty())
            fills.last() = a.value("rgb").toString().right(6).toUpper();
        else if (styles.name() == u"cellXfs")
            inCellXfs = styles.isStartElement();
        else if (styles.isStartElement() && styles.name() == u"xf" && inCellXfs)
            xfs << Xf{a.value("numFmtId").toInt(), a.value("fontId").toInt(), a.value("fillId").toInt()};
    }

    QStringList shared;
    QXmlStreamReader sst(xlsxPart(file, "xl/sharedStrings.xml"));
    while (!sst.atEnd())
        if (sst.readNext() == QXmlStreamReader::StartElement && sst.name() == u"t")
            shared << sst.readElementText();

    const QString part = xlsxPart(file, QString("xl/worksheets/sheet%1.xml").arg(sheet));
    result.formula = part.contains("<f>") || part.contains("<f ");
    QXmlStreamReader xml(part);
    QString ref;
    QString type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"c") {
            ref = a.value("r").toString();
            type = a.value("t").toString();
            result.cells.insert(ref);
            const Xf xf = xfs.value(a.value("s").toInt(), Xf{0, 0, 0});
            if (a.hasAttribute("s")) {
                result.formats.insert(ref, numFmts.value(xf.numFmt));
                if (boldFonts.value(xf.font))
                    result.bold.insert(ref);
                if (!fills.value(xf.fill).isEmpty())
                    result.fills.insert(ref, fills.value(xf.fill));
            }
        } else if (xml.name() == u"v") {
            const QString v = xml.readElementText();
            result.values.insert(ref, type == "s" ? shared.value(v.toInt()) : v);
            if (type != "s")
                result.numbers.insert(ref);
        } else if (xml.name() == u"t" && type == "inlineStr") {
            result.values.insert(ref, xml.readElementText());
        } else if (xml.name() == u"mergeCell") {
            result.merges << a.value("ref").toString();
        } else if (xml.name() == u"col") {
            for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                result.widths.insert(c, a.value("width").toDouble());
        }
    }
    return result;
}
