#pragma once

#include "BackgroundRead.h"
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

    // The reading status of a counter line (1 no reading, 2 valid, 3 interval exceeded).
    static constexpr int StatusRole = Qt::UserRole + 4;

    QTreeWidget *TV1;

    ZaehlerModus modus() const { return m_settings.modus; }
    void setModus(ZaehlerModus modus);
    void setMsrCaptions(bool on);
    // The counter line of the item; nullptr when the mode does not list it.
    QTreeWidgetItem *counterLine(int agrId) const;
    // Takes a reading of the line's counter with the reading dialog.
    void ZaehlwertEingeben(QTreeWidgetItem *line);
    void ZaehlerSuchen();
    // The ids of the counter lines in tree order, which the list, the export and the search show
    // once the whole tree has come.
    QList<int> zaehlerIds();
    void ZaehlerlisteDrucken();
    void ZaehlerlisteExportieren();
    void ZaehlwertGraphiken();
    void RundgangdatenEintragen();
    // Shows the selected counter's item in the equipment window.
    void AggregatNachschlagen();
    // The status column explains its images while the hint button is pressed.
    void setStatusHints(bool on);

protected:
    void firstActivation() override;
    void activated() override;

private:
    // Reads the tree in the background: the first branches, then the whole.
    void buildTree();
    // Shows the lines of the tree read that the window does not show yet, in their places.
    void showTree(const ZaehlerBaum &baum);
    void fillLine(QTreeWidgetItem *line, const ZaehlerEintrag &eintrag);
    void setCaption(QTreeWidgetItem *line) const;
    void renameLines();
    void showTreeMenu(const QPoint &pos);

    Db &m_db;
    ZwlTreeSettings m_settings;
    bool m_msrCaptions = false;
    bool m_statusHints = false;
    QList<QAction *> m_modeActions;
    BackgroundRead<ZaehlerBaum> m_read{this, [this](const ZaehlerBaum &baum) { showTree(baum); },
                                       [this](const ZaehlerBaum &anfang) { showTree(anfang); }};
};
