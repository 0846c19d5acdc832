#pragma once

#include <QObject>
#include <QPixmap>

#include <functional>

class QAbstractItemView;

// The column of a document list that shows each link's icon: over a row's cell the hint is
// the link, and where a double click opens it the pointer is a pointing hand. Elsewhere the
// list gives no hint and the normal pointer.
class LinkColumn : public QObject
{
public:
    using RowText = std::function<QString(int row)>;
    using RowTest = std::function<bool(int row)>;

    LinkColumn(QAbstractItemView *view, int column, RowText hint, RowTest opens);

    // The hint at a point of the list's viewport: empty outside the column's data rows.
    QString hintAt(const QPoint &pos) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int rowAt(const QPoint &pos) const;

    QAbstractItemView *m_view;
    int m_column;
    RowText m_hint;
    RowTest m_opens;
};

// The small icon of a file as the desktop shows it; a file that is not there shows the icon of
// its type (a web link the one of "Standard.htm").
QPixmap smallFileIcon(const QString &file);
