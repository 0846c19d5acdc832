#pragma once

#include "AgrAusList.h"
#include "ProfileFile.h"

#include <QDialog>

class Db;
class ListGrid;
class QCheckBox;
class QLineEdit;

// "Aggregat Auswählen": every equipment item in a flat list, filtered by parts of its texts;
// a double click chooses one. Remembers whether the machine number was shown.
class TAgrAusDlg : public QDialog
{
    Q_OBJECT

public:
    // grpId: a department the list can be restricted to (<= 0: none). memory: AgrAusFil.Ini.
    TAgrAusDlg(Db &db, int grpId, const ProfileFile &memory, QWidget *parent = nullptr);

    // After a double click: the chosen item, 0 when the chosen row carries none.
    int AgrId() const { return m_agrId; }
    QString AgrBez() const { return m_agrBez; }

    // The double click on a grid row (-1: the header or below the last row).
    void choose(int row);
    void done(int result) override;

    ListGrid *grid() const { return m_grid; }
    QCheckBox *strukturAusblenden() const { return m_cb0; }
    QCheckBox *nurAbteilung() const { return m_cb1; }
    QCheckBox *maschNr() const { return m_cb2; }
    QLineEdit *filterEdit(int i) const { return m_filters[i]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AgrAusOptions options() const;
    void ListeLaden();
    void applyFilters();
    void maschNrSwitched(bool on);
    void layoutColumns();
    void placeFilters();

    ProfileFile m_memory;
    QList<AgrAusItem> m_items;
    int m_grpId;
    int m_agrId = 0;
    QString m_agrBez;
    ListGrid *m_grid;
    QCheckBox *m_cb0;
    QCheckBox *m_cb1;
    QCheckBox *m_cb2;
    QWidget *m_filterBar;
    QLineEdit *m_fs0;
    std::array<QLineEdit *, 3> m_filters;
};

// The equipment picker over the work area, restricted to a department (grpId > 0): the
// chosen item, or 0 when none was chosen.
int chooseEquipmentItem(int grpId, QWidget *parent);
