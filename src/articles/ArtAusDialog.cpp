/*
 * Lets the user pick one article from a filtered list or from a category tree whose articles are
 * read on demand. The dialog's constructor reads the stored settings and loads the list; the tree
 * is built there only if it was the last mode used, otherwise on the first switch to it. Switching
 * views carries the selected article across by its id. A double click in either view fills the
 * result members and ends the dialog through done, which writes the settings back before closing.
 */
#include "ArtAusDialog.h"

#include "ColumnFieldStrip.h"
#include "NumberFormat.h"
#include "DBVexaProf.h"
#include "DmKonDb.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"
#include "WorkArea.h"

#include <QCollator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QEvent>

#include <cmath>

namespace {

const QColor BandColor(0xE7, 0xEF, 0xF5);

// StateRole holds the database id on category and article nodes, -1 on the root and -10 on the
// dummy child. Ids of categories and articles can coincide, so a reader must check KindRole before
// using the state as an id.
QTreeWidgetItem *node(const QString &text, int state, int kind)
{
    auto *item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, TArtAusFrm::StateRole, state);
    item->setData(0, TArtAusFrm::KindRole, kind);
    return item;
}

// Takes all children off the node, orders them by caption with a collator that ignores case, and
// puts them back. The sort is stable, so children whose captions compare equal keep their earlier
// order.
void sortChildren(QTreeWidgetItem *item)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<QTreeWidgetItem *> children = item->takeChildren();
    std::stable_sort(children.begin(), children.end(), [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return collator.compare(a->text(0), b->text(0)) < 0;
    });
    item->addChildren(children);
}

// Caption of the dummy child only; expandCategory recognises that node by its state -10, not by
// this text.
const QString Placeholder = QStringLiteral("Dummy");

} // namespace

TArtAusFrm::TArtAusFrm(Db &db, QWidget *parent) : QWidget(parent), m_db(db)
{
    TV1 = new QTreeWidget(this);
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setHeaderLabel(QStringLiteral(" Artikelstamm (nur lesen)"));
    // Expanding a node from code emits this signal as well. LadeDaten and GeheZu depend on that to
    // get the articles of a category loaded.
    connect(TV1, &QTreeWidget::itemExpanded, this, &TArtAusFrm::expandCategory);
    connect(TV1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TV1SelectionChanged(item); });

    PFenster = new QGroupBox(QStringLiteral("Artikel auswählen ......"), this);
    TitelRechts = new QLabel(PFenster);
    PDaten = new QWidget(PFenster);
    auto *form = new QFormLayout(PDaten);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The order of these nine labels must match the nine values built in TV1SelectionChanged,
    // which are assigned to the fields by position.
    for (const char *label : {"Artikelbezeichnung:", "Spezifikation:", "Aggregate/Artikeltyp:", "Zusatzinformation:",
                              "Lieferantenfirma:", "Bestellnummer:", "Lieferung:", "Preis :", "Lieferzeit:"}) {
        auto *field = new QLineEdit(PDaten);
        field->setReadOnly(true);
        form->addRow(QString::fromUtf8(label), field);
        Felder << field;
    }
    auto *right = new QVBoxLayout(PFenster);
    right->addWidget(TitelRechts);
    right->addWidget(PDaten);
    right->addStretch();
    PDaten->hide();

    auto *splitter = new QSplitter(this);
    splitter->addWidget(TV1);
    splitter->addWidget(PFenster);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({500, 500});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

void TArtAusFrm::TV1SelectionChanged(QTreeWidgetItem *item)
{
    // The item is null when the tree has no current node, which is treated like any node that is
    // not an article.
    const bool artikel = item && item->data(0, KindRole).toInt() == KindArtikel;
    // The query runs only for article nodes. If the article has no row in the table, art stays
    // empty and the panel is shown with blank fields.
    const auto art = artikel ? m_db.row("select a.Art_Bezeichnung, a.Art_TechBez, t.Atp_Bezeichnung, a.Art_Bemerkung, "
                                        "a.Art_KonId, a.Art_BstNummer, a.Art_StkEinheit, a.Art_Einheit, a.Art_Preis, "
                                        "a.Art_LZeit from ArtDaten a left outer join AtpDaten t on t.Atp_Id = a.Art_AtpId "
                                        "where a.Art_Id = ?",
                                        {item->data(0, StateRole)})
                             : std::nullopt;
    PDaten->setVisible(artikel);
    PFenster->setTitle(artikel ? QString() : QStringLiteral("Artikel im Baum auswählen"));
    TitelRechts->setText(artikel ? QStringLiteral("Artikeldaten") : QString());
    if (!artikel)
        return;
    const auto text = [&](const char *column) { return art ? art->value(QString::fromLatin1(column)).toString() : QString(); };
    const int konId = art ? art->value("Art_KonId").toInt() : 0;
    // A missing price gives an empty field, while a stored price of 0 is still printed as a price.
    // Package size and unit are joined with a space and trimmed, so 10 and "Stk" give "10 Stk" and
    // a missing part leaves no stray blank.
    const QStringList values{
        text("Art_Bezeichnung"), text("Art_TechBez"), text("Atp_Bezeichnung"), text("Art_Bemerkung"),
        konId > 0 && DBKon ? DBKon->LieferantenText(konId).text : QString(), text("Art_BstNummer"),
        (text("Art_StkEinheit") + u' ' + text("Art_Einheit")).trimmed(),
        art && !art->value("Art_Preis").isNull()
            ? formatZahl(art->value("Art_Preis").toDouble(), 2) + QStringLiteral(" pro Verpackungseinheit")
            : QString(),
        text("Art_LZeit").isEmpty() ? QString() : text("Art_LZeit") + QStringLiteral(" in Tage")};
    for (int i = 0; i < Felder.size(); ++i)
        Felder[i]->setText(values.value(i));
}

void TArtAusFrm::LadeDaten(const ArtAusSettings &state)
{
    TV1->clear();
    // Clearing the tree deletes its items, so the map of raw pointers to them has to be emptied
    // along with it.
    m_kategorien.clear();
    m_root = node(QStringLiteral("Artikel [auswählen mit Doppelklick]"), -1, KindRoot);
    TV1->addTopLevelItem(m_root);

    // Grouping the rows by parent first lets the whole tree be built from one query. Top
    // categories are those stored with parent -1, the id paired with the root below.
    QHash<int, QList<DbRow>> byParent;
    for (const DbRow &r : m_db.rows("select Lka_Id, Lka_ParentId, Lka_Bezeichnung from LkaDaten"))
        byParent[r.at(1).toInt()] << r;
    // Only categories found here get a dummy child, which saves a query per category while
    // building.
    QSet<int> withArticles;
    for (const DbRow &r : m_db.rows("select distinct Art_LkaId from ArtDaten where Art_LkaId is not null"))
        withArticles.insert(r.at(0).toInt());
    // Categories hang below their parent, the top ones below the root; a category whose
    // parents run in a circle is never reached from the top and is not shown.
    QList<std::pair<QTreeWidgetItem *, int>> pending{{m_root, -1}};
    // Works level by level: a category is queued when its node is created, and its own children
    // are added when its turn comes.
    while (!pending.isEmpty()) {
        const auto [parent, parentId] = pending.takeFirst();
        for (const DbRow &r : byParent.value(parentId)) {
            const int id = r.at(0).toInt();
            // Skips a category that already has a node and one that names itself as parent, so an
            // id is placed once and the loop comes to an end.
            if (m_kategorien.contains(id) || id == parentId)
                continue;
            QTreeWidgetItem *item = node(u' ' + r.at(2).toString() + u' ', id, KindKategorie);
            parent->addChild(item);
            m_kategorien.insert(id, item);
            // The dummy child makes the category expandable before its articles are read. Its kind
            // -1 matches no Kind value, so selecting or double-clicking it is not taken for an
            // article.
            if (withArticles.contains(id))
                item->addChild(node(Placeholder, -10, -1));
            pending << std::pair{item, id};
        }
        sortChildren(parent);
    }
    m_root->setExpanded(true);
    TV1->setCurrentItem(m_root);

    // Saved ids that no longer have a category are passed over. This must come before the
    // selection below, because expanding is what creates the article nodes.
    for (const int id : state.offeneKategorien)
        if (QTreeWidgetItem *item = m_kategorien.value(id))
            item->setExpanded(true);
    switch (state.auswahl) {
    case ArtAusSettings::Knoten::Root:
        TV1->setCurrentItem(m_root);
        break;
    case ArtAusSettings::Knoten::Kategorie:
        if (QTreeWidgetItem *item = m_kategorien.value(state.auswahlId))
            TV1->setCurrentItem(item);
        break;
    case ArtAusSettings::Knoten::Artikel:
        // An article is found only if its category was among those just opened; otherwise the root
        // stays selected.
        if (QTreeWidgetItem *item = artikel(state.auswahlId))
            TV1->setCurrentItem(item);
        break;
    case ArtAusSettings::Knoten::Keiner:
        break;
    }
}

void TArtAusFrm::expandCategory(QTreeWidgetItem *item)
{
    if (item->data(0, KindRole).toInt() != KindKategorie || item->childCount() == 0)
        return;
    // The dummy was sorted in among the subcategories, so it can stand at any position and all
    // children are checked.
    QTreeWidgetItem *placeholder = nullptr;
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->data(0, StateRole).toInt() == -10)
            placeholder = item->child(i);
    if (!placeholder)
        return;
    // Deleting a tree item also removes it from its parent. Without the dummy, a later expansion
    // returns early, so the articles of a category are read once per LadeDaten.
    delete placeholder;
    for (const DbRow &r : m_db.rows("select Art_Id, Art_Bezeichnung from ArtDaten where Art_LkaId = ?",
                                    {item->data(0, StateRole)}))
        item->addChild(node(r.at(1).toString(), r.at(0).toInt(), KindArtikel));
    // Sorts the new articles together with the subcategories already there, by caption alone.
    sortChildren(item);
}

// Searches only nodes that exist, so an article in a category not yet opened gives null. GeheZu
// opens the category first for that reason.
QTreeWidgetItem *TArtAusFrm::artikel(int artId) const
{
    for (QTreeWidgetItem *cat : m_kategorien)
        for (int i = 0; i < cat->childCount(); ++i)
            if (cat->child(i)->data(0, KindRole).toInt() == KindArtikel
                && cat->child(i)->data(0, StateRole).toInt() == artId)
                return cat->child(i);
    return nullptr;
}

bool TArtAusFrm::GeheZu(int artId)
{
    // An unknown article and one without a category both give a null value here, and the method
    // then returns false without touching the tree.
    const QVariant lka = m_db.value("select Art_LkaId from ArtDaten where Art_Id = ?", {artId});
    QTreeWidgetItem *cat = lka.isNull() ? nullptr : m_kategorien.value(lka.toInt());
    if (!cat)
        return false;
    QList<QTreeWidgetItem *> path;
    QSet<QTreeWidgetItem *> seen;
    // Climbs from the category to the root, whose parent is null. Prepending puts the root first,
    // so the nodes are opened from the outside in.
    for (QTreeWidgetItem *p = cat; p && !seen.contains(p); p = p->parent()) {
        seen.insert(p);
        path.prepend(p);
    }
    for (QTreeWidgetItem *p : path)
        p->setExpanded(true);
    // The lookup has to follow the loop, because opening the category has just replaced its dummy
    // with the article nodes.
    QTreeWidgetItem *item = artikel(artId);
    if (item)
        TV1->setCurrentItem(item);
    return item != nullptr;
}

void TArtAusFrm::SaveTree(ArtAusSettings &state) const
{
    // The lists are reset even if the tree was never built, so a caller that wants to keep the
    // stored state must not call this before LadeDaten.
    state.offeneKategorien.clear();
    state.auswahl = ArtAusSettings::Knoten::Keiner;
    if (!m_root)
        return;
    for (auto it = m_kategorien.cbegin(); it != m_kategorien.cend(); ++it)
        if (it.value()->isExpanded())
            state.offeneKategorien << it.key();
    // The hash yields its keys in no fixed order; sorting makes the same set of open categories
    // come out the same each time.
    std::sort(state.offeneKategorien.begin(), state.offeneKategorien.end());
    const QTreeWidgetItem *current = TV1->currentItem();
    if (!current)
        return;
    switch (current->data(0, KindRole).toInt()) {
    case KindRoot:
        state.auswahl = ArtAusSettings::Knoten::Root;
        break;
    case KindKategorie:
        state.auswahl = ArtAusSettings::Knoten::Kategorie;
        state.auswahlId = current->data(0, StateRole).toInt();
        break;
    case KindArtikel:
        state.auswahl = ArtAusSettings::Knoten::Artikel;
        state.auswahlId = current->data(0, StateRole).toInt();
        break;
    }
}

// ---------------------------------------------------------------------------------------

std::optional<int> TArtAusDlg::Auswaehlen(const QString &titel, QWidget *owner)
{
    TArtAusDlg dialog(owner);
    dialog.Titel = titel;
    // Gewaehlt is 1, the close button gives 2 and Escape gives QDialog's 0, so everything but a
    // double click on an article returns nothing.
    if (dialog.exec() != Gewaehlt)
        return std::nullopt;
    return dialog.ArtId;
}

TArtAusDlg::TArtAusDlg(QWidget *parent) : QDialog(parent), m_db(DM1->db())
{
    setObjectName(QStringLiteral("ArtAusDlg"));
    setWindowTitle(QStringLiteral("Artikel auswählen"));

    m_baumButton = new QToolButton(this);
    m_baumButton->setText(QStringLiteral("Baumansicht"));
    m_baumButton->setToolTip(QStringLiteral("Baumansicht"));
    m_baumButton->setCheckable(true);
    m_listButton = new QToolButton(this);
    m_listButton->setText(QStringLiteral("Listenansicht"));
    m_listButton->setToolTip(QStringLiteral("Listenansicht"));
    m_listButton->setCheckable(true);
    auto *beenden = new QToolButton(this);
    beenden->setIcon(commandIcon(Command::Close));
    beenden->setText(QStringLiteral("Beenden"));
    beenden->setToolTip(QStringLiteral("Beenden"));
    connect(m_baumButton, &QToolButton::clicked, this, &TArtAusDlg::Baumansicht);
    connect(m_listButton, &QToolButton::clicked, this, &TArtAusDlg::Listenansicht);
    connect(beenden, &QToolButton::clicked, this, [this] { done(Abgebrochen); });
    auto *bar = new QHBoxLayout;
    bar->addWidget(m_baumButton);
    bar->addWidget(m_listButton);
    bar->addStretch();
    bar->addWidget(beenden);

    auto *listPage = new QWidget(this);
    Sg1 = new ListGrid(listPage);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    // The three hidden columns hold the article, category and type ids in enum order, so a chosen
    // row gives its ids without another query.
    const GridColumn hidden{.width = 0, .sort = SortStyle::None, .hidden = true};
    Sg1->setColumns({{.caption = "Hauptkategorie"}, {.caption = "Artikelbezeichnung"}, {.caption = "Artikelnummer/Typ"},
                     {.caption = "Bestellnummer"}, {.caption = "Lieferant"}, hidden, hidden, hidden});
    Sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    InitGrid(Sg1);
    Sg1->setBanding(true);
    Sg1->setBandColor(BandColor);
    connect(Sg1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Sg1DblClick(index.row());
    });
    // The widths are shared out from the viewport, not the grid, so its resize events are the ones
    // to watch.
    Sg1->viewport()->installEventFilter(this);
    auto *filters = new ColumnFieldStrip(Sg1, listPage);
    // Edit i filters column i: the strip places it under ColKategorie + i and FilterAnwenden uses
    // plain i, which agree because ColKategorie is 0.
    for (int i = 0; i < ArtAusSettings::FilterCount; ++i) {
        Fs[i] = new QLineEdit(listPage);
        Fs[i]->setObjectName(QStringLiteral("Fs%1").arg(i + 1));
        connect(Fs[i], &QLineEdit::textChanged, this, &TArtAusDlg::FilterAnwenden);
        filters->addField(ColKategorie + i, Fs[i]);
    }
    LStatus = new QLabel(listPage);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(Sg1, 1);
    listLayout->addWidget(filters);
    listLayout->addWidget(LStatus);

    ArtAusFrm = new TArtAusFrm(m_db, this);
    connect(ArtAusFrm->TV1, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { TV1DblClick(item); });

    // The page order is fixed by zeigeModus, which shows index 0 for the list and 1 for the tree.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(listPage);
    m_pages->addWidget(ArtAusFrm);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_pages, 1);
    TFmBldDlg::InitFormFont(this);

    m_settings = ArtAusSettings::parse(ProfileFile(ArtAusFile).read());
    m_baum = m_settings.baum;
    // Both start from the stored article. showEvent compares them to see whether the creator has
    // set another LObj before showing the dialog.
    LObj = m_initObj = m_settings.lObj;
    for (int i = 0; i < ArtAusSettings::FilterCount; ++i) {
        // Without the blocker each restored text would run FilterAnwenden while the list is still
        // empty; it is called once below, after loading and sorting.
        const QSignalBlocker block(Fs[i]);
        Fs[i]->setText(m_settings.filter.value(i));
    }
    ListeLaden();
    if (m_baum) {
        ArtAusFrm->LadeDaten(m_settings);
        m_baumGebaut = true;
    }
    Sg1->sortBy({{ColKategorie, Qt::AscendingOrder}, {ColBezeichnung, Qt::AscendingOrder}});
    FilterAnwenden();
    fillWorkArea(this, 20, QSize(1000, 650));
    zeigeModus();
}

void TArtAusDlg::ListeLaden()
{
    // The selected fields must stay in the order of enum Column, since the row is read by those
    // numbers. The inner join drops articles without a category, while the outer join keeps those
    // without a supplier.
    QString sql = QStringLiteral("select k.Lka_Bezeichnung, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, "
                                 "f.Kon_Firma, a.Art_Id, k.Lka_Id, a.Art_AtpId from ArtDaten a "
                                 "join LkaDaten k on k.Lka_Id = a.Art_LkaId "
                                 "left outer join KonDaten f on f.Kon_Id = a.Art_KonId");
    QVariantList params;
    // With AuswahlKonId at 0 no condition is added and the whole register is listed.
    if (AuswahlKonId > 0) {
        sql += QStringLiteral(" where a.Art_KonId = ?");
        params << AuswahlKonId;
    } else if (AuswahlKonId < 0) {
        // No supplier may be stored as null or as an id below 1, and both count here.
        sql += QStringLiteral(" where a.Art_KonId is null or a.Art_KonId < ?");
        params << 1;
    }
    QList<GridRow> rows;
    for (const DbRow &r : m_db.rows(sql, params)) {
        GridRow row;
        for (int c = ColKategorie; c <= ColLieferant; ++c)
            row.cells << r.at(c).toString();
        // The ids go in as numbers so that findRow can compare them with an id. A missing type
        // stays an empty cell instead of becoming 0.
        row.cells << r.at(ColArtId).toInt() << r.at(ColLkaId).toInt()
                  << (r.at(ColAtpId).isNull() ? QVariant() : QVariant(r.at(ColAtpId).toInt()));
        rows << row;
    }
    // Counts the rows read, before any filter, as the total for the status line.
    m_geladen = int(rows.size());
    Sg1->setRows(rows);
    updateStatus();
}

void TArtAusDlg::FilterAnwenden()
{
    // Filtering is off while the texts are handed over one by one and is switched on once all of
    // them are set.
    Sg1->setFilterActive(false);
    for (int i = 0; i < ArtAusSettings::FilterCount; ++i)
        Sg1->setFilter(i, Fs[i]->text());
    Sg1->setFilterActive(true);
    updateStatus();
}

void TArtAusDlg::Sg1Resize()
{
    const int width = Sg1->viewport()->width();
    const double shares[] = {0.18, 0.20, 0.20, 0.20};
    int used = 0;
    // The last column takes what rounding leaves over. At a width of 333 the first four get 60,
    // 67, 67 and 67, together 261, and the last gets 72. The lower limit of 3 keeps it from
    // vanishing in a very narrow grid.
    for (int c = ColKategorie; c < ColLieferant; ++c) {
        const int w = int(std::lround(width * shares[c]));
        Sg1->setColumnWidth(c, w);
        used += w;
    }
    Sg1->setColumnWidth(ColLieferant, std::max(3, width - used));
}

bool TArtAusDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Sg1->viewport() && event->type() == QEvent::Resize)
        Sg1Resize();
    // The event is passed on after the widths are set, so the viewport still handles its own
    // resize.
    return QDialog::eventFilter(watched, event);
}

void TArtAusDlg::updateStatus()
{
    LStatus->setText(QStringLiteral("Status : %1 von %2 Datensätze sind geladen").arg(Sg1->rowCount()).arg(m_geladen));
}

void TArtAusDlg::zeigeModus()
{
    setWindowTitle((m_baum ? QStringLiteral("Artikelauswahl Baumübersicht ") : QStringLiteral("Artikelauswahl Listenübersicht "))
                   + Titel + QStringLiteral(" (Auswahl mit Doppelklick)"));
    // A click toggles a checkable button by itself, so clicking the active mode would release it.
    // Setting both from m_baum restores the pair, and setChecked does not emit clicked, so no
    // switch is triggered again.
    m_baumButton->setChecked(m_baum);
    m_listButton->setChecked(!m_baum);
    m_pages->setCurrentIndex(m_baum ? 1 : 0);
}

void TArtAusDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Titel is set only after construction, so the caption made by the constructor lacks it and
    // has to be built again here.
    zeigeModus();
    if (m_baum) {
        // With LObj unchanged, the selection restored from the settings stays; only an article set
        // by the creator moves it.
        if (LObj != m_initObj)
            ArtAusFrm->GeheZu(LObj);
    } else {
        const int row = Sg1->findRow(ColArtId, LObj);
        if (row >= 0)
            Sg1->setCurrentRow(row);
    }
}

void TArtAusDlg::Baumansicht()
{
    m_baum = true;
    // The first switch builds the tree from the settings read at the start; later switches keep
    // the nodes and whatever the user has opened.
    if (!m_baumGebaut) {
        ArtAusFrm->LadeDaten(m_settings);
        m_baumGebaut = true;
    }
    zeigeModus();
    // Taken from the list's current row; without a valid id the tree keeps its own selection.
    const int artId = Sg1->value(Sg1->currentRow(), ColArtId).toInt();
    if (artId > 0)
        ArtAusFrm->GeheZu(artId);
}

void TArtAusDlg::Listenansicht()
{
    m_baum = false;
    // The current item is null while the tree has not been built, and the list selection is then
    // left alone.
    const QTreeWidgetItem *item = ArtAusFrm->TV1->currentItem();
    if (item && item->data(0, TArtAusFrm::KindRole).toInt() == TArtAusFrm::KindArtikel) {
        const int row = Sg1->findRow(ColArtId, item->data(0, TArtAusFrm::StateRole));
        if (row >= 0)
            Sg1->setCurrentRow(row);
    }
    zeigeModus();
}

void TArtAusDlg::Sg1DblClick(int row)
{
    // Rows lacking an article or category id cannot be chosen, and the dialog stays open.
    if (row < 0 || row >= Sg1->rowCount() || Sg1->text(row, ColArtId).isEmpty() || Sg1->text(row, ColLkaId).isEmpty())
        return;
    ArtId = Sg1->value(row, ColArtId).toInt();
    LkaId = Sg1->value(row, ColLkaId).toInt();
    // An article without a type gives 0 here, as an empty cell converts to 0.
    ArtAtpId = Sg1->value(row, ColAtpId).toInt();
    done(Gewaehlt);
}

void TArtAusDlg::TV1DblClick(QTreeWidgetItem *item)
{
    // A double click on the root, a category or the dummy chooses nothing.
    if (!item || item->data(0, TArtAusFrm::KindRole).toInt() != TArtAusFrm::KindArtikel)
        return;
    ArtId = item->data(0, TArtAusFrm::StateRole).toInt();
    // Tree nodes carry only the article id, so the type is read from the database; a null type
    // becomes 0.
    ArtAtpId = m_db.value("select Art_AtpId from ArtDaten where Art_Id = ?", {ArtId}).toInt();
    done(Gewaehlt);
}

ArtAusSettings TArtAusDlg::currentSettings() const
{
    // Starting from the settings as read keeps the stored open categories and selection when the
    // tree was not built this time; SaveTree would wipe them.
    ArtAusSettings s = m_settings;
    s.baum = m_baum;
    const int row = Sg1->currentRow();
    // The list's current article is remembered in either mode, with -1 for no current row.
    s.lObj = row >= 0 ? Sg1->value(row, ColArtId).toInt() : -1;
    for (int i = 0; i < ArtAusSettings::FilterCount; ++i)
        s.filter[i] = Fs[i]->text();
    if (m_baumGebaut)
        ArtAusFrm->SaveTree(s);
    return s;
}

void TArtAusDlg::done(int result)
{
    // Accepting, rejecting and closing a QDialog all pass through done, so mode, filters and tree
    // state are saved on cancel as well.
    ProfileFile(ArtAusFile).write(currentSettings().lines());
    QDialog::done(result);
}
