/*
 * Builds one toolbox page per navigation group and turns a click on an item into itemChosen with
 * that item's module number. Buttons and separator lines are kept in two hashes under the names
 * from the navigation table. applyVisibility looks up its map by these same names, so the map must
 * be keyed like the table.
 */
#include "NavigationBar.h"

#include "ThemeIcons.h"
#include "ModuleRegistry.h"
#include "NavigationItems.h"

#include <QFrame>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

NavigationBar::NavigationBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NB1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_groups = new QToolBox(this);
    layout->addWidget(m_groups);

    for (const NavGroup &group : navigationGroups()) {
        auto *page = new QWidget;
        page->setObjectName(group.name);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(4, 4, 4, 4);
        pageLayout->setSpacing(2);
        for (const NavItem &entry : group.items) {
            auto *button = new QToolButton(page);
            button->setObjectName(entry.name);
            button->setText(entry.caption);
            button->setToolTip(entry.caption);
            button->setIcon(moduleIcon(entry.module));
            button->setIconSize(QSize(28, 28));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setAutoRaise(true);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // applyVisibility reads the number back from this property, so the property name must
            // be the same in both places.
            button->setProperty("module", entry.module);
            connect(button, &QToolButton::clicked, this, [this, module = entry.module] { emit itemChosen(module); });
            pageLayout->addWidget(button);
            m_items.insert(entry.name, button);
            if (!entry.separatorAfter.isEmpty()) {
                auto *line = new QFrame(page);
                line->setObjectName(entry.separatorAfter);
                line->setFrameShape(QFrame::HLine);
                line->setFrameShadow(QFrame::Sunken);
                pageLayout->addWidget(line);
                m_separators.insert(entry.separatorAfter, line);
            }
        }
        // The stretch takes up the spare height, which keeps the items together at the top when
        // some are hidden.
        pageLayout->addStretch();
        // The page was created without a parent; the toolbox takes ownership of it here.
        m_groups->addItem(page, group.caption);
    }
}

void NavigationBar::applyVisibility(const QHash<QString, bool> &visible)
{
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
        QToolButton *button = it.value();
        const int module = button->property("module").toInt();
        // A name missing from the map reads as false, so the button is hidden.
        button->setVisible(visible.value(it.key()));
        // "Tools öffnen" never opens anything.
        button->setEnabled(module == 0 || (module != 43 && ModuleRegistry::instance().offers(module)));
    }
    for (auto it = m_separators.constBegin(); it != m_separators.constEnd(); ++it)
        it.value()->setVisible(visible.value(it.key()));
}

void NavigationBar::setHintsShown(bool shown)
{
    // The caption stays in the button's text, so a cleared hint can be restored from there.
    for (QToolButton *button : std::as_const(m_items))
        button->setToolTip(shown ? button->text() : QString());
}
