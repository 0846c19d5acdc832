/*
 * Builds and runs a dialog of seven tab pages that delete outdated or unwanted maintenance data,
 * or move it from one owner to another. A page is built in the constructor but reads its data when
 * first shown: showEvent starts this for the first page, the tab change for the others, and
 * m_geladen remembers which are done. The lists are read through m_cleanup directly, while the
 * archive counts arrive later from a background read. Changes made here check the write permission
 * m_rw, run inside ausfuehren, which turns a database error into a message box, and are followed
 * by showing the page anew. The page for exchanging suppliers leaves its work to its own frame.
 */
#include "BerDatDialog.h"

#include "BackgroundRead.h"
#include "ArtAusDialog.h"
#include "CachedDataset.h"
#include "Clock.h"
#include "Db.h"
#include "DmArtDb.h"
#include "DmKonDb.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "KonAusDialog.h"
#include "LifTauFrame.h"
#include "OwnColumnWidths.h"
#include "ListGrid.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "ShellModules.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Dates go into the grids as dates: they are written in the user's format when shown.
QVariant datum(const QDateTime &d)
{
    // An invalid date becomes an empty variant, so the cell holds no value at all instead of an
    // invalid date.
    return d.isValid() ? QVariant(d.date()) : QVariant();
}

// The hourglass while the dialog works, also when the work ends by an error.
struct Sanduhr
{
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. That is why the
    // struct can't be copied: a copy would restore once too often. Nested hourglasses work.
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
    Sanduhr(const Sanduhr &) = delete;
    Sanduhr &operator=(const Sanduhr &) = delete;
};

// Yes/no cells of the usage grids: an X for yes, an empty text for no.
QString kreuz(bool an)
{
    return an ? QStringLiteral("X") : QString();
}

GridColumn textSpalte(const QString &caption, Qt::Alignment alignment = Qt::AlignLeft)
{
    return GridColumn{.caption = caption, .alignment = alignment};
}

// Takes cells made by datum(); SortStyle::Date asks the grid to order them as dates rather than as
// text.
GridColumn datumSpalte(const QString &caption)
{
    return GridColumn{.caption = caption, .sort = SortStyle::Date, .alignment = Qt::AlignCenter};
}

// A display field that can still be focused and copied from, which a disabled one could not. The
// parent owns it.
QLineEdit *anzeigeFeld(QWidget *parent)
{
    auto *ed = new QLineEdit(parent);
    ed->setReadOnly(true);
    return ed;
}

// Fixed columns keep their width; the stretching column takes the rest and gives way when
// the grid is narrower than all of them.
void verteilen(ListGrid *grid, const QList<int> &breiten, int dehnbar)
{
    // The width listed for the stretching column is left out of the sum and never used; only its
    // index matters. The widths of the other columns are applied as given.
    int fest = 0;
    for (int c = 0; c < breiten.size(); ++c)
        if (c != dehnbar)
            fest += breiten[c];
    // At least 10 pixels remain for the stretching column, so it can't vanish or get a negative
    // width when the fixed columns already fill the viewport.
    for (int c = 0; c < breiten.size(); ++c)
        grid->setColumnWidth(c, c == dehnbar ? std::max(10, grid->viewport()->width() - fest) : breiten[c]);
}

} // namespace

// m_geladen has one flag per tab page, so its size of 7 must follow the number of addTab calls
// below. Nothing is read from the archives or lists here; that waits until a page is shown.
TBerDatDlg::TBerDatDlg(Db &db, QWidget *parent)
    : QDialog(parent), m_db(db), m_cleanup(db), m_rw(MenTab[30].MenRw), m_geladen(7, false)
{
    setObjectName(QStringLiteral("BerDatDlg"));
    setWindowTitle(QStringLiteral(" Datenbank bereinigen"));
    setWindowIcon(moduleIcon(AktModul));
    resize(1000, 700);

    // The order of the addTab calls decides the page indexes, and SeiteGezeigt picks the loader by
    // index. A page moved or inserted here needs the Seite constants changed with it, or a tab
    // would load another page's data.
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(altbestandSeite(Zaehler,
                                         {QStringLiteral("Alte Zählwerte löschen (aktuellste Werte können nicht "
                                                         "gelöscht werden)"),
                                          QStringLiteral("Aktuelle Zählwerte im Archiv :"),
                                          QStringLiteral("Ältester Zählwert ist vom :"),
                                          QStringLiteral("Zählwerte löschen :"),
                                          QStringLiteral("Zählwerte nach dem Löschen :")},
                                         Archiv::Zaehlwerte),
                         QStringLiteral("Zähler löschen"));
    PageControl1->addTab(mitarbeiterSeite(), QStringLiteral("Mitarbeiter tauschen"));
    PageControl1->addTab(altbestandSeite(Absenzen,
                                         {QStringLiteral("Alte Absenzeinträge löschen "),
                                          QStringLiteral("Aktuelle Absenzeintrage im Archiv :"),
                                          QStringLiteral("Ältester Absenzeintrag ist vom :"),
                                          QStringLiteral("Absenzen löschen (älter als):"),
                                          QStringLiteral("Einträge nach dem Löschen :")},
                                         Archiv::Absenzen),
                         QStringLiteral("Absenzen löschen"));
    PageControl1->addTab(wartungenSeite(), QStringLiteral("Wartungen löschen"));
    // Created without a parent; addTab takes over the ownership.
    LifTauFrm1 = new TLifTauFrm(db);
    PageControl1->addTab(LifTauFrm1, QStringLiteral("Lieferanten tauschen"));
    PageControl1->addTab(artikelSeite(), QStringLiteral("Artikel löschen"));
    PageControl1->addTab(lieferantSeite(), QStringLiteral("Lieferant löschen"));
    // The grids divide their own width by the rule of their page, laid out again whenever
    // their room changes (a page shown for the first time, a scroll bar that comes or goes);
    // the list fit of other lists leaves them.
    for (ListGrid *grid : {SgMWal, SgMAbs, SgWal, SgArt, SgKon})
        fitColumnsOnResize(grid, [this] { Spaltenbreiten(); });

    BtnHilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    BtnBeenden = new QPushButton(QStringLiteral("Beenden"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnHilfe);
    buttons->addWidget(BtnBeenden);
    layout->addLayout(buttons);
    connect(BtnHilfe, &QPushButton::clicked, this, [] { showHelpTopic(51); });
    connect(BtnBeenden, &QPushButton::clicked, this, &QDialog::accept);

    TFmBldDlg::InitFormFont(this);
    // Needs the grids to exist already, so it has to stay behind the page functions that create
    // them.
    for (ListGrid *grid : {SgMWal, SgMAbs, SgWal, SgArt, SgKon})
        InitGrid(grid);
    // The frame carries out its own changes, so it has to be told the permission that the other
    // pages read from m_rw.
    LifTauFrm1->setSchreibrecht(m_rw);
    PageControl1->setCurrentIndex(SeiteZaehler);
    // Connected after the index is set, so that choosing the start page doesn't load it yet.
    // showEvent makes that first call itself.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TBerDatDlg::SeiteGezeigt);
}

// Shared by the two archive pages. `texte` needs five entries: the box title, then the captions of
// total, oldest entry, age choice and rest after deletion. The created widgets are stored in `s`,
// which later code reaches through seite(archiv), so `s` and `archiv` must belong together.
QWidget *TBerDatDlg::altbestandSeite(AltbestandSeite &s, const QStringList &texte, Archiv archiv)
{
    auto *page = new QWidget;
    auto *box = new QGroupBox(texte[0], page);
    s.Alter = new QComboBox(box);
    // The first item added makes the combo box select it and emit currentIndexChanged. The signal
    // is connected only at the end of this method, so filling the box starts no read. The days
    // travel as item data and are fetched by zeigeAltbestand.
    for (const AlterStufe &stufe : altersStufen())
        s.Alter->addItem(stufe.text, stufe.tage);
    s.Gesamt = new QLabel(box);
    s.Aeltester = new QLabel(box);
    s.Loeschen = new QLabel(box);
    s.Nachher = new QLabel(box);
    s.BtnLoeschen = new QPushButton(QStringLiteral("Löschen"), box);
    // Stays disabled until altbestandAngekommen has figures that allow a deletion.
    s.BtnLoeschen->setEnabled(false);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(texte[1], box), 0, 0);
    grid->addWidget(s.Gesamt, 0, 1);
    grid->addWidget(new QLabel(texte[2], box), 1, 0);
    grid->addWidget(s.Aeltester, 1, 1);
    grid->addWidget(new QLabel(texte[3], box), 2, 0);
    grid->addWidget(s.Alter, 2, 1);
    grid->addWidget(s.Loeschen, 2, 2);
    grid->addWidget(new QLabel(texte[4], box), 3, 0);
    grid->addWidget(s.Nachher, 3, 1);
    grid->addWidget(s.BtnLoeschen, 4, 1);
    grid->setColumnStretch(3, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(box);
    layout->addStretch();
    connect(s.Alter, &QComboBox::currentIndexChanged, this, [this, archiv] { AlterGewaehlt(archiv); });
    connect(s.BtnLoeschen, &QPushButton::clicked, this, [this, archiv] { AltbestandLoeschen(archiv); });
    return page;
}

// Staff list on the left, work orders and absences of the selected person on the right. The
// commands are reached by the context menu of the list and apply to its current row.
QWidget *TBerDatDlg::mitarbeiterSeite()
{
    auto *page = new QWidget;
    auto *liste = new QGroupBox(QStringLiteral("Mitarbeiter (Pop-Up verwenden)"), page);
    LBMab = new QListWidget(liste);
    LBMab->setObjectName(QStringLiteral("LBMab"));
    auto *l = new QVBoxLayout(liste);
    l->addWidget(LBMab);
    SgMWal = new ListGrid(page);
    SgMWal->setObjectName(QStringLiteral("SgMWal"));
    SgMWal->setColumns({datumSpalte(QStringLiteral("Wartungsdatum")), textSpalte(QStringLiteral("Wartung")),
                        textSpalte(QStringLiteral("Aggregat"))});
    SgMAbs = new ListGrid(page);
    SgMAbs->setObjectName(QStringLiteral("SgMAbs"));
    SgMAbs->setColumns({datumSpalte(QStringLiteral("Absenzdatum")), textSpalte(QStringLiteral("Absenztyp")),
                        textSpalte(QStringLiteral("AbsenzTitel"))});
    auto *grids = new QVBoxLayout;
    grids->addWidget(SgMWal, 1);
    grids->addWidget(SgMAbs, 1);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(liste, 1);
    layout->addLayout(grids, 3);

    PmMab = new QMenu(this);
    AcAbsLoeschen = PmMab->addAction(QStringLiteral("Absenzen löschen"), this, &TBerDatDlg::AbsenzenLoeschen);
    MabZuordnen = PmMab->addMenu(QStringLiteral("Absenzen und Wartungen zuordnen an .."));
    // The submenu of receivers depends on the list and the selected person, so it is rebuilt each
    // time just before the menu opens.
    connect(PmMab, &QMenu::aboutToShow, this, &TBerDatDlg::PmMabAktualisieren);
    LBMab->setContextMenuPolicy(Qt::CustomContextMenu);
    // Scroll areas report the menu position in viewport coordinates, so the viewport has to map
    // it; mapping by the list itself would shift the menu by the frame.
    connect(LBMab, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PmMab->exec(LBMab->viewport()->mapToGlobal(pos)); });
    connect(LBMab, &QListWidget::currentRowChanged, this, &TBerDatDlg::MitarbeiterGewaehlt);
    return page;
}

// Finished work orders before a date. Changing the date reads the list again, while the two text
// fields only filter the rows already read.
QWidget *TBerDatDlg::wartungenSeite()
{
    auto *page = new QWidget;
    Ed2 = new QDateEdit(Clock::today(), page);
    Ed2->setObjectName(QStringLiteral("Ed2"));
    Ed2->setCalendarPopup(true);
    Ed2->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    Ed3 = new QLineEdit(page);
    Ed4 = new QLineEdit(page);
    SgWal = new ListGrid(page);
    SgWal->setObjectName(QStringLiteral("SgWal"));
    // The fifth column is hidden and carries the order's id, which MarkierteLoeschen reads back
    // from the ticked rows. The cells have to stay in the order in which WalListeLaden fills them.
    SgWal->setColumns({GridColumn{.caption = QStringLiteral("Anwahl"), .kind = CellKind::Check, .alignment = Qt::AlignCenter},
                       datumSpalte(QStringLiteral("Datum")), textSpalte(QStringLiteral("Wartungen")),
                       textSpalte(QStringLiteral("Aggregat")), GridColumn{.width = 0, .hidden = true}});
    for (int c = WalAnwahl; c <= WalAggregat; ++c)
        SgWal->setFilter(c, QStringLiteral("*"));
    BtnWalLoeschen = new QPushButton(QStringLiteral("Markierte löschen"), page);
    LFortschritt = new QLabel(QStringLiteral("Arbeitsfortschritt beim Löschen:"), page);
    PB1 = new QProgressBar(page);
    LFortschritt->hide();
    PB1->hide();
    FilterTimer = new QTimer(this);
    // Each key restarts the single-shot timer, so the filter runs once typing has paused for 300
    // ms. Keys at 0, 200 and 400 ms lead to one filter run at 700 ms, not three.
    FilterTimer->setSingleShot(true);
    FilterTimer->setInterval(300);

    auto *kopf = new QHBoxLayout;
    kopf->addWidget(new QLabel(QStringLiteral("WT älter"), page));
    kopf->addWidget(Ed2);
    kopf->addWidget(Ed3, 1);
    kopf->addWidget(Ed4, 1);
    auto *unten = new QHBoxLayout;
    unten->addWidget(LFortschritt);
    unten->addWidget(PB1, 1);
    unten->addStretch();
    unten->addWidget(BtnWalLoeschen);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(kopf);
    layout->addWidget(SgWal, 1);
    layout->addLayout(unten);

    PmWal = new QMenu(this);
    PmWal->addAction(QStringLiteral("sichtbare Wartungen auswählen"), this, [this] { SichtbareWaehlen(true); });
    PmWal->addAction(QStringLiteral("sichtbare Wartungen abwählen"), this, [this] { SichtbareWaehlen(false); });
    SgWal->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SgWal, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PmWal->exec(SgWal->viewport()->mapToGlobal(pos)); });
    connect(Ed2, &QDateEdit::dateChanged, this, &TBerDatDlg::WalListeLaden);
    // textEdited reports typing by the user only; a setText from code would not start the timer.
    for (QLineEdit *ed : {Ed3, Ed4})
        connect(ed, &QLineEdit::textEdited, FilterTimer, qOverload<>(&QTimer::start));
    connect(FilterTimer, &QTimer::timeout, this, &TBerDatDlg::WalFilter);
    connect(BtnWalLoeschen, &QPushButton::clicked, this, &TBerDatDlg::MarkierteLoeschen);
    return page;
}

// Article details above, the places where it is used below. The fields are appended to ArtFelder
// in the order of the labels, and ArtikelZeigen fills them by position. ArtikelLoeschen takes the
// article's name from index 1, so a new field must not shift that one unnoticed.
QWidget *TBerDatDlg::artikelSeite()
{
    auto *page = new QWidget;
    auto *box = new QGroupBox(QStringLiteral("Zu löschender Artikel"), page);
    auto *form = new QFormLayout;
    for (const QString &label : {QStringLiteral("Aggregate/Artikeltyp:"), QStringLiteral("Artikelbezeichnung:"),
                                 QStringLiteral("Spezifikation:"), QStringLiteral("Zusatzinformation:"),
                                 QStringLiteral("Lieferant:")}) {
        ArtFelder << anzeigeFeld(box);
        form->addRow(label, ArtFelder.last());
    }
    CbLager = new QCheckBox(box);
    // Display only: the user can't toggle it, ArtikelZeigen sets it.
    CbLager->setEnabled(false);
    form->addRow(QStringLiteral("Lagerartikel:"), CbLager);
    BtnArtAus = new QPushButton(QStringLiteral("Artikel auswählen"), box);
    BtnArtLoeschen = new QPushButton(QStringLiteral("Löschen"), box);
    BtnArtLoeschen->setEnabled(false);
    auto *knoepfe = new QVBoxLayout;
    knoepfe->addWidget(BtnArtAus);
    knoepfe->addWidget(BtnArtLoeschen);
    knoepfe->addStretch();
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->addLayout(form, 1);
    boxLayout->addLayout(knoepfe);

    auto *verwendet = new QGroupBox(QStringLiteral("Verwendet...."), page);
    SgArt = new ListGrid(verwendet);
    SgArt->setObjectName(QStringLiteral("SgArt"));
    SgArt->setColumns({textSpalte(QStringLiteral(" Aggregat")), textSpalte(QStringLiteral(" MSR-Adresse")),
                       textSpalte(QStringLiteral("best. aus"), Qt::AlignCenter),
                       textSpalte(QStringLiteral("als Link"), Qt::AlignCenter),
                       textSpalte(QStringLiteral("W-Vorgabe"), Qt::AlignCenter),
                       textSpalte(QStringLiteral("W-Erledigt"), Qt::AlignCenter)});
    auto *v = new QVBoxLayout(verwendet);
    v->addWidget(SgArt);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(box);
    layout->addWidget(verwendet, 1);

    connect(BtnArtAus, &QPushButton::clicked, this, [this] {
        TArtAusDlg dialog(this);
        // The picker is handed the article now shown. Cancelling, or accepting without a positive
        // id, leaves the page as it is.
        dialog.ArtId = dialog.LObj = m_artId;
        if (dialog.exec() == QDialog::Accepted && dialog.ArtId > 0)
            ArtikelZeigen(dialog.ArtId);
    });
    connect(BtnArtLoeschen, &QPushButton::clicked, this, &TBerDatDlg::ArtikelLoeschen);
    return page;
}

// Built like the article page: KonFelder follows the order of the labels, and LieferantZeigen
// fills it by position with company, addition, street, town and info.
QWidget *TBerDatDlg::lieferantSeite()
{
    auto *page = new QWidget;
    auto *box = new QGroupBox(QStringLiteral("Zu löschender Lieferant"), page);
    auto *form = new QFormLayout;
    for (const QString &label : {QStringLiteral("Firma:"), QStringLiteral("Firmenzusatz:"), QStringLiteral("Strasse:"),
                                 QStringLiteral("PLZ / Ort:"), QStringLiteral("Info:")}) {
        KonFelder << anzeigeFeld(box);
        form->addRow(label, KonFelder.last());
    }
    BtnKonAus = new QPushButton(QStringLiteral("Lieferant auswählen"), box);
    BtnKonLoeschen = new QPushButton(QStringLiteral("Löschen"), box);
    BtnKonLoeschen->setEnabled(false);
    auto *knoepfe = new QVBoxLayout;
    knoepfe->addWidget(BtnKonAus);
    knoepfe->addWidget(BtnKonLoeschen);
    knoepfe->addStretch();
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->addLayout(form, 1);
    boxLayout->addLayout(knoepfe);

    auto *verwendet = new QGroupBox(QStringLiteral("Verwendet...."), page);
    SgKon = new ListGrid(verwendet);
    SgKon->setObjectName(QStringLiteral("SgKon"));
    SgKon->setColumns({textSpalte(QStringLiteral(" Bezeichnung")),
                       textSpalte(QStringLiteral("Aggr.-Lieferant"), Qt::AlignCenter),
                       textSpalte(QStringLiteral("Art.-Lieferant"), Qt::AlignCenter),
                       textSpalte(QStringLiteral("Wart-Vorgabe"), Qt::AlignCenter),
                       textSpalte(QStringLiteral("Wart-Erledigt"), Qt::AlignCenter)});
    auto *v = new QVBoxLayout(verwendet);
    v->addWidget(SgKon);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(box);
    layout->addWidget(verwendet, 1);

    connect(BtnKonAus, &QPushButton::clicked, this, [this] {
        const TKonAusDlg::Auswahl wahl = TKonAusDlg::Auswaehlen(m_konId, this);
        if (wahl.ModalResult == TKonAusDlg::Gewaehlt)
            LieferantZeigen(wahl.KonId);
    });
    connect(BtnKonLoeschen, &QPushButton::clicked, this, &TBerDatDlg::LieferantLoeschen);
    return page;
}

void TBerDatDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_gewarnt)
        return;
    // Once per opening: the dialog becomes active again after each of its own boxes and
    // pickers, and the warning must not come back each time.
    m_gewarnt = true;
    // The start page is loaded here because the constructor sets its index before the signal is
    // connected.
    SeiteGezeigt(PageControl1->currentIndex());
    // Posted to the event loop, so showEvent returns first and the box opens over a dialog that is
    // already shown. With `this` as context the call is dropped if the dialog is gone by then.
    QTimer::singleShot(0, this, [this] {
        showMessage(Message{MessAlgText(82), MsgType::Warning, MsgButton::Ok, MsgPlacement::OnForm, this});
    });
}

void TBerDatDlg::Spaltenbreiten()
{
    // Both staff grids get their middle column from the width of SgMWal, so their columns line up.
    // With a viewport of 900 the middle column is (900 - 120) / 2 + 2 = 392, and the last one
    // takes the remaining 388.
    const int halbe = std::max(10, (SgMWal->viewport()->width() - 120) / 2 + 2);
    for (ListGrid *grid : {SgMWal, SgMAbs})
        verteilen(grid, {120, halbe, halbe}, 2);
    // With a viewport of 1000 this gives (1000 - 150) / 2 + 3 = 428 for the order name; the item
    // column takes what is left, 1000 - 50 - 100 - 428 = 422.
    const int wal = std::max(20, (SgWal->viewport()->width() - 150) / 2 + 3);
    verteilen(SgWal, {50, 100, wal, wal}, 3);
    // The four mark columns take 80 each, and the name gets 60 percent of the rest. At 820 the
    // rest is 500, the name 300 and the MSR column 820 - 300 - 320 = 200. The width listed for
    // that column has no effect, as it is the stretching one.
    const int artRest = std::max(0, SgArt->viewport()->width() - 4 * 80);
    verteilen(SgArt, {artRest * 60 / 100, artRest * 40 / 100 + 10, 80, 80, 80, 80}, 1);
    verteilen(SgKon, {0, 100, 100, 100, 100}, 0);
}

// Loads a page on its first showing only; later visits keep what it holds. QTabWidget reports -1
// when no page is current, which must not reach the flags as an index.
void TBerDatDlg::SeiteGezeigt(int index)
{
    if (index < 0 || m_geladen[index])
        return;
    // Set before loading, so a second call for the same page during its load returns at once.
    m_geladen[index] = true;
    switch (index) {
    case SeiteZaehler:
        zeigeAltbestand(Archiv::Zaehlwerte);
        break;
    case SeiteAbsenzen:
        zeigeAltbestand(Archiv::Absenzen);
        break;
    case SeiteMitarbeiter:
        LadeMitarbeiter();
        break;
    case SeiteWartungen:
        WalListeLaden();
        break;
    case SeiteLieferanten:
        LifTauFrm1->Init();
        break;
    case SeiteArtikel:
        ArtikelZeigen(m_artId);
        break;
    case SeiteLieferant:
        LieferantZeigen(m_konId);
        break;
    }
    // Comes after the rows are set, because a scroll bar they bring narrows the viewport the
    // widths are computed from.
    Spaltenbreiten();
}

// Runs a database change and returns true if it went through. A DbError is shown to the user and
// gives false, so callers can go on to refresh their page; other exceptions pass through.
bool TBerDatDlg::ausfuehren(const std::function<void()> &aenderung)
{
    QString fehler;
    try {
        // Lives inside the try block, so the normal cursor is back before the error box below
        // waits for the user.
        const Sanduhr sanduhr;
        aenderung();
        return true;
    } catch (const DbError &e) {
        fehler = failureText(e);
    }
    showMessage(Message{fehler, MsgType::Error, MsgButton::Ok, MsgPlacement::OnForm, this});
    return false;
}

// True for Yes only; any other way of closing the box counts as a refusal.
bool TBerDatDlg::fragen(const QString &text)
{
    return showMessage(Message{text, MsgType::Warning, MsgButton::Yes | MsgButton::No, MsgPlacement::OnForm, this}) ==
           MsgButton::Yes;
}

// --- Counter readings and absences ------------------------------------------------------

void TBerDatDlg::zeigeAltbestand(Archiv archiv)
{
    // Until the new figures come, none are shown and none can be deleted by.
    AltbestandSeite &s = seite(archiv);
    // Clearing the stored figures, not just the labels, is what blocks a deletion in the meantime:
    // AltbestandLoeschen checks them again by itself.
    m_altbestand[int(archiv)] = {};
    for (QLabel *figure : {s.Gesamt, s.Aeltester, s.Loeschen, s.Nachher})
        figure->clear();
    s.BtnLoeschen->setEnabled(false);
    auto &zaehlung = m_zaehlung[int(archiv)];
    // One reader per archive, created at the first need and used again for later counts, so the
    // two archive pages don't share a reader.
    if (!zaehlung)
        zaehlung = std::make_unique<BackgroundRead<Altbestand>>(
            this, [this, archiv](const Altbestand &a) { altbestandAngekommen(archiv, a); });
    // The age is taken from the combo box here and copied into the read, so the read touches no
    // widget. It also works on the Db handed to it, not on m_db, which the dialog goes on using.
    zaehlung->start(m_db.settings(), [archiv, tage = s.Alter->currentData().toInt()](Db &db) {
        return DatabaseCleanup(db).altbestand(archiv, tage);
    });
}

void TBerDatDlg::altbestandAngekommen(Archiv archiv, const Altbestand &a)
{
    AltbestandSeite &s = seite(archiv);
    // Kept as the basis for a deletion: AltbestandLoeschen passes on just these figures, the ones
    // the user sees.
    m_altbestand[int(archiv)] = a;
    s.Gesamt->setText(QString::number(a.gesamt));
    s.Aeltester->setText(a.aeltester.isValid() ? a.aeltester.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("--"));
    s.Loeschen->setText(QString::number(a.aeltere));
    s.Nachher->setText(QString::number(a.nachher));
    s.BtnLoeschen->setEnabled(m_rw && a.loeschbar());
}

// Another age makes the shown figures obsolete, so they are cleared and counted again.
void TBerDatDlg::AlterGewaehlt(Archiv archiv)
{
    zeigeAltbestand(archiv);
}

void TBerDatDlg::AltbestandLoeschen(Archiv archiv)
{
    // A copy, because zeigeAltbestand resets the stored figures. They are empty while a count is
    // running, and then nothing is deleted.
    const Altbestand gezeigt = m_altbestand[int(archiv)];
    if (!m_rw || !gezeigt.loeschbar())
        return;
    ausfuehren([&] { m_cleanup.altbestandLoeschen(archiv, gezeigt); });
    AltbestandSeite &s = seite(archiv);
    // Without the blocker, going back to the first age would start a count through AlterGewaehlt,
    // and the call below a second one. The explicit call is still needed: if the first age was
    // selected already, no signal would come. It runs after a failed deletion too.
    const QSignalBlocker block(s.Alter);
    s.Alter->setCurrentIndex(0);
    zeigeAltbestand(archiv);
}

// --- Staff --------------------------------------------------------------------------------

void TBerDatDlg::LadeMitarbeiter()
{
    // Clearing and filling change the current row, and each change would read a person's orders
    // and absences. With the signals held back, the call at the end reads them once.
    const QSignalBlocker block(LBMab);
    LBMab->clear();
    for (const Mitarbeiter &m : m_cleanup.mitarbeiter()) {
        auto *item = new QListWidgetItem(m.name, LBMab);
        item->setData(Qt::UserRole, m.mabId);
    }
    // Selects the first person; an empty list gets -1, and MitarbeiterGewaehlt then empties both
    // grids.
    LBMab->setCurrentRow(LBMab->count() > 0 ? 0 : -1);
    MitarbeiterGewaehlt();
}

// 0 stands for no selection; the commands and MitarbeiterGewaehlt treat it as nobody.
int TBerDatDlg::aktuellerMabId() const
{
    const QListWidgetItem *item = LBMab->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

QString TBerDatDlg::aktuellerMabName() const
{
    const QListWidgetItem *item = LBMab->currentItem();
    return item ? item->text() : QString();
}

void TBerDatDlg::MitarbeiterGewaehlt()
{
    // Without a selected person both lists stay empty and setRows clears the grids, so no rows of
    // the previous person remain.
    const int mabId = aktuellerMabId();
    QList<GridRow> wal;
    QList<GridRow> abs;
    if (mabId > 0) {
        for (const MitarbeiterWartung &w : m_cleanup.wartungenVon(mabId))
            wal << GridRow{datum(w.istDatum), w.bezeichnung, w.aggregat};
        for (const MitarbeiterAbsenz &a : m_cleanup.absenzenVon(mabId))
            abs << GridRow{datum(a.start), a.typ, a.text};
    }
    SgMWal->setRows(wal);
    SgMAbs->setRows(abs);
}

void TBerDatDlg::PmMabAktualisieren()
{
    // Removes the receivers of the last opening, including their actions, which the menu owns.
    MabZuordnen->clear();
    const int selbst = aktuellerMabId();
    for (int i = 0; i < LBMab->count(); ++i) {
        const int mabId = LBMab->item(i)->data(Qt::UserRole).toInt();
        if (mabId == selbst)
            continue;
        const QString name = LBMab->item(i)->text();
        // Id and name are copied into the action, so it doesn't depend on the list row later.
        QAction *a = MabZuordnen->addAction(name, this, [this, mabId, name] { Zuordnen(mabId, name); });
        // The number is the list row, so the selected person leaves a gap: of three people with
        // the second selected, the names are MAT0 and MAT2.
        a->setObjectName(QStringLiteral("MAT") + QString::number(i));
    }
    AcAbsLoeschen->setEnabled(m_rw && selbst > 0);
    // Reassigning needs a second person to receive the entries.
    MabZuordnen->setEnabled(m_rw && selbst > 0 && LBMab->count() >= 2);
}

void TBerDatDlg::AbsenzenLoeschen()
{
    const int mabId = aktuellerMabId();
    // The question comes last in the condition, so the user isn't asked about something that can't
    // be done anyway.
    if (!m_rw || mabId <= 0 || !fragen(MessAlgText(20, aktuellerMabName())))
        return;
    ausfuehren([&] { m_cleanup.absenzenLoeschen(mabId); });
    // Read again after a failure as well, so the grids show what the database really holds.
    MitarbeiterGewaehlt();
}

void TBerDatDlg::Zuordnen(int anMabId, const QString &anName)
{
    // The giver is the person selected now, the receiver the one fixed in the menu action. The two
    // must differ, or entries would be assigned to the person who has them already.
    const int mabId = aktuellerMabId();
    if (!m_rw || mabId <= 0 || anMabId == mabId || !fragen(MessAlgText(21, aktuellerMabName(), anName)))
        return;
    ausfuehren([&] { m_cleanup.zuordnen(mabId, anMabId); });
    MitarbeiterGewaehlt();
}

// --- Done work orders ---------------------------------------------------------------------

void TBerDatDlg::WalListeLaden()
{
    QList<GridRow> rows;
    {
        // Years of history can make this list long.
        const Sanduhr sanduhr;
        // The rows are replaced with the filter off and it is switched on again afterwards, so the
        // filter texts already entered apply to the new rows too.
        SgWal->setFilterActive(false);
        // The new rows start unticked, so a reload drops earlier marks. The last cell is the
        // hidden id.
        for (const ErledigteWartung &w : m_cleanup.erledigteVor(Ed2->date()))
            rows << GridRow{false, datum(w.istDatum), w.bezeichnung, w.aggregat, w.walId};
        SgWal->setRows(rows);
    }
    // Shows the number of orders read for the date, not the number left by the filter.
    SgWal->setHeaderText(0, WalWartung,
                         rows.isEmpty() ? QStringLiteral("Wartungen")
                                        : QStringLiteral("Wartungen (ungefiltert") + QString::number(rows.size()) + ")");
    SgWal->setFilterActive(true);
    BtnWalLoeschen->setEnabled(m_rw && !rows.isEmpty());
}

void TBerDatDlg::WalFilter()
{
    // Asterisks on both sides look for the text anywhere in the cell: "Pumpe" becomes "*Pumpe*".
    // Only rows in the grid are filtered; nothing is read from the database.
    SgWal->setFilter(WalWartung, "*" + Ed3->text() + "*");
    SgWal->setFilter(WalAggregat, "*" + Ed4->text() + "*");
    SgWal->setFilterActive(true);
}

void TBerDatDlg::SichtbareWaehlen(bool an)
{
    // Goes through the rows of the grid as it is filtered now, so marks can be collected over
    // several filters, one after the other.
    for (int r = 0; r < SgWal->rowCount(); ++r)
        SgWal->setValue(r, WalAnwahl, an);
}

void TBerDatDlg::MarkierteLoeschen()
{
    if (!m_rw)
        return;
    // With the filter on, ticked rows it hides would be missed. If five orders are ticked and the
    // filter shows two of them, all five are collected, and the question names five.
    SgWal->setFilterActive(false);
    QList<int> ids;
    for (int r = 0; r < SgWal->rowCount(); ++r)
        if (SgWal->isChecked(r, WalAnwahl))
            ids << SgWal->value(r, WalId).toInt();
    // Before the check for an empty selection, so that the early return also leaves the list
    // filtered.
    SgWal->setFilterActive(true);
    if (ids.isEmpty())
        return;
    LFortschritt->show();
    PB1->show();
    PB1->setValue(0);
    if (fragen(MessAlgText(24, QString::number(ids.size())))) {
        // The bar counts orders: its maximum is the number of ids, and the callback reports how
        // many have been handled.
        PB1->setMaximum(int(ids.size()));
        // The dialog stays responsive while the transaction runs, but takes no other command.
        PageControl1->setEnabled(false);
        ausfuehren([&] {
            m_cleanup.wartungenLoeschen(ids, [&](int bearbeitet) {
                PB1->setValue(bearbeitet);
                BackgroundReads::turnEventsHoldingInput();
            });
        });
        // Also reached after a database error, since ausfuehren catches it; otherwise the pages
        // would stay locked.
        PageControl1->setEnabled(true);
    }
    LFortschritt->hide();
    PB1->hide();
    // Runs after a No or an error as well, so the list matches the database again and all marks
    // are gone.
    WalListeLaden();
}

// --- Article ------------------------------------------------------------------------------

void TBerDatDlg::ArtikelZeigen(int artId)
{
    // An id that isn't found, such as the 0 used to clear the page, gives no article: the fields
    // and the grid become empty and the button is disabled. m_artId then is 0, which
    // ArtikelLoeschen refuses.
    const std::optional<ArtikelAnzeige> a = m_cleanup.artikel(artId);
    m_artId = a ? artId : 0;
    m_lagerartikel = a && a->lagerartikel;
    // The supplier's text is looked up only if the article has one and DBKon exists; otherwise the
    // field stays empty. The list without an article has five empty texts, one per field.
    const QStringList texte = a ? QStringList{a->typ, a->bezeichnung, a->spezifikation, a->zusatz,
                                              a->konId > 0 && DBKon ? DBKon->LieferantenText(a->konId).text : QString()}
                                : QStringList(5);
    for (int i = 0; i < ArtFelder.size(); ++i)
        ArtFelder[i]->setText(texte.value(i));
    CbLager->setChecked(m_lagerartikel);
    BtnArtLoeschen->setEnabled(m_rw && m_artId > 0);
    QList<GridRow> rows;
    if (m_artId > 0)
        for (const ArtikelVerwendung &v : m_cleanup.artikelVerwendung(m_artId))
            rows << GridRow{v.name, v.msr, kreuz(v.bestehendAus), kreuz(v.alsLink), kreuz(v.wVorgabe),
                            kreuz(v.wErledigt)};
    SgArt->setRows(rows);
}

void TBerDatDlg::ArtikelLoeschen()
{
    if (!m_rw || m_artId <= 0 || !fragen(MessAlgText(80, ArtFelder[1]->text())))
        return;
    // A failed deletion keeps the article selected and reads it and its uses again, as they may
    // have changed in the meantime.
    if (!ausfuehren([&] { m_cleanup.artikelLoeschen(m_artId, m_lagerartikel); })) {
        ArtikelZeigen(m_artId);
        return;
    }
    // Article and stock lists used elsewhere in the program still hold the deleted row, so they
    // are refreshed if that module exists.
    if (DBArt) {
        DBArt->IBQArt.refresh();
        DBArt->IBQLag.refresh();
    }
    // An id of 0 empties the page, so the deleted article can't be deleted a second time.
    ArtikelZeigen(0);
}

// --- Company ------------------------------------------------------------------------------

void TBerDatDlg::LieferantZeigen(int konId)
{
    // Works like ArtikelZeigen: an id not found empties the page and sets m_konId to 0. The
    // company name is kept apart from the fields for the question in LieferantLoeschen.
    const std::optional<LieferantAnzeige> k = m_cleanup.lieferant(konId);
    m_konId = k ? konId : 0;
    m_konFirma = k ? k->firma : QString();
    const QStringList texte = k ? QStringList{k->firma, k->zusatz, k->strasse, k->plzOrt, k->info} : QStringList(5);
    for (int i = 0; i < KonFelder.size(); ++i)
        KonFelder[i]->setText(texte.value(i));
    BtnKonLoeschen->setEnabled(m_rw && m_konId > 0);
    QList<GridRow> rows;
    if (m_konId > 0)
        for (const LieferantVerwendung &v : m_cleanup.lieferantVerwendung(m_konId))
            rows << GridRow{v.name, kreuz(v.aggregat), kreuz(v.artikel), kreuz(v.wartVorgabe), kreuz(v.wartErledigt)};
    SgKon->setRows(rows);
}

void TBerDatDlg::LieferantLoeschen()
{
    if (!m_rw || m_konId <= 0 || !fragen(MessAlgText(81, m_konFirma)))
        return;
    // On failure the company stays selected and its uses are read again; the shared tables are
    // left alone because nothing was deleted.
    if (!ausfuehren([&] { m_cleanup.lieferantLoeschen(m_konId); })) {
        LieferantZeigen(m_konId);
        return;
    }
    if (DBKon)
        DBKon->OpenKonTab();
    // Articles refer to a supplier, so their list is refreshed along with that of the companies.
    if (DBArt)
        DBArt->IBQArt.refresh();
    LieferantZeigen(0);
}
