#pragma once

#include "Db.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>

class ExportTree;
class XlsxWriter;

// The column boxes of the equipment data export, in the column order of the output.
enum class ExportBox {
    Strukturebenen,
    MsrNummer,
    Bezeichnung,
    Lieferant,
    Maschinennummer,
    Aggregatetyp,
    Prioritaet,
    Zustand,
    IbsDatum,
    Zaehlertyp,
    SpsReferenz,
    Zaehlerfaktor,
    Zaehlereinheit,
    Erfassungsart,
    Zaehlerintervall,
    Kostenstelle,
    Abteilung,
    Beschaffungspreis,
    Lebensdauer,
    Wartungskosten,
    Entstoerungskosten,
    Kostensumme,
};
inline size_t qHash(ExportBox box, size_t seed = 0) { return ::qHash(int(box), seed); }
using ExportBoxes = QSet<ExportBox>;

enum class ExportGroup { Allgemein, Zaehler, Erweitert };

struct ExportBoxInfo
{
    ExportBox box;
    int code; // in export templates; 0: not stored
    QString caption;
    ExportGroup group;
};

// Every box in the column order of the output.
const QList<ExportBoxInfo> &exportBoxes();
ExportBoxes allExportBoxes();
// The header of a box's column; the cost columns name the currency of the user's locale.
QString exportHeader(ExportBox box);

// One ticked row of the type list: the type (-1: items without type) and its text.
struct ExportType
{
    int atpId = -1;
    QString text;
};

// The type list of the export: " *ohne Typ", then every type that occurs in the working
// tree, by name. Structure levels cannot be ticked by hand, only by a template.
class ExportTypeList
{
public:
    struct Row
    {
        int atpId = -1;
        QString text;
        int count = 0;
        bool ebene = false;
        bool ticked = false;
    };

    static inline const QString OhneTyp = QStringLiteral(" *ohne Typ");

    // Every row unticked.
    void build(Db &db, const ExportTree &tree);
    const QList<Row> &rows() const { return m_rows; }
    // A tick by hand; false when the row is a structure level and keeps its state.
    bool setTicked(int row, bool ticked);
    // "Alle anwählen": every row but the structure levels; "Alle abwählen": every row.
    void alleAnwaehlen();
    void alleAbwaehlen();
    // Ticks exactly the rows of the given types, structure levels included.
    void tickExactly(const QList<int> &atpIds);
    // "Anz. Objekte": the items of the ticked rows.
    int anzahl() const;
    QList<ExportType> ticked() const;
    // The list as a sheet: the three visible columns, ticks as "X".
    QList<QVariantList> sheetRows() const;

private:
    QList<Row> m_rows;
};

// One sheet of an export workbook: the header row, then one row per item.
struct ExportSheet
{
    QString name;
    QList<QVariantList> rows;
};

struct ExportOptions
{
    // 0: "Ohne technische Daten" on one sheet; 1: one sheet per type with its technical data.
    int ausgabeart = 0;
    QList<ExportType> types; // the ticked rows of the type list, in list order
    ExportBoxes boxes;
};

// The export run: the rows of the working tree's items of the ticked types. The master
// data and the cost sums are read once per run, the technical data once per exported type.
class AgrExport
{
public:
    static inline const QString AlleDaten = QStringLiteral("Alle Daten");

    AgrExport(Db &db, const ExportTree &tree, ExportOptions options);

    // Called after each item: items done of the items to do.
    std::function<void(int position, int maximum)> progress;

    // The first workbook. With anlModus only installations (items whose description begins
    // with "$") are written, and their ids are collected in anlagen().
    QList<ExportSheet> exportieren(bool anlModus);
    const QList<int> &anlagen() const { return m_anlagen; }
    // The second workbook of "Anl.Export": every item below the installations found, with the
    // id of the first installation whose branch holds it.
    QList<ExportSheet> anlagenExport();

    // A type's sheet name from its text in the type list.
    static QString sheetName(const QString &typeText);
    static XlsxWriter workbook(const QList<ExportSheet> &sheets);

private:
    struct TechColumns
    {
        QStringList headers;
        QList<int> tedIds;
        QHash<qint64, QString> values; // (Agr_Id << 32 | Ted_Id) -> value
    };

    void readItems();
    // The sheets of a run: "Alle Daten", or one per ticked type with its technical data.
    QList<ExportSheet> sheets(const QHash<int, int> *owners, const std::function<bool(const DbRow &item)> &accept);
    TechColumns readTechColumns(int atpId);
    // With owners (the second workbook): only items that have one, and an "ANL-ID" column.
    QList<QVariantList> sheetRows(const QSet<int> &types, const TechColumns *tech, const QHash<int, int> *owners,
                                  const std::function<bool(const DbRow &item)> &accept);
    QVariant value(ExportBox box, const DbRow &item) const;
    int itemsToDo() const;
    void step();

    Db &m_db;
    const ExportTree &m_tree;
    ExportOptions m_options;
    QList<ExportBox> m_columns; // ticked boxes but the levels, in column order
    QHash<int, DbRow> m_items;
    QHash<int, QPair<double, double>> m_costs; // maintenance, faults
    QList<int> m_anlagen;
    int m_position = 0;
    int m_maximum = 0;
};
