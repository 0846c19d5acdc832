/*
 * Shows the address register as a list in one of several views and starts the work on it: editing,
 * creating and deleting companies and contact persons, filtering, exporting and printing.
 * SpaltenLaden builds the columns of the chosen view and decides whether rows stand for companies
 * or for persons; LadeDaten then fills them, so the two run in that order. Hidden columns behind
 * the fields carry the ids through which the commands find their records. After a change of rows,
 * filter or current row, titelSetzen and befehleSetzen bring title and commands into line. DBKon's
 * datasets and marks of use are shared state that is refreshed around edits and deletions.
 */
#include "KonDatDialog.h"

#include "BackgroundRead.h"
#include "DateText.h"
#include "ColumnLayout.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "DmKonDb.h"
#include "EdiKonDialog.h"
#include "ExcelExport.h"
#include "FmBldDialog.h"
#include "GridSearchFooter.h"
#include "InitGrid.h"
#include "KonBilder.h"
#include "KonTabDialog.h"
#include "ListGrid.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "MessKonText.h"
#include "PrinterKonDialog.h"
#include "PrnLbDialog.h"
#include "ProposedRows.h"
#include "ReadOnlyMode.h"
#include "ShellModules.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace KonRegeln;

namespace {

// The position in this list is the view number passed to ColumnLayout and TKonTabDlg. Reordering
// the entries would pair a view with another one's column layout.
const QStringList Ansichten = {"Lieferantenliste", "Telefonliste", "Spezialliste", "Sonderliste"};
const QString Kategorie = QStringLiteral("KATEGORIE");

QString zellText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return DateText::of(v, true);
    return v.toString();
}

} // namespace

TKonDatDlg::TKonDatDlg(QWidget *parent) : ModuleWindow(parent), m_db(DM1->db())
{
    setWindowTitle(QStringLiteral("Adresskartei"));
    setHelpContext(14);
    // Menus and tool bar come first because the code below already uses m_popup, CB0 and BtnSuche.
    createMenus();
    createToolBar();

    Sg1 = new ListGrid;
    Sg1->setObjectName(QStringLiteral("Sg1"));
    InitGrid(Sg1);
    Sg1->setBanding(true);
    Sg1->setBandColor(QColor(0xE7, 0xEF, 0xF5));
    Sg1->setImages(adressBilder());
    Sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    Sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Sg1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        m_popup->popup(Sg1->viewport()->mapToGlobal(pos));
    });
    connect(Sg1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const int konId = konIdDerZeile(index.row());
        if (firmaAufrufen(konId))
            DatenBearbeiten(konId, kopIdDerZeile(index.row()), false);
    });
    // The layout is built anew on each call, so widths go to the view chosen at that moment and to
    // the current user. The 2 skips the leading image columns, which belong to no field.
    Sg1->setWidthStore(std::make_unique<LayoutWidthStore>(
        [this] { return ColumnLayout(m_db, QStringLiteral("KON"), CB0->currentIndex(), AktBenId); }, 2, m_felder));
    // What may be deleted or added depends on the current row, so the commands are set again
    // whenever it changes.
    connect(Sg1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { befehleSetzen(); });

    SuchFuss = new GridSearchFooter(Sg1, {QStringLiteral("nächster Datensatz"), QStringLiteral("vorhergehender Datensatz"),
                                          QStringLiteral("Markieren der Ergebnissse")});
    SuchFuss->hide();
    connect(BtnSuche, &QToolButton::toggled, SuchFuss, &QWidget::setVisible);
    auto *liste = new QWidget;
    auto *listenLayout = new QVBoxLayout(liste);
    listenLayout->setContentsMargins(0, 0, 0, 0);
    listenLayout->addWidget(Sg1, 1);
    listenLayout->addWidget(SuchFuss);
    setCentralWidget(liste);
    // The filter floats over the list, so that the list keeps the window's whole width.
    createFilterPanel(liste);
    // Installed after createFilterPanel, because the filter's handler positions PFilter and would
    // otherwise meet an unset pointer on an early resize.
    Sg1->installEventFilter(this);
    PRefresh = titlePanel(QStringLiteral("  Datenrefresh...."), liste);
    PRefresh->setObjectName(QStringLiteral("PRefresh"));
    PRefresh->setToolTip(QStringLiteral("Die Daten werden aktualisiert ...."));
    PRefresh->setAlignment(Qt::AlignCenter);
    PRefresh->setFrameShape(QFrame::Box);
    PRefresh->resize(220, 40);
    PRefresh->hide();

    // The profile is read before the columns are built, since FilterAufbauen takes the saved
    // filter state from it. Checking BtnSuche shows the search footer through the toggled
    // connection above.
    m_profil = profilLesen(profilPfad());
    BtnSuche->setChecked(m_profil.suche);
    SpaltenLaden();
    LadeDaten();
}

TKonDatDlg::~TKonDatDlg() = default;

void TKonDatDlg::createMenus()
{
    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    QAction *neueFirma = datei->addAction(QStringLiteral("&Neue Firma"), this, &TKonDatDlg::NeueFirma);
    neueFirma->setObjectName("MnuNeuKon");
    MnuNeuKop = datei->addAction(QStringLiteral("Neuer Sachberabeiter"), this, &TKonDatDlg::NeuerSachbearbeiter);
    // Has no handler and stays disabled.
    datei->addAction(QStringLiteral("Daten &Sichern"))->setEnabled(false);
    QMenu *bearbeiten = new QMenu(QStringLiteral("Bearbeiten"), this);
    MnuLoeschen = bearbeiten->addAction(QStringLiteral("Löschen"), this, &TKonDatDlg::Loeschen);
    QMenu *ansicht = new QMenu(QStringLiteral("Ansicht"), this);
    ansicht->addAction(QStringLiteral("Aktuelle Ansicht anpassen"), this, &TKonDatDlg::SpaltenDialog);
    QMenu *export_ = new QMenu(QStringLiteral("Export"), this);
    export_->addAction(QStringLiteral("Datentabelle exportieren"), this, &TKonDatDlg::ExcelExport);
    MnuExcelOeffnen = export_->addMenu(QStringLiteral("Exporteinstellungen"))
                          ->addAction(QStringLiteral("Beim Export Excel öffnen"));
    MnuExcelOeffnen->setCheckable(true);
    MnuExcelOeffnen->setChecked(true);
    QMenu *drucken = new QMenu(QStringLiteral("Drucken"), this);
    drucken->addAction(QStringLiteral("Daten drucken"), this, &TKonDatDlg::Drucken);

    // The first three menus are placed before the Extras menu of the base window, export and print
    // at the end of the bar.
    QAction *extras = extrasMenu()->menuAction();
    menuBar()->insertMenu(extras, datei);
    menuBar()->insertMenu(extras, bearbeiten);
    menuBar()->insertMenu(extras, ansicht);
    menuBar()->addMenu(export_);
    menuBar()->addMenu(drucken);

    m_popup = new QMenu(this);
    QAction *popNeueFirma = m_popup->addAction(QStringLiteral("Neue Firma"), this, &TKonDatDlg::NeueFirma);
    PopNeuKop = m_popup->addAction(QStringLiteral("Neuer Sachbearbeiter"), this, &TKonDatDlg::NeuerSachbearbeiter);
    PopLoeschen = m_popup->addAction(QStringLiteral("Löschen"), this, &TKonDatDlg::Loeschen);
    // Each action that adds or deletes records is registered here. A new writing action belongs in
    // this list too; copying the address changes no data and is left out.
    for (QAction *writing : {neueFirma, MnuNeuKop, MnuLoeschen, popNeueFirma, PopNeuKop, PopLoeschen})
        ReadOnlyMode::writes(writing);
    PopZwischenablage =
        m_popup->addAction(QStringLiteral("Adresse in Zwischenablage"), this, &TKonDatDlg::AdresseKopieren);
}

void TKonDatDlg::createToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setMovable(false);
    CB0 = new QComboBox(bar);
    CB0->setObjectName(QStringLiteral("CB0"));
    // Filled before the signal is connected: adding the first entry to an empty combo box changes
    // its index, and the handler would then run while Sg1 does not exist yet.
    CB0->addItems(Ansichten);
    connect(CB0, &QComboBox::currentIndexChanged, this, [this] {
        SpaltenLaden();
        LadeDaten();
    });
    bar->addWidget(CB0);
    const auto button = [bar](const QString &name, const QString &hint, Command icon,
                              const std::function<void()> &handler) {
        return addToolButton(bar, name, hint, icon, handler);
    };
    button("BtnSpalten", "Anzeigespalten definieren", Command::Columns, [this] { SpaltenDialog(); });
    // The click handler is empty because the constructor connects toggled to the footer's
    // visibility, which also covers setChecked from the profile.
    BtnSuche = button("BtnSuche", "Suchmaske einblenden", Command::Search, [] {});
    BtnSuche->setCheckable(true);
    bar->addSeparator();
    button("BtnNeuKon", "Neue Firma erfassen", Command::New, [this] { NeueFirma(); });
    BtnNeuKop = button("BtnNeuKop", "Neuer Mitarbeiter einer Firma erfassen", Command::NewPerson,
                       [this] { NeuerSachbearbeiter(); });
    BtnLoeschen = button("BtnLoeschen", "Löschen", Command::Delete, [this] { Loeschen(); });
    bar->addSeparator();
    button("BtnSeitenbreite", "Spalten auf Seitenbreite anpassen", Command::FitWidth, [this] { SpaltenAufSeitenbreite(); });
    button("BtnOptimieren", "Spalten Optimieren", Command::FitContents, [this] { Sg1->fitColumnsToContents(); });
    button("BtnOriginalbreite", "Spalten in Originalbreite darstellen", Command::OriginalWidth,
           [this] { SpaltenInOriginalbreite(); });
    bar->addSeparator();
    button("BtnFilterPanel", "Anzeigefilter einblenden", Command::FilterPanel, [this] {
        // Sized before it is shown, since the panel's size hint depends on the fields of the
        // current view.
        FilterPanelAnpassen();
        PFilter->show();
        PFilter->raise();
    });
    BtnFilter = button("BtnFilter", "Anzeigefilter ein-/ ausblenden", Command::Filter, [] {});
    BtnFilter->setCheckable(true);
    // Reacts to toggled and not to clicks, so that FilterUmschalten also runs when typing in a
    // column filter switches the button on.
    connect(BtnFilter, &QToolButton::toggled, this, &TKonDatDlg::FilterUmschalten);
    bar->addSeparator();
    button("BtnExcel", "Export ins Excel", Command::Export, [this] { ExcelExport(); });
    button("BtnDrucken", "Drucken", Command::Print, [this] { Drucken(); });
    button("BtnHelp", "Hilfe zum Thema", Command::Help, [] { showHelpTopic(AktHelpContext); });
    button("BtnClose", "Fenster schliessen", Command::Close, [this] { close(); });
}

// Spreads the field columns, starting at grid column 2, over the viewport width less 57 pixels.
void TKonDatDlg::SpaltenAufSeitenbreite()
{
    stretchLayoutColumns(*Sg1, 2, m_felder, Sg1->viewport()->width() - 57);
}

void TKonDatDlg::SpaltenInOriginalbreite()
{
    ColumnLayout layout(m_db, QStringLiteral("KON"), CB0->currentIndex(), AktBenId);
    catalogueLayoutWidths(*Sg1, 2, m_felder, layout);
}

// Builds the empty panel once; FilterAufbauen fills the column edits and the category list for
// each view. The panel is a child of the list area but in no layout, so FilterPanelAnpassen has to
// place it.
void TKonDatDlg::createFilterPanel(QWidget *liste)
{
    PFilter = new QFrame(liste);
    PFilter->setObjectName(QStringLiteral("PFilter"));
    PFilter->setFrameShape(QFrame::StyledPanel);
    PFilter->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(PFilter);
    auto *titel = new QHBoxLayout;
    LFilterTitel = titlePanel(QStringLiteral(" Filter (passiv)"), PFilter);
    titel->addWidget(LFilterTitel, 1);
    auto *schliessen = new QToolButton(PFilter);
    schliessen->setObjectName(QStringLiteral("BtnFilterPanelZu"));
    schliessen->setText(QStringLiteral("x"));
    connect(schliessen, &QToolButton::clicked, PFilter, &QWidget::hide);
    titel->addWidget(schliessen);
    layout->addLayout(titel);
    GBSpalten = new QGroupBox(QStringLiteral("Spaltenfilter:"), PFilter);
    new QGridLayout(GBSpalten);
    auto *scroll = new QScrollArea(PFilter);
    scroll->setWidget(GBSpalten);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1);
    auto *kategorien = new QGroupBox(QStringLiteral("Kategoriefilter:"), PFilter);
    auto *katLayout = new QVBoxLayout(kategorien);
    CLB1 = new QListWidget(kategorien);
    CLB1->setObjectName(QStringLiteral("CLB1"));
    CLB1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *alle = new QAction(QStringLiteral("Alle einblenden"), CLB1);
    auto *keine = new QAction(QStringLiteral("Alle ausblenden"), CLB1);
    connect(alle, &QAction::triggered, this, [this] { AlleKategorien(true); });
    connect(keine, &QAction::triggered, this, [this] { AlleKategorien(false); });
    CLB1->addActions({alle, keine});
    // itemChanged also fires for check marks set by code, and the handler writes to the database.
    // Code that fills or changes CLB1 therefore blocks its signals.
    connect(CLB1, &QListWidget::itemChanged, this, [this] { kategorieGeklickt(); });
    katLayout->addWidget(CLB1);
    layout->addWidget(kategorien, 1);
    PFilter->hide();
}

// Places the panel near the upper right corner of the list. For a list of 800 x 500 and a size
// hint of 300 x 600, the width is 300 + 20 = 320 and the height is cut to 500 - 60 = 440.
void TKonDatDlg::FilterPanelAnpassen()
{
    const QRect liste = Sg1->geometry();
    const int breite = std::min(PFilter->sizeHint().width() + 20, liste.width() - 16);
    // std::clamp needs an upper bound no smaller than the lower one, hence the inner max for a
    // list lower than 200 pixels. The min in the next line then keeps the panel within such a low
    // list.
    const int hoehe = std::clamp(PFilter->sizeHint().height(), 140, std::max(140, liste.height() - 60));
    PFilter->setGeometry(liste.right() - breite - 16, liste.top() + 30, breite, std::min(hoehe, liste.height()));
}

bool TKonDatDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Sg1 && event->type() == QEvent::Resize)
        FilterPanelAnpassen();
    return ModuleWindow::eventFilter(watched, event);
}

// Rebuilds the columns for the chosen view and leaves the list without rows, so LadeDaten must
// follow. Grid columns are two images, then the n fields from column 2, then the hidden KATNR,
// Kon_Id and Kop_Id at n + 2, n + 3 and n + 4. With five fields these are columns 7, 8 and 9.
void TKonDatDlg::SpaltenLaden()
{
    Sg1->setFilterActive(false);
    Sg1->clearRows();
    ColumnLayout layout(m_db, QStringLiteral("KON"), CB0->currentIndex(), AktBenId);
    m_felder = layout.fields(standardFeldNrs());
    QStringList ids;
    QList<GridColumn> columns;
    for (int bild = 0; bild < 2; ++bild)
        columns << GridColumn{.caption = {}, .width = 28, .kind = CellKind::Image, .sort = SortStyle::None,
                              .alignment = Qt::AlignCenter, .resizable = false, .imageText = imageNames(adressBildNamen())};
    for (const LayoutField &f : m_felder) {
        columns << f.column();
        ids << f.feldId;
    }
    m_datenSpalten = int(m_felder.size());
    // The chosen fields decide whether the view lists persons. LadeDaten picks its database view
    // by this flag, and the row lookup and deletion follow it as well.
    m_personenAnsicht = istPersonenAnsicht(ids);
    for (const QString &key : {QStringLiteral("KATNR"), QStringLiteral("Kon_Id"), QStringLiteral("Kop_Id")})
        columns << GridColumn{.caption = {}, .width = 0, .key = key, .hidden = true};
    Sg1->setColumns(columns);
    const QList<QPixmap> bilder = adressBilder();
    Sg1->header().setIcon(0, 0, QIcon(bilder.value(11)));
    Sg1->header().setIcon(0, 1, QIcon(bilder.value(5)));
    // Column filters are tied to grid positions, which may now hold other fields. They are dropped
    // together with the old edit fields.
    Sg1->clearFilters();
    FilterAufbauen();
}

// Builds the cells of one row in exactly the column order set up by SpaltenLaden; a change there
// must be repeated here. Outside the person view the person's id counts as 0 and the category
// stays empty.
QList<QVariant> TKonDatDlg::zeilenWerte(const DbRow &r,
                                        const QHash<int, std::pair<QString, QString>> &kategorien) const
{
    const int konId = r.value("Kon_Id").toInt();
    const int kopId = m_personenAnsicht ? r.value("Kop_Id").toInt() : 0;
    const auto kat = m_personenAnsicht ? kategorien.value(kopId) : std::pair<QString, QString>{};
    const bool personVerwendet = m_personenAnsicht && DBKon->LBKop().contains(kopId);
    QList<QVariant> cells;
    cells << verwendungsBild(DBKon->LBKon().contains(konId), personVerwendet) << statusBild(r.value("Lfb_Status"));
    for (const LayoutField &f : m_felder)
        cells << (f.feldId.compare(Kategorie, Qt::CaseInsensitive) == 0 ? kat.first : zellText(r.value(f.feldId)));
    // A missing person is stored as an empty text, which kopIdDerZeile reads back as 0.
    cells << katNr(kat.second) << konId << (kopId > 0 ? QVariant(kopId) : QVariant(QString()));
    return cells;
}

void TKonDatDlg::LadeDaten()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The marks of use as they are now: a company may have been taken into use since the
    // program started.
    DBKon->LadeDelKon();
    DBKon->LadeDelKop();
    // Category text and KATNR by person id, read once for the whole list instead of once per row.
    QHash<int, std::pair<QString, QString>> kategorien;
    for (const DbRow &k : m_db.rows("select KOPID, KATEGORIE, KATNR from KAT_TXT"))
        kategorien.insert(k.at(0).toInt(), {k.at(1).toString(), k.at(2).toString()});
    // The filter is off while the rows are replaced and returns to the button's state once the
    // category condition is set.
    Sg1->setFilterActive(false);
    QList<GridRow> rows;
    for (const DbRow &r : m_db.rows(m_personenAnsicht ? QStringLiteral("select * from KONLFBKOP")
                                                      : QStringLiteral("select * from KONLFB")))
        rows << GridRow(zeilenWerte(r, kategorien));
    Sg1->setRows(rows);
    KategorieFilterSetzen();
    Sg1->setFilterActive(BtnFilter->isChecked());
    // The first load sorts by the first two field columns; later loads keep the order already in
    // force.
    if (Sg1->sortOrder().isEmpty())
        Sg1->sortBy({{2, Qt::AscendingOrder}, {3, Qt::AscendingOrder}});
    else
        Sg1->resort();
    titelSetzen();
    befehleSetzen();
    QApplication::restoreOverrideCursor();
}

// Call this after the rows or the filter state have changed, as title, tooltip and panel heading
// are all derived from them.
void TKonDatDlg::titelSetzen()
{
    setWindowTitle(fensterTitel(Sg1->rowCount()) + (isReadOnly() ? QStringLiteral(" (RO)") : QString()));
    BtnFilter->setToolTip(BtnFilter->isChecked()
                              ? QStringLiteral("Filter ist aktiviert! Knopf drücken um den Filter zu deaktivieren")
                              : QStringLiteral("Filter ist deaktiviert! Knopf drücken um den Filter zu aktivieren"));
    LFilterTitel->setText(BtnFilter->isChecked() ? QStringLiteral(" Filter (aktiv)")
                                                 : QStringLiteral(" Filter (passiv)"));
}

void TKonDatDlg::befehleSetzen()
{
    const int row = Sg1->currentRow();
    // A new contact person belongs to the company of the chosen row; without one the
    // command would add nothing.
    const bool neu = konIdDerZeile(row) > 0 && !isReadOnly();
    // Buttons and actions share no base class with setEnabled, but both have the Qt property
    // "enabled", so one loop serves both.
    for (QObject *o : std::initializer_list<QObject *>{BtnNeuKop, MnuNeuKop, PopNeuKop})
        o->setProperty("enabled", neu);
    // Column 0 holds the image number for use; a value above 0 means in use, and
    // VerwendungAktualisieren writes -1 for a company that is not.
    const bool verwendet = row >= 0 && Sg1->value(row, 0).toInt() > 0;
    const bool loeschen =
        row >= 0 && loeschbar(verwendet, m_personenAnsicht, kopIdDerZeile(row) > 0, isReadOnly());
    for (QObject *o : std::initializer_list<QObject *>{BtnLoeschen, MnuLoeschen, PopLoeschen})
        o->setProperty("enabled", loeschen);
    PopZwischenablage->setEnabled(row >= 0 && konIdDerZeile(row) > 0);
}

// Sets the condition from the checked categories but does not switch filtering on; callers do that
// with the state of BtnFilter.
void TKonDatDlg::KategorieFilterSetzen()
{
    QList<int> ids;
    for (int i = 0; i < CLB1->count(); ++i)
        if (CLB1->item(i)->checkState() == Qt::Checked)
            ids << CLB1->item(i)->data(Qt::UserRole).toInt();
    Sg1->setFilter(katNrSpalte(), kategorieBedingung(ids));
}

void TKonDatDlg::FilterAufbauen()
{
    auto *grid = static_cast<QGridLayout *>(GBSpalten->layout());
    // Direct children only, because deleting a widget also deletes what lies below it, and a
    // nested child in the list would be deleted twice. The grid layout itself is kept and filled
    // again.
    qDeleteAll(GBSpalten->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    FilterEdits.clear();
    for (int i = 0; i < m_datenSpalten; ++i) {
        const int column = i + 2;
        grid->addWidget(new QLabel(m_felder[i].text, GBSpalten), i, 0);
        auto *edit = new QLineEdit(GBSpalten);
        edit->setObjectName(QStringLiteral("EdFilter%1").arg(i));
        connect(edit, &QLineEdit::textEdited, this, [this, column](const QString &text) {
            // The text is searched anywhere in the cell: "bau" becomes "*bau*". An emptied field
            // removes the condition.
            Sg1->setFilter(column, text.isEmpty() ? QString() : "*" + text + "*");
            BtnFilter->setChecked(true);
            // If the button was already on, setChecked emits nothing and FilterUmschalten does not
            // run, so filter, title and commands are updated here as well.
            Sg1->setFilterActive(true);
            titelSetzen();
            befehleSetzen();
        });
        grid->addWidget(edit, i, 1);
        FilterEdits << edit;
    }
    // Without this, each check state set below would run kategorieGeklickt and write a half-filled
    // list back to the database.
    const QSignalBlocker block(CLB1);
    CLB1->clear();
    int aus = 0;
    // The user id stands in the join condition and not in a where clause, so categories without a
    // KafDaten row for this user still appear.
    for (const DbRow &k : m_db.rows("select k.Kat_Id, k.Kat_Name, f.Kaf_BenId from KatDaten k left outer join "
                                    "KafDaten f on f.Kaf_KatId = k.Kat_Id and f.Kaf_BenId = ? order by k.Kat_Name",
                                    {AktBenId})) {
        auto *item = new QListWidgetItem(k.at(1).toString(), CLB1);
        item->setData(Qt::UserRole, k.at(0).toInt());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A KafDaten row marks a category the user has hidden; no row means it is shown.
        const bool an = k.at(2).isNull();
        item->setCheckState(an ? Qt::Checked : Qt::Unchecked);
        aus += int(!an);
    }
    // Restores the saved filter state while the window is opening, and only if some category is
    // hidden. The signal is blocked because the list has no rows yet; the LadeDaten that follows
    // applies the button's state.
    if (m_ersteAktivierung && m_profil.filter && aus > 0) {
        const QSignalBlocker blockFilter(BtnFilter);
        BtnFilter->setChecked(true);
    }
}

// Saves the state of every category for the current user, not just the one clicked, and then
// filters anew. This lets AlleKategorien use it for a change of the whole list.
void TKonDatDlg::kategorieGeklickt()
{
    for (int i = 0; i < CLB1->count(); ++i) {
        const QListWidgetItem *item = CLB1->item(i);
        kategorieFilterSetzen(m_db, AktBenId, item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    }
    KategorieFilterSetzen();
    Sg1->setFilterActive(BtnFilter->isChecked());
    titelSetzen();
    befehleSetzen();
}

void TKonDatDlg::AlleKategorien(bool an)
{
    {
        // The block ends before kategorieGeklickt is called. With ten categories to change this
        // means one pass of saving instead of ten.
        const QSignalBlocker block(CLB1);
        for (int i = 0; i < CLB1->count(); ++i)
            CLB1->item(i)->setCheckState(an ? Qt::Checked : Qt::Unchecked);
    }
    kategorieGeklickt();
}

void TKonDatDlg::FilterUmschalten(bool an)
{
    m_profil.filter = an;
    Sg1->setFilterActive(an);
    Sg1->resort();
    titelSetzen();
    befehleSetzen();
}

void TKonDatDlg::SpaltenDialog()
{
    TKonTabDlg dlg(m_db, this);
    dlg.AnzTyp = CB0->currentIndex();
    dlg.AnzText = CB0->currentText();
    dlg.AnzBereich = QStringLiteral("KON");
    // The stored layout may have changed, and with it even the kind of rows, so columns and data
    // are both loaded again.
    if (dlg.exec() == QDialog::Accepted) {
        SpaltenLaden();
        LadeDaten();
    }
}

// Returns 0 for a row outside the list, which callers treat as no company. The id is in the hidden
// column after KATNR: with five fields, column 5 + 3 = 8.
int TKonDatDlg::konIdDerZeile(int row) const
{
    return row < 0 || row >= Sg1->rowCount() ? 0 : Sg1->value(row, m_datenSpalten + 3).toInt();
}

int TKonDatDlg::kopIdDerZeile(int row) const
{
    return row < 0 || row >= Sg1->rowCount() ? 0 : Sg1->value(row, m_datenSpalten + 4).toInt();
}

// Finds the first row of a company, and in the person view that of the given person. A kopId of 0
// or less accepts any row of the company; -1 means the list does not contain it.
int TKonDatDlg::zeileVon(int konId, int kopId) const
{
    for (int r = 0; r < Sg1->rowCount(); ++r)
        if (konIdDerZeile(r) == konId && (!m_personenAnsicht || kopId <= 0 || kopIdDerZeile(r) == kopId))
            return r;
    return -1;
}

void TKonDatDlg::DatenBearbeiten(int konId, int kopId, bool neu)
{
    TEdiKonDlg dlg(m_db, this);
    // The evaluation made for a new company or person belongs to the proposal: cancelled, the
    // new record leaves no evaluation behind, nor one that would keep the company in use.
    if (!isReadOnly() && beurteilungSicherstellen(m_db, konId) && neu)
        ProposedRows::propose(m_db, QStringLiteral("LfbDaten"), QStringLiteral("Lfb_Id"), konId);
    // Read again after the step above, so that the dataset includes an evaluation just created.
    DBKon->IBQLfb.refresh();
    dlg.AktKonId = konId;
    dlg.AktKopId = kopId;
    dlg.ReadOnly = isReadOnly();
    const int result = dlg.exec();
    if (result == TEdiKonDlg::Gespeichert || dlg.KatMod || dlg.KonMod || dlg.KopMod || neu) {
        // Comes before LadeDaten, which builds the category filter from the entries of CLB1.
        if (dlg.KatMod)
            FilterAufbauen();
        // New records add rows and changed categories can affect several, so the list is read in
        // full; otherwise one row is enough. A cancelled new record also leads here. The row is
        // then looked up by the dialog's ids, since row numbers may have moved.
        if (neu || dlg.KopNeu || dlg.KonNeu || dlg.KatMod) {
            LadeDaten();
            Sg1->setCurrentRow(zeileVon(dlg.AktKonId, dlg.AktKopId));
        } else {
            ZeileAktualisieren(dlg.AktKonId, dlg.AktKopId);
        }
    }
}

// Reads a single row again after an edit, without reloading the list. If the row is not in the
// list or the record is gone from the database, nothing changes.
void TKonDatDlg::ZeileAktualisieren(int konId, int kopId)
{
    const int row = zeileVon(konId, kopId);
    if (row < 0)
        return;
    QHash<int, std::pair<QString, QString>> kategorien;
    for (const DbRow &k : m_db.rows("select KOPID, KATEGORIE, KATNR from KAT_TXT"))
        kategorien.insert(k.at(0).toInt(), {k.at(1).toString(), k.at(2).toString()});
    std::optional<DbRow> r;
    if (!m_personenAnsicht)
        r = m_db.row("select * from KONLFB where Kon_Id = ?", {konId});
    else if (kopId > 0)
        r = m_db.row("select * from KONLFBKOP where Kon_Id = ? and Kop_Id = ?", {konId, kopId});
    else
        r = m_db.row("select * from KONLFBKOP where Kon_Id = ?", {konId});
    if (!r)
        return;
    QList<QVariant> cells = zeilenWerte(*r, kategorien);
    // The mark of use is kept as shown, because the marks behind it are not read again here.
    cells[0] = Sg1->value(row, 0);
    Sg1->updateRow(row, GridRow(cells));
    Sg1->setFilterActive(BtnFilter->isChecked());
}

// Makes the company the current record of DBKon->IBQKon and tells whether that worked. Callers
// rely on this position, as Loeschen does when it reads Kon_Firma.
bool TKonDatDlg::firmaAufrufen(int konId)
{
    if (konId <= 0)
        return false;
    if (!m_db.row("select Kon_Id from KonDaten where Kon_Id = ?", {konId})) {
        // Deleted by another workstation: the list no longer shows it.
        DBKon->IBQKon.refresh();
        DBKon->IBQKop.refresh();
        LadeDaten();
        return false;
    }
    if (DBKon->IBQKon.locate("Kon_Id", konId))
        return true;
    // The company exists in the database but not yet in the dataset, for instance when it was
    // added elsewhere; one refresh brings it in.
    DBKon->IBQKon.refresh();
    return DBKon->IBQKon.locate("Kon_Id", konId);
}

// Posts the new company as a proposal before the dialog opens, because the dialog works with an
// existing Kon_Id. If posting fails, the pending insert is cancelled and no dialog appears.
void TKonDatDlg::NeueFirma()
{
    if (isReadOnly() || !DBKon->IBQKon.insert())
        return;
    if (!DBKon->IBQKon.postProposal()) {
        DBKon->IBQKon.cancel();
        return;
    }
    DatenBearbeiten(DBKon->IBQKon.value("Kon_Id").toInt(), 0, true);
}

void TKonDatDlg::NeuerSachbearbeiter()
{
    const int konId = konIdDerZeile(Sg1->currentRow());
    if (isReadOnly() || konId <= 0 || !DBKon->IBQKop.insert())
        return;
    // The link to the company must be set before postProposal, which writes the record.
    DBKon->IBQKop.setValue("Kop_KonId", konId);
    // The company is looked for in the save's own transaction: one deleted meanwhile
    // refuses the new person.
    if (!DBKon->IBQKop.postProposal()) {
        DBKon->IBQKop.cancel();
        return;
    }
    DatenBearbeiten(konId, DBKon->IBQKop.value("Kop_Id").toInt(), true);
}

void TKonDatDlg::Loeschen()
{
    const int row = Sg1->currentRow();
    // Both ids are taken before firmaAufrufen, which may reload the list and leave the row number
    // pointing elsewhere.
    const int konId = konIdDerZeile(row);
    const int kopId = kopIdDerZeile(row);
    if (row < 0 || isReadOnly() || !firmaAufrufen(konId))
        return;
    const QString firma = DBKon->IBQKon.value("Kon_Firma").toString();
    // In the person view, a row with a person deletes just that person. A row without one, or any
    // row of a company view, deletes the company.
    if (m_personenAnsicht && kopId > 0) {
        if (!DBKon->IBQKop.locate("Kop_Id", kopId))
            return;
        const QString text = MessKonText(4, DBKon->IBQKop.value("Kop_Name").toString(), firma);
        // The removal is the second operand, so it runs only after a Yes; if it fails, the list is
        // left as it is.
        if (showMessage({text, MsgType::Warning, MsgButton::Yes | MsgButton::No, MsgPlacement::Standard, this})
                != MsgButton::Yes
            || !DBKon->IBQKop.remove())
            return;
    } else {
        // Counted in the database and not in the list, which may be filtered or show no persons at
        // all.
        const int personen = m_db.value("select count(Kop_Id) from KopDaten where Kop_KonId = ?", {konId}).toInt();
        const QString text = personen > 0 ? MessKonText(5, firma, QString::number(personen)) : MessKonText(6, firma);
        if (showMessage({text, MsgType::Warning, MsgButton::Yes | MsgButton::No, MsgPlacement::Standard, this})
            != MsgButton::Yes)
            return;
        try {
            if (!firmaLoeschen(m_db, konId)) {
                // Taken into use since the marks were last read: the list shows it now.
                VerwendungAktualisieren();
                return;
            }
        } catch (const DbError &) {
            showMessage(MessAlgText(3), MsgType::Error);
            return;
        }
        DBKon->IBQKon.refresh();
        DBKon->IBQKop.refresh();
        DBKon->IBQLfb.refresh();
    }
    LadeDaten();
    // Moves to the row above the deleted one: after row 5 to row 4, after row 0 to the new row 0.
    // An empty list gets no current row.
    Sg1->setCurrentRow(Sg1->rowCount() > 0 ? qMax(0, row - 1) : -1);
    befehleSetzen();
}

// Copies an address block as text: company, person if the row has one, street and town, a blank
// line, then the numbers. In a row with a person, the person's numbers replace the company's.
void TKonDatDlg::AdresseKopieren()
{
    const int row = Sg1->currentRow();
    if (!firmaAufrufen(konIdDerZeile(row)))
        return;
    const auto kon = m_db.row("select * from KonDaten where Kon_Id = ?", {konIdDerZeile(row)});
    if (!kon)
        return;
    const auto kop = m_db.row("select * from KopDaten where Kop_Id = ?", {kopIdDerZeile(row)});
    QStringList lines;
    // Adds a line only if there is something in it, so that missing parts leave no gaps in the
    // block.
    const auto filled = [&lines](const QVariant &v) {
        if (!v.toString().isEmpty())
            lines << v.toString();
    };
    filled(kon->value("Kon_Firma"));
    filled(kon->value("Kon_Zusatz"));
    if (kop) {
        filled(kop->value("Kop_Name"));
        filled(kop->value("Kop_Abteilung"));
    }
    filled(kon->value("Kon_Strasse"));
    lines << kon->value("Kon_Plz").toString() + " " + kon->value("Kon_Ort").toString() << QString();
    if (kop)
        lines << "Tel.: " + kop->value("Kop_Tel").toString() << "Fax.: " + kop->value("Kop_Fax").toString()
              << "Handy.: " + kop->value("Kop_Natel").toString();
    else
        lines << "Tel.: " + kon->value("Kon_Tel").toString() << "Fax.: " + kon->value("Kon_Fax").toString();
    QApplication::clipboard()->setText(lines.join("\r\n"));
    Sg1->setFocus();
}

void TKonDatDlg::ExcelExport()
{
    const QString datei =
        exportGridToExcel(this, *Sg1, QStringLiteral("Lieferanten"),
                          xlsxExportRequest({}, QStringLiteral("Adressen"), QStringLiteral("Excel|*.xlsx")));
    // An empty name means there is no exported file to open.
    if (!datei.isEmpty() && MnuExcelOeffnen->isChecked())
        TDM1::OpenFile(datei);
}

// Copies the list as shown into the grid of PrnLbDlg, whose columns are Kon_Id, Kop_Id, status and
// then the fields. With five fields that makes 5 + 3 = 8 columns.
void TKonDatDlg::Drucken()
{
    StringGrid &sg = PrnLbDlg->SgDat;
    sg.clear();
    sg.setColumnCount(m_datenSpalten + 3);
    QStringList kopf = {QString(), QString(), QStringLiteral("Status")};
    for (const LayoutField &f : m_felder)
        kopf << f.text;
    sg.appendRow(kopf);
    for (int r = 0; r < Sg1->rowCount(); ++r) {
        // Rows that carry neither id stand for no record and are not printed.
        if (konIdDerZeile(r) <= 0 && kopIdDerZeile(r) <= 0)
            continue;
        QStringList zeile = {Sg1->text(r, m_datenSpalten + 3), Sg1->text(r, m_datenSpalten + 4),
                             QString::number(Sg1->value(r, 1).toInt())};
        for (int c = 2; c < m_datenSpalten + 2; ++c)
            zeile << Sg1->text(r, c);
        sg.appendRow(zeile);
    }
    // Row 0 is the heading, so fewer than two rows means there is nothing to print. For the same
    // reason the address count is one less than the row count.
    if (sg.rowCount() < 2)
        return;
    TPrinterKonDlg dlg(m_db, this);
    dlg.AnzAdr = sg.rowCount() - 1;
    dlg.TitelText = CB0->currentText();
    const int konId = konIdDerZeile(Sg1->currentRow());
    // Without a current company, or if it has been deleted meanwhile, the print dialog gets id 0
    // and "unbekannt".
    const auto firma = m_db.value("select Kon_Firma from KonDaten where Kon_Id = ?", {konId});
    dlg.KonId = firma.isValid() ? konId : 0;
    dlg.Firma = firma.isValid() ? firma.toString() : QStringLiteral("unbekannt");
    dlg.exec();
}

// Reads the companies' marks of use again and rewrites column 0 alone, leaving the other cells
// untouched. Deletion depends on that column, so the commands are set at the end.
void TKonDatDlg::VerwendungAktualisieren()
{
    PRefresh->move(Sg1->geometry().center() - PRefresh->rect().center());
    PRefresh->show();
    PRefresh->raise();
    // A widget just shown is painted only when events are processed. Without this turn the notice
    // would not appear before the read below blocks the window.
    BackgroundReads::turnEventsHoldingInput();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DBKon->LadeDelKon();
    for (int r = 0; r < Sg1->rowCount(); ++r)
        if (konIdDerZeile(r) > 0)
            Sg1->setValue(r, 0, DBKon->LBKon().contains(konIdDerZeile(r)) ? 1 : -1);
    QApplication::restoreOverrideCursor();
    PRefresh->hide();
    befehleSetzen();
}

// Ends the opening phase: from now on FilterAufbauen no longer takes the filter state from the
// profile, and activated reads the marks of use again.
void TKonDatDlg::firstActivation()
{
    m_ersteAktivierung = false;
    if (Sg1->rowCount() > 0)
        Sg1->setCurrentRow(0);
}

void TKonDatDlg::activated()
{
    Sg1->setFocus();
    // During the opening phase the marks are still those the constructor has just read.
    if (!m_ersteAktivierung)
        VerwendungAktualisieren();
    titelSetzen();
}

void TKonDatDlg::closeEvent(QCloseEvent *event)
{
    // Saves the states of the filter and search buttons, which the constructor reads back when the
    // window is next opened.
    profilSchreiben(profilPfad(), {BtnFilter->isChecked(), BtnSuche->isChecked()});
    ModuleWindow::closeEvent(event);
}
