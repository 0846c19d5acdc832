/*
 * Builds the chart and fills the department box for the statistics windows; the returned ids run
 * parallel to the box entries, so a caller finds the department by the current index.
 */
#include "StatisticsWindowParts.h"

#include "CategoryChart.h"
#include "Db.h"

#include <QComboBox>
#include <QValueAxis>

CategoryChart *statisticsChart(QWidget *parent)
{
    auto *chart = new CategoryChart(parent);
    chart->setObjectName(QStringLiteral("Chart1"));
    chart->setBackgroundColor(QColor(0xDA, 0xE4, 0xED));
    chart->valueAxis()->setGridLineColor(QColor(128, 128, 128));
    chart->setFocusPolicy(Qt::StrongFocus);
    return chart;
}

QList<int> fillDepartmentBox(QComboBox *box, Db &db, const QString &all)
{
    // Keeps handlers already connected to the box from reacting while it is emptied and refilled.
    const QSignalBlocker block(box);
    box->clear();
    QList<int> ids{0};
    box->addItem(all);
    for (const DbRow &r : db.rows("select Grp_Id, Grp_Name from GrpDaten order by Grp_Name")) {
        box->addItem(r.at(1).toString());
        ids << r.at(0).toInt();
    }
    box->setCurrentIndex(0);
    return ids;
}
