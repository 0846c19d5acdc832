/*
 * Turns the rows of one year's plan into table cells, header texts, tab-separated text and a
 * spreadsheet sheet. The column layout follows from the column codes and the week count of the
 * year, so setSpalten has to run before rows are handed in. Display, clipboard and sheet share
 * text() and kopfText(), and display and sheet share farbe(), which keeps them alike. Sorting
 * happens outside: the model takes sorted rows and remembers only the column and direction.
 */
#include "WalListeModel.h"

#include "WinColor.h"
#include "XlsxWriter.h"

#include <QFont>
#include <QLocale>

#include <algorithm>

namespace {

// The band colour of the window (F5EFE7 as the system stores it).
constexpr qint64 Bandfarbe = 16117735;

} // namespace

WalListeModel::WalListeModel(QObject *parent) : QAbstractTableModel(parent) {}

void WalListeModel::setSpalten(const WalListeJahr &jahr, const QList<int> &spalten)
{
    beginResetModel();
    m_jahr = jahr;
    m_spalten = spalten;
    m_zeilen.clear();
    // Fresh rows count as unsorted by click, so the next click on a descriptive column asks for
    // ascending order.
    m_sortSpalte = -1;
    endResetModel();
}

void WalListeModel::setZeilen(QList<WalListeZeile> zeilen)
{
    beginResetModel();
    m_zeilen = std::move(zeilen);
    m_sortSpalte = -1;
    endResetModel();
}

void WalListeModel::anhaengen(const QList<WalListeZeile> &zeilen)
{
    if (zeilen.isEmpty())
        return;
    // The empty row of an empty plan gives way to them.
    if (m_zeilen.isEmpty()) {
        // rowCount() is already 1 for an empty list, so inserting rows would announce a count that
        // does not match; a reset avoids that.
        beginResetModel();
        m_zeilen += zeilen;
        endResetModel();
        return;
    }
    // With 100 rows held and 500 coming, the new ones are announced as 100 to 599. The sort state
    // stays untouched.
    beginInsertRows({}, rowCount(), rowCount() + int(zeilen.size()) - 1);
    m_zeilen += zeilen;
    endInsertRows();
}

void WalListeModel::setFarben(const QHash<QString, QColor> &farben)
{
    m_farben = farben;
    if (!m_zeilen.isEmpty())
        emit dataChanged(index(0, ersteWoche()), index(rowCount() - 1, ersteWoche() + m_jahr.wochen - 1),
                         {Qt::BackgroundRole});
}

QString WalListeModel::text(int row, int column) const
{
    if (row < 0 || row >= zeilenAnzahl() || column < 0)
        return {};
    const WalListeZeile &z = m_zeilen[row];
    // The code in m_spalten picks the text: with codes {2, 0}, column 0 shows texte[2].
    if (column < ersteWoche())
        return z.texte[m_spalten[column]];
    if (istWoche(column))
        return z.wochen[column - ersteWoche()].code();
    // With 5 descriptive columns and 52 weeks, column 57 gives 0 and stays empty, 58 gives the
    // watId and 59 the agrId.
    const int verborgen = column - ersteWoche() - m_jahr.wochen;
    if (verborgen == 1)
        return QString::number(z.watId);
    if (verborgen == 2)
        return QString::number(z.agrId);
    return {};
}

QColor WalListeModel::farbe(int row, int column) const
{
    if (row < 0 || row >= zeilenAnzahl() || !istWoche(column))
        return {};
    const WalListeZelle &zelle = m_zeilen[row].wochen[column - ersteWoche()];
    // A key without an entry yields an invalid colour, just as an empty cell does.
    return zelle.leer() ? QColor() : m_farben.value(zelle.farbSchluessel());
}

QString WalListeModel::kopfText(int kopfZeile, int column) const
{
    if (column < ersteWoche())
        return kopfZeile == 0 ? WalListeSpalte::titel(m_spalten[column]) : QString();
    if (!istWoche(column))
        return {};
    const int woche = column - ersteWoche() + 1;
    if (kopfZeile == 1)
        return QString::number(woche);
    const auto spannen = monatsSpannen();
    // Only the first column of a month carries its name; the others return an empty text and are
    // covered by the merge.
    for (int m = 0; m < spannen.size(); ++m)
        if (spannen[m].first == column)
            return QLocale(QLocale::German).standaloneMonthName(m + 1);
    return {};
}

QList<QPair<int, int>> WalListeModel::monatsSpannen() const
{
    QList<QPair<int, int>> spannen;
    int start = ersteWoche();
    for (int ende : m_jahr.monatsEnden()) {
        // The ends count weeks from the start of the year. With 5 descriptive columns and ends 4
        // and 8, the spans are (5, 4) and (9, 4).
        spannen << qMakePair(start, ersteWoche() + ende - start);
        start = ersteWoche() + ende;
    }
    return spannen;
}

std::optional<bool> WalListeModel::absteigendNach(int column) const
{
    if (column < 0 || column >= ersteWoche())
        return std::nullopt;
    // Descending only if this column is already sorted ascending, so repeated clicks alternate and
    // a different column starts ascending.
    return m_sortSpalte == column && !m_absteigend;
}

void WalListeModel::setSortiert(QList<WalListeZeile> zeilen, int column, bool absteigend)
{
    beginResetModel();
    m_zeilen = std::move(zeilen);
    m_sortSpalte = column;
    m_absteigend = absteigend;
    endResetModel();
}

QString WalListeModel::tabText() const
{
    const int sichtbar = ersteWoche() + m_jahr.wochen;
    QStringList zeilen;
    for (int k = 0; k < 2; ++k) {
        QStringList zellen;
        for (int c = 0; c < sichtbar; ++c)
            zellen << kopfText(k, c);
        zeilen << zellen.join('\t');
    }
    for (int r = 0; r < zeilenAnzahl(); ++r) {
        QStringList zellen;
        for (int c = 0; c < sichtbar; ++c)
            zellen << text(r, c);
        zeilen << zellen.join('\t');
    }
    return zeilen.join('\n') + '\n';
}

void WalListeModel::alsBlatt(XlsxWriter &book, const QString &name) const
{
    const int sichtbar = ersteWoche() + m_jahr.wochen;
    QList<QVariantList> kopf(2);
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < sichtbar; ++c)
            kopf[k] << kopfText(k, c);
    QList<XlsxWriter::Merge> merges;
    // Captions stand in header row 0 only, so each is joined with the empty cell below it.
    for (int c = 0; c < ersteWoche(); ++c)
        merges << XlsxWriter::Merge{0, c, 1, c};
    for (const auto &[start, anzahl] : monatsSpannen())
        if (anzahl > 1)
            merges << XlsxWriter::Merge{0, start, 0, start + anzahl - 1};
    // Uses zeilenAnzahl() rather than rowCount(), so the placeholder row of an empty plan is not
    // exported.
    book.addSheet(name, kopf, merges, zeilenAnzahl(), [this](int r, int c) { return QVariant(text(r, c)); },
                  [this](int r, int c) { return farbe(r, c); });
}

int WalListeModel::rowCount(const QModelIndex &parent) const
{
    // An empty plan still shows one empty row under its header.
    return parent.isValid() ? 0 : std::max(1, zeilenAnzahl());
}

int WalListeModel::columnCount(const QModelIndex &parent) const
{
    // The 3 are the hidden columns after the weeks; text() relies on their order.
    return parent.isValid() ? 0 : ersteWoche() + m_jahr.wochen + 3;
}

QVariant WalListeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return text(row, column);
    case Qt::BackgroundRole: {
        if (column < ersteWoche())
            return fromWinColor(Bandfarbe);
        const QColor c = farbe(row, column);
        // An empty variant leaves the view its own row background, alternating colours included.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::ToolTipRole:
        // The row check matters for an empty plan, whose placeholder row has no entry in m_zeilen.
        if (istWoche(column) && row < zeilenAnzahl())
            return WalListeHinweis(m_zeilen[row].wochen[column - ersteWoche()], m_namen);
        return {};
    case Qt::TextAlignmentRole: {
        const bool mitte = istWoche(column) || (column < ersteWoche() && m_spalten[column] == WalListeSpalte::Intervall);
        return QVariant::fromValue(Qt::AlignVCenter | (mitte ? Qt::AlignHCenter : Qt::AlignLeft));
    }
    case Qt::FontRole: {
        QFont f;
        f.setPointSize(istWoche(column) ? 8 : 9);
        return f;
    }
    default:
        return {};
    }
}

Qt::ItemFlags WalListeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || istVerborgen(index.column()))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant WalListeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Week columns answer with their number from header row 1; descriptive columns have nothing
    // there and fall back to their caption.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return kopfText(1, section).isEmpty() ? kopfText(0, section) : kopfText(1, section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
