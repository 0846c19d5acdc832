/*
 * Lets the user pick root items, item types and groups of data, and writes the matching items to
 * Excel workbooks. Everything starts from m_roots: AggregateLaden reads the tree, shows the root
 * paths, builds the nodes below the roots and derives the type list from them, while the grids
 * only display that state. At export, options() collects the ticked types and check boxes,
 * AgrExport turns them into sheets and saveWorkbook writes the file. Templates keep the same
 * choices as ids and codes, so loading one rebuilds the tree first and applies its ticks
 * afterwards.
 */
#include "AgrExcelDialog.h"

#include "ReadOnlyMode.h"
#include "DBVexaProf.h"
#include "ExcFilDialog.h"
#include "ExcelExport.h"
#include "ExportProgress.h"
#include "ExportTemplate.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "Messages.h"
#include "Paths.h"
#include "SaveDialog.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"
#include "WorkArea.h"
#include "XlsxWriter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Column order of SgAtp. It has to match both the setColumns call in buildControls and the values
// typListeZeigen puts into each row. The last two columns are hidden; typAngeklickt reads ColAtpId
// back to find the type that was clicked.
enum AtpColumn { ColAnwahl, ColTyp, ColAnzahl, ColAtpId, ColEbene };

const QString ExcelFilter = QStringLiteral(" Excel|*.xlsx");
const QString EpvFilter = QStringLiteral("Exportvorlagen|*.epv");

QString exportFolder()
{
    return subFolder(subFolder(PfadEigeneDaten, QStringLiteral("Daten")), QStringLiteral("Export"));
}

// Templates sit below PfadDB, whereas finished exports are offered a folder below PfadEigeneDaten.
QString profilesFolder()
{
    return subFolder(PfadDB, QStringLiteral("ProFiles"));
}

// Canonical paths resolve links and ".." parts, so two spellings of one file compare equal. Qt
// returns an empty canonical path for a missing file, which would make two different missing files
// look the same; hence the absolute paths as soon as one of them does not exist.
bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo x(a), y(b);
    if (x.exists() && y.exists())
        return x.canonicalFilePath() == y.canonicalFilePath();
    return x.absoluteFilePath() == y.absoluteFilePath();
}

// Qt stacks override cursors, so each call needs exactly one restoreOverrideCursor() or the wait
// cursor stays.
void pushBusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

} // namespace

TAgrExcelDlg::TAgrExcelDlg(Db &db, int agrId, QWidget *parent) : QDialog(parent), AgrId(agrId), m_db(db)
{
    // It exports, and keeps its templates in files, not in the database.
    ReadOnlyMode::optOut(this);
    setObjectName(QStringLiteral("AgrExcelDlg"));
    setWindowTitle(QStringLiteral("Export von Aggregateinformationen"));
    setWindowIcon(moduleIcon(AktModul));
    // Only the default: a caller may replace the function after construction, and the export
    // methods call whatever is set by then.
    openFile = [](const QString &fileName) { TDM1::OpenFile(fileName); };
    buildControls();
    TFmBldDlg::InitFormFont(this);
    resize(1100, 720);
    // Centres only when the dialog fits into the work area in both directions. At 1100 pixels
    // wide, a work area of 1024 leaves the position to Qt.
    if (MdiRechts - MdiLinks > width() && MdiUnten - MdiOben > height())
        centreInWorkArea(this, 2);

    // The roots have to be set before AggregateLaden, which reads them, and the controls have to
    // exist by then because it fills the grids and the count.
    m_roots = {agrId};
    CB1->setCurrentIndex(0);
    AggregateLaden();
    BtnExport->setFocus();
}

void TAgrExcelDlg::buildControls()
{
    SgAgr = new ListGrid(this);
    SgAgr->setObjectName(QStringLiteral("SgAgr"));
    InitGrid(SgAgr);
    // Icon, path and hidden item id, in the order in which PfadeAnzeigen fills its rows.
    SgAgr->setColumns({{.caption = {}, .width = 30, .kind = CellKind::Image, .sort = SortStyle::None,
                        .alignment = Qt::AlignCenter},
                       {.caption = {}, .width = 400, .sort = SortStyle::None},
                       {.caption = {}, .width = 0, .sort = SortStyle::None, .hidden = true}});
    SgAgr->horizontalHeader()->hide();
    SgAgr->horizontalHeader()->setStretchLastSection(false);
    SgAgr->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    SgAgr->setSelectionMode(QAbstractItemView::NoSelection);
    // Without FmBldDlg the grid simply gets no image list.
    if (FmBldDlg)
        SgAgr->setImages(FmBldDlg->IL1.images);
    EdAnzahl = new QLineEdit(this);
    EdAnzahl->setObjectName(QStringLiteral("EdAnzahl"));
    EdAnzahl->setReadOnly(true);
    EdAnzahl->setMaximumWidth(100);
    Button3 = new QPushButton(QStringLiteral("Aggregate \" ab\" wählen"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    connect(Button3, &QPushButton::clicked, this, &TAgrExcelDlg::Button3Click);

    auto *abGroup = new QGroupBox(QStringLiteral("Export der Aggregate ab"), this);
    auto *abLayout = new QGridLayout(abGroup);
    abLayout->addWidget(new QLabel(QStringLiteral("Ab Aggregat(e):"), abGroup), 0, 0, Qt::AlignTop);
    abLayout->addWidget(SgAgr, 0, 1, 1, 3);
    abLayout->addWidget(new QLabel(QStringLiteral("Anz. Objekte:"), abGroup), 1, 0);
    abLayout->addWidget(EdAnzahl, 1, 1);
    abLayout->addWidget(Button3, 1, 3, Qt::AlignRight);
    abLayout->setColumnStretch(2, 1);
    // Limits the root grid to 112 pixels, so a long root list scrolls instead of taking height
    // from the type list below.
    SgAgr->setMaximumHeight(27 * 4 + 4);

    CB1 = new QComboBox(this);
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->addItems({QStringLiteral("Ohne technische Daten"),
                   QStringLiteral("Mit technischen Daten (Sortiert nach Aggregatetyp)")});
    SgAtp = new ListGrid(this);
    SgAtp->setObjectName(QStringLiteral("SgAtp"));
    InitGrid(SgAtp);
    SgAtp->setColumns({{.caption = QStringLiteral("Anwahl"), .width = 60, .kind = CellKind::Check, .sort = SortStyle::None,
                        .alignment = Qt::AlignCenter},
                       {.caption = QStringLiteral(" Aggregatetyp"), .width = 300, .sort = SortStyle::None},
                       {.caption = QStringLiteral("Anz. Aggregate"), .width = 110, .sort = SortStyle::None,
                        .alignment = Qt::AlignCenter},
                       {.caption = {}, .width = 0, .sort = SortStyle::None, .hidden = true},
                       {.caption = {}, .width = 0, .sort = SortStyle::None, .hidden = true}});
    SgAtp->setBanding(true);
    SgAtp->setBandColor(QColor(231, 239, 245));
    SgAtp->horizontalHeader()->setStretchLastSection(false);
    SgAtp->horizontalHeader()->setSectionResizeMode(ColTyp, QHeaderView::Stretch);
    connect(SgAtp, &ListGrid::checkToggled, this, &TAgrExcelDlg::typAngeklickt);
    PmAtp = new QMenu(this);
    PmAtp->setObjectName(QStringLiteral("PmAtp"));
    PmAtp->addAction(commandIcon(Command::Export), QStringLiteral("Liste der Aggregatetypen mit Anzahl exportieren"), this,
                     &TAgrExcelDlg::AtpListeExportieren)
        ->setObjectName(QStringLiteral("MnuAtpExport"));
    SgAtp->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scrolling view reports the click position relative to its viewport, so the viewport does
    // the mapping; mapping through the grid itself would shift the menu by the height of the
    // header.
    connect(SgAtp, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PmAtp->popup(SgAtp->viewport()->mapToGlobal(pos)); });
    BtnAlleAn = new QPushButton(QStringLiteral("Alle anwählen"), this);
    BtnAlleAn->setObjectName(QStringLiteral("BtnAlleAn"));
    connect(BtnAlleAn, &QPushButton::clicked, this, &TAgrExcelDlg::AlleAnwaehlenClick);
    BtnAlleAb = new QPushButton(QStringLiteral("Alle abwählen"), this);
    BtnAlleAb->setObjectName(QStringLiteral("BtnAlleAb"));
    connect(BtnAlleAb, &QPushButton::clicked, this, &TAgrExcelDlg::AlleAbwaehlenClick);

    auto *typGroup = new QGroupBox(QStringLiteral("Ausgabeart / Auswahl Aggregatetypen"), this);
    auto *typLayout = new QGridLayout(typGroup);
    typLayout->addWidget(new QLabel(QStringLiteral("Ausgabeart:"), typGroup), 0, 0);
    typLayout->addWidget(CB1, 0, 1, 1, 2);
    typLayout->addWidget(SgAtp, 1, 0, 1, 3);
    typLayout->addWidget(BtnAlleAn, 2, 1);
    typLayout->addWidget(BtnAlleAb, 2, 2);
    typLayout->setColumnStretch(0, 1);

    auto *left = new QVBoxLayout;
    left->addWidget(abGroup);
    left->addWidget(typGroup, 1);
    auto *right = new QVBoxLayout;
    // The three boxGroup calls fill m_boxes. Saving and loading a template dereference the entry
    // of each box with a positive code without checking it, so a new ExportGroup needs a call of
    // its own here.
    right->addWidget(boxGroup(QStringLiteral("Allgemeine Daten"), ExportGroup::Allgemein,
                              QStringLiteral("Alle allgemeinen Daten auswählen"),
                              QStringLiteral("Alle allgemeinen Daten abwählen")));
    right->addWidget(boxGroup(QStringLiteral("Zählerdaten"), ExportGroup::Zaehler, QStringLiteral("Alle Zählerdaten auswählen"),
                              QStringLiteral("Alle Zählerdaten abwählen")));
    right->addWidget(boxGroup(QStringLiteral("Erweiterte Daten"), ExportGroup::Erweitert,
                              QStringLiteral("Alle erweiterten Daten auswählen"),
                              QStringLiteral("Alle erweiterten Daten abwählen")));
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    auto *progress = new QHBoxLayout;
    progress->addWidget(new QLabel(QStringLiteral("Arbeitsvortschritt des Exports:"), this));
    progress->addWidget(ProgressBar1, 1);

    const auto button = [this](const char *name, const char *text) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    BtnExport = button("BtnExport", "Export");
    BtnAnlExport = button("BtnAnlExport", "Anl.Export");
    BtnVorlageLaden = button("BtnVorlageLaden", "Vorlage laden");
    BtnVorlageSichern = button("BtnVorlageSichern", "Vorlage sichern");
    BtnAbbrechen = button("BtnAbbrechen", "Abbrechen");
    connect(BtnExport, &QPushButton::clicked, this, [this] { ExportStarten(false); });
    connect(BtnAnlExport, &QPushButton::clicked, this, [this] { ExportStarten(true); });
    connect(BtnVorlageLaden, &QPushButton::clicked, this, &TAgrExcelDlg::VorlageLadenClick);
    connect(BtnVorlageSichern, &QPushButton::clicked, this, &TAgrExcelDlg::VorlageSichernClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BtnExport, BtnAnlExport, BtnVorlageLaden, BtnVorlageSichern})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BtnAbbrechen);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(progress);
    layout->addLayout(buttons);
}

// Builds one group from the entries of exportBoxes() that belong to it, in table order and ticked
// at first. Each check box is also registered in m_boxes, through which options() and the
// templates reach it. The context menu ticks or clears the whole group.
QGroupBox *TAgrExcelDlg::boxGroup(const QString &title, ExportGroup group, const QString &auswaehlen,
                                  const QString &abwaehlen)
{
    auto *g = new QGroupBox(title, this);
    auto *layout = new QVBoxLayout(g);
    QList<QCheckBox *> inGroup;
    for (const ExportBoxInfo &info : exportBoxes()) {
        if (info.group != group)
            continue;
        auto *check = new QCheckBox(info.caption, g);
        check->setChecked(true);
        layout->addWidget(check);
        m_boxes.insert(info.box, check);
        inGroup << check;
    }
    auto *menu = new QMenu(g);
    // Captures the list by value because the menu actions run long after this method has returned
    // and inGroup is gone.
    const auto setAll = [inGroup](bool on) {
        for (QCheckBox *c : inGroup)
            c->setChecked(on);
    };
    menu->addAction(commandIcon(Command::Free), auswaehlen, g, [setAll] { setAll(true); });
    menu->addAction(commandIcon(Command::Delete), abwaehlen, g, [setAll] { setAll(false); });
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, g, [g, menu](const QPoint &pos) { menu->popup(g->mapToGlobal(pos)); });
    return g;
}

// A snapshot of the choices at the time of the call; later clicks do not alter the returned
// object. Any combo box index other than 1, including -1 for no selection, counts as 0, the output
// without technical data.
ExportOptions TAgrExcelDlg::options() const
{
    ExportOptions o;
    o.ausgabeart = CB1->currentIndex() == 1 ? 1 : 0;
    o.types = m_types.ticked();
    for (auto it = m_boxes.constBegin(); it != m_boxes.constEnd(); ++it)
        if (it.value()->isChecked())
            o.boxes.insert(it.key());
    return o;
}

// Disables the buttons that start an export, handle templates or change the roots while data is
// read or written. Calls do not nest: the first setBusy(false) enables all five again.
void TAgrExcelDlg::setBusy(bool busy)
{
    for (QPushButton *b : {BtnVorlageLaden, BtnVorlageSichern, BtnExport, BtnAnlExport, Button3})
        b->setEnabled(!busy);
}

// Needs a loaded m_tree, since icon and path are looked up there, but not yet the nodes that
// build() creates. AgrId is overwritten on each pass: roots 5 and 9 leave it at 9.
void TAgrExcelDlg::PfadeAnzeigen()
{
    QList<GridRow> rows;
    for (int id : std::as_const(m_roots)) {
        AgrId = id;
        const ExportTree::Item *item = m_tree.item(id);
        // An id the tree does not know, or an item with a negative icon number, gets an empty icon
        // cell; the row itself is still shown.
        rows.append(GridRow({item && item->icon >= 0 ? QVariant(item->icon) : QVariant(), m_tree.path(id), id}));
    }
    SgAgr->setRows(rows);
}

// The order matters: load() supplies the items for the paths, build() forms the nodes below
// m_roots, and the type list is then derived from that tree. The type list is built anew, so ticks
// that are to be kept have to be applied after this call.
void TAgrExcelDlg::AggregateLaden()
{
    setBusy(true);
    pushBusyCursor();
    m_tree.load(m_db);
    PfadeAnzeigen();
    m_tree.build(m_roots);
    m_types.build(m_db, m_tree);
    typListeZeigen();
    // The roots themselves are not counted: 120 nodes under 2 roots show 118. Once the user
    // changes a tick, anzahlZeigen replaces this with the number from the type list.
    EdAnzahl->setText(QString::number(m_tree.nodes().size() - m_tree.roots().size()));
    QApplication::restoreOverrideCursor();
    setBusy(false);
}

// Redraws the whole grid from m_types, which holds the real ticks. Whoever changes ticks there for
// more than one row calls this afterwards.
void TAgrExcelDlg::typListeZeigen()
{
    // Keeps checkToggled silent while the rows are replaced, so filling the grid cannot pass for
    // clicks of the user.
    const QSignalBlocker quiet(SgAtp);
    QList<GridRow> rows;
    const QColor fenster = palette().color(QPalette::Base);
    for (const ExportTypeList::Row &r : m_types.rows()) {
        GridRow row({r.ticked, r.text, r.count, r.atpId, r.ebene ? QStringLiteral("Ebene") : QString()});
        // Styles the three visible columns, 0 to 2. Structure levels appear in grey, and the tick
        // column gets the palette's base colour as its background.
        for (int c = ColAnwahl; c <= ColAnzahl; ++c)
            row.styles.insert(c, CellStyle{.background = c == ColAnwahl ? fenster : QColor(),
                                           .foreground = r.ebene ? QColor(128, 128, 128) : QColor(Qt::black)});
        rows.append(row);
    }
    SgAtp->setRows(rows);
}

void TAgrExcelDlg::anzahlZeigen()
{
    EdAnzahl->setText(QString::number(m_types.anzahl()));
}

// Carries a click in the grid over to m_types. The type is found by the hidden id, not by the row
// number, so grid and list need not share the same order.
void TAgrExcelDlg::typAngeklickt(int row, int column, bool checked)
{
    if (column != ColAnwahl)
        return;
    const int atpId = SgAtp->value(row, ColAtpId).toInt();
    for (int i = 0; i < m_types.rows().size(); ++i)
        if (m_types.rows()[i].atpId == atpId && !m_types.setTicked(i, checked)) {
            // A structure level keeps its tick.
            const QSignalBlocker quiet(SgAtp);
            // The grid already shows the new tick when setTicked refuses it, so the valid state is
            // written back from m_types. The blocker stops this correction from arriving here as
            // another click.
            SgAtp->setValue(row, ColAnwahl, m_types.rows()[i].ticked);
        }
    anzahlZeigen();
}

// Changes the list first and redraws afterwards, because the grid and the count both take their
// values from m_types.
void TAgrExcelDlg::AlleAnwaehlenClick()
{
    m_types.alleAnwaehlen();
    typListeZeigen();
    anzahlZeigen();
}

void TAgrExcelDlg::AlleAbwaehlenClick()
{
    m_types.alleAbwaehlen();
    typListeZeigen();
    anzahlZeigen();
}

// The picker starts with the present roots; if it is cancelled, roots, ticks and template name
// stay as they are.
void TAgrExcelDlg::Button3Click()
{
    TExcFilDlg picker(m_db, m_roots, this);
    if (picker.exec() == QDialog::Accepted)
        WurzelnUebernehmen(picker.LB0);
}

// With the template name cleared, the next "Vorlage sichern" proposes no file name, so the new
// roots are not offered for saving under the old template. VorlageLadenClick sets the roots itself
// because it has to keep the name.
void TAgrExcelDlg::WurzelnUebernehmen(const QList<int> &roots)
{
    VorlageDatei.clear();
    m_roots = roots;
    AggregateLaden();
}

// For callers that switch off the save dialog's own question. They ask with the final name, after
// withXlsxSuffix has run, as that is the file that will be written. Any answer but Yes counts as a
// refusal.
bool TAgrExcelDlg::ueberschreibenErlaubt(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return true;
    const QString text = QStringLiteral("Datei %1 existiert bereits Überschreiben ?").arg(QDir::toNativeSeparators(fileName));
    return showMessage(Message{text, MsgType::Confirmation, MsgButton::Yes | MsgButton::No, MsgPlacement::OnForm, this})
           == MsgButton::Yes;
}

// Reads the data into sheets, writes the workbook and, with AnlModus, goes on to a second workbook
// for the attachments. The same AgrExport object serves both steps, because the second one uses
// what the first has collected.
void TAgrExcelDlg::ExportStarten(bool AnlModus)
{
    const QString chosen = chooseSaveFile(this, {.title = QStringLiteral("Export nach Excel"),
                                                 .folder = exportFolder(),
                                                 .fileName = QStringLiteral("Export"),
                                                 .filter = ExcelFilter,
                                                 .defaultSuffix = QStringLiteral("xlsx")});
    if (chosen.isEmpty())
        return;
    const QString fileName = XlsxWriter::withXlsxSuffix(chosen);
    setBusy(true);
    pushBusyCursor();
    AgrExport run(m_db, m_tree, options());
    QString written;
    {
        ExportProgress progress(ProgressBar1);
        // The callback refers to the local progress object, so it is valid only inside this block.
        run.progress = [&progress](int position, int maximum) { progress.reading(position, maximum); };
        const QList<ExportSheet> sheets = run.exportieren(AnlModus);
        // The wait cursor covers the reading only and is taken back before the workbook is
        // written.
        QApplication::restoreOverrideCursor();
        written = saveWorkbook(AgrExport::workbook(sheets), fileName, &progress);
        // run outlives the block and may be passed to AnlagenExport; without this reset it would
        // keep a reference to a destroyed progress object.
        run.progress = {};
    }
    setBusy(false);
    // An empty name means no workbook was written, and then no second file is asked for. The same
    // holds when the run found no attachments.
    if (!written.isEmpty() && AnlModus && !run.anlagen().isEmpty())
        AnlagenExport(run, written);
}

// run has to be the object whose exportieren() has already been called, and ersteDatei the
// workbook written from it, which must not be replaced here.
void TAgrExcelDlg::AnlagenExport(AgrExport &run, const QString &ersteDatei)
{
    const QFileInfo erste(ersteDatei);
    // "Export.xlsx" becomes "Export Anlagen.xlsx". completeBaseName() cuts off only the last
    // suffix, so "Halle.2.xlsx" becomes "Halle.2 Anlagen.xlsx".
    const QString vorschlag = erste.completeBaseName() + " Anlagen." + erste.suffix();
    QString fileName;
    // Repeats until the name differs from the first workbook or the user cancels. The dialog's
    // overwrite question is off, so nobody is asked to confirm replacing a file that is then
    // refused anyway.
    for (;;) {
        const QString chosen = chooseSaveFile(this, {.title = QStringLiteral("Export nach Excel"),
                                                     .folder = erste.absolutePath(),
                                                     .fileName = vorschlag,
                                                     .filter = ExcelFilter,
                                                     .defaultSuffix = QStringLiteral("xlsx"),
                                                     .confirmOverwrite = false});
        if (chosen.isEmpty())
            return;
        fileName = XlsxWriter::withXlsxSuffix(chosen);
        // Compared with the suffix already added: typing "Export" would otherwise pass as
        // different from "Export.xlsx" and overwrite it.
        if (!sameFile(fileName, ersteDatei))
            break;
        showMessage(Message{"In die Datei " + QDir::toNativeSeparators(ersteDatei)
                                + " wurde eben der Export geschrieben.\rBitte für die Anlagen einen anderen Dateinamen wählen.",
                            MsgType::Warning, MsgButton::Ok, MsgPlacement::OnForm, this});
    }
    // A No here ends the attachment export and does not return to the file choice; the first
    // workbook remains.
    if (!ueberschreibenErlaubt(fileName))
        return;
    setBusy(true);
    pushBusyCursor();
    QString written;
    {
        ExportProgress progress(ProgressBar1);
        run.progress = [&progress](int position, int maximum) { progress.reading(position, maximum); };
        const QList<ExportSheet> sheets = run.anlagenExport();
        QApplication::restoreOverrideCursor();
        written = saveWorkbook(AgrExport::workbook(sheets), fileName, &progress);
        // Cleared for the same reason as in ExportStarten: run belongs to the caller and lives
        // longer than progress.
        run.progress = {};
    }
    setBusy(false);
    if (!written.isEmpty())
        openFile(written);
}

// Writes the type list as it stands in memory, without reading the database again, so it needs
// neither the progress bar nor setBusy.
void TAgrExcelDlg::AtpListeExportieren()
{
    const QString chosen = chooseSaveFile(this, {.title = QStringLiteral("Liste der Aggregatetypen mit Anzahl exportieren"),
                                                 .folder = exportFolder(),
                                                 .fileName = QStringLiteral("Aggregatetypen mit Anzahl.xlsx"),
                                                 .filter = ExcelFilter,
                                                 .defaultSuffix = QStringLiteral("xlsx"),
                                                 .confirmOverwrite = false});
    if (chosen.isEmpty())
        return;
    const QString fileName = XlsxWriter::withXlsxSuffix(chosen);
    if (!ueberschreibenErlaubt(fileName))
        return;
    XlsxWriter book;
    book.addSheet(QStringLiteral("Aggregatetypen mit Anzahl"), m_types.sheetRows());
    const QString written = saveWorkbook(book, fileName);
    if (!written.isEmpty())
        openFile(written);
}

void TAgrExcelDlg::VorlageSichernClick()
{
    const QString chosen = chooseSaveFile(this, {.title = QStringLiteral("Vorlage sichern"),
                                                 .folder = profilesFolder(),
                                                 .fileName = QFileInfo(VorlageDatei).fileName(),
                                                 .filter = EpvFilter,
                                                 .defaultSuffix = QStringLiteral("epv")});
    if (chosen.isEmpty())
        return;
    VorlageDatei = ExportTemplate::withEpvSuffix(chosen);
    setWindowTitle("Export ab Vorlage \"" + VorlageDatei + "\"");
    ExportTemplate vorlage;
    vorlage.roots = m_roots;
    vorlage.ausgabeart = CB1->currentIndex() == 1 ? 1 : 0;
    // Only the type ids are stored. Texts and counts come from the database again when the
    // template is loaded.
    for (const ExportType &t : m_types.ticked())
        vorlage.types << t.atpId;
    // Boxes without a positive code are left out of the template, and VorlageLadenClick leaves
    // them untouched in turn.
    for (const ExportBoxInfo &info : exportBoxes())
        if (info.code > 0 && m_boxes.value(info.box)->isChecked())
            vorlage.boxCodes << info.code;
    QString error;
    if (!vorlage.write(VorlageDatei, &error))
        showMessage(Message{error, MsgType::Error, MsgButton::Ok, MsgPlacement::OnForm, this});
}

void TAgrExcelDlg::VorlageLadenClick()
{
    const QString chosen = chooseOpenFile(this, {.title = QStringLiteral("Vorlage laden"),
                                                 .folder = profilesFolder(),
                                                 .fileName = QFileInfo(VorlageDatei).fileName(),
                                                 .filter = EpvFilter,
                                                 .defaultSuffix = QStringLiteral("epv")});
    if (chosen.isEmpty())
        return;
    // The whole file is read and checked before anything changes.
    QString error;
    const std::optional<ExportTemplate> vorlage = ExportTemplate::read(chosen, &error);
    if (!vorlage) {
        showMessage(Message{error, MsgType::Error, MsgButton::Ok, MsgPlacement::OnForm, this});
        return;
    }
    // Loaded before the check, so that the stored roots are compared with the items that exist
    // now.
    m_tree.load(m_db);
    QList<int> roots;
    // Drops roots that no longer exist: from 4, 7 and 9 with 7 deleted, 4 and 9 remain in their
    // stored order.
    for (int id : vorlage->roots)
        if (m_tree.contains(id))
            roots << id;
    if (roots.isEmpty())
        return;
    VorlageDatei = chosen;
    m_roots = roots;
    AggregateLaden();
    // The output type is optional in a template; if it is absent, the combo box keeps its present
    // choice.
    if (vorlage->ausgabeart)
        CB1->setCurrentIndex(*vorlage->ausgabeart);
    // Has to follow AggregateLaden, which builds m_types anew and would discard ticks set earlier.
    m_types.tickExactly(vorlage->types);
    typListeZeigen();
    // Sets each coded box both ways: a code missing from the template clears its box, so earlier
    // choices do not mix with the loaded ones.
    for (const ExportBoxInfo &info : exportBoxes())
        if (info.code > 0)
            m_boxes.value(info.box)->setChecked(vorlage->boxCodes.contains(info.code));
    setWindowTitle("Export ab Vorlage \"" + VorlageDatei + "\"");
}
