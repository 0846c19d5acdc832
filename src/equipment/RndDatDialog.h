#pragma once

#include "ModuleWindow.h"
#include "ReadingRounds.h"
#include <QDialog>

class ListGrid;
class QLineEdit;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The reading rounds: named, ordered lists of hand-read counters that a person walks.
class TRndDatDlg : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TRndDatDlg(QWidget *parent = nullptr);

    enum Column { ColStandort, ColName, ColMsr, ColAgrId, ColRidId };

    QTreeWidget *TV1;
    QStackedWidget *pages;
    QLineEdit *DBEdit1;
    QLineEdit *DBEdit2;
    ListGrid *Sg1;

    void NeuerRundgang();
    void RundgangLoeschen();
    // Makes these items the round's stops, in this order (what the stop picker returns).
    void stopsWaehlen(const QList<int> &agrIds);
    void StopsAuswaehlen();
    void verschieben(int step);
    // The blank reading form of the selected round, after saving its changes.
    void RundgangformularDrucken();
    int rundgang() const { return m_rndId; }

protected:
    bool hasUnsavedChanges() const override;
    bool saveChanges() override;
    void discardChanges() override;
    void applyReadOnly() override;

private:
    void buildTree();
    // Adds the round's node below the root.
    QTreeWidgetItem *addRoundNode(const Rundgang &r);
    void select(QTreeWidgetItem *node);
    void showStops(const QList<RundgangStop> &stops);
    QList<int> gridItems() const;

    Db &m_db;
    ReadingRounds m_rounds;
    int m_rndId = -1;
    QString m_name;
    QString m_intervall;
    bool m_stopsModified = false;
};

// Chooses the stops of a round among the counters read by hand.
class TRidAusDlg : public QDialog
{
    Q_OBJECT
public:
    TRidAusDlg(ReadingRounds &rounds, const QList<int> &checked, QWidget *parent = nullptr);
    ListGrid *Sg1;
    // The checked items in grid order.
    QList<int> LB0() const;
};
