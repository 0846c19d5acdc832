/*
 * Lets the user assign sheet columns to the fields of one equipment type and runs the template
 * export with them. A change of type flows through TypAendern, which fills the field grid, offers
 * the profile names and loads the current profile. AktAtpId and ProfilName together name the
 * profile file, so both must be set before ProfilLaden runs. ExportClick gathers the widgets into
 * AgrExpSettings, leaves the work to AgrExpExport and saves the settings as a profile once the
 * workbook is written.
 */
#include "AgrExpDialog.h"

#include "ExportProgress.h"
#include "Db.h"
#include "DialogParts.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "Messages.h"
#include "NumberInput.h"
#include "Paths.h"
#include "SaveDialog.h"
#include "TextFile.h"
#include "VarGlobal.h"
#include "XlsxTemplate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor Band(231, 239, 245);

// The first entry is empty and stands for no column. The list offers 1 to 200, but the box is
// editable, so a higher number can be typed within the attached range.
QComboBox *spaltenBox(const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    box->addItem(QString());
    for (int i = 1; i <= 200; ++i)
        box->addItem(QString::number(i));
    NumberInput::attach(box, ValueRanges::blattSpalte(QStringLiteral("Spalte")));
    return box;
}

QToolButton *knopf(const QString &name, const QString &hint)
{
    auto *b = new QToolButton;
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setText(QStringLiteral("..."));
    return b;
}

QLineEdit *nurLesen(const QString &name)
{
    QLineEdit *e = readOnlyField(nullptr);
    e->setObjectName(name);
    return e;
}

} // namespace

bool TAgrExpDlg::exportMoeglich(Db &db, int agrId)
{
    // The left join keeps an item without a type in the result, as it can still qualify through
    // its children. No row at all means the item does not exist.
    const DbRows rows = db.rows("select t.Atp_Id, t.Atp_Ebene, (select count(*) from AgrDaten c where c.Agr_ParentId = a.Agr_Id) "
                              "from AgrDaten a left join AtpDaten t on t.Atp_Id = a.Agr_AtpId where a.Agr_Id = ?",
                                {agrId});
    if (rows.isEmpty())
        return false;
    const DbRow &row = rows.first();
    // A type without a stored level reads as 0 and so counts as an ordinary type; only level 1 is
    // excluded.
    const bool typOhneEbene = !row.at(0).isNull() && row.at(1).toInt() != 1;
    return typOhneEbene || row.at(2).toInt() > 0;
}

QString TAgrExpDlg::profilOrdner()
{
    // ExportClick saves to a folder of the same name; the two must agree, or saved profiles are
    // not found again.
    return subFolder(PfadDB, QStringLiteral("Profiles"));
}

TAgrExpDlg::TAgrExpDlg(Db &db, int agrId, QWidget *parent) : QDialog(parent), m_db(db), m_agrId(agrId)
{
    setObjectName(QStringLiteral("AgrExpDlg"));
    setWindowTitle(QStringLiteral("Export von Aggregateinformationen in EXCEL-Vorlage"));
    // The tree is a snapshot: items changed in the database while the dialog is open do not alter
    // the type counts or the list of items to export.
    m_tree.load(db);
    m_tree.build({agrId});

    EdAggregat = nurLesen(QStringLiteral("EdAggregat"));
    CBTyp = new QComboBox;
    CBTyp->setObjectName(QStringLiteral("CBTyp"));
    CBVorlage = new QComboBox;
    CBVorlage->setObjectName(QStringLiteral("CBVorlage"));
    CBVorlage->setEditable(true);
    BtnLoeschen = knopf(QStringLiteral("BtnLoeschen"), QStringLiteral("Vorlage löschen"));
    SgAus = new ListGrid;
    SgAus->setObjectName(QStringLiteral("SgAus"));
    const GridColumn versteckt{.width = 0, .sort = SortStyle::None, .hidden = true};
    // The order of the columns is that of the values in AusgabefelderLaden. The fourth is hidden
    // and holds the field code as text, which links a row to its field.
    SgAus->setColumns({{.caption = "Anwahl", .width = 60, .kind = CellKind::Check, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
                       {.caption = " Ausgabefeld", .width = 300, .sort = SortStyle::None},
                       {.caption = "Spaltennummer", .width = 110, .sort = SortStyle::None, .alignment = Qt::AlignCenter,
                        .editable = true, .range = [] { return ValueRanges::blattSpalte(QStringLiteral("Spaltennummer")); }},
                       versteckt, versteckt});
    InitGrid(SgAus);
    SgAus->setBanding(true);
    SgAus->setBandColor(Band);
    // Only the column number is opened for editing; pruefeZeile derives the check mark from it
    // after each edit.
    SgAus->rows().setEditableCells([this](int row, int column) {
        return column == ColSpalte && !SgAus->text(row, ColCode).isEmpty();
    });
    connect(&SgAus->rows(), &ListGridModel::cellEdited, this, [this](int row, int, const QVariant &) { pruefeZeile(row); });
    SgAus->viewport()->installEventFilter(this);

    CBSpFilter = spaltenBox(QStringLiteral("CBSpFilter"));
    EdFilter = new QLineEdit;
    EdFilter->setObjectName(QStringLiteral("EdFilter"));
    CBSPS1 = spaltenBox(QStringLiteral("CBSPS1"));
    CBSp1_1 = spaltenBox(QStringLiteral("CBSp1_1"));
    CBSp1_2 = spaltenBox(QStringLiteral("CBSp1_2"));
    CBSpS2 = spaltenBox(QStringLiteral("CBSpS2"));
    CBSP2_1 = spaltenBox(QStringLiteral("CBSP2_1"));
    CBSp2_2 = spaltenBox(QStringLiteral("CBSp2_2"));
    CBS1 = new QCheckBox(QStringLiteral("Verbinde n. Spalte"));
    CBS1->setObjectName(QStringLiteral("CBS1"));
    CBS2 = new QCheckBox(QStringLiteral("Verbinde n. Spalte"));
    CBS2->setObjectName(QStringLiteral("CBS2"));
    EdIFilbez = nurLesen(QStringLiteral("EdIFilbez"));
    BtnInputfile = knopf(QStringLiteral("BtnInputfile"), QStringLiteral("Exportieren Techdaten in Vorlagedatei"));
    CBSheet = new QComboBox;
    CBSheet->setObjectName(QStringLiteral("CBSheet"));
    UpDown1 = new QSpinBox;
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    // A profile with a start row outside 1 to 100 is pulled to the nearer limit, because QSpinBox
    // clamps what setValue gives it.
    UpDown1->setRange(1, 100);
    EdOFilBez = nurLesen(QStringLiteral("EdOFilBez"));
    BtnOutputfile = knopf(QStringLiteral("BtnOutputfile"), QStringLiteral("Ausgabedatei auswählen"));
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    BtnExport = new QPushButton(QStringLiteral("Export"));
    BtnExport->setObjectName(QStringLiteral("BtnExport"));
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"));
    abbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));

    ImgAggregat = new QLabel;
    ImgAggregat->setObjectName(QStringLiteral("ImgAggregat"));
    ImgAggregat->setFixedSize(TFmBldDlg::IconSize, TFmBldDlg::IconSize);
    auto *kopf = new QFormLayout;
    auto *aggregat = new QHBoxLayout;
    aggregat->addWidget(ImgAggregat);
    aggregat->addWidget(EdAggregat, 1);
    kopf->addRow(QStringLiteral("Ab Aggregat:"), aggregat);
    kopf->addRow(QStringLiteral("Aggregatetyp:"), CBTyp);
    auto *vorlage = new QHBoxLayout;
    vorlage->addWidget(CBVorlage, 1);
    vorlage->addWidget(BtnLoeschen);
    kopf->addRow(QStringLiteral("Name der Vorlage:"), vorlage);

    auto *felder = new QGroupBox(QStringLiteral("Ausgabefelder"));
    (new QVBoxLayout(felder))->addWidget(SgAus);

    auto *filter = new QGroupBox(QStringLiteral("Filter"));
    auto *fl = new QGridLayout(filter);
    fl->addWidget(new QLabel(QStringLiteral("Spaltenfilter:")), 0, 0);
    fl->addWidget(CBSpFilter, 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("Filtertext:")), 0, 2);
    fl->addWidget(EdFilter, 0, 3, 1, 3);
    // Lays out one sum line: column to sum, key column, target column and check box. It is used
    // for rows 2 and 3, as row 0 holds the filter and row 1 the dividing line.
    const auto summenZeile = [fl](int row, QComboBox *s, QComboBox *k, QComboBox *z, QCheckBox *v) {
        fl->addWidget(new QLabel(QStringLiteral("Summe Spalte:")), row, 0);
        fl->addWidget(s, row, 1);
        fl->addWidget(new QLabel(QStringLiteral(" wenn Zellen von Spalte")), row, 2);
        fl->addWidget(k, row, 3);
        fl->addWidget(new QLabel(QStringLiteral("identisch sind. Ablage in Spalte:")), row, 4);
        fl->addWidget(z, row, 5);
        fl->addWidget(v, row, 6);
    };
    auto *linie = new QFrame;
    linie->setFrameShape(QFrame::HLine);
    QPalette lp = linie->palette();
    lp.setColor(QPalette::WindowText, QColor(141, 164, 190));
    linie->setPalette(lp);
    fl->addWidget(linie, 1, 0, 1, 7);
    summenZeile(2, CBSPS1, CBSp1_1, CBSp1_2, CBS1);
    summenZeile(3, CBSpS2, CBSP2_1, CBSp2_2, CBS2);

    auto *einstellungen = new QGroupBox(QStringLiteral("Exporteinstellungen"));
    auto *el = new QFormLayout(einstellungen);
    auto *ein = new QHBoxLayout;
    ein->addWidget(EdIFilbez, 1);
    ein->addWidget(BtnInputfile);
    el->addRow(QStringLiteral("Excelvorlage:"), ein);
    el->addRow(QStringLiteral("Sheetname:"), CBSheet);
    el->addRow(QStringLiteral("Startzeile:"), UpDown1);
    auto *aus = new QHBoxLayout;
    aus->addWidget(EdOFilBez, 1);
    aus->addWidget(BtnOutputfile);
    el->addRow(QStringLiteral("Exportdatei:"), aus);
    el->addRow(QStringLiteral("Arbeitsvortschritt:"), ProgressBar1);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(BtnExport);
    knoepfe->addWidget(abbrechen);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addWidget(felder, 1);
    layout->addWidget(filter);
    layout->addWidget(einstellungen);
    layout->addLayout(knoepfe);
    resize(760, 720);

    // Each start begins the half second anew, so going quickly through several profiles loads only
    // the one chosen last.
    Timer1.setSingleShot(true);
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        ProfilName = CBVorlage->currentText();
        ProfilLaden();
    });
    connect(CBTyp, &QComboBox::currentIndexChanged, this, [this] { TypAendern(); });
    // Typing a name changes only ProfilName and loads nothing, so the present settings can be
    // exported and saved under a new name.
    connect(CBVorlage, &QComboBox::editTextChanged, this, [this](const QString &t) { ProfilName = t; });
    connect(CBVorlage, &QComboBox::activated, this, [this] {
        ProfilName = CBVorlage->currentText();
        Timer1.start();
    });
    connect(BtnLoeschen, &QToolButton::clicked, this, &TAgrExpDlg::LoeschenClick);
    connect(BtnInputfile, &QToolButton::clicked, this, [this] {
        const QString file = chooseOpenFile(this, {.title = QStringLiteral("Excelvorlage"),
                                                   .folder = subFolder(PfadDB, QStringLiteral("Listen")),
                                                   .fileName = EdIFilbez->text(),
                                                   .filter = QStringLiteral("Excel|*.xlsx;*.xlsm"),
                                                   .defaultSuffix = {}});
        if (!file.isEmpty())
            VorlageSetzen(file);
    });
    connect(BtnOutputfile, &QToolButton::clicked, this, [this] {
        const QString suffix = QFileInfo(EdIFilbez->text()).suffix();
        const QString file = chooseSaveFile(this, {.title = QStringLiteral("Exportdatei"),
                                                   .folder = subFolder(PfadDB, QStringLiteral("Listen")),
                                                   .fileName = EdOFilBez->text(),
                                                   .filter = QStringLiteral("Excel|*.xlsx;*.xlsm"),
                                                   .defaultSuffix = suffix.isEmpty() ? QStringLiteral("xlsx") : suffix});
        if (!file.isEmpty())
            AusgabeSetzen(file);
    });
    connect(BtnExport, &QPushButton::clicked, this, &TAgrExpDlg::ExportClick);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    EdAggregat->setText(m_tree.path(agrId));
    if (const ExportTree::Item *item = m_tree.item(agrId); item && item->icon >= 0 && FmBldDlg)
        ImgAggregat->setPixmap(FmBldDlg->IL1.image(item->icon));
    TypenLaden();
    if (CBTyp->count() > 0)
        CBTyp->setCurrentIndex(0);
    // TypenLaden fills the box under a signal blocker, and its first entry is then already
    // current, so setCurrentIndex changes nothing. This call is what loads the fields and the
    // profile, and it also runs when the box is empty.
    TypAendern();
    BtnExport->setFocus();
}

bool TAgrExpDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The field name takes what the check box and column number leave of the grid.
    if (watched == SgAus->viewport() && event->type() == QEvent::Resize) {
        // The two fixed widths make up the 170 subtracted below: a viewport of 500 leaves 330 for
        // the name, and 40 is the least it gets.
        SgAus->setColumnWidth(ColAnwahl, 60);
        SgAus->setColumnWidth(ColSpalte, 110);
        SgAus->setColumnWidth(ColName, std::max(40, SgAus->viewport()->width() - 170));
    }
    return QDialog::eventFilter(watched, event);
}

void TAgrExpDlg::TypenLaden()
{
    QHash<int, int> counts;
    int ohneTyp = 0;
    for (const ExportTree::Node &n : m_tree.nodes())
        n.atpId > 0 ? ++counts[n.atpId] : ++ohneTyp;
    struct Eintrag
    {
        int id;
        QString name, anzahl;
    };
    QList<Eintrag> eintraege;
    // The entries are sorted by this text, character by character, so a count of 10 stands before
    // a count of 9. The sort is stable, so equal counts stay in the order they were added.
    const auto anzahl = [](int n) { return QStringLiteral("( Anzahl: %1 )").arg(n); };
    // This entry shows the fixed fields only, and ExportClick refuses it because its id is not
    // above 0.
    if (ohneTyp > 0)
        eintraege.append({-1, QStringLiteral("* ohne Typ"), anzahl(ohneTyp)});
    for (const DbRow &r : m_db.rows("select Atp_Id, Atp_Bezeichnung, Atp_Ebene from AtpDaten")) {
        const int id = r.at(0).toInt();
        if (counts.value(id) > 0 && r.at(2).toInt() != 1)
            eintraege.append({id, r.at(1).toString(), anzahl(counts.value(id))});
    }
    // By the text of the count, as the list has always shown them.
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const Eintrag &a, const Eintrag &b) { return a.anzahl < b.anzahl; });
    // Without the blocker the first addItem would change the current index and run TypAendern
    // while the box is still being filled.
    const QSignalBlocker block(CBTyp);
    CBTyp->clear();
    // The three blanks are a separator: TypAendern cuts the caption there to get the bare type
    // name back.
    for (const Eintrag &e : eintraege)
        CBTyp->addItem(e.name + QStringLiteral("   ") + e.anzahl, e.id);
    BtnExport->setEnabled(CBTyp->count() > 0);
}

void TAgrExpDlg::AusgabefelderLaden()
{
    // Profile paths and settings use AktAtpId from here on, so this must run before anything that
    // looks for a profile.
    AktAtpId = CBTyp->currentIndex() >= 0 ? CBTyp->currentData().toInt() : -1;
    SgAus->clearRows();
    for (const AgrExpField &f : agrExpFields(m_db, AktAtpId))
        SgAus->addRow(GridRow(QVariantList{false, f.caption, QString(), QString::number(f.code), QString()}));
}

void TAgrExpDlg::pruefeZeile(int row)
{
    // A text that is no column makes parse return nothing, so the mark goes off; it is also off
    // for a row without a code.
    const auto column = AgrExpColumn::parse(SgAus->text(row, ColSpalte));
    SgAus->setValue(row, ColAnwahl, !SgAus->text(row, ColCode).isEmpty() && column && *column > 0);
}

QString TAgrExpDlg::profilDatei() const
{
    return AgrExpProfile::path(profilOrdner(), ProfilName, AktAtpId);
}

void TAgrExpDlg::TypAendern()
{
    AusgabefelderLaden();
    QStringList namen = AgrExpProfile::names(profilOrdner(), AktAtpId);
    // Without a saved profile the type name is offered instead, taken from the caption without its
    // count.
    if (namen.isEmpty() && CBTyp->currentIndex() >= 0)
        namen << CBTyp->currentText().section(QStringLiteral("   "), 0, 0);
    // The blocker keeps editTextChanged from firing while the box is refilled, so ProfilName has
    // to be set by hand afterwards.
    const QSignalBlocker block(CBVorlage);
    CBVorlage->clear();
    CBVorlage->addItems(namen);
    CBVorlage->setCurrentIndex(namen.isEmpty() ? -1 : 0);
    ProfilName = CBVorlage->currentText();
    // The last remaining name cannot be deleted with the button; it may be just the proposal
    // without a file.
    BtnLoeschen->setEnabled(CBVorlage->count() > 1);
    ProfilLaden();
}

void TAgrExpDlg::ProfilLaden()
{
    // Filter and sums are emptied in any case, even if no profile is found. Template, sheet,
    // output file and start row then keep their values, so a type without a profile can go on with
    // them.
    for (QComboBox *b : {CBSpFilter, CBSPS1, CBSp1_1, CBSp1_2, CBSpS2, CBSP2_1, CBSp2_2})
        b->setCurrentText(QString());
    EdFilter->clear();
    CBS1->setChecked(false);
    CBS2->setChecked(false);
    if (!AgrExpProfile::validName(ProfilName))
        return;
    const auto lines = TextFile::readLines(profilDatei(), SettingsFileLimits);
    if (!lines)
        return;
    const AgrExpProfile p = AgrExpProfile::fromLines(*lines);
    EdIFilbez->setText(p.vorlage);
    CBSheet->clear();
    // The sheet names are read afresh from the template. If the saved sheet is no longer among
    // them, the box stays on the first one.
    CBSheet->addItems(XlsxTemplate::sheetNames(p.vorlage));
    if (CBSheet->findText(p.sheet) >= 0)
        CBSheet->setCurrentText(p.sheet);
    EdOFilBez->setText(p.exportDatei);
    UpDown1->setValue(p.startZeile);
    // Needed when another profile of the same type is loaded, as the grid then still holds the
    // columns of the previous one.
    for (int row = 0; row < SgAus->rowCount(); ++row) {
        SgAus->setValue(row, ColSpalte, QString());
        SgAus->setValue(row, ColAnwahl, false);
    }
    for (const auto &[column, code] : p.felder) {
        const int row = SgAus->findRow(ColCode, QString::number(code));
        // A code the type no longer has, such as a removed technical-data item, finds no row and
        // is skipped. The next export then saves the profile without it.
        if (row >= 0) {
            SgAus->setValue(row, ColSpalte, QString::number(column));
            pruefeZeile(row);
        }
    }
    CBSpFilter->setCurrentText(p.filterSpalte);
    EdFilter->setText(p.filterText);
    CBSPS1->setCurrentText(p.summe1.summe);
    CBSp1_1->setCurrentText(p.summe1.schluessel);
    CBSp1_2->setCurrentText(p.summe1.ablage);
    CBS1->setChecked(p.summe1.verbinden);
    CBSpS2->setCurrentText(p.summe2.summe);
    CBSP2_1->setCurrentText(p.summe2.schluessel);
    CBSp2_2->setCurrentText(p.summe2.ablage);
    CBS2->setChecked(p.summe2.verbinden);
}

void TAgrExpDlg::LoeschenClick()
{
    const QString name = CBVorlage->currentText();
    const QStringList namen = AgrExpProfile::names(profilOrdner(), AktAtpId);
    // The box may hold a typed name or the proposed type name, for which there is no file. Only
    // the name of an existing profile is deleted, compared without regard to case.
    if (std::any_of(namen.cbegin(), namen.cend(), [&](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; }))
        QFile::remove(AgrExpProfile::path(profilOrdner(), name, AktAtpId));
    TypAendern();
}

void TAgrExpDlg::meldung(const QString &text)
{
    showMessage(Message{text, MsgType::Error, MsgButton::Ok, MsgPlacement::OnForm, this});
}

bool TAgrExpDlg::VorlageSetzen(const QString &file)
{
    // The widgets change only after both checks have passed, so a refused file leaves the previous
    // template and sheet in place. A workbook that gives neither sheet names nor an error is
    // accepted.
    if (const QString bad = AgrExpExport::checkTemplate(file); !bad.isEmpty()) {
        meldung(bad);
        return false;
    }
    QString error;
    const QStringList sheets = XlsxTemplate::sheetNames(file, &error);
    if (sheets.isEmpty() && !error.isEmpty()) {
        meldung(QStringLiteral("Die Excelvorlage <%1> kann nicht gelesen werden.").arg(file) + u'\r' + error);
        return false;
    }
    EdIFilbez->setText(file);
    CBSheet->clear();
    CBSheet->addItems(sheets);
    return true;
}

bool TAgrExpDlg::AusgabeSetzen(const QString &file)
{
    QString error;
    const QString name = AgrExpExport::outputName(file, EdIFilbez->text(), &error);
    if (name.isEmpty()) {
        meldung(error);
        return false;
    }
    EdOFilBez->setText(name);
    return true;
}

AgrExpSettings TAgrExpDlg::settings() const
{
    AgrExpSettings s;
    s.atpId = AktAtpId;
    s.vorlage = EdIFilbez->text();
    s.sheet = CBSheet->currentText();
    s.exportDatei = EdOFilBez->text();
    s.startZeile = UpDown1->value();
    // A row counts by its column text and not by its check mark. Texts that are no column are
    // passed on as well and dropped by AgrExpSettings::profile.
    for (int row = 0; row < SgAus->rowCount(); ++row)
        if (!SgAus->text(row, ColSpalte).isEmpty() && !SgAus->text(row, ColCode).isEmpty())
            s.felder.append({SgAus->text(row, ColSpalte), SgAus->text(row, ColCode).toInt()});
    s.filterSpalte = CBSpFilter->currentText().trimmed();
    s.filterText = EdFilter->text();
    // The values fill AgrExpSumLine by position: sum, key, target, join. Two swapped boxes would
    // still compile and sum the wrong column.
    s.summe1 = {CBSPS1->currentText().trimmed(), CBSp1_1->currentText().trimmed(), CBSp1_2->currentText().trimmed(), CBS1->isChecked()};
    s.summe2 = {CBSpS2->currentText().trimmed(), CBSP2_1->currentText().trimmed(), CBSp2_2->currentText().trimmed(), CBS2->isChecked()};
    return s;
}

void TAgrExpDlg::ExportClick()
{
    BtnExport->setEnabled(false);
    // There is no return between here and restoreOverrideCursor, and none may be added, or the
    // wait cursor stays.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Kept in a local, because TypAendern refills CBVorlage before the name is selected again at
    // the end.
    const QString profil = CBVorlage->currentText();
    QString text;
    QString hinweis;
    if (AktAtpId <= 0)
        text = MessArtText(168);
    else if (!AgrExpProfile::validName(profil))
        text = MessArtText(160, profil);
    if (text.isEmpty()) {
        AgrExpExport run(m_db, m_tree);
        ExportProgress progress(ProgressBar1);
        run.data().progress = [&progress](int position, int maximum) { progress.reading(position, maximum); };
        run.writing = [&progress](qint64 cells) { return progress.writing(cells); };
        // Taken once, so the saved profile holds the same settings the workbook was made with.
        const AgrExpSettings s = settings();
        text = run.run(s);
        if (text.isEmpty()) {
            const QString datei = AgrExpProfile::path(ensureSubFolder(PfadDB, QStringLiteral("Profiles")), profil, AktAtpId);
            QString error;
            if (!TextFile::writeWindows1252(datei, s.profile().lines(), &error))
                text = MessArtText(172, datei, error);
            else if (!run.verdeckteZellen().isEmpty())
                hinweis = MessArtText(173, run.verdeckteZellen().join(", "));
        }
    }
    QApplication::restoreOverrideCursor();
    if (!text.isEmpty())
        meldung(text);
    else if (!hinweis.isEmpty())
        showMessage(Message{hinweis, MsgType::Warning, MsgButton::Ok, MsgPlacement::OnForm, this});
    ProgressBar1->setValue(0);
    BtnExport->setEnabled(true);
    // A refused or failed export keeps everything typed for another try; only a written
    // profile is loaded again.
    if (!text.isEmpty())
        return;
    // Reads the profile names again so that a new one appears in the list. This also loads the
    // first profile, so the one just exported has to be selected once more, and the timer then
    // loads it.
    TypAendern();
    if (CBVorlage->findText(profil) < 0)
        CBVorlage->addItem(profil);
    CBVorlage->setCurrentText(profil);
    ProfilName = profil;
    Timer1.start();
}
