#pragma once

#include "ArticleUsage.h"
#include "BackgroundRead.h"
#include "GridRest.h"
#include "ModuleWindow.h"

#include <QStringList>

#include <functional>

class ListGrid;
struct GridColumn;
struct GridRow;
class QMenu;
class QToolBar;
class QToolButton;

// What the article usage list and the article inventory share: the list grid with the
// article jump, the hidden types and suppliers kept in two per-user files and chosen in the
// filter dialog, the filter button, the export of the list as shown and the clipboard copy.
class ArticleOverviewWindow : public ModuleWindow
{
    Q_OBJECT
public:
    ListGrid *Sg1;
    QToolButton *BtnFilterZeigen;
    QToolButton *BtnFilter;
    // The hidden types (LBTyp) and suppliers (LBKon).
    ArticleFilter Filter;

    virtual void LadeDaten() = 0;
    // The filter dialog; after "Übernehmen" the lists are stored, the filter button is down
    // exactly while one holds an id, and the list is refilled.
    void BtnFilterZeigenClick();
    void BtnExportClick();
    // Opens the article of the current row in the article window; a failure is ignored.
    void MnuArtikelClick();
    // The article of a row, 0 for group, subtotal and empty rows.
    int artIdOfRow(int row) const;

protected:
    ArticleOverviewWindow(const QString &typFile, const QString &konFile, int artIdColumn, QWidget *parent);

    // The grid's columns under a header of two rows, `oben` over `unten`, the first caption
    // spanning the icon and the name; banded rows, the article types' icons.
    void setListColumns(const QList<GridColumn> &columns, const QStringList &oben, const QStringList &unten);
    // Whether the stored filter applies now.
    bool filterActive() const;
    // The caption with " (Filter aktiv)" while the filter applies.
    void setCaption(const QString &caption);
    // The row that shows a line of the list.
    using LineRow = std::function<GridRow(const ArticleLine &)>;
    // Empties the list and reads it anew beside the window, the lines of the list `open` makes
    // on the read's own connection each shown by `row`: the first rows, enough to fill the
    // window, are shown as soon as they are read, and the rest joins them a portion per turn
    // of the event loop. A list without row keeps one hidden empty row.
    void readList(std::function<ArticleUsageList(Db &)> open, LineRow row);
    // Waits, the window painting, until the list's read has handed over its rows; the grid then
    // holds the first rows and takes the rest when it needs every row.
    void waitForList();
    // The list's first rows are shown.
    virtual void firstRowsShown() {}
    // The buttons "Export der Daten", "In Zwischenablage kopieren" and "Hilfe zum Thema" at the
    // end of the tool bar, and the menu "Export".
    void addListButtons(int helpContext);
    // The column widths for the grid's width.
    virtual void layoutColumns() = 0;
    void activated() override;

    QToolBar *m_bar;
    QMenu *m_datei;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRows(const QList<GridRow> &rows);
    void showFirst(const QList<GridRow> &rows);
    void listArrived(const QList<GridRow> &rows);

    QString m_typFile;
    QString m_konFile;
    int m_artIdColumn;
    BackgroundRead<QList<GridRow>> m_read{this, [this](const QList<GridRow> &rows) { listArrived(rows); },
                                          [this](const QList<GridRow> &rows) { showFirst(rows); }};
    GridRest m_rest{[this] { m_read.finish(); }};
};
