/*
 * Builds the pieces of a module window with a tree beside its pages: tool-bar controls, a titled
 * panel for each side, the splitter between them and a timer that returns the focus. The panels of
 * treePanel and pagesPanel are made without a parent and get one when treeSplitter adds them. The
 * tree's share of the window width lives in the global TreeFaktor: dragging the handle writes it,
 * and a resize of the splitter applies it again through keepTreeFaktor.
 */
#include "TreeWindowParts.h"

#include "ListFit.h"
#include "ReadOnlyMode.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

QLabel *titlePanel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // A label does not paint its Window colour unless it is told to fill its background.
    label->setAutoFillBackground(true);
    label->setMargin(6);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, TitelFarbe);
    // Lightness runs from 0 to 255, so a title colour in the darker half gets white text and a
    // lighter one black.
    pal.setColor(QPalette::WindowText, TitelFarbe.lightness() < 128 ? Qt::white : Qt::black);
    label->setPalette(pal);
    return label;
}

namespace {

QToolButton *toolButton(QToolBar *bar, const QString &name, const QString &hint, const std::function<void()> &handler)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // With the bar as context, the handler is disconnected when the bar is destroyed.
    QObject::connect(b, &QToolButton::clicked, bar, handler);
    bar->addWidget(b);
    return b;
}

} // namespace

QToolButton *addToolButton(QToolBar *bar, const QString &name, const QString &hint, Command icon,
                           const std::function<void()> &handler)
{
    QToolButton *b = toolButton(bar, name, hint, handler);
    b->setIcon(commandIcon(icon));
    ReadOnlyMode::commandRole(b, icon);
    return b;
}

QToolButton *addTextToolButton(QToolBar *bar, const QString &name, const QString &text, const QString &hint,
                               const std::function<void()> &handler)
{
    QToolButton *b = toolButton(bar, name, hint, handler);
    b->setText(text);
    return b;
}

QDateEdit *addDateEdit(QToolBar *bar, const QString &name, const QString &label)
{
    bar->addWidget(new QLabel(label, bar));
    auto *edit = new QDateEdit(bar);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    bar->addWidget(edit);
    return edit;
}

QWidget *treePanel(const QString &title, QTreeWidget *tree, QMenu *popup)
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("PTree"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel *label = titlePanel(title, panel);
    label->setObjectName(QStringLiteral("PTreeTitel"));
    // The caller's tree moves into the panel, which owns it from here on; the popup is only
    // referenced.
    tree->setParent(panel);
    tree->setObjectName(QStringLiteral("TV1"));
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette pal = tree->palette();
    pal.setColor(QPalette::Base, fromWinColor(0xF5EFE7));
    tree->setPalette(pal);
    // The position arrives in viewport coordinates, so it is mapped through the viewport and not
    // the tree. With the popup as context, the connection ends when the menu is deleted.
    QObject::connect(tree, &QWidget::customContextMenuRequested, popup,
                     [tree, popup](const QPoint &pos) { popup->exec(tree->viewport()->mapToGlobal(pos)); });
    layout->addWidget(label);
    layout->addWidget(tree);
    return panel;
}

QWidget *pagesPanel(QLabel *&title, QStackedWidget *&pages)
{
    auto *right = new QWidget;
    auto *layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Both reference parameters are results: what they pointed to before is overwritten.
    title = titlePanel({}, right);
    title->setObjectName(QStringLiteral("TitelRechts"));
    // Text set later is read as markup, so special characters in plain names have to be escaped
    // first.
    title->setTextFormat(Qt::RichText);
    pages = new QStackedWidget(right);
    pages->setObjectName(QStringLiteral("PC1"));
    layout->addWidget(title);
    layout->addWidget(pages);
    return right;
}

namespace {

// Gives the tree its share of the window whenever the splitter takes a new width, before the
// splitter shares that width out: every window with a tree beside its pages keeps the share.
class TreeShareKeeper : public QObject
{
public:
    TreeShareKeeper(QSplitter *splitter, QWidget *window) : QObject(splitter), m_splitter(splitter), m_window(window)
    {
        splitter->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter runs before the splitter handles its resize, and the base call returns false
        // so that the event still reaches it. The share is taken of the window's width, not the
        // splitter's.
        if (watched == m_splitter && event->type() == QEvent::Resize)
            keepTreeFaktor(m_splitter, m_window->width());
        return QObject::eventFilter(watched, event);
    }

private:
    QSplitter *m_splitter;
    QWidget *m_window;
};

} // namespace

QSplitter *treeSplitter(QWidget *window, QWidget *tree, QWidget *pages)
{
    auto *splitter = new QSplitter(window);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setHandleWidth(4);
    splitter->addWidget(tree);
    splitter->addWidget(pages);
    // The handle is coloured through its palette: a style sheet on the splitter would send
    // every widget of the window through the style-sheet engine, which made the window's
    // first opening several times slower than later ones.
    QSplitterHandle *handle = splitter->handle(1);
    QPalette palette = handle->palette();
    palette.setColor(QPalette::Window, fromWinColor(0xBEA48D));
    handle->setPalette(palette);
    handle->setAutoFillBackground(true);
    splitter->setStretchFactor(1, 1);
    // setSizes() does not emit splitterMoved, so keepTreeFaktor does not write its rounded width
    // back into the share.
    QObject::connect(splitter, &QSplitter::splitterMoved, window, [window, tree] {
        if (window->width() > 0)
            TreeFaktor = double(tree->width()) / window->width();
    });
    new TreeShareKeeper(splitter, window);
    return splitter;
}

void keepTreeFaktor(QSplitter *splitter, int windowWidth)
{
    // With TreeFaktor 0.25 and window and splitter both 1001 wide, the tree gets 250 and the pages
    // 1001 - 250 - 4 = 747. The lower bound of 0 covers a splitter narrower than the tree's share.
    const int tree = int(TreeFaktor * windowWidth);
    splitter->setSizes({tree, std::max(0, splitter->width() - tree - splitter->handleWidth())});
}

QTimer *refocusTimer(QObject *owner, const std::function<QWidget *()> &target)
{
    auto *timer = new QTimer(owner);
    timer->setSingleShot(true);
    timer->setInterval(50);
    // The target is asked for at the timeout, not at the start, so it can name a widget chosen in
    // between; null leaves the focus where it is.
    QObject::connect(timer, &QTimer::timeout, owner, [target] {
        if (QWidget *w = target())
            w->setFocus();
    });
    return timer;
}
