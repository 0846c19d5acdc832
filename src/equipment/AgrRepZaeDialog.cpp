/*
 * Shows a list of counters, draws the values of the current row in a chart and prints the ticked
 * ones. The settings travel as one ZaehlerReportVorlage: vorlage() gathers them from the controls
 * for saving, and uebernehmen() puts a loaded template back into them. While m_busy is set,
 * changes to the controls neither redraw the chart nor count as edits; m_modified records the
 * user's edits and decides whether closing or loading asks about saving. The grid must be filled
 * before a template is applied, because its ticks are found by the ids in the rows.
 */
#include "AgrRepZaeDialog.h"

#include "ReadOnlyMode.h"
#include "CategoryChart.h"
#include "Clock.h"
#include "CounterPrintDialogs.h"
#include "Db.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "Messages.h"
#include "SaveDialog.h"
#include "ShellModules.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both spellings are listed because file name filters can be case-sensitive, depending on the
// platform.
const QString VorlagenFilter = QStringLiteral("Berichtvorlagen|*.Rpz;*.rpz");

QDate heute()
{
    return Clock::now().date();
}

} // namespace

// m_chart draws into Chart1, so Chart1 has to be declared before it in the class: members are
// initialised in declaration order, not in the order of this list.
TAgrRepZaeDlg::TAgrRepZaeDlg(Db &db, QWidget *parent)
    : QDialog(parent), Sg1(new ListGrid(this)), CBTage(new QComboBox(this)), PmdStart(new QDateEdit(this)),
      SpeedButton1(new QToolButton(this)), SpeedButton2(new QToolButton(this)), EdTitel(new QLineEdit(this)),
      CB26(new QCheckBox(QStringLiteral("  Begrenzung auf max 26"), this)),
      CB30(new QCheckBox(QStringLiteral("  Vergleich mit Vorjahresperiode  "), this)), Chart1(new CategoryChart(this)),
      m_db(db), m_chart(new ZaehlerReportChart(db, Chart1)), m_dateien(PfadDB)
{
    // A report is read and printed; its templates are files, not data of the site.
    ReadOnlyMode::optOut(this);
    setObjectName(QStringLiteral("AgrRepZaeDlg"));
    setWindowTitle(QStringLiteral("Zählerreport"));
    setWindowIcon(parentWidget() ? parentWidget()->windowIcon() : moduleIcon(AktModul));

    InitGrid(Sg1);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    Sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // fillGrid() supplies its cells in this order; the hidden fifth column carries the Agr_Id that
    // ticks, chart and printing work with.
    Sg1->setColumns({{.caption = QStringLiteral("Anwahl"), .width = 80, .kind = CellKind::Check, .alignment = Qt::AlignCenter},
                     {.caption = QStringLiteral("Typ"), .width = 80, .kind = CellKind::Image, .alignment = Qt::AlignCenter},
                     {.caption = QStringLiteral(" Aggregatebezeichnung"), .width = 250},
                     {.caption = QStringLiteral(" MSR-Adresse"), .width = 250},
                     {.hidden = true}});
    if (FmBldDlg)
        Sg1->setImages(FmBldDlg->IL1.images);

    for (int i = 0; i < ZeitraumAnzahl; ++i)
        CBTage->addItem(ZeitraumText(i));
    PmdStart->setCalendarPopup(true);
    PmdStart->setDateRange(ZaehlerReportVorlage::ErsterStart, ZaehlerReportVorlage::LetzterStart);
    PmdStart->setDisplayFormat(FmtSettings.dateFormat(QLocale::ShortFormat));
    SpeedButton1->setIcon(commandIcon(Command::NextPage));
    SpeedButton1->setToolTip(QStringLiteral("Ein Monat vorwärts"));
    SpeedButton2->setIcon(commandIcon(Command::PreviousPage));
    SpeedButton2->setToolTip(QStringLiteral("Ein Monat zurück"));
    Chart1->setBackgroundColor(fromWinColor(15590618));

    auto *auswahl = new QGroupBox(QStringLiteral("Zählerauswahl"), this);
    auto *auswahlLayout = new QVBoxLayout(auswahl);
    auswahlLayout->addWidget(Sg1);
    auto *einstellungen = new QFormLayout;
    auto *startZeile = new QHBoxLayout;
    startZeile->addWidget(SpeedButton2);
    startZeile->addWidget(PmdStart);
    startZeile->addWidget(SpeedButton1);
    startZeile->addStretch();
    einstellungen->addRow(QStringLiteral("Anzahl Tage:"), CBTage);
    einstellungen->addRow(QStringLiteral("Startdatum:"), startZeile);
    einstellungen->addRow(QStringLiteral("Titel:"), EdTitel);
    einstellungen->addRow(CB26);
    einstellungen->addRow(CB30);
    auswahlLayout->addLayout(einstellungen);

    auto *uebersicht = new QGroupBox(QStringLiteral("Zählwertübersicht"), this);
    auto *uebersichtLayout = new QVBoxLayout(uebersicht);
    uebersichtLayout->setContentsMargins(40, 20, 40, 10);
    uebersichtLayout->addWidget(Chart1);

    BtnDrucken = new QPushButton(commandIcon(Command::Print), QStringLiteral("Drucken"), this);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnLaden = new QPushButton(QStringLiteral("Reportvorlage laden"), this);
    BtnSichern = new QPushButton(QStringLiteral("Reportvorlage sichern"), this);
    auto *hilfe = new QPushButton(commandIcon(Command::Help), QStringLiteral("Hilfe"), this);
    auto *knoepfe = new QHBoxLayout;
    for (QPushButton *b : {BtnLaden, BtnSichern})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    for (QPushButton *b : {BtnDrucken, abbrechen, hilfe})
        knoepfe->addWidget(b);

    auto *oben = new QHBoxLayout;
    oben->addWidget(auswahl, 2);
    oben->addWidget(uebersicht, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(oben, 1);
    layout->addLayout(knoepfe);

    connect(BtnDrucken, &QPushButton::clicked, this, &TAgrRepZaeDlg::Drucken);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnLaden, &QPushButton::clicked, this, &TAgrRepZaeDlg::ReportvorlageLaden);
    connect(BtnSichern, &QPushButton::clicked, this, &TAgrRepZaeDlg::ReportvorlageSichern);
    connect(hilfe, &QPushButton::clicked, this, [] { showHelpTopic(52); });
    // The month buttons only set the date; the dateChanged handler below does the marking and
    // redrawing.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { PmdStart->setDate(MonatVor(PmdStart->date())); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { PmdStart->setDate(MonatZurueck(PmdStart->date())); });
    // dateChanged also fires when code sets the date, which is why uebernehmen() needs m_busy. The
    // signals used for the combo box, the check boxes and the title come from user action only.
    connect(PmdStart, &QDateEdit::dateChanged, this, [this] {
        geaendert();
        neuZeichnen();
    });
    connect(CBTage, &QComboBox::activated, this, [this] {
        geaendert();
        neuZeichnen();
    });
    connect(CB30, &QCheckBox::clicked, this, [this] {
        geaendert();
        neuZeichnen();
    });
    // The limit needs only the axes set up again; the values are not reloaded.
    connect(CB26, &QCheckBox::clicked, this, [this] {
        geaendert();
        if (!m_busy)
            achsenEinrichten();
    });
    connect(EdTitel, &QLineEdit::textEdited, this, &TAgrRepZaeDlg::geaendert);
    connect(Sg1, &ListGrid::checkToggled, this, [this] {
        geaendert();
        druckenFreigeben();
    });
    connect(Sg1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TAgrRepZaeDlg::zeileGewaehlt);

    // The order matters: defaults first, so that the template is applied on top of valid settings,
    // then the rows, then the template with its ticks, and last the axes that depend on both.
    uebernehmen(ZaehlerReportVorlage::standard(heute()));
    fillGrid();
    VorlageLaden();
    achsenEinrichten();
    placeInWorkArea();
    TFmBldDlg::InitFormFont(this);
}

TAgrRepZaeDlg::~TAgrRepZaeDlg()
{
    // The child widgets are deleted later by the base class, so Chart1 still exists at this point.
    delete m_chart;
}

void TAgrRepZaeDlg::fillGrid()
{
    QList<GridRow> rows;
    // Gives one row per ZwnDaten record that has an AgrDaten entry. The outer join keeps items
    // without a type; their icon is null and becomes image 0.
    for (const DbRow &r : m_db.rows("select a.Agr_Id, t.Atp_Icon, a.Agr_Bezeichnung, a.Agr_BenAdr from ZwnDaten z "
                                    "join AgrDaten a on a.Agr_Id = z.Zwn_AgrId "
                                    "left outer join AtpDaten t on t.Atp_Id = a.Agr_AtpId order by a.Agr_Bezeichnung"))
        rows.append(GridRow({false, r["Atp_Icon"].isNull() ? 0 : r["Atp_Icon"].toInt(), r["Agr_Bezeichnung"].toString(),
                             r["Agr_BenAdr"].toString(), r["Agr_Id"].toInt()}));
    Sg1->setRows(rows);
}

void TAgrRepZaeDlg::placeInWorkArea()
{
    const int breite = MdiRechts - MdiLinks;
    const int hoehe = MdiUnten - MdiOben;
    // Without a usable work area the dialog just takes a fixed size and leaves its position open.
    if (breite <= 0 || hoehe <= 40)
        return resize(1100, 700);
    // At least 1200 wide, with 10 pixels free above and below: a work area of 1600 by 900 gives
    // 1200 by 880, placed 200 from its left edge, if the size hint is no wider.
    const QSize gewuenscht(std::max(1200, sizeHint().width()), hoehe - 20);
    int links = MdiLinks + (breite - gewuenscht.width()) / 2;
    // A work area that is too narrow is ignored for the horizontal position, and the dialog is
    // centred on the primary screen instead. The result is negative if that screen is narrower
    // too.
    if (breite < gewuenscht.width()) {
        const QScreen *screen = QApplication::primaryScreen();
        links = screen ? (screen->availableGeometry().width() - gewuenscht.width()) / 2 : 0;
    }
    setGeometry(links, MdiOben + 10, gewuenscht.width(), gewuenscht.height());
}

void TAgrRepZaeDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The rest runs on the first show only; showing the dialog again keeps the row and the
    // settings.
    if (!m_ersteAnzeige)
        return;
    m_ersteAnzeige = false;
    if (Sg1->rowCount() > 0) {
        Sg1->setCurrentRow(0);
        m_chartId = Sg1->value(0, ColAgrId).toInt();
        Chart1->setTitle(Sg1->text(0, ColName));
    } else {
        m_chartId = -1;
    }
    // Must come before neuZeichnen(), which returns at once while m_busy is set.
    m_busy = false;
    neuZeichnen();
    // m_gelesen is false for an empty template as well as for one that could not be read. Saving
    // after the redraw stores CB30 as achsenEinrichten() has left it.
    if (!m_gelesen)
        VorlageSpeichern();
    m_modified = false;
    Sg1->setFocus();
}

// The counterpart of uebernehmen(); nr receives the ids of the ticked rows in grid order.
ZaehlerReportVorlage TAgrRepZaeDlg::vorlage() const
{
    ZaehlerReportVorlage v;
    v.start = PmdStart->date();
    v.tageIndex = CBTage->currentIndex();
    v.titel = EdTitel->text();
    v.max26 = CB26->isChecked();
    v.vorjahr = CB30->isChecked();
    v.nr = angewaehlt();
    return v;
}

QList<int> TAgrRepZaeDlg::angewaehlt() const
{
    QList<int> ids;
    for (int r = 0; r < Sg1->rowCount(); ++r)
        if (Sg1->isChecked(r, ColAnwahl))
            ids << Sg1->value(r, ColAgrId).toInt();
    return ids;
}

void TAgrRepZaeDlg::uebernehmen(const ZaehlerReportVorlage &v)
{
    // The previous state is restored at the end rather than cleared, so a caller that is already
    // busy stays so. Since nothing is redrawn meanwhile, callers have to refresh the chart
    // themselves.
    const bool busy = m_busy;
    m_busy = true;
    PmdStart->setDate(v.start);
    CBTage->setCurrentIndex(v.tageIndex);
    EdTitel->setText(v.titel);
    CB26->setChecked(v.max26);
    CB30->setChecked(v.vorjahr);
    // Ticks are matched by id, not by row. An id without a row here gets no tick, so vorlage() no
    // longer contains it afterwards.
    for (int r = 0; r < Sg1->rowCount(); ++r)
        Sg1->setValue(r, ColAnwahl, v.nr.contains(Sg1->value(r, ColAgrId).toInt()));
    m_busy = busy;
}

void TAgrRepZaeDlg::VorlageLaden()
{
    // Three outcomes: lines are applied on top of the current settings, an empty file goes the
    // same way but leaves m_gelesen false, and no result at all writes the current settings under
    // this name.
    const std::optional<QStringList> zeilen = m_dateien.lesen(m_datei);
    m_gelesen = zeilen && !zeilen->isEmpty();
    if (zeilen) {
        ZaehlerReportVorlage v = vorlage();
        v.anwenden(*zeilen, heute());
        uebernehmen(v);
    } else {
        VorlageSpeichern();
    }
    setWindowTitle(QStringLiteral("Zählwertreport <") + m_datei + QLatin1Char('>'));
    m_modified = false;
    druckenFreigeben();
}

void TAgrRepZaeDlg::VorlageSpeichern()
{
    // Leaves m_modified and the window title alone; the callers set them where needed.
    m_dateien.schreiben(m_datei, vorlage().zeilen(heute()));
}

void TAgrRepZaeDlg::achsenEinrichten()
{
    const bool moeglich = VergleichMoeglich(CBTage->currentIndex());
    // setChecked() does not emit clicked, so this neither marks the template as modified nor
    // starts another redraw.
    if (!moeglich)
        CB30->setChecked(false);
    CB30->setEnabled(moeglich);
    // The chart object keeps its own copy of the settings, so they have to be passed on before its
    // axes are set up and before LadeWerte() runs.
    m_chart->start = PmdStart->date();
    m_chart->tageIndex = CBTage->currentIndex();
    m_chart->max26 = CB26->isChecked();
    m_chart->vergleich = CB30->isChecked();
    m_chart->achsenEinrichten();
}

void TAgrRepZaeDlg::LadeWerte(int id)
{
    m_chart->LadeWerte(id);
}

void TAgrRepZaeDlg::neuZeichnen()
{
    // Keeps the chart untouched while settings are being applied or the print dialog is open.
    if (m_busy)
        return;
    achsenEinrichten();
    LadeWerte(m_chartId);
}

void TAgrRepZaeDlg::geaendert()
{
    if (!m_busy)
        m_modified = true;
}

void TAgrRepZaeDlg::zeileGewaehlt()
{
    const int row = Sg1->currentRow();
    if (row < 0 || m_busy)
        return;
    Chart1->setTitle(Sg1->text(row, ColName));
    const int id = Sg1->value(row, ColAgrId).toInt();
    // Values are loaded only when the counter changes; the title is set in either case.
    if (id != m_chartId) {
        m_chartId = id;
        LadeWerte(id);
    }
}

void TAgrRepZaeDlg::druckenFreigeben()
{
    BtnDrucken->setEnabled(!angewaehlt().isEmpty());
}

// Shared by opening and saving, so both start in the template folder with the same filter.
SaveFileRequest TAgrRepZaeDlg::vorlagenAnfrage(const QString &vorschlag) const
{
    return {.title = {}, .folder = m_dateien.folder(), .fileName = vorschlag, .filter = VorlagenFilter,
            .defaultSuffix = QStringLiteral("Rpz")};
}

bool TAgrRepZaeDlg::sichernUnter(const QString &vorschlag)
{
    const QString gewaehlt = chooseSaveFile(this, vorlagenAnfrage(vorschlag));
    // An empty name means the choice was cancelled; m_datei then keeps its old value and nothing
    // is written.
    if (gewaehlt.isEmpty())
        return false;
    m_datei = ReportVorlageDatei::bareName(gewaehlt);
    VorlageSpeichern();
    return true;
}

void TAgrRepZaeDlg::sichernMitFrage()
{
    if (!m_modified)
        return;
    if (showMessage(MessArtText(5), MsgType::Warning, MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    // Edits made on the standard template are not written back to it from here: the user is asked
    // for a file name, with no suggestion. Cancelling that choice leaves them unsaved.
    if (m_datei.compare(ReportStandardDatei, Qt::CaseInsensitive) != 0)
        VorlageSpeichern();
    else
        sichernUnter({});
}

void TAgrRepZaeDlg::ReportvorlageLaden()
{
    // Has to come first, because loading replaces the settings the question is about.
    sichernMitFrage();
    const QString gewaehlt = chooseOpenFile(this, vorlagenAnfrage({}));
    if (!gewaehlt.isEmpty()) {
        m_datei = ReportVorlageDatei::bareName(gewaehlt);
        VorlageLaden();
        // VorlageLaden() applies the settings with redrawing held back, so the chart is brought up
        // to date here.
        neuZeichnen();
        m_modified = false;
    }
    druckenFreigeben();
}

void TAgrRepZaeDlg::ReportvorlageSichern()
{
    if (!sichernUnter(m_datei))
        return;
    m_modified = false;
    setWindowTitle(QStringLiteral("Zählwertreport <") + m_datei + QLatin1Char('>'));
}

void TAgrRepZaeDlg::Drucken()
{
    const QList<int> ids = angewaehlt();
    if (ids.isEmpty())
        return;
    // The print dialog works on the same chart object as this window, so the handlers here must
    // not redraw it in the meantime.
    m_busy = true;
    {
        TPrinterZreDlg dialog(m_db, *m_chart, ids, this);
        dialog.Titel = EdTitel->text();
        dialog.exec();
    }
    m_busy = false;
    // Title, counter and drawing are taken from the current row again, whatever was printed; with
    // no current row the title is empty and the id -1.
    const int row = Sg1->currentRow();
    Chart1->setTitle(row >= 0 ? Sg1->text(row, ColName) : QString());
    m_chartId = row >= 0 ? Sg1->value(row, ColAgrId).toInt() : -1;
    neuZeichnen();
}

void TAgrRepZaeDlg::done(int result)
{
    // QDialog routes accepting, rejecting and closing the window through done(), so the question
    // comes up on each of these ways out. The answer does not stop the dialog from closing.
    sichernMitFrage();
    QDialog::done(result);
}
