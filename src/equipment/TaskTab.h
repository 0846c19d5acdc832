#pragma once

#include "EquipmentSave.h"

#include <QWidget>

#include <functional>

class Db;
class ListGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class TArtLstFrm;
class TDBWat;
class TEdiWaaFrm;

// The tab "Wartungen" of the equipment window: the item's tasks in a grid and the selected
// task on four pages (costs, material, instructions, intervals). The page controls edit the
// current row of DBWat.IBQWat, which the window's one save writes together with the
// task's material and instructions (part()).
class TaskTab : public QWidget
{
    Q_OBJECT
public:
    enum Page { PageAllgemein, PageMaterial, PageAnweisungen, PageIntervalle };

    TaskTab(Db &db, TDBWat &wat, QWidget *parent = nullptr);
    ~TaskTab() override;

    // The window's save step (with or without its question); false keeps things as they are.
    std::function<bool(bool fragen)> speichern;
    // The window asks the life record to reload (a work order was created).
    std::function<void()> lebenslaufNeu;
    // The item's current counter value as the counter tab shows it.
    std::function<QString()> aktuellerZaehler;
    // The width of the window's tree, for placing the dialogs beside it.
    std::function<int()> treeWidth;

    // Once, after creation: the edit right, which also sets up the material and instruction lists.
    void setSchreibrecht(bool rw);
    // Shows the tasks of the item, the first one selected.
    void setItem(int agrId);
    int aktWatId() const { return m_aktWatId; }
    SavePart *part();

    // WartungenLaden: fills the grid and selects the task's row (-1: the first).
    void WartungenLaden(int watId);
    void WartungAnzeigen(int watId);
    void WartungZeileAktualisieren();
    // Generation moved task dates in the database: the item's tasks are read again, unless
    // the tab holds edits of its own, which then only refresh the selected row.
    void WartungenNeuLaden();

    // Commands.
    void WatInsClick();
    void WatDelClick();
    void WatRenameClick();
    void MnuWartManuellClick();
    void PMReihenfolgeClick();
    void MnuKopWartungsvorlagenClick();
    void WatInsVorlageClick();
    void BtnUWartungClick();
    void BtnLieferantClick();
    // A check box of the interval page was clicked.
    void IntervallTypGeklickt();
    // A counter or a time field of the interval page was left.
    void ZaehlerFeldVerlassen();
    void ZeitFeldVerlassen();
    void UbwGeklickt();
    void PopupAnpassen();

    ListGrid *SgWat;
    QTabWidget *PC2;
    QMenu *PMWat;
    QAction *WatIns, *WatDel, *MnuWartManuell, *PMReihenfolge, *MnuKopWartungsvorlagen, *WatInsVorlage;
    QComboBox *CBHrk, *CBWpr, *CBSts;
    QLineEdit *DBEdit6, *DBEdit8, *EdKonFirma, *EdMaterial, *EdSumme;
    QToolButton *BtnLieferant;
    QAction *MnuKonEnt;
    TArtLstFrm *ArtLstFrm2;
    TEdiWaaFrm *EdiWaaFrm1;
    QCheckBox *CBStd, *CBZeit, *CBUbw;
    QLineEdit *EdIntvStd, *EdLWartStd, *EdNWartStd, *EdVwzStd;
    QLineEdit *EdIntvZeit, *EdLWartDatum, *EdNWartDatum, *EdVwzZeit, *EdUbwTage;
    QLineEdit *EdUwartung, *EdAktZaehler, *EdTageSeit;
    QToolButton *BtnUWartung;
    QLabel *LbVwzStd, *LbVwzZeit;
    QList<QLabel *> LbEinheit;
    // The counter fields' unit labels for the item's unit: "Std." without one.
    void zeigeEinheit(const QString &unit);

private:
    class Part;

    QWidget *buildAllgemein();
    QWidget *buildIntervalle();
    void pageShown(int page);
    void IntervallAnzeigen();
    void ZaehlerFelder();
    void WarnFarben();
    void PlanKosten();
    void setTaskValue(const QString &column, const QVariant &value);
    void showTaskValues();
    void writeDue(const struct TaskDue &due);
    bool taskCurrent() const;
    int selectedWatId() const;
    void rowChanged(int row);
    void place(QWidget *dialog, double heightFraction) const;
    static void fitSize(QWidget *dialog);
    // Creates a task and shows it.
    void neueWartung(const std::function<int()> &anlegen);

    Db &m_db;
    TDBWat &m_wat;
    std::unique_ptr<Part> m_part;
    int m_agrId = -1;
    int m_aktWatId = -1;
    int m_gridRow = -1;
    bool m_rw = false;
    bool m_loading = false;
};
