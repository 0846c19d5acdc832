#pragma once

#include "CounterSettings.h"
#include "ProfileFile.h"

#include <QWidget>

class Db;
class ListGrid;
class QAction;
class QComboBox;
class QLineEdit;
class TDBWat;
class TimeBarChart;
class Tx;

// The counter tab of the equipment window: the item's counter settings, its current reading
// with the overdue mark and the bar chart of the deltas of the last 120 days.
//
// The host sets the item (setItem) on every selection change; the tab loads when it is
// first shown for that item, or at once when it is showing. Edited settings stay in the tab
// (isModified) until the host saves them: inside the host's own transaction with
// writeChanges, then changesSaved after the commit, or on their own with speichern. Setting
// another item drops unsaved edits: the host asks before it does so.
class CounterTab : public QWidget
{
    Q_OBJECT
public:
    CounterTab(Db &db, TDBWat &wat, QWidget *parent = nullptr,
               const ProfileFile &chartOption = ProfileFile(AggrZFile));

    void setItem(int agrId);
    int item() const { return m_agrId; }
    // Without the edit right the settings are shown only and the counter cannot be deleted.
    void setReadOnly(bool readOnly);

    // Fills the tab; again from the database when another item is set or neu is true.
    void ZaehlerLaden(bool neu);

    bool isModified() const { return !(m_settings == m_loaded); }
    const CounterSettings &settings() const { return m_settings; }
    void writeChanges(Tx &tx) const;
    void changesSaved();
    // Drops the edited settings and reads the item's again; a unit chosen and given up
    // is announced as the stored one (einheitGewaehlt).
    void eingabeVerwerfen();
    // Saves the edited settings in a transaction of their own; false after X-3 was shown.
    bool speichern();

    // "Zählerdaten löschen": asks L-130, then removes every reading and the settings.
    void ZaehlerdatenLoeschen();
    // The tool-bar command of the host; enabled while the item has a counter.
    QAction *BtnDelZaehler;

    // The chart popup's axis commands; they rewrite AggrZ.Ini.
    void setYAchseAutomatisch();
    void setYAchseMax26();
    // "Refresh Diagramm": narrow bars and the readings read again.
    void refreshDiagramm();

    // The current value of the item's counter as the task page shows it ("--" without a
    // reading, empty without a counter), read for the item whether this tab was shown or not.
    static QString aktuellerWertText(Db &db, int agrId);

    QComboBox *DBLookupZTyp;
    QLineEdit *DBEditZSPS;
    QLineEdit *DBEditZFaktor;
    QComboBox *LuZEinheit;
    QComboBox *DBLookupZErfassung;
    QComboBox *DBLookupZInterval;
    ListGrid *SgZaehl;
    TimeBarChart *Chart1;

signals:
    void modified();
    // The unit's text after the user chose it, or the stored one's when a choice is given
    // up; empty for none.
    void einheitGewaehlt(const QString &einheit);
    // The readings and settings of the item were deleted.
    void zaehlerdatenGeloescht();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadSettings();
    void showSettings();
    void lookupGewaehlt(QComboBox *box, CounterSettings::Field field);
    void showReading();
    void showChart();
    void setAxisFixed(bool fixed);

    Db &m_db;
    ProfileFile m_chartOption;
    int m_agrId = -1;
    int m_zaehlerFuer = -1;
    int m_settingsFuer = -1;
    bool m_readOnly = false;
    bool m_loading = false;
    CounterSettings m_loaded;
    CounterSettings m_settings;
};
