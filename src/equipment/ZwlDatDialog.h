#pragma once

#include "CounterTree.h"
#include "ModuleWindow.h"

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

// The counter window: the equipment tree reduced to the counters of a display mode and the
// branches leading to them, each counter line with its current reading, its source and
// whether its interval is exceeded. A double-click takes a reading.
class TZwlDatDlg : public ModuleWindow
{
    Q_OBJECT
public:
    explicit TZwlDatDlg(QWidget *parent = nullptr);
    ~TZwlDatDlg() override;

    enum Column { ColName, ColStatus, ColAbsolut, ColDelta, ColDatum, ColSps, ColBemerkung, ColumnCount };

    QTreeWidget *TV1;

    ZaehlerModus modus() const { return m_settings.modus; }
    void setModus(ZaehlerModus modus);
    void setMsrCaptions(bool on);
    // The counter line of the item; nullptr when the mode does not list it.
    QTreeWidgetItem *counterLine(int agrId) const;
    // Takes a reading of the line's counter with the reading dialog.
    void ZaehlwertEingeben(QTreeWidgetItem *line);
    void ZaehlerSuchen();
    void RundgangdatenEintragen();

protected:
    void firstActivation() override;
    void activated() override;

private:
    void buildTree();
    void fillLine(QTreeWidgetItem *line, const ZaehlerEintrag &eintrag);
    void renameLines();

    Db &m_db;
    ZwlTreeSettings m_settings;
    bool m_msrCaptions = false;
    QList<QAction *> m_modeActions;
};
