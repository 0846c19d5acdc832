#pragma once

#include <QHash>
#include <QString>

#include <functional>

class Db;

// Adds a generated mid-size site to a database that holds the demo data set, for the benchmarks:
// factor 1 gives about 10,000 equipment items, 30,000 tasks, 500,000 work orders over ten years and
// 200,000 spare-part rows and 50,000 articles in 200 groups, 20,000 of which tasks plan and
// parts lists hold. The rows are made inside the database by blocks that take their counts as
// parameters, one chunk per transaction; types, staff, companies, templates and the articles
// the first tasks plan are those of the demo data set.
class ScaleGenerator
{
public:
    // Told after each step: what was made and how many rows of it.
    using Progress = std::function<void(const QString &step, qint64 rows)>;

    ScaleGenerator(Db &db, double factor, Progress progress = {});
    void run();

private:
    void equipment();
    void tasks();
    void workOrders();
    void readings();
    void articles();
    void articleUse();
    qint64 count(const QString &table) const;
    void report(const QString &step, const QString &table);

    Db &m_db;
    double m_factor;
    Progress m_progress;
    int m_firstItem = 0;
    int m_firstTask = 0;
    int m_firstArticle = 0;
    QHash<QString, qint64> m_before;
};
