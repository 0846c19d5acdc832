/*
 * Shows the life record of one item as a grid with four cost sums and a context menu.
 * LebenslaufLaden turns each entry into a row whose hidden cells carry the entry's id and origin,
 * and opening, deleting and selecting work from those cells, since row numbers change with
 * sorting. Column widths live both in the grid and in a width store that is read when they are
 * saved, so commands that set widths copy them across at the end. setItem and setSchreibrecht only
 * store their values, so the item's rows appear with the next LebenslaufLaden.
 */
#include "LifeRecordTab.h"

#include "Terminampel.h"

#include "Clock.h"
#include "DBVexaProf.h"
#include "DmWatDb.h"
#include "ExcelExport.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "LifeRecord.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "Money.h"
#include "NumberFormat.h"
#include "ReadOnlyMode.h"
#include "Registeransicht.h"
#include "ReportedWrite.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QCursor>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

QString betrag(double v)
{
    // The symbol is passed only to reach the third argument, which fixes two decimals whatever the
    // locale would choose.
    return QLocale().toCurrencyString(v, QLocale().currencySymbol(), 2);
}

// The widths of columns 0 to 9 that the equipment window saves when it closes: as the user
// and the column commands leave them.
class LebWidths : public ColumnWidthStore
{
public:
    // The list given here fixes how many columns the store knows; neither reading nor storing
    // extends it.
    explicit LebWidths(const QList<int> &widths) : m_widths(widths) {}
    // A column past the list answers -1, so with the ten widths the tab hands in, columns 10 and
    // 11 have no stored width.
    int storedWidth(int column) const override { return column < m_widths.size() ? m_widths[column] : -1; }
    void storeWidths(const QMap<int, int> &widths) override
    {
        // Only the columns in the map change, and a column past the end of the list is dropped.
        for (auto it = widths.begin(); it != widths.end(); ++it)
            if (it.key() < m_widths.size())
                m_widths[it.key()] = it.value();
    }

private:
    QList<int> m_widths;
};

} // namespace

// The position in this list is the number an icon cell holds, so entries must not move. The three
// -1 fill positions 9 to 11 and keep the first deadline light at 12.
QList<QPixmap> lebenslaufBilder()
{
    // The program's own images: tool, fault, person, information, document; the four states;
    // the six deadline lights.
    static const QList<int> fixed{11, 25, 6, 26, 8, 20, 21, 22, 23, -1, -1, -1, 29, 30, 31, 32, 33, 34};
    QList<QPixmap> images;
    // Without FmBldDlg the images are empty, but the list still has its 18 entries and the
    // positions stay right.
    for (int index : fixed)
        images << (FmBldDlg && index >= 0 ? FmBldDlg->IlAtpTree.image(index) : QPixmap());
    return images;
}

LifeRecordTab::LifeRecordTab(Db &db, TDBWat &wat, QWidget *parent) : QWidget(parent), m_db(db), m_wat(wat)
{
    auto *layout = new QVBoxLayout(this);
    SgLeb = new ListGrid(this);
    SgLeb->setObjectName(QStringLiteral("SgLeb"));
    // Both icon columns take their texts from this one table; for a number in both sets the
    // deadline light's name replaces the other.
    QHash<int, QString> bildNamen = WalListenBildNamen();
    bildNamen.insert(TerminampelNamen(AmpelArt::Lebenslauf));
    SgLeb->setColumns({{.caption = "Typ", .width = 60, .kind = CellKind::Image, .sort = SortStyle::Number,
                        .alignment = Qt::AlignCenter, .imageText = imageNames(bildNamen)},
                       {.caption = "Status", .width = 60, .kind = CellKind::Image, .sort = SortStyle::Number,
                        .alignment = Qt::AlignCenter, .imageText = imageNames(bildNamen)},
                       {.caption = "Referenz", .width = 80, .alignment = Qt::AlignCenter},
                       {.caption = "Soll-Datum", .width = 80, .sort = SortStyle::Date, .alignment = Qt::AlignCenter},
                       {.caption = "Ist-Datum", .width = 80, .sort = SortStyle::Date, .alignment = Qt::AlignCenter},
                       {.caption = "Betr.Std.", .width = 80, .sort = SortStyle::Number, .alignment = Qt::AlignRight},
                       {.caption = "Kosten", .width = 80, .sort = SortStyle::Number, .alignment = Qt::AlignRight},
                       {.caption = " Bemerkungen", .width = 360},
                       {.caption = " Bearbeiter", .width = 120},
                       {.caption = "", .width = 0, .hidden = true},
                       {.caption = "", .width = 0, .hidden = true},
                       {.caption = "", .width = 0, .hidden = true}});
    InitGrid(SgLeb);
    // Seeds the store with the widths as they stand after InitGrid. SpaltenBreiten reads through
    // the store without a check, so it has to be in place from the start.
    QList<int> widths;
    for (int c = ColTyp; c <= ColWalId; ++c)
        widths << SgLeb->columnWidth(c);
    SgLeb->setWidthStore(std::make_unique<LebWidths>(widths));
    SgLeb->setImages(lebenslaufBilder());
    SgLeb->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgLeb->setSelectionMode(QAbstractItemView::SingleSelection);
    SgLeb->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(SgLeb, 1);

    auto *sums = new QHBoxLayout;
    sums->addWidget(new QLabel(QStringLiteral("Kosten:")));
    // The labels and fields are made without a parent; they get the tab as parent when the
    // finished row is added to its layout below.
    auto sumField = [sums](const QString &name, const QString &label) {
        auto *e = new QLineEdit;
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        sums->addWidget(new QLabel(label));
        sums->addWidget(e, 1);
        return e;
    };
    EdWKosten = sumField("EdWKosten", "Wartungen:  ");
    EdSKosten = sumField("EdSKosten", "Entstörungen:  ");
    EdDKosten = sumField("EdDKosten", "Diverses:  ");
    EdTotKosten = sumField("EdTotKosten", "Total:  ");
    layout->addLayout(sums);

    PMLeb = new QMenu(this);
    LebNeuWT = PMLeb->addAction(QStringLiteral("Wartung (manuell) einfügen"), this, [this] { NeuerEintrag(HerkunftManuell); });
    LebNeuST = PMLeb->addAction(QStringLiteral("Störung (manuell) einfügen"), this, [this] { NeuerEintrag(HerkunftStoerung); });
    LebAnweisung = PMLeb->addAction(QStringLiteral("Arbeitsanweisung einfügen"), this,
                                    [this] { NeuerEintrag(HerkunftArbeitsanweisung); });
    LebNeuInf = PMLeb->addAction(QStringLiteral("Information einfügen"), this, [this] { NeuerEintrag(HerkunftInformation); });
    PMLeb->addSeparator();
    LebExport = PMLeb->addAction(QStringLiteral("Export ins Excel"), this, &LifeRecordTab::Export);
    PMLeb->addSeparator();
    LebDel = PMLeb->addAction(QStringLiteral("Lebenslaufeintrag löschen"), this, &LifeRecordTab::EintragLoeschen);
    for (QAction *writing : {LebNeuWT, LebNeuST, LebAnweisung, LebNeuInf, LebDel})
        ReadOnlyMode::writes(writing);
    // The actions are enabled or disabled just before the menu opens, so a change of item or write
    // permission needs no update of its own. The position comes in viewport coordinates, hence the
    // mapping through the viewport.
    connect(SgLeb, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupAnpassen();
        PMLeb->popup(SgLeb->viewport()->mapToGlobal(pos));
    });
    connect(SgLeb, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) { EintragOeffnen(index.row()); });
    // Mouse and tooltip events reach the viewport rather than the grid, so the filter sits there.
    // Without mouse tracking, moves would arrive only while a button is held and the cursor would
    // not follow the icons.
    SgLeb->viewport()->installEventFilter(this);
    SgLeb->viewport()->setMouseTracking(true);
}

// Gives the icon cells a hand cursor and, when switched on, a balloon. Mouse moves are passed on
// to the grid, while tooltip events end here.
bool LifeRecordTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != SgLeb->viewport())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::ToolTip) {
        // A tooltip event carries its own position in the viewport; for a move the current
        // position of the cursor is used instead.
        const QPoint pos = event->type() == QEvent::ToolTip ? static_cast<QHelpEvent *>(event)->pos()
                                                            : SgLeb->viewport()->mapFromGlobal(QCursor::pos());
        const QModelIndex index = SgLeb->indexAt(pos);
        // Only the kind and status cells count, and only in a row that has a text in the remarks
        // column.
        const bool iconCell = index.isValid() && index.column() <= ColStatus && !SgLeb->text(index.row(), ColBemerkung).isEmpty();
        SgLeb->viewport()->setCursor(iconCell ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (event->type() == QEvent::ToolTip) {
            if (m_ballon && iconCell) {
                const QString titel = index.column() == ColTyp ? QStringLiteral("Typinformation") : QStringLiteral("Statusinformation");
                // The column decides the title alone: the text is built from both icons of the
                // row, whichever one the mouse is on.
                QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                                   "<b>" + titel + "</b><br>"
                                       + LifeRecord::ballonText(SgLeb->value(index.row(), ColTyp).toInt(),
                                                                SgLeb->value(index.row(), ColStatus).toInt()),
                                   SgLeb);
            } else {
                QToolTip::hideText();
            }
            // Handled even when nothing is shown, so that the grid does not put up a tooltip of
            // its own.
            return true;
        }
    }
    return false;
}

void LifeRecordTab::SpaltenOptimal()
{
    SgLeb->setColumnWidth(ColTyp, 60);
    SgLeb->setColumnWidth(ColStatus, 60);
    // A width of 0 or 1 means the column is hidden; fitting it to its content would bring it back.
    for (int c = ColReferenz; c <= ColBearbeiter; ++c)
        if (SgLeb->columnWidth(c) > 1)
            SgLeb->resizeColumnToContents(c);
    gezeigteBreitenBehalten();
}

// SpaltenBreiten reads the store and not the grid, so a command that sets widths in code must end
// with this call for them to be saved.
void LifeRecordTab::gezeigteBreitenBehalten()
{
    QMap<int, int> widths;
    for (int c = ColTyp; c <= ColWalId; ++c)
        widths.insert(c, SgLeb->columnWidth(c));
    SgLeb->setStoredWidths(widths);
}

// Kind and status stay at 60 and the other shown columns share the rest by one factor. With five
// columns of 80, one of 360 and one of 120 (sum 880) in a viewport of 780, the factor is (780 -
// 120) / 880 = 0.75, giving 60 five times, 270 and 90.
void LifeRecordTab::SpaltenAusrichten()
{
    SgLeb->setColumnWidth(ColTyp, 60);
    const bool status = SgLeb->columnWidth(ColStatus) > 1;
    if (status)
        SgLeb->setColumnWidth(ColStatus, 60);
    const int fixed = status ? 120 : 60;
    QList<int> shown;
    int sum = 0;
    for (int c = ColReferenz; c <= ColBearbeiter; ++c)
        if (SgLeb->columnWidth(c) > 1) {
            shown << c;
            sum += SgLeb->columnWidth(c);
        }
    // With no column shown there is nothing to scale, and both the division by the sum and
    // shown.last() would fail.
    if (shown.isEmpty() || sum <= 0)
        return;
    const double factor = double(SgLeb->viewport()->width() - fixed) / sum;
    // Cutting to whole pixels loses less than one pixel per column. The 10 added to the last
    // column more than makes up for that, and the loop below takes the excess away: in the example
    // 100 goes back to 90. It stops at a width of 5.
    for (int c : shown)
        SgLeb->setColumnWidth(c, int(SgLeb->columnWidth(c) * factor) + (c == shown.last() ? 10 : 0));
    // Column positions in the viewport move with the scroll bar, so the grid must stand at the far
    // left before the loop measures them.
    SgLeb->horizontalScrollBar()->setValue(0);
    // The last shown column gives way until the grid shows it whole.
    while (SgLeb->columnWidth(shown.last()) > 5
           && SgLeb->columnViewportPosition(shown.last()) + SgLeb->columnWidth(shown.last()) > SgLeb->viewport()->width())
        SgLeb->setColumnWidth(shown.last(), SgLeb->columnWidth(shown.last()) - 1);
    gezeigteBreitenBehalten();
}

// The export is not in the list, so it stays available without write permission. m_agrId is -1
// until an item is set, which disables the rest.
void LifeRecordTab::PopupAnpassen()
{
    for (QAction *a : {LebNeuWT, LebNeuST, LebAnweisung, LebNeuInf, LebDel})
        a->setEnabled(m_rw && m_agrId > 0);
}

QList<int> LifeRecordTab::SpaltenBreiten() const
{
    QList<int> widths;
    for (int c = ColTyp; c <= ColWalId; ++c)
        widths << SgLeb->widthStore()->storedWidth(c);
    return widths;
}

// A column hidden by the view gets 0 whatever was saved; the kind column cannot be hidden this
// way. A list shorter than the columns is allowed: the missing ones take their default, so an
// empty list gives 60, 60, 80 and so on.
void LifeRecordTab::SpaltenBreiten(const Registeransicht &ansicht, const QList<int> &saved)
{
    for (int c = ColTyp; c <= ColBearbeiter; ++c) {
        const bool hidden = c >= ColStatus && ansicht.lebColumnWidth(c) == 0;
        SgLeb->setColumnWidth(c, hidden ? 0 : saved.value(c, SgLeb->column(c).width));
    }
    gezeigteBreitenBehalten();
}

void LifeRecordTab::zeigeEinheit(const QString &unit)
{
    // Only the heading changes; the readings in the column are not converted.
    SgLeb->setHeaderText(0, ColZaehler,
                        unit.isEmpty() || unit == QLatin1String("Std.") ? QStringLiteral("Betr.Std.") : unit);
}

void LifeRecordTab::setMehrzeilig(bool on)
{
    m_mehrzeilig = on;
    zeilenHoehen();
}

void LifeRecordTab::setGridLines(bool horizontal, bool vertical)
{
    SgLeb->setGridLines(horizontal, vertical);
}

// Heights belong to the rows present now, so this has to run again after the rows are replaced.
void LifeRecordTab::zeilenHoehen()
{
    SgLeb->setWordWrap(m_mehrzeilig);
    SgLeb->setTextsOnOneLine(!m_mehrzeilig);
    // With the remarks column hidden, the rows take the default height even when several lines are
    // switched on.
    if (m_mehrzeilig && SgLeb->columnWidth(ColBemerkung) > 0) {
        SgLeb->resizeRowsToContents();
        return;
    }
    const int height = SgLeb->verticalHeader()->defaultSectionSize();
    for (int r = 0; r < SgLeb->rowCount(); ++r)
        SgLeb->setRowHeight(r, height);
}

void LifeRecordTab::LebenslaufLaden()
{
    // The join finds nothing for an item without a unit, and the heading then falls back to
    // "Betr.Std.".
    const QString unit = m_db.value("select z.Zei_Bezeichnung from AgrDaten a join ZeiDaten z on z.Zei_Id = a.Agr_ZEinheit "
                                    "where a.Agr_Id = ?",
                                    {m_agrId})
                             .toString();
    zeigeEinheit(unit);
    // Taken once, so that every row's light and the sums are measured against the same moment.
    const QDateTime jetzt = Clock::now();
    const QList<LebEntry> entries = LifeRecord::load(m_db, m_agrId);
    QList<GridRow> rows;
    rows.reserve(entries.size());
    for (const LebEntry &e : entries) {
        const LebKind k = LifeRecord::kind(e, jetzt);
        // A work instruction shows no cost at all; for the other kinds a missing cost appears as a
        // zero amount.
        const QString kosten = e.herkunft == HerkunftArbeitsanweisung
            ? QString()
            : FmtSettings.currencySymbol() + ' ' + Money::of(e.kosten.toDouble()).text() + "  ";
        // The cells must follow the order of the enum Column. The status plus 4 gives its image,
        // so status 1 shows image 5. An invalid date becomes an empty value, and the time of day
        // is dropped.
        rows << GridRow{k.icon,
                        e.status + 4,
                        e.referenz,
                        e.sollDatum.isValid() ? QVariant(e.sollDatum.date()) : QVariant(),
                        e.istDatum.isValid() ? QVariant(e.istDatum.date()) : QVariant(),
                        e.zaehlerstand.isNull() ? QString() : ' ' + formatZahl(e.zaehlerstand.toDouble(), 1, false) + "  ",
                        kosten,
                        LifeRecord::bemerkung(e, k, m_feedback),
                        e.mabName,
                        e.walId,
                        e.herkunft,
                        QString()};
    }
    SgLeb->setRows(rows);
    // The first load sorts by reference, highest first; later loads keep the order the user has
    // chosen since.
    if (SgLeb->sortOrder().isEmpty())
        SgLeb->sortBy({SortKey{ColReferenz, Qt::DescendingOrder}});
    else
        SgLeb->resort();
    // Comes after sorting, so the top row is selected. Callers that want another entry call
    // selectEntry after the load.
    if (!rows.isEmpty())
        SgLeb->setCurrentRow(0);
    zeilenHoehen();
    const LifeRecord::Summen s = LifeRecord::summen(entries, jetzt);
    EdWKosten->setText(betrag(s.wartungen));
    EdSKosten->setText(betrag(s.stoerungen));
    EdDKosten->setText(betrag(s.diverses));
    EdTotKosten->setText(betrag(s.total()));
}

void LifeRecordTab::selectEntry(int walId)
{
    // Looks for the id because a reload may have moved the row; an entry no longer listed leaves
    // the selection alone.
    const int row = SgLeb->findRow(ColWalId, walId);
    if (row >= 0)
        SgLeb->setCurrentRow(row);
}

void LifeRecordTab::NeuerEintrag(int herkunft)
{
    // Checked here as well as in the menu, because the method is public and can be called without
    // it.
    if (!m_rw || m_agrId <= 0)
        return;
    int walId = 0;
    // If the write fails, no editor opens and walId is never used as 0.
    if (!reportedWrite(this, [&] { walId = LifeRecord::neuerEintrag(m_db, m_wat, m_agrId, herkunft, Clock::now()); }))
        return;
    // The entry is already stored when the editor opens, so the list is reloaded below whatever
    // the editor returns.
    if (eintragOeffnen)
        eintragOeffnen(walId, herkunft);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LebenslaufLaden();
    selectEntry(walId);
    QApplication::restoreOverrideCursor();
}

void LifeRecordTab::EintragOeffnen(int row)
{
    if (row < 0 || row >= SgLeb->rowCount() || SgLeb->value(row, ColWalId).isNull())
        return;
    // Read before the editor opens, since the reload replaces the rows and the row number may then
    // mean another entry.
    const int walId = SgLeb->value(row, ColWalId).toInt();
    if (eintragOeffnen && eintragOeffnen(walId, SgLeb->value(row, ColHerkunft).toInt())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        LebenslaufLaden();
        QApplication::restoreOverrideCursor();
    }
    // The reload puts the selection on the top row, so the opened entry is selected again.
    selectEntry(walId);
}

void LifeRecordTab::EintragLoeschen()
{
    const int row = SgLeb->currentRow();
    if (row < 0 || row >= SgLeb->rowCount() || SgLeb->value(row, ColWalId).isNull()) {
        TDM1::MessageDlgPro(MessArtText(140), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    bool deleted = false;
    // The row stays in two cases: the write failed, or loeschen ran but did not delete the entry.
    if (!reportedWrite(this, [&] { deleted = LifeRecord::loeschen(m_db, SgLeb->value(row, ColWalId).toInt(), SgLeb->text(row, ColBemerkung), this); })
        || !deleted)
        return;
    SgLeb->removeRow(row);
    // Selects the row above the deleted one: after row 3 it is row 2, after row 0 the new row 0.
    if (SgLeb->rowCount() > 0)
        SgLeb->setCurrentRow(row == 0 ? 0 : row - 1);
}

void LifeRecordTab::Export()
{
    // Exports the grid as last loaded, without a new query; "Dummy" takes the place of an empty
    // m_benAdr.
    exportGridToExcel(this, *SgLeb, m_benAdr.isEmpty() ? QStringLiteral("Dummy") : m_benAdr,
                      {.title = "Lebenslaufdaten exportieren", .folder = {}, .fileName = {}, .filter = "Excel|*.xls|Excel 2007|*xlsx", .defaultSuffix = "xlsx"});
}
