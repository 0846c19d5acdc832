/*
 * Builds the equipment window: a tree to pick an item from, and seven tabs to edit it. A selection
 * change first saves the item being left, then opens the new one in the shared dataset
 * DBArt->IBQAgr, and only the visible tab is filled; the others load when shown. Base data fields
 * write into that dataset through bind and writeControl, while the other editing tabs hold their
 * own changes and join the save as SavePart objects. Speichern turns the outcome into whether the
 * caller may go on. Nothing is loaded before the first activated(), and m_quiet and m_loading mark
 * changes made by the code itself.
 */
#include "AgrDatDialog.h"

#include "NumberFormat.h"
#include "Clock.h"
#include "DateInput.h"
#include "DateText.h"
#include "DBVexaProf.h"
#include "DialogParts.h"
#include "DmArtDb.h"
#include "DmDefDb.h"
#include "DmKonDb.h"
#include "DmMabDb.h"
#include "DmWatDb.h"
#include "AgrAusDialog.h"
#include "AgrTabDialog.h"
#include "ArtLstFrame.h"
#include "CounterTab.h"
#include "EdiDokFrame.h"
#include "EdiTedFrame.h"
#include "FmBldDialog.h"
#include "EquipmentTree.h"
#include "ReadOnlyMode.h"
#include "TreeData.h"
#include "TreeEditing.h"
#include "KonAusDialog.h"
#include "LifeRecordTab.h"
#include "Registeransicht.h"
#include "ListGrid.h"
#include "ListGridModel.h"
#include "LookupBox.h"
#include "MessArtText.h"
#include "MessageCatalog.h"
#include "NumberInput.h"
#include "ReportedWrite.h"
#include "TaskTab.h"
#include "TreeRules.h"
#include "TreeWindowParts.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "WorkArea.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString KeinLink = QStringLiteral("kein Link vorhanden");

// Before the purchase price: the user's currency and a blank.
QString preisPrefix()
{
    return FmtSettings.currencySymbol() + u' ';
}

// A maxLength of 0 leaves Qt's own limit in place; bind later passes the fields it treats as plain
// text to limitToColumn.
QLineEdit *lineEdit(const QString &name, int maxLength = 0)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QComboBox *lookupBox(const QString &name)
{
    auto *b = new QComboBox;
    b->setObjectName(name);
    return b;
}

QToolButton *fieldButton(const QString &name, const QString &hint)
{
    auto *b = new QToolButton;
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setText(QStringLiteral("…"));
    return b;
}

// The new widget's layout takes both parts over as children, so the row owns them. The stretch of
// 1 gives spare width to the field and leaves the button at its own size.
QWidget *withButton(QWidget *field, QToolButton *button)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(field, 1);
    l->addWidget(button);
    return w;
}

} // namespace

// The document links as one part of the window's save.
class TAgrDatDlg::DokPart : public SavePart
{
public:
    explicit DokPart(TEdiDokFrm *frame) : m_frame(frame) {}
    bool modified() const override { return m_frame->mustWrite(); }
    // Only the database work happens here. Marking the documents as saved is left to the returned
    // function, which carries the ids by value, so the frame still counts as modified until the
    // caller runs it.
    std::function<void()> write(Tx &tx, int agrId) override
    {
        const QList<int> ids = m_frame->schreiben(tx, agrId, 0);
        return [frame = m_frame, ids] { frame->gespeichert(ids); };
    }
    // Only the flag is dropped; the frame keeps showing its entries until LadeDaten runs again.
    void discard() override { m_frame->DokModi = false; }

private:
    TEdiDokFrm *m_frame;
};

// The parts list as one part of the window's save.
class TAgrDatDlg::ArlPart : public SavePart
{
public:
    explicit ArlPart(TArtLstFrm *frame) : m_frame(frame) {}
    bool modified() const override { return m_frame->Modify; }
    // Modify stays set until the returned function runs, so a write whose follow-up is never
    // called leaves the parts list marked as changed.
    std::function<void()> write(Tx &tx, int agrId) override
    {
        m_frame->Speichern(tx, agrId);
        return [frame = m_frame] { frame->Modify = false; };
    }
    // The parts list is the only one of the four parts defined here that names rows to lock; the
    // others keep what SavePart provides.
    RowLocks locks(Tx &tx, int agrId) const override { return m_frame->locks(tx, agrId); }
    void discard() override { m_frame->Modify = false; }

private:
    TArtLstFrm *m_frame;
};

// The technical data as one part of the window's save.
class TAgrDatDlg::TedPart : public SavePart
{
public:
    explicit TedPart(TEdiTedFrm *frame) : m_frame(frame) {}
    bool modified() const override { return m_frame->TedModi(); }
    // The item id is not needed, because the frame already got its item, article and type from
    // LadeDaten. What was saved is captured by value and handed back to markSaved.
    std::function<void()> write(Tx &tx, int) override
    {
        const TedSaved saved = m_frame->Speichern(tx);
        return [frame = m_frame, saved] { frame->markSaved(saved); };
    }
    void discard() override { m_frame->verwerfen(); }

private:
    TEdiTedFrm *m_frame;
};

// The counter settings as one part of the window's save.
class TAgrDatDlg::ZaePart : public SavePart
{
public:
    explicit ZaePart(CounterTab *tab) : m_tab(tab) {}
    bool modified() const override { return m_tab->isModified(); }
    std::function<void()> write(Tx &tx, int) override
    {
        m_tab->writeChanges(tx);
        return [tab = m_tab] { tab->changesSaved(); };
    }
    void discard() override { m_tab->eingabeVerwerfen(); }

private:
    CounterTab *m_tab;
};

// The order of steps matters: the tool bar must exist before the counter tab adds its delete
// action to it, the frames before the save parts that point to them, and the tree is filled before
// its selection signal is connected.
TAgrDatDlg::TAgrDatDlg(QWidget *parent) : ModuleWindow(parent)
{
    setWindowTitle(QStringLiteral("Aggregatedaten bearbeiten"));
    setHelpContext(2);
    EigenesModul = modul();
    // The range test comes before the table access, so a module number outside 1 to ModuleCount
    // simply means no write permission.
    Schreibrecht = EigenesModul >= 1 && EigenesModul <= ModuleCount && MenTab[EigenesModul].MenRw;

    TV1 = new EquipmentTree(DM1->db());
    TV1->setObjectName(QStringLiteral("TV1"));
    buildToolBar();
    buildMenus();

    PC1 = new QTabWidget;
    PC1->setObjectName(QStringLiteral("PC1"));
    // The order must match the Tab enumeration, because m_tabs is indexed with its values and
    // PC1's current index is compared with them. The names are object names, the second strings
    // the captions.
    const QList<QPair<QString, QString>> sheets{
        {"tsgrunddaten", "Grunddaten"},   {"tsTechdaten", "Tech. Daten"}, {"tsArtikel", "Bestehend aus"},
        {"tsWartungen", "Wartungen"},     {"tszaehler", "Zähler"},        {"tsLebenslauf", "Lebenslauf"},
        {"tsDokumentation", "Dokumentation"}};
    for (const auto &[name, caption] : sheets) {
        QWidget *sheet = name == QLatin1String("tsgrunddaten") ? buildGrunddaten() : new QWidget;
        sheet->setObjectName(name);
        // The base data page brings its own column layout; only the empty pages need one to take
        // their frame.
        if (!sheet->layout())
            new QVBoxLayout(sheet);
        m_tabs << sheet;
        PC1->addTab(sheet, caption);
    }
    EdiDokFrm1 = new TEdiDokFrm;
    m_tabs[TabDokumentation]->layout()->addWidget(EdiDokFrm1);
    ArtLstFrm1 = new TArtLstFrm;
    ArtLstFrm1->setObjectName(QStringLiteral("ArtLstFrm1"));
    m_tabs[TabArtikel]->layout()->addWidget(ArtLstFrm1);
    EdiTedFrm1 = new TEdiTedFrm(DM1->db());
    EdiTedFrm1->setObjectName(QStringLiteral("EdiTedFrm1"));
    m_tabs[TabTechDaten]->layout()->addWidget(EdiTedFrm1);
    ZaehlerTab = new CounterTab(DM1->db(), *DBWat);
    ZaehlerTab->setObjectName(QStringLiteral("ZaehlerTab"));
    m_tabs[TabZaehler]->layout()->addWidget(ZaehlerTab);
    ZaehlerTab->BtnDelZaehler->setIcon(commandIcon(Command::Delete));
    // Finds the bar by the object name that buildToolBar gave it. The result is used directly, so
    // buildToolBar has to run first and the name must stay the same in both places.
    findChild<QToolBar *>(QStringLiteral("AdvToolBar1"))->addAction(ZaehlerTab->BtnDelZaehler);
    connect(ZaehlerTab, &CounterTab::zaehlerdatenGeloescht, this, [this] { pasteReset(); });
    buildChartMenu();
    buildTreePrintouts();
    WatTab = new TaskTab(DM1->db(), *DBWat);
    WatTab->setObjectName(QStringLiteral("WatTab"));
    m_tabs[TabWartungen]->layout()->addWidget(WatTab);
    // WatTab does not know this window; it reaches the save, the tree width and the counter value
    // through these functions. They capture this, so they may only be called while the window
    // lives.
    WatTab->speichern = [this](bool fragen) { return Speichern(fragen); };
    // Resetting the marker makes the life record count as not loaded for the current item.
    WatTab->lebenslaufNeu = [this] { LebenslaufFuer = QStringLiteral("-1"); };
    WatTab->treeWidth = [this] { return TV1->parentWidget() ? TV1->parentWidget()->width() : TV1->width(); };
    WatTab->aktuellerZaehler = [this] { return CounterTab::aktuellerWertText(DM1->db(), AktAgrId.toInt()); };
    WatTab->setSchreibrecht(Schreibrecht);
    LebTab = new LifeRecordTab(DM1->db(), *DBWat);
    LebTab->setObjectName(QStringLiteral("LebTab"));
    m_tabs[TabLebenslauf]->layout()->addWidget(LebTab);
    LebTab->setSchreibrecht(Schreibrecht);
    LebTab->eintragOeffnen = [this](int walId, int herkunft) { return eintragOeffnen(walId, herkunft); };
    // A unit chosen on the counter tab names the counter's values everywhere at once.
    connect(ZaehlerTab, &CounterTab::einheitGewaehlt, this, [this](const QString &einheit) {
        LebTab->zeigeEinheit(einheit);
        WatTab->zeigeEinheit(einheit);
    });
    // Connected after the pages were added, since adding the first page already changes the
    // current index.
    connect(PC1, &QTabWidget::currentChanged, this, &TAgrDatDlg::tabGezeigt);

    auto *right = new QWidget;
    right->setObjectName(QStringLiteral("PFenster"));
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    TitelRechts = titlePanel(QString(), right);
    TitelRechts->setObjectName(QStringLiteral("TitelRechts"));
    rightLayout->addWidget(TitelRechts);
    rightLayout->addWidget(PC1, 1);
    QWidget *treeSide = treePanel(QStringLiteral("Aggregatebaum"), TV1, PMTree);
    PTreeTitel = treeSide->findChild<QLabel *>(QStringLiteral("PTreeTitel"));
    m_splitter = treeSplitter(this, treeSide, right);
    setCentralWidget(m_splitter);

    // Puts the cursor back into the MSR number after a duplicate was refused. The short delay lets
    // the event that caused the save finish first, and the index is tested on expiry because
    // another tab may be in front by then.
    TimEdit = new QTimer(this);
    TimEdit->setSingleShot(true);
    TimEdit->setInterval(100);
    connect(TimEdit, &QTimer::timeout, this, [this] {
        if (PC1->currentIndex() == TabGrunddaten)
            DBEdit1->setFocus();
    });
    // Rebuilding the MSR numbers is put off by half a second and runs under a wait cursor.
    // Starting the timer again while it runs restarts the delay, so several triggers in a row lead
    // to one rebuild. The flag is cleared afterwards, otherwise deactivated() would order the same
    // work again.
    TimLBenadr = new QTimer(this);
    TimLBenadr->setSingleShot(true);
    TimLBenadr->setInterval(500);
    connect(TimLBenadr, &QTimer::timeout, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DBArt->RefreshLBenadr();
        m_save->setMsrNeuBilden(false);
        QApplication::restoreOverrideCursor();
    });

    EdiDokFrm1->Init(!Schreibrecht);
    EdiDokFrm1->PForm = this;
    EdiTedFrm1->ReadOnly = !Schreibrecht;
    ArtLstFrm1->Typ = QStringLiteral("ARL");
    ArtLstFrm1->RW = Schreibrecht;
    ArtLstFrm1->Init();
    // Setting up the frame must not count as a user's change, because ArlPart::modified reads this
    // flag.
    ArtLstFrm1->Modify = false;
    // The window owns these parts, and m_save is given plain pointers to them, so they have to
    // live as long as it does. WatTab supplies its own part. A part added here also needs its line
    // in discardChanges.
    m_arlPart = std::make_unique<ArlPart>(ArtLstFrm1);
    m_dokPart = std::make_unique<DokPart>(EdiDokFrm1);
    m_tedPart = std::make_unique<TedPart>(EdiTedFrm1);
    ZaehlerTab->setReadOnly(!Schreibrecht);
    m_zaePart = std::make_unique<ZaePart>(ZaehlerTab);
    m_save = std::make_unique<EquipmentSave>(
        DM1->db(), DBArt->IBQAgr, &DBWat->IBQWat,
        QList<SavePart *>{m_arlPart.get(), m_dokPart.get(), m_tedPart.get(), m_zaePart.get(), WatTab->part()});
    // Must be loaded before AnsichtAnwenden, which takes the saved life record column widths from
    // it.
    m_treeSettings = AggrTreeSettings::load(ProfileFile(AggrTreeFile));
    AnsichtAnwenden();
    if (FmBldDlg) {
        QList<QIcon> icons;
        for (const QPixmap &image : FmBldDlg->IL1.images)
            icons << QIcon(image);
        TV1->setTypeIcons(icons);
    }

    // Runs before BaumLaden so that the tree is read with its root already in place.
    ensureRoot(DBArt->IBQAgr);
    fillLookups();

    const AggrTreeSettings &settings = m_treeSettings;
    LetzterKnoten = settings.letzterKnoten;
    // A remote request that came while no equipment window was open is served by this one.
    if (RemoteAgrId >= 0) {
        // Replaces the remembered node and consumes the request, so the first activation goes
        // there once and a later window does not repeat it.
        LetzterKnoten = RemoteAgrId;
        RemoteAgrId = -1;
    }
    TreeFaktor = settings.treeFaktor;
    setAnzeigeModus(int(settings.anzeigeModus));
    m_typeFilter = parseTypeFilter(ProfileFile(AggrFilFile).read());
    TV1->BaumLaden();
    {
        // Blocks only what PC1 itself emits, so the page still changes but tabGezeigt is not
        // called. The saved index is clamped: a stored 9 becomes TabDokumentation, a stored -1
        // becomes 0.
        const QSignalBlocker quiet(PC1);
        PC1->setCurrentIndex(std::clamp(settings.tab, 0, int(TabDokumentation)));
    }
    // Connected only now, so that filling the tree does not run knotenWechsel for items the user
    // never chose.
    connect(TV1, &QTreeWidget::currentItemChanged, this, &TAgrDatDlg::knotenWechsel);
    BtnRemote->setVisible(RemoteAktiv);
    BtnRemote->setEnabled(false);
    enableItemButtons();
}

// Defined here because the nested part classes are complete only in this file, and a unique_ptr
// needs the full type to delete its object.
TAgrDatDlg::~TAgrDatDlg() = default;

// Gives a null pointer for an index outside the list, because QList::value falls back to a default
// value.
QWidget *TAgrDatDlg::tabHost(Tab tab) const
{
    return m_tabs.value(tab);
}

void TAgrDatDlg::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("AdvToolBar1"));
    bar->setObjectName(QStringLiteral("AdvToolBar1"));
    bar->setMovable(false);
    // Switching editing on or off drops a pending cut, so a branch cut earlier cannot be pasted in
    // a later editing phase.
    BtnEdit = addToolButton(bar, "BtnEdit", "Freigabe Editieren Aggregatebaum", Command::Edit, [this] {
        AusschneidenAgrId = -1;
        editButtonsFollow();
    });
    BtnEdit->setCheckable(true);
    BtnEdit->setEnabled(Schreibrecht);
    ReadOnlyMode::writes(BtnEdit);
    BtnNeu = addToolButton(bar, "BtnNeu", "Aggregat einfügen", Command::New, [this] { BtnNeuClick(); });
    // Starts disabled, as the tree is not released for editing when the window opens.
    BtnNeu->setEnabled(false);
    buildEditCommands(bar);
    BtnDrucken = addToolButton(bar, "BtnDrucken", "Ausdruck von Listen", Command::Print, [this] { AgrDatenDruckenClick(); });
    BtnExport = addToolButton(bar, "BtnExport", "Exportieren von Aggregatedaten", Command::Export, [this] { AgrExportClick(); });
    BtnStammdaten = addToolButton(bar, "BtnStammdaten", "Exportieren Techdaten in Vorlagedatei", Command::Export,
                                  [this] { AgrExpVorlageClick(); });
    addToolButton(bar, "BtnHelp", "Hilfe zum Thema", Command::Help, [this] {
        PC1->setFocus();
        AktHelpContext = 2;
    });
    BtnUebernehmen = addToolButton(bar, "BtnUebernehmen", "Daten sichern", Command::Save, [this] { BtnUebernehmenClick(); });
    BtnSuchen = addToolButton(bar, "BtnSuchen", "Aggregat suchen", Command::Search, [this] { BtnSuchenClick(); });
    bar->addSeparator();
    // The position in these lists is the mode number: 0 text, 1 MSR number, 2 both. The view menu
    // and setAnzeigeModus use the same order, and setAnzeigeModus finds the buttons by these
    // object names.
    const QStringList modes{"Anzeige Aggregateklartext", "Anzeige MSR-Adresse", "Anzeige MSR-Adresse / Klartext"};
    const QStringList names{"BtnKlartext", "BtnMsrAdresse", "BtnKombiniert"};
    const QStringList labels{"Text", "MSR", "MSR / Text"};
    for (int mode = 0; mode < 3; ++mode) {
        QToolButton *b = addToolButton(bar, names[mode], modes[mode], Command::Info, [this, mode] { setAnzeigeModus(mode); });
        b->setText(labels[mode]);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setCheckable(true);
    }
    BtnFilter = addToolButton(bar, "BtnFilter", "Filter aktivieren", Command::Search, [this] {
        // The click has already flipped the button when this runs. If the save is refused, it is
        // flipped back so that it goes on showing the state of the tree, which has not been
        // reloaded.
        if (!Speichern(true)) {
            BtnFilter->setChecked(!BtnFilter->isChecked());
            return;
        }
        // A filtered tree is not edited: it does not show every item of a branch.
        const bool an = BtnFilter->isChecked();
        BtnEdit->setChecked(false);
        BtnEdit->setEnabled(!an && Schreibrecht);
        // A cut made in the unfiltered tree must not survive into the newly built one.
        AusschneidenAgrId = -1;
        editButtonsFollow();
        setWindowTitle(an ? QStringLiteral("Aggregatedaten bearbeiten Filter = aktiv") : QStringLiteral("Aggregatedaten bearbeiten"));
        BaumNeu();
    });
    BtnFilter->setCheckable(true);
    BtnFilter->setText(QStringLiteral("Filter"));
    BtnFilter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BtnAbbrechen = addToolButton(bar, "BtnAbbrechen", "Eingabe abbrechen", Command::Undo, [this] { BtnAbbrechenClick(); });
    addToolButton(bar, "BtnOptimal", "Spalten optimal einpassen", Command::FitContents, [this] { LebTab->SpaltenOptimal(); });
    // Passing no saved widths leaves only the ones from the view file, whereas AnsichtAnwenden
    // also hands over the user's own.
    addToolButton(bar, "BtnOriginalbreite", "Spalten in Originalbreite", Command::OriginalWidth, [this] {
        if (PC1->currentIndex() == TabLebenslauf)
            LebTab->SpaltenBreiten(AnsichtLaden(ProfileFile(AggrTabFile)), {});
    });
    // One button serves three grids, chosen by the visible tab. On the task tab it acts only while
    // the material page is in front; on the remaining tabs it does nothing.
    addToolButton(bar, "BtnGridSpalten", "Spalten optimal ausrichten", Command::FitWidth, [this] {
        if (PC1->currentIndex() == TabArtikel)
            ArtLstFrm1->SpaltenOptimieren();
        else if (PC1->currentIndex() == TabWartungen && WatTab->PC2->currentIndex() == TaskTab::PageMaterial)
            WatTab->ArtLstFrm2->SpaltenOptimieren();
        else if (PC1->currentIndex() == TabLebenslauf)
            LebTab->SpaltenAusrichten();
    });
    // The click handler is empty on purpose of the next connection: toggled carries the new state
    // and also fires when the button is checked from code.
    QToolButton *ballon = addToolButton(bar, "BtnBallon", "Zusatzinformationen bei den Icons im Lebenslauf darstellen",
                                        Command::Info, [] {});
    ballon->setCheckable(true);
    connect(ballon, &QToolButton::toggled, this, [this](bool on) { LebTab->setBallon(on); });
    addToolButton(bar, "BtnFilterZeigen", "Filtermaske einblenden", Command::FilterPanel, [this] { BtnFilterZeigenClick(); });
    addToolButton(bar, "BtnAnpassen", "Aktuelle Registeransicht anpassen", Command::Edit, [this] { BtnAnpassenClick(); });
    bar->addSeparator();
    BtnRemote = bar->addAction(commandIcon(Command::Search), QStringLiteral("Aggregat remote nachschlagen"), this,
                               &TAgrDatDlg::BtnRemoteClick);
    BtnRemote->setObjectName(QStringLiteral("BtnRemote"));
}

// Inserting before the extras menu puts file, edit, view and search to its left in the order of
// the calls, while the print menu is appended after it.
void TAgrDatDlg::buildMenus()
{
    QAction *extras = extrasMenu()->menuAction();
    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("Beenden"), this, &QWidget::close);
    menuBar()->insertMenu(extras, datei);
    menuBar()->insertMenu(extras, buildBearbeitenMenu());
    QMenu *anzeige = new QMenu(QStringLiteral("&Anzeige"), this);
    const QStringList modes{"Aggregatebezeichnung", "MSR-Nummer", "MSR-Nr. / Aggregatebezeichnung"};
    for (int mode = 0; mode < 3; ++mode) {
        QAction *a = anzeige->addAction(modes[mode], this, [this, mode] { setAnzeigeModus(mode); });
        // setAnzeigeModus looks these actions up as MnuAnzeige0 to MnuAnzeige2 to move the check
        // mark, so the names and the numbering belong together.
        a->setObjectName(QString("MnuAnzeige%1").arg(mode));
        a->setCheckable(true);
    }
    menuBar()->insertMenu(extras, anzeige);
    QMenu *suchen = new QMenu(QStringLiteral("&Suchen"), this);
    suchen->addAction(QStringLiteral("Aggregat suchen"), this, &TAgrDatDlg::BtnSuchenClick);
    menuBar()->insertMenu(extras, suchen);
    // Drops into the tree open their target whatever this says.
    QAction *zweigOeffnen = extrasMenu()->addAction(QStringLiteral("Zweig öffnen beim Verschieben"));
    zweigOeffnen->setObjectName(QStringLiteral("MnuZweigOeffnen"));
    zweigOeffnen->setCheckable(true);
    QMenu *drucken = menuBar()->addMenu(QStringLiteral("Drucken"));
    drucken->setObjectName(QStringLiteral("MnuDrucken"));
    drucken->addAction(QStringLiteral("Aggregatedaten drucken"), this, &TAgrDatDlg::AgrDatenDruckenClick);
    drucken->addAction(QStringLiteral("Aggregatezweig drucken"), this, &TAgrDatDlg::AgrZweigDruckenClick);
    drucken->addAction(QStringLiteral("Lebenslaufreport Drucken"), this, &TAgrDatDlg::LebenslaufreportClick);
    drucken->addAction(QStringLiteral("Revisionsbericht drucken"), this, &TAgrDatDlg::RevisionsberichtClick);
}

// Creates the controls first and binds them afterwards, because bind and writeControl recognise
// special fields by comparing with members such as DBEdit4. Controls without a bind call, the
// article link and the supplier, are read-only and filled by their own methods.
QWidget *TAgrDatDlg::buildGrunddaten()
{
    auto *page = new QWidget;
    auto *columns = new QHBoxLayout(page);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    CB10 = lookupBox("CB10");
    Btn12 = fieldButton("Btn12", "Definitionen bearbeiten");
    ED1 = lineEdit("ED1");
    DBEdit1 = lineEdit("DBEdit1");
    BtnBenAdr = fieldButton("BtnBenAdr", "Voreinstellung übernehmen");
    EdArtLink = lineEdit("EdArtLink");
    EdArtLink->setReadOnly(true);
    BtnArtLink = fieldButton("BtnArtLink", "Artikellink definieren / nachschlagen");
    DBEdit5 = lineEdit("DBEdit5");
    EdLieferant = lineEdit("EdLieferant");
    EdLieferant->setReadOnly(true);
    BtnAggrLieferant = fieldButton("BtnAggrLieferant", "Lieferant auswählen");
    DBMemo1 = new QPlainTextEdit;
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    left->addRow(QStringLiteral("Aggr.-Typ :"), withButton(CB10, Btn12));
    left->addRow(QStringLiteral("Bezeichnung :"), ED1);
    left->addRow(QStringLiteral("MSR-Nummer:"), withButton(DBEdit1, BtnBenAdr));
    left->addRow(QStringLiteral("Artikellink:"), withButton(EdArtLink, BtnArtLink));
    left->addRow(QStringLiteral("Bestell-Nr.:"), DBEdit5);
    left->addRow(QStringLiteral("Lieferant:"), withButton(EdLieferant, BtnAggrLieferant));
    left->addRow(QStringLiteral("Bemerkung :"), DBMemo1);

    CB11 = lookupBox("CB11");
    CB12 = lookupBox("CB12");
    DBLookupComboBox1 = lookupBox("DBLookupComboBox1");
    DBEdit2 = lineEdit("DBEdit2");
    // Ten characters are exactly the length of TT.MM.JJJJ, the form shown as placeholder.
    DBEdit4 = lineEdit("DBEdit4", 10);
    DBEdit4->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    BtnIBSDatum = fieldButton("BtnIBSDatum", "Aktuelles Datum eintragen");
    DBEDIT7 = lineEdit("DBEDIT7");
    CB13 = lookupBox("CB13");
    DBAdvEdit2 = lineEdit("DBAdvEdit2");
    BtnPreis = fieldButton("BtnPreis", "Aktueller Preis laden");
    for (QToolButton *writing : {BtnBenAdr, BtnArtLink, BtnAggrLieferant, BtnIBSDatum, BtnPreis})
        ReadOnlyMode::writes(writing);
    // Stays off until enableItemButtons finds an item with an article link, the source of a
    // current price.
    BtnPreis->setEnabled(false);
    right->addRow(QStringLiteral("Aggr.-Priorität :"), CB11);
    right->addRow(QStringLiteral("Aggr.-Zustand :"), CB12);
    right->addRow(QStringLiteral("Zuständig. Abt.:"), DBLookupComboBox1);
    right->addRow(QStringLiteral("Masch. Nr. :"), DBEdit2);
    right->addRow(QStringLiteral("IBS Datum :"), withButton(DBEdit4, BtnIBSDatum));
    auto *dauer = new QWidget;
    auto *dauerLayout = new QHBoxLayout(dauer);
    dauerLayout->setContentsMargins(0, 0, 0, 0);
    dauerLayout->addWidget(DBEDIT7, 1);
    dauerLayout->addWidget(new QLabel(QStringLiteral("Jahre")));
    right->addRow(QStringLiteral("Lebensdauer :"), dauer);
    right->addRow(QStringLiteral("Kostenstelle :"), CB13);
    right->addRow(QStringLiteral("Beschaff.Preis :"), withButton(DBAdvEdit2, BtnPreis));

    // Each call ties a control to one column of the item. The list built this way drives
    // showItemValues and fillLookups, so a new field needs only its control and one line here
    // unless its value needs special conversion.
    bind(CB10, "Agr_AtpId");
    bind(ED1, "Agr_Bezeichnung");
    bind(DBEdit1, "Agr_BenAdr");
    bind(DBEdit5, "Agr_BstNummer");
    bind(DBMemo1, "Agr_Info");
    bind(CB11, "Agr_PriId");
    bind(CB12, "Agr_ZstId");
    bind(DBLookupComboBox1, "Agr_GrpId");
    bind(DBEdit2, "Agr_MaschNr");
    bind(DBEdit4, "Agr_IBSDatum");
    bind(DBEDIT7, "Agr_LDauer");
    bind(CB13, "Agr_KstId");
    bind(DBAdvEdit2, "Agr_Preis");
    // Both number columns must have an entry in ValueRanges, because the result is dereferenced
    // directly.
    NumberInput::attach(DBEDIT7, *ValueRanges::ofColumn(QStringLiteral("Agr_LDauer")));
    // The price stands behind the currency, inside the field.
    NumberInput::attach(DBAdvEdit2, *ValueRanges::ofColumn(QStringLiteral("Agr_Preis")))->setPrefix(preisPrefix());
    connect(BtnBenAdr, &QToolButton::clicked, this, &TAgrDatDlg::BtnBenAdrClick);
    connect(BtnAggrLieferant, &QToolButton::clicked, this, &TAgrDatDlg::BtnAggrLieferantClick);
    connect(Btn12, &QToolButton::clicked, this, &TAgrDatDlg::Btn12Click);
    connect(BtnIBSDatum, &QToolButton::clicked, this, &TAgrDatDlg::BtnIBSDatumClick);
    // The technical data depend on the type, so a new type makes that tab load again when it is
    // next shown. This is connected after bind, and Qt calls slots in order of connection, so the
    // new type is already in the dataset.
    connect(CB10, &QComboBox::activated, this, [this] { TechDatenFuer = QStringLiteral("-1"); });
    connect(BtnPreis, &QToolButton::clicked, this, &TAgrDatDlg::BtnPreisClick);
    connect(BtnArtLink, &QToolButton::clicked, this, &TAgrDatDlg::BtnArtLinkClick);
    buildRemoveMenus();
    return page;
}

// Registers the control and connects the signal that tells of user input. Line edits and boxes
// have signals that stay silent when code sets them (textEdited, activated). QPlainTextEdit offers
// only textChanged, which also fires on setPlainText, and that is what the m_loading test in the
// handler is for.
void TAgrDatDlg::bind(QWidget *control, const QString &column)
{
    const Binding b{control, column};
    m_bindings << b;
    // Captures the binding by value, since b is a local and the handler outlives this call.
    // Without an item or without write permission nothing reaches the dataset.
    const auto changed = [this, b] {
        if (!m_loading && Schreibrecht && AktAgrId != QLatin1String("-1"))
            writeControl(b);
    };
    if (auto *e = qobject_cast<QLineEdit *>(control); e == DBEdit4) {
        // A date is read whole when it is left or the item saved.
        DateInput::attach(e, false, [e, changed](std::optional<QDateTime>) {
            // Qt sets this mark when the user types and clears it on setText, so leaving a date
            // untouched does not turn the item into a changed one.
            if (e->isModified())
                changed();
        });
    } else if (e) {
        limitToColumn(e, DBArt->IBQAgr, column);
        connect(e, &QLineEdit::textEdited, this, changed);
    }
    else if (auto *m = qobject_cast<QPlainTextEdit *>(control))
        connect(m, &QPlainTextEdit::textChanged, this, changed);
    else if (auto *c = qobject_cast<QComboBox *>(control))
        connect(c, &QComboBox::activated, this, changed);
}

// Converts the control's content to the column's type and puts it into the cached row; the
// database is not touched before Speichern. An emptied date or number is stored as null, not as 0
// or an empty text.
void TAgrDatDlg::writeControl(const Binding &b)
{
    CachedDataset &agr = DBArt->IBQAgr;
    QVariant value;
    if (auto *c = qobject_cast<QComboBox *>(b.control)) {
        value = c->currentData();
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(b.control)) {
        value = m->toPlainText();
    } else if (auto *e = qobject_cast<QLineEdit *>(b.control)) {
        const QString text = e->text().trimmed();
        if (b.control == DBEdit4) {
            const std::optional<QDate> date = DateText::readDate(text);
            // An unreadable date leaves the cached value as it was. An empty field passes this
            // test and falls through to the null below.
            if (!text.isEmpty() && !date)
                return;
            value = date ? QVariant(QDateTime(*date, QTime(0, 0))) : QVariant();
        } else if (b.control == DBEDIT7 || b.control == DBAdvEdit2) {
            const std::optional<double> number = NumberInput::of(e)->read().wert;
            value = number ? QVariant(*number) : QVariant();
        } else {
            // Other texts are stored as typed, blanks included; the trimmed copy serves only the
            // date check.
            value = e->text();
        }
    }
    agr.setValue(b.column, value);
    // The title is built from the dataset, so it can be refreshed only after setValue.
    if (b.control == DBEdit1 || b.control == ED1)
        TitelZeigen();
}

// Fills the five boxes of the base data page, storing the row's id as data beside the caption. It
// runs at construction and again in activated() when definitions have changed.
void TAgrDatDlg::fillLookups()
{
    fillBox(CB10, DBDef->IBQAtp, "Atp_Id", [](int r) { return DBDef->IBQAtp.value(r, "Atp_Bezeichnung").toString(); });
    fillBox(CB11, DBDef->IBQPri, "Pri_Id", [](int r) { return DBDef->IBQPri.display(r); });
    fillBox(CB12, DBDef->IBQZst, "Zst_Id", [](int r) { return DBDef->IBQZst.display(r); });
    fillBox(DBLookupComboBox1, DBMab->IBQAGrp, "Grp_Id", [](int r) { return DBMab->IBQAGrp.value(r, "Grp_Name").toString(); });
    fillBox(CB13, DBMab->IBQKst, "Kst_Id", [](int r) { return DBMab->IBQKst.display(r); });
    // A refilled box has lost its entry: the item's own choice stands in it again.
    m_loading = true;
    for (const Binding &b : m_bindings)
        if (auto *box = qobject_cast<QComboBox *>(b.control)) {
            const QVariant v = AktAgrId == QLatin1String("-1") ? QVariant() : DBArt->IBQAgr.value(b.column);
            // findData returns -1 for an id that is no longer in the list, and max(0, -1) selects
            // entry 0, the same entry a null column gets. This changes only the display; the id in
            // the dataset stays.
            box->setCurrentIndex(std::max(0, isNullValue(v) ? 0 : box->findData(v.toInt())));
        }
    m_loading = false;
}

// A null column reads as 0, which is why callers treat values of 0 and below as no link, no parent
// or no type.
int TAgrDatDlg::agrValue(const QString &column) const
{
    return DBArt->IBQAgr.value(column).toInt();
}

QString TAgrDatDlg::bezeichnung() const
{
    return DBArt->IBQAgr.value(QStringLiteral("Agr_Bezeichnung")).toString();
}

// Copies the cached row into the controls. m_loading must be set meanwhile, because filling the
// memo emits textChanged and would otherwise write the loaded text back as if the user had typed
// it.
void TAgrDatDlg::showItemValues()
{
    m_loading = true;
    const CachedDataset &agr = DBArt->IBQAgr;
    for (const Binding &b : m_bindings) {
        const QVariant v = agr.value(b.column);
        if (auto *c = qobject_cast<QComboBox *>(b.control)) {
            c->setCurrentIndex(std::max(0, isNullValue(v) ? 0 : c->findData(v.toInt())));
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(b.control)) {
            m->setPlainText(v.toString());
        } else if (auto *e = qobject_cast<QLineEdit *>(b.control)) {
            // The special fields mirror writeControl: the date goes through DateInput, the two
            // numbers through formatZahl. The price keeps its currency prefix even when the value
            // is null, as its NumberInput was set up with the same prefix.
            if (b.control == DBEdit4)
                DateInput::show(e, v);
            else if (b.control == DBEDIT7)
                e->setText(isNullValue(v) ? QString() : formatZahl(v.toDouble()));
            else if (b.control == DBAdvEdit2)
                e->setText(preisPrefix() + (isNullValue(v) ? QString() : formatZahl(v.toDouble())));
            else
                e->setText(v.toString());
        }
    }
    m_loading = false;
}

// Reads the cached row rather than the database, so the title follows the user's typing before
// anything is saved.
void TAgrDatDlg::TitelZeigen()
{
    const CachedDataset &agr = DBArt->IBQAgr;
    TitelRechts->setText(agr.value("Agr_Bezeichnung").toString() + "   " + agr.value("Agr_BenAdr").toString());
}

// First puts the fields into the state for an unlinked item, then changes them only if the article
// is found. Each early return therefore leaves order number and type open for editing, as far as
// the user may write.
void TAgrDatDlg::ArtLinkAnzeigen()
{
    const int artId = agrValue("Agr_ArtId");
    EdArtLink->setText(KeinLink);
    EdArtLink->setToolTip(QString());
    DBEdit5->setReadOnly(!Schreibrecht);
    CB10->setEnabled(Schreibrecht);
    Btn12->setEnabled(Schreibrecht);
    if (AktAgrId == QLatin1String("-1") || artId <= 0)
        return;
    const auto art = DM1->db().row("select Art_Bezeichnung, Art_TechBez, Art_BstNummer, Art_AtpId, Art_KonId "
                                   "from ArtDaten where Art_Id = ?",
                                   {artId});
    if (!art)
        return;
    // A linked item shows the article's order number and type.
    m_loading = true;
    EdArtLink->setText(art->value("Art_Bezeichnung").toString() + "  // " + art->value("Art_TechBez").toString());
    // Only the display changes. setText and setCurrentIndex emit neither textEdited nor activated,
    // so the item's own order number and type stay in the dataset beside the article's values
    // shown here.
    DBEdit5->setText(art->value("Art_BstNummer").toString());
    DBEdit5->setReadOnly(true);
    CB10->setCurrentIndex(std::max(0, CB10->findData(art->value("Art_AtpId").toInt())));
    CB10->setEnabled(false);
    Btn12->setEnabled(false);
    m_loading = false;
    const int konId = art->value("Art_KonId").toInt();
    // The tooltip adds the supplier's name as a third line and stays empty when the article has no
    // supplier or the contact is not found.
    if (konId > 0)
        if (const QVariant firma = DM1->db().value("select Kon_Firma from KonDaten where Kon_Id = ?", {konId}); firma.isValid())
            EdArtLink->setToolTip(art->value("Art_Bezeichnung").toString() + "\n" + art->value("Art_TechBez").toString()
                                  + "\n" + firma.toString());
}

void TAgrDatDlg::LieferantAnzeigen()
{
    const QVariant konId = DBArt->IBQAgr.value("Agr_KonId");
    EdLieferant->setText(isNullValue(konId) ? QString() : DBKon->LieferantenText(konId.toInt()).text);
}

// Has to run again after anything that changes the item, its MSR number or its article link, since
// it reads the cached row just once per call.
void TAgrDatDlg::enableItemButtons()
{
    const bool item = AktAgrId != QLatin1String("-1");
    // A number is suggested only where none is entered yet, and only below a real parent, because
    // BtnBenAdrClick derives it from the parent's id.
    BtnBenAdr->setEnabled(item && Schreibrecht && DBArt->IBQAgr.value("Agr_BenAdr").toString().isEmpty()
                          && agrValue("Agr_ParentId") >= 1);
    BtnPreis->setEnabled(item && Schreibrecht && !isNullValue(DBArt->IBQAgr.value("Agr_ArtId")));
    BtnAggrLieferant->setEnabled(item && Schreibrecht);
    BtnIBSDatum->setEnabled(item && Schreibrecht);
}

void TAgrDatDlg::knotenWechsel(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (m_quiet)
        return;
    // The item being left is saved first; while that fails, the selection stays on it.
    if (previous && previous != current && !Speichern(true)) {
        // Setting the selection back emits currentItemChanged again; m_quiet stops that call from
        // saving or loading a second time.
        m_quiet = true;
        TV1->setCurrentItem(previous);
        m_quiet = false;
        return;
    }
    // Before the first activation a selection is only noted by the tree; activated() decides which
    // item is opened.
    if (!ErsteAktivierung)
        auswahlGeaendert();
}

// Makes the tree's current node the window's item. BtnAbbrechenClick and GeheZu call it directly
// as well, to reload even when no selection signal arrives.
void TAgrDatDlg::auswahlGeaendert()
{
    QTreeWidgetItem *node = TV1->currentItem();
    const int id = node ? EquipmentTree::idOf(node) : -1;
    // Node 7 gives "7" and a node with id 0 gives "0"; without a node, id is -1 and the result is
    // "-1", the mark for no item used throughout the window.
    AktAgrId = id > 0 || (node && id == 0) ? QString::number(id) : QStringLiteral("-1");
    // The placeholder is tested first, so it is never looked up in the database. An item that
    // cannot be opened is treated like no item.
    if (id == EquipmentTree::PlaceholderId || !DBArt->openItem(id))
        AktAgrId = QStringLiteral("-1");
    // Every tab now counts as not loaded for the new item. Only the visible one is filled below,
    // the others when tabGezeigt is called for them.
    GrunddatenFuer = TechDatenFuer = ZaehlerFuer = LebenslaufFuer = QStringLiteral("-1");
    StuecklisteGeladen = DokumenteGeladen = false;
    TitelZeigen();
    enableItemButtons();
    tabGezeigt(PC1->currentIndex());
    editButtonsFollow();
}

// Loads a tab on demand. A marker holding an item id, or a flag for parts and documents, prevents
// a second load that would overwrite input not yet saved; setting a marker back to "-1" elsewhere
// is how a reload is ordered.
void TAgrDatDlg::tabGezeigt(int index)
{
    if (ErsteAktivierung)
        return;
    switch (index) {
    case TabGrunddaten:
        if (GrunddatenFuer != AktAgrId) {
            showItemValues();
            ArtLinkAnzeigen();
            LieferantAnzeigen();
            GrunddatenFuer = AktAgrId;
        }
        break;
    case TabTechDaten:
        if (TechDatenFuer != AktAgrId) {
            TechDatenLaden();
            TechDatenFuer = AktAgrId;
        }
        break;
    case TabArtikel:
        if (!StuecklisteGeladen) {
            ArtLstFrm1->LadeDaten(AktAgrId.toInt());
            StuecklisteGeladen = true;
        }
        break;
    case TabZaehler:
        if (ZaehlerFuer != AktAgrId) {
            ZaehlerTab->setItem(AktAgrId.toInt());
            ZaehlerFuer = AktAgrId;
        }
        break;
    case TabWartungen:
        // The task page shows the counter's current value.
        if (ZaehlerFuer != AktAgrId) {
            ZaehlerTab->setItem(AktAgrId.toInt());
            ZaehlerFuer = AktAgrId;
        }
        // Called on each showing, without a marker, so changes made to the tasks meanwhile appear
        // when the user returns to the tab.
        WatTab->setItem(AktAgrId.toInt());
        WatTab->SgWat->setFocus();
        break;
    case TabLebenslauf:
        LebenslaufLaden(false);
        break;
    case TabDokumentation:
        if (!DokumenteGeladen) {
            const int agrId = AktAgrId.toInt();
            // Without a positive item id both arguments become 0, so the article of a previously
            // opened row is not used.
            EdiDokFrm1->LadeDaten(agrId > 0 ? agrId : 0, agrId > 0 ? agrValue("Agr_ArtId") : 0);
            DokumenteGeladen = true;
        }
        break;
    default:
        break;
    }
}

// The type of a linked article takes precedence over the item's own. With Agr_AtpId 4 and an
// article whose Art_AtpId is 9, the frame is loaded for type 9. If the article is not found, the
// empty value converts to 0.
void TAgrDatDlg::TechDatenLaden()
{
    const int agrId = AktAgrId.toInt();
    const int artId = agrId > 0 ? agrValue("Agr_ArtId") : 0;
    int atpId = agrId > 0 ? agrValue("Agr_AtpId") : 0;
    if (artId > 0)
        atpId = DM1->db().value("select Art_AtpId from ArtDaten where Art_Id = ?", {artId}).toInt();
    EdiTedFrm1->LadeDaten(agrId > 0 ? agrId : 0, artId, atpId);
}

// Applies the view file to the tabs and the life record. The loop uses one number both for the
// view's setting and for PC1, so the two must count the tabs in the same order.
void TAgrDatDlg::AnsichtAnwenden()
{
    const Registeransicht ansicht = AnsichtLaden(ProfileFile(AggrTabFile));
    for (int tab = 0; tab < Registeransicht::TabCount; ++tab)
        PC1->setTabVisible(tab, ansicht.tabVisible(tab));
    LebTab->setFeedbackText(ansicht.feedbackText());
    LebTab->setMehrzeilig(ansicht.wordWrap());
    LebTab->setGridLines(ansicht.horizontalLines(), ansicht.verticalLines());
    // Hands over the widths read when the window opened; widths dragged since then are picked up
    // only by saveProfiles.
    LebTab->SpaltenBreiten(ansicht, m_treeSettings.lebColumnWidths);
}

void TAgrDatDlg::BtnAnpassenClick()
{
    TAgrTabDlg dialog(ProfileFile(AggrTabFile), this);
    if (dialog.exec() == QDialog::Accepted)
        AnsichtAnwenden();
}

void TAgrDatDlg::BtnSuchenClick()
{
    // Saving comes before the search, so the dialog finds the values just entered and a refused
    // save keeps the user on the item.
    if (!Speichern(true))
        return;
    LangeMsrJetzt();
    TAgrAusDlg dialog(DM1->db(), -1, ProfileFile(AgrAusFilFile), this);
    centreInWorkArea(&dialog, 2);
    // An accepted dialog can still report 0, which means there is no item to go to.
    if (dialog.exec() == QDialog::Accepted && dialog.AgrId() != 0)
        GeheZu(dialog.AgrId());
}

// MsrEindeutig and LangeMsr are read anew in activated(), so the settings are collected for each
// save instead of being kept by m_save.
SaveSettings TAgrDatDlg::saveSettings() const
{
    return {MsrEindeutig, LangeMsr, MsrAusBaum, AutoSichern};
}

// Returns true when the caller may go on: saved, discarded, nothing to save, or no write
// permission at all. False means the user must stay on the item. Fragen is passed on to decide
// whether the user is asked.
bool TAgrDatDlg::Speichern(bool Fragen)
{
    if (!Schreibrecht)
        return true;
    // Number fields still being edited are taken over first, since a value not yet in the dataset
    // would be missing from the save. An entry that cannot be accepted stops it here.
    if (!NumberInput::commitEdited(this))
        return false;
    // Both flags are taken before the save, while the dataset still holds the new values as
    // modifications. Afterwards they decide whether the tree node needs a new caption or icon.
    const bool captionChanged = DBArt->IBQAgr.isModified("Agr_Bezeichnung") || DBArt->IBQAgr.isModified("Agr_BenAdr");
    const bool typeChanged = DBArt->IBQAgr.isModified("Agr_AtpId");
    const EquipmentSave::Outcome outcome = m_save->Speichern(Fragen, saveSettings(), this);
    switch (outcome) {
    case EquipmentSave::Outcome::DuplicateMsr:
        TimEdit->start();
        return false;
    case EquipmentSave::Outcome::Failed:
        return false;
    case EquipmentSave::Outcome::Saved:
        // Stamps this module's data as changed. The index is in range, because Schreibrecht is
        // true only for a module from 1 to ModuleCount.
        MenTab[EigenesModul].DlgCDat = Clock::now();
        if (captionChanged || typeChanged)
            KnotenNachSpeichern();
        return true;
    case EquipmentSave::Outcome::Discarded:
        // The fields still show the rejected input, so the base data page is marked for loading
        // again.
        GrunddatenFuer = QStringLiteral("-1");
        return true;
    case EquipmentSave::Outcome::NothingToSave:
        return true;
    }
    return true;
}

// Updates the single node in place instead of reloading the tree, which keeps the open branches
// and the selection. A node that the tree has not loaded needs no update.
void TAgrDatDlg::KnotenNachSpeichern()
{
    QTreeWidgetItem *node = TV1->findNode(AktAgrId.toInt());
    if (!node)
        return;
    const CachedDataset &agr = DBArt->IBQAgr;
    TV1->KnotenAktualisieren(node, agr.value("Agr_BenAdr").toString(), agr.value("Agr_Bezeichnung").toString());
    const QVariant atpId = agr.value("Agr_AtpId");
    // Icon 0 remains when the item has no type or its type is not in the list.
    int icon = 0;
    for (int r = 0; r < DBDef->IBQAtp.rowCount(); ++r)
        if (!isNullValue(atpId) && DBDef->IBQAtp.value(r, "Atp_Id").toInt() == atpId.toInt())
            icon = DBDef->IBQAtp.value(r, "Atp_Icon").toInt();
    TV1->setNodeIcon(node, icon);
}

bool TAgrDatDlg::hasUnsavedChanges() const
{
    return m_save->hasChanges();
}

// Tells whether the MSR number would be refused, so the user is not asked about saving something
// that cannot be saved. As in Speichern, the timer then leads the cursor to that field.
bool TAgrDatDlg::refusedBeforeAsking()
{
    if (!Schreibrecht || !m_save->msrRefused(saveSettings(), this))
        return false;
    TimEdit->start();
    return true;
}

// Covers both datasets and each part given to m_save. It does not reload the controls; a caller
// that keeps the window open has to do that, as BtnAbbrechenClick does through auswahlGeaendert.
void TAgrDatDlg::discardChanges()
{
    DBArt->IBQAgr.cancel();
    DBWat->IBQWat.cancel();
    m_arlPart->discard();
    m_dokPart->discard();
    m_tedPart->discard();
    m_zaePart->discard();
    WatTab->part()->discard();
}

void TAgrDatDlg::FormCloseQuery(bool &canClose)
{
    // Moving the focus makes the field being edited lose it, and a date is taken over only when
    // its field is left.
    if (!TV1->hasFocus())
        TV1->setFocus();
    canClose = isReadOnly() || Speichern(true);
    // The user's view is kept whatever the answer.
    saveProfiles();
    m_zweigkopie.clear();
    LangeMsrJetzt();
}

// Starts from the settings as loaded, so values not set below are written back unchanged.
void TAgrDatDlg::saveProfiles()
{
    AggrTreeSettings settings = m_treeSettings;
    settings.lebColumnWidths = LebTab->SpaltenBreiten();
    QTreeWidgetItem *node = TV1->currentItem();
    // Without a current node -1 is stored, and activated() then falls back to the first top-level
    // node, as it accepts only ids above 0.
    settings.letzterKnoten = node ? EquipmentTree::idOf(node) : -1;
    settings.anzeigeModus = TV1->anzeigeModus();
    settings.tab = PC1->currentIndex();
    settings.treeFaktor = TreeFaktor;
    settings.save(ProfileFile(AggrTreeFile));
    ProfileFile(AggrFilFile).write(typeFilterLines(m_typeFilter));
}

// Brings the window up to date each time it comes to the front. Later activations reload only what
// other windows have changed; the first one skips that and just chooses the node to open.
void TAgrDatDlg::activated()
{
    MsrEindeutig = DM1->sysWert(102) == QLatin1String("1");
    LangeMsr = DM1->sysWert(103) == QLatin1String("1");
    // The first activation after long MSR numbers were switched on builds them all.
    if (LangeMsr
        && DM1->db().exec("update SysDaten set Sys_ParBezeichnung = ? where Sys_Id = ? and Sys_ParBezeichnung is null",
                          {QLocale().toString(Clock::today(), QLocale::ShortFormat), 103})
               > 0)
        TimLBenadr->start();

    if (!ErsteAktivierung) {
        // Both answers are fetched once and kept, because several of the steps below depend on
        // them.
        const bool definitionen = dataChangedSince(27);
        const bool artikel = dataChangedSince(12);
        // The dataset is shared, so another window may have opened a different item in it. The
        // following steps read from it and need this window's item back.
        if (AktAgrId != QLatin1String("-1") && DBArt->IBQAgr.value("Agr_Id").toString() != AktAgrId)
            DBArt->openItem(AktAgrId.toInt());
        if (definitionen) {
            // A list with pending changes is left alone, since refreshing it would throw them
            // away. The boxes are refilled afterwards from whatever the lists then hold.
            for (CachedDataset *list : {&DBDef->IBQPri, &DBDef->IBQZst, &DBMab->IBQKst})
                if (!list->hasPendingChanges())
                    list->refresh();
            fillLookups();
            TV1->IconsLaden(-1);
        }
        if (AgrWatNeuLaden) {
            // A hidden task tab reads the tasks afresh when it is shown.
            if (PC1->currentIndex() == TabWartungen)
                WatTab->WartungenNeuLaden();
            LebenslaufFuer = QStringLiteral("-1");
            if (PC1->currentIndex() == TabLebenslauf)
                LebenslaufLaden(true);
        }
        if (dataChangedSince(7))
            LieferantAnzeigen();
        if (artikel)
            ArtLstFrm1->DatenRefresh();
        ArtLinkAnzeigen();
        // Reloads the technical data if they are visible or already loaded for this item, and only
        // after a change to articles or definitions. Otherwise the tab loads them itself when
        // shown.
        if ((PC1->currentIndex() == TabTechDaten || TechDatenFuer == AktAgrId) && (artikel || definitionen)
            && AktAgrId != QLatin1String("-1")) {
            const int atpId = agrValue("Agr_AtpId");
            // Loading again would overwrite unsaved technical data, so the user may save them
            // first. The question is the last condition and appears only for an item without an
            // article, with open changes, whose type passes the AtpMod test.
            if (agrValue("Agr_ArtId") <= 0 && EdiTedFrm1->TedModi() && atpId > 0 && EdiTedFrm1->AtpMod(atpId)
                && TDM1::MessageDlgPro(MessArtText(1), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, this)
                       == MsgButton::Yes)
                Speichern(false);
            TechDatenLaden();
            TechDatenFuer = AktAgrId;
        }
        // Documents can come from the linked article, so they are loaded again while visible. If
        // hidden, they are loaded here only when that has not yet happened for this item.
        if ((PC1->currentIndex() == TabDokumentation || !DokumenteGeladen) && agrValue("Agr_ArtId") > 0
            && AktAgrId != QLatin1String("-1")) {
            EdiDokFrm1->LadeDaten(AktAgrId.toInt(), agrValue("Agr_ArtId"));
            DokumenteGeladen = true;
        }
        // Counter values count as outdated after each activation; a hidden tab fetches them when
        // it is shown.
        ZaehlerFuer = QStringLiteral("-1");
        if (PC1->currentIndex() == TabZaehler)
            tabGezeigt(TabZaehler);
    }
    AgrWatNeuLaden = false;

    // A requested item comes before the remembered node, and that before the first top-level node.
    // The task tab is chosen only after GeheZu, so it is filled for the new item.
    if (GotoAgrId > 0) {
        GeheZu(GotoAgrId);
        if (GotoWatId > 0)
            PC1->setCurrentIndex(TabWartungen);
    } else if (ErsteAktivierung && LetzterKnoten > 0) {
        GeheZu(LetzterKnoten);
    } else if (ErsteAktivierung && TV1->topLevelItemCount() > 0) {
        // Has to be cleared before auswahlGeaendert, because tabGezeigt returns at once while it
        // is set. The selection is made quietly so that the item is loaded only once.
        ErsteAktivierung = false;
        m_quiet = true;
        TV1->setCurrentItem(TV1->topLevelItem(0));
        m_quiet = false;
        auswahlGeaendert();
    }
    // Consumed here, otherwise each further activation would jump back to the same item.
    GotoAgrId = GotoWatId = -1;
    BaumTitelZeigen();
    // Needed for the case in which none of the branches above ran, such as an empty tree without a
    // request.
    ErsteAktivierung = false;
}

// Passes the connection settings rather than the open connection, and the counting function works
// on the Db it is given. It captures nothing of the window, so it does not depend on the window's
// state.
void TAgrDatDlg::BaumTitelZeigen()
{
    m_anzahl.start(DM1->db().settings(), [](Db &db) { return TreeData(db).itemCount(); });
}

void TAgrDatDlg::BaumTitelZeigen(int anzahl)
{
    PTreeTitel->setText(EquipmentTree::BaumTitel(anzahl));
}

// Selects quietly, because knotenWechsel would otherwise save and load a second time. Clearing
// ErsteAktivierung before auswahlGeaendert lets the visible tab fill even when this is called from
// the first activation.
void TAgrDatDlg::GeheZu(int agrId)
{
    if (!Speichern(true))
        return;
    m_quiet = true;
    TV1->GeheZu(agrId);
    m_quiet = false;
    ErsteAktivierung = false;
    auswahlGeaendert();
}

// Leaving the window saves without asking. If that save left MSR numbers to be rebuilt, the timer
// does it shortly afterwards, so the switch to the other window is not held up.
void TAgrDatDlg::deactivated()
{
    Speichern(false);
    if (m_save->msrNeuBilden())
        TimLBenadr->start();
}

// Keeps tree, tool bar and menu in the same mode, whichever of them was used. Clicking the mode
// already active unchecks its button in Qt, and setChecked here puts the mark back. Buttons or
// actions not found are skipped.
void TAgrDatDlg::setAnzeigeModus(int mode)
{
    TV1->setAnzeigeModus(anzeigeModusFromInt(mode));
    for (int m = 0; m < 3; ++m) {
        if (auto *b = findChild<QToolButton *>(QStringList{"BtnKlartext", "BtnMsrAdresse", "BtnKombiniert"}[m]))
            b->setChecked(m == mode);
        if (auto *a = findChild<QAction *>(QString("MnuAnzeige%1").arg(m)))
            a->setChecked(m == mode);
    }
}

void TAgrDatDlg::BtnNeuClick()
{
    AusschneidenAgrId = -1;
    Speichern(true);
    QTreeWidgetItem *node = TV1->currentItem();
    if (!node) {
        TDM1::MessageDlgPro(MessArtText(110), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    const int parentId = EquipmentTree::idOf(node);
    // Only a node with a positive id can be a parent; a root with id 0 or a placeholder cannot.
    if (parentId <= 0 || !Schreibrecht)
        return;
    // Loading the parent's children first keeps the new node from being read a second time.
    if (!node->isExpanded() && node->childCount() > 0)
        node->setExpanded(true);
    // An id still 0 after a write that succeeded means the parent no longer exists, which is
    // reported separately from a database error.
    int agrId = 0;
    if (!reportedWrite(this, [&] { agrId = TreeEditing(DM1->db()).neuesAggregat(parentId); }))
        return;
    if (agrId == 0) {
        TDM1::MessageDlgPro(withReason(MessAlgText(3), verschiebenAbgelehnt(MoveResult::Missing)), MsgType::Error,
                            MsgButton::Ok, this);
        return;
    }
    // Opened before the node is made, because the node's caption is read from the row just
    // inserted.
    DBArt->openItem(agrId);
    TreeItem item;
    item.id = agrId;
    item.parentId = parentId;
    item.bezeichnung = DBArt->IBQAgr.value("Agr_Bezeichnung").toString();
    QTreeWidgetItem *child = TV1->addChildNode(node, item);
    node->setExpanded(true);
    // Runs knotenWechsel, which saves the item being left and then loads the new one. The name
    // field gets the focus at the end so that the user can type the name at once.
    TV1->setCurrentItem(child);
    enableItemButtons();
    BaumTitelZeigen();
    PC1->setCurrentIndex(TabGrunddaten);
    ED1->setFocus();
}

// Takes a suggested number derived from the parent. Without a suggestion the field stays as it is.
void TAgrDatDlg::BtnBenAdrClick()
{
    DBEdit1->setFocus();
    if (const int parentId = agrValue("Agr_ParentId"); parentId > 0)
        if (const std::optional<QString> msr = msrVoreinstellung(DM1->db(), parentId)) {
            // The dataset is set directly, because text put in by code does not emit textEdited
            // and would not reach it through bind.
            DBArt->IBQAgr.setValue("Agr_BenAdr", *msr);
            const QSignalBlocker quiet(DBEdit1);
            DBEdit1->setText(*msr);
        }
    // The number is no longer empty, so the button switches itself off. The cursor then goes to
    // the end without selecting anything, ready for the user to extend the number.
    enableItemButtons();
    DBEdit1->end(false);
}

void TAgrDatDlg::BtnAggrLieferantClick()
{
    PC1->setCurrentIndex(TabGrunddaten);
    const QVariant konId = DBArt->IBQAgr.value("Agr_KonId");
    // An item without a supplier opens the dialog with 0. Any result other than Gewaehlt leaves
    // the stored supplier untouched.
    const TKonAusDlg::Auswahl wahl = TKonAusDlg::Auswaehlen(isNullValue(konId) ? 0 : konId.toInt(), this);
    if (wahl.ModalResult != TKonAusDlg::Gewaehlt)
        return;
    DBArt->IBQAgr.setValue("Agr_KonId", wahl.KonId);
    LieferantAnzeigen();
}

void TAgrDatDlg::BtnIBSDatumClick()
{
    PC1->setCurrentIndex(TabGrunddaten);
    // Stored as midnight of the day, the same form writeControl uses for a typed date.
    DBArt->IBQAgr.setValue("Agr_IBSDatum", QDateTime(Clock::today(), QTime(0, 0)));
    DateInput::show(DBEdit4, Clock::today());
}

void TAgrDatDlg::BtnUebernehmenClick()
{
    // Takes the focus away from the current field so that a date still being typed is read before
    // the save.
    TV1->setFocus();
    Speichern(false);
    BaumTitelZeigen();
}

void TAgrDatDlg::BtnAbbrechenClick()
{
    discardChanges();
    // Reopens the item and resets the tab markers, so the controls show the stored values in place
    // of the dropped ones.
    auswahlGeaendert();
}

// Goes to the item requested from outside, subject to the save in GeheZu, and then switches off
// until the button is enabled again.
void TAgrDatDlg::BtnRemoteClick()
{
    GeheZu(RemoteAgrId);
    BtnRemote->setEnabled(false);
}
