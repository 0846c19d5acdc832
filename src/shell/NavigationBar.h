#pragma once

#include <QHash>
#include <QWidget>

class QToolBox;
class QToolButton;

// The navigation bar at the left of the main window: four groups, one open at a time,
// each item opening its module.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationBar(QWidget *parent = nullptr);

    // Shows items and separators as the rights allow; items without a window stay disabled.
    void applyVisibility(const QHash<QString, bool> &visible);
    void setHintsShown(bool shown);
    QToolButton *item(const QString &name) const { return m_items.value(name); }
    QWidget *separator(const QString &name) const { return m_separators.value(name); }
    QToolBox *groups() const { return m_groups; }

signals:
    // module 0 is "Alle Fenster schliessen"
    void itemChosen(int module);

private:
    QToolBox *m_groups;
    QHash<QString, QToolButton *> m_items;
    QHash<QString, QWidget *> m_separators;
};
