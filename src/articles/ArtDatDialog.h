#pragma once

#include "ArticleTreeData.h"
#include "BackgroundRead.h"
#include "ModuleWindow.h"

#include <QTreeWidget>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TArtNacFrm;
class TEdiDokFrm;

// The technical-data page of the article window. Its frame belongs to the equipment area,
// which plugs it in at program start.
class ArtTechDatenSeite
{
public:
    virtual ~ArtTechDatenSeite() = default;
    virtual QWidget *widget() = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    virtual void laden(int artId, int atpId) = 0;
    virtual bool geaendert() const = 0;
    // In a transaction of its own; false when refused (the reason has been shown).
    virtual bool speichern() = 0;
    virtual void verwerfen() = 0;
    // Whether the loaded rows no longer match the technical-data list of the type.
    virtual bool atpMod(int atpId) const = 0;
};
using ArtTechDatenFabrik = std::function<std::unique_ptr<ArtTechDatenSeite>(QWidget *parent)>;

// The category tree of the article window. It moves no node by itself when one is dropped:
// the window says which drops it takes and carries them out.
class ArtTreeWidget : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

    std::function<bool(QTreeWidgetItem *dragged, QTreeWidgetItem *target)> dropAllowed;
    std::function<void(QTreeWidgetItem *dragged, QTreeWidgetItem *target)> dropped;

protected:
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// "Artikelstamm bearbeiten", module 12: the categories of the article register as a tree
// whose articles are read when a category is opened, the chosen category's or article's
// data on pages beside it, the supplier filter, the structure commands of the tree, and the
// ways into the order list, the printouts and the export. Other windows show an article in
// it through Nachschlagen.
class TArtDatDlg : public ModuleWindow
{
    Q_OBJECT
public:
    // Node data: the record id (root -1, category Lka_Id, article Art_Id, placeholder -10),
    // the kind as image index (0 root, 3 category, 4 or a type icon article) and the in-use
    // overlay (1 in use, else -1).
    static constexpr int StateRole = Qt::UserRole;
    static constexpr int ImageRole = Qt::UserRole + 1;
    static constexpr int OverlayRole = Qt::UserRole + 2;
    static constexpr int Platzhalter = -10;
    // The tree's title is indented further while every category is shown.
    static constexpr int TitelEinzug = 5;
    static constexpr int TitelEinzugLeereAus = 3;
    enum Seite { TsKategorie, TsArtikel, TsTechDaten, TsDokumentation, TsNachweis };

    explicit TArtDatDlg(QWidget *parent = nullptr);
    ~TArtDatDlg() override;

    // Where the technical-data frame comes from; set once at program start.
    static void setTechDatenSeite(ArtTechDatenFabrik fabrik);
    // Shows the article (above 0) in the article window, opening the window when it is not
    // open; an article that does not exist or has no category selects nothing.
    static TArtDatDlg *Nachschlagen(int artId);

    // artId above 0: opens its category and selects the article; 0 or below: selects the
    // category -artId. Nothing is selected when it does not exist.
    void GeheZu(int artId);
    // Saves pending changes; with Fragen asks X-10 first unless saving automatically. False
    // when the user declined or the save failed (the changes stay pending).
    bool Speichern(bool Fragen);

    // Rebuilds the tree under the supplier choice KonFilter.
    void BaumAufbauen();
    void lieferantGewaehlt(int index);
    void LieferantenLaden();
    void setAnzeige(ArtAnzeige anzeige);
    ArtAnzeige anzeige() const { return m_anzeige; }

    // Tree editing.
    void setEditModus(bool an);
    void KategorienAusblenden();
    void KategorienEinblenden();
    void NeueKategorie();
    void NeuerArtikel();
    void Loeschen();
    void Kopieren();
    void Ausschneiden();
    void Einfuegen();
    bool dropErlaubt(QTreeWidgetItem *dragged, QTreeWidgetItem *target) const;
    void KnotenVerschieben(QTreeWidgetItem *dragged, QTreeWidgetItem *target);

    void Bestellen();
    void LieferantWaehlen();
    void LieferantEntfernen();
    void Abbrechen();
    void Suchen();
    void GruppenDrucken();
    void ArtikelDrucken();
    void Exportieren();

    // Whether the node is an article, a category, the root.
    static bool istArtikel(const QTreeWidgetItem *node);
    static bool istKategorie(const QTreeWidgetItem *node);
    static int idOf(const QTreeWidgetItem *node);
    QTreeWidgetItem *kategorieKnoten(int lkaId) const;
    QTreeWidgetItem *artikelKnoten(int artId) const;
    // The article nodes loaded so far.
    QList<QTreeWidgetItem *> artikelKnoten() const;
    void kategorieOeffnen(QTreeWidgetItem *node);

    int AktArtId = 0;
    int KonFilter = 0;
    bool AlleKategorien = true;
    int KopieArtId = -1;
    int AusschnittArtId = -1;
    bool EditRecht = false;

    ArtTreeWidget *TV1;
    QLabel *PTreeTitel;
    QLabel *TitelRechts;
    QLabel *Lanzahl;
    QStackedWidget *PRechts;
    QTabWidget *PC1;
    QComboBox *CB0;
    // Article page.
    QComboBox *CB10;
    QLineEdit *Ed1, *Ed2, *Ed4, *Ed5, *DBEdit1, *EdLagerort, *EDLagerbestand, *EdLieferant, *EdKat;
    QPlainTextEdit *DBMemo1;
    QCheckBox *CBLager;
    QLabel *LEinheit;
    QComboBox *CB1;
    QDoubleSpinBox *Ed6;
    QToolButton *BtnLieferant;
    QAction *PmLieferantWaehlen, *PmLieferantEntfernen;
    TEdiDokFrm *EdiDokFrm1;
    TArtNacFrm *ArtNacFrm1;
    ArtTechDatenSeite *TechDaten() const { return m_ted.get(); }

    QToolButton *BtnEdit, *BtnKatEinblenden, *BtnKatAusblenden;
    QAction *ActNeuKategorie, *ActNeuArtikel, *ActAusschneiden, *ActKopieren, *ActEinfuegen, *ActLoeschen;
    QAction *BtnBestellen;
    QAction *MnuArtBez, *MnuArtNummer, *MnuKombiniert;
    QAction *MnuKatEinblenden, *MnuKatAusblenden;
    QAction *MnuArtbezTest, *MnuArtTBezTest;
    QMenu *PmTree;

protected:
    bool hasUnsavedChanges() const override;
    bool saveChanges() override { return Speichern(false); }
    void discardChanges() override;
    void activated() override;
    void deactivated() override;

public:
    void FormCloseQuery(bool &canClose) override;

private:
    void buildToolBar();
    void buildMenus();
    QWidget *buildArtikelSeite();
    QWidget *buildKategorieSeite();
    void fillTypes();
    QTreeWidgetItem *kategorieNode(const ArtKategorie &k) const;
    static QTreeWidgetItem *newPlatzhalter();
    QTreeWidgetItem *artikelNode(const ArtKnoten &a) const;
    void setNodeImage(QTreeWidgetItem *node, int image, int overlay) const;
    int bildVon(const QVariant &atpIcon) const;
    void leereKategorienEntfernen();
    void sortieren();
    void auswahlGeaendert(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void knotenZeigen();
    void artikelZeigen(int artId);
    void artikelFelderLaden();
    void seiteGezeigt(int index);
    void titelSetzen();
    void lieferantAnzeigen();
    void eindeutigPruefen();
    void befehleSetzen();
    void ausschnittZeichnen();
    // Shows the article exactly once under its category and selects it.
    void artikelEinhaengen(QTreeWidgetItem *kategorie, int artId);
    void feldGeaendert(const QString &column, const QVariant &value);
    void kategorieGeaendert(const QString &name);
    void artikelTexteNeu();
    void overlaysNeu();
    void zustandLesen();
    void zustandSchreiben();
    // Offers the units in the unit box, keeping what it shows.
    void einheitenZeigen(const QStringList &einheiten);

    ArticleTreeData m_data;
    std::unique_ptr<ArtTechDatenSeite> m_ted;
    ArtAnzeige m_anzeige = ArtAnzeige::Bezeichnung;
    QActionGroup *m_anzeigeGruppe;
    QSplitter *m_splitter;
    QList<LieferantEintrag> m_lieferanten;
    bool ErsterAufruf = true;
    int StartArtId = 0;
    int StartSeite = 0;
    bool DokGeladen = false;
    bool NachweisGeladen = false;
    // Fields are being filled from the record: their change signals write nothing.
    bool m_laden = false;
    // The window moves the selection itself: the tree's change signal neither saves nor loads.
    bool m_leise = false;
    // The units in use, read after the window is drawn: collecting them groups every article.
    BackgroundRead<QStringList> m_einheiten{this, [this](const QStringList &einheiten) { einheitenZeigen(einheiten); }};
};
