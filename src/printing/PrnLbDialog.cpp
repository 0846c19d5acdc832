/*
 * Keeps the working data of printouts and passes mails to the mail client. The grid stores rows of
 * uneven length and fills them up only on reading; sorting moves whole rows below the fixed ones.
 * The memo stores text with uniform line breaks and wraps it afresh at each lines() call, using
 * measured font widths. Both mail methods build a MailMessage, hand it over and let reportHandOver
 * show a failure and turn the status into a MailResult.
 */
#include "PrnLbDialog.h"

#include "MailHandOver.h"
#include "DateText.h"
#include "Messages.h"
#include "PrintFonts.h"
#include "TextFile.h"
#include "VarGlobal.h"

#include <QCollator>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <exception>
#include <optional>

// The constructor does not set this pointer, so whoever creates the form has to assign it. The
// destructor resets it only if it still points to the object being destroyed.
TPrnLbDlg *PrnLbDlg = nullptr;

// ---- StringGrid ------------------------------------------------------------------------

StringGrid::StringGrid(int columns, QList<int> dateColumns)
    : m_columns(std::max(columns, 1)), m_dateColumns(dateColumns.begin(), dateColumns.end())
{
}

// Changes only the width to which row() fills up. Cells beyond a smaller count stay stored, and
// cell() still returns them.
void StringGrid::setColumnCount(int columns)
{
    m_columns = std::max(columns, 1);
}

void StringGrid::setRowCount(int rows)
{
    // A negative count empties the grid. Added rows hold no cells; cell() reads them as empty
    // text.
    rows = std::max(rows, 0);
    while (m_rows.size() > rows)
        m_rows.removeLast();
    while (m_rows.size() < rows)
        m_rows.append(QStringList());
}

QString StringGrid::cell(int column, int row) const
{
    if (row < 0 || row >= m_rows.size() || column < 0)
        return {};
    return m_rows.at(row).value(column);
}

void StringGrid::setCell(int column, int row, const QString &text)
{
    if (row < 0 || column < 0)
        return;
    // On an empty grid of 5 columns, setCell(6, 2, ...) creates rows 0 to 2, raises the column
    // count to 7 and fills row 2 up to 7 cells; rows 0 and 1 stay without cells.
    if (row >= m_rows.size())
        setRowCount(row + 1);
    if (column >= m_columns)
        m_columns = column + 1;
    // Taken only after setRowCount, because appending rows can move the list's storage and
    // invalidate a reference.
    QStringList &cells = m_rows[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

QStringList StringGrid::row(int row) const
{
    // A row number outside the grid gives a full row of empty cells. A row longer than the column
    // count is returned uncut.
    QStringList cells = m_rows.value(row);
    while (cells.size() < m_columns)
        cells.append(QString());
    return cells;
}

void StringGrid::appendRow(const QStringList &cells)
{
    m_rows.append(cells);
    if (cells.size() > m_columns)
        m_columns = int(cells.size());
}

void StringGrid::clear()
{
    // Column count, date columns and fixedRows survive, so the grid can be refilled with the same
    // layout.
    m_rows.clear();
}

QDate StringGrid::parseDate(const QString &text)
{
    // Only the part before the first blank is read, so "day.month.year 14:30" counts as its day.
    // Unreadable text gives an invalid QDate, which sort() relies on.
    return DateText::readDate(text.trimmed().section(QLatin1Char(' '), 0, 0)).value_or(QDate());
}

void StringGrid::sort(const QList<SortKey> &keys)
{
    if (keys.isEmpty() || m_rows.size() - fixedRows < 2)
        return;
    QCollator collator(FmtSettings);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as characters, so "10" comes before "9" in a text column.
    collator.setNumericMode(false);

    // Dates are parsed once per row instead of in each comparison. dates[i] belongs to keys[i];
    // text keys get an invalid placeholder so the positions stay aligned.
    struct Keyed
    {
        QStringList cells;
        QList<QDate> dates;
    };
    QList<Keyed> rows;
    for (qsizetype r = fixedRows; r < m_rows.size(); ++r) {
        Keyed k{m_rows.at(r), {}};
        for (const SortKey &key : keys)
            k.dates.append(isDateColumn(key.column) ? parseDate(k.cells.value(key.column)) : QDate());
        rows.append(std::move(k));
    }
    // The first key that differs decides. Rows equal in all keys must return false both ways,
    // which the sort requires and which keeps their order.
    std::stable_sort(rows.begin(), rows.end(), [&](const Keyed &a, const Keyed &b) {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const SortKey &key = keys.at(i);
            int c = 0;
            if (isDateColumn(key.column)) {
                const QDate &da = a.dates.at(i);
                const QDate &db = b.dates.at(i);
                // Unreadable dates first, then by day.
                c = da == db ? 0 : (!da.isValid() ? -1 : (!db.isValid() ? 1 : (da < db ? -1 : 1)));
            } else {
                c = collator.compare(a.cells.value(key.column), b.cells.value(key.column));
            }
            // Descending order reverses the whole comparison, so unreadable dates then come last.
            if (c != 0)
                return key.order == Qt::AscendingOrder ? c < 0 : c > 0;
        }
        return false;
    });
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_rows[fixedRows + i] = rows.at(i).cells;
}

// ---- WrapMemo --------------------------------------------------------------------------

void WrapMemo::setText(const QString &text)
{
    m_text = text;
    // The pair has to go first: replacing single "\r" beforehand would turn "a\r\nb" into two
    // breaks with an empty paragraph between them.
    m_text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void WrapMemo::append(const QString &line)
{
    QString added = line;
    added.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    added.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // No break is put before the first paragraph. An empty line appended to an empty memo
    // therefore leaves it empty.
    m_text = m_text.isEmpty() ? added : m_text + QLatin1Char('\n') + added;
}

bool WrapMemo::loadFromFile(const QString &fileName)
{
    const std::optional<QStringList> lines = TextFile::readLines(fileName, SettingsFileLimits);
    // On failure the previous text and font settings stay as they were.
    if (!lines)
        return false;
    setText(lines->join(QLatin1Char('\n')));
    return true;
}

namespace {

QString trimmedRight(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1).isSpace())
        --end;
    return s.left(end);
}

// Breaks one paragraph into lines no wider than `limit` (0.1 mm).
void wrapParagraph(const QString &paragraph, const PrnFont &font, double limit, QStringList &out)
{
    // Trailing blanks are not measured, so a blank after the last fitting word does not push that
    // word to the next line.
    auto fits = [&](const QString &s) {
        const QString visible = trimmedRight(s);
        return visible.isEmpty() || PrintFonts::textWidth(font, visible) <= limit;
    };
    // Each match is a word with the blanks after it: "ab  cd" gives "ab  " and "cd". Leading
    // blanks form a match of their own, and empty matches are skipped below.
    static const QRegularExpression words(QStringLiteral("\\S*\\s*"));

    QString line;
    bool any = false;
    auto push = [&](const QString &s) {
        out << trimmedRight(s);
        any = true;
    };
    auto it = words.globalMatch(paragraph);
    while (it.hasNext()) {
        QString word = it.next().captured();
        if (word.isEmpty())
            continue;
        if (fits(line + word)) {
            line += word;
            continue;
        }
        if (!trimmedRight(line).isEmpty()) {
            push(line);
            line.clear();
        }
        // A word wider than the line is broken at characters, at least one a line.
        while (!word.isEmpty() && !fits(word)) {
            // Starting at 1 takes a character even if it alone is too wide; otherwise the loop
            // would never end.
            qsizetype k = 1;
            while (k < word.size() && fits(word.left(k + 1)))
                ++k;
            // A surrogate pair is one character in two units; the second is taken along so the
            // pair is not split over two lines.
            if (k < word.size() && word.at(k - 1).isHighSurrogate())
                ++k;
            push(word.left(k));
            word = word.mid(k);
        }
        line = word;
    }
    // An empty or blank paragraph still yields one empty line, which keeps blank lines of the text
    // in the output.
    if (!trimmedRight(line).isEmpty() || !any)
        push(line);
}

} // namespace

QStringList WrapMemo::lines() const
{
    QStringList out;
    // Splitting an empty text would give one empty paragraph and so one line instead of none.
    if (m_text.isEmpty())
        return out;
    const PrnFont font{m_fontName, m_fontSize, m_fontStyle};
    // An inch is 96 pixels or 254 tenths of a millimetre, so the default width of 400 becomes
    // about 1058.3.
    const double limit = m_width * 254.0 / 96.0;
    for (const QString &paragraph : m_text.split(QLatin1Char('\n')))
        wrapParagraph(paragraph, font, limit, out);
    return out;
}

// ---- TPrnLbDlg -------------------------------------------------------------------------

TPrnLbDlg::TPrnLbDlg(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("PrnLbDlg"));
}

TPrnLbDlg::~TPrnLbDlg()
{
    if (PrnLbDlg == this)
        PrnLbDlg = nullptr;
}

QList<int> TPrnLbDlg::ids(const QStringList &list)
{
    QList<int> result;
    for (const QString &line : list) {
        bool ok = false;
        // Blanks around the number are accepted. Since other lines are dropped, positions in the
        // result need not match those in the list.
        const int id = line.trimmed().toInt(&ok);
        if (ok)
            result << id;
    }
    return result;
}

namespace {

const QString NoMailProgramText = QStringLiteral(
    "Es ist kein E-Mail-Programm eingerichtet, das die E-Mail übernehmen kann.\r"
    "Bitte in den Einstellungen des Arbeitsplatzes ein Standard-E-Mail-Programm festlegen.");

QString handOverFailedText(const QString &detail)
{
    QString text = QStringLiteral("Die E-Mail konnte nicht an das E-Mail-Programm übergeben werden.");
    if (!detail.isEmpty())
        text += QLatin1Char('\r') + detail;
    return text;
}

// Reports a failed hand-over and gives the result a caller reads.
int reportHandOver(const MailHandOverResult &result)
{
    // Failed leaves the switch to reach the general message below.
    switch (result.status) {
    case MailHandOverResult::Ok:
        return MailSent;
    case MailHandOverResult::NoMailProgram:
        showMessage(result.detail.isEmpty() ? NoMailProgramText : NoMailProgramText + QLatin1Char('\r') + result.detail,
                    MsgType::Error, MsgButton::Ok);
        return MailNoProgram;
    case MailHandOverResult::Failed:
        break;
    }
    showMessage(handOverFailedText(result.detail), MsgType::Error, MsgButton::Ok);
    return MailFailure;
}

QStringList splitAddresses(const QString &addresses)
{
    QStringList result;
    // Doubled or trailing separators produce no empty recipient.
    for (const QString &a : addresses.split(QRegularExpression(QStringLiteral("[;,]"))))
        if (!a.trimmed().isEmpty())
            result << a.trimmed();
    return result;
}

std::optional<QString> valueOf(const QStringList &lines, const QString &name)
{
    // The first line with the name wins, and case is ignored. Only the first "=" separates, so
    // "body=a=b" gives "a=b". A missing name gives nullopt, a name without text an empty string.
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return std::nullopt;
}

} // namespace

bool TPrnLbDlg::DisplayMail(const QString &Address, const QString &Subject, const QString &Body,
                            const QString &Attachment)
{
    try {
        MailMessage mail;
        mail.to = splitAddresses(Address);
        mail.subject = Subject;
        mail.body = Memo1.text().isEmpty() ? Body : Memo1.text();
        if (!Attachment.isEmpty()) {
            // Checked before the hand-over, so a mail is not passed on without its attachment.
            if (!QFileInfo::exists(Attachment)) {
                showMessage("Der Anhang \"" + Attachment + "\" wurde nicht gefunden. Die E-Mail wurde nicht übergeben.",
                            MsgType::Error, MsgButton::Ok);
                return false;
            }
            mail.attachments << Attachment;
        }
        return reportHandOver(mailClient().handOver(mail)) == MailSent;
    } catch (const std::exception &e) {
        // A std::exception supplies its text as detail; anything else thrown is reported without
        // one. Both paths end in the false below.
        showMessage(handOverFailedText(QString::fromLocal8Bit(e.what())), MsgType::Error, MsgButton::Ok);
    } catch (...) {
        showMessage(handOverFailedText(QString()), MsgType::Error, MsgButton::Ok);
    }
    return false;
}

int TPrnLbDlg::SendEMail(const QStringList &Mail, const QStringList &Adressen)
{
    try {
        MailMessage mail;
        // Blank entries are skipped before counting, so the limit applies to real recipients: 10
        // pass, 11 are refused.
        for (qsizetype i = 1; i < Adressen.size(); ++i)
            if (!Adressen.at(i).trimmed().isEmpty())
                mail.to << Adressen.at(i).trimmed();
        if (mail.to.size() > 10) {
            showMessage(QStringLiteral("There were too many recipients; no message was sent."), MsgType::Error,
                        MsgButton::Ok);
            return MailTooManyRecipients;
        }
        // Numbers must run on from 0: with "attachment0" and "attachment2" only the first is
        // attached. One missing file refuses the whole mail.
        for (int n = 0;; ++n) {
            const std::optional<QString> file = valueOf(Mail, QStringLiteral("attachment%1").arg(n));
            if (!file || file->isEmpty())
                break;
            if (!QFileInfo::exists(*file)) {
                showMessage(QStringLiteral("The specified attachment was not found; no message was sent."),
                            MsgType::Error, MsgButton::Ok);
                return MailAttachmentNotFound;
            }
            mail.attachments << *file;
        }
        // A missing subject or body line becomes empty text. Memo1 plays no part here, unlike in
        // DisplayMail.
        mail.subject = valueOf(Mail, QStringLiteral("subject")).value_or(QString());
        mail.body = valueOf(Mail, QStringLiteral("body")).value_or(QString());
        return reportHandOver(mailClient().handOver(mail));
    } catch (const std::exception &e) {
        showMessage(handOverFailedText(QString::fromLocal8Bit(e.what())), MsgType::Error, MsgButton::Ok);
    } catch (...) {
        showMessage(handOverFailedText(QString()), MsgType::Error, MsgButton::Ok);
    }
    // Reached only after an exception, which has already been shown.
    return MailFailure;
}
