#include "WalLstDialog.h"

#include "Clock.h"
#include "DBVexaProf.h"
#include "ExcelExport.h"
#include "FrozenColumns.h"
#include "GridHeader.h"
#include "ProfileFile.h"
#include "ShellModules.h"
#include "TreeWindowParts.h"
#include "VarGlobal.h"
#include "WalColDialog.h"
#include "WalFLstDialog.h"
#include "WalListeModel.h"
#include "WinColor.h"
#include "XlsxWriter.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

constexpr int HelpContext = 49;
constexpr int WochenBreite = 18;
constexpr qint64 WochenKopfFarbe = 8905095;
const QString OhneAbteilung = QStringLiteral("Aggregate ohne Abteilungszuordnung");

// Restores the pointer on every way out, a database error included.
struct Sanduhr
{
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
};

template <typename Dialog>
void platziere(Dialog &dlg)
{
    dlg.adjustSize();
    dlg.move(qRound(MdiLinks + (MdiRechts - dlg.width() - MdiLinks) / 2.0),
             qRound(MdiOben + (MdiUnten - dlg.height() - MdiOben) / 3.0));
}

} // namespace

TWalLstDlg::TWalLstDlg(QWidget *parent)
    : ModuleWindow(parent), m_model(new WalListeModel(this)),
      m_lesung(
          this,
          [this](const QList<WalListeZeile> &zeilen) {
              if (m_restFolgt) {
                  m_rest = zeilen;
                  m_angehaengt = 0;
                  m_model->platzFuer(m_rest.size());
                  m_fuellen.start([this](bool alle) { return restAnhaengen(alle); });
              } else {
                  zeigeZeilen(zeilen);
              }
          },
          [this](const QList<WalListeZeile> &erste) { zeigeZeilen(erste); })
{
    setObjectName(QStringLiteral("WalLstDlg"));
    setHelpContext(HelpContext);

    SgAnz = new QTableView(this);
    SgAnz->setObjectName(QStringLiteral("SgAnz"));
    m_header = new GridHeader(SgAnz);
    m_header->setRowCount(2);
    SgAnz->setHorizontalHeader(m_header);
    SgAnz->setModel(m_model);
    SgAnz->verticalHeader()->hide();
    SgAnz->verticalHeader()->setDefaultSectionSize(20);
    SgAnz->setAlternatingRowColors(true);
    QPalette p = SgAnz->palette();
    p.setColor(QPalette::Base, fromWinColor(16117735));
    p.setColor(QPalette::AlternateBase, QColor(Qt::yellow));
    SgAnz->setPalette(p);
    SgAnz->setSelectionMode(QAbstractItemView::SingleSelection);
    SgAnz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_header, &QHeaderView::sectionClicked, this, &TWalLstDlg::sortiereNach);
    // The descriptive columns stay beside the weeks while the year scrolls.
    m_fest = new FrozenColumns(SgAnz);
    connect(&m_fest->header(), &QHeaderView::sectionClicked, this, &TWalLstDlg::sortiereNach);
    setCentralWidget(SgAnz);

    createCommands();
    AnzeigeJahr = Clock::today().year();
    ladeAbteilungen();
    LadeFarben();
    LadeFilter();
    InitSpalten();
    LadeListe();
}

void TWalLstDlg::createCommands()
{
    QToolBar *bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setObjectName(QStringLiteral("ToolBar"));

    // The department choice drops down as a list of check boxes; closing it applies it.
    BtnAbteilungen = new QToolButton(bar);
    BtnAbteilungen->setObjectName(QStringLiteral("BtnAbteilungen"));
    BtnAbteilungen->setText(QStringLiteral("Abteilungen"));
    BtnAbteilungen->setPopupMode(QToolButton::InstantPopup);
    m_abteilungsMenue = new QMenu(BtnAbteilungen);
    CL1 = new QListWidget(m_abteilungsMenue);
    CL1->setObjectName(QStringLiteral("CL1"));
    CL1->setMinimumWidth(260);
    auto *liste = new QWidgetAction(m_abteilungsMenue);
    liste->setDefaultWidget(CL1);
    m_abteilungsMenue->addAction(liste);
    BtnAbteilungen->setMenu(m_abteilungsMenue);
    connect(m_abteilungsMenue, &QMenu::aboutToHide, this, &TWalLstDlg::AbteilungenUebernehmen);
    bar->addWidget(BtnAbteilungen);
    bar->addSeparator();

    addToolButton(bar, QStringLiteral("BtnFilter"), QStringLiteral("Anzeige definieren"), Command::Columns,
                  [this] { BtnFilterClick(); });
    addToolButton(bar, QStringLiteral("BtnFarben"), QStringLiteral("Farben"), Command::Edit,
                  [this] { BtnFarbenClick(); });
    // The icon theme has no command for a rebuild: the button says it in words.
    auto *aktualisieren = new QToolButton(bar);
    aktualisieren->setObjectName(QStringLiteral("BtnAktualisieren"));
    aktualisieren->setText(QStringLiteral("Aktualisieren"));
    aktualisieren->setToolTip(QStringLiteral("Ansicht aktualisieren"));
    aktualisieren->setAutoRaise(true);
    connect(aktualisieren, &QToolButton::clicked, this, &TWalLstDlg::Aktualisieren);
    bar->addWidget(aktualisieren);
    addToolButton(bar, QStringLiteral("BtnZwischenablage"), QStringLiteral("In Zwischenablage kopieren"), Command::Copy,
                  [this] { BtnZwischenablageClick(); });
    addToolButton(bar, QStringLiteral("BtnExport"), QStringLiteral("Datenliste exportieren"), Command::Export,
                  [this] { BtnExportClick(); });
    addToolButton(bar, QStringLiteral("BtnHelp"), QStringLiteral("Hilfe zum Thema"), Command::Help,
                  [] { showHelpTopic(HelpContext); });

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("Beenden"), this, &QWidget::close);
    QMenu *exportMenu = new QMenu(QStringLiteral("&Export"), this);
    exportMenu->addAction(QStringLiteral("Datentabelle exportieren"), this, &TWalLstDlg::BtnExportClick);
    menuBar()->insertMenu(extrasMenu()->menuAction(), datei);
    menuBar()->addMenu(exportMenu);
}

void TWalLstDlg::ladeAbteilungen()
{
    CL1->clear();
    auto eintrag = [this](const QString &name, int id) {
        auto *item = new QListWidgetItem(name, CL1);
        item->setData(Qt::UserRole, id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    };
    eintrag(OhneAbteilung, 0);
    for (const DbRow &r : DM1->db().rows(QStringLiteral("select Grp_Id, Grp_Name from GrpDaten order by Grp_Name")))
        eintrag(r.at(1).toString(), r.at(0).toInt());
}

QSet<int> TWalLstDlg::gezeigteAbteilungen() const
{
    QSet<int> ids;
    for (int i = 0; i < CL1->count(); ++i)
        if (CL1->item(i)->checkState() == Qt::Checked)
            ids.insert(CL1->item(i)->data(Qt::UserRole).toInt());
    return ids;
}

void TWalLstDlg::LadeFarben()
{
    m_model->setFarben(WalListeDateien::Farben(ProfileFile(WalListeDateien::FarbenDatei).read()));
}

void TWalLstDlg::LadeFilter()
{
    const ProfileFile spalten(WalListeDateien::SpaltenDatei);
    m_spalten = WalListeDateien::Spalten(spalten.read());
    if (m_spalten.isEmpty()) {
        m_spalten = {0, 1, 2, 3, 4};
        spalten.write({"0", "1", "2", "3", "4"});
    }
    // Unticks what the file names; what it does not name stays as it is.
    const QSet<int> verborgen = WalListeDateien::Ausgeblendet(ProfileFile(WalListeDateien::AbteilungenDatei).read());
    for (int i = 0; i < CL1->count(); ++i)
        if (verborgen.contains(CL1->item(i)->data(Qt::UserRole).toInt()))
            CL1->item(i)->setCheckState(Qt::Unchecked);
}

void TWalLstDlg::InitSpalten()
{
    const WalListeJahr jahr = WalListeJahr::von(AnzeigeJahr);
    m_model->setSpalten(jahr, m_spalten);
    m_header->clearMerges();
    const int n = m_model->ersteWoche();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        m_header->setText(0, c, m_model->kopfText(0, c));
        m_header->setText(1, c, m_model->kopfText(1, c));
        m_header->setSectionResizeMode(c, c < n ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
    GridHeader &fest = m_fest->header();
    fest.clearMerges();
    fest.setRowCount(2);
    for (int c = 0; c < n; ++c) {
        m_header->merge(0, c, 2, 1);
        fest.setText(0, c, m_model->kopfText(0, c));
        fest.merge(0, c, 2, 1);
        fest.setSectionResizeMode(c, QHeaderView::Interactive);
    }
    for (const auto &[start, anzahl] : m_model->monatsSpannen())
        m_header->merge(0, start, 1, anzahl);
    for (int c = n; c < m_model->columnCount(); ++c)
        m_header->setBackground(1, c, fromWinColor(WochenKopfFarbe));
    for (int c = n; c < n + jahr.wochen; ++c) {
        SgAnz->setColumnHidden(c, false);
        SgAnz->setColumnWidth(c, WochenBreite);
    }
    for (int c = n + jahr.wochen; c < m_model->columnCount(); ++c)
        SgAnz->setColumnHidden(c, true);
    m_fest->setCount(n);
}

void TWalLstDlg::LadeListe()
{
    const WalListeJahr jahr = m_model->jahr();
    setWindowTitle(jahr.titel());
    // A year of orders and every task: the read sorts the rows too, so that the window's
    // thread only hands them to the grid. Sorted by an item's own text first, the rows of
    // the first items come first, read by those items, and the others follow.
    m_fuellen.stop();
    m_rest.clear();
    m_restFolgt = WalListePortionen::passend(m_spalten);
    if (!m_restFolgt) {
        m_lesung.start(DM1->db().settings(),
                       [jahr, abteilungen = gezeigteAbteilungen(), spalten = m_spalten](Db &db) {
                           return WalListe(db).LadeSortiert(jahr, abteilungen, spalten);
                       });
        return;
    }
    // The first part in the background too: read in a fresh program, its few statements held
    // the window for a quarter of a second before it was drawn. Items that tie by their texts
    // may give it hundreds of rows, which the window would lay out and paint before it shows
    // any: it gets a few screens of them, the others lead the rest.
    m_lesung.startInPortions(DM1->db().settings(),
                             [portionen = WalListePortionen(jahr, gezeigteAbteilungen(), m_spalten)](
                                 Db &db, const auto &erste) mutable {
                                 constexpr qsizetype ErsteZeilen = 100;
                                 QList<WalListeZeile> teil = portionen.erste(db);
                                 erste(teil.first(std::min(ErsteZeilen, teil.size())));
                                 QList<WalListeZeile> rest = teil.mid(ErsteZeilen);
                                 if (portionen.hatRest())
                                     rest += portionen.rest(db);
                                 return rest;
                             });
}

bool TWalLstDlg::restAnhaengen(bool alle)
{
    // Small enough that the list takes a portion within a few milliseconds on a busy core.
    constexpr qsizetype Portion = 500;
    const qsizetype anzahl = alle ? m_rest.size() - m_angehaengt : Portion;
    m_model->anhaengen(m_rest.mid(m_angehaengt, anzahl));
    m_angehaengt += anzahl;
    if (m_angehaengt < m_rest.size())
        return true;
    m_rest.clear();
    beschreibendeSpaltenBreiten();
    return false;
}

void TWalLstDlg::ganzeListe()
{
    m_lesung.finish();
    m_fuellen.finish();
}

void TWalLstDlg::beschreibendeSpaltenBreiten()
{
    // The rows that follow the first may hold longer texts: a column only widens.
    for (int c = 0; c < m_model->ersteWoche(); ++c) {
        const int vorher = SgAnz->columnWidth(c);
        spalteNachInhalt(c);
        if (SgAnz->columnWidth(c) < vorher)
            SgAnz->setColumnWidth(c, vorher);
    }
}

void TWalLstDlg::spalteNachInhalt(int column)
{
    SgAnz->resizeColumnToContents(column);
    // A column of short values keeps its caption whole.
    constexpr int Rand = 12;
    const int kopf = m_header->fontMetrics().horizontalAdvance(m_model->kopfText(0, column)) + Rand;
    if (SgAnz->columnWidth(column) < kopf)
        SgAnz->setColumnWidth(column, kopf);
}

void TWalLstDlg::zeigeZeilen(const QList<WalListeZeile> &zeilen)
{
    m_model->setZeilen(zeilen);
    for (int c = 0; c < m_model->ersteWoche(); ++c)
        spalteNachInhalt(c);
    // The descriptive columns stay in sight: the current week cell must not scroll them away,
    // neither now nor when the view is shown.
    SgAnz->setAutoScroll(false);
    SgAnz->setCurrentIndex(m_model->index(0, m_model->ersteWoche()));
    SgAnz->setAutoScroll(true);
    SgAnz->horizontalScrollBar()->setValue(0);
}

void TWalLstDlg::Aktualisieren()
{
    // No events between the two: a read still running for the old columns must not reach
    // the new ones; the new read supersedes it.
    InitSpalten();
    LadeListe();
}

void TWalLstDlg::sortiereNach(int column)
{
    const std::optional<bool> absteigend = m_model->absteigendNach(column);
    if (!absteigend)
        return;
    m_lesung.finish();
    // The rows the list holds and those of the rest it has not taken yet, sorted beside the
    // window: a year of a large site takes longer than a user waits for an answer.
    m_fuellen.stop();
    const bool restGenommen = !m_rest.isEmpty();
    QList<WalListeZeile> sortiert = BackgroundReads::workTurning<QList<WalListeZeile>>(
        [zeilen = m_model->zeilen(), rest = std::exchange(m_rest, {}), ab = m_angehaengt,
         spalte = m_model->spalten().at(column), absteigend = *absteigend]() mutable {
            zeilen += rest.mid(ab);
            WalListe::Sortiere(zeilen, {spalte}, absteigend);
            return zeilen;
        });
    m_model->setSortiert(std::move(sortiert), column, *absteigend);
    if (restGenommen)
        beschreibendeSpaltenBreiten();
}

void TWalLstDlg::AbteilungenUebernehmen()
{
    QStringList verborgen;
    for (int i = 0; i < CL1->count(); ++i)
        if (CL1->item(i)->checkState() != Qt::Checked)
            verborgen << CL1->item(i)->data(Qt::UserRole).toString();
    // A file that cannot be written costs the user only the choice at the next start.
    ProfileFile(WalListeDateien::AbteilungenDatei).write(verborgen);
    Aktualisieren();
}

void TWalLstDlg::BtnFilterClick()
{
    TWalFLstDlg dlg(this);
    dlg.setJahr(AnzeigeJahr);
    platziere(dlg);
    if (dlg.exec() != QDialog::Accepted)
        return;
    AnzeigeJahr = dlg.Jahr;
    LadeFilter();
    Aktualisieren();
}

void TWalLstDlg::BtnFarbenClick()
{
    TWalColDlg dlg(DM1->db(), this);
    platziere(dlg);
    dlg.exec();
    LadeFarben();
    SgAnz->viewport()->update();
}

void TWalLstDlg::BtnZwischenablageClick()
{
    ganzeListe();
    QApplication::clipboard()->setText(m_model->tabText());
}

void TWalLstDlg::BtnExportClick()
{
    ganzeListe();
    const QString datei =
        chooseSaveFile(this,
                       xlsxExportRequest(QStringLiteral("Export der Tabelle"), QStringLiteral("Wartungsliste (KW)"),
                                         QStringLiteral("Excel Arbeitsmappe|*.xlsx")));
    if (datei.isEmpty())
        return;
    Sanduhr sanduhr;
    XlsxWriter book;
    m_model->alsBlatt(book, QStringLiteral("Wartungen"));
    saveWorkbook(book, datei);
}

void TWalLstDlg::activated()
{
    QHash<int, QString> namen;
    for (const DbRow &r : DM1->db().rows(QStringLiteral("select Hrk_Id, Hrk_Bezeichnung from HrkDaten")))
        namen.insert(r.at(0).toInt(), r.at(1).toString());
    m_model->setHerkunftNamen(namen);
    SgAnz->setFocus();
}
