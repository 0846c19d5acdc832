#pragma once
#include "XlsxTemplate.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// A column box of the template export (filter, sum lines, field list): empty, or a sheet
// column from 1 to 16384. Anything else typed into it is not a column.
struct AgrExpColumn
{
    // nullopt: the text is neither empty nor a column; 0: empty.
    static std::optional<int> parse(const QString &text);
};

// One sum line: runs of equal keys in column schluessel get the total of column summe in
// column ablage; with verbinden the column right of it is merged too.
struct AgrExpSumLine
{
    QString summe, schluessel, ablage;
    bool verbinden = false;
    bool isSet() const { return !summe.isEmpty() && !schluessel.isEmpty() && !ablage.isEmpty(); }
};

// The collected values of an export, one row per item or part, before they go into the sheet.
// Column c is sheet column c; row d (from 0) goes to sheet row startRow + d.
class AgrExpTable
{
public:
    explicit AgrExpTable(int startRow = 1) : m_startRow(startRow) {}
    void addRow(const QMap<int, QString> &cells) { m_rows.append(cells); }
    const QList<QMap<int, QString>> &rows() const { return m_rows; }

    // Ascending by the key column's text, case ignored; equal keys keep their order.
    void sortBy(int column);
    // Keeps the rows whose cell in column contains text, case ignored.
    void filter(int column, const QString &text);
    // The runs of a sum line; false with the message text when the sum column holds a
    // value that is no number while it is the target column too (nothing is changed then).
    bool sumUp(int summe, int schluessel, int ablage, bool verbinden, QString *error);

    // The cells for the sheet: texts that read as a German number without a leading zero
    // ("400", "2,5", "-3") as numbers, every other value as text; only non-empty values.
    QList<XlsxTemplate::Cell> cells() const;
    const QList<XlsxTemplate::Merge> &merges() const { return m_merges; }

    // "2,5" -> 2.5; nullopt for texts that are no such number ("0042", "abc", "1.5").
    static std::optional<double> germanNumber(const QString &text);

private:
    struct Formula
    {
        QString text;
        double cached;
    };
    int m_startRow;
    QList<QMap<int, QString>> m_rows;
    QMap<QPair<int, int>, Formula> m_formulas; // (row index, column)
    QList<XlsxTemplate::Merge> m_merges;
};

// A named export profile of one type: file name + "_EXP_" + type id + ".Ini" in the data
// root's "Profiles" folder, shared by all users.
struct AgrExpProfile
{
    QString vorlage, sheet, exportDatei;
    int startZeile = 1;
    QList<QPair<int, int>> felder; // (column, field code) in field-list order
    QString filterSpalte, filterText;
    AgrExpSumLine summe1, summe2;

    QStringList lines() const;
    // Reads the lines; an unreadable line ends the reading there, what came before stays.
    static AgrExpProfile fromLines(const QStringList &lines);

    // A name that can be part of a file name in the profiles folder: not empty, no path or
    // wildcard characters, not "." or "..".
    static bool validName(const QString &name);
    static QString fileName(const QString &name, int atpId);
    // The profile's file in folder: the one whose name matches without regard to letter
    // case (profiles are listed that way), else the name it gets when first saved.
    static QString path(const QString &folder, const QString &name, int atpId);
    // The profile names of a type in folder, from its files (letter case ignored), by name.
    static QStringList names(const QString &folder, int atpId);
};
