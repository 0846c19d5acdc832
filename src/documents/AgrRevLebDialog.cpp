/*
 * Fills a list of work orders from the database by branch, dates and kinds, then narrows it in
 * memory with the filter texts typed beside the report sections. A template object mirrors the
 * kinds, title and sections: loading copies file to object to window, saving runs the other way.
 * LadeListe queries anew and FilterAnwenden only reapplies patterns, so a typed filter costs no
 * query. Printing hands the visible rows and the ticked section numbers to the print dialog
 * through the shared PrnLbDlg. A loading flag keeps construction and template loading from
 * counting as user changes.
 */
#include "AgrRevLebDialog.h"

#include "ReadOnlyMode.h"
#include "Clock.h"
#include "Db.h"
#include "FmBldDialog.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "Messages.h"
#include "PrinterAgrRevDialog.h"
#include "PrnLbDialog.h"
#include "ProfileFile.h"
#include "RevisionList.h"
#include "SaveDialog.h"
#include "TextFile.h"
#include "VarGlobal.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These index the section table Sg1, while the enum in the class indexes the order list SgAnz.
// Column 2 is therefore ColFilter in one table and ColDatum in the other.
constexpr int ColAnwahl = 0;
constexpr int ColName = 1;
constexpr int ColFilter = 2;


// Kind images 0 maintenance, 1 fault, 2 manual entry; state images at Wal_Status + 4.
QList<QPixmap> listenBilder()
{
    // The position in this list is the image number. The two empty names fill places 3 and 4, so
    // that status 1 lands on 5 and status 4 on 8.
    const QStringList names{"preferences-system", "dialog-warning", "document-edit", "", "",
                            "document-new",       "x-office-calendar", "document-print", "emblem-default"};
    QList<QPixmap> images;
    // An empty name still adds a null pixmap; skipping it would shift the state images that
    // follow.
    for (const QString &name : names)
        images << (name.isEmpty() ? QPixmap() : QIcon::fromTheme(name).pixmap(16, 16));
    return images;
}

int artBild(int herkunft)
{
    // Origin 11 gives image 1 and origin 10 gives image 2; every other value falls back to the
    // maintenance image.
    return herkunft == 11 ? 1 : (herkunft == 10 ? 2 : 0);
}

} // namespace

// The order of the steps matters: the section rows must exist before the template is written into
// them, and the template must set the kind boxes before LadeListe reads them. Signals are
// connected last, so this first filling triggers no slot.
TAgrRevLebDlg::TAgrRevLebDlg(Db &db, const QList<int> &branch, QWidget *parent)
    : QDialog(parent), m_db(db), m_branch(branch)
{
    // A report is read and printed; its templates are files, not data of the site.
    ReadOnlyMode::optOut(this);
    setObjectName(QStringLiteral("AgrRevLebDlg"));
    setWindowIcon(parentWidget() ? parentWidget()->windowIcon() : QIcon());

    EdAggregat = new QLineEdit(this);
    EdAggregat->setReadOnly(true);
    EdAnzahl = new QLineEdit(this);
    EdAnzahl->setReadOnly(true);
    EdAnzahl->setMaximumWidth(80);
    EdTitel = new QLineEdit(QStringLiteral("Lebenslaufeinträge"), this);
    CBWartungen = new QCheckBox(QStringLiteral("Wartungen"), this);
    CBStoerungen = new QCheckBox(QStringLiteral("Störungen"), this);
    CBErledigt = new QCheckBox(QStringLiteral("Status \"erledigt\""), this);
    // Fixed on and locked: the box only tells the user what the list holds, and its state is not
    // passed to the query.
    CBErledigt->setChecked(true);
    CBErledigt->setEnabled(false);
    PmdStart = new QDateEdit(Clock::today().addDays(-160), this);
    PmdEnde = new QDateEdit(Clock::today(), this);
    for (QDateEdit *d : {PmdStart, PmdEnde})
        d->setCalendarPopup(true);

    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    Sg1->setColumns({{.caption = "Anwahl", .width = 60, .kind = CellKind::Check, .sort = SortStyle::None,
                      .alignment = Qt::AlignCenter},
                     {.caption = " Bezeichnung", .width = 220, .sort = SortStyle::None},
                     {.caption = " Filtertext", .width = 200, .sort = SortStyle::None, .editable = true}});
    Sg1->setMinimumWidth(500);
    // Grid rows count from 0 and sections from 1, so row 0 is section 1. Sections that are always
    // ticked take no filter text.
    Sg1->rows().setEditableCells([](int row, int) { return !RevTemplate::alwaysTicked(row + 1); });

    SgAnz = new ListGrid(this);
    SgAnz->setObjectName(QStringLiteral("SgAnz"));
    // The order must match the class enum and the values LadeListe puts into each row. The last
    // column is hidden and carries the order's id for printing.
    SgAnz->setColumns({{.caption = "", .width = 40, .kind = CellKind::Image, .alignment = Qt::AlignCenter},
                       {.caption = "", .width = 40, .kind = CellKind::Image, .sort = SortStyle::Number,
                        .alignment = Qt::AlignCenter},
                       {.caption = "Erledigt am", .width = 80, .sort = SortStyle::Date, .alignment = Qt::AlignCenter},
                       {.caption = " Aggregatebezeichnung", .width = 250},
                       {.caption = " MSR-Adresse", .width = 200},
                       {.caption = " Wartungs- / Störtext", .width = 300},
                       {.caption = " Bearbeiter", .width = 120},
                       {.caption = "", .width = 0, .sort = SortStyle::Number, .hidden = true}});
    SgAnz->setImages(listenBilder());
    GbListe = new QGroupBox(this);
    (new QVBoxLayout(GbListe))->addWidget(SgAnz);

    BtnDrucken = new QPushButton(QStringLiteral("Drucken"), this);
    BtnLaden = new QPushButton(QStringLiteral("Reportvorlage laden"), this);
    BtnSichern = new QPushButton(QStringLiteral("Reportvorlage sichern"), this);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    Timer1 = new QTimer(this);
    // Filtering waits 100 ms after an edit; another edit in that time restarts the wait, so quick
    // changes lead to one filter run.
    Timer1->setInterval(100);

    auto *kopf = new QFormLayout;
    auto *aggregat = new QHBoxLayout;
    aggregat->addWidget(EdAggregat, 1);
    aggregat->addWidget(EdAnzahl);
    kopf->addRow(QStringLiteral("Aggregat:"), aggregat);
    kopf->addRow(QStringLiteral("Titel:"), EdTitel);
    auto *auswahl = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{CBWartungen, CBStoerungen, CBErledigt})
        auswahl->addWidget(w);
    auswahl->addStretch();
    auswahl->addWidget(PmdStart);
    auswahl->addWidget(PmdEnde);
    kopf->addRow(QStringLiteral("Auswahl:"), auswahl);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BtnLaden, BtnSichern})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {BtnDrucken, BtnAbbrechen})
        buttons->addWidget(b);
    auto *mitte = new QHBoxLayout;
    mitte->addWidget(Sg1);
    mitte->addWidget(GbListe, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addLayout(mitte, 1);
    layout->addLayout(buttons);
    resize(1200, 700);

    QList<GridRow> sections;
    for (int n = 1; n <= RevTemplate::SectionCount; ++n) {
        sections << GridRow{false, RevTemplate::sectionNames().at(n - 1), QString()};
        if (RevTemplate::alwaysTicked(n)) {
            // Gray marks the filter cell of a section whose cells cannot be edited.
            CellStyle silber;
            silber.foreground = Qt::gray;
            sections.last().styles.insert(ColFilter, silber);
        }
    }
    Sg1->setRows(sections);
    TFmBldDlg::InitFormFont(this);

    if (!m_branch.isEmpty()) {
        EdAggregat->setText(equipmentPathText(m_db, m_branch.first()));
        // The count includes the chosen item itself, as the branch list starts with it.
        EdAnzahl->setText(QString::number(m_branch.size()));
    }
    ladeVorlage(m_name, true);
    LadeListe();

    connect(Sg1, &ListGrid::checkToggled, this, [this](int row, int, bool checked) {
        // Sections that every report carries stay ticked.
        if (RevTemplate::alwaysTicked(row + 1) && !checked)
            Sg1->setValue(row, ColAnwahl, true);
        setModified();
    });
    connect(&Sg1->rows(), &ListGridModel::cellEdited, this, [this] {
        setModified();
        Timer1->start();
    });
    connect(Timer1, &QTimer::timeout, this, [this] {
        // The timer repeats by default, so it is stopped here to fire once per edit.
        Timer1->stop();
        if (!m_loading)
            FilterAnwenden();
    });
    connect(EdTitel, &QLineEdit::textEdited, this, [this] { setModified(); });
    // The clicked signal comes only from the user, not from setChecked. Loading a template
    // therefore starts no query here, and its caller runs LadeListe itself.
    for (QCheckBox *cb : {CBWartungen, CBStoerungen})
        connect(cb, &QCheckBox::clicked, this, [this] {
            setModified();
            LadeListe();
        });
    // The dates are not part of the template, so changing them reloads the list without marking
    // the template as modified.
    for (QDateEdit *d : {PmdStart, PmdEnde})
        connect(d, &QDateEdit::dateChanged, this, [this] { LadeListe(); });
    connect(BtnDrucken, &QPushButton::clicked, this, &TAgrRevLebDlg::BtnDruckenClick);
    connect(BtnLaden, &QPushButton::clicked, this, &TAgrRevLebDlg::BtnLadenClick);
    connect(BtnSichern, &QPushButton::clicked, this, &TAgrRevLebDlg::BtnSichernClick);
    // Leaving through close() runs closeEvent, which offers to save changed settings.
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::close);
}

QString TAgrRevLebDlg::pfad(const QString &name) const
{
    return ProfileFile::folder(PfadDB) + "/" + name;
}

void TAgrRevLebDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The template file was absent or empty when loaded, so it is written now from the values in
    // the window.
    if (m_vorlageLeer) {
        speichern(m_name);
        m_vorlageLeer = false;
    }
    FilterAnwenden();
    m_modified = false;
    // From here on, changes mark the template as modified and LadeListe applies the filters
    // itself.
    m_loading = false;
}

// The window title is built from m_name, not from the parameter, so callers set m_name before
// calling.
void TAgrRevLebDlg::ladeVorlage(const QString &name, bool atCreation)
{
    const QString file = pfad(name);
    // Read separately from the load below, just to learn whether the file is absent or has no
    // lines; showEvent acts on the result.
    const auto lines = TextFile::readLines(file, SettingsFileLimits);
    m_vorlageLeer = !lines || lines->isEmpty();
    QString error;
    if (!m_vorlage.load(file, atCreation, &error))
        showMessage(error, MsgType::Error);
    vorlageInFenster();
    setWindowTitle("Revisionsbericht <" + m_name + ">");
}

void TAgrRevLebDlg::vorlageInFenster()
{
    // The earlier value is put back at the end instead of false: during construction the flag must
    // stay true until the window is shown.
    const bool loading = m_loading;
    m_loading = true;
    CBWartungen->setChecked(m_vorlage.wartungen);
    CBStoerungen->setChecked(m_vorlage.stoerungen);
    EdTitel->setText(m_vorlage.titel);
    for (int n = 1; n <= RevTemplate::SectionCount; ++n) {
        Sg1->setValue(n - 1, ColAnwahl, m_vorlage.section(n).ticked);
        Sg1->setValue(n - 1, ColFilter, m_vorlage.section(n).filter);
    }
    m_loading = loading;
}

void TAgrRevLebDlg::fensterInVorlage()
{
    m_vorlage.wartungen = CBWartungen->isChecked();
    m_vorlage.stoerungen = CBStoerungen->isChecked();
    m_vorlage.titel = EdTitel->text();
    for (int n = 1; n <= RevTemplate::SectionCount; ++n)
        m_vorlage.section(n) = {Sg1->isChecked(n - 1, ColAnwahl), Sg1->text(n - 1, ColFilter)};
}

// The window is copied into the template first, so the file gets what the user sees, not what was
// last loaded.
void TAgrRevLebDlg::speichern(const QString &name)
{
    fensterInVorlage();
    QString error;
    if (!m_vorlage.save(pfad(name), &error))
        showMessage(error, MsgType::Error);
}

void TAgrRevLebDlg::LadeListe()
{
    const QList<RevisionListRow> found = revisionListRows(m_db, m_branch, PmdStart->date(), PmdEnde->date(),
                                                          CBWartungen->isChecked(), CBStoerungen->isChecked());
    QList<GridRow> rows;
    for (const RevisionListRow &r : found)
        rows << GridRow{artBild(r.herkunft), r.status + 4, r.istDatum.date(), r.agrBezeichnung, r.benAdr,
                        r.walBezeichnung, r.mabName, r.walId};
    // The count before filtering, kept as the second number of the list title.
    m_geladen = int(rows.size());
    SgAnz->setRows(rows);
    SgAnz->sortBy({{ColStatus, Qt::AscendingOrder}});
    GbListe->setTitle(rows.isEmpty() ? QStringLiteral("Liste ist leer")
                                     : "Liste enthält " + QString::number(rows.size()) + " Einträge");
    // While loading, this is left to showEvent, which applies the filters once the window is
    // filled.
    if (!m_loading)
        FilterAnwenden();
}

// The four list columns take their patterns from sections 1, 2, 4 and 9, that is rows 0, 1, 3 and
// 8. An empty text becomes a plain "*". With 12 orders loaded and 5 left by the filters, the title
// reads 5/12.
void TAgrRevLebDlg::FilterAnwenden()
{
    // Switched off while the four patterns are set, so that they take effect together.
    SgAnz->setFilterActive(false);
    SgAnz->setFilter(ColAggregat, Sg1->text(0, ColFilter) + "*");
    SgAnz->setFilter(ColMsr, Sg1->text(1, ColFilter) + "*");
    SgAnz->setFilter(ColText, Sg1->text(3, ColFilter) + "*");
    SgAnz->setFilter(ColBearbeiter, Sg1->text(8, ColFilter) + "*");
    SgAnz->setFilterActive(true);
    GbListe->setTitle("Liste enthält " + QString::number(SgAnz->rowCount()) + "/" + QString::number(m_geladen)
                      + " Einträge");
}

void TAgrRevLebDlg::BtnDruckenClick()
{
    // The print data goes through this shared grid and LB0, so both are emptied and refilled
    // before the dialog runs.
    StringGrid &sg = PrnLbDlg->SgDat;
    sg.clear();
    // Five columns more than the list has: 8 become 13, and the rows added below fill the first 8.
    sg.setColumnCount(SgAnz->rows().columnCount() + 5);
    // Row 0 stays free, so the orders begin at row 1.
    sg.setRowCount(1);
    // Runs over the filtered rows, so orders hidden by a filter are not printed.
    for (int row = 0; row < SgAnz->rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < SgAnz->rows().columnCount(); ++c)
            cells << SgAnz->text(row, c);
        cells[ColWalId] = SgAnz->value(row, ColWalId).toString();
        sg.appendRow(cells);
    }
    PrnLbDlg->LB0.clear();
    // Section numbers go in counted from 1 and in ascending order; with sections 1 and 3 ticked,
    // LB0 holds "1" and "3".
    for (int n = 1; n <= RevTemplate::SectionCount; ++n)
        if (Sg1->isChecked(n - 1, ColAnwahl))
            PrnLbDlg->LB0 << QString::number(n);

    TPrinterAgrRevDlg dialog(m_db, this);
    dialog.Titel = EdTitel->text();
    dialog.exec();
    LadeListe();
    m_modified = false;
}

QString TAgrRevLebDlg::vorlageWaehlen(bool zumSpeichern)
{
    const SaveFileRequest request{QString(), ProfileFile::folder(PfadDB), QString(),
                                  QStringLiteral("Berichtvorlagen|*.Rev;*.rev"), QStringLiteral("Rev")};
    const QString chosen = zumSpeichern ? chooseSaveFile(this, request) : chooseOpenFile(this, request);
    // Templates live in the profiles folder: only the name of the chosen file counts.
    return chosen.isEmpty() ? QString() : QFileInfo(chosen).fileName();
}

// Returns normally whatever the user answers, so the caller goes on after No or a cancelled file
// choice too.
void TAgrRevLebDlg::aenderungenSichern()
{
    if (!m_modified)
        return;
    if (showMessage(Message{MessArtText(5), MsgType::Warning, MsgButton::Yes | MsgButton::No, MsgPlacement::OnForm, this})
        != MsgButton::Yes)
        return;
    if (m_name != QLatin1String("Default.Rev")) {
        speichern(m_name);
        return;
    }
    const QString chosen = vorlageWaehlen(true);
    if (!chosen.isEmpty())
        speichern(chosen);
}

void TAgrRevLebDlg::BtnLadenClick()
{
    // Must come before m_name changes, because unsaved settings are written under the old name.
    aenderungenSichern();
    const QString chosen = vorlageWaehlen(false);
    if (chosen.isEmpty())
        return;
    m_name = chosen;
    ladeVorlage(m_name, false);
    // The new template may have changed the kind boxes, which decide what the query returns.
    LadeListe();
    m_modified = false;
}

void TAgrRevLebDlg::BtnSichernClick()
{
    const QString chosen = vorlageWaehlen(true);
    if (chosen.isEmpty())
        return;
    // The chosen file becomes the current template, so later automatic saves go there.
    m_name = chosen;
    speichern(m_name);
    m_modified = false;
    setWindowTitle("Revisionsbericht <" + m_name + ">");
}

void TAgrRevLebDlg::closeEvent(QCloseEvent *event)
{
    // A filter typed a moment ago is applied first.
    if (Timer1->isActive()) {
        event->ignore();
        return;
    }
    aenderungenSichern();
    QDialog::closeEvent(event);
}
