/*
 * Keeps a tree of work orders beside an editor for the selected one, in two views chosen by
 * m_modus: 1 groups orders under four status roots, 2 hangs unfinished orders below their
 * equipment. Selecting another node saves the order left behind and opens the new one; m_aktWalId
 * is the order in the editor, or -1. A status branch holds a placeholder until it is opened, and
 * its first count arrives later through m_zaehlung. m_quiet is set around changes made by the
 * program, so that the selection and filter handlers do not react to them.
 */
#include "WalDatDialog.h"

#include "CaptionOrder.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "DmWatDb.h"
#include "EdiWalFrame.h"
#include "FmBldDialog.h"
#include "MainVexaProf.h"
#include "MessWatText.h"
#include "MessageCatalog.h"
#include "PrinterWalDialog.h"
#include "ReadOnlyMode.h"
#include "WalRslDialog.h"
#include "PrnLbDialog.h"
#include "Messages.h"
#include "ProfileFile.h"
#include "Terminampel.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "WalAnzDialog.h"
#include "WalMabDialog.h"
#include "WalMsfDialog.h"
#include "WalQuitDialog.h"
#include "WalSuchDialog.h"
#include "WinColor.h"
#include "WorkArea.h"
#include "WorkOrderDelete.h"
#include "WorkOrderRules.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int BildWurzel = 19;   // the root; the status roots take 19 + status
constexpr int BildRefresh = 24;  // an order added by the refresh
constexpr int BildStoerung = 25; // a fault
constexpr int BildOhneMax = 29;  // an order of the equipment view
constexpr int IdxRole = Qt::UserRole + 4;      // equipment view: -1 orders, else Idx_Pos
constexpr int BenAdrRole = Qt::UserRole + 5;
constexpr int AgrBezRole = Qt::UserRole + 6;
constexpr int ReferenzRole = Qt::UserRole + 7;

// Entry 0 is empty because statuses count from 1. The last name ends in a blank, since
// setCountCaption appends the date to it.
const QStringList StatusNamen{QString(), QStringLiteral("Offen"), QStringLiteral("Geplant"),
                              QStringLiteral("Geplant / Gedruckt"), QStringLiteral("Erledigt ab ")};

// The chooser is empty until setAggregatWahl supplies one; BtnNeuClick does nothing while it is.
TWalDatDlg::AggregatWahl &aggregatWahl()
{
    static TWalDatDlg::AggregatWahl wahl;
    return wahl;
}

TWalDatDlg::Knoten kindOf(const QTreeWidgetItem *node)
{
    return static_cast<TWalDatDlg::Knoten>(node->data(0, TWalDatDlg::KindRole).toInt());
}

// Null counts as no order, so callers can pass currentItem() directly; kindOf itself must not get
// null.
bool isOrder(const QTreeWidgetItem *node)
{
    return node && kindOf(node) == TWalDatDlg::Knoten::Wartung;
}

// Typing into the MSR filter list is not possible: its texts are chosen from the list.
class KeySwallower : public QObject
{
public:
    using QObject::QObject;
    // Returning true keeps the key press from the combo box, arrow keys included.
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::KeyPress; }
};

} // namespace

void TWalDatDlg::setAggregatWahl(AggregatWahl wahl)
{
    aggregatWahl() = std::move(wahl);
}

// The order of the steps matters: the menus reuse the actions of the tool bar, and filling the
// combo boxes ticks menu entries, so the tool bar comes first, then the menus, then the boxes. The
// handlers are connected after that, and the tree is loaded last because it needs the view and the
// filter.
TWalDatDlg::TWalDatDlg(QWidget *parent)
    : ModuleWindow(parent), TV1(new QTreeWidget), CB0(new QComboBox), CBP(new QComboBox), CF(new QComboBox),
      m_data(DM1->db())
{
    setObjectName(QStringLiteral("WalDatDlg"));
    setWindowTitle(QStringLiteral("Wartungsübersicht"));
    setHelpContext(23);
    // Stays set until firstActivation, so that no handler saves or reloads while the window is
    // being built.
    m_quiet = true;
    // The same year back is ticked at the start in the time range menu; the two must agree.
    m_filter.erledigtAb = Clock::today().addDays(-365);
    // With the value 1 the equipment is sorted by its stored position, with another value by name.
    m_nameOrder = DM1->sysWert(105).trimmed() != QLatin1String("1");
    // Without FmBldDlg the list stays empty, and icon() returns an empty icon for an index outside
    // it.
    if (FmBldDlg)
        for (const QPixmap &p : FmBldDlg->IlAtpTree.images)
            m_icons << QIcon(p);

    PMTree = new QMenu(this);
    m_treePanel = treePanel(QStringLiteral("Wartungen"), TV1, PMTree);
    m_treeTitle = m_treePanel->findChild<QLabel *>(QStringLiteral("PTreeTitel"));
    // Removes the connections already on this signal, so that only showPopup, which builds its
    // menu for the node, answers a right click.
    TV1->disconnect(SIGNAL(customContextMenuRequested(QPoint)));
    connect(TV1, &QWidget::customContextMenuRequested, this, &TWalDatDlg::showPopup);
    QWidget *right = pagesPanel(TitelRechts, m_pages);
    EdiWalFrm1 = new TEdiWalFrm;
    EdiWalFrm1->setObjectName(QStringLiteral("EdiWalFrm1"));
    m_pages->addWidget(EdiWalFrm1);
    EdiWalFrm1->setVisible(false);
    // The frame enables its host's save button; the tool bar's "Daten sichern" saves.
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setVisible(false);
    m_splitter = treeSplitter(this, m_treePanel, right);
    setCentralWidget(m_splitter);

    buildToolBar();
    buildMenus();

    const WalTreeSettings settings = WalTreeSettings::parse(ProfileFile(WalTreeFile).read(), TreeFaktor);
    TreeFaktor = settings.treeFaktor;
    m_anz = WalAnzSettings::parse(ProfileFile(WalAnzFile).read());
    CF->addItems(parseMsrTexts(ProfileFile(WalMsfFile).read()));
    fillCombos(settings);
    m_modus = settings.modus;
    MnuStatus->setChecked(m_modus == 1);
    MnuBaum->setChecked(m_modus == 2);
    readFilter();

    connect(TV1, &QTreeWidget::currentItemChanged, this, &TWalDatDlg::onCurrentChanged);
    connect(TV1, &QTreeWidget::itemExpanded, this, &TWalDatDlg::onExpanded);
    connect(TV1, &QTreeWidget::itemCollapsed, this, &TWalDatDlg::onCollapsed);
    for (QComboBox *box : {CB0, CBP, CF})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });

    if (m_modus == 2)
        LadeAggregatBaum();
    else
        LadeStatusBaum();
}

TWalDatDlg::~TWalDatDlg() = default;

void TWalDatDlg::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("AdvToolBar1"));
    bar->setObjectName(QStringLiteral("AdvToolBar1"));
    bar->setMovable(false);
    CB0->setObjectName(QStringLiteral("CB0"));
    CBP->setObjectName(QStringLiteral("CBP"));
    CF->setObjectName(QStringLiteral("CF"));
    CF->setMinimumContentsLength(12);
    CF->installEventFilter(new KeySwallower(CF));
    CF->setContextMenuPolicy(Qt::CustomContextMenu);
    PmFilter = new QMenu(this);
    QAction *msfNeu = PmFilter->addAction(QStringLiteral("neuer Filtertext"), this, &TWalDatDlg::MnuMsfNeuClick);
    QAction *msfLoeschen =
        PmFilter->addAction(QStringLiteral("aktueller Filtertext löschen"), this, &TWalDatDlg::MnuMsfLoeschenClick);
    m_commands.insert(QStringLiteral("MnuMsfNeu"), msfNeu);
    m_commands.insert(QStringLiteral("MnuMsfLoeschen"), msfLoeschen);
    connect(CF, &QWidget::customContextMenuRequested, this, [this, msfLoeschen](const QPoint &pos) {
        // Deleting falls back to entry 0, so that entry itself cannot be deleted.
        msfLoeschen->setEnabled(CF->currentIndex() > 0);
        PmFilter->exec(CF->mapToGlobal(pos));
    });
    bar->addWidget(CB0);
    bar->addWidget(CBP);
    bar->addWidget(new QLabel(QStringLiteral("  MSR-Filter: ")));
    bar->addWidget(CF);
    bar->addSeparator();

    // Each action is filed under its name in m_commands, where the menus, the pop-up and the
    // enabling code look it up. Many of them use the result without a test, so a renamed command
    // must be changed there as well, or they get a null pointer.
    auto command = [&](const QString &name, const QString &hint, Command icon, const std::function<void()> &handler) {
        QAction *a = bar->addAction(commandIcon(icon), hint);
        a->setObjectName(name);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, handler);
        m_commands.insert(name, a);
        ReadOnlyMode::commandRole(a, icon);
        return a;
    };
    command("BtnNeu", "neue Störung erfassen", Command::New, [this] { BtnNeuClick(); });
    command("BtnLoeschen", "Wartung löschen", Command::Delete, [this] { BtnLoeschenClick(); });
    command("BtnUebernehmen", "Daten sichern", Command::Save, [this] { BtnUebernehmenClick(); });
    command("BtnSuchen", "Wartung suchen", Command::Search, [this] { BtnSuchenClick(); });
    command("BtnAnpassen", "Anzeige definieren", Command::Columns, [this] { BtnAnpassenClick(); });
    bar->addSeparator();
    command("BtnDrucken", "Ausdruck von Listen", Command::Print, [this] { BtnDruckenClick(); });
    ReadOnlyMode::writes(command("BtnQuittieren", "Sammelquittierung", Command::Edit, [this] {
        TWalQuitDlg dialog(DM1->db(), this);
        sammelDialog(dialog, QStringLiteral(" Sammelquittierung "));
    }));
    ReadOnlyMode::writes(
        command("BtnMassen", "Offene Wartungen einem Datum und/oder einem Mitarbeiter zuordnen", Command::User, [this] {
            TWalMabDlg dialog(DM1->db(), this);
            sammelDialog(dialog, QStringLiteral(" Massenprojektierung "));
        }));
    // The picking list comes with its own window; until then its command stays off.
    command("BtnRuestliste", "Rüstliste erstellen", Command::Export, [this] { BtnRuestlisteClick(); })
        ->setEnabled(false);
    bar->addSeparator();
    command("PmEinblenden", "Zweig einblenden", Command::ZoomIn, [this] {
        // Each node is opened before its children are walked: a branch that reads its nodes
        // as it opens has them then, and the whole branch opens with one click.
        std::function<void(QTreeWidgetItem *)> expand = [&](QTreeWidgetItem *n) {
            if (n->childCount() == 0)
                return;
            // Expanding emits itemExpanded, and LadeStatusZweig may swap the placeholder for the
            // orders; the loop below therefore asks childCount() only afterwards.
            TV1->expandItem(n);
            for (int i = 0; i < n->childCount(); ++i)
                expand(n->child(i));
        };
        if (QTreeWidgetItem *node = TV1->currentItem())
            expand(node);
    });
    command("PmAusblenden", "Zweig ausblenden", Command::ZoomOut, [this] {
        std::function<void(QTreeWidgetItem *)> collapse = [&](QTreeWidgetItem *n) {
            // The deepest nodes close first. Closing a status root deletes its orders through
            // onCollapsed, so its children must not be touched after that.
            for (int i = 0; i < n->childCount(); ++i)
                collapse(n->child(i));
            TV1->collapseItem(n);
        };
        if (QTreeWidgetItem *node = TV1->currentItem())
            collapse(node);
    });
    command("BtnBeenden", "Beenden", Command::Close, [this] { close(); });
}

void TWalDatDlg::buildMenus()
{
    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(m_commands.value("BtnUebernehmen"));
    datei->addAction(m_commands.value("BtnDrucken"));
    datei->addSeparator();
    datei->addAction(m_commands.value("BtnBeenden"));
    // Each menu is inserted before the Extras menu, so they stand in the order of these calls:
    // Datei, Bearbeiten, Ansicht, Extras.
    menuBar()->insertMenu(extrasMenu()->menuAction(), datei);

    QMenu *bearbeiten = new QMenu(QStringLiteral("&Bearbeiten"), this);
    for (const char *name : {"BtnNeu", "BtnLoeschen", "BtnSuchen", "BtnRuestliste"})
        bearbeiten->addAction(m_commands.value(name));
    menuBar()->insertMenu(extrasMenu()->menuAction(), bearbeiten);

    QMenu *ansicht = new QMenu(QStringLiteral("&Ansicht"), this);
    MnuStatus = ansicht->addAction(QStringLiteral("Ansicht nach Status"), this, &TWalDatDlg::MnuStatusClick);
    MnuBaum = ansicht->addAction(QStringLiteral("Baumdarstellung"), this, &TWalDatDlg::MnuBaumClick);
    MnuStatus->setCheckable(true);
    MnuBaum->setCheckable(true);
    ansicht->addSeparator();
    MnuGruppen = ansicht->addAction(QStringLiteral("Gruppenfilter"), this, [this] { setBearbeiterFilter(false); });
    MnuBearbeiter = ansicht->addAction(QStringLiteral("Bearbeiterfilter"), this, [this] { setBearbeiterFilter(true); });
    MnuGruppen->setCheckable(true);
    MnuBearbeiter->setCheckable(true);
    ansicht->addSeparator();
    QMenu *zeit = ansicht->addMenu(QStringLiteral("Zeitbereich \"erledigt\""));
    zeit->setObjectName(QStringLiteral("MnuZeitfenster"));
    const QStringList namen{"Letzten Monat", "Letztes Jahr", "Alle Wartungen"};
    for (int i = 0; i < 3; ++i) {
        m_zeitfenster[i] = zeit->addAction(namen[i], this, [this, i] {
            // The day is read at the click, so a window left open past midnight counts back from
            // the new day.
            const QDate heute = Clock::today();
            setZeitfenster(i == 0 ? heute.addDays(-30) : i == 1 ? heute.addDays(-365) : QDate(1980, 1, 1));
        });
        m_zeitfenster[i]->setCheckable(true);
    }
    m_zeitfenster[1]->setChecked(true);
    m_commands.insert(QStringLiteral("MnuZeitfenster"), zeit->menuAction());
    ansicht->addSeparator();
    ansicht->addAction(m_commands.value("BtnAnpassen"));
    menuBar()->insertMenu(extrasMenu()->menuAction(), ansicht);
}

QIcon TWalDatDlg::icon(int bild) const
{
    return m_icons.value(bild);
}

bool TWalDatDlg::commandEnabled(const QString &name) const
{
    const QAction *a = m_commands.value(name);
    return a && a->isEnabled();
}

// An unknown name or a disabled action is passed over without an error; a caller that must know
// asks commandEnabled first.
void TWalDatDlg::triggerCommand(const QString &name)
{
    if (QAction *a = m_commands.value(name); a && a->isEnabled())
        a->trigger();
}

// Refills the box with persons or groups and keeps m_personIds in step, so that the id at a
// position belongs to the entry at that position; -1 at position 0 stands for all. The box changes
// quietly, so the caller has to read the filter and reload the tree itself.
void TWalDatDlg::fillPersonCombo(bool bearbeiter, bool inaktive)
{
    // The old value is kept and put back at the end, so a quiet section inside another one does
    // not switch the handlers on too early.
    const bool quiet = std::exchange(m_quiet, true);
    CB0->clear();
    m_personIds = {-1};
    CB0->addItem(bearbeiter ? QStringLiteral("alle Mitarbeiter") : QStringLiteral("alle Abteilungen"));
    for (const WalAuswahl &a : bearbeiter ? m_data.bearbeiter(inaktive) : m_data.abteilungen()) {
        CB0->addItem(a.name);
        m_personIds << a.id;
    }
    CB0->setCurrentIndex(0);
    MnuBearbeiter->setChecked(bearbeiter);
    MnuGruppen->setChecked(!bearbeiter);
    m_quiet = quiet;
}

void TWalDatDlg::fillCombos(const WalTreeSettings &settings)
{
    fillPersonCombo(settings.bearbeiter, true);
    // An id that is no longer offered gives -1 and leaves "all" selected; a stored -1 is found at
    // 0, which is selected already.
    if (const int pos = int(m_personIds.indexOf(settings.id)); pos > 0)
        CB0->setCurrentIndex(pos);
    CBP->addItem(QStringLiteral("alle Prio."));
    // Here 0 stands for all, while the person box uses -1; readFilter falls back to the same two
    // values.
    m_prioIds = {0};
    for (const WalAuswahl &a : m_data.prioritaeten()) {
        CBP->addItem(QStringLiteral("Prio. ") + a.name);
        m_prioIds << a.id;
    }
    // The priority is stored by position, not by id. A stored 4 in a box that now has 3 entries
    // falls back to entry 0.
    CBP->setCurrentIndex(settings.prioPos < CBP->count() ? settings.prioPos : 0);
}

// Takes the filter from the widgets, so it must run after they change and before data is read. The
// start of the "done" range is not touched here; setZeitfenster sets it.
void TWalDatDlg::readFilter()
{
    m_filter.bearbeiter = MnuBearbeiter->isChecked();
    m_filter.id = m_personIds.value(CB0->currentIndex(), -1);
    m_filter.wprId = m_prioIds.value(CBP->currentIndex(), 0);
    m_filter.msr = CF->currentText();
}

void TWalDatDlg::firstActivation()
{
    keepTreeFaktor(m_splitter, width());
    EdiWalFrm1->Rw = !isReadOnly();
    EdiWalFrm1->Init();
    EdiWalFrm1->BtnSichern = Button1;
    m_commands.value("BtnNeu")->setEnabled(m_modus == 1 && !isReadOnly());
    enableBatchCommands();
    // From here on a change of selection saves and loads orders and a change of filter reloads the
    // tree.
    m_quiet = false;
}

void TWalDatDlg::activated()
{
    // Orders changed in other windows or by other users reach the tree at each return.
    if (!std::exchange(m_refreshOnActivate, true))
        return;
    // The equipment view is compared with the database and rebuilt only on a difference; the
    // status view is brought up to date in place.
    if (m_modus == 2)
        PruefeAggregatBaum();
    else
        AktualisiereStatusBaum();
}

bool TWalDatDlg::saveChanges()
{
    QTreeWidgetItem *node = TV1->currentItem();
    // With no order selected there is nothing to save, which counts as success.
    return !isOrder(node) || speichereKnoten(node, false);
}

void TWalDatDlg::FormCloseQuery(bool &canClose)
{
    // The window closes whatever the editor answers.
    if (isOrder(TV1->currentItem()))
        editorSpeichern(true);
    // The person is kept by id and the priority by position, as fillCombos expects them at the
    // next start.
    WalTreeSettings settings;
    settings.treeFaktor = TreeFaktor;
    settings.id = m_personIds.value(CB0->currentIndex(), -1);
    settings.prioPos = CBP->currentIndex();
    settings.bearbeiter = MnuBearbeiter->isChecked();
    settings.modus = m_modus;
    ProfileFile(WalTreeFile).write(settings.lines());
    QStringList texte;
    // The texts are written in their present order, entry 0 included, and fill the box again at
    // the next start.
    for (int i = 0; i < CF->count(); ++i)
        texte << CF->itemText(i);
    ProfileFile(WalMsfFile).write(texte);
    canClose = true;
}

// ---- nodes

QTreeWidgetItem *TWalDatDlg::addStatusRoot(QTreeWidgetItem *root, int status)
{
    auto *node = new QTreeWidgetItem(root);
    node->setData(0, KindRole, int(Knoten::StatusWurzel));
    node->setData(0, IdRole, status);
    node->setData(0, BildRole, BildWurzel + status);
    node->setIcon(0, icon(BildWurzel + status));
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    // Indexed by status 1 to 4, so entry 0 stays null.
    m_statusRoots[status] = node;
    return node;
}

// The one child gives an unread branch its expand arrow, and LadeStatusZweig removes it when the
// branch opens. A branch without a child has no orders to read.
QTreeWidgetItem *TWalDatDlg::addPlaceholder(QTreeWidgetItem *parent)
{
    auto *node = new QTreeWidgetItem(parent, {QStringLiteral("Dummy")});
    node->setData(0, KindRole, int(Knoten::Platzhalter));
    return node;
}

// A branch without children counts as not loaded, even when it was read and held nothing;
// AktualisiereStatusBaum then goes by a fresh count.
bool TWalDatDlg::isLoaded(const QTreeWidgetItem *root) const
{
    return root->childCount() > 0 && kindOf(root->child(0)) != Knoten::Platzhalter;
}

// Twelve open orders give "Offen (12)". A count of 0 shows no number, so the same call serves
// while the count is not yet known.
void TWalDatDlg::setCountCaption(int status, int count)
{
    QTreeWidgetItem *root = m_statusRoots[status];
    QString text = StatusNamen[status];
    if (status == 4)
        text += kurzDatum(m_filter.erledigtAb);
    if (count > 0)
        text += QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
    else if (status == 4)
        text += QLatin1Char(' ');
    root->setText(0, text);
}

int TWalDatDlg::ampel(const WalZeile &z) const
{
    // The light depends on the time of this call; a node keeps its image until it is saved or read
    // again.
    return Terminampel(AmpelArt::Uebersicht, z.sollDatum, z.maxDatum, z.istDatum, Clock::now());
}

// The node has no parent yet and belongs to the caller until it is added to a branch. Its date is
// stored in DatumRole because sortBranch needs the date itself, not the caption.
QTreeWidgetItem *TWalDatDlg::orderNode(const WalZeile &z, int status) const
{
    const QDate datum = walKnotenDatum(status, z.sollDatum, z.istDatum);
    auto *node = new QTreeWidgetItem({walKnotenText(m_anz.parts, datum, z.agrBenAdr, z.agrBezeichnung, z.referenz)});
    // An origin above 10 gets the fault image whatever its dates are; only the others get a light.
    const int bild = z.herkunft > 10 ? BildStoerung : ampel(z);
    node->setData(0, KindRole, int(Knoten::Wartung));
    node->setData(0, IdRole, z.walId);
    node->setData(0, DatumRole, datum);
    node->setData(0, BildRole, bild);
    node->setData(0, BenAdrRole, z.agrBenAdr);
    node->setData(0, AgrBezRole, z.agrBezeichnung);
    node->setData(0, ReferenzRole, z.referenz);
    node->setIcon(0, icon(bild));
    return node;
}

// Makes a node for an order that arrived after its branch was read. Its caption is the date and
// the equipment's name, whatever parts are chosen in m_anz, and its image marks it as new instead
// of showing the light. Without a valid date the caption begins with "[Datum fehlt]".
QTreeWidgetItem *TWalDatDlg::refreshNode(const WalZeile &z, int status) const
{
    QTreeWidgetItem *node = orderNode(z, status);
    const QDate datum = node->data(0, DatumRole).toDate();
    node->setText(0, (datum.isValid() ? QLatin1Char('[') + kurzDatum(datum) + QStringLiteral("] ")
                                      : QStringLiteral("[Datum fehlt] "))
                         + z.agrBezeichnung);
    const int bild = z.herkunft > 10 ? BildStoerung : BildRefresh;
    node->setData(0, BildRole, bild);
    node->setIcon(0, icon(bild));
    return node;
}

// Takes the children out, sorts them and adds them again. Taking them out can change the tree's
// current item, so callers that may have it in this branch keep m_quiet set.
void TWalDatDlg::sortBranch(QTreeWidgetItem *parent)
{
    QList<QTreeWidgetItem *> children = parent->takeChildren();
    if (m_modus == 1) {
        const int status = parent->data(0, IdRole).toInt();
        // The keys are built once per node, so that the comparison does not read item data each
        // time. Equal keys keep their previous order.
        QList<std::pair<WalSortKey, QTreeWidgetItem *>> keyed;
        keyed.reserve(children.size());
        for (QTreeWidgetItem *c : children)
            keyed.append({WalSortKey{c->data(0, DatumRole).toDate(), c->text(0)}, c});
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
            return vergleicheWalKnoten(status, m_anz.datumOrder, a.first, b.first) < 0;
        });
        for (int i = 0; i < keyed.size(); ++i)
            children[i] = keyed[i].second;
    } else {
        // Orders carry position -1 here, so sorting by position puts them before equipment with
        // positions from 0 up; sorting by name mixes the two.
        std::stable_sort(children.begin(), children.end(), [this](QTreeWidgetItem *a, QTreeWidgetItem *b) {
            return m_nameOrder ? compareCaptions(a->text(0), b->text(0)) < 0
                               : a->data(0, IdxRole).toInt() < b->data(0, IdxRole).toInt();
        });
    }
    parent->addChildren(children);
}

// Walks up to the status root above the node; a status root answers with its own status. The
// result is 0 for null, for the main root and for nodes of the equipment view, which has no status
// roots.
int TWalDatDlg::statusOf(const QTreeWidgetItem *node) const
{
    for (const QTreeWidgetItem *n = node; n; n = n->parent())
        if (kindOf(n) == Knoten::StatusWurzel)
            return n->data(0, IdRole).toInt();
    return 0;
}

// Searches only the nodes present in the tree. In the status view null can therefore also mean
// that the order's branch has not been opened.
QTreeWidgetItem *TWalDatDlg::findeWartung(int walId) const
{
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        if (isOrder(*it) && (*it)->data(0, IdRole).toInt() == walId)
            return *it;
    return nullptr;
}

// ---- status view

void TWalDatDlg::LadeStatusBaum()
{
    if (m_modus != 1)
        return;
    m_treeTitle->setText(QStringLiteral("Wartungen"));
    m_commands.value("BtnNeu")->setEnabled(!isReadOnly() && MenTab[19].MenRw);
    m_commands.value("BtnAnpassen")->setEnabled(true);
    m_commands.value("MnuZeitfenster")->setEnabled(true);
    const bool quiet = std::exchange(m_quiet, true);
    TV1->clear();
    // clear() has deleted the items these pointers led to, so they are reset before the new roots
    // are made.
    m_statusRoots.fill(nullptr);
    m_root = new QTreeWidgetItem(TV1, {QStringLiteral("Wartungen/Entstörungen")});
    m_root->setData(0, KindRole, int(Knoten::Wurzel));
    m_root->setData(0, IdRole, 0);
    m_root->setData(0, BildRole, BildWurzel);
    m_root->setIcon(0, icon(BildWurzel));
    // Counting the done orders of a large site costs more than the rest of the window: the
    // branches show at once, each as if it held orders, and get their counts when they come.
    for (int s = 1; s <= 4; ++s) {
        addStatusRoot(m_root, s);
        addPlaceholder(m_statusRoots[s]);
        setCountCaption(s, 0);
    }
    // The count works on a copy of the filter and on the Db handed to it, not on m_data, so a
    // filter change in the meantime does not reach into it.
    m_zaehlung.start(DM1->db().settings(), [filter = m_filter](Db &db) {
        WalOverviewData data(db);
        StatusZaehlung n{};
        for (int s = 1; s <= 4; ++s)
            n[s] = data.count(filter, s);
        return n;
    });
    m_root->setExpanded(true);
    TV1->setCurrentItem(m_root);
    m_quiet = quiet;
    // The selection was set quietly, so the two steps that onCurrentChanged would have done are
    // called here.
    enableCommands(m_root);
    showOrder(m_root);
}

void TWalDatDlg::LadeStatusZweig(int status)
{
    QTreeWidgetItem *root = m_statusRoots[status];
    // Only a branch that still holds its placeholder is read, so expanding a loaded branch again
    // does not add its orders twice.
    if (!root || root->childCount() == 0 || kindOf(root->child(0)) != Knoten::Platzhalter)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    delete root->takeChild(0);
    const QList<WalZeile> rows = m_data.branch(m_filter, status);
    QList<QTreeWidgetItem *> nodes;
    nodes.reserve(rows.size());
    for (const WalZeile &z : rows)
        nodes << orderNode(z, status);
    root->addChildren(nodes);
    sortBranch(root);
    // The rows just read give the caption. A count that arrives later skips this branch, as long
    // as it holds orders.
    setCountCaption(status, int(rows.size()));
    QApplication::restoreOverrideCursor();
}

void TWalDatDlg::zaehlungAngekommen(const StatusZaehlung &n)
{
    // The view may have been switched since the count began; the status roots are gone then.
    if (m_modus != 1 || !m_root)
        return;
    const bool quiet = std::exchange(m_quiet, true);
    // A branch opened in the meantime was counted by its own read.
    for (int s = 1; s <= 4; ++s) {
        QTreeWidgetItem *root = m_statusRoots[s];
        if (isLoaded(root))
            continue;
        // A count of 0 takes away the placeholder and with it the expand arrow; a larger one
        // leaves the branch ready to be opened.
        if (n[s] == 0)
            qDeleteAll(root->takeChildren());
        setCountCaption(s, n[s]);
    }
    m_quiet = quiet;
}

void TWalDatDlg::ZaehleStatus(int status)
{
    // A count still running is settled first, so that its older number does not replace the one
    // set here.
    m_zaehlung.finish();
    if (m_statusRoots[status])
        setCountCaption(status, m_data.count(m_filter, status));
}

// Turns an opened branch back into an unread one: its orders are deleted, the count is taken
// afresh, and the placeholder returns only if there is something to read. The caller must have
// moved the selection out of the branch, as onCollapsed does.
void TWalDatDlg::unload(QTreeWidgetItem *root)
{
    m_zaehlung.finish();
    const int status = root->data(0, IdRole).toInt();
    const bool quiet = std::exchange(m_quiet, true);
    qDeleteAll(root->takeChildren());
    const int n = m_data.count(m_filter, status);
    if (n > 0)
        addPlaceholder(root);
    setCountCaption(status, n);
    m_quiet = quiet;
}

// Brings the tree up to date without building it anew. Unread branches are only counted again and
// gain or lose their placeholder; loaded ones lose the orders that are gone and get the new ones
// added.
void TWalDatDlg::AktualisiereStatusBaum()
{
    if (m_modus != 1 || !m_root)
        return;
    m_zaehlung.finish();
    const bool quiet = std::exchange(m_quiet, true);
    QTreeWidgetItem *current = TV1->currentItem();
    for (int s = 1; s <= 4; ++s) {
        QTreeWidgetItem *root = m_statusRoots[s];
        if (!isLoaded(root)) {
            const int n = m_data.count(m_filter, s);
            if (n > 0 && root->childCount() == 0)
                addPlaceholder(root);
            else if (n == 0 && root->childCount() > 0)
                qDeleteAll(root->takeChildren());
            setCountCaption(s, n);
            continue;
        }
        const QList<WalZeile> rows = m_data.branch(m_filter, s);
        // Starts with the rows read, and each order already in the tree is taken out, so the new
        // ones remain. With 1, 2, 3 in the tree and 2, 3, 4 read, node 1 is deleted and 4 is
        // added. The pointers lead into rows, which must stay unchanged meanwhile.
        QHash<int, const WalZeile *> neu;
        for (const WalZeile &z : rows)
            neu.insert(z.walId, &z);
        // Runs backwards, because taking a child out moves the later ones down by one.
        for (int i = root->childCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *child = root->child(i);
            const int id = child->data(0, IdRole).toInt();
            if (neu.remove(id))
                continue;
            // The selected order is no longer in this branch. The selection, and the local pointer
            // with it, goes to the root before the node is deleted.
            if (child == current) {
                current = root;
                TV1->setCurrentItem(root);
            }
            delete root->takeChild(i);
        }
        QList<QTreeWidgetItem *> nodes;
        // Goes through the rows again instead of the hash, whose order is arbitrary.
        for (const WalZeile &z : rows)
            if (neu.contains(z.walId))
                nodes << refreshNode(z, s);
        root->addChildren(nodes);
        if (!nodes.isEmpty())
            sortBranch(root);
        // m_quiet is still set, so onCollapsed does not act on this closing.
        if (rows.isEmpty())
            root->setExpanded(false);
        setCountCaption(s, int(rows.size()));
    }
    m_quiet = quiet;
    if (m_aktWalId > 0 && TV1->currentItem() && isOrder(TV1->currentItem())) {
        // An editor opened from another window (the equipment's life record) moves the shared
        // work-order dataset: the order in view is then read again whole, never shown with
        // another order's item.
        if (DBWat->IBQWal.value(QStringLiteral("Wal_Id")).toInt() != m_aktWalId)
            showOrder(TV1->currentItem());
        else
            EdiWalFrm1->RefreshAgrDaten(m_aktWalId);
        return;
    }
    enableCommands(TV1->currentItem());
    showOrder(TV1->currentItem());
}

void TWalDatDlg::selectOrderInTree(int walId, int status)
{
    QTreeWidgetItem *root = status >= 1 && status <= 4 ? m_statusRoots[status] : nullptr;
    if (!root)
        return;
    // Opening an unread branch reads its orders through onExpanded, so the loop finds them. An
    // order that the filter leaves out is not found, and the selection stays where it was.
    root->setExpanded(true);
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->data(0, IdRole).toInt() == walId && isOrder(root->child(i))) {
            TV1->setCurrentItem(root->child(i));
            return;
        }
}

// ---- selection and saving

void TWalDatDlg::onCurrentChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (m_quiet)
        return;
    // The order left behind is saved before the new one opens. If that is refused, the selection
    // goes back, quietly, so that going back does not save again. After a successful save the
    // previous node may be gone and is not used any more.
    if (isOrder(previous) && previous != current) {
        if (!speichereKnoten(previous, true)) {
            const bool quiet = std::exchange(m_quiet, true);
            TV1->setCurrentItem(previous);
            m_quiet = quiet;
            return;
        }
    }
    enableCommands(current);
    showOrder(current);
}

// In the status view only open and done orders can be deleted, in the equipment view each order
// shown. The picking list needs the open or planned branch, and there the root itself will do. A
// null node switches both off.
void TWalDatDlg::enableCommands(QTreeWidgetItem *node)
{
    bool loeschen = false;
    if (isOrder(node) && !isReadOnly())
        loeschen = m_modus == 2 || statusOf(node) == 1 || statusOf(node) == 4;
    m_commands.value("BtnLoeschen")->setEnabled(loeschen);
    m_commands.value("BtnRuestliste")->setEnabled(m_modus == 1 && (statusOf(node) == 1 || statusOf(node) == 2));
}

// Moves the shared dataset to the order, then fills the editor. If the node is no order, is null
// or cannot be opened, the title is cleared and the editor hidden; m_aktWalId becomes -1, and
// editorSpeichern then has nothing to save.
void TWalDatDlg::showOrder(QTreeWidgetItem *node)
{
    if (isOrder(node) && DBWat && DBWat->openWorkOrder(node->data(0, IdRole).toInt())) {
        m_aktWalId = node->data(0, IdRole).toInt();
        TitelRechts->setText(QStringLiteral("Wartung/Störung Referenz [")
                             + DBWat->IBQWal.value(QStringLiteral("Wal_Referenz")).toString()
                             + QStringLiteral("]<P align=\"center\"></P>"));
        editorLaden(m_aktWalId);
        editorZeigen(true);
        return;
    }
    m_aktWalId = -1;
    TitelRechts->clear();
    editorZeigen(false);
}

// Saves the editor and then brings the node in line with the stored order. After a true result the
// node may have been deleted or moved to another branch, so a caller must look it up again before
// using it. False leaves the tree untouched.
bool TWalDatDlg::speichereKnoten(QTreeWidgetItem *node, bool abfrage)
{
    const int walId = node->data(0, IdRole).toInt();
    if (!editorSpeichern(abfrage))
        return false;
    // Read back after saving, because the status and the dates decide where the node belongs and
    // which light it shows.
    const std::optional<WalZeile> z = m_data.order(walId);
    const bool quiet = std::exchange(m_quiet, true);
    if (!z) {
        delete node;
    } else if (m_modus == 2) {
        // The equipment view lists unfinished orders, so one that is now done leaves it.
        if (z->status == 4)
            delete node;
    } else {
        // Only nodes that show a light get a new one; faults and orders added by the refresh keep
        // their image.
        if (z->herkunft <= 10 && node->data(0, BildRole).toInt() != BildRefresh) {
            node->setData(0, BildRole, ampel(*z));
            node->setIcon(0, icon(ampel(*z)));
        }
        if (z->status != statusOf(node))
            moveToStatus(node, *z);
    }
    m_quiet = quiet;
    return true;
}

// Puts the node into the branch of its new status if that branch is loaded. Otherwise the node is
// deleted, since the order will be read when the branch is opened. Both branches are counted again
// afterwards.
void TWalDatDlg::moveToStatus(QTreeWidgetItem *node, const WalZeile &z)
{
    // Counts read before the move must not take the placeholder of the branch it fills.
    m_zaehlung.finish();
    // Must be read before the node is taken out or deleted, because statusOf goes by its parents.
    const int alt = statusOf(node);
    QTreeWidgetItem *target = z.status >= 1 && z.status <= 4 ? m_statusRoots[z.status] : nullptr;
    if (target && isLoaded(target)) {
        node->parent()->removeChild(node);
        const QDate datum = walKnotenDatum(z.status, z.sollDatum, z.istDatum);
        // The date shown depends on the status, so the move can change it, and with it the caption
        // and the sort key.
        if (datum != node->data(0, DatumRole).toDate()) {
            node->setData(0, DatumRole, datum);
            node->setText(0, walKnotenText(m_anz.parts, datum, z.agrBenAdr, z.agrBezeichnung, z.referenz));
        }
        target->addChild(node);
        sortBranch(target);
    } else {
        // An empty branch has no arrow; the placeholder makes it possible to open it now that it
        // holds an order.
        if (target && target->childCount() == 0) {
            addPlaceholder(target);
            target->setExpanded(false);
        }
        delete node;
    }
    ZaehleStatus(alt);
    if (target)
        ZaehleStatus(z.status);
}

void TWalDatDlg::BtnUebernehmenClick()
{
    TV1->setFocus();
    QTreeWidgetItem *node = TV1->currentItem();
    if (!isOrder(node))
        return;
    // The neighbour is found before saving, because the node may not exist afterwards. Of the
    // orders A, B, C, saving B away selects C, and saving C away selects B.
    QTreeWidgetItem *nachbar = nullptr;
    if (m_modus == 1) {
        QTreeWidgetItem *parent = node->parent();
        const int i = parent->indexOfChild(node);
        nachbar = i + 1 < parent->childCount() ? parent->child(i + 1) : TV1->itemAbove(node);
    } else {
        nachbar = node->parent();
    }
    const int walId = node->data(0, IdRole).toInt();
    const int vorher = statusOf(node);
    // Moving or deleting the current node changes the selection. The handler must not save or load
    // on that, so the new selection is made and shown below.
    const bool quiet = std::exchange(m_quiet, true);
    const bool ok = speichereKnoten(node, false);
    // Searched by id, since the pointer may be dead. Null means that the order is gone or went to
    // a branch that is not loaded.
    QTreeWidgetItem *bleibt = findeWartung(walId);
    const bool wechsel = ok && (!bleibt || (m_modus == 1 && statusOf(bleibt) != vorher));
    if (wechsel)
        TV1->setCurrentItem(nachbar);
    m_quiet = quiet;
    if (wechsel) {
        enableCommands(nachbar);
        showOrder(nachbar);
    }
}

// ---- expanding and collapsing

void TWalDatDlg::onExpanded(QTreeWidgetItem *node)
{
    // m_quiet is not tested here: a branch opened by the program needs its orders as well. The
    // equipment view has its nodes from the start.
    if (m_modus == 1 && kindOf(node) == Knoten::StatusWurzel)
        LadeStatusZweig(node->data(0, IdRole).toInt());
}

void TWalDatDlg::onCollapsed(QTreeWidgetItem *node)
{
    // A closed branch lets go of its orders; opening it again reads what is there then.
    if (m_quiet || m_modus != 1 || kindOf(node) != Knoten::StatusWurzel || !isLoaded(node))
        return;
    QTreeWidgetItem *current = TV1->currentItem();
    // The selection lies inside the closing branch, whose nodes are about to be deleted. Its order
    // is saved first and the selection moves to the branch itself; if saving is refused, the
    // branch opens again and keeps its orders.
    if (current && current != node && statusOf(current) == node->data(0, IdRole).toInt()) {
        if (isOrder(current) && !speichereKnoten(current, true)) {
            const bool quiet = std::exchange(m_quiet, true);
            node->setExpanded(true);
            m_quiet = quiet;
            return;
        }
        const bool quiet = std::exchange(m_quiet, true);
        TV1->setCurrentItem(node);
        m_quiet = quiet;
        enableCommands(node);
        showOrder(node);
    }
    // Asked again, because saving may have moved the last order to another branch.
    if (isLoaded(node))
        unload(node);
}

// ---- equipment view

void TWalDatDlg::LadeAggregatBaum()
{
    if (m_modus != 2)
        return;
    for (const char *name : {"BtnNeu", "BtnAnpassen", "MnuZeitfenster"})
        m_commands.value(name)->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool quiet = std::exchange(m_quiet, true);
    TV1->clear();
    m_root = nullptr;
    m_statusRoots.fill(nullptr);
    m_treeTitle->setText(QStringLiteral("Nicht erledigte Wartungen"));
    const WalAggregatBaum baum = m_data.aggregatBaum(m_filter, m_nameOrder);
    // Without a root the tree stays empty and the current item is null, which enableCommands and
    // showOrder accept.
    if (baum.wurzel) {
        const QColor grau = fromWinColor(8421504);
        const int start = FmBldDlg ? FmBldDlg->StartImage : 0;
        auto itemNode = [&](const WalAggregat &a, int idx) {
            auto *node = new QTreeWidgetItem({a.bezeichnung});
            node->setData(0, KindRole, int(Knoten::Aggregat));
            node->setData(0, IdRole, a.agrId);
            node->setData(0, IdxRole, idx);
            node->setData(0, BildRole, a.icon + start);
            node->setIcon(0, icon(a.icon + start));
            node->setForeground(0, grau);
            return node;
        };
        // Builds the tree depth first: the orders of an equipment, then its child equipment, each
        // with its own branch. The recursion ends where baum.kinder has no entry for the id and
        // value() gives an empty list.
        std::function<void(QTreeWidgetItem *, int, int)> fill = [&](QTreeWidgetItem *parent, int agrId, int level) {
            QList<QTreeWidgetItem *> children;
            for (const WalZeile &z : baum.wartungen.value(agrId)) {
                auto *node = new QTreeWidgetItem({z.bezeichnung});
                const int bild = z.herkunft > 9 ? BildStoerung : BildOhneMax;
                node->setData(0, KindRole, int(Knoten::Wartung));
                node->setData(0, IdRole, z.walId);
                node->setData(0, IdxRole, -1);
                node->setData(0, BildRole, bild);
                node->setIcon(0, icon(bild));
                children << node;
            }
            for (const WalAggregat &a : baum.kinder.value(agrId)) {
                QTreeWidgetItem *node = itemNode(a, a.idxPos);
                children << node;
                fill(node, a.agrId, level + 1);
            }
            parent->addChildren(children);
            sortBranch(parent);
            parent->setExpanded(level < 1);
        };
        QTreeWidgetItem *root = itemNode(*baum.wurzel, 0);
        root->setText(0, baum.wurzel->bezeichnung + QStringLiteral(" (") + QString::number(baum.anzahl) + QLatin1Char(')'));
        // The root enters the tree before it is filled, because an item outside a tree cannot be
        // expanded. Only the root, at level 0, is opened.
        TV1->addTopLevelItem(root);
        fill(root, baum.wurzel->agrId, 0);
        TV1->setCurrentItem(root);
    }
    m_quiet = quiet;
    enableCommands(TV1->currentItem());
    showOrder(TV1->currentItem());
    QApplication::restoreOverrideCursor();
}

void TWalDatDlg::PruefeAggregatBaum()
{
    if (m_modus != 2)
        return;
    // Each order in the tree takes its id out of the set. With 5 and 7 in the tree and 5 and 9
    // stored, 7 is not found and the tree is out of date; with only 5 in the tree, 9 is left over
    // and means the same.
    QSet<int> ids = m_data.unfinishedIds(m_filter);
    bool geaendert = false;
    for (QTreeWidgetItemIterator it(TV1); *it && !geaendert; ++it)
        if (isOrder(*it) && !ids.remove((*it)->data(0, IdRole).toInt()))
            geaendert = true;
    if (!geaendert && ids.isEmpty())
        return;
    showMessage(MessWatText(138), MsgType::Confirmation, MsgButton::Ok);
    LadeAggregatBaum();
}

// ---- views and filters

void TWalDatDlg::MnuStatusClick()
{
    setModus(1);
}

void TWalDatDlg::MnuBaumClick()
{
    setModus(2);
}

void TWalDatDlg::enableBatchCommands()
{
    // Batch acknowledgement belongs to the status view; mass planning to both views.
    m_commands.value("BtnQuittieren")->setEnabled(m_modus == 1 && !isReadOnly());
    m_commands.value("BtnMassen")->setEnabled(!isReadOnly());
}

// The selected order must be saved before the view may change. m_modus is set before loading,
// since each loader returns at once when the other view is active.
void TWalDatDlg::setModus(int modus)
{
    if (isOrder(TV1->currentItem()) && !speichereKnoten(TV1->currentItem(), true))
        return;
    m_modus = modus;
    enableBatchCommands();
    MnuStatus->setChecked(modus == 1);
    MnuBaum->setChecked(modus == 2);
    if (modus == 2)
        LadeAggregatBaum();
    else
        LadeStatusBaum();
}

void TWalDatDlg::filterChanged()
{
    if (m_quiet)
        return;
    QTreeWidgetItem *node = TV1->currentItem();
    // Reloading deletes the items, so the place is remembered by numbers. An order in the planned
    // branch gives the image 19 + 2 = 21, from which the status 2 is won back below; a root has
    // its image stored.
    int walId = -1;
    int bild = -1;
    if (isOrder(node)) {
        walId = node->data(0, IdRole).toInt();
        bild = BildWurzel + statusOf(node);
        editorSpeichern(true);
    } else if (node) {
        bild = node->data(0, BildRole).toInt();
    }
    readFilter();
    if (m_modus == 2) {
        LadeAggregatBaum();
    } else {
        LadeStatusBaum();
        const int status = bild - BildWurzel;
        if (status >= 0 && status <= 4) {
            QTreeWidgetItem *root = status == 0 ? m_root : m_statusRoots[status];
            TV1->setCurrentItem(root);
            // Opening the branch reads its orders, which findeWartung needs. An order that the new
            // filter leaves out is not found, and its status root stays selected.
            root->setExpanded(true);
        }
        if (walId > 0)
            if (QTreeWidgetItem *order = findeWartung(walId))
                TV1->setCurrentItem(order);
    }
    TV1->setFocus();
}

void TWalDatDlg::setBearbeiterFilter(bool on)
{
    if (isOrder(TV1->currentItem()))
        editorSpeichern(true);
    // The new list starts at its "all" entry without a signal, so the filter is read and the tree
    // loaded by hand.
    fillPersonCombo(on, false);
    readFilter();
    if (m_modus == 1)
        LadeStatusBaum();
}

void TWalDatDlg::setZeitfenster(const QDate &erledigtAb)
{
    const QDate heute = Clock::today();
    // The three entries are set anew by comparing dates, so that only the matching one is ticked.
    // The dates must be the same as in buildMenus.
    m_zeitfenster[0]->setChecked(erledigtAb == heute.addDays(-30));
    m_zeitfenster[1]->setChecked(erledigtAb == heute.addDays(-365));
    m_zeitfenster[2]->setChecked(erledigtAb == QDate(1980, 1, 1));
    if (isOrder(TV1->currentItem()))
        editorSpeichern(true);
    m_filter.erledigtAb = erledigtAb;
    LadeStatusBaum();
}

// ---- pop-up menu

void TWalDatDlg::showPopup(const QPoint &pos)
{
    QTreeWidgetItem *node = TV1->itemAt(pos);
    if (node)
        TV1->setCurrentItem(node);
    // Read again: the click may have been beside the nodes, or a refused save may have put the
    // selection back.
    node = TV1->currentItem();
    QMenu menu;
    if (m_modus == 1) {
        QAction *neu = menu.addAction(QStringLiteral("Neue Störung"), this, &TWalDatDlg::BtnNeuClick);
        neu->setObjectName(QStringLiteral("PmNeu"));
        neu->setEnabled(commandEnabled(QStringLiteral("BtnNeu")));
    }
    menu.addAction(m_commands.value("PmEinblenden"));
    menu.addAction(m_commands.value("PmAusblenden"));
    // The topmost node has no parent and gets neither of the two entries below.
    if (node && node->parent()) {
        const int status = m_modus == 1 ? statusOf(node) : 0;
        if (status == 1 || status == 2)
            menu.addAction(m_commands.value("BtnRuestliste"));
        if ((isOrder(node) && status != 3) && (m_modus == 2 || status > 0))
            menu.addAction(QStringLiteral("Aggregat nachschlagen"), this, &TWalDatDlg::PmAggregatClick);
    }
    menu.exec(TV1->viewport()->mapToGlobal(pos));
}

void TWalDatDlg::PmAggregatClick()
{
    if (m_aktWalId < 1)
        return;
    const std::optional<WalZeile> z = m_data.order(m_aktWalId);
    // Hands the equipment to the form opened next; -1 if the order is gone or has none.
    GotoAgrId = z && z->agrId > 0 ? z->agrId : -1;
    if (MainForm)
        MainForm->LadeForm(11);
}

// ---- the editor pane

bool TWalDatDlg::editorSpeichern(bool abfrage)
{
    // With no order in the editor there is nothing to save, and that counts as success; a false
    // comes only from the editor itself.
    return m_aktWalId <= 0 || EdiWalFrm1->Speichern(abfrage);
}

void TWalDatDlg::editorLaden(int walId)
{
    EdiWalFrm1->LadeDaten(walId);
}

void TWalDatDlg::editorZeigen(bool sichtbar)
{
    EdiWalFrm1->setVisible(sichtbar);
}

// ---- commands

void TWalDatDlg::BtnNeuClick()
{
    if (m_modus != 1 || isReadOnly() || !aggregatWahl())
        return;
    TV1->setFocus();
    BtnUebernehmenClick();
    // Only a chosen group narrows the choice of equipment; a person filter or "alle Abteilungen"
    // passes -1.
    const int grpId = !m_filter.bearbeiter && m_filter.id > 0 ? m_filter.id : -1;
    const int agrId = aggregatWahl()(grpId, this);
    if (agrId <= 0)
        return;
    QTreeWidgetItem *offen = m_statusRoots[1];
    // The branch is opened, and so read, before the new order is stored. Otherwise the read would
    // already contain the order, and the node added below would show it twice.
    offen->setExpanded(true);
    WalZeile z;
    try {
        z = m_data.neueStoerung(*DBWat, agrId, m_filter);
    } catch (const DbError &) {
        showMessage(MessAlgText(3), MsgType::Error, MsgButton::Ok);
        return;
    }
    QTreeWidgetItem *node = orderNode(z, 1);
    const bool quiet = std::exchange(m_quiet, true);
    offen->addChild(node);
    sortBranch(offen);
    offen->setExpanded(true);
    m_quiet = quiet;
    // Done after m_quiet is restored, so that onCurrentChanged opens the new order in the editor.
    TV1->setCurrentItem(node);
    ZaehleStatus(1);
}

void TWalDatDlg::BtnLoeschenClick()
{
    QTreeWidgetItem *node = TV1->currentItem();
    if (m_aktWalId <= 0 || !isOrder(node) || isReadOnly())
        return;
    const int walId = m_aktWalId;
    // Read afresh for the text of the question and for the status; if the order is already gone,
    // nothing is asked.
    const std::optional<WalZeile> z = m_data.order(walId);
    if (!z)
        return;
    if (showMessage(MessWatText(102, z->agrBezeichnung + QLatin1Char(' ') + z->bezeichnung), MsgType::Warning,
                    MsgButton::Yes | MsgButton::No)
        != MsgButton::Yes)
        return;
    // The second question comes only for an open order with a watId above 0; its answer goes into
    // the deletion.
    const bool zuTask = z->status == StatusOffen && z->watId > 0;
    const bool zuruecksetzen = zuTask && showMessage(MessWatText(143), MsgType::Warning, MsgButton::Yes | MsgButton::No)
                                             == MsgButton::Yes;
    try {
        WorkOrderDelete(DM1->db())
            .loeschen(walId, false, zuruecksetzen, systemSchalter(DM1->sysWert(40)));
    } catch (const DbError &) {
        showMessage(MessAlgText(3), MsgType::Error, MsgButton::Ok);
        return;
    }
    // Status and parent are taken before the node is deleted, since both are found through it.
    const int status = statusOf(node);
    QTreeWidgetItem *parent = node->parent();
    // Deleting the current node makes the tree choose another. Without m_quiet the handler would
    // react to that choice before the parent is selected.
    const bool quiet = std::exchange(m_quiet, true);
    delete node;
    TV1->setCurrentItem(parent);
    m_quiet = quiet;
    if (m_modus == 1)
        ZaehleStatus(status);
    enableCommands(TV1->currentItem());
    showOrder(TV1->currentItem());
    TV1->setFocus();
}

void TWalDatDlg::sammelDialog(WalSammelDialog &dialog, const QString &titel)
{
    // The batch saves the orders it closes or plans; an edit pending in the editor would
    // then meet a changed row.
    if (isOrder(TV1->currentItem()) && !editorSpeichern(true))
        return;
    readFilter();
    // Of MabId and GrpId only one is in use and the other is -1; 0 stands for all. Group 7 gives
    // MabId -1 and GrpId 7, "alle Abteilungen" gives GrpId 0.
    const int id = CB0->currentIndex() > 0 ? m_filter.id : 0;
    if (m_filter.bearbeiter) {
        dialog.GrpId = -1;
        dialog.MabId = id;
        dialog.PriId = m_filter.wprId;
        dialog.BenAdr = m_filter.msr;
        dialog.Titel = titel + u'"' + CB0->currentText() + u'"';
    } else {
        dialog.MabId = -1;
        dialog.GrpId = id;
    }
    if (dialog.exec() == QDialog::Accepted && m_modus == 1)
        AktualisiereStatusBaum();
}

void TWalDatDlg::BtnSuchenClick()
{
    int scope = 0;
    QTreeWidgetItem *node = TV1->currentItem();
    if (m_modus == 1 && node) {
        const int status = statusOf(node);
        // Statuses 2 and 3 share scope 2 and status 4 becomes scope 3. The main root and the
        // equipment view give 0.
        scope = status == 3 ? 2 : status == 4 ? 3 : status;
    }
    if (isOrder(node) && !editorSpeichern(true))
        return;
    TWalSuchDlg dialog(DM1->db(), this);
    dialog.Filter = scope;
    // Fills the work area less a margin, but is at least 600 by 400: an area 1000 wide gives 940,
    // one 640 wide gives 600 instead of 580.
    dialog.setGeometry(MdiLinks + 30, MdiOben + 40, std::max(600, MdiRechts - MdiLinks - 60),
                       std::max(400, MdiUnten - MdiOben - 80));
    if (dialog.exec() != QDialog::Accepted || dialog.WalId <= 0)
        return;
    if (m_modus == 1) {
        // The order's branch may be unread, so its status is looked up first to know which one to
        // open.
        if (const std::optional<WalZeile> z = m_data.order(dialog.WalId))
            selectOrderInTree(z->walId, z->status);
        return;
    }
    // This view holds all its orders already, so a search in the tree is enough; a finished order
    // or one outside the filter is reported as missing.
    if (QTreeWidgetItem *order = findeWartung(dialog.WalId))
        TV1->setCurrentItem(order);
    else
        showMessage(MessWatText(139), MsgType::Error, MsgButton::Ok);
}

void TWalDatDlg::BtnAnpassenClick()
{
    if (m_modus != 1)
        return;
    const ProfileFile file(WalAnzFile);
    TWalAnzDlg dialog(file, this);
    centreInWorkArea(&dialog, 3);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog has written its choice to the file, so it is read back from there. The captions
    // and the sort order depend on it, and the tree is built anew.
    m_anz = WalAnzSettings::parse(file.read());
    LadeStatusBaum();
}

void TWalDatDlg::MnuMsfNeuClick()
{
    TWalMsfDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool quiet = std::exchange(m_quiet, true);
    CF->insertItem(1, dialog.FText);
    m_quiet = quiet;
    // Selecting an entry that is already current sends no signal, so the filter is then applied
    // directly.
    if (CF->currentIndex() == 1)
        filterChanged();
    else
        CF->setCurrentIndex(1);
}

void TWalDatDlg::MnuMsfLoeschenClick()
{
    const int i = CF->currentIndex();
    if (i <= 0)
        return;
    // Two changes of the box lead to one reload at the end. Going to entry 0 first keeps the
    // removal from making a neighbouring text the filter.
    const bool quiet = std::exchange(m_quiet, true);
    CF->setCurrentIndex(0);
    CF->removeItem(i);
    m_quiet = quiet;
    filterChanged();
}

void TWalDatDlg::BtnRuestlisteClick()
{
    QTreeWidgetItem *node = TV1->currentItem();
    if (isOrder(node) && !editorSpeichern(true))
        return;
    readFilter();
    TWalRslDlg dialog(DM1->db(), this);
    // The id alone does not tell a group from a person; GrpAktiv says which it is, and 0 stands
    // for all.
    dialog.Typ = CB0->currentIndex() > 0 ? m_filter.id : 0;
    dialog.Titel = CB0->currentText();
    dialog.GrpAktiv = !m_filter.bearbeiter;
    dialog.Offen = statusOf(node) == 1;
    dialog.setGeometry(MdiLinks + 30, MdiOben + 40, std::max(600, MdiRechts - MdiLinks - 60),
                       std::max(400, MdiUnten - MdiOben - 80));
    dialog.exec();
}

void TWalDatDlg::BtnDruckenClick()
{
    QTreeWidgetItem *node = TV1->currentItem();
    if (isOrder(node) && !editorSpeichern(true))
        return;
    readFilter();
    TPrinterWalDlg dialog(DM1->db(), this);
    if (isOrder(node)) {
        dialog.WalId = node->data(0, IdRole).toInt();
        if (const std::optional<WalZeile> z = m_data.order(dialog.WalId))
            dialog.RefNr = z->referenz;
    } else {
        dialog.WalId = -1;
    }
    // 0 stands for the main root and for the equipment view; otherwise it is the status of the
    // branch, also when an order in it is selected.
    dialog.WalTyp = m_modus == 1 ? statusOf(node) : 0;
    dialog.AnzTyp = m_modus;
    dialog.FMSR = m_filter.msr;
    const int id = CB0->currentIndex() > 0 ? m_filter.id : 0;
    // As in sammelDialog, the one of the two that is not in use gets -1.
    dialog.GrpId = m_filter.bearbeiter ? -1 : id;
    dialog.MabId = m_filter.bearbeiter ? id : -1;
    dialog.WalPri = m_filter.wprId;
    dialog.FText = CB0->currentText();
    dialog.MinDatum = m_filter.erledigtAb.startOfDay();
    if (m_modus == 2 && node && !isOrder(node)) {
        // The orders below the chosen equipment branch, in the order the tree shows them.
        PrnLbDlg->LB0.clear();
        std::function<void(QTreeWidgetItem *)> sammeln = [&](QTreeWidgetItem *n) {
            for (int i = 0; i < n->childCount(); ++i) {
                QTreeWidgetItem *c = n->child(i);
                if (isOrder(c))
                    PrnLbDlg->LB0 << c->data(0, IdRole).toString();
                sammeln(c);
            }
        };
        sammeln(node);
    }
    dialog.move(MdiLinks + (MdiRechts - MdiLinks - dialog.sizeHint().width()) / 2, MdiOben + 40);
    dialog.exec();
    // Only the status view is updated here, and only when the dialog reports changed orders.
    if (m_modus != 1 || dialog.AnzChange <= 0 || !dialog.WalChange)
        return;
    node = TV1->currentItem();
    // If one order changed, the selected node is saved and put in its place. If several did, the
    // user is told and the selection goes to the branch, so that the refresh does not work with an
    // order open in the editor.
    if (isOrder(node) && dialog.AnzChange == 1) {
        const bool quiet = std::exchange(m_quiet, true);
        speichereKnoten(node, false);
        m_quiet = quiet;
    } else if (isOrder(node)) {
        showMessage(MessWatText(147), MsgType::Confirmation, MsgButton::Ok);
        const bool quiet = std::exchange(m_quiet, true);
        TV1->setCurrentItem(node->parent());
        m_quiet = quiet;
    }
    AktualisiereStatusBaum();
    enableCommands(TV1->currentItem());
    showOrder(TV1->currentItem());
}
