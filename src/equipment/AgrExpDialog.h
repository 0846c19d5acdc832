#pragma once
#include "AgrExpData.h"
#include "ExportTree.h"

#include <QDialog>
#include <QTimer>

class Db;
class ListGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;

// "Export von Aggregateinformationen in EXCEL-Vorlage": fills a sheet of the user's own
// workbook with the items of one type below the chosen item, under profiles per type.
class TAgrExpDlg : public QDialog
{
    Q_OBJECT
public:
    TAgrExpDlg(Db &db, int agrId, QWidget *parent = nullptr);

    // Whether the template export can start from the item: its type is no structure level,
    // or it has items below it.
    static bool exportMoeglich(Db &db, int agrId);

    // The profiles folder of the data root.
    static QString profilOrdner();

    // The type change: field list, profile names, first profile.
    void TypAendern();
    void ProfilLaden();
    void LoeschenClick();
    void ExportClick();
    // A template chosen: its sheet names are read; false with a message for one that is not
    // an .xlsx/.xlsm workbook.
    bool VorlageSetzen(const QString &file);
    // An output chosen: the template's extension is appended when it has none.
    bool AusgabeSetzen(const QString &file);
    AgrExpSettings settings() const;

    QLabel *ImgAggregat;
    QLineEdit *EdAggregat;
    QComboBox *CBTyp;
    QComboBox *CBVorlage;
    QToolButton *BtnLoeschen;
    ListGrid *SgAus;
    QComboBox *CBSpFilter;
    QLineEdit *EdFilter;
    QComboBox *CBSPS1, *CBSp1_1, *CBSp1_2, *CBSpS2, *CBSP2_1, *CBSp2_2;
    QCheckBox *CBS1, *CBS2;
    QLineEdit *EdIFilbez;
    QToolButton *BtnInputfile;
    QComboBox *CBSheet;
    QSpinBox *UpDown1;
    QLineEdit *EdOFilBez;
    QToolButton *BtnOutputfile;
    QProgressBar *ProgressBar1;
    QPushButton *BtnExport;
    QTimer Timer1;

    int AktAtpId = -1;
    QString ProfilName;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum { ColAnwahl, ColName, ColSpalte, ColCode, ColLeer };
    void TypenLaden();
    void AusgabefelderLaden();
    void pruefeZeile(int row);
    QString profilDatei() const;
    void meldung(const QString &text);

    Db &m_db;
    ExportTree m_tree;
    int m_agrId;
};
