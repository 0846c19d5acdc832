#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Db;
class XlsxWriter;

// One article type the export offers: its id (-1 for the articles without type), the text
// of the type list and how many articles it has.
struct ExportTyp
{
    int atpId = -1;
    QString text;
    int anzahl = 0;
};

// The article register as a workbook: every chosen article on the one sheet "Alle Daten",
// or one sheet per chosen type with the type's technical data as further columns "TD …".
// Only the articles of the supplier choice are written (0 all, -1 those without supplier).
class ArticleExport
{
public:
    explicit ArticleExport(Db &db) : m_db(db) {}

    // " *ohne Typ" first when articles without type exist, then every type that has
    // articles, by name; counted under the supplier choice.
    QList<ExportTyp> typen(int konFilter);

    // Adds the sheets to the workbook; `gelesen` is told after each sheet how many articles it
    // read for it. Without technical data the one sheet is written also when no type is chosen;
    // with them, one per type.
    void fuellen(XlsxWriter &book, const QList<ExportTyp> &gewaehlt, bool mitTechDaten, int konFilter,
                 const std::function<void(int artikel)> &gelesen = {});

    // The sheet of a type: its text without the leading blank, every character but digits,
    // letters and umlauts as "_", at most 31 characters and distinct from the sheets before.
    static QString blattName(const QString &typText, const QStringList &vergeben);
    static QStringList kopfzeile();

private:
    Db &m_db;
};
