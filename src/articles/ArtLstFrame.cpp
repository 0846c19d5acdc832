/*
 * Edits the article list of one owner in a grid and writes it back through ArtListStore. Typ
 * selects which of the three lists is meant; Init adapts the columns to it and has to run before
 * LadeDaten, because the rows are filled according to LagOrt. The grid itself holds the working
 * state, with ids, reservation and location order in hidden columns, while m_preis keeps the
 * numeric prices beside it. The menu actions open a selection dialog and pass its result to a
 * matching Gewaehlt method, which changes the rows and reports the change through setModify.
 * Eintraege turns the rows into what saving, locking and the total price work on.
 */
#include "ArtLstFrame.h"

#include "ArtAgrDialog.h"
#include "ArtAusDialog.h"
#include "ArtChkDialog.h"
#include "ArtDatDialog.h"
#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "LaoReiDialog.h"
#include "ListGrid.h"
#include "Money.h"
#include "ReadOnlyMode.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"

#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

const QColor BandColor(0xE7, 0xEF, 0xF5); // 16117735 in blue-green-red order
const int FixedWidths = 270;              // columns 0 to 2 and 8 as Init sets them

} // namespace

TArtLstFrm::TArtLstFrm(QWidget *parent) : QWidget(parent), m_db(DM1->db())
{
    setObjectName(QStringLiteral("ArtLstFrm"));
    Sg = new ListGrid(this);
    Sg->setObjectName(QStringLiteral("Sg"));
    const GridColumn hidden{.width = 0, .sort = SortStyle::None, .hidden = true, .resizable = false};
    // The range is asked for through a function, so it follows the Typ in force at that moment and
    // not the one at construction.
    Sg->setColumns({{.caption = "Anzahl", .width = 50, .sort = SortStyle::Number, .alignment = Qt::AlignCenter,
                     .decimals = 2, .resizable = false, .editable = true, .range = [this] { return anzahlBereich(); }},
                    {.caption = "Einheit", .width = 50, .alignment = Qt::AlignCenter, .resizable = false},
                    {.caption = "Lager", .width = 50, .kind = CellKind::Check, .alignment = Qt::AlignCenter,
                     .resizable = false},
                    {.caption = " Lagerorte", .width = 180},
                    {.caption = " Artikelbezeichnung", .width = 180},
                    {.caption = " Artikelnummer/Typ ", .width = 180},
                    {.caption = " Bestellnummer", .width = 180},
                    {.caption = " Lieferant", .width = 180},
                    {.caption = "Einheitspreis", .width = 120, .alignment = Qt::AlignRight},
                    hidden, hidden, hidden, hidden});
    Sg->setSelectionBehavior(QAbstractItemView::SelectItems);
    Sg->setSelectionMode(QAbstractItemView::SingleSelection);
    Sg->setContextMenuPolicy(Qt::CustomContextMenu);
    Sg->rows().setEditableCells([this](int row, int) { return RW && ArtIdAt(row) > 0; });
    connect(&Sg->rows(), &ListGridModel::cellEdited, this, [this](int row, int column, const QVariant &before) {
        if (column != ColAnzahl || setAnzahl(row, Sg->value(row, ColAnzahl).toString()))
            return;
        // A quantity that cannot be read, or lies outside its range, is refused at its cell,
        // which shows again what it held.
        const QString text = Sg->value(row, ColAnzahl).toString();
        // The refused text is read before the old value goes back into the cell, because the
        // message needs it. Text that is no number is passed on as NaN.
        const std::optional<double> wert = ValueRanges::lese(text);
        Sg->setValue(row, ColAnzahl, before);
        if (ArtIdAt(row) > 0)
            TDM1::MessageDlgPro(anzahlBereich().refusal(wert.value_or(std::numeric_limits<double>::quiet_NaN())),
                                MsgType::Error, MsgButton::Ok, this);
    });
    connect(Sg, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double click on the quantity is left to the cell editor; on the other columns it opens
        // the checkbox list.
        if (RW && index.isValid() && index.column() != ColAnzahl)
            PmArtCheckListeClick();
    });
    connect(Sg, &QWidget::customContextMenuRequested, this, &TArtLstFrm::showMenu);
    // Qt delivers tool tip events of a scroll area to its viewport, so the filter sits there and
    // not on the grid.
    Sg->viewport()->installEventFilter(this);

    PMartikel = new QMenu(this);
    PmArtCheckListe = PMartikel->addAction(QStringLiteral("mehrere Artikel auswählen (Checkboxliste)"), this,
                                           &TArtLstFrm::PmArtCheckListeClick);
    PmArtBaumAuswahl = PMartikel->addAction(QStringLiteral("einzelner Artikel auswählen (Liste oder Baum)"), this,
                                            &TArtLstFrm::PmArtBaumAuswahlClick);
    ArtAgrAuswahl = PMartikel->addAction(QStringLiteral("Artikel aus unterlagerten Aggregaten auswählen"), this,
                                         &TArtLstFrm::ArtAgrAuswahlClick);
    PMartikel->addSeparator();
    PmArtListeBearbeiten = PMartikel->addAction(commandIcon(Command::Search), QStringLiteral("Artikel nachschlagen"),
                                                this, [this] {
                                                    const int row = Sg->currentRow();
                                                    if (row >= 0)
                                                        TArtDatDlg::Nachschlagen(ArtIdAt(row));
                                                });
    PmArtListeBearbeiten->setEnabled(false);
    PMartikel->addSeparator();
    PmArtEntfernen = PMartikel->addAction(commandIcon(Command::Delete), QStringLiteral("Artikel entfernen"), this,
                                          &TArtLstFrm::PmArtEntfernenClick);
    PmLagerort = PMartikel->addAction(QStringLiteral("Lagerort Reihenfolge ändern"), this,
                                      &TArtLstFrm::PmLagerortClick);
    // The look-up action is left out because it changes nothing in the list.
    for (QAction *writing : {PmArtCheckListe, PmArtBaumAuswahl, ArtAgrAuswahl, PmArtEntfernen, PmLagerort})
        ReadOnlyMode::writes(writing);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Sg);
}

ArtListTyp TArtLstFrm::typ() const
{
    // An unknown Typ is treated as the parts list of an equipment item.
    return artListTypFromString(Typ).value_or(ArtListTyp::ARL);
}

ArtListStore TArtLstFrm::store() const
{
    // Built anew for each call, so that a changed Typ takes effect at once.
    return ArtListStore(m_db, typ());
}

void TArtLstFrm::Init()
{
    TFmBldDlg::InitFormFont(this);
    InitGrid(Sg);
    Sg->setBanding(true);
    Sg->setBandColor(BandColor);
    Sg->setDefaultRowHeight(24);
    // The parts list has no location order, so the database is not asked for it.
    LagOrt = typ() != ArtListTyp::ARL && store().hasSeveralLocations();
    ArtAgrAuswahl->setVisible(typ() == ArtListTyp::WER);
    const int widths[] = {50, 50, 50, LagOrt ? 180 : 0, 180, 180, 180, 180, 120};
    for (int c = ColAnzahl; c <= ColPreis; ++c)
        Sg->setColumnWidth(c, widths[c]);
    Sg->setColumnHidden(ColLagerorte, !LagOrt);
    for (int c = ColArtId; c <= ColLasIds; ++c)
        Sg->setColumnHidden(c, true);
    // Init switches stock booking off; a caller that wants it has to set Lager afterwards.
    Lager = false;
    Modify = false;
}

void TArtLstFrm::LadeDaten(int Id)
{
    // Kept for ArtAgrAuswahlClick, which offers the articles below this owner.
    SId = Id;
    Sg->clearRows();
    m_preis.clear();
    // An owner without a valid id, such as one not stored yet, gets an empty list.
    if (Id > 0)
        for (const ArtListLine &line : store().load(Id))
            ZeigeDaten(line, true);
    // The first load sorts by description; later loads keep the order the user has chosen.
    if (Sg->sortOrder().isEmpty())
        Sg->sortBy({{ColBezeichnung, Qt::AscendingOrder}});
    else
        Sg->resort();
    if (Sg->rowCount() > 0)
        Sg->setCurrentRow(0);
    Modify = false;
}

void TArtLstFrm::ZeigeDaten(const ArtListLine &line, bool neu)
{
    const int row = Sg->addRow(GridRow(QVariantList(ColLasIds + 1)));
    ArtListLine shown = line;
    // `neu` decides about the quantity: true keeps the one in the line, false leaves the cell
    // empty for the user to fill in.
    if (!neu)
        shown.anzahl = QVariant();
    fillRow(row, shown);
}

// Writes a row's cells; a stored work-order row keeps its own price and reservation.
void TArtLstFrm::fillRow(int row, const ArtListLine &line)
{
    GridRow r;
    // The cells start as null, and reservation and stock item stay null unless they are above
    // zero. Hinweis relies on this to tell whether a row has a reservation.
    r.cells = QVariantList(ColLasIds + 1);
    r.cells[ColAnzahl] = line.anzahl;
    r.cells[ColEinheit] = line.einheit;
    r.cells[ColLager] = line.lagId > 0;
    if (LagOrt && line.lagId > 0)
        r.cells[ColLagerorte] = store().locationText(line.lagId, line.lasIds);
    r.cells[ColBezeichnung] = line.bezeichnung;
    r.cells[ColTechBez] = line.techBez;
    r.cells[ColBstNummer] = line.bstNummer;
    r.cells[ColLieferant] = line.lieferant;
    r.cells[ColPreis] = Money::of(line.preis).currencyText() + QStringLiteral("   ");
    r.cells[ColArtId] = line.artId;
    // A row with a reservation is shown in red across its visible columns.
    if (line.reserviert > 0) {
        r.cells[ColReserviert] = line.reserviert;
        for (int c = ColAnzahl; c <= ColPreis; ++c)
            r.styles.insert(c, CellStyle{{}, Qt::red, false});
    }
    if (line.lagId > 0)
        r.cells[ColLagId] = line.lagId;
    r.cells[ColLasIds] = line.lasIds;
    Sg->updateRow(row, r);
    // The price cell holds only formatted text, so the number is kept here by article id for
    // saving, for the total and for DatenRefresh.
    m_preis.insert(line.artId, line.preis);
}

int TArtLstFrm::ArtIdAt(int row) const
{
    // Returns 0 for a row outside the grid, so callers can pass a current row of -1 without a
    // check of their own.
    return row >= 0 && row < Sg->rowCount() ? Sg->value(row, ColArtId).toInt() : 0;
}

void TArtLstFrm::DatenRefresh()
{
    QList<int> ids;
    for (int r = 0; r < Sg->rowCount(); ++r)
        if (ArtIdAt(r) > 0)
            ids << ArtIdAt(r);
    QHash<int, ArtListLine> current;
    for (const ArtListLine &line : store().articles(ids))
        current.insert(line.artId, line);
    for (int r = 0; r < Sg->rowCount(); ++r) {
        const auto it = current.constFind(ArtIdAt(r));
        // An article the store no longer returns keeps its row as it was.
        if (it == current.cend())
            continue;
        // Only the article data is renewed. Quantity, location order and reservation belong to the
        // list and are carried over from the row; a work order also keeps its price, while the
        // other lists take the current one.
        ArtListLine line = *it;
        line.anzahl = Sg->value(r, ColAnzahl);
        line.lasIds = Sg->text(r, ColLasIds);
        line.reserviert = Sg->value(r, ColReserviert).toDouble();
        if (typ() == ArtListTyp::ERS)
            line.preis = m_preis.value(line.artId);
        fillRow(r, line);
    }
}

QList<ArtListEntry> TArtLstFrm::Eintraege() const
{
    QList<ArtListEntry> entries;
    for (int r = 0; r < Sg->rowCount(); ++r) {
        const int artId = ArtIdAt(r);
        // An empty quantity converts to 0, so an article picked but not filled in is saved with
        // quantity 0. Rows without an article are skipped.
        if (artId > 0)
            entries << ArtListEntry{artId, Sg->value(r, ColAnzahl).toDouble(), Sg->text(r, ColLasIds),
                                    m_preis.value(artId)};
    }
    return entries;
}

void TArtLstFrm::Speichern(int Id)
{
    if (Id <= 0)
        return;
    // Lager has an effect on a work order's list only. Modify is cleared after the save, so an
    // exception from it leaves the list marked as changed.
    store().save(Id, Eintraege(), Lager && typ() == ArtListTyp::ERS);
    Modify = false;
}

void TArtLstFrm::Speichern(Tx &tx, int Id) const
{
    // Modify stays as it is, because the caller's transaction is still open when this returns.
    store().save(tx, Id, Eintraege(), Lager && typ() == ArtListTyp::ERS);
}

// Uses the same entries as the save, so the locks fit what is written as long as the grid is not
// changed between the two calls.
RowLocks TArtLstFrm::locks(Tx &tx, int Id) const { return store().locks(tx, Id, Eintraege()); }

double TArtLstFrm::GesamtPreis() const
{
    double sum = 0;
    // Two pieces at 3.50 and a row without quantity at 10.00 give 7.00.
    for (const ArtListEntry &e : Eintraege())
        sum += e.anzahl * e.preis;
    return sum;
}

QString TArtLstFrm::Hinweis(int row, int column) const
{
    // The quantity column shows no hint. The row is checked through ArtIdAt before its reservation
    // is read.
    if (column < ColEinheit || ArtIdAt(row) <= 0 || Sg->value(row, ColReserviert).isNull())
        return {};
    return QStringLiteral("Reserviert : ") + Sg->text(row, ColReserviert);
}

bool TArtLstFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Sg->viewport() && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = Sg->indexAt(help->pos());
        const QString hint = index.isValid() ? Hinweis(index.row(), index.column()) : QString();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, Sg);
        // The event counts as handled even without a hint, so the view does not add a tool tip of
        // its own.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

ValueRange TArtLstFrm::anzahlBereich() const
{
    static const QHash<ArtListTyp, QString> spalte{
        {ArtListTyp::ARL, "Arl_Anzahl"}, {ArtListTyp::WER, "Wer_Anzahl"}, {ArtListTyp::ERS, "Ers_Anzahl"}};
    // The result is dereferenced at once: a new list type needs an entry in the table above and a
    // range for its column.
    return *ValueRanges::ofColumn(spalte.value(typ()));
}

bool TArtLstFrm::setAnzahl(int row, const QString &text)
{
    if (ArtIdAt(row) <= 0)
        return false;
    // Returns false and changes nothing when the text is no number or lies outside the range.
    const std::optional<double> value = ValueRanges::lese(text);
    if (!value || !anzahlBereich().contains(*value))
        return false;
    // Stores the parsed number in place of the typed text, so that Eintraege can convert the cell
    // directly.
    Sg->setValue(row, ColAnzahl, *value);
    setModify();
    return true;
}

void TArtLstFrm::setModify()
{
    Modify = true;
    emit modified();
}

void TArtLstFrm::ArtikelListeGewaehlt(const QList<int> &artIds)
{
    QList<int> neu = artIds;
    // Makes the grid match the choice. Each row strikes its article from `neu`; a row that finds
    // nothing to strike was not chosen and goes. What remains in `neu` is added. With rows 3, 5, 8
    // and the choice 5, 9, rows 8 and 3 go, 5 keeps its quantity and 9 is added without one. Going
    // from the bottom up keeps the indexes of the rows still to come valid.
    for (int r = Sg->rowCount() - 1; r >= 0; --r) {
        const int artId = ArtIdAt(r);
        if (neu.removeAll(artId) == 0)
            Sg->removeRow(r);
    }
    for (const ArtListLine &line : store().articles(neu))
        ZeigeDaten(line, false);
    Sg->resort();
    setModify();
}

void TArtLstFrm::ArtikelGewaehlt(int artId)
{
    // An article already in the list is not added twice; its row is only selected.
    int row = Sg->findRow(ColArtId, artId);
    if (row < 0) {
        for (const ArtListLine &line : store().articles({artId}))
            ZeigeDaten(line, false);
        Sg->resort();
        // Looked up again because sorting may have moved the new row. It stays -1 when the store
        // does not know the article.
        row = Sg->findRow(ColArtId, artId);
    }
    if (row >= 0)
        Sg->setCurrentRow(row);
    setModify();
}

void TArtLstFrm::UnterlagerteGewaehlt(const QList<ArtMenge> &mengen)
{
    QList<ArtMenge> rest = mengen;
    // Unlike the checkbox list, this leaves rows alone that `mengen` does not mention. A quantity
    // from 0 up replaces the row's own and a negative one removes the row. With rows 3 and 5 and
    // the quantities 3: 4, 5: -1, 9: 1, row 3 gets 4, row 5 goes and 9 is added with 1.
    for (int r = Sg->rowCount() - 1; r >= 0; --r) {
        const int artId = ArtIdAt(r);
        const auto it = std::find_if(rest.begin(), rest.end(), [&](const ArtMenge &m) { return m.artId == artId; });
        if (it == rest.end())
            continue;
        if (it->anzahl >= 0)
            Sg->setValue(r, ColAnzahl, it->anzahl);
        else
            Sg->removeRow(r);
        // Entries that found their row are taken out, so that the rest holds only articles not yet
        // in the list.
        rest.erase(it);
    }
    QList<int> ids;
    QHash<int, double> anzahl;
    // A negative quantity for an article that is not in the list has nothing to remove and is
    // ignored.
    for (const ArtMenge &m : rest)
        if (m.anzahl >= 0) {
            ids << m.artId;
            anzahl.insert(m.artId, m.anzahl);
        }
    for (ArtListLine line : store().articles(ids)) {
        line.anzahl = anzahl.value(line.artId);
        // Passes true so that the quantity just set is kept.
        ZeigeDaten(line, true);
    }
    Sg->resort();
    setModify();
}

void TArtLstFrm::LagerortReihenfolgeGewaehlt(const QString &lasIds)
{
    const int row = Sg->currentRow();
    const int lagId = Sg->value(row, ColLagId).toInt();
    if (row < 0 || lagId <= 0)
        return;
    // The id list is what gets saved and the text is what the user sees, so both change together.
    Sg->setValue(row, ColLasIds, lasIds);
    Sg->setValue(row, ColLagerorte, store().locationText(lagId, lasIds));
    setModify();
}

void TArtLstFrm::PmArtCheckListeClick()
{
    QList<int> ids;
    for (const ArtListEntry &e : Eintraege())
        ids << e.artId;
    const auto chosen = TArtChkDlg::Auswaehlen(typ() == ArtListTyp::ARL ? QStringLiteral("(Aggregat bestehend aus)")
                                                                         : QString(),
                                               ids, this);
    // A cancelled dialog changes nothing, whereas a confirmed empty choice removes all rows.
    if (chosen)
        ArtikelListeGewaehlt(*chosen);
}

void TArtLstFrm::PmArtBaumAuswahlClick()
{
    const auto chosen =
        TArtAusDlg::Auswaehlen(typ() == ArtListTyp::ARL ? QStringLiteral("(Aggregat bestehend aus)") : QString(), this);
    if (chosen)
        ArtikelGewaehlt(*chosen);
}

void TArtLstFrm::ArtAgrAuswahlClick()
{
    QList<int> ids;
    for (const ArtListEntry &e : Eintraege())
        ids << e.artId;
    // Works on the owner last passed to LadeDaten, not on the id a later save is given.
    const auto chosen = TArtAgrDlg::Auswaehlen(SId, ids, this);
    if (chosen)
        UnterlagerteGewaehlt(*chosen);
}

void TArtLstFrm::PmArtEntfernenClick()
{
    const int row = Sg->currentRow();
    if (ArtIdAt(row) <= 0)
        return;
    Sg->removeRow(row);
    setModify();
}

void TArtLstFrm::PmLagerortClick()
{
    const int row = Sg->currentRow();
    const int lagId = Sg->value(row, ColLagId).toInt();
    if (row < 0 || lagId <= 0)
        return;
    // The dialog gets the position where the menu was opened, which showMenu has stored.
    const auto chosen = TLaoReiDlg::Auswaehlen(lagId, Sg->text(row, ColLasIds), m_menuPos, this);
    if (chosen)
        LagerortReihenfolgeGewaehlt(*chosen);
}

void TArtLstFrm::updateMenu(int row, int column)
{
    for (QAction *a : {PmArtCheckListe, PmArtBaumAuswahl, ArtAgrAuswahl, PmLagerort})
        a->setEnabled(RW);
    // An article is removed from the row that holds one.
    PmArtEntfernen->setEnabled(RW && ArtIdAt(Sg->currentRow()) > 0);
    PmArtListeBearbeiten->setEnabled(RW && Sg->rowCount() > 0);
    // Offered only on the location cell of a stocked article, and only when several locations
    // exist. Row and column are -1 when the click hit no cell.
    PmLagerort->setVisible(row >= 0 && Sg->value(row, ColLagId).toInt() > 0 && column == ColLagerorte && LagOrt
                           && RW);
}

void TArtLstFrm::showMenu(const QPoint &pos)
{
    const QModelIndex index = Sg->indexAt(pos);
    updateMenu(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
    m_menuPos = Sg->viewport()->mapToGlobal(pos);
    PMartikel->popup(m_menuPos);
}

void TArtLstFrm::SpaltenOptimieren()
{
    Sg->scrollTo(Sg->model()->index(0, 0));
    int text = 0;
    for (int c = ColLagerorte; c <= ColLieferant; ++c)
        text += Sg->isColumnHidden(c) ? 0 : Sg->columnWidth(c);
    // Shares the width left beside the fixed columns among the visible text columns in proportion
    // to their present widths. With a viewport of 1170 and four columns of 180, 900 are available
    // for 720, so the factor is 1.25 and each column becomes 225 wide.
    const int available = Sg->viewport()->width() - FixedWidths;
    if (text <= 0 || available <= 0)
        return;
    const double factor = double(available) / text;
    // The conversion to int rounds down, so the widths set here do not add up to more than the
    // available space.
    for (int c = ColLagerorte; c <= ColLieferant; ++c)
        if (!Sg->isColumnHidden(c))
            Sg->setColumnWidth(c, int(Sg->columnWidth(c) * factor));
}
