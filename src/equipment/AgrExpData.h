#pragma once
#include "AgrExpRules.h"
#include "XlsxWriter.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class Db;
class ExportTree;

// A row of the template export's field list: caption and code (the fixed fields' codes are
// negative, a technical-data item's code is its Ted_Id).
struct AgrExpField
{
    QString caption;
    int code = 0;
};

// The fields of the template export: the 21 fixed fields, then the type's technical-data
// items in their order (none for items without type).
QList<AgrExpField> agrExpFields(Db &db, int atpId);

// Collects the values of the items of one type below the start item: one row per item, or
// one per part of its parts list. Every value is read for the whole type at once; the
// superior item comes from the in-memory tree.
class AgrExpData
{
public:
    AgrExpData(Db &db, const ExportTree &tree);

    // The working tree's items of the type, in tree order.
    QList<int> itemIds(int atpId) const;

    // felder: (sheet column, field code) in field-list order.
    AgrExpTable collect(int atpId, const QList<QPair<int, int>> &felder, int startRow);

    // The description of the nearest item above that has a type which is no structure
    // level; empty when there is none (or the parents run in a circle).
    QString superior(int agrId) const;

    std::function<void(int position, int maximum)> progress;

    // A number as the sheet reads it: "2,5", "1250", no thousands separators.
    static QString numberText(double value);

private:
    Db &m_db;
    const ExportTree &m_tree;
    QSet<int> m_ebenen; // types that are structure levels
};

// What the dialog shows when "Export" is pressed.
struct AgrExpSettings
{
    int atpId = -1;
    QString vorlage, sheet, exportDatei;
    int startZeile = 1;
    QList<QPair<QString, int>> felder; // (typed column number, field code) in list order
    QString filterSpalte, filterText;
    AgrExpSumLine summe1, summe2;

    // The profile lines: fields with a column from 1 to 16384 only.
    AgrExpProfile profile() const;
};

// One export into the template: checks the settings, collects, sorts, filters, sums and
// writes the filled template to the output file. Nothing is written when it cannot run.
class AgrExpExport
{
public:
    AgrExpExport(Db &db, const ExportTree &tree) : m_data(db, tree) {}
    // Empty on success, else the message to show.
    QString run(const AgrExpSettings &settings);
    AgrExpData &data() { return m_data; }
    // Told how many cells the template takes; what it gives is told them as they are written.
    std::function<XlsxWriter::Progress(qint64 cells)> writing;
    // After a run: the cells written under a merged range of the user's template other than
    // its first cell ("C7"), in the file and counted by sums but not seen in Excel.
    const QStringList &verdeckteZellen() const { return m_verdeckt; }

    // The template must be an .xlsx or .xlsm workbook; empty when it is, else the message.
    static QString checkTemplate(const QString &vorlage);
    // The output file for a chosen name: the template's extension appended to a name
    // without one; empty with the message in error for another extension or the template.
    // Without a workbook template yet, .xlsx is appended and .xlsx or .xlsm accepted.
    static QString outputName(const QString &chosen, const QString &vorlage, QString *error);

private:
    AgrExpData m_data;
    QStringList m_verdeckt;
};
