#pragma once

#include "ModuleWindow.h"

#include <QIcon>

#include <functional>

class Db;
class QDialog;
class ListGrid;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// "Artikelbestellungen": every purchase order in a tree by status and supplier; for the
// selected order its header, the supplier's contact and its lines. Orders are created,
// edited, printed, faxed or mailed, marked ordered and received here.
class TBstFDatDlg : public ModuleWindow
{
    Q_OBJECT
public:
    enum Column { ColBestellt, ColGeliefert, ColEinheit, ColStkEinheit, ColBezeichnung, ColBstNummer, ColBatId,
                  ColEinheitGeladen, ColArtId };
    // What a node carries: its key (state index) and its kind (image index).
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int KindRole = Qt::UserRole + 1;
    enum Kind { KindRoot = 0, KindOrder = 8 };
    // The image of a kind of node: root, the four states of an order (1 + Bst_Status), three
    // supplier ratings, an order. Wherever an order's state is shown as an image, it is this.
    static QIcon nodeIcon(int kind);

    explicit TBstFDatDlg(QWidget *parent = nullptr);

    // Saves pending changes of the shown order; asks X-10 first when `fragen` and automatic
    // saving is off. True when nothing is left pending.
    bool speichern(bool fragen);
    void LadeBaum();
    void LadeOffeneBestellungen();
    // Adds the node of an order and returns it.
    QTreeWidgetItem *BestellungEinfuegen(int bstId);
    void BestellungEntfernen(QTreeWidgetItem *node);
    void LadeArtikel(int bstId);
    void EinheitenSpeichern();

    void BtnNeuClick();
    void BstEditClick();
    void BstOffenClick();
    void BstGedrucktClick();
    void BstErledigtClick();
    void BtnLoeschenClick();
    void BtnDruckenClick();
    void BtnSuchenClick();
    void BtnPartnerClick();
    void MnuPartnerEntfernenClick();
    void Sg1DblClick();
    void MnuManNeuClick();
    void MnuManEditClick();
    void MnuManLoeschenClick();
    void BtnDefClick();

    // The order node with this id, when the tree has one.
    QTreeWidgetItem *bestellKnoten(int bstId) const;
    QTreeWidgetItem *statusKnoten(int status) const;
    void selectNode(QTreeWidgetItem *node);
    int shownOrder() const { return m_bstId; }
    bool templateMode() const { return m_vorlagenModus; }
    bool linesChanged() const { return m_linesChanged; }

    QTreeWidget *TV1;
    ListGrid *Sg1;
    QLabel *TitelRechts;
    QLabel *LAuswahl;
    QWidget *POrder;
    QWidget *PLines;
    QLineEdit *EDatum;
    QLineEdit *EBearbeiter;
    QLineEdit *ENummer;
    QLineEdit *ELiefertermin;
    QComboBox *CBKostenstelle;
    QLineEdit *EKnr;
    QComboBox *CBKommission;
    QComboBox *CBMitPreis;
    QLineEdit *ELBestellnummer;
    QLabel *LLBestellnummer;
    QLineEdit *EPartner;
    QPushButton *BtnPartner;
    QPlainTextEdit *MInfo;
    QLabel *LInfo;
    QToolButton *BtnDrucken;
    QToolButton *BtnLoeschen;
    QAction *MnuDrucken;
    QAction *MnuLoeschen;
    QAction *PmLoeschen;
    QAction *PmBearbeiten;
    QAction *PmOffen;
    QAction *PmBestellt;
    QAction *PmErledigt;
    QAction *PmArtikelliste;
    QAction *PmManNeu;
    QAction *PmManEdit;
    QAction *PmManLoeschen;
    QAction *PmPartnerEntfernen;

    void FormCloseQuery(bool &canClose) override;

protected:
    bool hasUnsavedChanges() const override;
    bool saveChanges() override;
    void discardChanges() override;
    void firstActivation() override;
    void activated() override;
    void applyReadOnly() override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Places the dialog of a manual line over the lines.
    void ueberDenPositionen(QDialog &dlg) const;
    void createCommands();
    QWidget *createOrderPanel();
    QWidget *createLinesPanel();
    void select(QTreeWidgetItem *node);
    void showOrder();
    void setFieldsLocked(bool locked);
    void updateCommands();
    void spaltenAnpassen();
    void moveToStatus(QTreeWidgetItem *node, const std::function<bool()> &change);
    void fieldEdited(const char *column, const QVariant &value);
    void loadCostCentres();
    void writeTreeFile();
    bool readTreeFile();
    QTreeWidgetItem *currentOrderNode() const;
    QString supplierText(QTreeWidgetItem *orderNode) const;
    void addOrderRow(QTreeWidgetItem *statusNode, int konId, const QString &firma, const QVariant &lfbStatus,
                     int bstId, const QString &text);

    Db &m_db;
    QSplitter *m_splitter = nullptr;
    QMenu *m_treeMenu = nullptr;
    QList<QAction *> m_orderItems;
    int m_bstId = 0;
    bool m_editRight = false;
    bool m_vorlagenModus = false;
    bool m_linesChanged = false;
    bool m_loading = true;
    bool m_locked = false;
    bool m_showing = false;
    bool m_infoChanged = false;
};
