/*
 * Shows and edits one stock item, identified by the public fields the caller sets before the
 * dialog appears. The first show event loads the article, the location rows and the minimum stock;
 * usage, reservations and orders are queried when their tab is first opened, the journal at each
 * visit. m_rows mirrors the location grid, so one row number serves for both. Changes to the
 * locations set LagMod and are followed by a fresh read from the database, while a changed minimum
 * stock waits in its field until the dialog is saved or closed.
 */
#include "EdiLagDialog.h"

#include "DateText.h"
#include "NumberFormat.h"
#include "ArtNacFrame.h"
#include "DBVexaProf.h"
#include "DmArtDb.h"
#include "DmKonDb.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "LagBuchDialog.h"
#include "LaoAusDialog.h"
#include "ListGrid.h"
#include "StockOverview.h"
#include "MessageCatalog.h"
#include "NumberInput.h"
#include "ShellModules.h"
#include "Messages.h"
#include "StockFrames.h"
#include "StockLocations.h"
#include "StockRules.h"
#include "VarGlobal.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor ReadOnlyColor(0xE7, 0xEF, 0xF5);

// Read-only instead of disabled, so the user can still select and copy the text; the tint sets the
// field apart from one that takes input.
QLineEdit *readOnlyEdit(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    // This is a copy of the palette, so the new colour takes effect only once it is set back.
    QPalette p = e->palette();
    p.setColor(QPalette::Base, ReadOnlyColor);
    e->setPalette(p);
    return e;
}

QString twoDecimals(double value)
{
    return formatZahl(value, 2, false);
}

// The help topic of the stock item.
constexpr int HelpContext = 20;

} // namespace

// Builds the widgets without touching the database: the public fields are still at their defaults
// here, and laden reads them later.
TEdiLagDlg::TEdiLagDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EdiLagDlg"));
    setWindowTitle(QStringLiteral("Daten Lagerartikel bearbeiten ...."));
    auto *bar = new QToolBar(this);
    const auto tool = [&](const QString &hint) {
        auto *b = new QToolButton(bar);
        b->setText(hint);
        b->setToolTip(hint);
        bar->addWidget(b);
        return b;
    };
    BtnSichern = tool(QStringLiteral("Speichern und schliessen"));
    BtnNeu = tool(QStringLiteral("Neuer Lagerartikelort"));
    BtnLoeschen = tool(QStringLiteral("Lagerartikel löschen"));
    // No row is current yet; updateCommands enables the button as soon as a removable one is.
    BtnLoeschen->setEnabled(false);
    // The stock item has no printout of its own.
    tool(QStringLiteral("Drucken"))->setEnabled(false);
    QToolButton *hilfe = tool(QStringLiteral("Hilfe zum Thema"));
    connect(BtnSichern, &QToolButton::clicked, this, &TEdiLagDlg::sichern);
    connect(BtnNeu, &QToolButton::clicked, this, &TEdiLagDlg::neuerLagerort);
    connect(BtnLoeschen, &QToolButton::clicked, this, &TEdiLagDlg::lagerortLoeschen);
    connect(hilfe, &QToolButton::clicked, this, [] { showHelpTopic(HelpContext); });

    auto *menus = new QMenuBar(this);
    QMenu *datei = menus->addMenu(QStringLiteral("&Datei"));
    datei->addAction(QStringLiteral("&Speichern  und beenden"), this, &TEdiLagDlg::sichern);
    datei->addSeparator();
    for (const QString &druck : {QStringLiteral("Daten Drucken"), QStringLiteral("Listen drucken")})
        datei->addAction(druck)->setEnabled(false);
    datei->addSeparator();
    // Closing asks about unsaved changes as the window's own close does.
    datei->addAction(QStringLiteral("&Beenden"), this, &QDialog::reject);
    menus->addMenu(QStringLiteral("Hilfe"))->addAction(QStringLiteral("zum Thema"), this,
                                                        [] { showHelpTopic(HelpContext); });

    // The tabs are added in the order of the Page enum, because seiteGewechselt and updateCommands
    // compare the tab index with it. A new page needs its enum value at the same position.
    PC1 = new QTabWidget(this);
    PC1->addTab(lagerPage(), QStringLiteral("Lagerdaten"));
    PC1->addTab(artikelPage(), QStringLiteral("Artikeldaten"));
    SgUms = new ListGrid(this);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // ladeUmschlag fills its rows in this column order.
    SgUms->setColumns({{.caption = "Datum", .width = 70, .alignment = Qt::AlignCenter},
                       {.caption = "Uhrzeit", .width = 70, .alignment = Qt::AlignCenter},
                       {.caption = "Eingebucht", .width = 100, .alignment = right},
                       {.caption = "Ausgebucht", .width = 100, .alignment = right},
                       {.caption = " Lagerort", .width = 160},
                       {.caption = " Buchungstext", .width = 300}});
    InitGrid(SgUms);
    SgUms->setBandColor(ReadOnlyColor);
    PC1->addTab(SgUms, QStringLiteral("Lagerumschlag"));
    ArtNacFrm = new TArtNacFrm(this);
    m_verwendetBox = new QGroupBox(this);
    (new QVBoxLayout(m_verwendetBox))->addWidget(ArtNacFrm);
    PC1->addTab(m_verwendetBox, QStringLiteral("Verwendet in"));
    ResUbsFrm = new TResUbsFrm(this);
    PC1->addTab(ResUbsFrm, QStringLiteral("Reservationen"));
    BstUbsFrm = new TBstUbsFrm(this);
    PC1->addTab(BstUbsFrm, QStringLiteral("Bestellungen"));
    ArtNacFrm->Init();
    ResUbsFrm->Init();
    BstUbsFrm->Init();
    // Connected after the tabs are added, because QTabWidget emits currentChanged for the first
    // tab it receives. This way the handler only sees changes made after the pages are complete.
    connect(PC1, &QTabWidget::currentChanged, this, &TEdiLagDlg::seiteGewechselt);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(bar);
    layout->addWidget(PC1, 1);
    TFmBldDlg::InitFormFont(this);
    resize(760, 480);
}

// Besides the page itself this creates Sg, the Pm actions and the four quantity fields. Other
// methods use these pointers without a check, so the constructor has to call it before anything is
// loaded.
QWidget *TEdiLagDlg::lagerPage()
{
    auto *box = new QGroupBox(QStringLiteral("Lagerdaten"), this);
    Sg = new ListGrid(box);
    const auto centred = Qt::AlignCenter;
    // Sorting is off in every column because a grid row number is also the index into m_rows; a
    // reordered grid would lead to the wrong location. The hidden last column holds the Las_Id by
    // which selectLasId finds a row again. The order follows the Column enum.
    Sg->setColumns({{.caption = "Bestand", .width = 120, .sort = SortStyle::None,
                     .alignment = Qt::AlignRight | Qt::AlignVCenter},
                    {.caption = " Lagerort", .width = 240, .sort = SortStyle::None},
                    {.caption = "Einbuchen", .width = 120, .sort = SortStyle::None, .alignment = centred},
                    {.caption = "Ausbuchen", .width = 120, .sort = SortStyle::None, .alignment = centred},
                    {.width = 0, .sort = SortStyle::None, .hidden = true}});
    Sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sg->setSelectionMode(QAbstractItemView::SingleSelection);
    InitGrid(Sg);
    Sg->setBandColor(ReadOnlyColor);
    // The Einbuchen and Ausbuchen cells act as buttons, told apart by the flag passed to buchen.
    // As buchen can refill the grid, the index is not used after it.
    connect(Sg, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == ColEinbuchen || index.column() == ColAusbuchen)
            buchen(index.row(), index.column() == ColEinbuchen);
        updateCommands();
    });
    // The delete rule follows the current row, however it became current (a click, a key,
    // the row a new location added).
    connect(Sg->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TEdiLagDlg::updateCommands);
    // Qt builds the context menu from the actions added to the grid below, so no handler opens it.
    Sg->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *neu = new QAction(QStringLiteral("Neuer Lagerort"), Sg);
    auto *loeschen = new QAction(QStringLiteral("Lagerort löschen"), Sg);
    auto *verschieben = new QAction(QStringLiteral("Verschieben / Löschen"), Sg);
    PmVerschieben = new QMenu(Sg);
    verschieben->setMenu(PmVerschieben);
    // The possible targets depend on the current row, so the submenu is filled each time it is
    // about to open.
    connect(PmVerschieben, &QMenu::aboutToShow, this, &TEdiLagDlg::fillMoveMenu);
    connect(neu, &QAction::triggered, this, &TEdiLagDlg::neuerLagerort);
    connect(loeschen, &QAction::triggered, this, &TEdiLagDlg::lagerortLoeschen);
    Sg->addActions({neu, loeschen, verschieben});
    PmNeu = neu;
    PmLoeschen = loeschen;

    EdBestand = readOnlyEdit(box);
    EdMBestand = new QLineEdit(box);
    // Ties the field to the value range of its column. saveMinimum later asks this attached input
    // for its verdict, so the field must not lose it.
    NumberInput::attach(EdMBestand, *ValueRanges::ofColumn(QStringLiteral("Lag_MBestand")));
    EdReserviert = readOnlyEdit(box);
    EdBestellt = readOnlyEdit(box);
    auto *form = new QFormLayout;
    // The unit belongs to the article and is unknown while the page is built. The labels are
    // therefore collected, and laden writes the unit into them.
    const auto addRow = [&](const QString &label, QLineEdit *edit) {
        auto *row = new QHBoxLayout;
        row->addWidget(edit);
        auto *unit = new QLabel(box);
        m_unitLabels << unit;
        row->addWidget(unit);
        form->addRow(label, row);
    };
    addRow(QStringLiteral("Total Bestand:"), EdBestand);
    addRow(QStringLiteral("Min. Bestand:"), EdMBestand);
    addRow(QStringLiteral("Reserviert:"), EdReserviert);
    addRow(QStringLiteral("Bestellt:"), EdBestellt);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(Sg, 1);
    layout->addLayout(form);
    return box;
}

// The position of a label is the index into ArtFelder. ladeArtikel fills the fields by these
// numbers, and the window title and the booking dialog read 1, 2 and 4, so a reordering has to
// change all of them.
QWidget *TEdiLagDlg::artikelPage()
{
    auto *box = new QGroupBox(QStringLiteral("Artikeldaten"), this);
    auto *form = new QFormLayout(box);
    const QStringList labels{"Aggregate/Artikeltyp:", "Artikelbezeichnung:", "Spezifikation:",
                             "Zusatzinformation:",    "Bestellnummer:",      "Lieferant:",
                             "Lieferung:"};
    for (int i = 0; i < 7; ++i) {
        ArtFelder[i] = readOnlyEdit(box);
        form->addRow(labels[i], ArtFelder[i]);
    }
    return box;
}

// A dialog can be shown more than once, so m_loaded limits the loading to the first time. The
// timer lets this handler return and the editor appear before the location dialog opens on top of
// it. If laden was called beforehand, neither the loading nor that prompt happens here.
void TEdiLagDlg::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        laden();
        // A new stock item needs its first location before anything else.
        if (LagNeu && !ReadOnly)
            QTimer::singleShot(150, this, &TEdiLagDlg::neuerLagerort);
    }
    QDialog::showEvent(event);
}

void TEdiLagDlg::laden()
{
    m_loaded = true;
    // The article comes first: it supplies the unit that menge adds to each stock in the location
    // grid, and the names for the title.
    ladeArtikel();
    ladeLagerorte();
    // The text as shown is kept, since minimumChanged compares texts and not numbers.
    m_minimumShown = twoDecimals(storedMinimum());
    EdMBestand->setText(m_minimumShown);
    EdMBestand->setReadOnly(ReadOnly);
    BtnNeu->setEnabled(!ReadOnly);
    // An article Schraube with the specification M8 gives the title: Daten von Lagerartikel
    // "Schraube / M8" bearbeiten. With ReadOnly set, (RO) follows.
    const QString name = ArtFelder[1]->text();
    setWindowTitle(QStringLiteral("Daten von Lagerartikel %1 bearbeiten")
                       .arg(u'"' + name + QStringLiteral(" / ") + ArtFelder[2]->text() + u'"') +
                   (ReadOnly ? QStringLiteral(" (RO)") : QString()));
    for (QLabel *unit : std::as_const(m_unitLabels))
        unit->setText(m_einheit);
    PC1->setCurrentIndex(PageLager);
    Sg->setFocus();
}

// Clears the unit and all fields first, so an article that is not found leaves them empty instead
// of showing older values.
void TEdiLagDlg::ladeArtikel()
{
    m_einheit.clear();
    for (QLineEdit *e : ArtFelder)
        e->clear();
    // The outer join keeps an article that has no type. The columns are read by position below: 0
    // to 4 go straight into the fields of the same number, the others need a lookup or formatting.
    const auto art = DM1->db().row("select Atp_Bezeichnung, Art_Bezeichnung, Art_TechBez, Art_Bemerkung, "
                                   "Art_BstNummer, Art_KonId, Art_StkEinheit, Art_Einheit, Art_Preis "
                                   "from ArtDaten left outer join AtpDaten on Art_AtpId = Atp_Id where Art_Id = ?",
                                   {AktArtId});
    if (!art)
        return;
    for (int i = 0; i < 5; ++i)
        ArtFelder[i]->setText(art->at(i).toString());
    if (!art->at(5).isNull() && DBKon)
        ArtFelder[5]->setText(DBKon->LieferantenText(art->at(5).toInt()).text);
    m_einheit = art->at(7).toString();
    // The delivery text depends on the quantity per pack. Without it the field stays empty, even
    // when a price is stored; with it, the price is added only if there is one.
    if (!art->at(6).isNull()) {
        QString lieferung = formatZahl(art->at(6).toDouble()) + u' ' + m_einheit +
                            QStringLiteral(" pro Verpakungseinheit (VE)");
        if (!art->at(8).isNull())
            lieferung += QStringLiteral(" zum Preis von ") +
                         QLocale().toCurrencyString(art->at(8).toDouble(), QString(), 2) + QStringLiteral(" pro VE");
        ArtFelder[6]->setText(lieferung);
    }
}

// Uses m_einheit, so ladeArtikel must have run. The surrounding blanks keep the text off the
// cell's edges.
QString TEdiLagDlg::menge(double value) const
{
    return u' ' + twoDecimals(value) + u' ' + m_einheit + QStringLiteral("  ");
}

// Refills m_rows and the grid in one loop from the same query, which keeps their row numbers
// equal. Anything that changes a location calls this afterwards.
void TEdiLagDlg::ladeLagerorte()
{
    // Must be read before m_rows is cleared, because currentLasId looks into it. The id is kept
    // and not the row number, as the rows are sorted by name and an added or removed location
    // shifts them.
    const int keep = currentLasId();
    m_rows.clear();
    QList<GridRow> rows;
    for (const DbRow &r : DM1->db().rows("select Las_Id, Las_Bestand, Lao_Bezeichnung from LasDaten "
                                         "join LaoDaten on Las_LaoId = Lao_Id where Las_LagId = ? "
                                         "order by Lao_Bezeichnung",
                                         {AktLagId})) {
        m_rows << LocationRow{r.at(0).toInt(), r.at(1).toDouble(), r.at(2).toString()};
        rows << GridRow{menge(r.at(1).toDouble()), r.at(2), QStringLiteral("Einbuchen"), QStringLiteral("Ausbuchen"),
                        r.at(0)};
    }
    Sg->setRows(rows);
    if (keep)
        selectLasId(keep);
    // Without a current row, as when the kept location is gone, the first one is taken, so the
    // commands have a row to act on.
    if (Sg->currentRow() < 0 && !m_rows.isEmpty())
        Sg->setCurrentRow(0);
    // The total is the one stored with the stock item, not a sum over the rows above.
    const auto total = DM1->db().row("select Lag_Bestand from LagDaten where Lag_Id = ?", {AktLagId});
    EdBestand->setText(twoDecimals(total ? total->at(0).toDouble() : 0));
    const int artId = AktArtId;
    EdReserviert->setText(twoDecimals(ArticleQuantities::reserviert(DM1->db(), 0, artId).value(artId)));
    EdBestellt->setText(twoDecimals(ArticleQuantities::bestellt(DM1->db(), 0, artId).value(artId)));
    // Called explicitly, because the stock of the current row or the number of rows can change
    // without the current row changing, and then no signal arrives.
    updateCommands();
}

// Returns 0 when no row is current, which ladeLagerorte takes as nothing to keep.
int TEdiLagDlg::currentLasId() const
{
    const int row = Sg->currentRow();
    return row >= 0 && row < m_rows.size() ? m_rows[row].lasId : 0;
}

// An id that is no longer in the grid leaves the current row as it is.
void TEdiLagDlg::selectLasId(int lasId)
{
    const int row = Sg->findRow(ColLasId, lasId);
    if (row >= 0)
        Sg->setCurrentRow(row);
}

// Deleting depends on the row's stock, the number of locations and ReadOnly. The toolbar stays
// visible on all tabs, so its buttons also require the location page; PmNeu does not, since its
// menu belongs to the grid on that page. The bounds check covers a grid without a current row.
void TEdiLagDlg::updateCommands()
{
    const bool lagerPage = PC1->currentIndex() == PageLager;
    const int row = Sg->currentRow();
    const bool removable = lagerPage && row >= 0 && row < m_rows.size() &&
                           StockLocations::canRemove(m_rows[row].bestand, int(m_rows.size()), ReadOnly);
    BtnLoeschen->setEnabled(removable);
    BtnNeu->setEnabled(lagerPage && !ReadOnly);
    PmNeu->setEnabled(!ReadOnly);
    PmLoeschen->setEnabled(removable);
}

void TEdiLagDlg::buchen(int row, bool einBuchen)
{
    if (ReadOnly || row < 0 || row >= m_rows.size())
        return;
    Sg->setCurrentRow(row);
    // A copy, not a reference: ladeLagerorte clears m_rows below, and loc.lasId is still needed
    // after that.
    const LocationRow loc = m_rows[row];
    TLagBuchDlg dlg(this);
    dlg.ArtBez = ArtFelder[1]->text();
    dlg.ArtTechBez = ArtFelder[2]->text();
    dlg.ArtBstNr = ArtFelder[4]->text();
    dlg.LagerOrt = loc.lagerort;
    dlg.ArtEinheit = m_einheit;
    dlg.AktAnzahl = loc.bestand;
    dlg.LasId = loc.lasId;
    dlg.EinBuchen = einBuchen;
    if (dlg.exec() != QDialog::Accepted)
        return;
    LagMod = true;
    // The new stock is read back and not calculated from the one handed to the dialog, so bookings
    // made elsewhere in the meantime show as well.
    ladeLagerorte();
    selectLasId(loc.lasId);
}

void TEdiLagDlg::neuerLagerort()
{
    if (ReadOnly)
        return;
    TLaoAusDlg dlg(this);
    dlg.AktLaoId = 0;
    if (dlg.exec() == QDialog::Accepted)
        lagerortHinzufuegen(dlg.AktLaoId);
}

// When neu is false, LagMod stays as it was, but the row is still selected, so the user sees the
// location asked for.
void TEdiLagDlg::lagerortHinzufuegen(int laoId)
{
    // The qualified name is needed because this class has a LocationRow of its own with different
    // fields.
    const StockLocations::LocationRow row = StockLocations::addLocationRow(DM1->db(), AktLagId, laoId);
    if (row.neu)
        LagMod = true;
    ladeLagerorte();
    selectLasId(row.lasId);
}

// Tests the same rule as updateCommands again before it removes anything. LagMod is set only when
// the removal reports success.
void TEdiLagDlg::lagerortLoeschen()
{
    const int row = Sg->currentRow();
    if (row < 0 || row >= m_rows.size() ||
        !StockLocations::canRemove(m_rows[row].bestand, int(m_rows.size()), ReadOnly))
        return;
    if (StockLocations::removeLocationRow(DM1->db(), m_rows[row].lasId))
        LagMod = true;
    // Either way the grid shows what the database holds now, also a booking that
    // another workstation made on the row meanwhile.
    ladeLagerorte();
}

// Offers each location except the current one as a target. If the stock of the current row may not
// be moved, the submenu stays empty.
void TEdiLagDlg::fillMoveMenu()
{
    PmVerschieben->clear();
    const int row = Sg->currentRow();
    if (row < 0 || row >= m_rows.size() ||
        !StockLocations::canMove(m_rows[row].bestand, int(m_rows.size()), ReadOnly))
        return;
    for (const LocationRow &target : std::as_const(m_rows)) {
        if (target.lasId == m_rows[row].lasId)
            continue;
        // The lambda captures the id by value, because the loop reference ends with this method
        // and m_rows may be refilled before the user picks an entry.
        const int lasId = target.lasId;
        PmVerschieben->addAction(target.lagerort, this, [this, lasId] { verschieben(lasId); });
    }
}

// Moves from the row that is current when the entry is picked. A target equal to the source is
// ignored.
void TEdiLagDlg::verschieben(int nachLasId)
{
    const int row = Sg->currentRow();
    if (ReadOnly || row < 0 || row >= m_rows.size() || m_rows[row].lasId == nachLasId)
        return;
    try {
        if (DBArt->LagUmBuchen(m_rows[row].lasId, nachLasId).booked)
            LagMod = true;
    } catch (const DbError &e) {
        showMessage(Message{MessAlgText(3) + u'\r' + e.message(), MsgType::Error, MsgButton::Ok,
                            MsgPlacement::Standard, this});
    }
    // Reached after a failure too, so the grid shows the stored state in either case; then the
    // target becomes current if it still exists.
    ladeLagerorte();
    selectLasId(nachLasId);
}

// Loads a tab's data when the tab is opened, which keeps the start of the editor short. Usage,
// reservations and orders are loaded once and keep that state while the dialog lives. The journal
// is read each time, as bookings may have been added since.
void TEdiLagDlg::seiteGewechselt(int page)
{
    updateCommands();
    // Declared before the switch, because C++ does not allow a jump to a later case label past an
    // initialised variable.
    double anzahl = 0;
    switch (page) {
    case PageUmschlag:
        ladeUmschlag();
        break;
    case PageVerwendet:
        if (!m_verwendetLoaded) {
            m_verwendetLoaded = true;
            ArtNacFrm->LadeDaten(AktArtId, anzahl);
            m_verwendetBox->setTitle(QLocale().toString(anzahl) + QStringLiteral(" mal verwendet in ...."));
        }
        break;
    case PageReservationen:
        if (!m_reservationenLoaded) {
            m_reservationenLoaded = true;
            ResUbsFrm->LadeDaten(AktArtId);
        }
        break;
    case PageBestellungen:
        if (!m_bestellungenLoaded) {
            m_bestellungenLoaded = true;
            BstUbsFrm->LadeDaten(AktArtId);
        }
        break;
    default:
        break;
    }
}

void TEdiLagDlg::ladeUmschlag()
{
    const QLocale locale;
    // Zero and null give an empty cell, so a pure receipt shows nothing under Ausgebucht and a
    // pure issue nothing under Eingebucht.
    const auto amount = [this](const QVariant &v) { return v.toDouble() > 0 ? menge(v.toDouble()) : QString(); };
    QList<GridRow> rows;
    // Newest first; LLI_Id puts entries with the same time into a fixed order.
    for (const DbRow &r : DM1->db().rows("select LLI_Datum, LLI_AnzEin, LLI_AnzAus, LLI_Lagerort, LLI_Text "
                                         "from LLIDaten where LLI_LagId = ? order by LLI_Datum desc, LLI_Id desc",
                                         {AktLagId})) {
        const QDateTime when = r.at(0).toDateTime();
        rows << GridRow{DateText::of(when.date()),
                        locale.toString(when.time(), QLocale::ShortFormat),
                        amount(r.at(1)),
                        amount(r.at(2)),
                        u' ' + r.at(3).toString(),
                        u' ' + r.at(4).toString()};
    }
    SgUms->setRows(rows);
}

// A null minimum reads as 0.
double TEdiLagDlg::storedMinimum() const
{
    return DM1->db().value("select Lag_MBestand from LagDaten where Lag_Id = ?", {AktLagId}).toDouble();
}

// Compares texts, so 5 typed over a shown 5.00 counts as a change although the number is equal. In
// return, an entry that is not a valid number counts too and reaches the check in saveMinimum.
bool TEdiLagDlg::minimumChanged() const
{
    return !ReadOnly && EdMBestand->text() != m_minimumShown;
}

// Returns false, with nothing taken over, when the input is refused, the stock item no longer
// exists or the post fails.
bool TEdiLagDlg::saveMinimum()
{
    const NumberReading value = NumberInput::of(EdMBestand)->check();
    if (value.refused())
        return false;
    // The stock items are not held at start: the editor opens its own.
    CachedDataset &lag = DBArt->IBQLag;
    lag.open(QStringLiteral("select * from LagDaten where Lag_Id = ?"), {AktLagId});
    if (lag.isEmpty())
        return false;
    // An emptied field is stored as 0.
    lag.setValue(QStringLiteral("Lag_MBestand"), value.wert.value_or(0));
    if (!lag.post())
        return false;
    // The saved text becomes the new reference, so minimumChanged is false again and closing does
    // not ask about it.
    m_minimumShown = EdMBestand->text();
    LagMod = true;
    return true;
}

// A minimum that cannot be saved keeps the dialog open with the entry still in the field.
// Otherwise the base class closes it directly, as there is nothing left to ask.
void TEdiLagDlg::sichern()
{
    if (minimumChanged() && !saveMinimum())
        return;
    QDialog::done(Accepted);
}

// QDialog sends Escape, the window's close button and reject through here, so this one place
// covers every way to leave without saving. AutoSichern saves without showing the question;
// answering No drops the entry.
void TEdiLagDlg::done(int result)
{
    if (result != Accepted && minimumChanged()) {
        const bool save = AutoSichern || showMessage(Message{MessAlgText(10), MsgType::Warning,
                                                             MsgButton::Yes | MsgButton::No, MsgPlacement::Standard,
                                                             this}) == MsgButton::Yes;
        if (save)
            saveMinimum();
    }
    QDialog::done(result);
}
