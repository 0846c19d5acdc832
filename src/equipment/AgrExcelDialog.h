#pragma once

#include "AgrExport.h"
#include "ExportTree.h"

#include <QDialog>
#include <QHash>

#include <functional>

class Db;
class ListGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class ExportProgress;
class QProgressBar;
class QPushButton;

// "Export von Aggregateinformationen": exports the master data of the items below one or
// more roots to Excel workbooks, on one sheet or one sheet per type with its technical data,
// and keeps the choices in export templates (".epv") that every workstation shares. Reads
// the database and writes nothing to it.
class TAgrExcelDlg : public QDialog
{
    Q_OBJECT
public:
    // agrId: the item selected in the equipment window, the first root.
    TAgrExcelDlg(Db &db, int agrId, QWidget *parent = nullptr);

    // The start item; afterwards the last root whose path was shown.
    int AgrId = -1;
    // The template last loaded or saved; empty after new roots were chosen.
    QString VorlageDatei;
    // Opens a written workbook with the desktop's program; tests record instead.
    std::function<void(const QString &fileName)> openFile;

    // The working tree and the type list from the root list, read anew.
    void AggregateLaden();
    // The paths and type icons of the root list.
    void PfadeAnzeigen();
    // "Aggregate " ab" wählen": the picker, then the roots it returns.
    void Button3Click();
    // The roots the picker returned: the template name is emptied and the tree read anew.
    void WurzelnUebernehmen(const QList<int> &roots);
    // "Export" (AnlModus false) and "Anl.Export".
    void ExportStarten(bool AnlModus);
    void VorlageLadenClick();
    void VorlageSichernClick();
    // "Liste der Aggregatetypen mit Anzahl exportieren".
    void AtpListeExportieren();
    void AlleAnwaehlenClick();
    void AlleAbwaehlenClick();

    const QList<int> &roots() const { return m_roots; }
    const ExportTree &workingTree() const { return m_tree; }
    const ExportTypeList &typeList() const { return m_types; }
    QCheckBox *box(ExportBox b) const { return m_boxes.value(b); }
    ExportOptions options() const;

    ListGrid *SgAgr;
    ListGrid *SgAtp;
    QLineEdit *EdAnzahl;
    QComboBox *CB1;
    QProgressBar *ProgressBar1;
    QPushButton *Button3, *BtnAlleAn, *BtnAlleAb, *BtnExport, *BtnAnlExport, *BtnVorlageLaden, *BtnVorlageSichern,
        *BtnAbbrechen;
    QMenu *PmAtp;

private:
    void buildControls();
    QGroupBox *boxGroup(const QString &title, ExportGroup group, const QString &auswaehlen, const QString &abwaehlen);
    void typListeZeigen();
    void typAngeklickt(int row, int column, bool checked);
    void anzahlZeigen();
    void AnlagenExport(AgrExport &run, const QString &ersteDatei);
    // Asks before an existing file is replaced; false: the user keeps it.
    bool ueberschreibenErlaubt(const QString &fileName);
    void setBusy(bool busy);
    // Reading an item and writing its row weigh about alike: the reading is the first half.

    Db &m_db;
    QList<int> m_roots;
    ExportTree m_tree;
    ExportTypeList m_types;
    QHash<ExportBox, QCheckBox *> m_boxes;
};
