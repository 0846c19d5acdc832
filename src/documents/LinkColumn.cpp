/*
 * Gives one column of an item view its own tool tips and mouse pointer. An event filter on the
 * viewport turns the mouse position into a row with rowAt() and asks the two callbacks what to
 * show there. smallFileIcon() stands apart and finds the icon for a file name.
 */
#include "LinkColumn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QStyle>
#include <QToolTip>

LinkColumn::LinkColumn(QAbstractItemView *view, int column, RowText hint, RowTest opens)
    : QObject(view), m_view(view), m_column(column), m_hint(std::move(hint)), m_opens(std::move(opens))
{
    // Without tracking, Qt sends move events only while a button is held, and the pointer would
    // not change on hovering.
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
}

int LinkColumn::rowAt(const QPoint &pos) const
{
    const QModelIndex index = m_view->indexAt(pos);
    return index.isValid() && index.column() == m_column ? index.row() : -1;
}

QString LinkColumn::hintAt(const QPoint &pos) const
{
    const int row = rowAt(pos);
    return row < 0 ? QString() : m_hint(row);
}

bool LinkColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString hint = hintAt(help->pos());
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, m_view->viewport());
        // Returning true ends the event here, so the view shows no tool tips of its own in any
        // column.
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        const int row = rowAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        // m_opens is asked only for a real row; rowAt() gives -1 elsewhere.
        m_view->viewport()->setCursor(row >= 0 && m_opens(row) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    return QObject::eventFilter(watched, event);
}

QPixmap smallFileIcon(const QString &file)
{
    const QFileInfo info(file);
    QIcon icon = QFileIconProvider().icon(info);
    if (icon.isNull()) {
        // Matching by extension alone needs no file content, so this also works for a file that
        // does not exist.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    }
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return icon.pixmap(16, 16);
}
