#pragma once

#include "TypeLines.h"

#include <QDialog>

class Db;
class ListGrid;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Zuordnung technische Daten zum Aggregatetyps <...>": composes a type's technical-data
// list. Items are dragged from the library tree into the list, lines are reordered by
// dragging, blank lines inserted, and a line goes back by dragging it onto the tree (which
// deletes it at once). The list is written in one transaction.
class TTedCopDlg : public QDialog
{
    Q_OBJECT
public:
    // Library node codes.
    enum Code { Root = 0, OhneGruppe = 20, Gruppe = 21, Frei = 200, Zugeordnet = 201 };
    static constexpr int CodeRole = Qt::UserRole;
    static constexpr int IdRole = Qt::UserRole + 1;
    enum Column { ColName, ColEinheit, ColGruppe, ColTedId, ColAtlId };

    TTedCopDlg(Db &db, QWidget *parent = nullptr);

    QString AgrTyp;
    QString AtpId;
    bool changed() const { return m_changed; }
    bool saved() const { return m_saved; }

    QTreeWidget *TV1;
    ListGrid *Sg1;
    QToolButton *BtnNeu;
    QToolButton *BtnSichern;
    QToolButton *BtnEdit;
    QMenu *PmGrid;
    QAction *PmLeerEinfuegen;
    QAction *PmLeerLoeschen;

    QTreeWidgetItem *libraryNode(int tedId) const;
    // A library item dropped on grid row `row` (-1: below the last row).
    void dropItem(int tedId, int row);
    // A line dragged onto another row.
    void moveLine(int from, int to);
    // A line dragged back onto the library: a written line is deleted at once.
    void removeLine(int row);
    void LeerzeileEinfuegen();
    void LeerzeileLoeschen();
    void ZuordnungSpeichern();
    void NeueTechnischeDaten();
    void TechnischeDatenEditieren();
    QList<TypeLine> lines() const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LadeBibliothek();
    void loadList();
    void markLibrary();
    void setLines(const QList<TypeLine> &lines);
    void enableCommands(QTreeWidgetItem *node);
    static QString itemText(const QString &name, const QString &unit, bool inGroup);
    QTreeWidgetItem *addItemNode(QTreeWidgetItem *parent, int tedId, const QString &text);
    void columnWidths();

    Db &m_db;
    TypeLines m_lines;
    bool m_changed = false;
    bool m_saved = false;
    bool m_leaving = false;
    QHash<int, QString> m_groups;
    QPoint m_pressAt;
    int m_pressRow = -1;
};

// "Technische Daten ... bearbeiten / einfügen": name and unit of one library item, at the
// current row of the technical-data dataset.
class TTedEdiDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TTedEdiDlg(QWidget *parent = nullptr);

    bool Edit = false;
    QString GrpName;
    QLineEdit *DBEdit1;
    QLineEdit *DBEdit2;
    QPushButton *BtnSichern;

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
};
