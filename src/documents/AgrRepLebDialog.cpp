/*
 * Shows the life record entries of a branch as a report whose columns, widths, filters and fonts
 * come from a template file, and prints it. The template fills the widgets and the column list
 * Sg1; the ticked rows of Sg1 define the columns of SgAnz, and the data is then read to fit them.
 * Columns must therefore be built before data is loaded. While m_loading is set, the handlers
 * ignore changes made by the program, and m_modified records those of the user for the question
 * before closing or loading another template. For printing, the report is copied into the shared
 * grid PrnLbDlg->SgDat.
 */
#include "AgrRepLebDialog.h"

#include "ReadOnlyMode.h"
#include "Clock.h"
#include "DatenblattRegeln.h"
#include "Db.h"
#include "FmBldDialog.h"
#include "LebenslaufreportDrucken.h"
#include "ListFit.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "Messages.h"
#include "PrnLbDialog.h"
#include "ProfileFile.h"
#include "RevisionList.h"
#include "SaveDialog.h"
#include "TextFile.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// This is also the offset between a position in spaltenCodes() and its column in SgAnz: the third
// ticked column, position 2, is grid column 4.
constexpr int FesteSpalten = 2; // origin and status images

// The position in this list is the number by which the image cells refer to a picture, so the
// order from 0 to 8 has to be kept.
QList<QPixmap> lebenslaufPixmaps()
{
    QList<QPixmap> images;
    for (int i = 0; i <= 8; ++i)
        images << QPixmap::fromImage(lebenslaufBild(i));
    return images;
}

// The lowest codes are tested first and are centred even if they count as numbers. Other numbers
// go to the right, and the remaining texts to the left.
Qt::Alignment ausrichtung(int code)
{
    if (code <= 2)
        return Qt::AlignCenter;
    if (RepTemplate::istZahl(code))
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// The first entry of zweig is the start item shown in the header; the whole list is what the
// report covers. The signals are connected at the very end, so filling the widgets from the
// template sets off no reload.
TAgrRepLebDlg::TAgrRepLebDlg(Db &db, const QList<int> &zweig, QWidget *parent)
    : QDialog(parent), m_db(db), m_zweig(zweig)
{
    // A report is read and printed; its templates are files, not data of the site.
    ReadOnlyMode::optOut(this);
    setObjectName(QStringLiteral("AgrRepLebDlg"));
    setWindowIcon(parentWidget() ? parentWidget()->windowIcon() : QIcon());

    EdAggregat = new QLineEdit(this);
    EdAggregat->setReadOnly(true);
    Im1 = new QLabel(this);
    Im1->setFixedSize(TFmBldDlg::IconSize + 4, TFmBldDlg::IconSize + 4);
    EdAnzahl = new QLineEdit(this);
    EdAnzahl->setReadOnly(true);
    EdAnzahl->setMaximumWidth(80);
    PmdStart = new QDateEdit(Clock::today().addDays(-160), this);
    PmdEnde = new QDateEdit(Clock::today(), this);
    for (QDateEdit *d : {PmdStart, PmdEnde})
        d->setCalendarPopup(true);
    CBWartungen = new QCheckBox(QStringLiteral("Wartungen"), this);
    CBStoerungen = new QCheckBox(QStringLiteral("Störungen"), this);
    CBInformation = new QCheckBox(QStringLiteral("Informationen"), this);
    CBAnweisungen = new QCheckBox(QStringLiteral("Arbeitsanweisungen"), this);
    CBOffen = new QCheckBox(QStringLiteral("Status \"Offen\""), this);
    CBGeplant = new QCheckBox(QStringLiteral("Status \"Geplant\""), this);
    CBErledigt = new QCheckBox(QStringLiteral("Status \"erledigt\""), this);
    CBTTitel = new QComboBox(this);
    CBTText = new QComboBox(this);
    // The template takes the index of the chosen size, not the size itself, so the order of
    // schriftGroessen() gives the stored value its meaning. The index set here lasts only until
    // VorlageLaden().
    for (QComboBox *cb : {CBTTitel, CBTText}) {
        for (int g : RepTemplate::schriftGroessen())
            cb->addItem(QString::number(g));
        cb->setCurrentIndex(2);
    }
    CBTFett = new QCheckBox(QStringLiteral("fett"), this);
    CBTFett->setChecked(true);
    CBSFett = new QCheckBox(QStringLiteral("fett"), this);
    EdTitel = new QLineEdit(this);

    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    // Sorting is off because the row order is the column order of the report, changed only by
    // ZeileVerschieben(). The hidden last cell holds the column code, by which rows are matched to
    // columns of SgAnz.
    Sg1->setColumns({{.caption = "Anwahl", .width = 60, .kind = CellKind::Check, .sort = SortStyle::None,
                      .alignment = Qt::AlignCenter},
                     {.caption = " Spalte (Titel)", .width = 190, .sort = SortStyle::None},
                     {.caption = "Sp-Breite [mm]", .width = 100, .sort = SortStyle::None, .alignment = Qt::AlignCenter,
                      .editable = true, .range = [] { return ValueRanges::spaltenbreite(QStringLiteral("Sp-Breite [mm]")); }},
                     {.caption = " Filtertext", .width = 130, .sort = SortStyle::None, .editable = true},
                     {.caption = "", .width = 0, .hidden = true}});
    Sg1->setMinimumWidth(500);
    Sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Needed for F1 and F2, which eventFilter() picks up while this list has the focus.
    Sg1->installEventFilter(this);
    SgAnz = new ListGrid(this);
    SgAnz->setObjectName(QStringLiteral("SgAnz"));
    SgAnz->setImages(lebenslaufPixmaps());
    // Its widths are the report template's, in millimetres as "Sp-Breite [mm]" gives them and
    // the printout takes them: the list fit leaves them, each no narrower than its caption's
    // widest word, and the sheet scrolls sideways.
    keepStoredColumnWidths(SgAnz);
    for (ListGrid *g : {Sg1, SgAnz})
        g->setBandColor(QColor(0xE7, 0xEE, 0xF5));
    GB3 = new QGroupBox(this);
    (new QVBoxLayout(GB3))->addWidget(SgAnz);

    BtnOptimieren = new QPushButton(QStringLiteral("Spalten Optimieren"), this);
    BtnLaden = new QPushButton(QStringLiteral("Reportvorlage laden"), this);
    BtnSichern = new QPushButton(QStringLiteral("Reportvorlage sichern"), this);
    BtnDrucken = new QPushButton(QStringLiteral("Drucken"), this);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // Fires once per start, so one run of SpaltenOptimieren() leads to one question.
    Timer1->setSingleShot(true);
    PmSg1 = new QMenu(this);
    QAction *hoch = PmSg1->addAction(QStringLiteral("Zeile verschieben [F1]"), this, [this] { ZeileVerschieben(-1); });
    QAction *runter = PmSg1->addAction(QStringLiteral("Zeile verschieben [F2]"), this, [this] { ZeileVerschieben(1); });

    auto *kopf = new QHBoxLayout;
    kopf->addWidget(new QLabel(QStringLiteral("Ab Aggregat:"), this));
    kopf->addWidget(Im1);
    kopf->addWidget(EdAggregat, 1);
    kopf->addWidget(new QLabel(QStringLiteral("Anz. Objekte:"), this));
    kopf->addWidget(EdAnzahl);
    auto *allgemein = new QGroupBox(QStringLiteral("Allgemeine Einstellungen"), this);
    auto *form = new QFormLayout(allgemein);
    auto *datum = new QHBoxLayout;
    datum->addWidget(PmdStart);
    datum->addWidget(new QLabel(QStringLiteral("bis:"), this));
    datum->addWidget(PmdEnde);
    form->addRow(QStringLiteral("Report vom:"), datum);
    auto *arten = new QHBoxLayout;
    for (QCheckBox *cb : {CBWartungen, CBStoerungen, CBInformation, CBAnweisungen})
        arten->addWidget(cb);
    form->addRow(arten);
    auto *zustaende = new QHBoxLayout;
    for (QCheckBox *cb : {CBOffen, CBGeplant, CBErledigt})
        zustaende->addWidget(cb);
    form->addRow(zustaende);
    auto *titelSchrift = new QHBoxLayout;
    titelSchrift->addWidget(CBTTitel);
    titelSchrift->addWidget(CBTFett);
    form->addRow(QStringLiteral("Schriftgrösse Spaltentitel:"), titelSchrift);
    auto *textSchrift = new QHBoxLayout;
    textSchrift->addWidget(CBTText);
    textSchrift->addWidget(CBSFett);
    form->addRow(QStringLiteral("Schriftgrösse Spaltentext:"), textSchrift);
    form->addRow(QStringLiteral("Reporttitel:"), EdTitel);
    auto *spalten = new QGroupBox(QStringLiteral("Ausgabedaten / Spalten / Grösse"), this);
    (new QVBoxLayout(spalten))->addWidget(Sg1);
    auto *links = new QVBoxLayout;
    links->addWidget(allgemein);
    links->addWidget(spalten, 1);
    auto *mitte = new QHBoxLayout;
    mitte->addLayout(links);
    mitte->addWidget(GB3, 1);
    auto *knoepfe = new QHBoxLayout;
    for (QPushButton *b : {BtnOptimieren, BtnLaden, BtnSichern})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    knoepfe->addWidget(BtnDrucken);
    knoepfe->addWidget(BtnAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addLayout(mitte, 1);
    layout->addLayout(knoepfe);
    TFmBldDlg::InitFormFont(this);

    // As wide as a landscape sheet where the work area allows.
    const int breite = int(std::trunc(logicalDpiX() * 265 / 25.4)) + 34;
    // At 96 dpi the wanted width is 1001 + 34 = 1035 pixels. A work area 1920 wide gives that
    // width with 442 pixels free on the left; one 1024 wide limits the dialog to 1004.
    if (const QScreen *screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const int w = std::min(breite, area.width() - 20);
        setGeometry(area.left() + (area.width() - w) / 2, area.top() + 10, w, area.height() - 20);
    }

    // An empty branch has no start item: path and icon stay empty and the count shows 0.
    if (!m_zweig.isEmpty()) {
        EdAggregat->setText(equipmentPathText(m_db, m_zweig.first()));
        const QVariant icon = m_db.value(QStringLiteral("select t.Atp_Icon from AgrDaten a join AtpDaten t "
                                                        "on a.Agr_AtpId = t.Atp_Id where a.Agr_Id = ?"),
                                         {m_zweig.first()});
        if (FmBldDlg && !icon.isNull() && icon.isValid())
            Im1->setPixmap(FmBldDlg->IL1.image(icon.toInt()));
    }
    EdAnzahl->setText(QString::number(m_zweig.size()));

    // The order is fixed: the template fills Sg1, the ticked rows of Sg1 become columns, and the
    // data rows are cut to these columns.
    VorlageLaden();
    SpaltenAufbauen();
    DatenLaden();

    // A changed tick shifts the position of the columns behind it, so building the columns alone
    // would leave the old cells under wrong captions.
    connect(Sg1, &ListGrid::checkToggled, this, [this] {
        if (m_loading)
            return;
        setModified();
        SpaltenAufbauen();
        DatenLaden();
    });
    connect(&Sg1->rows(), &ListGridModel::cellEdited, this, [this](int row, int column) {
        if (m_loading)
            return;
        setModified();
        const int code = Sg1->value(row, ColCode).toInt();
        const QList<int> codes = spaltenCodes();
        // The result is -1 for a column that is not ticked. Its new width or filter then stays in
        // Sg1 and takes effect when the column is ticked.
        const int spalte = int(codes.lastIndexOf(code));
        if (column == ColBreite) {
            // Text that cannot be read as a number counts as 0, and the cell is rewritten with the
            // whole millimetres actually used.
            const int mm = int(ValueRanges::lese(Sg1->text(row, ColBreite)).value_or(0));
            Sg1->setValue(row, ColBreite, mm);
            if (spalte >= 0)
                SgAnz->setColumnWidth(FesteSpalten + spalte, pixel(mm));
        } else if (column == ColFilter && spalte >= 0) {
            // The filter text is passed with an asterisk added, so "Pumpe" becomes "Pumpe*" and an
            // empty filter becomes "*". The rows are not read again for this.
            SgAnz->setFilter(FesteSpalten + spalte, Sg1->text(row, ColFilter) + "*");
        }
    });
    connect(Sg1, &QWidget::customContextMenuRequested, this, [this, hoch, runter](const QPoint &pos) {
        const int row = Sg1->currentRow();
        // The first row cannot go up and the last cannot go down. ZeileVerschieben() checks the
        // same limits itself, since the keys do not pass through this menu.
        hoch->setEnabled(row > 0);
        runter->setEnabled(row >= 0 && row < Sg1->rowCount() - 1);
        PmSg1->popup(Sg1->viewport()->mapToGlobal(pos));
    });
    // The clicked signal comes from the user only and not from setChecked(), so applying a
    // template does not read the data once per box.
    for (QCheckBox *cb : {CBWartungen, CBStoerungen, CBInformation, CBAnweisungen, CBOffen, CBGeplant, CBErledigt})
        connect(cb, &QCheckBox::clicked, this, [this] {
            if (!m_loading)
                DatenLaden();
        });
    // The period decides which entries are read but is no part of the template, so a new date
    // reloads without marking a change.
    for (QDateEdit *d : {PmdStart, PmdEnde})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (!m_loading)
                DatenLaden();
        });
    // This signal also comes when a template sets the index; setModified() then does nothing
    // because m_loading is set.
    for (QComboBox *cb : {CBTTitel, CBTText})
        connect(cb, &QComboBox::currentIndexChanged, this, [this] {
            setModified();
            schriftenSetzen();
        });
    connect(CBTFett, &QCheckBox::toggled, this, [this] {
        setModified();
        schriftenSetzen();
    });
    connect(CBSFett, &QCheckBox::toggled, this, [this] { schriftenSetzen(); });
    connect(EdTitel, &QLineEdit::textEdited, this, [this] { setModified(); });
    connect(BtnOptimieren, &QPushButton::clicked, this, &TAgrRepLebDlg::SpaltenOptimieren);
    connect(Timer1, &QTimer::timeout, this, &TAgrRepLebDlg::SpaltenbreitenFrage);
    connect(BtnLaden, &QPushButton::clicked, this, &TAgrRepLebDlg::BtnLadenClick);
    connect(BtnSichern, &QPushButton::clicked, this, &TAgrRepLebDlg::BtnSichernClick);
    connect(BtnDrucken, &QPushButton::clicked, this, &TAgrRepLebDlg::BtnDruckenClick);
    // Leads through closeEvent(), so this button also asks about unsaved changes.
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::close);
}

// Template names are kept without a folder and resolved against the profiles folder here, for
// reading and writing alike.
QString TAgrRepLebDlg::pfad(const QString &name) const
{
    return ProfileFile::folder(PfadDB) + "/" + name;
}

// Cuts off fractions: at 96 dpi, 100 mm are 377.95 and become 377 pixels.
int TAgrRepLebDlg::pixel(int mm) const
{
    return int(std::trunc(mm * logicalDpiX() / 25.4));
}

// Also cuts off, so the way there and back can lose a millimetre: the 377 pixels made from 100 mm
// come back as 99.
int TAgrRepLebDlg::millimeter(int px) const
{
    return int(std::trunc(px * 25.4 / logicalDpiX()));
}

// Handlers can call this without a check of their own, because changes made while m_loading is set
// are not counted.
void TAgrRepLebDlg::setModified()
{
    if (!m_loading)
        m_modified = true;
}

void TAgrRepLebDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A first use leaves the default template behind, with the settings it shows.
    if (m_vorlageLeer) {
        vorlageSpeichern(m_name);
        m_vorlageLeer = false;
    }
    // What the program has filled in up to here is not a change by the user; from now on the
    // handlers react.
    m_modified = false;
    m_loading = false;
}

// Starts from the lines of the previous template. If the file is missing, these lines are written
// under the new name, so the current layout carries over; if it can be read, its own lines replace
// them. m_name must be set before the call.
void TAgrRepLebDlg::VorlageLaden()
{
    const QString datei = pfad(m_name);
    QStringList zeilen = m_vorlageZeilen;
    bool beschaedigt = false;
    if (!QFileInfo::exists(datei)) {
        QString error;
        if (!TextFile::writeWindows1252(datei, zeilen, &error))
            showMessage(error, MsgType::Error);
    } else {
        QString error;
        const auto gelesen = TextFile::readLines(datei, SettingsFileLimits, &error);
        // A damaged template is reported and left as it is; the previous layout stays.
        beschaedigt = !gelesen;
        if (gelesen)
            zeilen = *gelesen;
        else
            showMessage(error, MsgType::Error);
    }
    m_vorlageZeilen = zeilen;
    // The second condition protects a file that could not be read: without it, showEvent() would
    // take the missing lines for a first use and save over the damaged template.
    m_vorlageLeer = zeilen.isEmpty() && !beschaedigt;
    m_vorlage.apply(zeilen);
    vorlageInFenster();
    setWindowTitle("Report von Lebenslaufdaten <" + m_name + ">");
}

// Writes m_vorlage into the widgets; vorlage() is the way back. The previous value of m_loading is
// restored at the end, not simply false, because BtnLadenClick() keeps the flag set beyond this
// call.
void TAgrRepLebDlg::vorlageInFenster()
{
    const bool loading = m_loading;
    m_loading = true;
    // The order is that of the template, with Anweisungen before Information, and differs from the
    // order on screen. boxen() must list the boxes in the same way, or loading and saving would
    // swap them.
    const std::array<QCheckBox *, RepTemplate::BoxCount> boxen{CBWartungen, CBStoerungen, CBAnweisungen, CBInformation,
                                                                CBOffen,     CBGeplant,    CBErledigt};
    for (int b = 0; b < RepTemplate::BoxCount; ++b)
        boxen[b]->setChecked(m_vorlage.boxen[b]);
    EdTitel->setText(m_vorlage.reportTitel);
    CBTTitel->setCurrentIndex(m_vorlage.fTitel);
    CBTText->setCurrentIndex(m_vorlage.fGrid);
    CBTFett->setChecked(m_vorlage.tFett);
    CBSFett->setChecked(m_vorlage.gFett);
    QList<GridRow> rows;
    for (const RepTemplate::Spalte &s : m_vorlage.spalten)
        rows << GridRow{s.angewaehlt, RepTemplate::titel(s.code), s.breite, s.filter, s.code};
    Sg1->setRows(rows);
    schriftenSetzen();
    m_loading = loading;
}

// Collects the template from the widgets, so it includes edits that are not yet in m_vorlage or in
// the file. Unticked columns are kept too, with their width, filter and place.
RepTemplate TAgrRepLebDlg::vorlage() const
{
    RepTemplate v;
    v.boxen = boxen();
    v.reportTitel = EdTitel->text();
    v.fTitel = CBTTitel->currentIndex();
    v.fGrid = CBTText->currentIndex();
    v.tFett = CBTFett->isChecked();
    v.gFett = CBSFett->isChecked();
    for (int row = 0; row < Sg1->rowCount(); ++row)
        v.spalten << RepTemplate::Spalte{Sg1->value(row, ColCode).toInt(), Sg1->text(row, ColBreite).toInt(),
                                         Sg1->text(row, ColFilter), Sg1->isChecked(row, ColAnwahl)};
    return v;
}

std::array<bool, RepTemplate::BoxCount> TAgrRepLebDlg::boxen() const
{
    return {CBWartungen->isChecked(), CBStoerungen->isChecked(), CBAnweisungen->isChecked(), CBInformation->isChecked(),
            CBOffen->isChecked(),     CBGeplant->isChecked(),    CBErledigt->isChecked()};
}

// Codes of the ticked rows from top to bottom. With the rows 5 ticked, 3 unticked and 8 ticked the
// result is 5, 8; code 8 has position 1 and so belongs to grid column 3.
QList<int> TAgrRepLebDlg::spaltenCodes() const
{
    QList<int> codes;
    for (int row = 0; row < Sg1->rowCount(); ++row)
        if (Sg1->isChecked(row, ColAnwahl))
            codes << Sg1->value(row, ColCode).toInt();
    return codes;
}

void TAgrRepLebDlg::schriftenSetzen()
{
    QFont titel = SgAnz->horizontalHeader()->font();
    // An index outside the list, such as -1 for no choice, falls back to 8 points.
    titel.setPointSize(RepTemplate::schriftGroessen().value(CBTTitel->currentIndex(), 8));
    titel.setBold(CBTFett->isChecked());
    SgAnz->horizontalHeader()->setFont(titel);
    QFont text = SgAnz->font();
    text.setPointSize(RepTemplate::schriftGroessen().value(CBTText->currentIndex(), 8));
    text.setBold(CBSFett->isChecked());
    SgAnz->setFont(text);
}

// Builds two image columns, one column per ticked row of Sg1 and a hidden last one for the entry's
// id. Rows already in the grid do not fit the new columns, so callers follow this with
// DatenLaden().
void TAgrRepLebDlg::SpaltenAufbauen()
{
    QList<GridColumn> spalten{{.caption = "Typ", .width = 40, .kind = CellKind::Image, .sort = SortStyle::None,
                               .alignment = Qt::AlignCenter},
                              {.caption = "Status", .width = 40, .kind = CellKind::Image, .sort = SortStyle::None,
                               .alignment = Qt::AlignCenter}};
    for (int row = 0; row < Sg1->rowCount(); ++row) {
        if (!Sg1->isChecked(row, ColAnwahl))
            continue;
        const int code = Sg1->value(row, ColCode).toInt();
        spalten << GridColumn{.caption = RepTemplate::titel(code), .width = pixel(Sg1->text(row, ColBreite).toInt()),
                              .sort = SortStyle::None, .alignment = ausrichtung(code)};
    }
    spalten << GridColumn{.caption = "", .width = 0, .sort = SortStyle::None, .hidden = true};
    SgAnz->setColumns(spalten);
    // Filters belong to column numbers, and the old ones would now act on other columns.
    SgAnz->clearFilters();
    SgAnz->setToolTip("Aktuelle benötigte Blattbreite: " + QString::number(Blattbreite()) + "mm");
}

// Adds up the visible widths and allows one millimetre more for each column, the hidden one
// included. At 96 dpi, columns of 40, 40 and 377 pixels plus the hidden one make 457 pixels, or
// 120 mm, and 4 mm on top: 124. Converting the sum cuts off a fraction once instead of per column.
int TAgrRepLebDlg::Blattbreite() const
{
    int pixelSumme = 0;
    const int spalten = SgAnz->rows().columnCount();
    for (int c = 0; c < spalten; ++c)
        pixelSumme += SgAnz->isColumnHidden(c) ? 0 : SgAnz->columnWidth(c);
    return spalten + millimeter(pixelSumme);
}

void TAgrRepLebDlg::DatenLaden()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QList<int> codes = spaltenCodes();
    // Period and boxes are applied when reading; the filters from Sg1 only act on the rows in the
    // grid afterwards.
    const QList<LebReportZeile> zeilen = lebenslaufReportZeilen(m_db, m_zweig, PmdStart->date(), PmdEnde->date(), boxen());
    QList<GridRow> rows;
    for (const LebReportZeile &z : zeilen) {
        GridRow row{herkunftBild(z.herkunft), statusBild(z.status)};
        // The cells follow the order of the ticked rows, as the columns from SpaltenAufbauen() do,
        // and the id ends up in the hidden last column.
        for (int code : codes)
            row.cells << z.text(code);
        row.cells << z.walId;
        rows << row;
    }
    if (rows.isEmpty()) {
        GridRow leer;
        // An empty result is shown as one blank row. It needs a cell for every column: with three
        // ticked columns these are 2 + 3 + 1 = 6.
        for (int c = 0; c < FesteSpalten + codes.size() + 1; ++c)
            leer.cells << QVariant();
        rows << leer;
        GB3->setTitle(QStringLiteral("Liste ist leer oder nicht aktuell"));
    } else {
        GB3->setTitle("Liste enthält ungefiltert " + QString::number(zeilen.size()) + " Einträge");
    }
    // Filtering is off while the rows are exchanged; filterSetzen() sets the filters for the new
    // rows and turns it on again.
    SgAnz->setFilterActive(false);
    SgAnz->setRows(rows);
    filterSetzen();
    QApplication::restoreOverrideCursor();
}

void TAgrRepLebDlg::filterSetzen()
{
    const QList<int> codes = spaltenCodes();
    SgAnz->clearFilters();
    for (int row = 0; row < Sg1->rowCount(); ++row) {
        const int spalte = int(codes.lastIndexOf(Sg1->value(row, ColCode).toInt()));
        // The tick is tested as well because two rows may share a code: the position found could
        // belong to the ticked one, and the filter of the unticked row must not replace its
        // filter.
        if (spalte >= 0 && Sg1->isChecked(row, ColAnwahl))
            SgAnz->setFilter(FesteSpalten + spalte, Sg1->text(row, ColFilter) + "*");
    }
    SgAnz->setFilterActive(true);
}

// Swaps the current row with its neighbour, -1 for up and 1 for down. Without a current row, or at
// either end of the list, nothing happens and nothing is marked as changed.
void TAgrRepLebDlg::ZeileVerschieben(int richtung)
{
    const int row = Sg1->currentRow();
    const int ziel = row + richtung;
    if (row < 0 || ziel < 0 || ziel >= Sg1->rowCount())
        return;
    setModified();
    // Taken from the widgets and not from m_vorlage, so that widths, filters and ticks edited
    // since loading survive the rebuilding of the rows.
    RepTemplate v = vorlage();
    v.spalten.swapItemsAt(row, ziel);
    m_vorlage.spalten = v.spalten;
    const bool loading = m_loading;
    m_loading = true;
    QList<GridRow> rows;
    for (const RepTemplate::Spalte &s : v.spalten)
        rows << GridRow{s.angewaehlt, RepTemplate::titel(s.code), s.breite, s.filter, s.code};
    Sg1->setRows(rows);
    m_loading = loading;
    // The selection goes along with the moved row, so pressing the key again moves the same row
    // further.
    Sg1->setCurrentRow(ziel);
    SpaltenAufbauen();
    DatenLaden();
}

bool TAgrRepLebDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Sg1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F1 || key == Qt::Key_F2) {
            ZeileVerschieben(key == Qt::Key_F1 ? -1 : 1);
            // Reporting the key as handled keeps the list from acting on it too.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Fits the columns to their contents, then widens them if the sheet has room left. The first image
// column and the hidden last one are left out. Sg1 and the template keep their old widths until
// SpaltenbreitenFrage() has the user's answer.
void TAgrRepLebDlg::SpaltenOptimieren()
{
    const int letzte = SgAnz->rows().columnCount() - 1;
    for (int c = 1; c < letzte; ++c)
        SgAnz->resizeColumnToContents(c);
    const int breite = Blattbreite();
    // Only a sheet narrower than 270 mm is stretched; a wider one keeps its fitted widths. At 180
    // mm the factor is 1.5, and a column of 80 pixels becomes 120. The test for more than 0 also
    // rules out a division by zero.
    if (breite > 0 && breite < 270) {
        const double faktor = 270.0 / breite;
        for (int c = 1; c < letzte; ++c)
            SgAnz->setColumnWidth(c, int(SgAnz->columnWidth(c) * faktor));
    }
    SgAnz->setToolTip("Aktuelle benötigte Blattbreite: " + QString::number(Blattbreite()) + "mm");
    // The question comes once the grid shows the new widths.
    Timer1->start();
}

// Brings both grids back into agreement after the fitting: with yes the new widths go into Sg1 in
// millimetres, with no the widths in Sg1 are put back on the columns of SgAnz.
void TAgrRepLebDlg::SpaltenbreitenFrage()
{
    Timer1->stop();
    const bool uebernehmen = showMessage(Message{MessArtText(6), MsgType::Confirmation, MsgButton::Yes | MsgButton::No,
                                                 MsgPlacement::OnForm, this})
                             == MsgButton::Yes;
    const QList<int> codes = spaltenCodes();
    const bool loading = m_loading;
    // Keeps the handler for edits in Sg1 from acting on the widths written in this loop.
    m_loading = true;
    for (int row = 0; row < Sg1->rowCount(); ++row) {
        const int spalte = int(codes.lastIndexOf(Sg1->value(row, ColCode).toInt()));
        if (spalte < 0 || !Sg1->isChecked(row, ColAnwahl))
            continue;
        if (uebernehmen)
            Sg1->setValue(row, ColBreite, millimeter(SgAnz->columnWidth(FesteSpalten + spalte)));
        else
            SgAnz->setColumnWidth(FesteSpalten + spalte, pixel(Sg1->text(row, ColBreite).toInt()));
    }
    m_loading = loading;
}

// Saves the present state of the widgets, not the template as it was loaded. A failure is shown to
// the user and the caller carries on.
void TAgrRepLebDlg::vorlageSpeichern(const QString &name)
{
    QString error;
    if (!vorlage().save(pfad(name), &error))
        showMessage(error, MsgType::Error);
}

// Returns an empty string when the user cancels, which the callers take as "do nothing". A file
// picked in another folder is reduced to its name and then looked up, or written, in the profiles
// folder.
QString TAgrRepLebDlg::vorlageWaehlen(bool zumSpeichern)
{
    const SaveFileRequest request{QString(), ProfileFile::folder(PfadDB), QString(),
                                  QStringLiteral("Reportvorlagen|*.Rep;*.rep"), QStringLiteral("Rep")};
    const QString chosen = zumSpeichern ? chooseSaveFile(this, request) : chooseOpenFile(this, request);
    // Templates live in the profiles folder: only the name of the chosen file counts.
    return chosen.isEmpty() ? QString() : QFileInfo(chosen).fileName();
}

// Asks only if something was changed. It reports nothing back, so neither "no" nor a cancelled
// file choice stops the closing or loading that follows.
void TAgrRepLebDlg::aenderungenSichern()
{
    if (!m_modified)
        return;
    if (showMessage(Message{MessArtText(5), MsgType::Warning, MsgButton::Yes | MsgButton::No, MsgPlacement::OnForm, this})
        != MsgButton::Yes)
        return;
    // The default template is kept as it is: changes go under a name of their own.
    if (m_name != QLatin1String("Default.Rep")) {
        vorlageSpeichern(m_name);
        return;
    }
    const QString chosen = vorlageWaehlen(true);
    // Cancelling or picking the default name again saves nothing. m_name stays as it is, since the
    // copy does not become the current template.
    if (!chosen.isEmpty() && chosen != QLatin1String("Default.Rep"))
        vorlageSpeichern(chosen);
}

void TAgrRepLebDlg::BtnLadenClick()
{
    // Comes first because the changes exist only in the widgets, which the new template
    // overwrites.
    aenderungenSichern();
    const QString chosen = vorlageWaehlen(false);
    if (chosen.isEmpty())
        return;
    m_name = chosen;
    const bool loading = m_loading;
    // Held over all three steps, so filling the widgets neither counts as a change nor starts
    // extra reloads.
    m_loading = true;
    VorlageLaden();
    SpaltenAufbauen();
    DatenLaden();
    m_loading = loading;
    m_modified = false;
}

void TAgrRepLebDlg::BtnSichernClick()
{
    const QString chosen = vorlageWaehlen(true);
    if (chosen.isEmpty())
        return;
    // The saved template becomes the current one, so the title and later saves use the new name.
    m_name = chosen;
    vorlageSpeichern(m_name);
    m_modified = false;
    setWindowTitle("Report von Lebenslaufdaten <" + m_name + ">");
}

// Fills the shared grid that the print dialog works from. Cells are addressed by column, then row:
// row 0 holds the captions, row 1 the column codes, row 2 the widths in millimetres, and the
// entries follow from row 3.
void TAgrRepLebDlg::BtnDruckenClick()
{
    StringGrid &sg = PrnLbDlg->SgDat;
    const int spalten = SgAnz->rows().columnCount();
    // The grid is shared, so the contents of an earlier print must be removed first.
    sg.clear();
    sg.setColumnCount(spalten + 5);
    sg.setRowCount(3);
    const QList<int> codes = spaltenCodes();
    sg.setCell(0, 0, QStringLiteral("Typ"));
    sg.setCell(1, 0, QStringLiteral("Status"));
    for (int c = 0; c < FesteSpalten; ++c) {
        // The image columns have no row in Sg1 that could supply code and width, so both get fixed
        // values.
        sg.setCell(c, 1, QStringLiteral("0"));
        sg.setCell(c, 2, QStringLiteral("10"));
    }
    // Widths come from Sg1, where they stand in millimetres; converting the pixel widths of SgAnz
    // back could lose a millimetre per column.
    const RepTemplate v = vorlage();
    for (int i = 0; i < codes.size(); ++i) {
        sg.setCell(FesteSpalten + i, 0, RepTemplate::titel(codes[i]));
        sg.setCell(FesteSpalten + i, 1, QString::number(codes[i]));
        for (const RepTemplate::Spalte &s : v.spalten)
            if (s.code == codes[i])
                sg.setCell(FesteSpalten + i, 2, QString::number(s.breite));
    }
    for (int row = 0; row < SgAnz->rowCount(); ++row)
        for (int c = 0; c < spalten - 1; ++c)
            sg.setCell(c, 3 + row, SgAnz->value(row, c).toString());

    TPrinterAgrRepDlg dialog(this);
    dialog.Titel = EdTitel->text();
    dialog.TFett = CBTFett->isChecked();
    // The print dialog gets the point size itself, not the index that the template holds.
    dialog.TGroesse = RepTemplate::schriftGroessen().value(CBTTitel->currentIndex(), 8);
    dialog.GFett = CBSFett->isChecked();
    dialog.GGroesse = RepTemplate::schriftGroessen().value(CBTText->currentIndex(), 8);
    dialog.exec();
    // What was printed counts as seen: closing afterwards asks nothing.
    m_modified = false;
}

// The question comes before the base class closes the dialog, while the widgets still hold the
// state to be saved.
void TAgrRepLebDlg::closeEvent(QCloseEvent *event)
{
    aenderungenSichern();
    QDialog::closeEvent(event);
}
