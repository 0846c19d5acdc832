/*
 * Fills cells and merges into one sheet of an existing workbook by editing the XML as bytes, so
 * that what is not touched stays as the template has it. patch() reads the needed parts through
 * ZipReader, lets rewriteSheet() build the new sheet in memory, copies the template to a temporary
 * file beside the output, swaps the changed parts in that copy through ZipWriter and renames it
 * over the output. The small helpers find elements and attributes by plain text search; only the
 * relationships and the workbook's sheet list go through an XML reader. The buffers handed to
 * ZipWriter have to live until it is closed, because the zip library reads them only then.
 */
#include "XlsxTemplate.h"

#include "BackgroundRead.h"
#include "DocumentPermissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <zip.h>

namespace {

// Ending of the relationship type of the calculation chain. It finds the part in the workbook's
// relationships and later marks the element to take out of them.
const char *const calcChainType = "/calcChain";

// Reads the parts of a workbook. A template is a few hundred kilobytes; the sizes a zip
// directory declares are the file's word only, so a part is read in pieces up to what is
// really there and never beyond a limit no real workbook reaches, and a directory of more
// entries than any workbook has is not read at all.
class ZipReader
{
public:
    explicit ZipReader(const QString &path)
    {
        int code = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
        // The directory is already read at this point, but no part is unpacked. Dropping the
        // handle here makes isOpen() false, and problem() then says why.
        if (m_zip && zip_get_num_entries(m_zip, 0) > XlsxTemplate::maxEntries) {
            m_problem = QStringLiteral("Die Datei enthält mehr als %1 Teile und ist keine gültige Excel-Arbeitsmappe.")
                            .arg(XlsxTemplate::maxEntries);
            zip_discard(m_zip);
            m_zip = nullptr;
        }
    }
    ~ZipReader()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;
    bool isOpen() const { return m_zip != nullptr; }
    // Why the file or one of its parts was refused; empty when nothing was.
    QString problem() const { return m_problem; }
    // Gives the entry's index, or a negative number when the archive has no such part. The archive
    // must be open.
    zip_int64_t indexOf(const QString &name) const
    {
        return zip_name_locate(m_zip, name.toUtf8().constData(), 0);
    }
    // True means that out holds the complete part. After false its content must not be used;
    // problem() has a text only if a size limit was the cause.
    bool read(const QString &name, QByteArray *out) const
    {
        out->clear();
        const zip_int64_t index = indexOf(name);
        if (index < 0)
            return false;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0)
            return false;
        // A declared size over the limit is refused before anything is unpacked. The loop below
        // counts again, since the declaration may be absent or too small.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(XlsxTemplate::maxPartBytes))
            return tooLarge(name);
        zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file)
            return false;
        char chunk[1 << 16];
        zip_int64_t got = 0;
        while ((got = zip_fread(file, chunk, sizeof chunk)) > 0) {
            // Tested before the piece is appended, so out never grows past the limit.
            if (out->size() + got > XlsxTemplate::maxPartBytes) {
                zip_fclose(file);
                out->clear();
                return tooLarge(name);
            }
            out->append(chunk, qsizetype(got));
        }
        zip_fclose(file);
        // The loop ends with 0 at the end of the part and with a negative number on a read error.
        // A part whose length differs from its declared size counts as unreadable too.
        return got == 0 && (!(st.valid & ZIP_STAT_SIZE) || zip_uint64_t(out->size()) == st.size);
    }

private:
    // Returns false so that read() can pass the result straight on. The shift by 20 turns bytes
    // into whole megabytes for the message.
    bool tooLarge(const QString &name) const
    {
        m_problem = QStringLiteral("Der Teil \"%1\" der Datei ist größer als %2 MB und wird nicht gelesen.")
                        .arg(name)
                        .arg(XlsxTemplate::maxPartBytes >> 20);
        return false;
    }

    zip_t *m_zip = nullptr;
    // Mutable because read() is const and still has to note a refusal.
    mutable QString m_problem;
};

struct Relationship
{
    QString id, type, target;
};

// A missing attribute becomes an empty string. Reading stops at an XML error without reporting it,
// and the relationships found before it are returned.
QList<Relationship> relationships(const QByteArray &xml)
{
    QList<Relationship> result;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QStringLiteral("Relationship")) {
            const auto a = reader.attributes();
            result.append({a.value(QStringLiteral("Id")).toString(), a.value(QStringLiteral("Type")).toString(), a.value(QStringLiteral("Target")).toString()});
        }
    }
    return result;
}

// Folder of a part plus its relationship part, as the package names them.
QString relsOf(const QString &part)
{
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". Without a slash the index is -1, the
    // folder is empty and the result starts with "_rels/".
    const int slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// Turns a relationship's target into the name of a zip entry. A target with a leading slash counts
// from the package root, and entry names have no such slash. Others count from the part's folder:
// "worksheets/sheet1.xml" seen from "xl/workbook.xml" becomes "xl/worksheets/sheet1.xml".
QString resolve(const QString &part, const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    const int slash = part.lastIndexOf(u'/');
    return QDir::cleanPath(part.left(slash + 1) + target);
}

// An index found in names is used directly in sheetParts, so both lists must grow together.
struct Workbook
{
    QString part;                  // e.g. xl/workbook.xml
    QStringList names;             // sheet names in order
    QStringList sheetParts;        // their parts, same order
    QList<Relationship> rels;      // the workbook's relationships
};

bool loadWorkbook(const ZipReader &zip, Workbook *wb, QString *error)
{
    QByteArray rootRels;
    wb->part = QStringLiteral("xl/workbook.xml");
    // The root relationships may place the workbook part elsewhere; if they are missing or name
    // none, the usual path set above stays.
    if (zip.read(QStringLiteral("_rels/.rels"), &rootRels)) {
        for (const Relationship &r : relationships(rootRels))
            if (r.type.endsWith(QStringLiteral("/officeDocument")))
                wb->part = resolve(QString(), r.target);
    }
    QByteArray xml, relsXml;
    if (!zip.read(wb->part, &xml) || !zip.read(relsOf(wb->part), &relsXml)) {
        *error = QStringLiteral("Die Datei enthält keine Excel-Arbeitsmappe.");
        return false;
    }
    wb->rels = relationships(relsXml);
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QStringLiteral("sheet"))
            continue;
        QString id;
        // The relationship id is the attribute "id" in a namespace, usually written r:id.
        // Comparing the local name makes it independent of the prefix the file chose.
        for (const QXmlStreamAttribute &a : reader.attributes())
            if (a.name() == QStringLiteral("id") && !a.namespaceUri().isEmpty())
                id = a.value().toString();
        QString target;
        for (const Relationship &r : wb->rels)
            if (r.id == id)
                target = resolve(wb->part, r.target);
        // Appended even when no relationship matched and the target is empty, as otherwise the
        // parts of the sheets after it would shift by one.
        wb->names.append(reader.attributes().value(QStringLiteral("name")).toString());
        wb->sheetParts.append(target);
    }
    if (reader.hasError()) {
        *error = QStringLiteral("Die Arbeitsmappe ist beschädigt.");
        return false;
    }
    return true;
}

// Splits a reference such as "BC12" into row 12 and column 55. Capital letters followed by digits
// are accepted; "$B$2", "B" and "12" are refused, and so is row 0.
bool parseRef(const QByteArray &ref, int *row, int *column)
{
    int c = 0, r = 0, i = 0;
    // Letters count in base 26 with A as 1: for "BC", B gives 2, then 2 * 26 + 3 = 55.
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z')
        c = c * 26 + (ref[i++] - 'A' + 1);
    if (i == 0 || i == ref.size())
        return false;
    for (; i < ref.size(); ++i) {
        if (ref[i] < '0' || ref[i] > '9')
            return false;
        r = r * 10 + (ref[i] - '0');
    }
    *row = r;
    *column = c;
    return c > 0 && r > 0;
}

// Returns the raw bytes between the double quotes, with entities left undecoded. A missing
// attribute and an empty one both give an empty result. The tag must keep the space before its
// first attribute, as the search key starts with it.
QByteArray attribute(const QByteArray &tag, const QByteArray &name)
{
    // Attributes are matched as whole names: " r=" is not the end of " xr=".
    QByteArray key = " " + name + "=\"";
    const qsizetype at = tag.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype start = at + key.size();
    const qsizetype end = tag.indexOf('"', start);
    return end < 0 ? QByteArray() : tag.mid(start, end - start);
}

QByteArray withoutAttribute(QByteArray tag, const QByteArray &name)
{
    // The leading space is part of the key, so it goes with the attribute and the others stay
    // separated by one space. A tag without the attribute comes back unchanged.
    QByteArray key = " " + name + "=\"";
    const qsizetype at = tag.indexOf(key);
    if (at < 0)
        return tag;
    const qsizetype end = tag.indexOf('"', at + key.size());
    return end < 0 ? tag : tag.remove(at, end + 1 - at);
}

// Excel's own escape for characters XML cannot carry: _xHHHH_ (and "_x" of a literal
// such sequence escaped as _x005F_).
QByteArray escapeText(const QString &text)
{
    // Anchored at the start because it is tried on the rest of the text from each underscore on:
    // the literal text "_x0041_" becomes "_x005F_x0041_" and is shown as typed.
    static const QRegularExpression literal(QStringLiteral("^_x[0-9A-Fa-f]{4}_"));
    QString out;
    out.reserve(text.size() + 8);
    // Tab and line feed pass as they are. A carriage return is written as _x000D_, because an XML
    // reader would turn it into a line feed. Both halves of a proper surrogate pair pass; a lone
    // half has no UTF-8 form and is escaped. Upper-casing the escape also changes its x, which is
    // therefore set back to lower case.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char16_t u = ch.unicode();
        if (u == u'&')
            out += QStringLiteral("&amp;");
        else if (u == u'<')
            out += QStringLiteral("&lt;");
        else if (u == u'>')
            out += QStringLiteral("&gt;");
        else if (u == u'_' && literal.match(QStringView(text).mid(i)).hasMatch())
            out += QStringLiteral("_x005F_");
        else if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF || u == u'\r'
                 || (ch.isSurrogate() && !(ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                     && !(ch.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())))
            out += QStringLiteral("_x%1_").arg(int(u), 4, 16, QLatin1Char('0')).toUpper().replace(QStringLiteral("_X"), QStringLiteral("_x"));
        else
            out += ch;
    }
    return out.toUtf8();
}

// The shortest digits that read back as the same double, with a point as decimal sign whatever the
// locale: 0.1 stays "0.1".
QByteArray numberText(double value)
{
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

// A row taken apart into raw pieces, so that cells which are not replaced go back byte for byte.
// The map keeps the cells sorted by column, the order in which they must be written.
struct Row
{
    QByteArray attributes;        // the row's own attributes but r and spans
    QByteArray rowStyle;          // s of a row with customFormat="1"
    QMap<int, QByteArray> cells;  // column -> the cell's XML
    QByteArray rest;              // anything else inside the row, kept at its end
};

// Splits the inside of sheetData into rows. Each row must carry its number and each cell a
// reference that lies in its row; otherwise the result is false and the rows gathered so far are
// not to be used.
bool parseSheetData(const QByteArray &data, QMap<int, Row> *rows)
{
    qsizetype pos = 0;
    while (true) {
        const qsizetype start = data.indexOf("<row", pos);
        if (start < 0)
            return true;
        const qsizetype tagEnd = data.indexOf('>', start);
        if (tagEnd < 0)
            return false;
        const bool empty = data[tagEnd - 1] == '/';
        // Cuts off "<row" and, for an empty row, the closing slash. What is left starts with a
        // space, as attribute() needs it.
        QByteArray tag = data.mid(start + 4, tagEnd - start - 4 - (empty ? 1 : 0));
        const int r = attribute(tag, "r").toInt();
        if (r <= 0)
            return false;
        Row &row = (*rows)[r];
        if (attribute(tag, "customFormat") == "1")
            row.rowStyle = attribute(tag, "s");
        // The number is written anew from the map's key. spans is an optional hint of the columns
        // used, which would no longer be right once cells are added outside it, so it is dropped.
        row.attributes = withoutAttribute(withoutAttribute(tag, "r"), "spans");
        if (empty) {
            pos = tagEnd + 1;
            continue;
        }
        const qsizetype rowEnd = data.indexOf("</row>", tagEnd);
        if (rowEnd < 0)
            return false;
        qsizetype at = tagEnd + 1;
        while (at < rowEnd) {
            const qsizetype open = data.indexOf('<', at);
            if (open < 0 || open >= rowEnd)
                break;
            // The character after "<c" is checked so that a longer element name starting with c is
            // not taken for a cell.
            const bool isCell = data.mid(open, 2) == QByteArray("<c")
                                && (data[open + 2] == ' ' || data[open + 2] == '>' || data[open + 2] == '/');
            const qsizetype cellTagEnd = data.indexOf('>', open);
            // From the first element that is no cell, everything up to the row's end is kept
            // unread and written back behind the cells.
            if (!isCell) {
                row.rest += data.mid(open, rowEnd - open);
                break;
            }
            // If "</c>" is missing, indexOf gives -1 and cellEnd becomes 3, which the test below
            // catches.
            qsizetype cellEnd = data[cellTagEnd - 1] == '/' ? cellTagEnd + 1 : data.indexOf("</c>", cellTagEnd) + 4;
            if (cellEnd < 4)
                return false;
            const QByteArray cell = data.mid(open, cellEnd - open);
            int cr = 0, cc = 0;
            // Only the opening tag is searched, so that an r attribute inside the cell's content
            // cannot be mistaken for the reference.
            if (!parseRef(attribute(cell.left(cellTagEnd - open), "r"), &cr, &cc) || cr != r)
                return false;
            row.cells.insert(cc, cell);
            at = cellEnd;
        }
        pos = rowEnd + 6;
    }
}

// Both corners belong to the area, and the first must not lie behind the last.
struct Area
{
    int row, column, lastRow, lastColumn;
    bool overlaps(const Area &o) const
    {
        // Two areas overlap when their rows and their columns both meet; one common cell is
        // enough. Rows 1 to 3 and 3 to 5 meet in row 3.
        return row <= o.lastRow && o.row <= lastRow && column <= o.lastColumn && o.column <= lastColumn;
    }
};

// "A1:C3" gives rows 1 to 3 and columns 1 to 3; a single "B2" gives an area of one cell. After
// false the area may be partly filled.
bool parseArea(const QByteArray &ref, Area *area)
{
    const qsizetype colon = ref.indexOf(':');
    if (colon < 0) {
        if (!parseRef(ref, &area->row, &area->column))
            return false;
        area->lastRow = area->row;
        area->lastColumn = area->column;
        return true;
    }
    return parseRef(ref.left(colon), &area->row, &area->column)
           && parseRef(ref.mid(colon + 1), &area->lastRow, &area->lastColumn);
}

// The column must lie within 1 and maxColumn, as columnLetters() gives no letters outside that
// range and only the row number would be left.
QByteArray cellRef(int row, int column)
{
    return XlsxTemplate::columnLetters(column).toLatin1() + QByteArray::number(row);
}

// Elements of a worksheet that follow mergeCells, in the order the schema asks.
const char *const afterMergeCells[] = {
    "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions",
    "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties",
    "cellWatches", "ignoredErrors", "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF",
    "picture", "oleObjects", "controls", "webPublishItems", "tableParts", "extLst"};

// Finds the next opening tag of exactly this name at or after from, or -1. The character behind
// the name decides: a search for "mergeCell" passes over "<mergeCells", and one for "col" over
// "<cols". Prefixed names are not found.
qsizetype elementStart(const QByteArray &xml, const char *name, qsizetype from)
{
    const QByteArray open = QByteArray("<") + name;
    qsizetype at = from;
    while ((at = xml.indexOf(open, at)) >= 0) {
        const char next = at + open.size() < xml.size() ? xml[at + open.size()] : '\0';
        if (next == ' ' || next == '>' || next == '/')
            return at;
        at += open.size();
    }
    return -1;
}

// The styles of whole columns (<cols>): a cell written where the sheet has none takes its
// column's format, as a cell typed in Excel does.
QMap<int, QByteArray> columnStyles(const QByteArray &head)
{
    QMap<int, QByteArray> styles;
    qsizetype at = 0;
    while ((at = elementStart(head, "col", at)) >= 0) {
        const qsizetype end = head.indexOf('>', at);
        if (end < 0)
            break;
        const QByteArray tag = head.mid(at, end - at);
        const QByteArray style = attribute(tag, "style");
        // One col element covers a range: min 2, max 4 and style 7 give columns 2, 3 and 4 the
        // style 7. The upper end is capped at maxColumn, so a huge max cannot stretch the loop.
        const int first = attribute(tag, "min").toInt(), last = attribute(tag, "max").toInt();
        if (!style.isEmpty() && first > 0)
            for (int c = first; c <= qMin(last, XlsxTemplate::maxColumn); ++c)
                styles.insert(c, style);
        at = end;
    }
    return styles;
}

// The group of a shared formula whose master cell this is ("" for any other cell). Its
// other cells carry no formula text of their own, so the master must not be overwritten
// while they stay.
QByteArray sharedMaster(const QByteArray &cell, qsizetype from)
{
    // The master is the cell whose shared formula has a ref attribute, the range it serves; the
    // others carry only the group number si.
    const qsizetype f = elementStart(cell, "f", from);
    if (f < 0)
        return {};
    const QByteArray tag = cell.mid(f, cell.indexOf('>', f) - f);
    return attribute(tag, "t") == "shared" && !attribute(tag, "ref").isEmpty() ? attribute(tag, "si") : QByteArray();
}

// True for any cell that belongs to one of the groups, whether or not it is a master.
bool sharesFormula(const QByteArray &cell, const QSet<QByteArray> &groups)
{
    const qsizetype f = elementStart(cell, "f", 0);
    if (f < 0)
        return false;
    const QByteArray tag = cell.mid(f, cell.indexOf('>', f) - f);
    return attribute(tag, "t") == "shared" && groups.contains(attribute(tag, "si"));
}

// Puts the cells and merges into the sheet's XML. The text is split into head, sheetData and tail,
// each is renewed on its own, and xml is assigned only at the very end, so after false it is still
// what was passed in. formulaOverwritten tells the caller whether the calculation chain has to go.
bool rewriteSheet(QByteArray *xml, const QList<XlsxTemplate::Cell> &cells,
                  const QList<XlsxTemplate::Merge> &merges, bool *formulaOverwritten, QString *error,
                  const std::function<void(qint64 cells)> &written)
{
    const auto broken = [error] {
        *error = QStringLiteral("Das Tabellenblatt der Vorlage kann nicht gelesen werden.");
        return false;
    };
    const qsizetype dataStart = elementStart(*xml, "sheetData", 0);
    if (dataStart < 0)
        return broken();
    const qsizetype dataTagEnd = xml->indexOf('>', dataStart);
    if (dataTagEnd < 0)
        return broken();
    // An empty, self-closed sheetData leaves inner empty and gives no rows. Otherwise 12 is the
    // length of "</sheetData>".
    qsizetype dataEnd; // index after the whole sheetData element
    QByteArray inner;
    if (xml->at(dataTagEnd - 1) == '/') {
        dataEnd = dataTagEnd + 1;
    } else {
        const qsizetype close = xml->indexOf("</sheetData>", dataTagEnd);
        if (close < 0)
            return broken();
        inner = xml->mid(dataTagEnd + 1, close - dataTagEnd - 1);
        dataEnd = close + 12;
    }
    QMap<int, Row> rows;
    if (!parseSheetData(inner, &rows))
        return broken();

    // The column formats stand before sheetData, so the head is enough to search.
    const QMap<int, QByteArray> colStyles = columnStyles(xml->left(dataStart));
    QSet<QByteArray> sharedGroups;
    QByteArray sharedCell;
    qint64 done = 0;
    *formulaOverwritten = false;
    for (const XlsxTemplate::Cell &cell : cells) {
        if (cell.row < 1 || cell.row > XlsxTemplate::maxRow || cell.column < 1 || cell.column > XlsxTemplate::maxColumn) {
            *error = QStringLiteral("Die Zeile %1 oder die Spalte %2 liegt ausserhalb des Tabellenblatts.").arg(cell.row).arg(cell.column);
            return false;
        }
        // Creates the row if the template has none. The map puts it in its place by number, so the
        // cells may come in any order.
        Row &row = rows[cell.row];
        const QByteArray old = row.cells.value(cell.column);
        QByteArray style;
        if (!old.isEmpty()) {
            const qsizetype tagEnd = old.indexOf('>');
            // The replaced cell's format is all that is kept of it. If the list names a cell
            // twice, the second finds the style the first wrote and replaces its value.
            style = attribute(old.left(tagEnd), "s");
            if (elementStart(old, "f", tagEnd) >= 0)
                *formulaOverwritten = true;
            // Not refused at once: later entries of the list may overwrite the group's other cells
            // as well, and then nothing depends on the master any more.
            if (const QByteArray group = sharedMaster(old, tagEnd); !group.isEmpty()) {
                sharedGroups.insert(group);
                sharedCell = cellRef(cell.row, cell.column);
            }
        } else {
            // A new cell takes the format of its row before that of its column, and none if
            // neither has one.
            style = row.rowStyle.isEmpty() ? colStyles.value(cell.column) : row.rowStyle;
        }
        QByteArray out = "<c r=\"" + cellRef(cell.row, cell.column) + '"';
        if (!style.isEmpty())
            out += " s=\"" + style + '"';
        switch (cell.kind) {
        case XlsxTemplate::Cell::Text:
            // The text is stored in the cell itself, so the workbook's shared string table needs
            // no change. The space attribute keeps blanks at its start and end.
            out += " t=\"inlineStr\"><is><t xml:space=\"preserve\">" + escapeText(cell.text) + "</t></is></c>";
            break;
        case XlsxTemplate::Cell::Number:
            out += "><v>" + numberText(cell.number) + "</v></c>";
            break;
        case XlsxTemplate::Cell::Formula:
            // The number beside the formula is its cached result, shown until the workbook is
            // calculated.
            out += "><f>" + escapeText(cell.text) + "</f><v>" + numberText(cell.number) + "</v></c>";
            break;
        }
        row.cells.insert(cell.column, out);
        // Reports the number of cells done so far; the function may be empty.
        if (written)
            written(++done);
    }

    // Runs after the replacements, so only cells that still use an overwritten master's formula
    // count. The message names the last such master met in the list.
    if (!sharedGroups.isEmpty()) {
        for (const Row &row : std::as_const(rows))
            for (const QByteArray &c : row.cells)
                if (sharesFormula(c, sharedGroups)) {
                    *error = QStringLiteral("Die Zelle %1 der Vorlage enthält eine Formel, die weitere Zellen mitbenutzen. "
                                            "Sie kann nicht überschrieben werden.").arg(QString::fromLatin1(sharedCell));
                    return false;
                }
    }

    QByteArray data = "<sheetData>";
    // 0 stands for "none yet", which works because rows and columns count from 1.
    int minRow = 0, maxRow = 0, minColumn = 0, maxColumn = 0;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const Row &row = it.value();
        data += "<row r=\"" + QByteArray::number(it.key()) + '"' + row.attributes;
        if (row.cells.isEmpty() && row.rest.isEmpty()) {
            data += "/>";
            continue;
        }
        data += '>';
        for (const QByteArray &c : row.cells)
            data += c;
        data += row.rest + "</row>";
        // Rows without cells are written but do not widen the used range. As the map is sorted by
        // row, the first row with cells sets minRow and the latest one maxRow; the columns have to
        // be compared.
        if (!row.cells.isEmpty()) {
            minRow = minRow ? minRow : it.key();
            maxRow = it.key();
            minColumn = minColumn ? qMin(minColumn, row.cells.firstKey()) : row.cells.firstKey();
            maxColumn = qMax(maxColumn, row.cells.lastKey());
        }
    }
    data += "</sheetData>";

    QByteArray tail = xml->mid(dataEnd);
    QByteArray head = xml->left(dataStart);

    // Merges: the sheet's own stay; a new one overlapping any of them is left out.
    QList<Area> existing;
    QByteArray mergeXml;
    const qsizetype mergeStart = elementStart(tail, "mergeCells", 0);
    // The part of the tail from insertAt up to removeEnd is replaced by the new block. If the
    // sheet has no merges yet, both are equal and nothing is removed.
    qsizetype insertAt = -1, removeEnd = -1;
    if (mergeStart >= 0) {
        const qsizetype mergeTagEnd = tail.indexOf('>', mergeStart);
        if (mergeTagEnd < 0)
            return broken();
        const bool selfClosed = tail.at(mergeTagEnd - 1) == '/';
        const qsizetype closeTag = selfClosed ? mergeTagEnd : tail.indexOf("</mergeCells>", mergeTagEnd);
        if (closeTag < 0)
            return broken();
        // 13 is the length of "</mergeCells>".
        const qsizetype close = selfClosed ? mergeTagEnd + 1 : closeTag + 13;
        const QByteArray block = tail.mid(mergeStart, close - mergeStart);
        qsizetype at = 0;
        // The search starts at the block's own "<mergeCells" tag, which elementStart() passes
        // over.
        while ((at = elementStart(block, "mergeCell", at)) >= 0) {
            const qsizetype end = block.indexOf('>', at);
            Area area;
            if (parseArea(attribute(block.mid(at, end - at), "ref"), &area))
                existing.append(area);
            mergeXml += block.mid(at, end + 1 - at);
            at = end;
        }
        insertAt = mergeStart;
        removeEnd = close;
    } else {
        // The new block must stand before the earliest of these elements the sheet has, so the
        // smallest position wins, not the first name found. Elements that belong before it, such
        // as autoFilter, are not in the list and stay in front.
        for (const char *name : afterMergeCells) {
            const qsizetype at = elementStart(tail, name, 0);
            if (at >= 0 && (insertAt < 0 || at < insertAt))
                insertAt = at;
        }
        // With none of them present, the block goes right before the end of the sheet.
        if (insertAt < 0)
            insertAt = tail.lastIndexOf("</worksheet>");
        if (insertAt < 0)
            return broken();
        removeEnd = insertAt;
    }
    int count = int(existing.size());
    for (const XlsxTemplate::Merge &m : merges) {
        const Area area{m.row, m.column, m.lastRow, m.lastColumn};
        // Compares with the sheet's own merges and with the new ones already taken, so of two new
        // merges that overlap the earlier in the list stays.
        if (std::any_of(existing.cbegin(), existing.cend(), [&](const Area &a) { return a.overlaps(area); }))
            continue;
        mergeXml += "<mergeCell ref=\"" + cellRef(m.row, m.column) + ':' + cellRef(m.lastRow, m.lastColumn) + "\"/>";
        existing.append(area); // merges that overlap make the sheet unreadable for Excel
        ++count;
    }
    // Without a merge the tail stays as it is, since an empty mergeCells element would not be
    // valid.
    if (count > 0)
        tail.replace(insertAt, removeEnd - insertAt,
                     "<mergeCells count=\"" + QByteArray::number(count) + "\">" + mergeXml + "</mergeCells>");

    const qsizetype dimension = elementStart(head, "dimension", 0);
    if (dimension >= 0) {
        const qsizetype end = head.indexOf('>', dimension);
        // The used range is written as its two corners: rows 2 to 9 and columns 1 to 4 give
        // "A2:D9". A sheet without cells gets "A1".
        const QByteArray ref = minRow ? cellRef(minRow, minColumn) + ':' + cellRef(maxRow, maxColumn) : QByteArray("A1");
        head.replace(dimension, end + 1 - dimension, "<dimension ref=\"" + ref + "\"/>");
    }
    *xml = head + data + tail;
    return true;
}

// Removes the one element <name .../> or <name ...>...</name> whose tag contains marker.
void removeElement(QByteArray *xml, const char *name, const QByteArray &marker)
{
    // The marker is looked for in the opening tag only. If no tag contains it, the XML stays
    // unchanged.
    qsizetype at = 0;
    while ((at = elementStart(*xml, name, at)) >= 0) {
        const qsizetype tagEnd = xml->indexOf('>', at);
        if (tagEnd < 0)
            return;
        if (xml->mid(at, tagEnd - at).contains(marker)) {
            qsizetype end = tagEnd + 1;
            if (xml->at(tagEnd - 1) != '/') {
                const QByteArray close = QByteArray("</") + name + '>';
                end = xml->indexOf(close, tagEnd) + close.size();
            }
            xml->remove(at, end - at);
            return;
        }
        at = tagEnd;
    }
}

// The template's own formulas (a total under the filled block, say) keep the values cached
// when the user last saved it; Excel shows them unchanged until it recalculates. The
// workbook therefore asks for a full calculation when it is opened. calcPr follows these
// elements of the workbook, in the order the schema asks.
void requestCalculationOnOpening(QByteArray *workbookXml)
{
    QByteArray &xml = *workbookXml;
    const qsizetype calcPr = elementStart(xml, "calcPr", 0);
    if (calcPr >= 0) {
        const qsizetype tagEnd = xml.indexOf('>', calcPr);
        if (tagEnd < 0)
            return;
        // An existing fullCalcOnLoad is taken out first, as an attribute that appears twice would
        // make the XML malformed. The other settings of calcPr stay.
        QByteArray tag = withoutAttribute(xml.mid(calcPr, tagEnd - calcPr), "fullCalcOnLoad");
        // sizeof counts the closing zero as well, so the position is 7, right behind "<calcPr".
        tag.insert(int(sizeof("<calcPr") - 1), " fullCalcOnLoad=\"1\"");
        xml.replace(calcPr, tagEnd - calcPr, tag);
        return;
    }
    if (elementStart(xml, "workbook", 0) < 0)
        return; // a prefixed workbook: an unprefixed element would not be in its namespace
    qsizetype insertAt = -1;
    // The end that lies farthest back wins: in a workbook with sheets and definedNames the element
    // goes behind definedNames.
    for (const char *before : {"</sheets>", "</functionGroups>", "</externalReferences>", "</definedNames>"}) {
        const qsizetype at = xml.indexOf(before);
        if (at >= 0)
            insertAt = std::max(insertAt, at + qsizetype(qstrlen(before)));
    }
    // A self-closed functionGroups has no end tag for the loop above to find, so its own closing
    // bracket is used.
    const qsizetype groups = elementStart(xml, "functionGroups", 0);
    if (groups >= 0 && xml.indexOf("</functionGroups>") < 0)
        insertAt = std::max(insertAt, xml.indexOf('>', groups) + 1);
    if (insertAt > 0)
        xml.insert(insertAt, "<calcPr fullCalcOnLoad=\"1\"/>");
}

// Changes an existing archive in place. replace() and remove() only note what is to be done, and
// close() writes it. An object destroyed without a successful close() discards the changes and
// leaves the file as it was.
class ZipWriter
{
public:
    explicit ZipWriter(const QString &path)
    {
        int code = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), 0, &code);
    }
    ~ZipWriter()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;
    bool isOpen() const { return m_zip != nullptr; }
    bool replace(const QString &name, const QByteArray &data)
    {
        const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), 0);
        // The last argument 0 means that the library neither copies nor frees the bytes, so data
        // must stay alive and unchanged until close() has returned.
        zip_source_t *source = zip_source_buffer(m_zip, data.constData(), zip_uint64_t(data.size()), 0);
        if (index < 0 || !source)
            return false;
        // After success the archive owns the source; only after a failure does it have to be freed
        // here.
        if (zip_file_replace(m_zip, zip_uint64_t(index), source, 0) != 0) {
            zip_source_free(source);
            return false;
        }
        return true;
    }
    bool remove(const QString &name)
    {
        const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), 0);
        return index >= 0 && zip_delete(m_zip, zip_uint64_t(index)) == 0;
    }
    bool close()
    {
        // A failed zip_close leaves the archive open, so the handle is kept for the destructor to
        // discard. After success it is no longer valid and must be cleared.
        if (zip_close(m_zip) != 0)
            return false;
        m_zip = nullptr;
        return true;
    }

private:
    zip_t *m_zip = nullptr;
};

} // namespace

// Gives the column's letters, or an empty string outside 1 to maxColumn.
QString XlsxTemplate::columnLetters(int column)
{
    if (column < 1 || column > maxColumn)
        return {};
    QString letters;
    // The letters have no zero, hence the n - 1: 55 gives (54 % 26) = 2, a C, then n = 54 / 26 =
    // 2, a B, together "BC".
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// Returns the names in workbook order. On failure the list is empty and error, if given, is set; a
// refusal noted by the reader goes before the general reason, as it is more exact.
QStringList XlsxTemplate::sheetNames(const QString &workbook, QString *error)
{
    QString reason;
    ZipReader zip(workbook);
    Workbook wb;
    if (!zip.isOpen())
        reason = QStringLiteral("Die Datei kann nicht als Excel-Arbeitsmappe geöffnet werden.");
    else if (loadWorkbook(zip, &wb, &reason))
        return wb.names;
    if (error)
        *error = zip.problem().isEmpty() ? reason : zip.problem();
    return {};
}

// Any failure gives an empty list without a reason, just like a sheet that has no merges.
QList<XlsxTemplate::Merge> XlsxTemplate::sheetMerges(const QString &workbook, const QString &sheet)
{
    ZipReader zip(workbook);
    Workbook wb;
    QString reason;
    QByteArray xml;
    if (!zip.isOpen() || !loadWorkbook(zip, &wb, &reason))
        return {};
    const int index = int(wb.names.indexOf(sheet));
    if (index < 0 || !zip.read(wb.sheetParts.at(index), &xml))
        return {};
    QList<Merge> merges;
    qsizetype at = elementStart(xml, "mergeCells", 0);
    // Without a mergeCells element the loop does not start. A tag that is never closed makes end
    // and then at -1, which ends it.
    while (at >= 0 && (at = elementStart(xml, "mergeCell", at)) >= 0) {
        const qsizetype end = xml.indexOf('>', at);
        Area area;
        if (end > at && parseArea(attribute(xml.mid(at, end - at), "ref"), &area))
            merges.append({area.row, area.column, area.lastRow, area.lastColumn});
        at = end;
    }
    return merges;
}

// The output appears under its name only when complete: each failure before the rename returns
// false, sets error if given, and leaves an existing output file as it was.
bool XlsxTemplate::patch(const QString &templatePath, const QString &sheet, const QString &output,
                         const QList<Cell> &cells, const QList<Merge> &merges, QString *error,
                         const XlsxWriter::Progress &progress)
{
    QString reason;
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Declared outside the blocks because the writer further down reads these buffers when it
    // closes.
    QByteArray sheetXml, relsXml, typesXml, workbookXml;
    Workbook wb;
    bool formulaOverwritten = false;
    {
        ZipReader zip(templatePath);
        // Prefers the reader's own refusal, for instance a part that is too large, to the general
        // message of the failed step.
        const auto refused = [&](const QString &why) { return fail(zip.problem().isEmpty() ? why : zip.problem()); };
        if (!zip.isOpen())
            return refused(QStringLiteral("Die Datei kann nicht als Excel-Arbeitsmappe geöffnet werden."));
        if (!loadWorkbook(zip, &wb, &reason))
            return refused(reason);
        const int index = int(wb.names.indexOf(sheet));
        if (index < 0 || !zip.read(wb.sheetParts.at(index), &sheetXml))
            return refused(QStringLiteral("Die Vorlage enthält kein Tabellenblatt \"%1\".").arg(sheet));
        if (!rewriteSheet(&sheetXml, cells, merges, &formulaOverwritten, &reason, progress.rows))
            return fail(reason);
        // loadWorkbook() keeps only the parsed names and relationships, so the raw text is read
        // again to be edited.
        zip.read(wb.part, &workbookXml);
        zip.read(relsOf(wb.part), &relsXml);
        zip.read(QStringLiteral("[Content_Types].xml"), &typesXml);
        if (!zip.problem().isEmpty())
            return fail(zip.problem());
    }
    // Stays empty when the workbook has no calculation chain, and then none is removed below.
    QString calcChain;
    for (const Relationship &r : wb.rels)
        if (r.type.endsWith(QLatin1String(calcChainType)))
            calcChain = resolve(wb.part, r.target);

    const QFileInfo target(output);
    // Created in the output's own folder, because a rename can replace a file in one step only
    // within one file system.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    QFile source(templatePath);
    if (!temp.open() || !source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Die Exportdatei kann nicht geschrieben werden."));
    // The whole template is copied first, so that parts nobody changes are already in the new
    // file.
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (temp.write(chunk) != chunk.size())
            return fail(QStringLiteral("Die Exportdatei kann nicht geschrieben werden."));
    }
    // Writes out what is still buffered before the zip library opens the file by its name. The
    // file itself stays until temp is destroyed.
    temp.close();
    {
        ZipWriter zip(temp.fileName());
        requestCalculationOnOpening(&workbookXml);
        bool ok = zip.isOpen() && zip.replace(wb.sheetParts.at(int(wb.names.indexOf(sheet))), sheetXml)
                  && zip.replace(wb.part, workbookXml);
        if (ok && formulaOverwritten && !calcChain.isEmpty()) {
            // Excel keeps the order of calculation of formula cells here; one that is now a
            // value would make Excel report the workbook as damaged.
            removeElement(&relsXml, "Relationship", calcChainType);
            // The content types name a part with a leading slash, the zip entry has none. The
            // quotes around it make the whole name match.
            removeElement(&typesXml, "Override", QByteArray("\"/" + calcChain.toUtf8() + '"'));
            ok = zip.remove(calcChain) && zip.replace(relsOf(wb.part), relsXml)
                 && zip.replace(QStringLiteral("[Content_Types].xml"), typesXml);
        }
        // Announced here because the compressing and writing takes place in close(), after the
        // rows have been counted.
        if (ok && progress.packing)
            progress.packing();
        if (!ok || !BackgroundReads::besideTheWindows<bool>([&zip] { return zip.close(); }))
            return fail(QStringLiteral("Die Exportdatei kann nicht geschrieben werden."));
    }
    // Set before the rename, so that the file has these permissions from the moment it appears
    // under its final name.
    setDocumentPermissions(temp.fileName());
    // std::rename replaces an existing output, which QFile::rename would refuse to do.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(output).constData()) != 0)
        return fail(QStringLiteral("Die Exportdatei kann nicht geschrieben werden."));
    // Only now is the temporary name gone. On the earlier returns automatic removal is still on
    // and deletes the unfinished copy.
    temp.setAutoRemove(false);
    return true;
}
