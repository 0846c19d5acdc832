/*
 * Edits the article master, with a tree of categories and articles on the left and the pages of
 * the selected node on the right. A selection change saves the record left behind and shows the
 * new one; input fields write into shared datasets, which Speichern posts to the database.
 * Categories get their articles only when opened and hold a placeholder child until then. m_leise
 * silences the selection and page handlers, and m_laden keeps values filled in by code from
 * counting as user input. KonFilter limits which articles the tree shows.
 */
#include "ArtDatDialog.h"

#include "NumberFormat.h"
#include "ArtAusDialog.h"
#include "ArtExcelDialog.h"
#include "ArtNacFrame.h"
#include "ArtPrnDialog.h"
#include "ArticleEditing.h"
#include "CaptionOrderedItem.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "DialogParts.h"
#include "DmArtDb.h"
#include "DmDefDb.h"
#include "DmKonDb.h"
#include "EdiDokFrame.h"
#include "FmBldDialog.h"
#include "KonAusDialog.h"
#include "MainVexaProf.h"
#include "MessArtText.h"
#include "MessageCatalog.h"
#include "NumberInput.h"
#include "PrinterArtDialog.h"
#include "PrnLbDialog.h"
#include "ProfileFile.h"
#include "ReadOnlyMode.h"
#include "ShellModules.h"
#include "ThemeIcons.h"
#include "TreeWindowParts.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "WinColor.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDragMoveEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int Modul = 12;
// These image numbers also tell the kinds of node apart: istKategorie looks for exactly 3,
// istArtikel for 4 and above. Any other image given to an article must therefore not be below 4.
constexpr int BildRoot = 0;
constexpr int BildKategorie = 3;
constexpr int BildArtikel = 4;
constexpr int BemerkungLaenge = 250;
const QString ModulName = QStringLiteral("ArtDatDlg");
const QString Mitte = QStringLiteral("<P align=\"center\"></P>");
const QStringList Einheiten = {"Stk.", "m", "m3", "dl", "l", "g", "kg", "t", "Big Pack", "Packung", "Kanister", "Fass"};

// True only while Nachschlagen has the main window open this module, so that the constructor knows
// it is being built for a particular article.
bool s_neuFuerArtikel = false;

// The factory lives in a function-local static, so it exists as soon as someone registers a page,
// whatever the order in which other globals are set up.
ArtTechDatenFabrik &techDatenFabrik()
{
    static ArtTechDatenFabrik fabrik;
    return fabrik;
}

// Every node of this tree is made here. StateRole carries the id: -1 for the root, Platzhalter for
// the placeholder, otherwise the category or article id. OverlayRole starts at -1, which
// befehleSetzen reads as "not in use".
QTreeWidgetItem *newNode(const QString &text, int state)
{
    auto *node = new CaptionOrderedItem(QStringList{text});
    node->setData(0, TArtDatDlg::StateRole, state);
    node->setData(0, TArtDatDlg::OverlayRole, -1);
    return node;
}

QString kategorieText(const QString &name)
{
    return u' ' + name + u' ';
}

} // namespace

// Only drags that start in this tree count, and the current item is taken as the dragged one.
// Without a dropAllowed callback every drop is refused.
void ArtTreeWidget::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    if (event->source() == this && target && currentItem() && dropAllowed && dropAllowed(currentItem(), target))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ArtTreeWidget::dropEvent(QDropEvent *event)
{
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    // The rule is asked again at the drop itself, with the item now under the pointer.
    const bool accepted =
        event->source() == this && target && currentItem() && dropAllowed && dropAllowed(currentItem(), target);
    // The window moves the node itself, so the view must not.
    event->setDropAction(Qt::IgnoreAction);
    // The event is finished before the callback runs, because the callback may delete the dragged
    // node and show message boxes.
    event->accept();
    if (accepted && dropped)
        dropped(currentItem(), target);
}

// Has to be called before a window is created: the constructor asks for the factory once, and a
// window already open keeps the page it has.
void TArtDatDlg::setTechDatenSeite(ArtTechDatenFabrik fabrik)
{
    techDatenFabrik() = std::move(fabrik);
}

// Brings the article window to the front, opening it if needed, and goes to artId if that is
// positive. With a main window the module is loaded through LadeForm and then looked up again;
// without one the dialog is created and shown as a window of its own. The result is null if
// LadeForm left no such window open.
TArtDatDlg *TArtDatDlg::Nachschlagen(int artId)
{
    const auto offenes = []() -> TArtDatDlg * {
        const QList<QWidget *> kandidaten = [] {
            QList<QWidget *> widgets;
            if (MainForm)
                for (ModuleWindow *w : MainForm->moduleWindows())
                    widgets << w;
            else
                widgets = QApplication::topLevelWidgets();
            return widgets;
        }();
        for (QWidget *w : kandidaten)
            if (auto *dlg = qobject_cast<TArtDatDlg *>(w))
                return dlg;
        return nullptr;
    };
    TArtDatDlg *dlg = offenes();
    const bool neu = !dlg;
    // A window opened for an article does not restore the user's last selection.
    if (neu && !MainForm) {
        // AktModul carries this window's number during construction only and then gets its old
        // value back.
        const int modul = AktModul;
        AktModul = Modul;
        dlg = new TArtDatDlg;
        AktModul = modul;
        // activated jumps to the stored selection only if AktArtId is 0. The constructor leaves 0
        // behind, so -1 has to be set after it.
        dlg->AktArtId = -1;
    }
    if (MainForm) {
        if (neu)
            s_neuFuerArtikel = true;
        MainForm->LadeForm(Modul);
        // Reset in every case, so that a window opened later from the menu restores its last
        // selection again.
        s_neuFuerArtikel = false;
        dlg = offenes();
    } else {
        dlg->show();
        dlg->FormActivate();
    }
    if (dlg && artId > 0)
        dlg->GeheZu(artId);
    return dlg;
}

// Builds the window in an order the parts depend on: the actions come before the tool bar and the
// tree panel that use them, the pages before anything that fills them, and the tree last, because
// showing its root already touches buttons, pages and fields.
TArtDatDlg::TArtDatDlg(QWidget *parent) : ModuleWindow(parent), m_data(DM1->db())
{
    setObjectName(ModulName);
    setWindowTitle(QStringLiteral("Artikelstamm bearbeiten"));
    setHelpContext(7);
    EditRecht = MenTab[Modul].MenRw;
    // The page for the technical data is optional. m_ted stays empty without a factory, which is
    // why each use of it is guarded.
    if (techDatenFabrik())
        m_ted = techDatenFabrik()(this);

    TV1 = new ArtTreeWidget;
    buildMenus();
    buildToolBar();
    QWidget *treeSide = treePanel(QStringLiteral("Artikelstamm"), TV1, PmTree);
    PTreeTitel = treeSide->findChild<QLabel *>(QStringLiteral("PTreeTitel"));
    PTreeTitel->setIndent(TitelEinzug);
    TV1->setDragDropMode(QAbstractItemView::NoDragDrop);
    TV1->dropAllowed = [this](QTreeWidgetItem *dragged, QTreeWidgetItem *target) { return dropErlaubt(dragged, target); };
    TV1->dropped = [this](QTreeWidgetItem *dragged, QTreeWidgetItem *target) { KnotenVerschieben(dragged, target); };
    // Opening a category is what loads its articles. For the root or an already loaded category
    // kategorieOeffnen returns at once, and only the sorting remains.
    connect(TV1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        kategorieOeffnen(node);
        sortieren();
    });
    connect(TV1, &QTreeWidget::currentItemChanged, this, &TArtDatDlg::auswahlGeaendert);

    // The right side: the root's page, or the pages of a category or an article.
    auto *rechts = new QWidget;
    auto *rechtsLayout = new QVBoxLayout(rechts);
    rechtsLayout->setContentsMargins(0, 0, 0, 0);
    rechtsLayout->setSpacing(0);
    auto *titelZeile = new QWidget(rechts);
    auto *titelLayout = new QHBoxLayout(titelZeile);
    titelLayout->setContentsMargins(0, 0, 0, 0);
    TitelRechts = titlePanel(QString(), titelZeile);
    TitelRechts->setObjectName(QStringLiteral("TitelRechts"));
    TitelRechts->setTextFormat(Qt::RichText);
    Lanzahl = new QLabel(titelZeile);
    Lanzahl->setObjectName(QStringLiteral("Lanzahl"));
    titelLayout->addWidget(TitelRechts, 1);
    titelLayout->addWidget(Lanzahl);
    PRechts = new QStackedWidget(rechts);
    auto *root = new QLabel(QStringLiteral("Kategorie oder Artikel anwählen ...."));
    root->setObjectName(QStringLiteral("TsRoot"));
    root->setAlignment(Qt::AlignCenter);
    PC1 = new QTabWidget;
    PC1->setObjectName(QStringLiteral("PC1"));
    // The tabs are addressed by the Ts constants, so the order of these calls must match them. An
    // empty widget takes the third place if there is no page for technical data, which keeps the
    // later indexes right.
    PC1->addTab(buildKategorieSeite(), QStringLiteral("Gruppe"));
    PC1->addTab(buildArtikelSeite(), QStringLiteral("Artikeldaten"));
    PC1->addTab(m_ted ? m_ted->widget() : new QWidget, QStringLiteral("Techn. Daten"));
    EdiDokFrm1 = new TEdiDokFrm;
    EdiDokFrm1->setObjectName(QStringLiteral("EdiDokFrm1"));
    PC1->addTab(EdiDokFrm1, QStringLiteral("Dokumentation"));
    ArtNacFrm1 = new TArtNacFrm;
    ArtNacFrm1->setObjectName(QStringLiteral("ArtNacFrm1"));
    PC1->addTab(ArtNacFrm1, QStringLiteral("Verwendet in ..."));
    PC1->setStyleSheet(QStringLiteral("QTabWidget::pane { background-color: %1; }").arg(fromWinColor(0xEDE4DA).name()));
    PRechts->addWidget(root);
    PRechts->addWidget(PC1);
    rechtsLayout->addWidget(titelZeile);
    rechtsLayout->addWidget(PRechts, 1);
    // Connected after the tabs are added, so that filling the tab widget does not call
    // seiteGezeigt.
    connect(PC1, &QTabWidget::currentChanged, this, &TArtDatDlg::seiteGezeigt);

    m_splitter = treeSplitter(this, treeSide, rechts);
    setCentralWidget(m_splitter);

    EdiDokFrm1->Init(!EditRecht);
    ArtNacFrm1->Init();
    if (m_ted)
        m_ted->setReadOnly(!EditRecht);
    // Checking these items fires eindeutigPruefen, which works on Ed1 and Ed2, so the article page
    // has to exist already.
    MnuArtbezTest->setChecked(ArtBezEindeutig);
    MnuArtTBezTest->setChecked(ArtNrEindeutig);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fillTypes();
    // Comes before BaumAufbauen, because it may set KonFilter back to 0 and the tree is built with
    // that filter.
    LieferantenLaden();
    CB1->addItems(Einheiten);
    // CB1 starts with the fixed units. The units from the database are read with the Db handed to
    // the function, not with m_data, and Speichern calls finish before it relies on the list.
    m_einheiten.start(DM1->db().settings(), [](Db &db) { return ArticleTreeData(db).einheiten(Einheiten); });
    // Reads only the stored state; the jump to the stored node waits for the first call of
    // activated.
    zustandLesen();
    BaumAufbauen();
    QApplication::restoreOverrideCursor();
    if (!EditRecht)
        BtnLieferant->setEnabled(false);
    // Must stand after BaumAufbauen, which ends in knotenZeigen and sets AktArtId to 0. The -1
    // keeps activated from jumping to the stored selection.
    if (s_neuFuerArtikel)
        AktArtId = -1;
}

TArtDatDlg::~TArtDatDlg() = default;

// Exchanges the unit list while a record may be on display. The text is put back even if the new
// list lacks it, which works because CB1 is editable. m_laden gets its earlier value back instead
// of false, so a call during another loading step does not end that step's protection.
void TArtDatDlg::einheitenZeigen(const QStringList &einheiten)
{
    const bool laden = std::exchange(m_laden, true);
    const QString text = CB1->currentText();
    CB1->clear();
    CB1->addItems(einheiten);
    CB1->setCurrentText(text);
    m_laden = laden;
}

void TArtDatDlg::buildMenus()
{
    // Creates a command with its object name and handler. The name matters: buildToolBar derives
    // the button's name from it, and the read-only rule below looks at it.
    const auto aktion = [this](const QString &text, const char *name, auto handler) {
        auto *a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        // Every command of the tree but copying changes the articles.
        if (qstrcmp(name, "ActKopieren") != 0)
            ReadOnlyMode::writes(a);
        return a;
    };
    ActNeuKategorie = aktion(QStringLiteral("Kategorie"), "ActNeuKategorie", &TArtDatDlg::NeueKategorie);
    ActNeuArtikel = aktion(QStringLiteral("Artikel"), "ActNeuArtikel", &TArtDatDlg::NeuerArtikel);
    ActAusschneiden = aktion(QStringLiteral("Ausschneiden"), "ActAusschneiden", &TArtDatDlg::Ausschneiden);
    ActKopieren = aktion(QStringLiteral("Kopieren"), "ActKopieren", &TArtDatDlg::Kopieren);
    ActEinfuegen = aktion(QStringLiteral("Einfügen"), "ActEinfuegen", &TArtDatDlg::Einfuegen);
    ActLoeschen = aktion(QStringLiteral("Objekt löschen"), "ActLoeschen", &TArtDatDlg::Loeschen);
    ActAusschneiden->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    ActKopieren->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    ActEinfuegen->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    for (QAction *a : {ActAusschneiden, ActKopieren, ActEinfuegen})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    QMenu *neu = datei->addMenu(QStringLiteral("&Neu"));
    neu->addAction(ActNeuKategorie);
    neu->addAction(ActNeuArtikel);
    ReadOnlyMode::writes(datei->addAction(QStringLiteral("Daten &Sichern"), this, [this] { Speichern(false); }));
    datei->addSeparator();
    datei->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);

    QMenu *bearbeiten = new QMenu(QStringLiteral("Bearbeiten"), this);
    bearbeiten->addActions({ActAusschneiden, ActKopieren, ActEinfuegen});
    bearbeiten->addSeparator();
    bearbeiten->addAction(ActLoeschen);

    QMenu *ansicht = new QMenu(QStringLiteral("Ansicht"), this);
    MnuKatEinblenden = ansicht->addAction(QStringLiteral("Alle Kategorien einblenden"), this, &TArtDatDlg::KategorienEinblenden);
    MnuKatAusblenden = ansicht->addAction(QStringLiteral("Leere Kategorien ausblenden"), this, &TArtDatDlg::KategorienAusblenden);
    auto *kategorien = new QActionGroup(this);
    kategorien->setExclusive(true);
    for (QAction *choice : {MnuKatEinblenden, MnuKatAusblenden}) {
        choice->setCheckable(true);
        kategorien->addAction(choice);
    }
    MnuKatEinblenden->setChecked(true);
    ansicht->addSeparator();
    MnuArtBez = ansicht->addAction(QStringLiteral("Bezeichnung einblenden (Baum)"));
    MnuArtNummer = ansicht->addAction(QStringLiteral("Spezifikation einblenden (Baum)"));
    MnuKombiniert = ansicht->addAction(QStringLiteral("Bezeichnung / Spezifikation einblenden (Baum)"));
    // One of the three is always checked: choosing the checked one again changes nothing.
    m_anzeigeGruppe = new QActionGroup(this);
    m_anzeigeGruppe->setExclusive(true);
    const std::pair<QAction *, ArtAnzeige> modi[] = {
        {MnuArtBez, ArtAnzeige::Bezeichnung}, {MnuArtNummer, ArtAnzeige::Nummer}, {MnuKombiniert, ArtAnzeige::Kombiniert}};
    // The loop variable is copied into the lambda as m, since it is gone when the action is
    // triggered.
    for (const auto &[action, modus] : modi) {
        action->setCheckable(true);
        m_anzeigeGruppe->addAction(action);
        // Connected to triggered, which only a user's choice emits. The setChecked below therefore
        // does not reach setAnzeige while the tree is still empty.
        connect(action, &QAction::triggered, this, [this, m = modus] { setAnzeige(m); });
    }
    MnuArtBez->setChecked(true);
    ansicht->addSeparator();
    ansicht->addAction(QStringLiteral("Adressauswahl aktualisieren"), this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        LieferantenLaden();
        QApplication::restoreOverrideCursor();
    });

    QMenu *drucken = new QMenu(QStringLiteral("Drucken"), this);
    drucken->addAction(QStringLiteral("Artikelgruppen drucken"), this, &TArtDatDlg::GruppenDrucken);
    drucken->addAction(QStringLiteral("Artikeldaten drucken"), this, &TArtDatDlg::ArtikelDrucken);

    setAutoSaveCaption(QStringLiteral("automatisch sichern"));
    MnuArtbezTest = extrasMenu()->addAction(QStringLiteral("Artikelbezeichnung eindeutig"));
    MnuArtTBezTest = extrasMenu()->addAction(QStringLiteral("Artikelnummer eindeutig"));
    for (QAction *a : {MnuArtbezTest, MnuArtTBezTest}) {
        a->setCheckable(true);
        connect(a, &QAction::toggled, this, &TArtDatDlg::eindeutigPruefen);
    }

    // Each menu is inserted directly before the Extras menu, so they end up in the order of these
    // calls.
    QAction *extras = extrasMenu()->menuAction();
    menuBar()->insertMenu(extras, datei);
    menuBar()->insertMenu(extras, bearbeiten);
    menuBar()->insertMenu(extras, ansicht);
    menuBar()->insertMenu(extras, drucken);

    PmTree = new QMenu(this);
    PmTree->setObjectName(QStringLiteral("PmTree"));
    auto *popNeuKat = PmTree->addAction(QStringLiteral("Neue Artikelgruppe"), this, &TArtDatDlg::NeueKategorie);
    auto *popNeuArt = PmTree->addAction(QStringLiteral("Neuer Artikel"), this, &TArtDatDlg::NeuerArtikel);
    PmTree->addSeparator();
    auto *popAus = PmTree->addAction(QStringLiteral("Ausschneiden"), this, &TArtDatDlg::Ausschneiden);
    auto *popKop = PmTree->addAction(QStringLiteral("Kopieren"), this, &TArtDatDlg::Kopieren);
    auto *popEin = PmTree->addAction(QStringLiteral("Einfügen"), this, &TArtDatDlg::Einfuegen);
    PmTree->addSeparator();
    auto *popLoe = PmTree->addAction(QStringLiteral("Objekt löschen"), this, &TArtDatDlg::Loeschen);
    // Tool button, menu item and popup item of a command share their enabled state.
    const std::pair<QAction *, QAction *> paare[] = {{ActNeuKategorie, popNeuKat}, {ActNeuArtikel, popNeuArt},
                                                     {ActAusschneiden, popAus},   {ActKopieren, popKop},
                                                     {ActEinfuegen, popEin},      {ActLoeschen, popLoe}};
    // The link runs one way: befehleSetzen sets the main action, and its changed signal carries
    // the state to the popup item. A popup item enabled on its own would be overwritten at the
    // next change.
    for (const auto &[haupt, popup] : paare)
        connect(haupt, &QAction::changed, popup, [h = haupt, p = popup] { p->setEnabled(h->isEnabled()); });
}

void TArtDatDlg::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setMovable(false);
    CB0 = new QComboBox(bar);
    CB0->setObjectName(QStringLiteral("CB0"));
    CB0->setMinimumWidth(220);
    // activated reports only a choice made by the user. Code that calls setCurrentIndex has to
    // call lieferantGewaehlt itself, as GeheZu does.
    connect(CB0, &QComboBox::activated, this, &TArtDatDlg::lieferantGewaehlt);
    bar->addWidget(CB0);
    bar->addSeparator();
    const auto knopf = [bar](QAction *a, const QString &hint, Command icon) {
        a->setIcon(commandIcon(icon));
        a->setToolTip(hint);
        bar->addAction(a);
        // Drops the prefix of three letters: ActLoeschen gives BtnLoeschen.
        bar->widgetForAction(a)->setObjectName(QStringLiteral("Btn") + a->objectName().mid(3));
    };
    knopf(ActNeuKategorie, QStringLiteral("Neue Kategorie"), Command::Group);
    knopf(ActNeuArtikel, QStringLiteral("Neuer Artikel"), Command::New);
    addToolButton(bar, "BtnSpeichern", "Daten sichern", Command::Save, [this] {
        // A tool button does not take the focus when clicked. Moving it to the window makes the
        // field being edited finish its input before the save.
        setFocus();
        Speichern(false);
    });
    bar->addSeparator();
    // The handler is empty because setEditModus needs the checked state, which the clicked signal
    // below passes on.
    BtnEdit = addToolButton(bar, "BtnEdit", QString(), Command::Edit, [] {});
    BtnEdit->setCheckable(true);
    ReadOnlyMode::writes(BtnEdit);
    connect(BtnEdit, &QToolButton::clicked, this, &TArtDatDlg::setEditModus);
    knopf(ActAusschneiden, QStringLiteral("Artikel ausschneiden"), Command::Edit);
    knopf(ActKopieren, QStringLiteral("Artikel kopieren"), Command::New);
    knopf(ActEinfuegen, QStringLiteral("Artikel einfügen"), Command::Folder);
    // The icon set by knopf stays as the fallback for systems whose theme lacks these names.
    for (const auto &[action, icon] : {std::pair{ActKopieren, "edit-copy"}, std::pair{ActAusschneiden, "edit-cut"},
                                       std::pair{ActEinfuegen, "edit-paste"}})
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(icon), action->icon()));
    knopf(ActLoeschen, QStringLiteral("Objekt löschen"), Command::Delete);
    bar->addSeparator();
    addToolButton(bar, "BtnSuchen", "Artikel suchen", Command::Search, [this] { Suchen(); });
    addToolButton(bar, "BtnAbbrechen", "Eingabe abbrechen", Command::Undo, [this] { Abbrechen(); });
    bar->addSeparator();
    BtnKatEinblenden = addToolButton(bar, "BtnKatEinblenden", "Alle Kategorien einblenden", Command::Folder,
                                     [this] { KategorienEinblenden(); });
    BtnKatAusblenden = addToolButton(bar, "BtnKatAusblenden", "Leere Kategorien ausblenden", Command::Filter,
                                     [this] { KategorienAusblenden(); });
    // Two choices of one view: one of them is always down.
    for (QToolButton *choice : {BtnKatEinblenden, BtnKatAusblenden}) {
        choice->setCheckable(true);
        choice->setAutoExclusive(true);
    }
    BtnKatEinblenden->setChecked(true);
    bar->addSeparator();
    BtnBestellen = bar->addAction(commandIcon(Command::Rates), QStringLiteral("In Bestelliste aufnehmen"), this,
                                  &TArtDatDlg::Bestellen);
    BtnBestellen->setObjectName(QStringLiteral("BtnBestellen"));
    ReadOnlyMode::writes(BtnBestellen);
    // Ordering needs a supplier, so the button stays off until artikelZeigen finds one in the
    // record.
    BtnBestellen->setEnabled(false);
    addToolButton(bar, "BtnExport", "Exportieren von Artikeldatendaten", Command::Export, [this] { Exportieren(); });
    addToolButton(bar, "BtnDrucken", "Ausdruck von Artikelgruppen", Command::Print, [this] { GruppenDrucken(); });
    addToolButton(bar, "BtnArtDrucken", "Ausdruck von einelnen Artikeln", Command::Print, [this] { ArtikelDrucken(); });
    addToolButton(bar, "BtnHelp", "Hilfe zum Thema", Command::Help, [] { showHelpTopic(7); });
}

QWidget *TArtDatDlg::buildKategorieSeite()
{
    auto *seite = new QWidget;
    seite->setObjectName(QStringLiteral("TsKategorie"));
    auto *form = new QFormLayout(seite);
    EdKat = new QLineEdit(seite);
    EdKat->setObjectName(QStringLiteral("EdKat"));
    limitToColumn(EdKat, DBArt->IBQLka, QStringLiteral("Lka_Bezeichnung"));
    // textEdited reports typing only, so the setText in knotenZeigen does not count as a rename.
    connect(EdKat, &QLineEdit::textEdited, this, &TArtDatDlg::kategorieGeaendert);
    form->addRow(QStringLiteral("Artikelgruppe:"), EdKat);
    return seite;
}

QWidget *TArtDatDlg::buildArtikelSeite()
{
    auto *seite = new QWidget;
    seite->setObjectName(QStringLiteral("TsArtikel"));
    auto *form = new QFormLayout(seite);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Builds a line edit tied to a column: its length is limited to the column, and typing goes
    // straight into the dataset. With an empty column name neither happens, which leseFeld uses
    // for fields that only display.
    const auto edit = [seite, this](const char *name, const QString &column) {
        auto *e = new QLineEdit(seite);
        e->setObjectName(QString::fromLatin1(name));
        if (!column.isEmpty()) {
            limitToColumn(e, DBArt->IBQArt, column);
            connect(e, &QLineEdit::textEdited, this, [this, column](const QString &text) { feldGeaendert(column, text); });
        }
        return e;
    };
    const auto leseFeld = [edit](const char *name) {
        QLineEdit *e = edit(name, QString());
        e->setReadOnly(true);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, fromWinColor(0xF5EFE7));
        e->setPalette(pal);
        return e;
    };

    CB10 = new QComboBox(seite);
    CB10->setObjectName(QStringLiteral("CB10"));
    CB10->setMaxVisibleItems(14);
    // The first entry has no data, so choosing it writes an empty type into the record.
    connect(CB10, &QComboBox::activated, this, [this](int index) { feldGeaendert("Art_AtpId", CB10->itemData(index)); });
    form->addRow(QStringLiteral("Aggregate/Artikeltyp:"), CB10);
    Ed1 = edit("Ed1", "Art_Bezeichnung");
    Ed2 = edit("Ed2", "Art_TechBez");
    connect(Ed1, &QLineEdit::textEdited, this, &TArtDatDlg::eindeutigPruefen);
    connect(Ed2, &QLineEdit::textEdited, this, &TArtDatDlg::eindeutigPruefen);
    form->addRow(QStringLiteral("Artikelbezeichnung:"), Ed1);
    form->addRow(QStringLiteral("Art.Nr. /Spezifikation:"), Ed2);
    DBMemo1 = new QPlainTextEdit(seite);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setMaximumHeight(90);
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, [this] {
        // Unlike textEdited, textChanged also fires when code fills the field, so loading has to
        // be told apart here.
        if (m_laden)
            return;
        // The remark holds at most 250 characters, as its field always did.
        if (DBMemo1->toPlainText().size() > BemerkungLaenge) {
            QTextCursor cursor = DBMemo1->textCursor();
            // setPlainText fires textChanged again, and that nested call stores the shortened
            // text. A paste that brings the remark to 260 characters leaves 250 in both field and
            // record; this outer call only moves the cursor to the end.
            DBMemo1->setPlainText(DBMemo1->toPlainText().left(BemerkungLaenge));
            cursor.movePosition(QTextCursor::End);
            DBMemo1->setTextCursor(cursor);
            return;
        }
        feldGeaendert("Art_Bemerkung", DBMemo1->toPlainText());
    });
    form->addRow(QStringLiteral("Zusatzinformation:"), DBMemo1);
    EdLagerort = leseFeld("EdLagerort");
    form->addRow(QStringLiteral("Lagerort:"), EdLagerort);
    CBLager = new QCheckBox(seite);
    CBLager->setObjectName(QStringLiteral("CBLager"));
    CBLager->setEnabled(false);
    form->addRow(QStringLiteral("Lagerartikel:"), CBLager);
    auto *bestand = new QWidget(seite);
    bestand->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *bestandLayout = new QHBoxLayout(bestand);
    bestandLayout->setContentsMargins(0, 0, 0, 0);
    EDLagerbestand = leseFeld("EDLagerbestand");
    EDLagerbestand->setMaximumWidth(160);
    LEinheit = new QLabel(bestand);
    LEinheit->setObjectName(QStringLiteral("LEinheit"));
    bestandLayout->addWidget(EDLagerbestand);
    bestandLayout->addWidget(LEinheit);
    bestandLayout->addStretch();
    form->addRow(QStringLiteral("Lagerbestand:"), bestand);

    auto *lieferant = new QWidget(seite);
    lieferant->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *lieferantLayout = new QHBoxLayout(lieferant);
    lieferantLayout->setContentsMargins(0, 0, 0, 0);
    EdLieferant = leseFeld("EdLieferant");
    EdLieferant->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *pmLieferant = new QMenu(this);
    pmLieferant->setObjectName(QStringLiteral("PMLieferant"));
    PmLieferantWaehlen = pmLieferant->addAction(QStringLiteral("Lieferant auswählen"), this, &TArtDatDlg::LieferantWaehlen);
    PmLieferantEntfernen = pmLieferant->addAction(QStringLiteral("Lieferant antfernen"), this, &TArtDatDlg::LieferantEntfernen);
    for (QAction *writing : {PmLieferantWaehlen, PmLieferantEntfernen})
        ReadOnlyMode::writes(writing);
    // The menu is adjusted each time it opens: removing is offered only if the record names a
    // supplier.
    connect(EdLieferant, &QWidget::customContextMenuRequested, this, [this, pmLieferant](const QPoint &pos) {
        PmLieferantWaehlen->setEnabled(EditRecht);
        PmLieferantEntfernen->setVisible(EditRecht && DBArt->IBQArt.value("Art_KonId").toInt() > 0);
        pmLieferant->exec(EdLieferant->mapToGlobal(pos));
    });
    BtnLieferant = new QToolButton(lieferant);
    BtnLieferant->setObjectName(QStringLiteral("BtnLieferant"));
    BtnLieferant->setText(QStringLiteral("Lieferant auswählen"));
    BtnLieferant->setToolTip(QStringLiteral("Lieferant auswählen"));
    connect(BtnLieferant, &QToolButton::clicked, this, &TArtDatDlg::LieferantWaehlen);
    ReadOnlyMode::writes(BtnLieferant);
    lieferantLayout->addWidget(EdLieferant, 1);
    lieferantLayout->addWidget(BtnLieferant);
    form->addRow(QStringLiteral("Lieferantenfirma:"), lieferant);

    Ed4 = edit("Ed4", "Art_BstNummer");
    form->addRow(QStringLiteral("Bestellnummer:"), Ed4);
    auto *lieferung = new QWidget(seite);
    lieferung->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *lieferungLayout = new QHBoxLayout(lieferung);
    lieferungLayout->setContentsMargins(0, 0, 0, 0);
    Ed5 = new QLineEdit(lieferung);
    Ed5->setObjectName(QStringLiteral("Ed5"));
    Ed5->setMaximumWidth(100);
    // setText clears the modified mark, so a quantity loaded from the record is not written back.
    // An emptied field is stored as null, not as 0. The value range is used unchecked, so
    // ValueRanges has to know the column.
    NumberInput::attach(Ed5, *ValueRanges::ofColumn(QStringLiteral("Art_StkEinheit")), [this](std::optional<double> v) {
        if (Ed5->isModified())
            feldGeaendert("Art_StkEinheit", v ? QVariant(qint64(*v)) : QVariant());
    });
    CB1 = new QComboBox(lieferung);
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->setEditable(true);
    CB1->setInsertPolicy(QComboBox::NoInsert);
    CB1->lineEdit()->setMaxLength(20);
    connect(CB1, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        // The label beside the stock follows in every case, but the record changes only if the
        // text does not come from loading.
        LEinheit->setText(text);
        if (!m_laden)
            feldGeaendert("Art_Einheit", text);
    });
    lieferungLayout->addWidget(Ed5);
    lieferungLayout->addWidget(CB1);
    lieferungLayout->addStretch();
    form->addRow(QStringLiteral("Lieferung:"), lieferung);
    auto *preis = new QWidget(seite);
    preis->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *preisLayout = new QHBoxLayout(preis);
    preisLayout->setContentsMargins(0, 0, 0, 0);
    Ed6 = new QDoubleSpinBox(preis);
    Ed6->setObjectName(QStringLiteral("Ed6"));
    Ed6->setDecimals(2);
    NumberInput::attach(Ed6, *ValueRanges::ofColumn(QStringLiteral("Art_Preis")));
    Ed6->setGroupSeparatorShown(true);
    Ed6->setButtonSymbols(QAbstractSpinBox::NoButtons);
    Ed6->setMinimumWidth(160);
    Ed6->setLocale(FmtSettings);
    // The prefix is taken from the same locale as the number format, so sign and separators fit
    // together.
    Ed6->setPrefix(FmtSettings.currencySymbol() + u' ');
    connect(Ed6, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        // valueChanged also fires for setValue, hence the check for loading.
        if (!m_laden)
            feldGeaendert("Art_Preis", value);
    });
    preisLayout->addWidget(Ed6);
    preisLayout->addWidget(new QLabel(QStringLiteral("pro Verpackungseinheit"), preis));
    preisLayout->addStretch();
    form->addRow(QStringLiteral("Preis :"), preis);
    auto *zeit = new QWidget(seite);
    zeit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *zeitLayout = new QHBoxLayout(zeit);
    zeitLayout->setContentsMargins(0, 0, 0, 0);
    DBEdit1 = edit("DBEdit1", "Art_LZeit");
    DBEdit1->setMaximumWidth(160);
    zeitLayout->addWidget(DBEdit1);
    zeitLayout->addWidget(new QLabel(QStringLiteral("in Tage"), zeit));
    zeitLayout->addStretch();
    form->addRow(QStringLiteral("Lieferzeit:"), zeit);
    return seite;
}

// The empty entry at index 0 stands for "no type". artikelFelderLaden also falls back to it for a
// type that is not in the list.
void TArtDatDlg::fillTypes()
{
    CB10->clear();
    CB10->addItem(QString(), QVariant());
    CachedDataset &atp = DBDef->IBQAtp;
    for (int r = 0; r < atp.rowCount(); ++r)
        CB10->addItem(atp.value(r, "Atp_Bezeichnung").toString(), atp.value(r, "Atp_Id"));
}

// Reads the suppliers anew and keeps the chosen one if it is still offered; otherwise KonFilter
// returns to 0, the entry for all suppliers. Setting the index does not emit activated, so the
// tree is not rebuilt from here.
void TArtDatDlg::LieferantenLaden()
{
    m_lieferanten = m_data.lieferantenAuswahl();
    CB0->clear();
    bool vorhanden = false;
    for (const LieferantEintrag &e : m_lieferanten) {
        CB0->addItem(e.text, e.konId);
        vorhanden = vorhanden || e.konId == KonFilter;
    }
    if (!vorhanden)
        KonFilter = 0;
    CB0->setCurrentIndex(CB0->findData(KonFilter));
}

void TArtDatDlg::lieferantGewaehlt(int index)
{
    if (index < 0)
        return;
    // Has to come before the tree is rebuilt: BaumAufbauen clears the tree with m_leise set, so
    // the selection handler would not save the open record.
    Speichern(true);
    KonFilter = CB0->itemData(index).toInt();
    // With one supplier chosen, the button for choosing another is off.
    BtnLieferant->setEnabled(EditRecht && KonFilter <= 0);
    titelSetzen();
    BaumAufbauen();
    TV1->setFocus();
}

void TArtDatDlg::titelSetzen()
{
    setWindowTitle(QStringLiteral("Artikelstamm von <") + CB0->currentText() + QStringLiteral("> bearbeiten")
                   + (EditRecht ? QString() : QStringLiteral(" (RO)")));
}

// An empty icon gives the plain article image. Otherwise the number counts from the first image
// after the fixed ones: icon 2 with a start of 10 gives image 12. If the image dialog does not
// exist, the constant FixedImageCount serves as the start.
int TArtDatDlg::bildVon(const QVariant &atpIcon) const
{
    if (atpIcon.isNull() || atpIcon.toString().isEmpty())
        return BildArtikel;
    return atpIcon.toInt() + (FmBldDlg ? FmBldDlg->StartImage : TFmBldDlg::FixedImageCount);
}

// The roles are set even without the image dialog, because istArtikel, istKategorie and
// befehleSetzen depend on them, not on the icon. Only overlay 1 is drawn; other values mean no
// overlay.
void TArtDatDlg::setNodeImage(QTreeWidgetItem *node, int image, int overlay) const
{
    node->setData(0, ImageRole, image);
    node->setData(0, OverlayRole, overlay);
    if (FmBldDlg)
        node->setIcon(0, QIcon(FmBldDlg->IlAtpTree.withOverlay(image, overlay == 1 ? 1 : -1)));
}

QTreeWidgetItem *TArtDatDlg::kategorieNode(const ArtKategorie &k) const
{
    QTreeWidgetItem *node = newNode(kategorieText(k.bezeichnung), k.id);
    setNodeImage(node, BildKategorie, -1);
    return node;
}

// Asks DBArt whether the article is in use, so a caller that already knows the answer should pass
// it to VerwendungMerken first, as kategorieOeffnen does.
QTreeWidgetItem *TArtDatDlg::artikelNode(const ArtKnoten &a) const
{
    QTreeWidgetItem *node = newNode(artKnotenText(m_anzeige, a.bezeichnung, a.techBez), a.artId);
    setNodeImage(node, bildVon(a.atpIcon), DBArt->ArtVerwendet(a.artId));
    return node;
}

// The child that makes an unread category expandable. It gets no image, so it is neither category
// nor article, and callers recognise it by its id.
QTreeWidgetItem *TArtDatDlg::newPlatzhalter()
{
    return newNode(QStringLiteral("Dummy"), Platzhalter);
}

// Decides by the stored image number; a null node is no article, which spares the callers a check
// of their own.
bool TArtDatDlg::istArtikel(const QTreeWidgetItem *node)
{
    return node && node->data(0, ImageRole).toInt() >= BildArtikel;
}

bool TArtDatDlg::istKategorie(const QTreeWidgetItem *node)
{
    return node && node->data(0, ImageRole).toInt() == BildKategorie;
}

// The number alone does not tell what it names: category 7 and article 7 both give 7, so callers
// check the kind as well.
int TArtDatDlg::idOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, StateRole).toInt() : 0;
}

// Searches level by level from the root and leaves articles out of the queue. The result is null
// for a category that is currently hidden.
QTreeWidgetItem *TArtDatDlg::kategorieKnoten(int lkaId) const
{
    if (TV1->topLevelItemCount() == 0)
        return nullptr;
    QList<QTreeWidgetItem *> offen{TV1->topLevelItem(0)};
    while (!offen.isEmpty()) {
        QTreeWidgetItem *node = offen.takeFirst();
        if (istKategorie(node) && idOf(node) == lkaId)
            return node;
        for (int i = 0; i < node->childCount(); ++i)
            if (!istArtikel(node->child(i)))
                offen << node->child(i);
    }
    return nullptr;
}

// Finds only articles whose category has been opened; unread ones are not in the tree yet.
QList<QTreeWidgetItem *> TArtDatDlg::artikelKnoten() const
{
    QList<QTreeWidgetItem *> result;
    if (TV1->topLevelItemCount() == 0)
        return result;
    QList<QTreeWidgetItem *> offen{TV1->topLevelItem(0)};
    while (!offen.isEmpty()) {
        QTreeWidgetItem *node = offen.takeFirst();
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem *child = node->child(i);
            if (istArtikel(child))
                result << child;
            else
                offen << child;
        }
    }
    return result;
}

// Null means only that the article is not loaded in the tree, not that it does not exist.
QTreeWidgetItem *TArtDatDlg::artikelKnoten(int artId) const
{
    for (QTreeWidgetItem *node : artikelKnoten())
        if (idOf(node) == artId)
            return node;
    return nullptr;
}

// Builds the whole tree anew from the categories and the supplier filter. Opened branches and the
// selection are lost, and the root is selected at the end. m_leise is set meanwhile, so callers
// have to save open edits beforehand.
void TArtDatDlg::BaumAufbauen()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_leise = true;
    TV1->setUpdatesEnabled(false);
    TV1->clear();
    QTreeWidgetItem *root = newNode(QStringLiteral("Artikel"), -1);
    setNodeImage(root, BildRoot, -1);
    TV1->addTopLevelItem(root);

    QHash<int, QList<ArtKategorie>> nachParent;
    for (const ArtKategorie &k : m_data.kategorien())
        nachParent[k.parentId] << k;
    const QSet<int> mitArtikeln = m_data.kategorienMitArtikeln(KonFilter);
    // Categories hang below their parent, the top ones below the root; categories whose
    // parents run in a circle are never reached from the top and are not shown.
    QSet<int> gesehen;
    // Takes the parents in turn and hangs their children below them. If 3 lies below the root and
    // 7 below 3, the queue runs root, 3, 7; two categories that name each other as parent never
    // enter it.
    QList<std::pair<QTreeWidgetItem *, int>> offen{{root, -1}};
    while (!offen.isEmpty()) {
        const auto [parent, parentId] = offen.takeFirst();
        for (const ArtKategorie &k : nachParent.value(parentId)) {
            if (gesehen.contains(k.id))
                continue;
            gesehen.insert(k.id);
            QTreeWidgetItem *node = kategorieNode(k);
            parent->addChild(node);
            // Only categories that hold articles under the current filter get a placeholder, so
            // the others count as empty.
            if (mitArtikeln.contains(k.id))
                node->addChild(newPlatzhalter());
            offen << std::pair{node, k.id};
        }
    }
    root->setExpanded(true);
    sortieren();
    // Needs the finished tree, since a category is empty only if nothing hangs below it.
    if (!AlleKategorien)
        leereKategorienEntfernen();
    TV1->setUpdatesEnabled(true);
    m_leise = false;
    TV1->setCurrentItem(root);
    // setCurrentItem signals only if the current item really changes, so the page is also
    // refreshed directly.
    knotenZeigen();
    QApplication::restoreOverrideCursor();
}

void TArtDatDlg::sortieren()
{
    TV1->sortItems(0, Qt::AscendingOrder);
}

// Replaces the placeholder by the category's articles under the supplier filter. Once the
// placeholder is gone, further calls do nothing, so each category is read once per tree.
void TArtDatDlg::kategorieOeffnen(QTreeWidgetItem *node)
{
    if (!istKategorie(node))
        return;
    QTreeWidgetItem *platzhalter = nullptr;
    for (int i = 0; i < node->childCount() && !platzhalter; ++i)
        if (idOf(node->child(i)) == Platzhalter)
            platzhalter = node->child(i);
    if (!platzhalter)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    delete platzhalter;
    QList<QTreeWidgetItem *> nodes;
    for (const ArtKnoten &a : m_data.artikelDerKategorie(idOf(node), KonFilter)) {
        // The query already tells whether the article is in use. It is noted before artikelNode
        // asks for it.
        DBArt->VerwendungMerken(a.artId, a.verwendet);
        nodes << artikelNode(a);
    }
    node->addChildren(nodes);
    // The cut article may be among the new nodes and has to appear in italics.
    ausschnittZeichnen();
    QApplication::restoreOverrideCursor();
}

void TArtDatDlg::setAnzeige(ArtAnzeige anzeige)
{
    m_anzeige = anzeige;
    artikelTexteNeu();
}

// Rewrites the captions of the loaded articles after a change of display. The ids are collected
// first, so that one call reads all the records.
void TArtDatDlg::artikelTexteNeu()
{
    const QList<QTreeWidgetItem *> nodes = artikelKnoten();
    QHash<int, QList<QTreeWidgetItem *>> nachId;
    QList<int> ids;
    for (QTreeWidgetItem *node : nodes) {
        if (!nachId.contains(idOf(node)))
            ids << idOf(node);
        nachId[idOf(node)] << node;
    }
    for (const ArtKnoten &a : m_data.artikel(ids))
        for (QTreeWidgetItem *node : nachId.value(a.artId))
            node->setText(0, artKnotenText(m_anzeige, a.bezeichnung, a.techBez));
    // The caption decides the order, so new texts need a new sort.
    sortieren();
}

// Refreshes the in-use marks of the loaded articles, which may have changed through work in other
// windows. LadeDelArt has to run first, because ArtVerwendet is asked for each node afterwards.
void TArtDatDlg::overlaysNeu()
{
    QHash<int, QList<QTreeWidgetItem *>> nachId;
    QList<int> ids;
    for (QTreeWidgetItem *node : artikelKnoten()) {
        if (!nachId.contains(idOf(node)))
            ids << idOf(node);
        nachId[idOf(node)] << node;
    }
    DBArt->LadeDelArt(ids);
    for (const ArtKnoten &a : m_data.artikel(ids))
        for (QTreeWidgetItem *node : nachId.value(a.artId))
            setNodeImage(node, bildVon(a.atpIcon), DBArt->ArtVerwendet(a.artId));
}

void TArtDatDlg::leereKategorienEntfernen()
{
    // Removing a category can empty its parent: walk again until nothing is left to remove.
    for (bool entfernt = true; entfernt;) {
        entfernt = false;
        // If category 3 holds only the empty category 7, the first pass deletes 7, the second
        // deletes 3 and the third finds nothing and ends the loop. The root is no category and
        // always stays.
        QList<QTreeWidgetItem *> offen{TV1->topLevelItem(0)};
        while (!offen.isEmpty()) {
            QTreeWidgetItem *node = offen.takeFirst();
            if (istKategorie(node) && node->childCount() == 0) {
                delete node;
                entfernt = true;
                continue;
            }
            for (int i = 0; i < node->childCount(); ++i)
                if (!istArtikel(node->child(i)))
                    offen << node->child(i);
        }
    }
}

// A positive number names an article, a negative one a category: 42 goes to article 42, -7 to
// category 7. This is the form in which zustandSchreiben stores the selection. An id that no
// longer exists leaves the selection alone.
void TArtDatDlg::GeheZu(int artId)
{
    if (artId > 0) {
        const auto art = DM1->db().row("select Art_LkaId, Art_KonId from ArtDaten where Art_Id = ?", {artId});
        if (!art || art->at(0).toInt() <= 0)
            return;
        // An article asked for by another window is shown even where the supplier choice
        // hides it: the choice goes back to all suppliers.
        const int konId = art->at(1).isNull() ? -1 : art->at(1).toInt();
        // No supplier counts as -1. Filter 12 and an article of supplier 30 switch to all
        // suppliers; filter -1 and an article without supplier already match.
        if (KonFilter != 0 && KonFilter != konId) {
            CB0->setCurrentIndex(CB0->findData(0));
            lieferantGewaehlt(CB0->currentIndex());
        }
        QTreeWidgetItem *kategorie = kategorieKnoten(art->at(0).toInt());
        if (!kategorie)
            return;
        // Expanding reads the articles through itemExpanded, so the article's node exists only
        // after this.
        for (QTreeWidgetItem *p = kategorie; p; p = p->parent())
            p->setExpanded(true);
        QList<QTreeWidgetItem *> zweig{kategorie};
        while (!zweig.isEmpty()) {
            QTreeWidgetItem *node = zweig.takeFirst();
            node->setExpanded(true);
            for (int i = 0; i < node->childCount(); ++i)
                if (istKategorie(node->child(i)))
                    zweig << node->child(i);
        }
        for (int i = 0; i < kategorie->childCount(); ++i)
            if (istArtikel(kategorie->child(i)) && idOf(kategorie->child(i)) == artId) {
                TV1->setCurrentItem(kategorie->child(i));
                TV1->scrollToItem(kategorie->child(i));
                return;
            }
        return;
    }
    if (!DM1->db().value("select Lka_Id from LkaDaten where Lka_Id = ?", {-artId}).isValid())
        return;
    // A category hidden because it is empty is in the database but not in the tree, and then
    // nothing is selected.
    if (QTreeWidgetItem *kategorie = kategorieKnoten(-artId)) {
        TV1->setCurrentItem(kategorie);
        TV1->scrollToItem(kategorie);
    }
}

// Handles the user's moves and those of code alike, unless m_leise is set. Without a previous item
// there is nothing to save.
void TArtDatDlg::auswahlGeaendert(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (m_leise || !current)
        return;
    // The record left behind is saved before the new one is read; the move itself stands.
    if (previous)
        Speichern(true);
    knotenZeigen();
}

// Shows the page for the current node. The marks for pages already read are cleared first, and
// AktArtId stays 0 unless artikelZeigen finds a record, so the field handlers write nothing for a
// category or the root.
void TArtDatDlg::knotenZeigen()
{
    QTreeWidgetItem *node = TV1->currentItem();
    DokGeladen = false;
    NachweisGeladen = false;
    AktArtId = 0;
    Lanzahl->clear();
    for (QLineEdit *e : {Ed1, Ed2}) {
        QFont f = e->font();
        f.setBold(false);
        e->setFont(f);
    }
    BtnBestellen->setEnabled(false);
    if (istArtikel(node)) {
        artikelZeigen(idOf(node));
    } else if (istKategorie(node)) {
        PRechts->setCurrentWidget(PC1);
        // The category tab is enabled before the others are disabled, so that an enabled tab is
        // there at every moment.
        PC1->setTabEnabled(TsKategorie, true);
        for (int seite : {TsArtikel, TsTechDaten, TsDokumentation, TsNachweis})
            PC1->setTabEnabled(seite, false);
        m_leise = true;
        PC1->setCurrentIndex(TsKategorie);
        m_leise = false;
        TitelRechts->setText(QStringLiteral("Kategorie bearbeiten") + Mitte);
        m_laden = true;
        // locate also makes this row the current one of the dataset, whose name is shown here.
        EdKat->setText(DBArt->IBQLka.locate("Lka_Id", idOf(node)) ? DBArt->IBQLka.value("Lka_Bezeichnung").toString()
                                                                  : QString());
        m_laden = false;
    } else {
        PRechts->setCurrentIndex(0);
        TitelRechts->setText(QStringLiteral("Rootverzeichnis") + Mitte);
    }
    befehleSetzen();
}

void TArtDatDlg::artikelZeigen(int artId)
{
    CachedDataset &art = DBArt->IBQArt;
    // The dataset holds this one record only. The edits of the previous article must be saved or
    // dropped before this point.
    art.open(QStringLiteral("select * from ArtDaten where Art_Id = ?"), {artId});
    if (!art.isEmpty()) {
        art.setCurrentRow(0);
        AktArtId = artId;
        // Articles without a supplier cannot be ordered.
        BtnBestellen->setEnabled(EditRecht && !isNullValue(art.value("Art_KonId")));
        artikelFelderLaden();
    } else {
        EdLieferant->clear();
        EdLagerort->clear();
    }
    PRechts->setCurrentWidget(PC1);
    for (int seite : {TsArtikel, TsTechDaten, TsDokumentation, TsNachweis})
        PC1->setTabEnabled(seite, true);
    m_leise = true;
    // The open page stays when moving from article to article; only the category page gives way,
    // and it is disabled after the change.
    if (PC1->currentIndex() == TsKategorie)
        PC1->setCurrentIndex(TsArtikel);
    PC1->setTabEnabled(TsKategorie, false);
    m_leise = false;
    // The tab may not have changed, and m_leise held back the signal if it did, so the page is
    // filled by a direct call.
    seiteGezeigt(PC1->currentIndex());
    if (m_ted)
        m_ted->laden(artId, art.isEmpty() ? 0 : art.value("Art_AtpId").toInt());
}

// Fills the fields from the current record. m_laden is set around it because some of them report
// changes made by code as well.
void TArtDatDlg::artikelFelderLaden()
{
    const CachedDataset &art = DBArt->IBQArt;
    m_laden = true;
    Ed1->setText(art.value("Art_Bezeichnung").toString());
    Ed2->setText(art.value("Art_TechBez").toString());
    DBMemo1->setPlainText(art.value("Art_Bemerkung").toString());
    Ed4->setText(art.value("Art_BstNummer").toString());
    // A missing quantity stays an empty field and does not turn into 0.
    Ed5->setText(art.value("Art_StkEinheit").isNull() ? QString() : formatZahl(art.value("Art_StkEinheit").toDouble(), 0));
    CB1->setCurrentText(art.value("Art_Einheit").toString());
    LEinheit->setText(CB1->currentText());
    Ed6->setValue(art.value("Art_Preis").toDouble());
    DBEdit1->setText(art.value("Art_LZeit").toString());
    // Index 0 serves for a null type as well as for one that is no longer in the list.
    const int typ = CB10->findData(art.value("Art_AtpId").isNull() ? QVariant() : QVariant(art.value("Art_AtpId").toInt()));
    CB10->setCurrentIndex(typ < 0 ? 0 : typ);
    m_laden = false;
    // Runs with m_laden off and may change the record itself, through the dataset instead of a
    // field.
    lieferantAnzeigen();
    const ArtLagerstand lager = m_data.lagerstand(AktArtId);
    CBLager->setChecked(lager.lagerartikel);
    EDLagerbestand->setText(lager.lagerartikel ? formatZahl(lager.bestand, 2) : QString());
    // The unit beside the stock appears only for stocked articles. This comes after CB1 is filled,
    // whose handler sets the label too.
    LEinheit->setText(lager.lagerartikel ? CB1->currentText() : QString());
    EdLagerort->setText(lager.lagerort);
    // Filling the fields by code does not emit textEdited, so the check is started here.
    eindeutigPruefen();
}

void TArtDatDlg::lieferantAnzeigen()
{
    CachedDataset &art = DBArt->IBQArt;
    if (art.isEmpty()) {
        EdLieferant->clear();
        return;
    }
    const LookupText lieferant = DBKon->LieferantenText(art.value("Art_KonId").toInt());
    EdLieferant->setText(lieferant.text);
    // A long supplier text then shows its beginning instead of its end.
    EdLieferant->setCursorPosition(0);
    // A supplier deleted meanwhile leaves the article; the next save writes that.
    if (!lieferant.vorhanden && EditRecht)
        art.setValue("Art_KonId", QVariant());
}

// Sets the title and reads the usage and documentation pages only when they are first shown for an
// article. knotenZeigen clears both marks, so the next article is read afresh.
void TArtDatDlg::seiteGezeigt(int index)
{
    if (m_leise || AktArtId <= 0)
        return;
    switch (index) {
    case TsArtikel:
        TitelRechts->setText(QStringLiteral("Artikeldaten bearbeiten") + Mitte);
        break;
    case TsTechDaten:
        TitelRechts->setText(QStringLiteral("Technische Daten bearbeiten") + Mitte);
        break;
    case TsNachweis:
        TitelRechts->setText(QStringLiteral("Artikelnachweis sichten") + Mitte);
        if (!NachweisGeladen) {
            double anzahl = 0;
            ArtNacFrm1->LadeDaten(AktArtId, anzahl);
            Lanzahl->setText(QString::number(anzahl) + QStringLiteral(" x verwendet"));
            NachweisGeladen = true;
        }
        break;
    case TsDokumentation:
        TitelRechts->setText(QStringLiteral("Artikeldokumentation") + Mitte);
        if (!DokGeladen) {
            EdiDokFrm1->LadeDaten(0, AktArtId);
            DokGeladen = true;
        }
        break;
    default:
        break;
    }
}

// Shows a name or number that is already taken in bold; it does not stop the save. With the menu
// item off, or without an article, the database is not asked and the font turns normal.
void TArtDatDlg::eindeutigPruefen()
{
    const auto markieren = [this](QLineEdit *e, bool pruefen, bool nummer) {
        QFont f = e->font();
        f.setBold(pruefen && AktArtId > 0 && m_data.schonVergeben(AktArtId, e->text(), nummer));
        e->setFont(f);
    };
    markieren(Ed1, MnuArtbezTest->isChecked(), false);
    markieren(Ed2, MnuArtTBezTest->isChecked(), true);
}

// The one way from the input fields into the article record. Loading, a missing article and
// missing edit rights all end here, so the handlers need no check for rights of their own.
void TArtDatDlg::feldGeaendert(const QString &column, const QVariant &value)
{
    if (m_laden || AktArtId <= 0 || DBArt->IBQArt.isEmpty() || !EditRecht)
        return;
    DBArt->IBQArt.setValue(column, value);
}

void TArtDatDlg::kategorieGeaendert(const QString &name)
{
    if (m_laden || !istKategorie(TV1->currentItem()) || !EditRecht)
        return;
    // The dataset holds many categories, so the right row is made current before the name is
    // written. The tree shows the new name only after Speichern.
    if (DBArt->IBQLka.locate("Lka_Id", idOf(TV1->currentItem())))
        DBArt->IBQLka.setValue("Lka_Bezeichnung", name);
}

// Four places can hold edits: the two datasets, the documentation and the technical data.
// discardChanges covers the same four, so a new one has to be added to both.
bool TArtDatDlg::hasUnsavedChanges() const
{
    return DBArt->IBQArt.hasPendingChanges() || DBArt->IBQLka.hasPendingChanges() || EdiDokFrm1->mustWrite()
        || (m_ted && m_ted->geaendert());
}

void TArtDatDlg::discardChanges()
{
    DBArt->IBQArt.cancel();
    DBArt->IBQLka.cancel();
    EdiDokFrm1->DokModi = false;
    if (m_ted)
        m_ted->verwerfen();
}

// Saves what is open in any of the four places. True means saved or nothing to do; false means an
// invalid number, a save the user declined, or an error. With Fragen set the user is asked first,
// unless automatic saving is on.
bool TArtDatDlg::Speichern(bool Fragen)
{
    if (!EditRecht || isReadOnly())
        return true;
    // A number still being typed reaches the record only here, so this must come before the
    // question whether anything has changed.
    if (!NumberInput::commitEdited(this))
        return false;
    if (!hasUnsavedChanges())
        return true;
    if (Fragen && !AutoSichern
        && TDM1::MessageDlgPro(MessAlgText(10), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, this)
               != MsgButton::Yes) {
        // Declined edits are dropped at once, so callers can go on to another record.
        discardChanges();
        return false;
    }
    MenTab[modul()].DlgCDat = Clock::now();
    CachedDataset &art = DBArt->IBQArt;
    const int artId = art.isEmpty() ? 0 : art.value("Art_Id").toInt();
    bool ok = true;
    if (EdiDokFrm1->mustWrite() && artId > 0)
        ok = EdiDokFrm1->Speichern(0, artId) && ok;
    if (m_ted && m_ted->geaendert())
        ok = m_ted->speichern() && ok;
    CachedDataset &lka = DBArt->IBQLka;
    if (lka.hasPendingChanges()) {
        if (lka.post()) {
            // The node is looked up by the id in the record, since the selection may already have
            // moved on to another one.
            if (QTreeWidgetItem *node = kategorieKnoten(lka.value("Lka_Id").toInt()))
                node->setText(0, kategorieText(lka.value("Lka_Bezeichnung").toString()));
        } else {
            ok = false;
        }
    }
    if (art.hasPendingChanges()) {
        const double preis = art.value("Art_Preis").toDouble();
        const int stueck = art.value("Art_StkEinheit").toInt();
        // The price per single piece: 12.50 for 5 pieces gives 2.50. If price or quantity is 0 or
        // missing, the result is 0, which also avoids a division by zero.
        art.setValue("Art_PreisEinheit", preis == 0 || stueck == 0 ? 0.0 : preis / stueck);
        const QString einheit = art.value("Art_Einheit").toString();
        // Waits for the units still being read, so that the search in CB1 covers the complete
        // list.
        m_einheiten.finish();
        if (!einheit.isEmpty() && CB1->findText(einheit) < 0) {
            m_laden = true;
            // A unit typed for the first time joins the list together with the entries already
            // there. m_laden keeps the refilling from writing other units into the record.
            const QStringList liste = m_data.einheiten(QStringList{einheit} + [this] {
                QStringList l;
                for (int i = 0; i < CB1->count(); ++i)
                    l << CB1->itemText(i);
                return l;
            }());
            CB1->clear();
            CB1->addItems(liste);
            CB1->setCurrentText(einheit);
            m_laden = false;
        }
        try {
            art.post();
            if (QTreeWidgetItem *node = artikelKnoten(artId)) {
                node->setText(0, artKnotenText(m_anzeige, art.value("Art_Bezeichnung").toString(),
                                               art.value("Art_TechBez").toString()));
                QVariant icon;
                // The type may have changed, so the image is worked out again; without a type the
                // icon stays empty and bildVon gives the plain article image. The in-use mark is
                // taken over unchanged.
                if (DBDef->IBQAtp.locate("Atp_Id", art.value("Art_AtpId")))
                    icon = DBDef->IBQAtp.value("Atp_Icon");
                setNodeImage(node, bildVon(icon), node->data(0, OverlayRole).toInt());
            }
        } catch (const DbError &e) {
            TDM1::MessageDlgPro(failureText(e), MsgType::Error, MsgButton::Ok, this);
            ok = false;
        }
    }
    // Captions may have changed above, so the order is restored here.
    sortieren();
    return ok;
}

void TArtDatDlg::Abbrechen()
{
    DBArt->IBQArt.cancel();
    DBArt->IBQLka.cancel();
    // Reads the record again, so that the fields show the stored values.
    knotenZeigen();
}

// Works out which commands fit the current node. It has to run after every change of selection,
// edit mode, cut or copied article, or tree structure. The popup items follow the actions by
// themselves.
void TArtDatDlg::befehleSetzen()
{
    QTreeWidgetItem *node = TV1->currentItem();
    const bool edit = BtnEdit->isChecked() && EditRecht;
    const bool rootOderKategorie = node && !istArtikel(node);
    // A new category is empty at first and would be hidden at once if empty categories were not
    // shown.
    ActNeuKategorie->setEnabled(edit && rootOderKategorie && AlleKategorien);
    ActNeuArtikel->setEnabled(edit && istKategorie(node));
    // A category may look empty under the supplier filter and still hold articles.
    ActLoeschen->setEnabled(edit && node && node->childCount() == 0 && node->data(0, OverlayRole).toInt() < 0
                            && (!istKategorie(node) || ArticleEditing(DM1->db()).kategorieLoeschbar(idOf(node))));
    ActAusschneiden->setEnabled(edit && istArtikel(node));
    ActKopieren->setEnabled(edit && istArtikel(node));
    // The root has no parent, so nothing can be pasted directly into it.
    ActEinfuegen->setEnabled(edit && (KopieArtId > 0 || AusschnittArtId > 0) && node && node->parent());
}

// Italics mark the cut article and are taken off all others, so calling this after any change of
// AusschnittArtId is enough. Fonts are set only where they differ.
void TArtDatDlg::ausschnittZeichnen()
{
    for (QTreeWidgetItem *node : artikelKnoten()) {
        QFont f = node->font(0);
        const bool kursiv = AusschnittArtId > 0 && idOf(node) == AusschnittArtId;
        if (f.italic() != kursiv) {
            f.setItalic(kursiv);
            node->setFont(0, f);
        }
    }
}

// Brings the window up to date when it is entered, since other windows may have changed articles,
// suppliers or types. The first call works differently: the tree is fresh, so it only restores the
// stored selection.
void TArtDatDlg::activated()
{
    titelSetzen();
    if (!ErsterAufruf) {
        overlaysNeu();
        befehleSetzen();
    }
    if (!ErsterAufruf || AktArtId > 0) {
        // Without open edits the record is read again. With open edits only the supplier is
        // refreshed, so that the user's input is kept.
        if (AktArtId > 0 && !hasUnsavedChanges()) {
            CachedDataset &art = DBArt->IBQArt;
            art.open(QStringLiteral("select * from ArtDaten where Art_Id = ?"), {AktArtId});
            if (!art.isEmpty()) {
                art.setCurrentRow(0);
                artikelFelderLaden();
            }
        } else if (AktArtId > 0) {
            lieferantAnzeigen();
        }
        if (AktArtId > 0 && m_ted) {
            const int atpId = DBArt->IBQArt.value("Art_AtpId").toInt();
            // Asks only if the technical data has edits and atpMod reports true for the type. The
            // save must come before laden, which reads the page again.
            if (m_ted->geaendert() && atpId > 0 && m_ted->atpMod(atpId)
                && TDM1::MessageDlgPro(MessArtText(1), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, this)
                       == MsgButton::Yes)
                Speichern(false);
            m_ted->laden(AktArtId, atpId);
        }
        if (AktArtId > 0 && PC1->currentIndex() == TsNachweis && PRechts->currentWidget() == PC1) {
            // Clearing the mark makes seiteGezeigt read the list again, as usage may have changed
            // elsewhere.
            NachweisGeladen = false;
            seiteGezeigt(TsNachweis);
        }
    }
    // Only on the first call, and not if Nachschlagen opened the window, since AktArtId is -1
    // then.
    if (ErsterAufruf && AktArtId == 0 && StartArtId != 0) {
        GeheZu(StartArtId);
        StartArtId = 0;
    }
    ErsterAufruf = false;
}

void TArtDatDlg::deactivated()
{
    // Leaving the window saves without a question.
    Speichern(false);
}

void TArtDatDlg::FormCloseQuery(bool &canClose)
{
    // Takes the focus out of the field being edited, so that its input is finished before the
    // save.
    TV1->setFocus();
    Speichern(true);
    // Changes the user declined to save do not stay behind in the shared datasets.
    if (hasUnsavedChanges())
        discardChanges();
    zustandSchreiben();
    canClose = true;
}

// Reads three lines: selection, open page and splitter position. Each value is checked on its own,
// so one unreadable line costs only that value, while a file with fewer lines is ignored as a
// whole.
void TArtDatDlg::zustandLesen()
{
    const std::optional<QStringList> lines = ProfileFile(QStringLiteral("ArtTree.Ini")).read();
    if (!lines || lines->size() < 3) {
        StartArtId = 0;
        return;
    }
    bool ok = false;
    const int id = lines->at(0).trimmed().toInt(&ok);
    StartArtId = ok ? id : 0;
    const int seite = lines->at(1).trimmed().toInt(&ok);
    // Older or damaged files may name a page that does not exist; such an index is skipped.
    if (ok && seite >= 0 && seite < PC1->count())
        PC1->setCurrentIndex(seite);
    const double faktor = FmtSettings.toDouble(lines->at(2).trimmed(), &ok);
    // The position is a share of the width, so 0.3 is taken, while 0, 1 and 30 leave the default.
    if (ok && faktor > 0 && faktor < 1)
        TreeFaktor = faktor;
}

void TArtDatDlg::zustandSchreiben()
{
    QTreeWidgetItem *node = TV1->currentItem();
    // The root is written as 0: "no selection"; every positive value names an article.
    int auswahl = 0;
    if (istArtikel(node))
        auswahl = idOf(node);
    else if (istKategorie(node))
        auswahl = -idOf(node);
    // The factor is written in the same locale in which zustandLesen reads it, so the decimal
    // separator fits. The three lines keep the order expected there.
    ProfileFile(QStringLiteral("ArtTree.Ini"))
        .write({QString::number(auswahl), QString::number(PC1->currentIndex()), FmtSettings.toString(TreeFaktor)});
}

// Puts one unit of the shown article on its supplier's order list. The result tells whether the
// entry is new or was already there, which decides the message.
void TArtDatDlg::Bestellen()
{
    CachedDataset &art = DBArt->IBQArt;
    if (AktArtId <= 0 || art.isEmpty() || isNullValue(art.value("Art_KonId")) || !EditRecht)
        return;
    OrderResult result;
    try {
        result = DBArt->ArtBestellen(art.value("Art_KonId").toInt(), AktArtId, 1);
    } catch (const DbError &e) {
        TDM1::MessageDlgPro(failureText(e), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    if (MainForm)
        for (ModuleWindow *w : MainForm->moduleWindows())
            if (w->objectName() == QLatin1String("BstFDatDlg"))
                BstGeaendert = true;
    TDM1::MessageDlgMfx(result.neu ? MessArtText(52, Ed1->text(), EdLieferant->text())
                                   : MessArtText(53, EdLieferant->text(), Ed1->text()),
                        MsgType::Confirmation, MsgButton::Ok);
}

void TArtDatDlg::LieferantWaehlen()
{
    CachedDataset &art = DBArt->IBQArt;
    if (!EditRecht || AktArtId <= 0 || art.isEmpty())
        return;
    const int konId = art.value("Art_KonId").toInt();
    // Without a supplier the selection starts at -1, so no contact is preselected by an id of 0.
    const TKonAusDlg::Auswahl auswahl = TKonAusDlg::Auswaehlen(konId >= 1 ? konId : -1, this);
    if (auswahl.ModalResult != TKonAusDlg::Gewaehlt)
        return;
    // Changes the record in memory only; the next save writes it. The text and the order button
    // are brought in line here, as no reload follows.
    art.setValue("Art_KonId", auswahl.KonId);
    EdLieferant->setText(DBKon->LieferantenText(auswahl.KonId).text);
    BtnBestellen->setEnabled(EditRecht);
}

void TArtDatDlg::LieferantEntfernen()
{
    CachedDataset &art = DBArt->IBQArt;
    if (!EditRecht || AktArtId <= 0 || art.isEmpty())
        return;
    // Null means "no supplier", and without one the article cannot be ordered.
    art.setValue("Art_KonId", QVariant());
    EdLieferant->clear();
    BtnBestellen->setEnabled(false);
}

void TArtDatDlg::Suchen()
{
    // Passes the supplier filter to the search through a shared variable, so it has to be set
    // before the dialog opens.
    AuswahlKonId = CB0->currentData().toInt();
    Speichern(true);
    if (const std::optional<int> artId =
            TArtAusDlg::Auswaehlen(QStringLiteral("Artikel suchen von <") + CB0->currentText() + u'>', this);
        artId && *artId > 0)
        GeheZu(*artId);
}

void TArtDatDlg::GruppenDrucken()
{
    setFocus();
    Speichern(true);
    QStringList ids;
    QList<QTreeWidgetItem *> offen{TV1->topLevelItem(0)};
    while (!offen.isEmpty()) {
        QTreeWidgetItem *node = offen.takeFirst();
        if (istKategorie(node))
            ids << QString::number(idOf(node));
        // Children go to the front of the queue from last to first, so they come out in tree order
        // with each branch kept together: for children 7 and 8, first 8 and then 7 is put in
        // front, and 7 is read first.
        for (int i = node->childCount() - 1; i >= 0; --i)
            if (!istArtikel(node->child(i)))
                offen.prepend(node->child(i));
    }
    // The ids reach the print dialog through the shared PrnLbDlg, so they have to be set before it
    // runs.
    PrnLbDlg->LB1 = ids;
    TPrinterArtDlg dlg(DM1->db(), this);
    dlg.Titel = QStringLiteral("Artikel <") + CB0->currentText() + u'>';
    dlg.KonId = CB0->currentData().toInt();
    dlg.exec();
}

void TArtDatDlg::ArtikelDrucken()
{
    // The selection starts with the article shown here, never with ids of another printout.
    PrnLbDlg->LB0 = AktArtId > 0 ? QStringList{QString::number(AktArtId)} : QStringList();
    TArtPrnDlg dlg(DM1->db(), this);
    dlg.exec();
}

void TArtDatDlg::Exportieren()
{
    // The export starts from the same supplier filter as the tree.
    TArtExcelDlg dlg(KonFilter, this);
    dlg.exec();
}
