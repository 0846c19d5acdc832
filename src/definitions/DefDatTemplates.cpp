/*
 * Builds the templates page and handles its reading, editing, saving and deleting. The grid is
 * filled by SQL through m_db, while the fields below it work on the cached dataset DBWat->IBQSat,
 * where edits stay pending until templateWrite posts or cancels them. AktSatId ties the two
 * together: a field edit first locates that id in the dataset, so pending edits must be settled
 * before AktSatId moves on. LadeVorlagen fills the grid and sets AktSatId, and ZeigeVorlage must
 * follow it to fill the fields. While m_loading is set, row changes and field edits are taken as
 * coming from code and are not acted on.
 */
#include "DefDatDialog.h"

#include "CachedDataset.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "DefDrucken.h"
#include "DmDefDb.h"
#include "DmMabDb.h"
#include "DmWatDb.h"
#include "FmBldDialog.h"
#include "IcoAusDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MessageCatalog.h"
#include "MessDefText.h"
#include "NumberInput.h"
#include "OwnColumnWidths.h"
#include "PrinterDefDialog.h"
#include "EdiWaaFrame.h"
#include "ReadOnlyMode.h"
#include "SatDatDialog.h"
#include "SaveDialog.h"
#include "ShellModules.h"
#include "TedCopDialog.h"
#include "TemplateRules.h"
#include "TreeWindowParts.h"
#include "TypeLines.h"
#include "TypeOperations.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "WinColor.h"
#include "WorkArea.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor TemplateBandColour = fromWinColor(16117735);

QVariant intOrNull(const QString &text)
{
    const std::optional<double> v = ValueRanges::lese(text);
    return v && *v == std::trunc(*v) && std::abs(*v) <= ValueRanges::ZaehlerMax ? QVariant(qint64(*v)) : QVariant();
}

// Null is tested first because a null variant that still carries a number type would turn into "0"
// in toString, and an unset interval would look like a real zero.
QString shown(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// ---- templates page ------------------------------------------------------------------------

void TDefDatDlg::templateColumnWidths()
{
    // The four fixed columns take 330 pixels. A viewport of 800 leaves 470 for the name; one of
    // 350 would leave 20, which is raised to 40.
    const QList<int> fixed{40, 190, 50, 50};
    int rest = SgWat->viewport()->width();
    for (int c = 0; c < fixed.size(); ++c) {
        SgWat->setColumnWidth(c, fixed[c]);
        rest -= fixed[c];
    }
    SgWat->setColumnWidth(4, std::max(40, rest));
}

QWidget *TDefDatDlg::createTemplatePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    SgWat = new ListGrid(page);
    SgWat->setObjectName(QStringLiteral("SgWat"));
    // The order must match TemplateColumn, as rows are filled and read by those indexes. The last
    // column, without caption and with width 0, carries the Sat_Id that links a row to the
    // dataset.
    SgWat->setColumns({{"Icon", 40, {}, CellKind::Image, SortStyle::None, Qt::AlignCenter},
                       {" Für Aggregatetyp", 190},
                       {"BStd.", 50, {}, CellKind::Text, SortStyle::None, Qt::AlignCenter},
                       {"Zeit", 50, {}, CellKind::Text, SortStyle::None, Qt::AlignCenter},
                       {.caption = QStringLiteral(" Bezeichnung"), .width = 300},
                       {{}, 0, {}, CellKind::Text, SortStyle::None, Qt::AlignLeft, -1, true}});
    // Without FmBldDlg the grid gets no image list; the page still works.
    if (FmBldDlg)
        SgWat->setImages(FmBldDlg->IlAtpTree.images);
    InitGrid(SgWat);
    // The columns keep their widths, whatever their texts.
    fitColumnsOnResize(SgWat, [this] { templateColumnWidths(); });
    SgWat->setBanding(true);
    SgWat->setBandColor(TemplateBandColour);
    SgWat->setSelectionMode(QAbstractItemView::SingleSelection);
    SgWat->setContextMenuPolicy(Qt::CustomContextMenu);
    PmWat = new QMenu(this);
    ReadOnlyMode::writes(PmWat->addAction(QStringLiteral("Standardwartung einfügen"), this, &TDefDatDlg::NeueVorlage));
    ReadOnlyMode::writes(PmWat->addAction(QStringLiteral("Standarwartung löschen"), this, &TDefDatDlg::VorlageLoeschen));
    // The right to edit is read each time the menu opens, not once when it is built.
    connect(SgWat, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        for (QAction *a : PmWat->actions())
            a->setEnabled(canEdit());
        PmWat->popup(SgWat->viewport()->mapToGlobal(at));
    });
    // Filling the grid also moves the current row. m_loading keeps that from running
    // VorlageWaehlen, which would save and switch templates in the middle of a reload.
    connect(SgWat->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_loading && current.isValid())
                    VorlageWaehlen(current.row());
            });
    connect(SgWat, &QAbstractItemView::doubleClicked, this, &TDefDatDlg::VorlageBearbeiten);
    layout->addWidget(SgWat, 1);

    PCWart = new QTabWidget(page);
    auto *allgemein = new QWidget(PCWart);
    auto *grid = new QGridLayout(allgemein);
    CBHrk = new QComboBox(allgemein);
    CBWpr = new QComboBox(allgemein);
    CBSts = new QComboBox(allgemein);
    grid->addWidget(new QLabel(QStringLiteral("Wartungsherkunft :")), 0, 0);
    grid->addWidget(CBHrk, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Wartungspriorität :")), 1, 0);
    grid->addWidget(CBWpr, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Stundensatz :")), 2, 0);
    grid->addWidget(CBSts, 2, 1, 1, 3);
    CBStd = new QCheckBox(QStringLiteral("Betriebstundenüberwachung"), allgemein);
    CBZeit = new QCheckBox(QStringLiteral("Absolutzeitüberwachung"), allgemein);
    // The range of the column is dereferenced without a test, so a column passed here must be
    // known to ValueRanges. textEdited fires for typing but not for setText, so filling the fields
    // does not write back.
    const auto numberField = [&](const QString &column) {
        auto *e = new QLineEdit(allgemein);
        NumberInput::attach(e, *ValueRanges::ofColumn(column));
        connect(e, &QLineEdit::textEdited, this, [this, column](const QString &text) { templateFieldEdited(column, text); });
        return e;
    };
    EdIntvStd = numberField("Sat_IntvStd");
    EdVWZStd = numberField("Sat_VWZStd");
    EdIntvZeit = numberField("Sat_IntvZeit");
    EdVWZZeit = numberField("Sat_VWZZeit");
    EdVWZZeit->setAlignment(Qt::AlignRight);
    grid->addWidget(CBStd, 3, 0, 1, 2);
    grid->addWidget(CBZeit, 3, 2, 1, 2);
    // Each line spans two grid columns: hours stand in columns 0 and 1, days in 2 and 3, each
    // under its own check box.
    const auto row = [&](int r, int col, const QString &label, QLineEdit *edit, const QString &unit) {
        auto *box = new QHBoxLayout;
        box->addWidget(new QLabel(label));
        box->addWidget(edit);
        box->addWidget(new QLabel(unit));
        grid->addLayout(box, r, col, 1, 2);
    };
    row(4, 0, QStringLiteral("Interval :"), EdIntvStd, QStringLiteral("Stunden"));
    row(5, 0, QStringLiteral("Vorwarnzeit:"), EdVWZStd, QStringLiteral("Stunden"));
    row(4, 2, QStringLiteral("Interval :"), EdIntvZeit, QStringLiteral("Tage"));
    row(5, 2, QStringLiteral("Vorwarnzeit:"), EdVWZZeit, QStringLiteral("Tage"));
    grid->setRowStretch(6, 1);
    // clicked is used, not toggled, because setChecked in fillTemplateFields would otherwise start
    // the handler.
    connect(CBStd, &QCheckBox::clicked, this, &TDefDatDlg::IntervallClick);
    connect(CBZeit, &QCheckBox::clicked, this, &TDefDatDlg::IntervallClick);
    // The item data is the key of the lookup row, put there by fillTemplateFields. activated fires
    // on a choice by the user only, and the choice stays pending in the dataset.
    const auto lookup = [this](QComboBox *box, const QString &column) {
        connect(box, &QComboBox::activated, this, [this, box, column] {
            if (!m_loading && DBWat->IBQSat.locate("Sat_Id", AktSatId))
                DBWat->IBQSat.setValue(column, box->currentData());
        });
    };
    lookup(CBHrk, "Sat_HrkId");
    lookup(CBWpr, "Sat_WprId");
    lookup(CBSts, "Sat_StsId");
    PCWart->addTab(allgemein, QStringLiteral("Allgemein"));
    EdiWaaFrm1 = new TEdiWaaFrm(PCWart);
    EdiWaaFrm1->Init(QStringLiteral("SAA"), !canEdit(), false);
    PCWart->addTab(EdiWaaFrm1, QStringLiteral("Anweisungen"));
    // The instructions belong to a template, so the tab stays closed until ZeigeVorlage has found
    // one.
    PCWart->setTabEnabled(1, false);
    connect(PCWart, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            showInstructions();
    });
    layout->addWidget(PCWart);
    return page;
}


// Rebuilds the grid and makes SatId the current template. A negative or unknown id falls back to
// the first row, and an empty list sets AktSatId to -1. The fields below are left as they are.
void TDefDatDlg::LadeVorlagen(int SatId)
{
    m_loading = true;
    QList<GridRow> rows;
    // The outer join keeps templates without an aggregate type; they appear with an empty type and
    // no icon.
    for (const DbRow &r : m_db.rows("select Sat_Id, Sat_Bezeichnung, Sat_IntvTyp, Atp_Bezeichnung, Atp_Icon "
                                    "from SatDaten left outer join AtpDaten on Sat_AtpId = Atp_Id "
                                    "order by Atp_Bezeichnung, Sat_Bezeichnung")) {
        // Kind 1 is the hours interval, 2 the calendar interval and 3 both, so a 3 puts an x in
        // both columns and a null or 0 in neither.
        const int kind = r.value("Sat_IntvTyp").toInt();
        rows << GridRow{r.value("Atp_Icon").isNull() ? QVariant() : QVariant(typeImage(r.value("Atp_Icon"))),
                        " " + shown(r.value("Atp_Bezeichnung")),
                        kind == 1 || kind == 3 ? QStringLiteral("x") : QString(),
                        kind == 2 || kind == 3 ? QStringLiteral("x") : QString(),
                        " " + shown(r.value("Sat_Bezeichnung")),
                        r.value("Sat_Id").toInt()};
    }
    SgWat->setRows(rows);
    SgWat->sortBy({{ColTyp, Qt::AscendingOrder}, {ColBezeichnung, Qt::AscendingOrder}});
    if (rows.isEmpty()) {
        AktSatId = -1;
    } else {
        // The row is looked up after the sort, since sorting can move it.
        int row = SatId < 0 ? -1 : SgWat->findRow(ColSatId, SatId);
        if (row < 0)
            row = 0;
        SgWat->setCurrentRow(row);
        AktSatId = SgWat->value(row, ColSatId).toInt();
    }
    // The reload may have changed the current template, so the instructions are fetched again when
    // next needed.
    m_instructionsLoaded = false;
    m_loading = false;
}

// Shows the template in the fields below the grid. An id that is not positive or not found empties
// and disables them, which is the state for an empty list.
void TDefDatDlg::ZeigeVorlage(int SatId)
{
    CachedDataset &sat = DBWat->IBQSat;
    // The refresh is left out while edits are pending, so that they are not disturbed.
    if (!sat.hasPendingChanges())
        sat.refresh();
    m_loading = true;
    const bool found = SatId > 0 && sat.locate("Sat_Id", SatId);
    PCWart->widget(0)->setEnabled(found);
    PCWart->setTabEnabled(1, found);
    if (!found) {
        CBStd->setChecked(false);
        CBZeit->setChecked(false);
        for (QLineEdit *e : {EdIntvStd, EdVWZStd, EdIntvZeit, EdVWZZeit})
            e->clear();
        for (QComboBox *c : {CBHrk, CBWpr, CBSts})
            c->setCurrentIndex(-1);
        // The instructions tab has just been disabled, so the general tab is brought to the front.
        PCWart->setCurrentIndex(0);
    } else {
        fillTemplateFields();
    }
    m_loading = false;
    // With the instructions tab already open, currentChanged does not fire on a change of
    // template, so the load has to happen here. Otherwise showInstructions loads them when the tab
    // is opened.
    if (found && PCWart->currentIndex() == 1) {
        EdiWaaFrm1->LadeDaten(SatId);
        m_instructionsLoaded = true;
    }
}

void TDefDatDlg::showInstructions()
{
    // Both tests are needed: the flag is dropped when the list is reloaded, while a plain change
    // of row leaves it set and shows only in the differing owner id.
    if (!m_instructionsLoaded || EdiWaaFrm1->ownerId() != AktSatId) {
        EdiWaaFrm1->LadeDaten(AktSatId);
        m_instructionsLoaded = true;
    }
}

// Reads the dataset's current row, so the caller must have located the template first. Callers
// also hold m_loading while it runs.
void TDefDatDlg::fillTemplateFields()
{
    CachedDataset &sat = DBWat->IBQSat;
    const int kind = sat.value("Sat_IntvTyp").toInt();
    CBStd->setChecked(kind == 1 || kind == 3);
    CBZeit->setChecked(kind == 2 || kind == 3);
    EdIntvStd->setText(shown(sat.value("Sat_IntvStd")));
    EdVWZStd->setText(shown(sat.value("Sat_VWZStd")));
    EdIntvZeit->setText(shown(sat.value("Sat_IntvZeit")));
    EdVWZZeit->setText(shown(sat.value("Sat_VWZZeit")));
    // Rebuilds the box from the lookup dataset, with the key as item data. An empty display
    // function means the text column is used as it is. A null key, or one no longer in the list,
    // leaves the box without a selection.
    const auto fill = [](QComboBox *box, const CachedDataset &ds, const QString &key, const QString &text,
                         const QVariant &current, const std::function<QString(int)> &display) {
        box->clear();
        for (int r = 0; r < ds.rowCount(); ++r)
            box->addItem(display ? display(r) : ds.value(r, text).toString(), ds.value(r, key));
        box->setCurrentIndex(current.isNull() ? -1 : box->findData(current));
    };
    fill(CBHrk, DBDef->IBQHrk, "Hrk_Id", "Hrk_Bezeichnung", sat.value("Sat_HrkId"), {});
    fill(CBWpr, DBWat->IBQWpr, "Wpr_Id", "Wpr_Bezeichnung", sat.value("Sat_WprId"), {});
    fill(CBSts, DBMab->IBQASts, "Sts_Id", "Sts_Name", sat.value("Sat_StsId"),
         [](int r) { return DBMab->IBQASts.display(r); });
}

// Runs at each keystroke: typing 120 sets 1, then 12, then 120, all in the same pending row.
// Clearing the field sets null.
void TDefDatDlg::templateFieldEdited(const QString &column, const QString &text)
{
    if (!m_loading && AktSatId > 0 && DBWat->IBQSat.locate("Sat_Id", AktSatId))
        DBWat->IBQSat.setValue(column, intOrNull(text));
}

// Copies the pending values into the grid row without a reload. It does not locate, so the dataset
// must already stand on AktSatId, as it does after IntervallClick. The space before the name
// matches LadeVorlagen.
void TDefDatDlg::ZeigeVorlageZeile()
{
    const int row = SgWat->currentRow();
    if (AktSatId <= 0 || row < 0)
        return;
    const int kind = DBWat->IBQSat.value("Sat_IntvTyp").toInt();
    SgWat->setValue(row, ColStd, kind == 1 || kind == 3 ? QStringLiteral("x") : QString());
    SgWat->setValue(row, ColZeit, kind == 2 || kind == 3 ? QStringLiteral("x") : QString());
    SgWat->setValue(row, ColBezeichnung, " " + DBWat->IBQSat.value("Sat_Bezeichnung").toString());
}

void TDefDatDlg::IntervallClick()
{
    if (!canEdit() || AktSatId <= 0 || !DBWat->IBQSat.locate("Sat_Id", AktSatId))
        return;
    // A true result means the fields are filled again from the dataset, so that they show what the
    // rule left there.
    if (TemplateRules::applyIntervalKind(DBWat->IBQSat, CBStd->isChecked(), CBZeit->isChecked())) {
        m_loading = true;
        fillTemplateFields();
        m_loading = false;
    }
    ZeigeVorlageZeile();
}

// Settles the pending edits of both tabs together, with one question at most. Answering No
// discards them and still returns true, so the caller can go on.
bool TDefDatDlg::templateWrite(bool ask_)
{
    CachedDataset &sat = DBWat->IBQSat;
    if (!sat.hasPendingChanges() && !EdiWaaFrm1->WaaModi)
        return true;
    // The order of the tests matters: the question appears only when automatic saving is off and
    // the caller wants to ask.
    const bool yes = AutoSichern || !ask_
                     || ask(MessAlgText(10), MsgType::Confirmation, MsgButton::Yes | MsgButton::No) == MsgButton::Yes;
    // Every edit of the page goes to the template AktSatId.
    if (sat.hasPendingChanges() && sat.locate("Sat_Id", AktSatId)) {
        if (yes)
            sat.post();
        else
            sat.cancel();
    }
    // The instructions are saved under the frame's own owner id, not AktSatId. After a No they are
    // loaded again, so that the frame drops the rejected text.
    if (yes && EdiWaaFrm1->WaaModi)
        EdiWaaFrm1->Speichern(EdiWaaFrm1->ownerId());
    else if (EdiWaaFrm1->WaaModi && EdiWaaFrm1->ownerId() > 0)
        EdiWaaFrm1->LadeDaten(EdiWaaFrm1->ownerId());
    EdiWaaFrm1->WaaModi = false;
    return true;
}

void TDefDatDlg::VorlageWaehlen(int row)
{
    // Row changes made before the window is first shown are not choices of the user.
    if (m_firstActivation && !isVisible())
        return;
    const int newId = SgWat->value(row, ColSatId).isNull() ? -1 : SgWat->value(row, ColSatId).toInt();
    // Choosing the current template again neither saves nor asks.
    if (newId == AktSatId)
        return;
    // Must come before AktSatId changes, since templateWrite finds the edited row by that id;
    // afterwards it would look up the new template.
    if (AktSatId > 0)
        DatenSichern(true);
    if (newId > 0) {
        AktSatId = newId;
        ZeigeVorlage(AktSatId);
    }
}

void TDefDatDlg::NeueVorlage()
{
    if (!canEdit())
        return;
    // Settles the edits of the current template before the dataset gets a new row and AktSatId
    // moves to it.
    DatenSichern(true);
    TSatDatDlg dlg(m_db, this);
    dlg.AtpId = -1;
    dlg.adjustSize();
    // Centres the dialog in the area right of the tree and puts a quarter of the free height above
    // it. With an area from 0 to 1000, a tree of 200 and a dialog of 400, x is 200 + (1000 - 400 -
    // 200) / 2 = 400.
    dlg.move(MdiLinks + m_treePanel->width() + (MdiRechts - MdiLinks - dlg.width() - m_treePanel->width()) / 2,
             MdiOben + (MdiUnten - MdiOben - dlg.height()) / 4);
    if (dlg.exec() != QDialog::Accepted)
        return;
    CachedDataset &sat = DBWat->IBQSat;
    if (!sat.insert())
        return;
    // An AtpId of -1 stands for no type, and the column is then left unset.
    if (dlg.AtpId > 0)
        sat.setValue("Sat_AtpId", dlg.AtpId);
    sat.setValue("Sat_Bezeichnung", dlg.title());
    // A row that cannot be posted is cancelled, so it does not stay pending in the dataset.
    if (!sat.post()) {
        sat.cancel();
        return;
    }
    // The new id is read while the dataset still stands on the inserted row; LadeVorlagen then
    // uses it to select that row.
    AktSatId = sat.value("Sat_Id").toInt();
    LadeVorlagen(AktSatId);
    ZeigeVorlage(AktSatId);
}

// Changes title and type in the dataset only; they stay pending until the next save point. The
// grid row is updated by hand, because a reload through SQL would not show unposted values.
void TDefDatDlg::VorlageBearbeiten()
{
    const int row = SgWat->currentRow();
    CachedDataset &sat = DBWat->IBQSat;
    if (!canEdit() || row < 0 || AktSatId <= 0 || !sat.locate("Sat_Id", AktSatId))
        return;
    TSatDatDlg dlg(m_db, this);
    // Drops the leading space that the grid puts before the name.
    dlg.setTitle(SgWat->text(row, ColBezeichnung).mid(1));
    dlg.AtpId = sat.value("Sat_AtpId").isNull() ? -1 : sat.value("Sat_AtpId").toInt();
    const int before = dlg.AtpId;
    const QString title = dlg.title();
    dlg.adjustSize();
    dlg.move(MdiLinks + m_treePanel->width() + (MdiRechts - MdiLinks - dlg.width() - m_treePanel->width()) / 2,
             MdiOben + (MdiUnten - MdiOben - dlg.height()) / 4);
    // Accepting without a change sets nothing, so no save question follows later.
    if (dlg.exec() != QDialog::Accepted || (dlg.AtpId == before && dlg.title() == title))
        return;
    sat.setValue("Sat_Bezeichnung", dlg.title());
    sat.setValue("Sat_AtpId", dlg.AtpId < 0 ? QVariant() : QVariant(dlg.AtpId));
    // Icon and type are cleared first, so a template that loses its type, or gets one without an
    // icon, does not keep the old display.
    SgWat->setValue(row, ColIcon, QVariant());
    SgWat->setValue(row, ColTyp, QStringLiteral(" "));
    if (dlg.AtpId >= 0)
        if (const auto type = m_db.row("select Atp_Bezeichnung, Atp_Icon from AtpDaten where Atp_Id = ?", {dlg.AtpId})) {
            SgWat->setValue(row, ColTyp, " " + type->value("Atp_Bezeichnung").toString());
            if (!type->value("Atp_Icon").isNull())
                SgWat->setValue(row, ColIcon, typeImage(type->value("Atp_Icon")));
        }
    SgWat->setValue(row, ColBezeichnung, " " + dlg.title());
}

void TDefDatDlg::VorlageLoeschen()
{
    const int row = SgWat->currentRow();
    if (!canEdit() || row < 0 || SgWat->value(row, ColSatId).isNull())
        return;
    CachedDataset &sat = DBWat->IBQSat;
    if (!sat.locate("Sat_Id", AktSatId))
        return;
    if (ask(MessDefText(9, sat.value("Sat_Bezeichnung").toString()), MsgType::Warning, MsgButton::Yes | MsgButton::No)
        != MsgButton::Yes)
        return;
    // The ids are taken in grid order before the deletion, because nextAfterDelete picks the
    // neighbour from the old list and the deleted row's position.
    QList<int> ids;
    for (int r = 0; r < SgWat->rowCount(); ++r)
        ids << SgWat->value(r, ColSatId).toInt();
    // The deletion goes through m_db and not through the dataset. On a database error the user is
    // told, and grid and dataset stay as they were.
    try {
        TemplateRules::deleteTemplate(m_db, AktSatId);
    } catch (const DbError &) {
        ask(MessAlgText(3), MsgType::Error, MsgButton::Ok);
        return;
    }
    // Pending edits are dropped before the refresh, since they may belong to the template that has
    // just been deleted.
    sat.cancel();
    sat.refresh();
    const int next = TemplateRules::nextAfterDelete(ids, row);
    LadeVorlagen(next);
    AktSatId = SgWat->rowCount() == 0 ? -1 : SgWat->value(SgWat->currentRow(), ColSatId).toInt();
    // After the last template is gone AktSatId is -1, and this call empties and disables the
    // fields.
    ZeigeVorlage(AktSatId);
}
