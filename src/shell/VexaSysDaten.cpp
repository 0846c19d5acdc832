/*
 * Builds and runs the system settings dialog from a table of parameters: the id in a row ties
 * together a label, a control and a database row. The constructor only builds widgets, the first
 * show fills them from the datasets, and the save button writes the changed rows back. The colours
 * of the absence kinds are kept in m_colours until saving, because a button holds no value of its
 * own. Choices are stored as list positions, so the order of their entries is part of the data
 * format. The folder, logo and colour pickers run through replaceable functions that all dialog
 * objects share.
 */
#include "VexaSysDaten.h"

#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "NumberInput.h"
#include "SaveDialog.h"
#include "ThemeIcons.h"
#include "ShellModules.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "WinColor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The position in the list is what gets stored: here "Ja" is 1, in JaNein it is 0. Swapping one
// list for the other, or reordering it, would reverse the meaning of values already saved.
const QStringList NeinJa = {"Nein", "Ja"};
const QStringList JaNein = {"Ja", "Nein"};
const QStringList Einblenden = {"Eingeblendet", "Ausgeblendet"};
const QString Eindeutig = QStringLiteral(" wird auf Eindeutigkeit überprüft ");
const QString KeinLogo = QStringLiteral("kein Logo geladen");

// Gives 24 entries, "00:00 Uhr" to "23:00 Uhr". The position equals the hour, so a default entry
// of 6 shows "06:00 Uhr".
QStringList hours()
{
    QStringList list;
    for (int h = 0; h < 24; ++h)
        list << QString("%1:00 Uhr").arg(h, 2, 10, QLatin1Char('0'));
    return list;
}

// The pages in the order they stand in the dialog.
const QStringList Pages = {"Allgemein", "Firma",        "Wartungen",     "Briefe",  "Bestellungen",
                           "Drucken",   "Firmenlogo",   "Artikel/Aggr.", "Absenzen"};

// The parameters are stored in this order; the absence kinds follow parameter 60.
const QList<int> StoringOrder = {1,  2,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 40, 41,  42,  43,  44,  45,  46,
                                 47, 48, 50, 51, 52, 53, 60, 80, 81, 82, 90, 91, 56, 57,  58,  100, 101, 102, 103,
                                 104, 105, 106};
// This id must stay in StoringOrder, because the absence kinds are stored only when the loop in
// BtnuebernehmenClick reaches it.
constexpr int AbsenceKindsAfter = 60;
// Changing this parameter has two extra effects on saving: MsrAusBaum takes the state of its check
// box, and storeParameter() empties the marker in its row.
constexpr int LangeMsr = 103;

const QColor HintColour = fromWinColor(12493965);
const QColor PageColour = fromWinColor(15590618);
const QColor ReadOnlyColour = fromWinColor(16117735);

// The chooser is a function-local static returned by reference, so setFolderChooser() can replace
// it for the rest of the program run. getExistingDirectory() returns an empty string on cancel,
// which is what pickFolder() tests for.
TVexaSysDlg::PathChooser &folderChooser()
{
    static TVexaSysDlg::PathChooser chooser = [](QWidget *parent, const QString &current) {
        return QFileDialog::getExistingDirectory(parent, {}, current);
    };
    return chooser;
}

TVexaSysDlg::PathChooser &logoChooser()
{
    static TVexaSysDlg::PathChooser chooser = [](QWidget *parent, const QString &current) {
        const QFileInfo logo(current);
        return chooseOpenFile(parent, {.title = QStringLiteral("Firmenlogo bestimmen"),
                                       .folder = current.isEmpty() ? QString() : logo.absolutePath(),
                                       .fileName = logo.fileName(),
                                       .filter = QStringLiteral("Bilder|*.bmp *.jpg *.jpeg *.png *.gif *.ico"),
                                       .defaultSuffix = {}});
    };
    return chooser;
}

// getColor() returns an invalid colour on cancel; pickColour() relies on that to leave the value
// alone.
TVexaSysDlg::ColourChooser &colourChooser()
{
    static TVexaSysDlg::ColourChooser chooser = [](QWidget *parent, const QColor &current) {
        return QColorDialog::getColor(current, parent);
    };
    return chooser;
}

} // namespace

// The order here is the order of rows on a page. The tab text must match an entry of Pages
// exactly, since otherwise no control is built and loadParameter() would work on a null pointer.
// Parameters of one group must stand together, and new choice entries belong at the end of their
// list, because positions are stored. A new id also has to be added to StoringOrder, or it is
// shown but not saved.
const QList<SysParameter> &sysParameters()
{
    static const QList<SysParameter> parameters = {
        {1, "Allgemein", "Dokumenteverzeichnis:", SysControl::Folder},
        {2, "Allgemein", "Updatepfad Vexa Programm:", SysControl::Folder},
        {43, "Allgemein", "Automatisch sichern:", SysControl::Choice, NeinJa, 0,
         "Sichern ohne Abfrage (neue Formulare)"},
        {45, "Allgemein", "Systemlogin verwenden:", SysControl::Choice, NeinJa, 0, "kein Login im Netzwerkbetrieb"},
        {56, "Allgemein", "Arbeitstag Beginn:", SysControl::Choice, hours(), 6},
        {57, "Allgemein", "Arbeitstag Ende:", SysControl::Choice, hours(), 18},
        {58, "Allgemein", "Start Lagerbearbeitung:", SysControl::Choice,
         {"Baum mit Lagerorte", "Liste ohne Lagerorte"}},
        {10, "Firma", "Firma :", SysControl::Text},
        {11, "Firma", "Strasse :", SysControl::Text},
        {12, "Firma", "Plz/Ort :", SysControl::Text},
        {13, "Firma", "Telefon :", SysControl::Text},
        {14, "Firma", "Fax :", SysControl::Text},
        {15, "Firma", "EMail:", SysControl::Text},
        {16, "Firma", "Hausbank:", SysControl::Text},
        {17, "Firma", "Konto:", SysControl::Text},
        {18, "Firma", "MwSt-Nr:", SysControl::Text},
        {19, "Firma", "Bearbeiter :", SysControl::Text},
        {40, "Wartungen", "Wartung nach Zeitintervall:", SysControl::Choice, {"statisch", "dynamisch"}, 0,
         "dynamisch: berücksichtigt das eff. Wartungsdatum "},
        {41, "Wartungen", "Prov. Mitarbeiterzuordnung:", SysControl::Choice, JaNein, 0,
         "Defaultwert für die Wartungsgenerierung"},
        {42, "Wartungen", "Sollstunden Wartungsarbeiten:", SysControl::Choice, {"übernehmen", "nicht übernehmen"}, 0,
         "Sollstunden als Iststunden übernehmen (Wartungen)"},
        {44, "Wartungen", "Mitarbeiterzu. letzte Wartung:", SysControl::Choice, NeinJa, 0,
         "Defauleinstellung beim Generieren (Checkbox)"},
        {46, "Wartungen", "Wartungen werden nachgeholt:", SysControl::Choice, NeinJa, 0,
         "Defaulteinstellung beim Generieren (Checkbox)"},
        {47, "Wartungen", "Ausführungsdatum Wartungen:", SysControl::Choice, NeinJa, 0,
         "Ausführungs- gleich Fälligkeitsdatum setzen (Wartungen)"},
        {48, "Wartungen", "Vorgabe Ausführungsüberw.", SysControl::Days, {}, 0,
         "Maximale Differenz (Fälligkeit bis Ausführung) in Tage"},
        {50, "Briefe", "Sichtfenster Couvert :", SysControl::Choice, {"Links", "Rechts"}},
        {51, "Briefe", "Absendername :", SysControl::Choice, Einblenden},
        {52, "Briefe", "Telefon-Nr. Bearbeiter :", SysControl::Choice, Einblenden},
        {53, "Briefe", "Drucken mit Fusszeile :", SysControl::Choice, JaNein},
        {60, "Bestellungen", "Bestellformular:", SysControl::Choice, {"Standard", "Formatvorlage"}},
        {80, "Drucken", "Firmenname :", SysControl::Text, {}, 0, {}, "Drucktitel für interne Dokumente"},
        {81, "Drucken", "Bereichsname :", SysControl::Text, {}, 0, {}, "Drucktitel für interne Dokumente"},
        {82, "Drucken", "Abteilung :", SysControl::Text, {}, 0, {}, "Drucktitel für interne Dokumente"},
        {90, "Firmenlogo", "Datei:", SysControl::Logo, {}, 0, {}, "Firmenlogo für Druckerausgabe"},
        {91, "Firmenlogo", "Position:", SysControl::Choice, {"Oben Links", "Oben Rechts"}, 0, {},
         "Firmenlogo für Druckerausgabe"},
        {100, "Artikel/Aggr.", "Artikelbezeichnung :", SysControl::Check, {Eindeutig}, 0, {},
         "Einstellungen Artikelverwaltung"},
        {101, "Artikel/Aggr.", "Artikelnummer/Typ :", SysControl::Check, {Eindeutig}, 0, {},
         "Einstellungen Artikelverwaltung"},
        {102, "Artikel/Aggr.", "MSR-Bezeichnung :", SysControl::Check, {Eindeutig}, 0, {},
         "Einstellungen Aggregateverwaltung"},
        {103, "Artikel/Aggr.", "MSR-Bezeichnung : ", SysControl::Check,
         {" wird über die Baumhirarchie zusammengesetzt"}, 0, {}, "Einstellungen Aggregateverwaltung"},
        {104, "Artikel/Aggr.", "MSR-Trennzeichen : ", SysControl::Separator, {"/", "\\", "-", "."}, 0,
         "bei zusammengesetzter MSR Bezeichnung", "Einstellungen Aggregateverwaltung"},
        {105, "Artikel/Aggr.", "Baumsortierung :", SysControl::Choice, {"alphabetisch", "fix"}, 0, {},
         "Einstellungen Aggregateverwaltung"},
        {106, "Artikel/Aggr.", "Remotzugriff:", SysControl::Choice, {"Nein", "Ja (PC-Remote)"}, 0, {},
         "Einstellungen Aggregateverwaltung"},
    };
    return parameters;
}

// Returns a pointer into the static table, so it stays valid until the program ends.
// BtnuebernehmenClick dereferences the result unchecked, which requires that each id in
// StoringOrder has a row in the table.
const SysParameter *sysParameter(int id)
{
    for (const SysParameter &p : sysParameters())
        if (p.id == id)
            return &p;
    return nullptr;
}

// For the start of the working day (24 entries, default 6), "7" shows entry 7, while "", "abc",
// "-1" and "24" show entry 6. The default is not merely a display: if the row exists, saving the
// dialog untouched writes "6" over an empty value, because the two texts differ.
int shownEntry(const SysParameter &p, const QString &stored)
{
    bool ok = false;
    const int index = stored.trimmed().toInt(&ok);
    return ok && index >= 0 && index < p.entries.size() ? index : p.defaultEntry;
}

// Only the days field is converted. Text that is no number or lies outside ausfuehrungsTage()
// becomes an empty string; a valid number is written without decimals. Other kinds pass through
// unchanged.
QString storedForm(const SysParameter &p, const QString &shown)
{
    if (p.control != SysControl::Days)
        return shown;
    const std::optional<double> days = ValueRanges::lese(shown);
    return days && ValueRanges::ausfuehrungsTage().contains(*days) ? QString::number(qint64(*days)) : QString();
}

// The numbers are Abt_Id keys, not positions, so the rows can be reordered without touching data.
// Kind 5 has a fixed name, but its colour can still be chosen.
const QList<AbsenceKind> &absenceKinds()
{
    static const QList<AbsenceKind> kinds = {
        {0, "Absenztext 1 :"}, {1, "Absenztext 2 :"}, {2, "Absenztext 3 :"},
        {3, "Absenztext 4 :"}, {4, "Absenztext 5 :"}, {5, "Absenztext 6:", false},
        {15, "Wartung :"},     {14, "Störung :"},     {13, "Arbeitsanweisung :"},
    };
    return kinds;
}

// Takes effect at the next pick, also in dialogs that are already open, since the chooser is
// looked up on each call. An empty std::function must not be passed, because calling it throws.
// Both rules hold for the two setters below as well.
void TVexaSysDlg::setFolderChooser(PathChooser chooser)
{
    folderChooser() = std::move(chooser);
}

void TVexaSysDlg::setLogoChooser(PathChooser chooser)
{
    logoChooser() = std::move(chooser);
}

void TVexaSysDlg::setColourChooser(ColourChooser chooser)
{
    colourChooser() = std::move(chooser);
}

// Both dm and abt are kept as references and must outlive the dialog. IBQSys is the dialog's own
// dataset, while IBQAbt is shared with the caller.
TVexaSysDlg::TVexaSysDlg(TDM1 &dm, CachedDataset &abt, QWidget *parent)
    : QDialog(parent), m_dm(dm),
      IBQSys(dm.db(), TableSpec::keyedByWindow("SysDaten", "Sys_Id", "select * from SysDaten")), IBQAbt(abt)
{
    FormCreate();
}

void TVexaSysDlg::FormCreate()
{
    setObjectName(QStringLiteral("VexaSysDlg"));
    setWindowTitle(QStringLiteral("Systemeinstellungen"));
    setWindowIcon(moduleIcon(AktModul));

    PC1 = new QTabWidget(this);
    PC1->setObjectName(QStringLiteral("PC1"));
    // The absence page has its own builder because its rows come from absenceKinds() and not from
    // the parameter table. The tab widget takes ownership of the pages.
    for (const QString &tab : Pages)
        PC1->addTab(tab == QLatin1String("Absenzen") ? buildAbsencePage() : buildPage(tab), tab);

    Btnuebernehmen = new QPushButton(QStringLiteral("Sichern und beenden"), this);
    Btnuebernehmen->setObjectName(QStringLiteral("Btnuebernehmen"));
    // Enter in a text field presses this button, so it saves and closes the dialog.
    Btnuebernehmen->setDefault(true);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnHilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    connect(Btnuebernehmen, &QPushButton::clicked, this, &TVexaSysDlg::BtnuebernehmenClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnHilfe, &QPushButton::clicked, this, [] { showHelpTopic(18); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnHilfe);
    buttons->addStretch();
    buttons->addWidget(Btnuebernehmen);
    buttons->addWidget(BtnAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PC1);
    layout->addLayout(buttons);

    TFmBldDlg::InitFormFont(this);
    // Wide enough for every page's tab.
    setMinimumWidth(PC1->tabBar()->sizeHint().width() + 40);
}

// The label is created without a parent; the grid it is added to gives it one. Without
// autoFillBackground the label would not paint the background colour set in its palette.
QWidget *TVexaSysDlg::hintPanel(const QString &text)
{
    auto *hint = new QLabel(text);
    hint->setAutoFillBackground(true);
    QPalette pal = hint->palette();
    pal.setColor(QPalette::Window, HintColour);
    hint->setPalette(pal);
    hint->setMargin(4);
    hint->setWordWrap(true);
    hint->setMinimumWidth(320);
    return hint;
}

// Filters the whole table by tab and lays out the matches in table order, with a new grid for each
// run of parameters that share a group.
QWidget *TVexaSysDlg::buildPage(const QString &tab)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, PageColour);
    page->setPalette(pal);
    auto *layout = new QVBoxLayout(page);

    QGridLayout *grid = nullptr;
    QString group;
    int row = 0;
    for (const SysParameter &p : sysParameters()) {
        if (p.tab != tab)
            continue;
        // On "Artikel/Aggr." parameters 100 and 101 fill the first box and 102 to 106 the second.
        // Only the previous group is remembered, so a group that returned later would get a second
        // box with the same title. The null test makes the first parameter open a grid even when
        // its group is empty and equals the initial value.
        if (!grid || p.group != group) {
            group = p.group;
            grid = new QGridLayout;
            grid->setColumnStretch(1, 1);
            grid->setColumnStretch(2, 1);
            row = 0;
            if (group.isEmpty()) {
                layout->addLayout(grid);
            } else {
                auto *box = new QGroupBox(group, page);
                box->setLayout(grid);
                layout->addWidget(box);
            }
        }
        addParameterRow(grid, row++, p);
    }
    // This is the only place that creates LogoPreview. LogoLaden() uses it without a null check,
    // so "Firmenlogo" must remain in Pages.
    if (tab == QLatin1String("Firmenlogo")) {
        LogoPreview = new QLabel(page);
        LogoPreview->setObjectName(QStringLiteral("LogoPreview"));
        LogoPreview->setFrameShape(QFrame::StyledPanel);
        LogoPreview->setAlignment(Qt::AlignCenter);
        // The fixed size keeps the page layout independent of the picture; LogoLaden() scales to
        // this area.
        LogoPreview->setFixedSize(320, 160);
        LogoPreview->setAutoFillBackground(true);
        QPalette white = LogoPreview->palette();
        white.setColor(QPalette::Window, Qt::white);
        LogoPreview->setPalette(white);
        layout->addWidget(LogoPreview, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
    return page;
}

// Column 0 holds the label, column 1 the control and column 2 the hint; without a hint the control
// spans columns 1 and 2. The control is registered in m_controls under the parameter id, which is
// how loading and storing find it.
void TVexaSysDlg::addParameterRow(QGridLayout *grid, int row, const SysParameter &p)
{
    grid->addWidget(new QLabel(p.label), row, 0);
    QWidget *control = nullptr;
    switch (p.control) {
    case SysControl::Text:
        control = new QLineEdit;
        break;
    case SysControl::Days: {
        auto *days = new QLineEdit;
        // BtnuebernehmenClick fetches this attached checker again through NumberInput::of(), so
        // the days field must be attached here.
        NumberInput::attach(days, ValueRanges::ausfuehrungsTage());
        control = days;
        break;
    }
    case SysControl::Folder:
    case SysControl::Logo: {
        // The grid gets a wrapper with edit and button, but the edit itself goes into m_controls
        // so that edit() finds it. `control` stays null in this branch, which skips the common
        // registration below the switch.
        auto *field = new QWidget;
        auto *line = new QHBoxLayout(field);
        line->setContentsMargins(0, 0, 0, 0);
        auto *edit = new QLineEdit(field);
        edit->setReadOnly(true);
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        // The id is captured by value because the handler runs long after this call. The menu is
        // built anew for each request, since its actions depend on the field's state at that
        // moment.
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit, id = p.id](const QPoint &pos) { popupMenu(id)->exec(edit->mapToGlobal(pos)); });
        auto *pick = new QToolButton(field);
        pick->setText(QStringLiteral("..."));
        if (p.control == SysControl::Logo) {
            pick->setToolTip(QStringLiteral("Firmenlogo auswählen"));
            connect(pick, &QToolButton::clicked, this, &TVexaSysDlg::pickLogo);
        } else {
            connect(pick, &QToolButton::clicked, this, [this, id = p.id] { pickFolder(id); });
        }
        line->addWidget(edit);
        line->addWidget(pick);
        m_pickButtons.insert(p.id, pick);
        m_controls.insert(p.id, edit);
        grid->addWidget(field, row, 1, 1, p.hint.isEmpty() ? 2 : 1);
        break;
    }
    case SysControl::Choice:
    case SysControl::Separator: {
        auto *list = new QComboBox;
        list->addItems(p.entries);
        // Being editable lets the list show a stored separator that is not among its entries.
        list->setEditable(p.control == SysControl::Separator);
        control = list;
        break;
    }
    case SysControl::Check:
        control = new QCheckBox(p.entries.value(0));
        break;
    }
    if (control) {
        m_controls.insert(p.id, control);
        grid->addWidget(control, row, 1, 1, p.hint.isEmpty() ? 2 : 1);
    }
    // Looked up in the hash because `control` is null for folder and logo fields. Parameter 10
    // gets the name "Sys10".
    m_controls.value(p.id)->setObjectName(QString("Sys%1").arg(p.id));
    if (!p.hint.isEmpty())
        grid->addWidget(hintPanel(p.hint), row, 2);
}

QWidget *TVexaSysDlg::buildAbsencePage()
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, PageColour);
    page->setPalette(pal);
    auto *box = new QGroupBox(QStringLiteral("Kundenspezifische Absenz- Wartungstexte"), page);
    auto *grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const AbsenceKind &kind : absenceKinds()) {
        auto *name = new QLineEdit;
        name->setObjectName(QString("Abt%1").arg(kind.abtId));
        // Only typing is blocked. The colour button of the same row keeps working, and
        // storeAbsenceKinds() treats the row like the others.
        if (!kind.nameEditable) {
            name->setReadOnly(true);
            QPalette shaded = name->palette();
            shaded.setColor(QPalette::Base, ReadOnlyColour);
            name->setPalette(shaded);
        }
        auto *colour = new QPushButton;
        colour->setObjectName(QString("AbtFarbe%1").arg(kind.abtId));
        colour->setFixedSize(60, 24);
        connect(colour, &QPushButton::clicked, this, [this, id = kind.abtId] { pickColour(id); });
        grid->addWidget(new QLabel(kind.label), row, 0);
        grid->addWidget(name, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("Farbe:")), row, 2);
        grid->addWidget(colour, row, 3);
        m_absenceNames.insert(kind.abtId, name);
        m_absenceColours.insert(kind.abtId, colour);
        ++row;
    }
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(box);
    layout->addStretch();
    return page;
}

// An unknown id yields a null pointer from the hash and a control of another type fails the cast,
// so both end as nullptr. Text, days, folder and logo parameters have an edit.
QLineEdit *TVexaSysDlg::edit(int sysId) const
{
    return qobject_cast<QLineEdit *>(m_controls.value(sysId));
}

// Serves separator parameters as well as choices, since both use a combo box.
QComboBox *TVexaSysDlg::choice(int sysId) const
{
    return qobject_cast<QComboBox *>(m_controls.value(sysId));
}

QCheckBox *TVexaSysDlg::check(int sysId) const
{
    return qobject_cast<QCheckBox *>(m_controls.value(sysId));
}

QToolButton *TVexaSysDlg::pickButton(int sysId) const
{
    return m_pickButtons.value(sysId);
}

QLineEdit *TVexaSysDlg::absenceName(int abtId) const
{
    return m_absenceNames.value(abtId);
}

QPushButton *TVexaSysDlg::absenceColour(int abtId) const
{
    return m_absenceColours.value(abtId);
}

// Reflects a colour picked in the dialog at once, before it is saved.
QVariant TVexaSysDlg::absenceColourValue(int abtId) const
{
    return m_colours.value(abtId);
}

// The flag belongs to the object and is never reset, so showing the same dialog a second time does
// not read the rows again. A new object is needed for fresh values.
void TVexaSysDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The colour and file dialogs activate the window again when they close: loading once
    // keeps what the user entered.
    if (!m_loaded) {
        m_loaded = true;
        FormActivate();
    }
}

void TVexaSysDlg::FormActivate()
{
    IBQSys.open();
    // The dataset is shared, so it is reopened only when it has no pending changes; otherwise the
    // rows are taken as they stand in it.
    if (!IBQAbt.hasPendingChanges())
        IBQAbt.open();
    for (const SysParameter &p : sysParameters())
        loadParameter(p);
    // A kind without a row gets an empty name, no colour and disabled fields; storeAbsenceKinds()
    // skips it by the same lookup.
    for (const AbsenceKind &kind : absenceKinds()) {
        const bool found = IBQAbt.locate("Abt_Id", kind.abtId);
        m_absenceNames[kind.abtId]->setText(found ? IBQAbt.value("Abt_Name").toString() : QString());
        m_absenceNames[kind.abtId]->setEnabled(found);
        m_absenceColours[kind.abtId]->setEnabled(found);
        m_colours.insert(kind.abtId, found ? IBQAbt.value("Abt_Farbe") : QVariant());
        showColour(kind.abtId);
    }
    // Has to follow the parameter loop, because the preview reads its path from field 90.
    LogoLaden();
    // Parameter 10 is the first row of "Firma", so the page must be selected before the focus is
    // set there.
    PC1->setCurrentIndex(int(Pages.indexOf(QStringLiteral("Firma"))));
    edit(10)->setFocus();
}

void TVexaSysDlg::loadParameter(const SysParameter &p)
{
    QWidget *control = m_controls.value(p.id);
    const bool found = IBQSys.locate("Sys_Id", p.id);
    // A parameter without its row is neither shown nor stored.
    control->setEnabled(found);
    // The picker is a separate widget beside the edit, so disabling the edit alone would leave it
    // clickable.
    if (auto *pick = m_pickButtons.value(p.id))
        pick->setEnabled(found);
    const QString stored = found ? IBQSys.value("Sys_ParWert").toString() : QString();
    switch (p.control) {
    case SysControl::Text:
    case SysControl::Days:
    case SysControl::Folder:
    case SysControl::Logo:
        edit(p.id)->setText(stored);
        break;
    case SysControl::Choice:
        choice(p.id)->setCurrentIndex(shownEntry(p, stored));
        break;
    case SysControl::Separator:
        choice(p.id)->setCurrentText(stored);
        break;
    case SysControl::Check:
        // Only the exact text "1" sets the mark; an empty value or any other text leaves it off.
        check(p.id)->setChecked(stored == QLatin1String("1"));
        break;
    }
}

// The counterpart of loadParameter(): a choice gives its position as text, the form shownEntry()
// reads back. The default branch expects a line edit, so a new kind with another control needs its
// own case here.
QString TVexaSysDlg::shownValue(const SysParameter &p) const
{
    switch (p.control) {
    case SysControl::Choice:
        return QString::number(choice(p.id)->currentIndex());
    case SysControl::Separator:
        return choice(p.id)->currentText();
    case SysControl::Check:
        return check(p.id)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return edit(p.id)->text();
    }
}

void TVexaSysDlg::BtnuebernehmenClick()
{
    // A number the field refuses is named there, and nothing is stored.
    if (NumberInput::of(edit(48))->check().refused())
        return;
    // Rows are posted one by one, so a row that fails does not undo those written before it.
    for (int id : StoringOrder) {
        storeParameter(*sysParameter(id));
        if (id == AbsenceKindsAfter)
            storeAbsenceKinds();
    }
    MsrAusBaum = check(LangeMsr)->isChecked();
    // The reload comes before the sysWert() calls so that the globals take the values just
    // written. For parameter 43, "1" is the position of "Ja".
    m_dm.reloadSys();
    DokPfad = m_dm.sysWert(1);
    AutoSichern = m_dm.sysWert(43) == QLatin1String("1");
    accept();
}

// locate() makes the row current, and the reads and writes after it act on that row. Switching
// parameter 43 from "Nein" to "Ja" compares "1" with the stored "0" and posts the row; an equal
// text ends the method without a write. For parameter 103 the value and the emptied marker go out
// in the same post.
void TVexaSysDlg::storeParameter(const SysParameter &p)
{
    if (!IBQSys.locate("Sys_Id", p.id))
        return;
    const QString value = storedForm(p, shownValue(p));
    if (value == IBQSys.value("Sys_ParWert").toString())
        return;
    IBQSys.setValue("Sys_ParWert", value);
    // The equipment window rebuilds the composed MSR designations when it finds the marker
    // empty.
    if (p.id == LangeMsr)
        IBQSys.setValue("Sys_ParBezeichnung", QVariant());
    // A failed row has been reported; the other rows are stored all the same.
    IBQSys.post();
}

void TVexaSysDlg::storeAbsenceKinds()
{
    for (const AbsenceKind &kind : absenceKinds()) {
        if (!IBQAbt.locate("Abt_Id", kind.abtId))
            continue;
        const QString name = m_absenceNames[kind.abtId]->text();
        const QVariant colour = m_colours.value(kind.abtId);
        const QVariant storedColour = IBQAbt.value("Abt_Farbe");
        // Null is handled first because a null variant converts to 0 and would otherwise equal a
        // stored colour 0. Two real values are compared as numbers, so the variant type the
        // database delivers does not matter.
        const bool sameColour = colour.isNull()
                                    ? storedColour.isNull()
                                    : !storedColour.isNull() && storedColour.toLongLong() == colour.toLongLong();
        if (name == IBQAbt.value("Abt_Name").toString() && sameColour)
            continue;
        IBQAbt.setValue("Abt_Name", name);
        IBQAbt.setValue("Abt_Farbe", colour);
        IBQAbt.post();
    }
}

// The menu deletes itself when it closes, so a caller must not keep the pointer beyond that. One
// that is never shown is freed with the dialog.
QMenu *TVexaSysDlg::popupMenu(int sysId)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QLineEdit *field = edit(sysId);
    // Field 90 cannot be unlocked for typing, so its path changes only through the picker or by
    // deletion, and both refresh the preview.
    if (sysId != 90) {
        menu->addAction(QStringLiteral("Feld frei editieren"), this, [field] { field->setReadOnly(false); });
    }
    if (!field->text().isEmpty()) {
        menu->addAction(QStringLiteral("Eintrag löschen"), this, [this, field, sysId] {
            // Clears only the field; the stored value changes when the dialog is saved. The
            // preview does not follow the text by itself, hence the explicit reload for the logo.
            field->clear();
            if (sysId == 90)
                LogoLaden();
        });
    }
    return menu;
}

// The current text is handed over as the starting folder. An empty answer means cancel and keeps
// the entry.
void TVexaSysDlg::pickFolder(int sysId)
{
    const QString folder = folderChooser()(this, edit(sysId)->text());
    if (!folder.isEmpty())
        edit(sysId)->setText(folder);
}

void TVexaSysDlg::pickLogo()
{
    const QString file = logoChooser()(this, edit(90)->text());
    if (file.isEmpty())
        return;
    edit(90)->setText(file);
    LogoLaden();
}

void TVexaSysDlg::pickColour(int abtId)
{
    const QVariant value = m_colours.value(abtId);
    // White is only the colour the picker starts with when none is set; after a cancel the value
    // stays null.
    const QColor chosen = colourChooser()(this, value.isNull() ? QColor(Qt::white) : fromWinColor(value.toLongLong()));
    if (!chosen.isValid())
        return;
    // The button is painted from m_colours, so the new value must be entered before showColour()
    // runs.
    m_colours.insert(abtId, int(toWinColor(chosen)));
    showColour(abtId);
}

// An empty style sheet gives the button back its normal look, which marks a kind without a colour.
void TVexaSysDlg::showColour(int abtId)
{
    const QVariant value = m_colours.value(abtId);
    QPushButton *field = m_absenceColours[abtId];
    field->setStyleSheet(value.isNull() ? QString()
                                        : QString("background-color: %1; border: 1px solid #808080;")
                                              .arg(fromWinColor(value.toLongLong()).name()));
}

void TVexaSysDlg::LogoLaden()
{
    const QString path = edit(90)->text();
    // Clearing comes first so that the former logo does not remain when the path is empty or the
    // file fails to load.
    LogoPreview->clear();
    if (path.isEmpty()) {
        LogoPreview->setText(KeinLogo);
        return;
    }
    // A file that cannot be read leaves the preview empty.
    if (!m_logo.load(path))
        return;
    // The picture fills the frame as far as its proportions allow: a square one is limited by the
    // height, a very wide one by the width. Small pictures are enlarged. Only the preview is
    // scaled; m_logo keeps the full size.
    LogoPreview->setPixmap(QPixmap::fromImage(
        m_logo.scaled(LogoPreview->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
