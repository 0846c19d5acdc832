/*
 * Edits a company, one of its contact persons and its assessment, and lists where the company is
 * used. What the user enters goes straight into the shared cached datasets of DBKon, and
 * anzeigen() fills the widgets from the rows found by AktKonId and AktKopId, so AktKonId has to be
 * set before the dialog is shown. posten() writes the pending changes, and done() discards
 * whatever is left in the datasets. New companies and persons are posted as proposals and
 * collected in m_vorschlaege, which done() withdraws when the dialog ends as rejected.
 */
#include "EdiKonDialog.h"

#include "DBVexaProf.h"
#include "DateInput.h"
#include "DateText.h"
#include "Db.h"
#include "DialogParts.h"
#include "DmKonDb.h"
#include "FmBldDialog.h"
#include "ShellModules.h"
#include "ThemeIcons.h"
#include "InitGrid.h"
#include "KatFilDialog.h"
#include "KonRules.h"
#include "LinkRule.h"
#include "ListGrid.h"
#include "MessageCatalog.h"
#include "NumberInput.h"
#include "Messages.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QToolButton>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

using namespace KonRegeln;

namespace {

struct KriteriumDef
{
    // Criteria with the same group share one box; the boxes appear in the order in which their
    // groups first occur in the table.
    const char *gruppe;
    const char *label;
    // Column of IBQLfb, and also the key of the combo box in Kriterien.
    const char *spalte;
    // Prefix of the table and columns that supply the choices: "Lfs" becomes "select Lfs_Id,
    // Lfs_Text from LfsDaten order by Lfs_Id".
    const char *liste;
};

const KriteriumDef KriteriumDefs[] = {
    {"Allgemeine Daten", "Beurteilungsstatus:", "LFB_STATUS", "Lfs"},
    {"Liefergewohnheiten", "Termineinhaltung:", "LFB_B11", "Lft"},
    {"Liefergewohnheiten", "Lieferfristen:", "LFB_B12", "Lft"},
    {"Liefergewohnheiten", "Einhalt. Kostenrahmen:", "LFB_B13", "Lfk"},
    {"Qualität", "Arbeitsausführung:", "LFB_B21", "Lfq"},
    {"Qualität", "Arbeitsorganisation:", "LFB_B22", "Lfq"},
    {"Qualität", "Funktionstüchtigkeit:", "LFB_B23", "Lfq"},
    {"Qualität", "Dokumentation:", "LFB_B24", "Lfq"},
    {"Qualität", "Zertifikat ISO9001:", "LFB_B25", "Lfi"},
    {"Umweltgedanke", "Umweltverträglichkeit:", "LFB_B31", "Lfu"},
    {"Umweltgedanke", "Zertifikat ISO 14001:", "LFB_B32", "Lfi"},
    {"Umweltgedanke", "Energie:", "LFB_B33", "Lfe"},
    {"Umweltgedanke", "Rohstoffe:", "LFB_B34", "Lfr"},
};

// Pairs of label and column. The column is the key in Felder, and its prefix decides in anzeigen()
// which dataset fills the field. KON_PLZ, KON_ORT, KON_EMAIL and KON_URL are also fetched by name
// and used without a null test, so they must stay in the table.
const char *const FirmaFelder[][2] = {
    {"Firma:", "KON_FIRMA"},        {"Firmenzusatz:", "KON_ZUSATZ"}, {"Strasse:", "KON_STRASSE"},
    {"PLZ:", "KON_PLZ"},            {"Ort:", "KON_ORT"},             {"Kunden-Nr.:", "KON_KNR"},
    {"Tel. Zentrale:", "KON_TEL"},  {"Fax Zentrale:", "KON_FAX"},    {"E-Mail:", "KON_EMAIL"},
    {"URL:", "KON_URL"},
};
// KOP_NAME and KOP_EMAIL are fetched by name as well; KOP_NAME gets a row of its own kind with the
// person chooser.
const char *const PersonFelder[][2] = {
    {"Name:", "KOP_NAME"},         {"Abteilung:", "KOP_ABTEILUNG"}, {"Tel. direkt:", "KOP_TEL"},
    {"Fax direkt:", "KOP_FAX"},    {"E-Mail:", "KOP_EMAIL"},        {"Natel:", "KOP_NATEL"},
};

// The scroll area takes ownership of the page and has no parent itself until it is added to the
// tabs.
QScrollArea *rollbar(QWidget *seite)
{
    auto *scroll = new QScrollArea;
    scroll->setWidget(seite);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

// Changes only the look; the double click that opens the address is handled in eventFilter(). The
// empty style sheet brings back the normal colour when the text stops being a link.
void alsLink(QLineEdit *edit, bool link)
{
    QFont f = edit->font();
    f.setUnderline(link);
    edit->setFont(f);
    edit->setStyleSheet(link ? QStringLiteral("color: blue") : QString());
    edit->setCursor(link ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

} // namespace

TEdiKonDlg::TEdiKonDlg(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("EdiKonDlg"));
    setWindowTitle(QStringLiteral("Firmen / Sachbearbeiterdaten bearbeiten"));
    AktHelpContext = 31;
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->addAction(QStringLiteral("Speichern und schliessen"), this, &TEdiKonDlg::SpeichernSchliessen);
    bar->addAction(QStringLiteral(" Speichern und neue Firma"), this, &TEdiKonDlg::NeueFirma);
    bar->addAction(QStringLiteral("Speichern und neuer Sachberabeiter"), this, &TEdiKonDlg::NeuerSachbearbeiter);
    // The help topic is read at the click, so it follows the tab that is open then.
    bar->addAction(commandIcon(Command::Help), QStringLiteral("Hilfe zum Thema"), this,
                   [] { showHelpTopic(AktHelpContext); });
    auto *menu = new QMenuBar(this);
    QMenu *datei = menu->addMenu(QStringLiteral("&Datei"));
    m_neuAktionen << datei->addAction(QStringLiteral("&Neue Firma"), this, &TEdiKonDlg::NeueFirma)
                  << datei->addAction(QStringLiteral("Neuer &Sachbearbeiter"), this, &TEdiKonDlg::NeuerSachbearbeiter);
    datei->addAction(QStringLiteral("Daten &Speichern"), this, &TEdiKonDlg::DatenSpeichern);
    datei->addAction(QStringLiteral("&Beenden"), this, &TEdiKonDlg::SpeichernSchliessen);
    menu->addMenu(QStringLiteral("Hilfe"))->addAction(QStringLiteral("zum Thema"), this,
                                                        [] { showHelpTopic(AktHelpContext); });
    layout->setMenuBar(menu);
    layout->addWidget(bar);
    // Picks the second and third toolbar actions, new company and new person, by position. An
    // action inserted before them would shift the choice.
    m_neuAktionen << bar->actions().mid(1, 2);
    PC1 = new QTabWidget(this);
    // The pages scroll, so that the dialog fits a small screen.
    PC1->addTab(rollbar(adressSeite()), QStringLiteral("Adressdaten"));
    PC1->addTab(rollbar(beurteilungSeite()), QStringLiteral("Beurteilung"));
    Sg = new ListGrid;
    Sg->setObjectName(QStringLiteral("Sg"));
    InitGrid(Sg);
    Sg->setColumns({{.caption = {}, .width = 30, .kind = CellKind::Image},
                    {.caption = {}, .width = 220},
                    {.caption = {}, .width = 170},
                    {.caption = {}, .width = 270}});
    Sg->setHeaderRowHeight(0, 0);
    // Without the image dialog the list simply has no pictures.
    if (FmBldDlg)
        Sg->setImages(FmBldDlg->IlAtpTree.images);
    Sg->installEventFilter(this);
    PC1->addTab(Sg, QStringLiteral("Verwendet in.."));
    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged.
    connect(PC1, &QTabWidget::currentChanged, this, [this](int index) {
        // New records can be started only from the address tab. This runs on a tab change only, so
        // NeueFirma() and NeuerSachbearbeiter() test ReadOnly themselves too.
        for (QAction *a : std::as_const(m_neuAktionen))
            a->setEnabled(index == 0 && !ReadOnly);
        AktHelpContext = index == 0 ? 34 : 35;
        if (index == 2)
            VerwendungLaden();
    });
    layout->addWidget(PC1);
    TFmBldDlg::InitFormFont(this);
    // On a screen with 700 units of usable height the dialog opens 640 high instead of 760.
    resize(640, std::min(760, screen()->availableGeometry().height() - 60));
}

// Builds the edit for one column and registers it in Felder under the column name. The handlers
// hold the dataset by reference, so it must live as long as the edit can send signals.
QLineEdit *TEdiKonDlg::feld(QWidget *parent, const QString &column, CachedDataset &ds)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName("Ed" + column);
    Felder.insert(column, edit);
    limitToColumn(edit, ds, column);
    // The assessment's two dates are read whole when they are left or the dialog saves.
    if (column.startsWith(QLatin1String("LFB_"))) {
        DateInput::attach(edit, false, [&ds, column, this](std::optional<QDateTime> datum) {
            const QDate tag = datum ? datum->date() : QDate();
            // The order of the tests matters: locate() first moves to this company's assessment,
            // and only then is the stored date compared. An unchanged date, or one empty before
            // and after, is not written, so merely leaving the field makes no pending change.
            if (ReadOnly || !DBKon->IBQLfb.locate("Lfb_Id", AktKonId) || tag == ds.value(column).toDate())
                return;
            // A date is stored with midnight as its time, a cleared field as null.
            ds.setValue(column, datum ? QVariant(QDateTime(tag, QTime(0, 0))) : QVariant());
        });
        return edit;
    }
    // textEdited comes from typing only, not from setText(), so filling the fields in anzeigen()
    // does not mark the dataset as changed.
    connect(edit, &QLineEdit::textEdited, this, [&ds, column, this](const QString &text) {
        if (ReadOnly)
            return;
        ds.setValue(column, text);
        linksSetzen();
    });
    return edit;
}

QWidget *TEdiKonDlg::adressSeite()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    GBFirma = new QGroupBox(QStringLiteral("Firmendaten"), page);
    auto *firma = new QFormLayout(GBFirma);
    for (const auto &f : FirmaFelder)
        firma->addRow(QString::fromUtf8(f[0]), feld(GBFirma, QString::fromUtf8(f[1]), DBKon->IBQKon));
    // This slot runs after the one connected in feld(), so the dataset already holds the typed
    // postal code.
    connect(Felder.value("KON_PLZ"), &QLineEdit::textEdited, this, &TEdiKonDlg::PlzSuchen);
    LBPlz = new QListWidget(GBFirma);
    LBPlz->setObjectName(QStringLiteral("LBPlz"));
    LBPlz->hide();
    connect(LBPlz, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        Felder.value("KON_ORT")->setText(item->text());
        // setText() emits no textEdited, so the town has to be written to the dataset here.
        DBKon->IBQKon.setValue("KON_ORT", item->text());
        LBPlz->clear();
        LBPlz->hide();
    });
    firma->addRow(QString(), LBPlz);
    EdInfo = new QPlainTextEdit(GBFirma);
    EdInfo->setObjectName(QStringLiteral("EdKON_INFO"));
    connect(EdInfo, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires when the program sets the text; the focus test lets only the
        // user's typing through.
        if (!ReadOnly && EdInfo->hasFocus())
            DBKon->IBQKon.setValue("KON_INFO", EdInfo->toPlainText());
    });
    firma->addRow(QStringLiteral("Info.:"), EdInfo);
    layout->addWidget(GBFirma);

    GBPerson = new QGroupBox(QStringLiteral("Sachbearbeiter"), page);
    auto *person = new QFormLayout(GBPerson);
    for (const auto &f : PersonFelder) {
        QLineEdit *edit = feld(GBPerson, QString::fromUtf8(f[1]), DBKon->IBQKop);
        // The name shares its row with a hidden combo box and the button that swaps the two, so it
        // is put together separately.
        if (edit != Felder.value("KOP_NAME")) {
            person->addRow(QString::fromUtf8(f[0]), edit);
            continue;
        }
        CBAuswahl = new QComboBox(GBPerson);
        CBAuswahl->setObjectName(QStringLiteral("CBAuswahl"));
        CBAuswahl->hide();
        // activated is sent for a choice by the user only, so filling the box and setting its
        // index in AndererSachbearbeiter() switches nobody.
        connect(CBAuswahl, &QComboBox::activated, this, [this](int index) {
            PersonWaehlen(CBAuswahl->itemData(index).toInt());
        });
        auto *andere = new QToolButton(GBPerson);
        andere->setObjectName(QStringLiteral("BtnAndererSachbearbeiter"));
        andere->setText(QStringLiteral("..."));
        andere->setToolTip(QStringLiteral("Anderer Sachbearbeiter auswählen"));
        connect(andere, &QToolButton::clicked, this, &TEdiKonDlg::AndererSachbearbeiter);
        auto *name = new QHBoxLayout;
        name->addWidget(edit, 1);
        name->addWidget(CBAuswahl, 1);
        name->addWidget(andere);
        person->addRow(QString::fromUtf8(f[0]), name);
    }
    auto *kategorien = new QHBoxLayout;
    EdKategorien = new QLineEdit(GBPerson);
    EdKategorien->setObjectName(QStringLiteral("EdKategorien"));
    // Shows the combined text read from KAT_TXT; the categories themselves are changed through the
    // selection dialog.
    EdKategorien->setReadOnly(true);
    auto *auswahl = new QPushButton(QStringLiteral("Auswahl ..."), GBPerson);
    auswahl->setObjectName(QStringLiteral("BtnKategorien"));
    connect(auswahl, &QPushButton::clicked, this, &TEdiKonDlg::KategorienAuswaehlen);
    kategorien->addWidget(EdKategorien);
    kategorien->addWidget(auswahl);
    person->addRow(QStringLiteral("Kategorien :"), kategorien);
    layout->addWidget(GBPerson);
    // eventFilter() turns a double click in these fields into opening the address.
    for (const char *column : {"KON_EMAIL", "KOP_EMAIL", "KON_URL"})
        Felder.value(column)->installEventFilter(this);
    return page;
}

QWidget *TEdiKonDlg::beurteilungSeite()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    QHash<QString, QFormLayout *> gruppen;
    for (const KriteriumDef &k : KriteriumDefs) {
        const QString gruppe = QString::fromUtf8(k.gruppe);
        if (!gruppen.contains(gruppe)) {
            auto *box = new QGroupBox(gruppe, page);
            gruppen.insert(gruppe, new QFormLayout(box));
            layout->addWidget(box);
        }
        auto *combo = new QComboBox(page);
        const QString liste = QString::fromUtf8(k.liste);
        const QString spalte = QString::fromUtf8(k.spalte);
        combo->setObjectName("CB" + spalte);
        // The id travels as item data: it is what gets stored and what anzeigen() searches for,
        // while the text is only displayed.
        for (const DbRow &r : m_db.rows("select " + liste + "_Id, " + liste + "_Text from " + liste + "Daten order by "
                                        + liste + "_Id"))
            combo->addItem(r.at(1).toString(), r.at(0));
        connect(combo, &QComboBox::activated, this, [this, combo, spalte] {
            // Without an assessment row for this company the choice is not stored; locate() also
            // makes sure that no other company's row is current.
            if (!ReadOnly && DBKon->IBQLfb.locate("Lfb_Id", AktKonId))
                DBKon->IBQLfb.setValue(spalte, combo->currentData());
        });
        Kriterien.insert(spalte, combo);
        gruppen.value(gruppe)->addRow(QString::fromUtf8(k.label), combo);
        // The two dates belong directly below the status, so they are added as soon as its row is
        // in place.
        if (spalte == QLatin1String("LFB_STATUS"))
            for (const char *datum : {"LFB_DATUM", "LFB_NDATUM"}) {
                auto *edit = feld(page, QString::fromLatin1(datum), DBKon->IBQLfb);
                // Comparing with a QByteArray compares the characters, not the two pointers.
                gruppen.value(gruppe)->addRow(datum == QByteArray("LFB_DATUM") ? QStringLiteral("Beurteilungsdatum:")
                                                                              : QStringLiteral("Nächste Beurteilung:"),
                                              edit);
            }
    }
    return page;
}

void TEdiKonDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // 0 means that no person was chosen, so the first by name is taken. NeueFirma() sets -1
    // instead, which stays without a person.
    if (AktKopId == 0) {
        const auto first = m_db.row("select Kop_Id from KopDaten where Kop_KonId = ? order by Kop_Name", {AktKonId});
        if (first && DBKon->IBQKop.locate("Kop_Id", first->at(0)))
            AktKopId = first->at(0).toInt();
    }
    anzeigen();
}

// Besides filling the widgets this makes the matching rows current in the datasets. The text
// handlers write to the current row, so this has to run after each change of AktKonId or AktKopId.
void TEdiKonDlg::anzeigen()
{
    DBKon->IBQKon.locate("Kon_Id", AktKonId);
    // Without a valid person id no search is made; the KOP fields are then emptied and their group
    // is hidden.
    const bool person = AktKopId > 0 && DBKon->IBQKop.locate("Kop_Id", AktKopId);
    const bool beurteilt = DBKon->IBQLfb.locate("Lfb_Id", AktKonId);
    for (auto it = Felder.begin(); it != Felder.end(); ++it) {
        const QString &column = it.key();
        QVariant v;
        if (column.startsWith("KON"))
            v = DBKon->IBQKon.value(column);
        else if (column.startsWith("KOP"))
            v = person ? DBKon->IBQKop.value(column) : QVariant();
        else
            v = beurteilt ? DBKon->IBQLfb.value(column) : QVariant();
        if (DateInput::isDateInput(it.value()))
            DateInput::show(it.value(), v);
        else
            it.value()->setText(v.toString());
        it.value()->setReadOnly(ReadOnly);
    }
    {
        // setPlainText() emits textChanged; blocked, it cannot write the loaded text back as a
        // change.
        const QSignalBlocker block(EdInfo);
        EdInfo->setPlainText(DBKon->IBQKon.value("KON_INFO").toString());
    }
    EdInfo->setReadOnly(ReadOnly);
    for (auto it = Kriterien.begin(); it != Kriterien.end(); ++it) {
        // A company that a read-only user opens has no evaluation yet: it counts as status 0.
        const QVariant id = beurteilt ? DBKon->IBQLfb.value(it.key())
                                      : (it.key() == QLatin1String("LFB_STATUS") ? QVariant(0) : QVariant());
        // A null value selects nothing, and neither does an id missing from the list, for which
        // findData() returns -1.
        it.value()->setCurrentIndex(id.isNull() ? -1 : it.value()->findData(id.toInt()));
        it.value()->setEnabled(!ReadOnly);
    }
    personZeigen(person);
    kategorieTextLesen();
    linksSetzen();
}

void TEdiKonDlg::personZeigen(bool zeigen)
{
    GBPerson->setVisible(zeigen);
}

void TEdiKonDlg::kategorieTextLesen()
{
    EdKategorien->setText(m_db.value("select KATEGORIE from KAT_TXT where KOPID = ?", {AktKopId}).toString());
}

// Runs after loading and after each typed character, so a field starts or stops looking like a
// link while it is being edited.
void TEdiKonDlg::linksSetzen()
{
    for (const char *column : {"KON_EMAIL", "KOP_EMAIL"})
        alsLink(Felder.value(column), istMailLink(Felder.value(column)->text()));
    alsLink(Felder.value("KON_URL"), istWebLink(Felder.value("KON_URL")->text()));
}

// Suggests the town for the postal code only while the town is empty, so an existing entry is not
// overwritten. One match is filled in at once; several are offered in the list, where a double
// click chooses.
void TEdiKonDlg::PlzSuchen()
{
    const QString plz = Felder.value("KON_PLZ")->text();
    if (ReadOnly || plz.isEmpty() || !Felder.value("KON_ORT")->text().isEmpty())
        return;
    const QStringList orte = orteZurPlz(m_db, plz);
    if (orte.size() == 1) {
        Felder.value("KON_ORT")->setText(orte.first());
        DBKon->IBQKon.setValue("KON_ORT", orte.first());
    } else if (orte.size() > 1) {
        LBPlz->clear();
        LBPlz->addItems(orte);
        LBPlz->show();
    }
}

bool TEdiKonDlg::geaendert() const
{
    return DBKon->IBQKon.hasPendingChanges() || DBKon->IBQKop.hasPendingChanges()
           || DBKon->IBQLfb.hasPendingChanges();
}

// Posts company, person and assessment in this order and stops at the first refusal; what was
// posted before it stays posted. Returns true when nothing is pending or the dialog is read-only.
// KonMod and KopMod are set only after a successful post.
bool TEdiKonDlg::posten()
{
    if (ReadOnly)
        return true;
    // A date typed and not yet left is read as leaving it does; one that is no date stays.
    if (!NumberInput::commitEdited(this))
        return false;
    if (DBKon->IBQKon.hasPendingChanges()) {
        if (!DBKon->IBQKon.post())
            return false;
        KonMod = true;
    }
    if (DBKon->IBQKop.hasPendingChanges()) {
        if (!DBKon->IBQKop.post())
            return false;
        KopMod = true;
    }
    return !DBKon->IBQLfb.hasPendingChanges() || DBKon->IBQLfb.post();
}

void TEdiKonDlg::verwerfen()
{
    DBKon->IBQKon.cancel();
    DBKon->IBQKop.cancel();
    DBKon->IBQLfb.cancel();
}

void TEdiKonDlg::SpeichernSchliessen()
{
    // Takes the focus from the field being edited, so that a typed date reaches the dataset before
    // geaendert() looks for changes.
    setFocus();
    // Has to be determined before posten(), which posts the very changes it asks about. KatMod
    // counts too, since a category change is not among these datasets' pending changes.
    const bool speichern = geaendert() || KatMod;
    // A refused save keeps the dialog open with what the user typed.
    if (!posten())
        return;
    // Tells done() that saving is settled, so it does not ask again.
    m_geschlossen = true;
    done(speichern ? Gespeichert : NichtsGespeichert);
}

void TEdiKonDlg::DatenSpeichern()
{
    setFocus();
    posten();
}

void TEdiKonDlg::NeueFirma()
{
    // The order protects the current entries: they are posted first, and only if that succeeds is
    // a new row inserted.
    if (ReadOnly || !posten() || !DBKon->IBQKon.insert())
        return;
    if (!DBKon->IBQKon.postProposal()) {
        // Takes the inserted row out again; AktKonId still names the previous company.
        DBKon->IBQKon.cancel();
        return;
    }
    AktKonId = DBKon->IBQKon.value("Kon_Id").toInt();
    if (beurteilungSicherstellen(m_db, AktKonId))
        ProposedRows::propose(m_db, QStringLiteral("LfbDaten"), QStringLiteral("Lfb_Id"), AktKonId);
    // Collects the rows proposed so far, company and possibly assessment, so that done() can
    // withdraw them.
    m_vorschlaege << ProposedRows::takePending();
    // The assessment is not inserted through this dataset; the refresh comes before anzeigen()
    // looks for it there.
    DBKon->IBQLfb.refresh();
    KonMod = KonNeu = true;
    // A new company has no person yet; -1 hides the group and, unlike 0, does not make showEvent()
    // look for one.
    AktKopId = -1;
    anzeigen();
}

void TEdiKonDlg::NeuerSachbearbeiter()
{
    if (ReadOnly || !posten() || !DBKon->IBQKop.insert())
        return;
    // Ties the person to the company and so must be set before the row is posted.
    DBKon->IBQKop.setValue("Kop_KonId", AktKonId);
    if (!DBKon->IBQKop.postProposal()) {
        DBKon->IBQKop.cancel();
        return;
    }
    m_vorschlaege << ProposedRows::takePending();
    KopMod = KopNeu = true;
    AktKopId = DBKon->IBQKop.value("Kop_Id").toInt();
    anzeigen();
    Felder.value("KOP_NAME")->setFocus();
}

// Needs an existing person, as categories belong to one. The result of exec() is not used: KatMod
// of the selection dialog alone tells whether anything changed.
void TEdiKonDlg::KategorienAuswaehlen()
{
    if (AktKopId <= 0)
        return;
    TKatFilDlg dlg(m_db, this);
    dlg.AktKopId = AktKopId;
    dlg.ReadOnly = ReadOnly;
    dlg.exec();
    if (dlg.KatMod) {
        KatMod = true;
        kategorieTextLesen();
    }
}

void TEdiKonDlg::AndererSachbearbeiter()
{
    // Pending changes to the person are posted before another can be chosen, so the list read
    // below already has an edited name. A refused post leaves the name field in place.
    if (!ReadOnly && DBKon->IBQKop.hasPendingChanges()) {
        if (!DBKon->IBQKop.post())
            return;
        KopMod = true;
    }
    CBAuswahl->clear();
    for (const DbRow &r : m_db.rows("select Kop_Name, Kop_Id from KopDaten where Kop_KonId = ? order by Kop_Name",
                                    {AktKonId}))
        CBAuswahl->addItem(r.at(0).toString(), r.at(1).toInt());
    // Marks the present person; if there is none in the list, nothing is selected.
    CBAuswahl->setCurrentIndex(CBAuswahl->findData(AktKopId));
    Felder.value("KOP_NAME")->hide();
    CBAuswahl->show();
    CBAuswahl->showPopup();
}

// The name field returns whatever was chosen. If the person cannot be found, AktKopId and the
// display stay as they were.
void TEdiKonDlg::PersonWaehlen(int kopId)
{
    CBAuswahl->hide();
    Felder.value("KOP_NAME")->show();
    if (kopId > 0 && DBKon->IBQKop.locate("Kop_Id", kopId)) {
        AktKopId = kopId;
        anzeigen();
    }
}

bool TEdiKonDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Sg && event->type() == QEvent::Resize) {
        // The picture column keeps 30 and the rest is split into thirds, the middle one narrower
        // in favour of the last: a width of 630 gives 200, 150 and 253.
        const int breite = (Sg->viewport()->width() - 30) / 3;
        Sg->setColumnWidth(1, breite);
        Sg->setColumnWidth(2, breite - 50);
        Sg->setColumnWidth(3, breite + 53);
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        const QString text = static_cast<QLineEdit *>(watched)->text();
        // For the web field any text that is not empty is opened through webAddress(); the mail
        // fields must first pass istMailLink().
        if (watched == Felder.value("KON_URL") && !text.isEmpty())
            oeffnen(DocumentLink::webAddress(text));
        else if (watched != Felder.value("KON_URL") && istMailLink(text))
            oeffnen("MailTo:" + text);
    }
    // The event is passed on in every case, so a double click still selects text in the field.
    return QDialog::eventFilter(watched, event);
}

void TEdiKonDlg::oeffnen(const QString &adresse)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TDM1::OpenFile(adresse);
    QApplication::restoreOverrideCursor();
}

void TEdiKonDlg::VerwendungLaden()
{
    // The flag keeps each return to the tab from running the five queries again.
    if (m_verwendungGeladen)
        return;
    m_verwendungGeladen = true;
    struct Abschnitt
    {
        // Each section has a heading, a query whose single parameter is the company id, and the
        // columns for the three text cells.
        const char *titel;
        const char *sql;
        const char *spalten[3];
    };
    static const Abschnitt abschnitte[] = {
        {"Lieferant der folgenden Aggregaten:",
         "select * from AgrDaten left outer join AtpDaten on Agr_AtpId = Atp_Id where Agr_KonId = ? "
         "order by Agr_Bezeichnung",
         {"Agr_Bezeichnung", "Agr_Benadr", ""}},
        {"Unterstützung bei Wartungen:",
         "select * from WatDaten, AgrDaten left outer join AtpDaten on Agr_AtpId = Atp_Id where Wat_KonId = ? "
         "and Wat_AgrId = Agr_Id order by Agr_Bezeichnung",
         {"Agr_Bezeichnung", "Agr_Benadr", "Wat_Bezeichnung"}},
        {"Unterstützung bei erledigten Wartungen:",
         "select * from WalDaten, AgrDaten left outer join AtpDaten on Agr_AtpId = Atp_Id where Wal_KonId = ? "
         "and Wal_AgrId = Agr_Id order by Agr_Bezeichnung",
         {"Agr_Bezeichnung", "Agr_Benadr", "Wal_Bezeichnung"}},
        {"Lieferant von folgenden Artikeln:",
         "select * from ArtDaten left outer join AtpDaten on Art_AtpId = Atp_Id where Art_KonId = ? "
         "order by Art_Bezeichnung",
         {"Art_Bezeichnung", "Art_Techbez", ""}},
        {"Lieferantenbestellungen:", "select * from BstDaten where Bst_KonId = ? order by Bst_Datum",
         {"Bst_Nummer", "Bst_Datum", ""}},
    };
    const int start = FmBldDlg ? FmBldDlg->StartImage : 0;
    QList<GridRow> rows;
    for (const Abschnitt &a : abschnitte) {
        const DbRows treffer = m_db.rows(QString::fromUtf8(a.sql), {AktKonId});
        // A section without hits is left out together with its heading.
        if (treffer.isEmpty())
            continue;
        // A blank row separates sections; the first one shown has none above it.
        if (!rows.isEmpty())
            rows << GridRow{QVariant(), QString(), QString(), QString()};
        GridRow kopf{QVariant(), QString::fromUtf8(a.titel), QString(), QString()};
        // The heading spans the three text columns, 1 to 3.
        kopf.merges << GridRow::Merge{1, 3};
        kopf.styles.insert(1, CellStyle{QColor(0x8D, 0xA5, 0xBE), Qt::white, true});
        rows << kopf;
        for (const DbRow &r : treffer) {
            const QVariant icon = r.value("Atp_Icon");
            // The stored icon number counts from StartImage: icon 3 with a start of 10 shows
            // picture 13. The outer joins can leave it null, and the row then has no picture.
            QVariantList cells{icon.isNull() ? QVariant() : QVariant(icon.toInt() + start)};
            for (const char *s : a.spalten) {
                // A section with fewer than three columns has an empty name here, which gives a
                // blank cell.
                const QVariant v = *s ? r.value(QString::fromLatin1(s)) : QVariant();
                cells << (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime ? DateText::of(v)
                                                                                               : v.toString());
            }
            rows << GridRow(cells);
        }
    }
    // With no use found at all, one blank row remains in the list.
    if (rows.isEmpty())
        rows << GridRow{QVariant(), QString(), QString(), QString()};
    Sg->setRows(rows);
    Sg->setFocus();
}

// Cancelling also ends up here, since QDialog::reject() calls done(). Unless SpeichernSchliessen()
// has already saved, the user is asked about pending changes; Yes posts them, and a refused post
// returns early and leaves the dialog open.
void TEdiKonDlg::done(int result)
{
    // Reading the flag also resets it, so a later showing of the same dialog asks again.
    const bool geschlossen = std::exchange(m_geschlossen, false);
    if (!geschlossen && !ReadOnly && geaendert()) {
        setFocus();
        if (showMessage({MessAlgText(10), MsgType::Warning, MsgButton::Yes | MsgButton::No, MsgPlacement::OnForm,
                         this})
                == MsgButton::Yes
            && !posten())
            return;
    }
    // Nothing the user left unsaved stays behind in the shared datasets.
    verwerfen();
    // Only a rejected dialog withdraws its proposals; the exchange empties the list so that they
    // are not withdrawn twice.
    if (result == QDialog::Rejected)
        ProposedRows::withdraw(std::exchange(m_vorschlaege, {}));
    QDialog::done(result);
}
