/*
 * Lists an item's maintenance tasks in a grid and edits the chosen one on four pages. setItem()
 * has WartungenLaden() fill the grid and WartungAnzeigen() move the shared dataset m_wat.IBQWat to
 * the task; the field handlers then write into that dataset through setTaskValue(). m_loading is
 * set while the program itself fills grid or fields, so that the signals this causes change
 * nothing. Field edits wait in the dataset and in the material and instruction frames, whereas
 * inserting, deleting and copying go to the database at once and reload what they changed.
 */
#include "TaskTab.h"

#include "NumberFormat.h"
#include "ArtLstFrame.h"
#include "Clock.h"
#include "DateInput.h"
#include "DateText.h"
#include "DBVexaProf.h"
#include "DmDefDb.h"
#include "DmKonDb.h"
#include "DmMabDb.h"
#include "DmWatDb.h"
#include "EdiWaaFrame.h"
#include "InitGrid.h"
#include "KonAusDialog.h"
#include "ListGrid.h"
#include "LookupBox.h"
#include "MessArtText.h"
#include "NumberInput.h"
#include "ReadOnlyMode.h"
#include "ReportedWrite.h"
#include "TaskEditing.h"
#include "VarGlobal.h"
#include "WatDatDialog.h"
#include "WatReiDialog.h"
#include "WatUbgDialog.h"
#include "WavAusDialog.h"
#include "WinColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order must match the columns set in the constructor and the cells of each GridRow. ColId is
// the hidden column that holds the Wat_Id.
enum Col { ColNr, ColStd, ColZeit, ColLWartung, ColNWartung, ColBezeichnung, ColId };

QLineEdit *field(const QString &name, int width = 90)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    e->setMaximumWidth(width);
    return e;
}

QString dateText(const QVariant &v)
{
    return DateText::of(v);
}

QString numberText(const QVariant &v)
{
    // Null shows as an empty field, which keeps it apart from a stored 0.
    return v.isNull() ? QString() : formatZahl(v.toDouble());
}

} // namespace

// The task's material and instructions as one part of the window's save.
class TaskTab::Part : public SavePart
{
public:
    explicit Part(TaskTab &tab) : m_tab(tab) {}
    bool modified() const override
    {
        return m_tab.ArtLstFrm2->Modify || m_tab.EdiWaaFrm1->mustWrite(m_tab.EdiWaaFrm1->ownerId());
    }
    // Writes under the owners the two frames hold themselves, not under the id passed in. The
    // marks for unsaved changes are cleared in the returned function and not here, so they still
    // stand if the transaction fails and that function is not run.
    std::function<void()> write(Tx &tx, int) override
    {
        TArtLstFrm *material = m_tab.ArtLstFrm2;
        TEdiWaaFrm *steps = m_tab.EdiWaaFrm1;
        if (material->Modify)
            material->Speichern(tx, material->SId);
        // Held in locals because the returned function needs them after write() has ended; it
        // captures copies.
        QList<int> ids;
        const bool writeSteps = steps->mustWrite(steps->ownerId());
        if (writeSteps)
            ids = steps->schreiben(tx, steps->ownerId());
        return [material, steps, ids, writeSteps] {
            material->Modify = false;
            if (writeSteps)
                steps->gespeichert(ids);
        };
    }
    // Locks are needed for changed material alone; the instructions ask for none.
    RowLocks locks(Tx &tx, int) const override
    {
        const TArtLstFrm *material = m_tab.ArtLstFrm2;
        return material->Modify ? material->locks(tx, material->SId) : RowLocks();
    }
    // Drops the marks only. The frames go on showing the discarded entries until their next
    // LadeDaten().
    void discard() override
    {
        m_tab.ArtLstFrm2->Modify = false;
        m_tab.EdiWaaFrm1->WaaModi = false;
    }

private:
    TaskTab &m_tab;
};

TaskTab::TaskTab(Db &db, TDBWat &wat, QWidget *parent) : QWidget(parent), m_db(db), m_wat(wat)
{
    auto *layout = new QVBoxLayout(this);
    SgWat = new ListGrid(this);
    SgWat->setObjectName(QStringLiteral("SgWat"));
    SgWat->setColumns({{.caption = "Nr.", .width = 50, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
                       {.caption = "BStd.", .width = 60, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
                       {.caption = "Zeit", .width = 60, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
                       {.caption = "L-Wartung", .width = 90, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
                       {.caption = "N-Wartung ", .width = 90, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
                       {.caption = "Bezeichnung", .width = 400, .sort = SortStyle::None},
                       {.caption = "0", .width = 0, .sort = SortStyle::None, .hidden = true}});
    InitGrid(SgWat);
    SgWat->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgWat->setSelectionMode(QAbstractItemView::SingleSelection);
    // The last column is the hidden id, so it must not stretch; the spare width goes to the name
    // column instead.
    SgWat->horizontalHeader()->setStretchLastSection(false);
    SgWat->horizontalHeader()->setSectionResizeMode(ColBezeichnung, QHeaderView::Stretch);
    SgWat->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(SgWat, 1);

    PMWat = new QMenu(this);
    WatIns = PMWat->addAction(QStringLiteral("Wartung einfügen"), this, &TaskTab::WatInsClick);
    WatDel = PMWat->addAction(QStringLiteral("Wartung löschen"), this, &TaskTab::WatDelClick);
    MnuWartManuell = PMWat->addAction(QStringLiteral("Wartung manuell auslösen"), this, &TaskTab::MnuWartManuellClick);
    PMReihenfolge = PMWat->addAction(QStringLiteral("Reihenfolge anpassen"), this, &TaskTab::PMReihenfolgeClick);
    MnuKopWartungsvorlagen = PMWat->addAction(QStringLiteral("Kopie nach Wartungsvorlagen"), this,
                                              &TaskTab::MnuKopWartungsvorlagenClick);
    WatInsVorlage = PMWat->addAction(QStringLiteral("Wartung von Vorlage einfügen"), this, &TaskTab::WatInsVorlageClick);
    for (QAction *writing : {WatIns, WatDel, MnuWartManuell, PMReihenfolge, MnuKopWartungsvorlagen, WatInsVorlage})
        ReadOnlyMode::writes(writing);
    connect(SgWat, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The entries are enabled anew at each opening, since selection and write permission may
        // have changed since the last one.
        PopupAnpassen();
        PMWat->popup(SgWat->viewport()->mapToGlobal(pos));
    });
    connect(SgWat, &QAbstractItemView::doubleClicked, this, [this] { WatRenameClick(); });
    // Tied to the selection model the grid has now. Giving the grid another model would replace it
    // and silence this connection.
    connect(SgWat->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { rowChanged(current.row()); });

    PC2 = new QTabWidget(this);
    PC2->setObjectName(QStringLiteral("PC2"));
    // The order of the addTab() calls sets the page numbers, which the Page constants must match.
    PC2->addTab(buildAllgemein(), QStringLiteral("Allgemein / Plankosten"));
    ArtLstFrm2 = new TArtLstFrm;
    ArtLstFrm2->setObjectName(QStringLiteral("ArtLstFrm2"));
    ArtLstFrm2->Typ = QStringLiteral("WER");
    PC2->addTab(ArtLstFrm2, QStringLiteral("Material"));
    EdiWaaFrm1 = new TEdiWaaFrm;
    EdiWaaFrm1->setObjectName(QStringLiteral("EdiWaaFrm1"));
    PC2->addTab(EdiWaaFrm1, QStringLiteral("Anweisungen"));
    PC2->addTab(buildIntervalle(), QStringLiteral("Intervalle"));
    // Connected after the pages were added, because the first addTab() already emits
    // currentChanged and pageShown() would run on a half-built tab.
    connect(PC2, &QTabWidget::currentChanged, this, &TaskTab::pageShown);
    layout->addWidget(PC2, 1);
    m_part = std::make_unique<Part>(*this);
}

TaskTab::~TaskTab() = default;

SavePart *TaskTab::part()
{
    return m_part.get();
}

QWidget *TaskTab::buildAllgemein()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    CBHrk = new QComboBox;
    CBHrk->setObjectName(QStringLiteral("CBHrk"));
    CBWpr = new QComboBox;
    CBWpr->setObjectName(QStringLiteral("CBWpr"));
    CBSts = new QComboBox;
    CBSts->setObjectName(QStringLiteral("CBSts"));
    DBEdit6 = field("DBEdit6");
    DBEdit8 = field("DBEdit8");
    EdKonFirma = field("DBLookupComboBox2", 400);
    EdKonFirma->setReadOnly(true);
    EdKonFirma->setContextMenuPolicy(Qt::CustomContextMenu);
    BtnLieferant = new QToolButton;
    BtnLieferant->setObjectName(QStringLiteral("BtnLieferant"));
    BtnLieferant->setToolTip(QStringLiteral("Lieferant auswählen"));
    BtnLieferant->setText(QStringLiteral("…"));
    EdMaterial = field("EdMaterial", 140);
    EdMaterial->setReadOnly(true);
    EdSumme = field("EdSumme", 140);
    EdSumme->setReadOnly(true);
    auto *firma = new QHBoxLayout;
    firma->addWidget(EdKonFirma, 1);
    firma->addWidget(BtnLieferant);
    form->addRow(QStringLiteral("Wartungsherkunft :"), CBHrk);
    form->addRow(QStringLiteral("Wartungspriorität :"), CBWpr);
    form->addRow(QStringLiteral("Stunden Intern :"), DBEdit6);
    form->addRow(QStringLiteral("Stundensatz :"), CBSts);
    form->addRow(QStringLiteral("Ext. Firma:"), firma);
    form->addRow(QStringLiteral("Kosten Extern :"), DBEdit8);
    form->addRow(QStringLiteral("Materialkosten :"), EdMaterial);
    form->addRow(QStringLiteral("Summe der Kosten :"), EdSumme);

    // Filled before their signals are connected below, so that filling does not count as a choice
    // by the user.
    fillBox(CBHrk, DBDef->IBQHrk, "Hrk_Id", [](int r) { return DBDef->IBQHrk.value(r, "Hrk_Bezeichnung").toString(); });
    fillBox(CBWpr, m_wat.IBQWpr, "Wpr_Id", [this](int r) { return m_wat.IBQWpr.value(r, "Wpr_Bezeichnung").toString(); });
    fillBox(CBSts, DBMab->IBQASts, "Sts_Id", [](int r) { return DBMab->IBQASts.display(r); });
    const QList<QPair<QComboBox *, QString>> boxes{{CBHrk, "Wat_HrkId"}, {CBWpr, "Wat_WprId"}, {CBSts, "Wat_StsId"}};
    // Captured by copy: not every compiler lets a lambda capture a structured binding.
    for (const auto &[box, column] : boxes)
        connect(box, &QComboBox::currentIndexChanged, this, [this, box = box, column = column] {
            setTaskValue(column, box->currentData());
            PlanKosten();
        });
    // An emptied field stores null rather than 0, and the planned cost follows at once.
    for (const auto &[edit, column] : {QPair<QLineEdit *, QString>{DBEdit6, "Wat_IntStd"}, {DBEdit8, "Wat_ExtKosten"}})
        NumberInput::attach(edit, *ValueRanges::ofColumn(column), [this, column = column](std::optional<double> v) {
            setTaskValue(column, v ? QVariant(*v) : QVariant());
            PlanKosten();
        });
    connect(BtnLieferant, &QToolButton::clicked, this, &TaskTab::BtnLieferantClick);
    auto *konMenu = new QMenu(this);
    // Clears the assignment in the dataset alone; showTaskValues() then empties the company field.
    MnuKonEnt = konMenu->addAction(QStringLiteral("Zuordnung Lieferant entfernen "), this, [this] {
        setTaskValue("Wat_KonId", QVariant());
        showTaskValues();
    });
    ReadOnlyMode::writes(MnuKonEnt);
    connect(EdKonFirma, &QWidget::customContextMenuRequested, this, [this, konMenu](const QPoint &pos) {
        // Offered only when a company is assigned and the task may be written. A null id converts
        // to 0 and hides the entry.
        MnuKonEnt->setVisible(taskCurrent() && m_wat.IBQWat.value("Wat_KonId").toInt() > 0 && m_rw);
        konMenu->popup(EdKonFirma->mapToGlobal(pos));
    });
    return page;
}

QWidget *TaskTab::buildIntervalle()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    CBStd = new QCheckBox(QStringLiteral("Betriebstundenüberwachung"));
    CBStd->setObjectName(QStringLiteral("CBStd"));
    CBZeit = new QCheckBox(QStringLiteral("Absolutzeitüberwachung"));
    CBZeit->setObjectName(QStringLiteral("CBZeit"));
    EdIntvStd = field("EdIntvStd");
    EdLWartStd = field("EdLWartStd");
    EdNWartStd = field("EdNWartStd");
    EdVwzStd = field("EdVwzStd");
    EdIntvZeit = field("EdIntvZeit");
    EdLWartDatum = field("EdLWartDatum");
    EdNWartDatum = field("EdNWartDatum");
    EdVwzZeit = field("EdVwzZeit");
    EdAktZaehler = field("EdAktZaehler");
    EdAktZaehler->setReadOnly(true);
    EdTageSeit = field("EdTageSeit");
    EdTageSeit->setReadOnly(true);
    LbVwzStd = new QLabel(QStringLiteral("Vorwarnzeit:"));
    LbVwzZeit = new QLabel(QStringLiteral("Vorwarnzeit:"));
    grid->addWidget(CBStd, 0, 0, 1, 3);
    grid->addWidget(CBZeit, 0, 3, 1, 3);
    const QStringList labels{"Intervall:", "Letzte Wartung:", "Nächste Wartung:", "", "Aktuell:"};
    const QStringList timeLabels{"Intervall:", "Letzte Wartung:", "Nächste Wartung:", "", "Seit L-Wartung:"};
    const QList<QLineEdit *> counter{EdIntvStd, EdLWartStd, EdNWartStd, EdVwzStd, EdAktZaehler};
    const QList<QLineEdit *> time{EdIntvZeit, EdLWartDatum, EdNWartDatum, EdVwzZeit, EdTageSeit};
    const QStringList timeUnits{"Tage", "", "", "Tage", "Tage"};
    // Row 0 holds the check boxes, so value i goes to grid row i + 1. The labels at index 3 are
    // members because their text changes for tasks with a superior one, and the units are
    // collected in LbEinheit for zeigeEinheit() and WarnFarben().
    for (int i = 0; i < counter.size(); ++i) {
        QLabel *label = i == 3 ? LbVwzStd : new QLabel(labels[i]);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(counter[i], i + 1, 1);
        auto *unit = new QLabel(QStringLiteral("Std."));
        LbEinheit << unit;
        grid->addWidget(unit, i + 1, 2);
        grid->addWidget(i == 3 ? LbVwzZeit : new QLabel(timeLabels[i]), i + 1, 3);
        grid->addWidget(time[i], i + 1, 4);
        grid->addWidget(new QLabel(timeUnits[i]), i + 1, 5);
    }
    CBUbw = new QCheckBox(QStringLiteral("Ausführungsüberwachung"));
    CBUbw->setObjectName(QStringLiteral("CBUbw"));
    EdUbwTage = field("EdUbwTage", 60);
    auto *ubw = new QHBoxLayout;
    ubw->addWidget(CBUbw);
    ubw->addWidget(new QLabel(QStringLiteral("Max.")));
    ubw->addWidget(EdUbwTage);
    ubw->addWidget(new QLabel(QStringLiteral("Tage")));
    ubw->addStretch();
    // Rows 6 and 7 follow the five value rows 1 to 5; another value row would need these numbers
    // moved.
    grid->addLayout(ubw, 6, 0, 1, 6);
    EdUwartung = field("EdUwartung", 400);
    EdUwartung->setReadOnly(true);
    BtnUWartung = new QToolButton;
    BtnUWartung->setObjectName(QStringLiteral("BtnUWartung"));
    BtnUWartung->setToolTip(QStringLiteral("Übergeortnete Wartungen auswählen"));
    BtnUWartung->setText(QStringLiteral("…"));
    auto *uwat = new QHBoxLayout;
    uwat->addWidget(new QLabel(QStringLiteral("Wenn möglich ausführen mit Wartung:")));
    uwat->addWidget(EdUwartung, 1);
    uwat->addWidget(BtnUWartung);
    grid->addLayout(uwat, 7, 0, 1, 6);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(6, 1);

    // clicked comes from the user alone. IntervallAnzeigen() can therefore set the boxes with
    // setChecked() without starting these handlers.
    connect(CBStd, &QCheckBox::clicked, this, &TaskTab::IntervallTypGeklickt);
    connect(CBZeit, &QCheckBox::clicked, this, &TaskTab::IntervallTypGeklickt);
    connect(CBUbw, &QCheckBox::clicked, this, &TaskTab::UbwGeklickt);
    connect(BtnUWartung, &QToolButton::clicked, this, &TaskTab::BtnUWartungClick);
    // Whole numbers in their columns' ranges; the interval and the last reading also keep
    // their sum, the next due value, within its column.
    const auto wat = [this](const QString &column) { return m_wat.IBQWat.value(column); };
    // The ranges are functions and not fixed values: the limit of the interval depends on the last
    // reading stored at the moment of input, and the other way round.
    const QList<std::tuple<QLineEdit *, QString, NumberInput::RangeOf>> counterColumns{
        {EdIntvStd, "Wat_IntvStd", [wat] { return intervallBereich(wat("Wat_LWartStd")); }},
        {EdLWartStd, "Wat_LWartStd", [wat] { return letzteWartungBereich(wat("Wat_IntvStd")); }},
        {EdNWartStd, "Wat_NWartStd", [] { return *ValueRanges::ofColumn("Wat_NWartStd"); }},
        {EdVwzStd, "Wat_VwzStd", [] { return *ValueRanges::ofColumn("Wat_VwzStd"); }}};
    // After storing the number, ZaehlerFeldVerlassen() derives the next reading and redraws the
    // page, which also updates the warning colours.
    for (const auto &[edit, column, bereich] : counterColumns)
        NumberInput::attach(edit, bereich, [this, column = column](std::optional<double> v) {
            setTaskValue(column, v ? QVariant(qint64(*v)) : QVariant());
            ZaehlerFeldVerlassen();
        });
    // Same path for the time column: store first, then ZeitFeldVerlassen() works from the stored
    // values.
    for (const auto &[edit, column] : {QPair<QLineEdit *, QString>{EdIntvZeit, "Wat_IntvZeit"}, {EdVwzZeit, "Wat_VwzZeit"}})
        NumberInput::attach(edit, *ValueRanges::ofColumn(column), [this, column = column](std::optional<double> v) {
            setTaskValue(column, v ? QVariant(qint64(*v)) : QVariant());
            ZeitFeldVerlassen();
        });
    // A text column, which the program reads as a number of days.
    NumberInput::attach(EdUbwTage, ValueRanges::tage(QStringLiteral("Max. Tage")), [this](std::optional<double> v) {
        setTaskValue("WAT_UBWTAGE", v ? QVariant(QString::number(qint64(*v))) : QVariant());
        ZeitFeldVerlassen();
    });
    // A date is stored only if its text was edited. Otherwise just leaving the field would turn a
    // stored time of day into midnight and mark the task as changed. setText() resets the modified
    // mark, so a redraw does not count as an edit.
    for (const auto &[edit, column] : {QPair<QLineEdit *, QString>{EdLWartDatum, "Wat_LWartDatum"}, {EdNWartDatum, "Wat_NWartDatum"}})
        DateInput::attach(edit, false, [this, edit = edit, column = column](std::optional<QDateTime> d) {
            if (edit->isModified())
                setTaskValue(column, d ? QVariant(QDateTime(d->date(), QTime(0, 0))) : QVariant());
            ZeitFeldVerlassen();
        });
    return page;
}

// Passes the write permission on to both frames and the tab's own fields. RW is set before Init(),
// and Modify is cleared after it, so that the frame starts without a pending change. The
// instruction frame takes the opposite value, true for read-only.
void TaskTab::setSchreibrecht(bool rw)
{
    m_rw = rw;
    ArtLstFrm2->RW = rw;
    ArtLstFrm2->Init();
    ArtLstFrm2->Modify = false;
    EdiWaaFrm1->Init(QStringLiteral("WAA"), !rw, false);
    for (QLineEdit *e : {DBEdit6, DBEdit8, EdIntvStd, EdLWartStd, EdNWartStd, EdVwzStd, EdIntvZeit, EdLWartDatum,
                         EdNWartDatum, EdVwzZeit, EdUbwTage})
        e->setReadOnly(!rw);
    // These have no read-only state as line edits do, so they are disabled; the texts above can
    // still be selected and copied.
    for (QWidget *w : std::initializer_list<QWidget *>{CBHrk, CBWpr, CBSts, CBStd, CBZeit, CBUbw, BtnLieferant, BtnUWartung})
        w->setEnabled(rw);
}

// A dialog keeps the size it set itself; one without takes the size of its contents, as it
// would on showing, so that it is placed by the size it will have.
void TaskTab::fitSize(QWidget *dialog)
{
    if (!dialog->testAttribute(Qt::WA_Resized))
        dialog->adjustSize();
}

// Centres the dialog between the tree's right edge and MdiRechts and puts the given share of the
// free height above it. With MdiLinks 0, a tree of 200, MdiRechts 1200 and a dialog of 400 the
// left edge is at 200 + 600 / 2 = 500. The size must be settled before, as both directions use it.
void TaskTab::place(QWidget *dialog, double heightFraction) const
{
    fitSize(dialog);
    // Without a treeWidth callback the tree counts as 0 wide.
    const int t = treeWidth ? treeWidth() : 0;
    dialog->move(MdiLinks + t + (MdiRechts - MdiLinks - t - dialog->width()) / 2,
                 MdiOben + int((MdiUnten - MdiOben - dialog->height()) * heightFraction));
}

// The item id is set first because WartungenLaden() reads it. Passing -1 asks for no particular
// task, so the first row is selected. rowChanged() is silenced during loading, so the current task
// is taken over from the grid here.
void TaskTab::setItem(int agrId)
{
    m_agrId = agrId;
    WartungenLaden(-1);
    m_aktWatId = selectedWatId();
    WartungAnzeigen(m_aktWatId);
}

int TaskTab::selectedWatId() const
{
    const int row = SgWat->currentRow();
    // No row, or an index beyond the rows, gives -1, which callers treat as no task.
    return row >= 0 && row < SgWat->rowCount() ? SgWat->value(row, ColId).toInt() : -1;
}

// The dataset's position and m_aktWatId are separate and can differ. Handlers ask this before they
// read or write, or a value could end up in another task's record.
bool TaskTab::taskCurrent() const
{
    return m_aktWatId > 0 && m_wat.IBQWat.isOpen() && !m_wat.IBQWat.isEmpty()
        && m_wat.IBQWat.value("Wat_Id").toInt() == m_aktWatId;
}

// Opens the tasks of m_agrId, fills the grid in order of their numbers and selects `watId`. It
// changes neither m_aktWatId nor the detail pages; the caller brings those up to date afterwards.
void TaskTab::WartungenLaden(int watId)
{
    m_loading = true;
    m_wat.openTasksOf(m_agrId);
    // Sorted through a list of row indexes, which leaves the dataset in its own order.
    QList<int> order;
    for (int r = 0; r < m_wat.IBQWat.rowCount(); ++r)
        order << r;
    const CachedDataset &wat = m_wat.IBQWat;
    // The number is text and is compared as a number, so that 10 comes after 9. Equal numbers go
    // by id, which keeps the order the same on each load.
    std::stable_sort(order.begin(), order.end(), [&wat](int a, int b) {
        const int na = wat.value(a, "Wat_Nummer").toInt(), nb = wat.value(b, "Wat_Nummer").toInt();
        return na != nb ? na < nb : wat.value(a, "Wat_Id").toInt() < wat.value(b, "Wat_Id").toInt();
    });
    QList<GridRow> rows;
    for (int r : order) {
        const int typ = wat.value(r, "Wat_IntvTyp").toInt();
        const bool zeit = timeMonitored(typ);
        // The name gets a leading blank as a margin. Whoever reads it back from the grid must cut
        // it off with mid(1).
        rows << GridRow{wat.value(r, "Wat_Nummer").toString(), counterMonitored(typ) ? "x" : "", zeit ? "x" : "",
                        zeit ? dateText(wat.value(r, "Wat_LWartDatum")) : QString(),
                        zeit ? dateText(wat.value(r, "Wat_NWartDatum")) : QString(),
                        " " + wat.value(r, "Wat_Bezeichnung").toString(), wat.value(r, "Wat_Id").toInt()};
    }
    SgWat->setRows(rows);
    // The first row remains selected if `watId` is not in the list, for instance after it was
    // deleted; an empty list has no selection.
    int selected = rows.isEmpty() ? -1 : 0;
    if (watId > 0)
        for (int r = 0; r < rows.size(); ++r)
            if (SgWat->value(r, ColId).toInt() == watId)
                selected = r;
    // Remembered so that rowChanged() ignores a later signal for the same row.
    m_gridRow = selected;
    if (selected >= 0)
        SgWat->setCurrentRow(selected);
    m_loading = false;
}

// Reacts to a row change by the user: the task being left is saved, then the new one is shown.
// Signals during loading or for the row already shown are skipped, so that they do not start a
// save.
void TaskTab::rowChanged(int row)
{
    if (m_loading || row == m_gridRow)
        return;
    // Pending edits of the task being left are saved or dropped first; the row moves anyway.
    if (speichern)
        speichern(true);
    // Set after saving, so that during it m_gridRow and m_aktWatId still name the task being left.
    m_gridRow = row;
    m_aktWatId = selectedWatId();
    if (m_aktWatId > 0)
        WartungAnzeigen(m_aktWatId);
}

// Moves the dataset to the task and shows it, or empties the pages when there is none. m_aktWatId
// must already hold the same id: showTaskValues() and PlanKosten() check it through taskCurrent().
void TaskTab::WartungAnzeigen(int watId)
{
    const bool found = watId > 0 && m_wat.IBQWat.isOpen() && m_wat.IBQWat.locate("Wat_Id", watId);
    // The first page is not among these; it stays available so that the tab has a page to show
    // without a task.
    for (int page : {PageMaterial, PageAnweisungen, PageIntervalle})
        PC2->setTabEnabled(page, found);
    if (!found) {
        ArtLstFrm2->LadeDaten(-1);
        PC2->setCurrentIndex(PageAllgemein);
        LbVwzStd->setText(QStringLiteral("Vorwarnzeit:"));
        LbVwzZeit->setText(QStringLiteral("Vorwarnzeit:"));
        // Clearing the fields sends the same signals as user input; with m_loading set,
        // setTaskValue() ignores them.
        m_loading = true;
        // findChildren() searches the whole depth and so finds the frames' own edits too. Those
        // are left out, as the frames manage their content themselves.
        for (QLineEdit *e : findChildren<QLineEdit *>())
            if (e->parentWidget() != ArtLstFrm2 && !ArtLstFrm2->isAncestorOf(e) && !EdiWaaFrm1->isAncestorOf(e))
                e->clear();
        for (QComboBox *b : {CBHrk, CBWpr, CBSts})
            showBoxValue(b, QVariant());
        for (QCheckBox *c : {CBStd, CBZeit, CBUbw})
            c->setChecked(false);
        m_loading = false;
        for (QWidget *w : std::initializer_list<QWidget *>{CBHrk, CBWpr, CBSts, BtnLieferant})
            w->setEnabled(false);
        return;
    }
    // Undoes the disabling from an earlier call without a task, but only as far as the write
    // permission allows.
    for (QWidget *w : std::initializer_list<QWidget *>{CBHrk, CBWpr, CBSts, BtnLieferant})
        w->setEnabled(m_rw);
    // For a task with a superior one, the two windows are labelled as the greatest deviation
    // instead of the warning time.
    const QString label = m_wat.IBQWat.value("Wat_UWatId").isNull() ? QStringLiteral("Vorwarnzeit:")
                                                                      : QStringLiteral("Max. Abweichung:");
    LbVwzStd->setText(label);
    LbVwzZeit->setText(label);
    const int page = PC2->currentIndex();
    // The first page needs the material list as well, since PlanKosten() below takes the material
    // cost from it. With another page open, loading waits until pageShown().
    if ((page == PageMaterial || page == PageAllgemein))
        ArtLstFrm2->LadeDaten(watId);
    if (page == PageAnweisungen)
        EdiWaaFrm1->LadeDaten(watId);
    showTaskValues();
    PlanKosten();
}

// Redraws the fields from the dataset, unsaved values included. m_loading is a plain flag without
// nesting, so callers must not count on it still being set afterwards.
void TaskTab::showTaskValues()
{
    if (!taskCurrent())
        return;
    const CachedDataset &wat = m_wat.IBQWat;
    m_loading = true;
    showBoxValue(CBHrk, wat.value("Wat_HrkId"));
    showBoxValue(CBWpr, wat.value("Wat_WprId"));
    showBoxValue(CBSts, wat.value("Wat_StsId"));
    DBEdit6->setText(numberText(wat.value("Wat_IntStd")));
    DBEdit8->setText(numberText(wat.value("Wat_ExtKosten")));
    // A null company id converts to 0 and leaves the field empty, without a lookup.
    const int konId = wat.value("Wat_KonId").toInt();
    EdKonFirma->setText(konId > 0 ? DBKon->LieferantenText(konId).text : QString());
    IntervallAnzeigen();
    m_loading = false;
}

// Does not set m_loading itself; the callers set it around the call, or the redraw could be taken
// for input.
void TaskTab::IntervallAnzeigen()
{
    const CachedDataset &wat = m_wat.IBQWat;
    const int typ = wat.value("Wat_IntvTyp").toInt();
    CBStd->setChecked(counterMonitored(typ));
    CBZeit->setChecked(timeMonitored(typ));
    EdIntvStd->setText(wat.value("Wat_IntvStd").toString());
    EdLWartStd->setText(wat.value("Wat_LWartStd").toString());
    EdNWartStd->setText(wat.value("Wat_NWartStd").toString());
    EdVwzStd->setText(wat.value("Wat_VwzStd").toString());
    EdIntvZeit->setText(wat.value("Wat_IntvZeit").toString());
    EdLWartDatum->setText(dateText(wat.value("Wat_LWartDatum")));
    EdNWartDatum->setText(dateText(wat.value("Wat_NWartDatum")));
    EdVwzZeit->setText(wat.value("Wat_VwzZeit").toString());
    // The flag is stored as text; anything but "1", null included, shows the box unticked.
    CBUbw->setChecked(wat.value("WAT_UBWMAX").toString() == QLatin1String("1"));
    EdUbwTage->setText(wat.value("WAT_UBWTAGE").toString());
    const QVariant uWat = wat.value("Wat_UWatId");
    EdUwartung->setText(m_wat.ZeigeUWat(uWat.isNull() ? -1 : uWat.toInt()));
    ZaehlerFelder();
    WarnFarben();
}

void TaskTab::zeigeEinheit(const QString &unit)
{
    // An item without a unit of its own falls back to hours.
    for (QLabel *label : LbEinheit)
        label->setText(unit.isEmpty() ? QStringLiteral("Std.") : unit);
}

void TaskTab::ZaehlerFelder()
{
    const QString text = m_db.value("select z.Zei_Bezeichnung from AgrDaten a join ZeiDaten z on z.Zei_Id = a.Agr_ZEinheit "
                                    "where a.Agr_Id = ?",
                                    {m_agrId})
                             .toString();
    zeigeEinheit(text);
    // The reading comes through a callback; while none is set the field stays empty.
    EdAktZaehler->setText(aktuellerZaehler ? aktuellerZaehler() : QString());
    const QVariant last = m_wat.IBQWat.value("Wat_LWartDatum");
    // A last date of 1 March read on 11 March gives 10; a date in the future gives a negative
    // number.
    EdTageSeit->setText(last.isNull() ? QString() : QString::number(last.toDateTime().date().daysTo(Clock::today())));
}

// Judges the stored values and not the typed text, so a new entry must be in the dataset before
// this runs.
void TaskTab::WarnFarben()
{
    const CachedDataset &wat = m_wat.IBQWat;
    const QColor red(255, 0, 0), grey(128, 128, 128);
    auto paint = [&](QLineEdit *edit, QLabel *unit, bool tooLong) {
        QPalette p = edit->palette();
        // The normal colour comes from the tab's palette. The edit's own may still hold the red of
        // the task shown before.
        p.setColor(QPalette::Text, tooLong ? red : palette().color(QPalette::WindowText));
        edit->setPalette(p);
        if (unit)
            unit->setStyleSheet(QStringLiteral("color: %1").arg((tooLong ? red : grey).name()));
    };
    // Index 3 is the unit beside the counter's warning field, in the row order of
    // buildIntervalle(). The time side passes no label, so only its field changes colour.
    paint(EdVwzStd, LbEinheit.value(3), warningTooLong(wat.value("Wat_VwzStd"), wat.value("Wat_IntvStd")));
    paint(EdVwzZeit, nullptr, warningTooLong(wat.value("Wat_VwzZeit"), wat.value("Wat_IntvZeit")));
}

// The material cost is taken from the list in ArtLstFrm2, so that list must belong to the current
// task before this is called.
void TaskTab::PlanKosten()
{
    if (!taskCurrent()) {
        EdMaterial->clear();
        EdSumme->clear();
        return;
    }
    const CachedDataset &wat = m_wat.IBQWat;
    const double material = ArtLstFrm2->GesamtPreis();
    QVariant ansatz;
    // Without an hourly rate chosen `ansatz` stays invalid and counts as 0, so the internal hours
    // add nothing to the sum.
    if (const QVariant stsId = wat.value("Wat_StsId"); !stsId.isNull())
        ansatz = m_db.value("select Sts_Ansatz from StsDaten where Sts_Id = ?", {stsId});
    const double summe = planKosten(material, wat.value("Wat_IntStd"), ansatz, wat.value("Wat_ExtKosten"));
    // A null symbol makes QLocale use its own currency symbol; the 2 fixes the decimals.
    EdMaterial->setText(QLocale().toCurrencyString(material, QString(), 2));
    EdSumme->setText(QLocale().toCurrencyString(summe, QString(), 2));
}

// The way field handlers put a value into the dataset. It does nothing while the program fills
// fields, without a current task or without write permission, so callers need not test for these
// first.
void TaskTab::setTaskValue(const QString &column, const QVariant &value)
{
    if (m_loading || !taskCurrent() || !m_rw)
        return;
    // Setting a value puts the dataset into edit, so an equal one is skipped: otherwise visiting a
    // field would leave a change to save.
    if (m_wat.IBQWat.value(column) != value)
        m_wat.IBQWat.setValue(column, value);
}

// Stores completed due values and redraws page and grid row from the dataset. The redraw would
// overwrite a number that was just refused, so its text is kept aside and put back.
void TaskTab::writeDue(const TaskDue &due)
{
    if (!taskCurrent() || !m_rw)
        return;
    due.writeTo(m_wat.IBQWat);
    // The field holding a number it refused keeps it, selected, for the user to correct.
    QLineEdit *abgelehnt = nullptr;
    // Only the field with the focus can be the one being corrected; refused text elsewhere gives
    // way to the stored value.
    for (QLineEdit *e : {EdIntvStd, EdLWartStd, EdNWartStd, EdVwzStd, EdIntvZeit, EdVwzZeit, EdUbwTage})
        if (e->hasFocus() && NumberInput::of(e)->read().refused())
            abgelehnt = e;
    // Read before IntervallAnzeigen(), which replaces the text.
    const QString abgelehntText = abgelehnt ? abgelehnt->text() : QString();
    m_loading = true;
    IntervallAnzeigen();
    m_loading = false;
    if (abgelehnt) {
        abgelehnt->setText(abgelehntText);
        abgelehnt->selectAll();
    }
    WartungZeileAktualisieren();
}

void TaskTab::IntervallTypGeklickt()
{
    if (!taskCurrent() || !m_rw)
        return;
    const int typ = intvTypOf(CBStd->isChecked(), CBZeit->isChecked());
    // A null type converts to 0 and would look equal to two unticked boxes; the second test makes
    // sure that 0 is stored in this case as well.
    if (m_wat.IBQWat.value("Wat_IntvTyp").toInt() != typ || m_wat.IBQWat.value("Wat_IntvTyp").isNull())
        setTaskValue("Wat_IntvTyp", typ);
    TaskDue due = TaskDue::of(m_wat.IBQWat);
    // Ticking time monitoring starts an empty last date at the item's commissioning date, while
    // ZeitFeldVerlassen() uses today.
    due.complete(typ, TaskEditing(m_db).letzteWartungVorgabe(m_agrId, Clock::today()));
    writeDue(due);
}

// Runs after input in any of the four counter fields. The next reading is derived again each time,
// so a number typed into EdNWartStd gives way to interval + last reading.
void TaskTab::ZaehlerFeldVerlassen()
{
    if (!taskCurrent() || !m_rw)
        return;
    TaskDue due = TaskDue::of(m_wat.IBQWat);
    due.completeCounter();
    writeDue(due);
}

// Serves the time fields and the maximum days. The next date is worked out again from interval and
// last date, and an empty last date becomes today.
void TaskTab::ZeitFeldVerlassen()
{
    if (!taskCurrent() || !m_rw)
        return;
    TaskDue due = TaskDue::of(m_wat.IBQWat);
    due.completeTime(Clock::today());
    writeDue(due);
}

void TaskTab::UbwGeklickt()
{
    setTaskValue("WAT_UBWMAX", CBUbw->isChecked() ? "1" : "0");
    // A default is set only where no days are stored, and unticking leaves them alone: ticking
    // again brings back the user's number.
    if (CBUbw->isChecked() && m_wat.IBQWat.value("WAT_UBWTAGE").toString().isEmpty()) {
        setTaskValue("WAT_UBWTAGE", QString::number(TageAusfuehrung));
        // setTaskValue() changes the dataset but not the field, so the text is set here too.
        EdUbwTage->setText(QString::number(TageAusfuehrung));
    }
}

// Reloads the tasks and keeps the current one selected. While the dataset, the material or the
// instructions hold unsaved changes, reloading would lose them, so just the grid row is refreshed.
void TaskTab::WartungenNeuLaden()
{
    if (m_agrId <= 0)
        return;
    if (m_wat.IBQWat.state() != CachedDataset::State::Browse || ArtLstFrm2->Modify || EdiWaaFrm1->WaaModi) {
        WartungZeileAktualisieren();
        return;
    }
    WartungenLaden(m_aktWatId);
    // Read back from the grid, because the task may no longer exist and the first row was selected
    // in its place.
    m_aktWatId = selectedWatId();
    WartungAnzeigen(m_aktWatId);
}

// Shows the dataset's values in the current grid row before they are saved. The cells must be
// built as in WartungenLaden(), with dates only for time-monitored tasks.
void TaskTab::WartungZeileAktualisieren()
{
    const int row = SgWat->currentRow();
    if (!taskCurrent() || row < 0)
        return;
    const CachedDataset &wat = m_wat.IBQWat;
    const int typ = wat.value("Wat_IntvTyp").toInt();
    const bool zeit = timeMonitored(typ);
    SgWat->updateRow(row, GridRow{wat.value("Wat_Nummer").toString(), counterMonitored(typ) ? "x" : "", zeit ? "x" : "",
                                  zeit ? dateText(wat.value("Wat_LWartDatum")) : QString(),
                                  zeit ? dateText(wat.value("Wat_NWartDatum")) : QString(),
                                  " " + wat.value("Wat_Bezeichnung").toString(), m_aktWatId});
}

// Loads a page's data when it is opened, since WartungAnzeigen() loads just what the open page
// needs. A frame with unsaved changes is not loaded again, as that would drop them.
void TaskTab::pageShown(int page)
{
    if (!taskCurrent())
        return;
    switch (page) {
    case PageAllgemein:
        if (!ArtLstFrm2->Modify)
            ArtLstFrm2->LadeDaten(m_aktWatId);
        // Comes after loading, because the total is taken from the loaded list.
        PlanKosten();
        break;
    case PageMaterial:
        if (!ArtLstFrm2->Modify)
            ArtLstFrm2->LadeDaten(m_aktWatId);
        break;
    case PageAnweisungen:
        if (!EdiWaaFrm1->WaaModi)
            EdiWaaFrm1->LadeDaten(m_aktWatId);
        break;
    case PageIntervalle:
        m_loading = true;
        IntervallAnzeigen();
        m_loading = false;
        break;
    default:
        break;
    }
}

void TaskTab::PopupAnpassen()
{
    // Commands on a task need a selected one, inserting needs just an item, and changing the order
    // makes sense from two tasks on.
    const bool task = m_rw && selectedWatId() > 0;
    WatIns->setEnabled(m_rw && m_agrId > 0);
    WatDel->setEnabled(task);
    MnuWartManuell->setEnabled(task);
    PMReihenfolge->setEnabled(m_rw && SgWat->rowCount() >= 2);
    MnuKopWartungsvorlagen->setEnabled(task);
    WatInsVorlage->setEnabled(m_rw && m_agrId > 0);
}

void TaskTab::WatInsClick()
{
    // Pending edits are saved first, because the new task reloads the dataset. If saving returns
    // false the command ends; without a callback it simply goes on.
    if (!m_rw || (speichern && !speichern(true)))
        return;
    TWatDatDlg dialog(this);
    place(&dialog, 0.25);
    if (dialog.exec() != QDialog::Accepted)
        return;
    neueWartung([&] { return TaskEditing(m_db).insert(m_agrId, dialog.Edit1->text()); });
}

// Runs the given insert, reports an error to the user and shows the new task. An id of 0, as
// insertFromTemplate() returns for a missing template, leaves the list as it was.
void TaskTab::neueWartung(const std::function<int()> &anlegen)
{
    int watId = 0;
    if (!reportedWrite(this, [&] { watId = anlegen(); }) || watId <= 0)
        return;
    // Set before loading, so that the new row is the one selected and shown.
    m_aktWatId = watId;
    WartungenLaden(m_aktWatId);
    WartungAnzeigen(m_aktWatId);
}


void TaskTab::WatDelClick()
{
    const int watId = selectedWatId();
    if (!m_rw || watId <= 0)
        return;
    const QString name = SgWat->text(SgWat->currentRow(), ColBezeichnung).mid(1);
    if (TDM1::MessageDlgPro(MessArtText(102, name), MsgType::Warning, MsgButton::Yes | MsgButton::No, this) != MsgButton::Yes)
        return;
    // The row to select next is chosen while the deleted one is still in the grid: the one above,
    // or for the first row the one below. With a single task it stays -1, and the list ends up
    // empty.
    const int row = SgWat->currentRow();
    int next = -1;
    if (row == 0 && SgWat->rowCount() > 1)
        next = SgWat->value(1, ColId).toInt();
    else if (row > 0)
        next = SgWat->value(row - 1, ColId).toInt();
    // Pending edits of the task are dropped before it is deleted, so that the dataset does not try
    // to save a row that is gone.
    m_wat.IBQWat.cancel();
    if (!reportedWrite(this, [&] { TaskEditing(m_db).remove(watId); }))
        return;
    // Cleared only once the delete has succeeded; the frames' unsaved entries belonged to the
    // deleted task.
    ArtLstFrm2->Modify = false;
    EdiWaaFrm1->WaaModi = false;
    WartungenLaden(next);
    m_aktWatId = selectedWatId();
    WartungAnzeigen(m_aktWatId);
}

// Unlike the menu commands this writes nothing to the database: the new name goes into the dataset
// and is saved with the other edits. An unchanged name is ignored.
void TaskTab::WatRenameClick()
{
    const int row = SgWat->currentRow();
    if (!m_rw || row < 0 || selectedWatId() <= 0)
        return;
    TWatDatDlg dialog(this);
    const QString old = SgWat->text(row, ColBezeichnung).mid(1);
    dialog.Edit1->setText(old);
    place(&dialog, 0.25);
    // Tested again after the dialog, so that the name goes into the record of the selected row and
    // no other.
    if (dialog.exec() != QDialog::Accepted || dialog.Edit1->text() == old || !taskCurrent()
        || m_wat.IBQWat.value("Wat_Id").toInt() != selectedWatId())
        return;
    m_wat.IBQWat.setValue("Wat_Bezeichnung", dialog.Edit1->text());
    // The grid has no link to the dataset, so its cell is set by hand, with the leading blank.
    SgWat->setValue(row, ColBezeichnung, " " + dialog.Edit1->text());
}

void TaskTab::MnuWartManuellClick()
{
    // The id is tested after saving, so the order is created for the task that is current then,
    // with its edits stored.
    if (!m_rw || (speichern && !speichern(true)) || m_aktWatId <= 0)
        return;
    m_wat.CreateWartung(m_aktWatId, true, true, true);
    if (lebenslaufNeu)
        lebenslaufNeu();
}

void TaskTab::PMReihenfolgeClick()
{
    if (!m_rw || (speichern && !speichern(true)))
        return;
    TWatReiDlg dialog(m_db, this);
    dialog.SelAgr = QString::number(m_agrId);
    place(&dialog, 0.25);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The grid sorts by number, so loading it again shows the new order; the current task stays
    // selected wherever it moved.
    WartungenLaden(m_aktWatId);
    WartungAnzeigen(m_aktWatId);
}

// Copies the selected task to the templates. If templates of the same item type already carry its
// name, the user first picks one to overwrite; cancelling there ends the command without a copy.
void TaskTab::MnuKopWartungsvorlagenClick()
{
    const int watId = selectedWatId();
    if (!m_rw || watId <= 0 || (speichern && !speichern(true)))
        return;
    // A missing type becomes 0, which templatesNamed() and copyToTemplate() both take as no type.
    const int atpId = m_db.value("select Agr_AtpId from AgrDaten where Agr_Id = ?", {m_agrId}).toInt();
    const QString name = SgWat->text(SgWat->currentRow(), ColBezeichnung).mid(1);
    TaskEditing editing(m_db);
    // 0 means that nothing is overwritten and a new template is added.
    int overwrite = 0;
    if (const QList<int> same = editing.templatesNamed(name, atpId); !same.isEmpty()) {
        TWavAusDlg dialog(m_db, this);
        dialog.AnzTyp = 1;
        dialog.LB0 = same;
        dialog.setWindowTitle(QStringLiteral("Bestehende Vorlage überschreiben?"));
        place(&dialog, 0.25);
        if (dialog.exec() != QDialog::Accepted)
            return;
        overwrite = dialog.AktId;
    }
    int satId = 0;
    // An id of 0 comes back when the task or the template to overwrite has disappeared; the
    // success message is then left out.
    if (!reportedWrite(this, [&] { satId = editing.copyToTemplate(watId, atpId, overwrite); }) || satId == 0)
        return;
    TDM1::MessageDlgPro(MessArtText(63), MsgType::Information, MsgButton::Ok, this);
}

void TaskTab::WatInsVorlageClick()
{
    if (!m_rw || m_agrId <= 0 || (speichern && !speichern(true)))
        return;
    const QVariant atp = m_db.value("select Agr_AtpId from AgrDaten where Agr_Id = ?", {m_agrId});
    TWavAusDlg dialog(m_db, this);
    dialog.AnzTyp = 0;
    // An item without a type is passed to the dialog as -1, not as the 0 used when copying to the
    // templates.
    dialog.AktAtpId = atp.isNull() || !atp.isValid() ? -1 : atp.toInt();
    dialog.setWindowTitle(QStringLiteral("Wartungsvorlage übernehmen"));
    place(&dialog, 0.25);
    // Accepting the dialog without a template chosen counts as cancelling.
    if (dialog.exec() != QDialog::Accepted || dialog.AktId <= 0)
        return;
    neueWartung([&] { return TaskEditing(m_db).insertFromTemplate(m_agrId, dialog.AktId, Clock::today()); });
}

void TaskTab::BtnUWartungClick()
{
    if (!taskCurrent() || !m_rw)
        return;
    TWatUbgDlg dialog(m_db, window());
    dialog.AgrId = QString::number(m_agrId);
    dialog.AktWatId = m_aktWatId;
    dialog.UWatId = m_wat.IBQWat.value("Wat_UWatId").toInt();
    fitSize(&dialog);
    const int x = MdiLinks + (treeWidth ? treeWidth() : 0) + 3;
    // If the dialog fits to the right of the tree it is centred there, otherwise it ends 10 before
    // MdiRechts. With x = 203 and MdiRechts 1200, a width of 400 gives 203 + 298 = 501 and a width
    // of 1000 gives 190. Dividing the free height by 1.4 puts about 71 % of it above.
    dialog.move(dialog.width() < MdiRechts - x ? x + (MdiRechts - x - dialog.width()) / 2 : MdiRechts - dialog.width() - 10,
                int((MdiUnten - MdiOben - dialog.height()) / 1.4 + MdiOben));
    if (dialog.exec() != QDialog::Accepted)
        return;
    setTaskValue("Wat_UWatId", SuperiorTask::storedValue(dialog.UWatId));
    m_loading = true;
    IntervallAnzeigen();
    m_loading = false;
    // IntervallAnzeigen() leaves these two labels alone, so they are matched to the new choice
    // here, by the same rule as in WartungAnzeigen().
    const QString label = dialog.UWatId < 1 ? QStringLiteral("Vorwarnzeit:") : QStringLiteral("Max. Abweichung:");
    LbVwzStd->setText(label);
    LbVwzZeit->setText(label);
    setFocus();
}

void TaskTab::BtnLieferantClick()
{
    if (!taskCurrent() || !m_rw)
        return;
    const TKonAusDlg::Auswahl wahl = TKonAusDlg::Auswaehlen(m_wat.IBQWat.value("Wat_KonId").toInt(), this);
    // Closing the dialog without a choice keeps the company assigned so far.
    if (wahl.ModalResult != TKonAusDlg::Gewaehlt)
        return;
    setTaskValue("Wat_KonId", wahl.KonId);
    // Redraws from the dataset, which looks up the name for the new id.
    showTaskValues();
    setFocus();
}
