/*
 * Ties a list's column rule to its viewport: an event filter owned by the viewport holds the rule,
 * runs it at each resize and is found again by its object name.
 */
#include "OwnColumnWidths.h"

#include "ListFit.h"

#include <QAbstractItemView>
#include <QEvent>

namespace {

class ViewportResize : public QObject
{
public:
    ViewportResize(QWidget *viewport, std::function<void()> fit) : QObject(viewport), m_fit(std::move(fit))
    {
        setObjectName(QStringLiteral("ownColumnFit"));
        viewport->installEventFilter(this);
    }
    const std::function<void()> &fit() const { return m_fit; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_fit();
        // False lets the viewport handle the resize as well.
        return false;
    }

private:
    std::function<void()> m_fit;
};

} // namespace

void fitColumnsOnResize(QAbstractItemView *view, std::function<void()> fit)
{
    keepOwnColumnWidths(view);
    new ViewportResize(view->viewport(), std::move(fit));
}

std::function<void()> ownColumnFit(const QAbstractItemView *view)
{
    // Without Q_OBJECT the class can't be searched for by type, so the name finds it and the cast
    // confirms it; null stays null.
    const auto *rule = dynamic_cast<const ViewportResize *>(
        view->viewport()->findChild<QObject *>(QStringLiteral("ownColumnFit"), Qt::FindDirectChildrenOnly));
    return rule ? rule->fit() : std::function<void()>();
}
