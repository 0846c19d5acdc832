/*
 * Builds the template picker and keeps its list and its two detail pages on the same template.
 * VorlagenListen fills the grid and puts the first template into m_current; ZeileWaehlen moves
 * m_current when the user changes the row; VorlageZeigen reads that template from SatDaten into
 * the read-only fields and the instruction frame. m_current is the shared state, and it reaches
 * the caller as AktId when the take-over button is clicked. The opener sets AnzTyp, AktAtpId and
 * LB0 before the dialog is shown, because the first show loads the list from them.
 */
#include "WavAusDialog.h"

#include "Db.h"
#include "EdiWaaFrame.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "TaskRules.h"
#include "WinColor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The order must match both the column list in the constructor and the cells that VorlagenListen
// puts into a GridRow. ColSatId is the hidden last column, from which the Sat_Id of a row is read
// back.
enum WavColumn { ColIcon, WavTyp, ColStd, ColZeit, WavBezeichnung, ColSatId };

QString shown(const QVariant &v)
{
    // A null column gives an empty field, whereas a stored 0 is shown as "0".
    return v.isNull() ? QString() : v.toString();
}

// The field cannot take the focus by Tab or click, so tabbing passes over the whole page.
QLineEdit *anzeige(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QCheckBox *intervallArt(const QString &caption, QWidget *parent)
{
    // Shows only the interval kind of the template.
    auto *b = new QCheckBox(caption, parent);
    // Disabling stops the user's clicks but not setChecked, through which VorlageZeigen still sets
    // the box.
    b->setEnabled(false);
    return b;
}

// A value with its unit behind it, indented under its check box.
void zeile(QGridLayout *grid, int row, const QString &caption, QLineEdit *edit, const QString &unit)
{
    // The labels are made without a parent; the grid is already installed on the page, so
    // addWidget hands them to the page, which deletes them.
    grid->addWidget(new QLabel(caption), row, 1);
    grid->addWidget(edit, row, 2);
    grid->addWidget(new QLabel(unit), row, 3);
}
} // namespace

TWavAusDlg::TWavAusDlg(Db &db, QWidget *parent) : QDialog(parent, Qt::Tool), m_db(db)
{
    resize(758, 955);
    auto *layout = new QVBoxLayout(this);
    SgWat = new ListGrid(this);
    SgWat->setColumns({{.caption = "Icon", .width = 40, .kind = CellKind::Image, .sort = SortStyle::None,
                        .alignment = Qt::AlignCenter},
                       {.caption = " Für Aggregatetyp", .width = 190, .sort = SortStyle::None},
                       {.caption = "BStd.", .width = 50, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
                       {.caption = "Zeit", .width = 50, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
                       {.caption = " Bezeichnung", .width = 380, .sort = SortStyle::None},
                       {.sort = SortStyle::None, .hidden = true}});
    // FmBldDlg may be null; the grid then gets no images, and VorlagenListen uses 0 as the image
    // offset.
    if (FmBldDlg)
        SgWat->setImages(FmBldDlg->IlAtpTree.images);
    InitGrid(SgWat);
    SgWat->setHeaderRowHeight(0, 26);
    SgWat->setBanding(true);
    SgWat->setBandColor(fromWinColor(16117735));
    SgWat->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgWat->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(SgWat, 1);
    CB1 = new QCheckBox(QStringLiteral("Alle Vorlagen anzeigen (unabhängig vom Aggregatetyp)"), this);
    layout->addWidget(CB1);
    PC1 = new QTabWidget(this);
    PC1->addTab(allgemeinSeite(), QStringLiteral("Allgemein"));
    EdiWaaFrm1 = new TEdiWaaFrm(PC1);
    EdiWaaFrm1->Init(QStringLiteral("SAA"), true, false);
    PC1->addTab(EdiWaaFrm1, QStringLiteral("Anweisungen"));
    layout->addWidget(PC1, 1);
    auto *buttons = new QHBoxLayout;
    BtnSichern = new QPushButton(QStringLiteral("Vorlage übernehmen"), this);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    buttons->addStretch();
    buttons->addWidget(BtnSichern);
    buttons->addWidget(abbrechen);
    layout->addLayout(buttons);
    // AktId is written here and nowhere else in the dialog, so cancelling leaves it as the opener
    // set it. With an empty list m_current is -1, and that is what the caller gets.
    connect(BtnSichern, &QPushButton::clicked, this, [this] {
        AktId = m_current;
        accept();
    });
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Connected to clicked and not to toggled, so the setChecked(false) in Anzeigen does not load
    // the list a second time. Refilling moves the selection to the first row, hence the details
    // are shown again afterwards.
    connect(CB1, &QCheckBox::clicked, this, [this] {
        VorlagenListen();
        VorlageZeigen(m_current);
    });
    // Covers the keyboard as well as the mouse. An invalid index, as when the current row goes
    // away, is ignored and leaves m_current alone.
    connect(SgWat->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    ZeileWaehlen(current.row());
            });
    TFmBldDlg::InitFormFont(this);
}

QWidget *TWavAusDlg::allgemeinSeite()
{
    auto *seite = new QWidget(PC1);
    CbStunden = intervallArt(QStringLiteral("Betriebstundenüberwachung"), seite);
    CbZeit = intervallArt(QStringLiteral("Absolutzeitüberwachung"), seite);
    EdIntvStd = anzeige(seite);
    EdVwzStd = anzeige(seite);
    EdIntvZeit = anzeige(seite);
    EdVwzZeit = anzeige(seite);
    EdHerkunft = anzeige(seite);
    EdPrioritaet = anzeige(seite);
    EdStundensatz = anzeige(seite);
    auto *grid = new QGridLayout(seite);
    grid->setColumnMinimumWidth(0, 20);
    grid->addWidget(CbStunden, 0, 0, 1, 4);
    zeile(grid, 1, QStringLiteral("Interval :"), EdIntvStd, QStringLiteral("Stunden"));
    zeile(grid, 2, QStringLiteral("Vorwarnzeit:"), EdVwzStd, QStringLiteral("Stunden"));
    grid->addWidget(CbZeit, 3, 0, 1, 4);
    zeile(grid, 4, QStringLiteral("Interval :"), EdIntvZeit, QStringLiteral("Tage"));
    zeile(grid, 5, QStringLiteral("Vorwarnzeit:"), EdVwzZeit, QStringLiteral("Tage"));
    const std::pair<const char *, QLineEdit *> auswahl[] = {
        {"Wartungsherkunft :", EdHerkunft}, {"Wartungspriorität :", EdPrioritaet}, {"Stundensatz :", EdStundensatz}};
    // Rows 0 to 5 hold the two interval blocks. The three entries take rows 6 to 8, and the final
    // value 9 is the empty row that receives the stretch below.
    int row = 6;
    for (const auto &[caption, edit] : auswahl) {
        // The captions are plain char literals with an umlaut among them, so they are decoded
        // explicitly as UTF-8.
        grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0, 1, 2);
        grid->addWidget(edit, row++, 2, 1, 2);
    }
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);
    return seite;
}

// Loads at the first show only. If the opener has already called Anzeigen, m_shown is set and the
// show does not repeat the queries.
void TWavAusDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown)
        Anzeigen();
}

// The check box must be reset before VorlagenListen, which reads it to choose the templates. For
// AnzTyp other than 0 it is hidden, as the list then comes from the opener.
void TWavAusDlg::Anzeigen()
{
    m_shown = true;
    CB1->setVisible(AnzTyp == 0);
    if (AnzTyp == 0)
        CB1->setChecked(false);
    BtnSichern->setText(AnzTyp != 0 ? QStringLiteral("Vorlage überschreiben") : QStringLiteral("Vorlage übernehmen"));
    VorlagenListen();
    VorlageZeigen(m_current);
}

void TWavAusDlg::VorlagenListen()
{
    // Template icons are numbered from StartImage within the shared image list: icon 3 with a
    // StartImage of 10 shows image 13. A null icon leaves the cell empty.
    const int start = FmBldDlg ? FmBldDlg->StartImage : 0;
    QList<GridRow> rows;
    for (const TemplateEntry &t :
         TemplateChoice::rows(m_db, TemplateChoice::ids(m_db, AnzTyp, AktAtpId, CB1->isChecked(), LB0)))
        rows << GridRow{t.icon.isNull() ? QVariant() : QVariant(t.icon.toInt() + start),
                        " " + t.typ,
                        t.intervall == 1 || t.intervall == 3 ? QStringLiteral("x") : QString(),
                        t.intervall == 2 || t.intervall == 3 ? QStringLiteral("x") : QString(),
                        " " + t.bezeichnung,
                        t.satId};
    // Keeps setRows and setCurrentRow from reaching ZeileWaehlen through currentRowChanged.
    // m_current is set by hand below, and both callers here then call VorlageZeigen themselves, so
    // the details are read once.
    const QSignalBlocker quiet(SgWat->selectionModel());
    SgWat->setRows(rows);
    if (rows.isEmpty()) {
        // Without this the id of the previous list would stay current and could still be taken
        // over.
        m_current = -1;
        return;
    }
    SgWat->setCurrentRow(0);
    m_current = SgWat->value(0, ColSatId).toInt();
}

void TWavAusDlg::ZeileWaehlen(int row)
{
    if (row < 0 || row >= SgWat->rowCount())
        return;
    m_current = SgWat->value(row, ColSatId).toInt();
    VorlageZeigen(m_current);
}

// The lookups are left joins, so a template without origin, priority or rate is still found and
// shows those fields empty. An id of 0 or below skips the query and is handled like a template
// that no longer exists.
void TWavAusDlg::VorlageZeigen(int satId)
{
    const auto sat = satId > 0 ? m_db.row("select s.*, h.Hrk_Bezeichnung, p.Wpr_Bezeichnung, t.Sts_Name "
                                          "from SatDaten s left join HrkDaten h on h.Hrk_Id = s.Sat_HrkId "
                                          "left join WprDaten p on p.Wpr_Id = s.Sat_WprId "
                                          "left join StsDaten t on t.Sts_Id = s.Sat_StsId where s.Sat_Id = ?",
                                          {satId})
                               : std::nullopt;
    PC1->setTabEnabled(1, sat.has_value());
    if (!sat) {
        for (QCheckBox *b : {CbStunden, CbZeit})
            b->setChecked(false);
        for (QLineEdit *e : {EdIntvStd, EdVwzStd, EdIntvZeit, EdVwzZeit, EdHerkunft, EdPrioritaet, EdStundensatz})
            e->clear();
        // The instruction page has just been disabled, so the view returns to the general page.
        PC1->setCurrentIndex(0);
        EdiWaaFrm1->LadeDaten(0);
        return;
    }
    // 1 means operating hours, 2 means calendar time and 3 means both; a template of kind 3 ticks
    // both boxes, and other values tick neither.
    const int kind = sat->value("Sat_IntvTyp").toInt();
    CbStunden->setChecked(kind == 1 || kind == 3);
    CbZeit->setChecked(kind == 2 || kind == 3);
    EdIntvStd->setText(shown(sat->value("Sat_IntvStd")));
    EdVwzStd->setText(shown(sat->value("Sat_VWZStd")));
    EdIntvZeit->setText(shown(sat->value("Sat_IntvZeit")));
    EdVwzZeit->setText(shown(sat->value("Sat_VWZZeit")));
    EdHerkunft->setText(shown(sat->value("Hrk_Bezeichnung")));
    EdPrioritaet->setText(shown(sat->value("Wpr_Bezeichnung")));
    EdStundensatz->setText(shown(sat->value("Sts_Name")));
    EdiWaaFrm1->LadeDaten(satId);
}
