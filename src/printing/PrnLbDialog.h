#pragma once

// The print work form: the hand-over area between the windows that choose what to print and
// the print routines that draw it (id lists, prepared rows, word-wrap buffers), and the two
// ways of handing an e-mail to the user's mail program. Created once at start, never shown.
// Every printout fills what it reads: nothing is cleared between printouts.

#include "SortKey.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

// Rows of text cells. Date columns sort by date (cells in the user's short date format or
// day.month.year, a time after the date being ignored; unreadable cells first), the others
// alphabetically, ignoring case.
class StringGrid
{
public:
    explicit StringGrid(int columns = 5, QList<int> dateColumns = {});

    int columnCount() const { return m_columns; }
    void setColumnCount(int columns);
    int rowCount() const { return int(m_rows.size()); }
    // Adds empty rows or drops rows from the end.
    void setRowCount(int rows);

    // "" outside the grid.
    QString cell(int column, int row) const;
    // Grows the grid as needed.
    void setCell(int column, int row, const QString &text);
    QStringList row(int row) const;
    void appendRow(const QStringList &cells);
    void clear();

    // Rows before this one keep their place when sorting (headings).
    int fixedRows = 0;
    // Stable: rows equal in every key keep their order.
    void sort(const QList<SortKey> &keys);
    void sortByColumn(int column, Qt::SortOrder order = Qt::AscendingOrder) { sort({{column, order}}); }
    bool isDateColumn(int column) const { return m_dateColumns.contains(column); }

    static QDate parseDate(const QString &text);

private:
    int m_columns;
    QList<QStringList> m_rows;
    QSet<int> m_dateColumns;
};

// A word-wrap buffer: text, a width in screen pixels at 96 per inch and a font; its lines
// are the text broken at blanks (a longer word at characters) to fit that width, one per
// paragraph at least, as a memo with word wrap shows it.
class WrapMemo
{
public:
    WrapMemo() = default;

    void setText(const QString &text);
    QString text() const { return m_text; }
    void clear() { m_text.clear(); }
    // Adds a paragraph.
    void append(const QString &line);
    // Reads a text file (UTF-8, else Latin-1); false when it cannot be read.
    bool loadFromFile(const QString &fileName);

    int width() const { return m_width; }
    void setWidth(int pixels) { m_width = pixels; }
    double fontSize() const { return m_fontSize; }
    void setFontSize(double points) { m_fontSize = points; }
    QString fontName() const { return m_fontName; }
    void setFontName(const QString &name) { m_fontName = name; }
    // PrnFontStyle bits: a bold line is wider than a plain one.
    int fontStyle() const { return m_fontStyle; }
    void setFontStyle(int style) { m_fontStyle = style; }

    // The wrapped lines; none for an empty text.
    QStringList lines() const;
    int lineCount() const { return int(lines().size()); }

private:
    QString m_text;
    int m_width = 400;
    double m_fontSize = 8;
    QString m_fontName = QStringLiteral("Arial");
    int m_fontStyle = 0;
};

// Results of SendEMail (the numbering of the mail interface the system used).
enum MailResult : int {
    MailSent = 0,
    MailCancelled = 1,
    MailFailure = 2,
    MailNoProgram = 3,
    MailTooManyRecipients = 10,
    MailAttachmentNotFound = 11,
};

class TPrnLbDlg : public QObject
{
    Q_OBJECT
public:
    explicit TPrnLbDlg(QObject *parent = nullptr);
    ~TPrnLbDlg() override;

    QStringList LB0;   // ids of the records to print, in print order (one decimal id a line)
    QStringList LB1;   // id filter of list printouts
    QStringList LB2;
    QStringList PrnLB; // rows of the life-record overview, fields joined by "~"
    StringGrid SgSort{7, {0}};
    StringGrid SgDat{5, {0}};
    StringGrid Sg;
    StringGrid Sg1;
    StringGrid Sg2;
    WrapMemo Memo1; // Arial 8 pt: the buffer of PrnBlock and the body of DisplayMail
    WrapMemo Memo2;
    WrapMemo Memo3;

    // The lines of a list as ids; a line that is not a number is skipped.
    static QList<int> ids(const QStringList &list);

    // Hands a mail to the user's mail program, which shows it for sending. The body is the
    // text of Memo1 (Body when Memo1 is empty); `Address` may hold several addresses
    // separated by ";". True when the mail program took it; any failure is shown and gives false.
    bool DisplayMail(const QString &Address, const QString &Subject, const QString &Body, const QString &Attachment);

    // Hands a mail to the user's mail program. `Mail` holds name=value lines "subject",
    // "body", "attachment0", "attachment1", ... (the first missing or empty number ends the
    // attachments); `Adressen` the recipients from element 1 on (element 0 is not used, at
    // most 10). Returns MailSent when the mail program took it, otherwise the failure (shown
    // to the user): a caller counts the mail as sent only on MailSent.
    int SendEMail(const QStringList &Mail, const QStringList &Adressen);
};

extern TPrnLbDlg *PrnLbDlg;
