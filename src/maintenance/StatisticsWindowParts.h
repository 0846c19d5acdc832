#pragma once

#include <QList>
#include <QString>

class CategoryChart;
class Db;
class QComboBox;
class QWidget;

// The parts the statistics windows share, so that they look and choose alike.

// The window's chart, named "Chart1", in the statistics' colours; it takes the focus.
CategoryChart *statisticsChart(QWidget *parent);

// Fills `box` with `all` first and the departments by name, the first chosen, without
// signalling the change. Gives the department ids in the box's order, 0 for `all`.
QList<int> fillDepartmentBox(QComboBox *box, Db &db, const QString &all);
