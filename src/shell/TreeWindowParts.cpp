#include "TreeWindowParts.h"

#include "ListFit.h"
#include "ReadOnlyMode.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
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
    label->setAutoFillBackground(true);
    label->setMargin(6);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, TitelFarbe);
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
    tree->setParent(panel);
    tree->setObjectName(QStringLiteral("TV1"));
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette pal = tree->palette();
    pal.setColor(QPalette::Base, fromWinColor(0xF5EFE7));
    tree->setPalette(pal);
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
    title = titlePanel({}, right);
    title->setObjectName(QStringLiteral("TitelRechts"));
    title->setTextFormat(Qt::RichText);
    pages = new QStackedWidget(right);
    pages->setObjectName(QStringLiteral("PC1"));
    layout->addWidget(title);
    layout->addWidget(pages);
    return right;
}

namespace {

// The width of the tree side that shows every caption of the opened branches whole.
int captionsWidth(QSplitter *splitter)
{
    auto *tree = splitter->widget(0)->findChild<QTreeWidget *>();
    if (!tree || tree->topLevelItemCount() == 0)
        return 0;
    const QScrollBar *bar = tree->verticalScrollBar();
    // The view measures each opened caption with its indentation.
    return columnContentWidth(tree, 0) + 2 * tree->frameWidth() + (bar->isVisible() ? bar->width() : 0);
}

// The tree side takes its share of the window, and more where a caption would be cut short,
// though never more than half the window.
void widenForCaptions(QSplitter *splitter, int windowWidth)
{
    const int tree = splitter->sizes().value(0);
    const int needed = std::min(windowWidth / 2, captionsWidth(splitter));
    if (needed > tree)
        splitter->setSizes({needed, std::max(0, splitter->width() - needed - splitter->handleWidth())});
}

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
    QObject::connect(splitter, &QSplitter::splitterMoved, window, [window, tree] {
        if (window->width() > 0)
            TreeFaktor = double(tree->width()) / window->width();
    });
    if (auto *view = tree->findChild<QTreeWidget *>())
        QObject::connect(view, &QTreeView::expanded, splitter,
                         [splitter, window] { widenForCaptions(splitter, window->width()); });
    return splitter;
}

void keepTreeFaktor(QSplitter *splitter, int windowWidth)
{
    const int tree = int(TreeFaktor * windowWidth);
    splitter->setSizes({tree, std::max(0, splitter->width() - tree)});
    widenForCaptions(splitter, windowWidth);
}

QTimer *refocusTimer(QObject *owner, const std::function<QWidget *()> &target)
{
    auto *timer = new QTimer(owner);
    timer->setSingleShot(true);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, owner, [target] {
        if (QWidget *w = target())
            w->setFocus();
    });
    return timer;
}
