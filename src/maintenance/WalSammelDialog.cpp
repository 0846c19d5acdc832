/*
 * Common part of the dialogs that apply one action to many orders: it loads the orders into a
 * grid, filters and ticks them and offers a staff member and a date. A subclass describes its
 * columns in Spalten, builds the cells in zeile() and connects its command to BtnAktion. The first
 * show loads the list by the criteria members, which must be set by then. Later changes to ticks,
 * filters or staff member restart Timer1, whose timeout runs Zaehlen() to renew the title and the
 * button state.
 */
#include "WalSammelDialog.h"

#include "Clock.h"
#include "ColumnFieldStrip.h"
#include "DmMabDb.h"
#include "Db.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WinColor.h"
#include "WorkArea.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <numeric>

namespace {

const QColor SammelFarbe = fromWinColor(16117735);

} // namespace

WalSammelDialog::WalSammelDialog(Db &db, WalSammelArt art, const Spalten &spalten, const QString &mabText,
                                 QWidget *parent)
    : QDialog(parent), m_db(db), m_art(art), m_spalten(spalten)
{
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BtnAbbrechen = addToolButton(bar, QStringLiteral("BtnAbbrechen"), QStringLiteral("Programmpunkt abbrechen"),
                                 Command::Close, [this] { reject(); });
    BtnAbbrechen->setText(QStringLiteral("Abbrechen"));
    // Text and handler are left empty for the subclass to supply.
    BtnAktion = addToolButton(bar, QStringLiteral("BtnAktion"), QString(), Command::Save, [] {});
    BtnAktion->setEnabled(false);

    SgWal = new ListGrid(this);
    SgWal->setObjectName(QStringLiteral("SgWal"));
    SgWal->setColumns(spalten.columns);
    SgWal->setImages(FmBldDlg ? FmBldDlg->IlAtpTree.images : QList<QPixmap>{});
    InitGrid(SgWal);
    SgWal->setBanding(true);
    SgWal->setBandColor(SammelFarbe);
    SgWal->setContextMenuPolicy(Qt::CustomContextMenu);
    // The column widths depend on the viewport, which also changes when a scroll bar comes or
    // goes, so its resize is watched and not the grid's.
    SgWal->viewport()->installEventFilter(this);

    Timer1 = new QTimer(this);
    // Each start() begins the 100 ms anew, so a quick series of ticks is counted once at its end.
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &WalSammelDialog::Zaehlen);
    // Picks start() without arguments; start(int) would take the row number as the interval.
    connect(SgWal, &ListGrid::checkToggled, Timer1, qOverload<>(&QTimer::start));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("alle auswählen (Filter)"), this, [this] { alleAnwaehlen(true); });
    PopupMenu1->addAction(QStringLiteral("alle abwählen (Filter)"), this, [this] { alleAnwaehlen(false); });
    connect(SgWal, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(SgWal->viewport()->mapToGlobal(pos)); });

    auto *filterZeile = new ColumnFieldStrip(SgWal, this);
    for (int i = 0; i < 6; ++i) {
        Ed[i] = new QLineEdit(this);
        Ed[i]->setObjectName(i == 0 ? QStringLiteral("ED0") : QStringLiteral("Ed%1").arg(i));
        // The first festeFilter fields are for display only and tinted to show it. With 2, Ed[0]
        // and Ed[1] take no typing.
        if (i < spalten.festeFilter) {
            Ed[i]->setReadOnly(true);
            QPalette pal = Ed[i]->palette();
            pal.setColor(QPalette::Base, SammelFarbe);
            Ed[i]->setPalette(pal);
        }
        // textEdited reports only the user's typing, so text set by the program does not filter by
        // itself.
        connect(Ed[i], &QLineEdit::textEdited, this, &WalSammelDialog::FilterAnwenden);
        filterZeile->addField(m_spalten.ersterFilter + i, Ed[i]);
    }

    CB0 = new QComboBox(this);
    CB0->setObjectName(QStringLiteral("CB0"));
    for (const DbRow &r : m_db.rows("select Mab_Id, Mab_Name from MabDaten where Mab_StdErfass = ? order by Mab_Name",
                                    {MitZeiterfassung}))
        CB0->addItem(r.at(1).toString(), r.at(0).toInt());
    // An empty staff list gives -1. gewaehlterMab() then returns 0, and the action stays disabled.
    CB0->setCurrentIndex(CB0->count() > 0 ? 0 : -1);
    connect(CB0, &QComboBox::currentIndexChanged, Timer1, qOverload<>(&QTimer::start));

    PDatum = new QDateEdit(Clock::today(), this);
    PDatum->setObjectName(QStringLiteral("PDatum"));
    PDatum->setCalendarPopup(true);
    PDatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));

    auto *mabBox = new QGroupBox(this);
    // Both group layouts are members so that a subclass can add its own options below these
    // fields.
    MabGruppe = new QVBoxLayout(mabBox);
    MabGruppe->addWidget(new QLabel(mabText, mabBox));
    MabGruppe->addWidget(CB0);
    auto *datumBox = new QGroupBox(this);
    DatumGruppe = new QVBoxLayout(datumBox);
    auto *datumZeile = new QHBoxLayout;
    datumZeile->addWidget(new QLabel(QStringLiteral("Ausführungsdatum:"), datumBox));
    datumZeile->addWidget(PDatum);
    datumZeile->addStretch();
    DatumGruppe->addLayout(datumZeile);
    auto *optionen = new QHBoxLayout;
    optionen->addWidget(mabBox, 1);
    optionen->addWidget(datumBox, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(SgWal, 1);
    layout->addWidget(filterZeile);
    layout->addLayout(optionen);

    TFmBldDlg::InitFormFont(this);
    fillWorkArea(this, 20, QSize(1100, 700));
}

void WalSammelDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loading waits for the first show because zeile() belongs to the subclass, which does not
    // exist yet while this constructor runs. Later shows keep the rows and their ticks.
    if (m_ersteAktivierung) {
        m_ersteAktivierung = false;
        LadeWartungen();
        if (MabId > 0)
            if (const int i = CB0->findData(MabId); i >= 0)
                CB0->setCurrentIndex(i);
    }
    Zaehlen();
}

void WalSammelDialog::LadeWartungen()
{
    QList<GridRow> rows;
    // The criteria are passed by position, so their order here matters.
    for (const WalSammelZeile &z : ladeWalSammelListe(m_db, m_art, {GrpId, MabId, PriId, BenAdr}))
        rows << zeile(z);
    SgWal->setRows(rows);
    SgWal->sortBy({{m_spalten.sortierung, Qt::AscendingOrder}});
    SgWal->setFilterActive(true);
}

void WalSammelDialog::FilterAnwenden()
{
    // Switched off while the six patterns change, so that they take effect together. Typing
    // "Pumpe" gives "*Pumpe*", a match anywhere in the cell; an empty field gives "**".
    SgWal->setFilterActive(false);
    for (int i = 0; i < 6; ++i)
        SgWal->setFilter(m_spalten.ersterFilter + i, u'*' + Ed[i]->text() + u'*');
    SgWal->setFilterActive(true);
    // The filter alters the number of rows, so the title has to be renewed even if no tick
    // changed.
    Timer1->start();
}

void WalSammelDialog::alleAnwaehlen(bool an)
{
    // Ticking reaches only the rows the filter shows. Unticking can also clear the hidden ones if
    // the subclass asks for it; the filter is then lifted for the loop and set again after it.
    const bool ungefiltert = !an && m_spalten.abwaehlenUngefiltert;
    if (ungefiltert)
        SgWal->setFilterActive(false);
    for (int r = 0; r < SgWal->rowCount(); ++r)
        SgWal->setValue(r, m_spalten.check, an);
    if (ungefiltert)
        SgWal->setFilterActive(true);
    Timer1->start();
}

// Goes by the grid's current rows, so a ticked order that the filter hides is left out of both the
// count and the action.
QList<int> WalSammelDialog::angewaehlteWalIds() const
{
    QList<int> ids;
    for (int r = 0; r < SgWal->rowCount(); ++r)
        if (SgWal->isChecked(r, m_spalten.check) && SgWal->value(r, m_spalten.walId).toInt() > 0)
            ids << SgWal->value(r, m_spalten.walId).toInt();
    return ids;
}

int WalSammelDialog::gewaehlterMab() const
{
    return CB0->currentIndex() >= 0 ? CB0->currentData().toInt() : 0;
}

void WalSammelDialog::Zaehlen()
{
    // This count is up to date, so a pending timeout would only repeat it.
    Timer1->stop();
    const auto n = angewaehlteWalIds().size();
    setWindowTitle(Titel + QStringLiteral(" (") + QString::number(n) + QStringLiteral(" von ")
                   + QString::number(SgWal->rowCount()) + QStringLiteral(" sind selektiert)"));
    // The action needs at least one ticked order, a staff member and the consent of
    // aktionMoeglich().
    BtnAktion->setEnabled(n > 0 && gewaehlterMab() > 0 && aktionMoeglich());
}

bool WalSammelDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SgWal->viewport() && event->type() == QEvent::Resize)
        SgWalResize();
    // The event is passed on, so the viewport still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

// The fixed columns keep their widths; the next two share 35 % each of the rest and the
// third 30 %, narrowed until every column fits without scrolling.
void WalSammelDialog::SgWalResize()
{
    // With fixed widths of 195 and a viewport of 1000, x is 805: two columns get 281 each and the
    // third starts at 246. That makes 1003, so the loop narrows the third to 243.
    const int fest = std::accumulate(m_spalten.festeBreiten.cbegin(), m_spalten.festeBreiten.cend(), 0);
    const int x = SgWal->viewport()->width() - fest;
    const int k = int(m_spalten.festeBreiten.size());
    for (int c = 0; c < k; ++c)
        SgWal->setColumnWidth(c, m_spalten.festeBreiten[c]);
    // In a viewport narrower than the fixed columns x is negative; the minimum of 20 keeps the
    // columns visible.
    SgWal->setColumnWidth(k, std::max(20, int(0.35 * x)));
    SgWal->setColumnWidth(k + 1, std::max(20, int(0.35 * x)));
    int letzte = std::max(20, int(0.3 * x) + 5);
    // Ends at 20 at the latest, even if the columns still do not fit.
    while (letzte > 20 && fest + 2 * std::max(20, int(0.35 * x)) + letzte > SgWal->viewport()->width())
        --letzte;
    SgWal->setColumnWidth(k + 2, letzte);
    SgWal->setColumnWidth(m_spalten.walId, 0);
}
