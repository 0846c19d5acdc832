#pragma once

#include "WalListe.h"

#include <QAbstractTableModel>

#include <optional>

class XlsxWriter;

// The weekly plan as the grid shows it: the descriptive columns in the order of the user's
// profile, one column per week, then a hidden empty column and the hidden task and item ids.
// Texts, colours and hints of a cell are worked out when the view asks for them, so that a
// plan of tens of thousands of rows costs no more than its rows.
class WalListeModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit WalListeModel(QObject *parent = nullptr);

    // Columns first: the year and the descriptive column codes; the rows are dropped.
    void setSpalten(const WalListeJahr &jahr, const QList<int> &spalten);
    // The rows, sorted already by the descriptive columns from left to right (as
    // WalListe::LadeSortiert delivers them).
    void setZeilen(QList<WalListeZeile> zeilen);
    // Rows that follow those shown, sorted as they are.
    void anhaengen(const QList<WalListeZeile> &zeilen);
    // Room for `anzahl` rows more, taken before a long rest joins a portion at a time: grown
    // by the portions, the list would move every row it holds to a new block again and again.
    void platzFuer(qsizetype anzahl) { m_zeilen.reserve(m_zeilen.size() + anzahl); }
    void setFarben(const QHash<QString, QColor> &farben);
    void setHerkunftNamen(const QHash<int, QString> &namen) { m_namen = namen; }

    const WalListeJahr &jahr() const { return m_jahr; }
    const QList<int> &spalten() const { return m_spalten; }
    int ersteWoche() const { return int(m_spalten.size()); }
    bool istWoche(int column) const { return column >= ersteWoche() && column < ersteWoche() + m_jahr.wochen; }
    // The hidden columns: the empty one after the weeks, the task id and the item id.
    bool istVerborgen(int column) const { return column >= ersteWoche() + m_jahr.wochen; }
    int zeilenAnzahl() const { return int(m_zeilen.size()); }
    const WalListeZeile &zeile(int row) const { return m_zeilen[row]; }

    QString text(int row, int column) const;
    // The stored colour of a week cell; invalid when its key has none.
    QColor farbe(int row, int column) const;
    // Header texts: row 0 the descriptive captions and the month names, row 1 the weeks.
    QString kopfText(int kopfZeile, int column) const;
    // Header cells joined across columns: (column, count) per month and per caption.
    QList<QPair<int, int>> monatsSpannen() const;

    // A header click on a descriptive column sorts by it alone, turned round on a repeat:
    // whether the click on `column` asks for the descending order; none for another column.
    std::optional<bool> absteigendNach(int column) const;
    // The rows sorted by `column` so (see WalListe::Sortiere), as the grid then shows them.
    void setSortiert(QList<WalListeZeile> zeilen, int column, bool absteigend);
    const QList<WalListeZeile> &zeilen() const { return m_zeilen; }

    // Both header rows and every row, visible columns only, tab-separated.
    QString tabText() const;
    // Sheet `name`: the header rows with their merges, then the rows with the week colours.
    void alsBlatt(XlsxWriter &book, const QString &name) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    WalListeJahr m_jahr;
    QList<int> m_spalten;
    QList<WalListeZeile> m_zeilen;
    QHash<QString, QColor> m_farben;
    QHash<int, QString> m_namen;
    int m_sortSpalte = -1;
    bool m_absteigend = false;
};
