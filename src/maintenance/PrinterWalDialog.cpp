/*
 * Lets the user choose between the single forms of one order and lists of the filtered orders,
 * then prints the choice and records what was printed. The constructor builds the controls, and
 * the first show sets them from the public fields and loads the list. Changes to the list choices
 * run LadeWartungen and then buttonsFolgen, in that order, because the print buttons depend on the
 * count just loaded. druckeDokument prints by the selected radio button and leaves in
 * m_zuMarkieren the orders whose forms it handed over. accept marks those orders in the database
 * when Gedruckt is set.
 */
#include "PrinterWalDialog.h"

#include "ChecklisteVorlageDrucken.h"
#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "CachedDataset.h"
#include "DialogParts.h"
#include "Messages.h"
#include "PrinterSystem.h"
#include "PrnLbDialog.h"
#include "VarGlobal.h"
#include "WalDrucken.h"
#include "WalOverviewRules.h"
#include "WartungsdokumentDrucken.h"
#include "WartungsrapportDrucken.h"
#include "WprVorlage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Has to stay the first entry of CBVorlage: vorlageBereit and druckeDokument recognise the
// built-in layout by index 0, not by this text.
const QString StandardVorlage = QStringLiteral("Vexa-Prof (Standard)");

} // namespace

// Reads none of the public fields, which the caller fills in after construction. m_initLaeuft is
// still true here, so the list handlers return early until FormActivate has run.
TPrinterWalDlg::TPrinterWalDlg(Db &db, QWidget *parent) : TPrintOptionsDlg(PrintDialogs::PrinterWal, parent), m_db(db)
{
    setObjectName(QStringLiteral("PrinterWalDlg"));
    auto *choices = new QWidget(this);
    auto *outer = new QVBoxLayout(choices);
    outer->setContentsMargins(0, 0, 0, 0);

    GBEinzel = new QGroupBox(QStringLiteral("Einzelformulare"), choices);
    RB1 = new QRadioButton(QStringLiteral("Aktuelles Wartungsformular drucken"), GBEinzel);
    CB0 = new QCheckBox(QStringLiteral("Maschinennummer einblenden"), GBEinzel);
    CB1 = new QCheckBox(QStringLiteral("Kostenstellenbezeichnung einblenden"), GBEinzel);
    CB2 = new QCheckBox(QStringLiteral("Zählerstände einblenden"), GBEinzel);
    RB2 = new QRadioButton(QStringLiteral("Aktuelles Wartungsformular inkl. Infodateien drucken"), GBEinzel);
    RB3 = new QRadioButton(QStringLiteral("Leeres Wartungsformular Drucken"), GBEinzel);
    auto *einzel = new QGridLayout(GBEinzel);
    einzel->addWidget(RB1, 0, 0, 1, 2);
    einzel->addWidget(CB0, 1, 1);
    einzel->addWidget(CB1, 2, 1);
    einzel->addWidget(CB2, 3, 1);
    einzel->addWidget(RB2, 4, 0, 1, 2);
    einzel->addWidget(RB3, 5, 0, 1, 2);
    // The radio buttons span both columns, so this empty strip of 20 pixels indents the three
    // boxes that belong to RB1.
    einzel->setColumnMinimumWidth(0, 20);
    outer->addWidget(GBEinzel);

    GBListen = new QGroupBox(QStringLiteral("Listen"), choices);
    Label2 = new QLabel(QStringLiteral("Mitarbeiterfilter:"), GBListen);
    Edit1 = readOnlyField(GBListen);
    CB10 = new QCheckBox(QStringLiteral("nach Mitarbeiter sortieren"), GBListen);
    Label1 = new QLabel(QStringLiteral("MSR-Filter:"), GBListen);
    Edit2 = readOnlyField(GBListen);
    auto *label3 = new QLabel(QStringLiteral("Drucktitel:"), GBListen);
    EdDrucktitel = new QLineEdit(GBListen);
    CB11 = new QCheckBox(QStringLiteral("Offene Wartungen / Störungen"), GBListen);
    CB12 = new QCheckBox(QStringLiteral("Geplante und Gedruckte Wartungen / Störungen"), GBListen);
    // Gets its caption in FormActivate, because the text contains MinDatum.
    CB13 = new QCheckBox(GBListen);
    RB4 = new QRadioButton(QStringLiteral("Liste aller Wartungen und Störungen drucken ( 1 Zeile pro Wartung/Störung)"), GBListen);
    RB5 = new QRadioButton(QStringLiteral("Liste aller Wartungen Störungen inkl. Anweisungen von drucken "), GBListen);
    CBVorlage = new QComboBox(GBListen);
    RB6 = new QRadioButton(QStringLiteral("Alle  Wartungsraporte von allen Mitarbeiter drucken"), GBListen);
    auto *listen = new QGridLayout(GBListen);
    listen->addWidget(Label2, 0, 0);
    listen->addWidget(Edit1, 0, 1);
    listen->addWidget(CB10, 0, 2);
    listen->addWidget(Label1, 1, 0);
    listen->addWidget(Edit2, 1, 1);
    listen->addWidget(label3, 2, 0);
    listen->addWidget(EdDrucktitel, 2, 1, 1, 2);
    listen->addWidget(CB11, 3, 0, 1, 3);
    listen->addWidget(CB12, 4, 0, 1, 3);
    listen->addWidget(CB13, 5, 0, 1, 3);
    listen->addWidget(RB4, 6, 0, 1, 3);
    listen->addWidget(RB5, 7, 0, 1, 3);
    listen->addWidget(CBVorlage, 8, 1, 1, 2);
    listen->addWidget(RB6, 9, 0, 1, 3);
    outer->addWidget(GBListen);

    // The six choices exclude each other across both groups.
    auto *gruppe = new QButtonGroup(this);
    for (QRadioButton *rb : {RB1, RB2, RB3, RB4, RB5, RB6})
        gruppe->addButton(rb);
    // The start value for the list case; FormActivate moves the choice to RB1 when an order is
    // given.
    RB4->setChecked(true);

    setChoices(choices);
    // A damaged template is reported before anything is printed, and the dialog stays open.
    disconnect(BtnDrucken, nullptr, this, nullptr);
    // Cuts whatever connections lead from the two buttons to this dialog by now. One left in place
    // would act beside the handlers below and skip the template check.
    disconnect(BtnVorschau, nullptr, this, nullptr);
    connect(BtnDrucken, &QPushButton::clicked, this, [this] {
        if (vorlageBereit())
            BtnDruckenClick();
    });
    connect(BtnVorschau, &QPushButton::clicked, this, [this] {
        if (vorlageBereit())
            BtnVorschauClick();
    });

    CBVorlage->addItem(StandardVorlage);
    CBVorlage->addItems(vorlagenDateien());
    CBVorlage->setCurrentIndex(0);

    // The handlers hang on clicked, which setChecked does not emit, so the ticks set by
    // FormActivate and LadeWartungen cause no reload.
    for (QRadioButton *rb : {RB1, RB2, RB3})
        connect(rb, &QRadioButton::clicked, this, [this, rb] { einzelClick(rb); });
    for (QRadioButton *rb : {RB4, RB5, RB6})
        connect(rb, &QRadioButton::clicked, this, [this] { listeClick(); });
    for (QCheckBox *box : {CB11, CB12, CB13})
        connect(box, &QCheckBox::clicked, this, [this, box] { statusClick(box); });
    connect(CB10, &QCheckBox::clicked, this, [this] {
        if (m_initLaeuft)
            return;
        LadeWartungen();
        buttonsFolgen();
    });
    // activated answers to the user's choice alone, not to filling the box above. Picking a
    // template implies the checklist, and since setChecked emits no clicked signal, listeClick is
    // called by hand.
    connect(CBVorlage, &QComboBox::activated, this, [this] {
        RB5->setChecked(true);
        listeClick();
    });
    TFmBldDlg::InitFormFont(this);
}

// std::exchange gives the old flag and sets the new one, so FormActivate runs at the first show
// and a later show keeps the user's choices.
void TPrinterWalDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    if (!std::exchange(m_aktiviert, true))
        FormActivate();
}

// Sets the controls for one of two cases. With WalId above 0 the single forms are offered and the
// list choices are locked; otherwise RB1 and RB2 are locked, while the blank form and the lists
// stay open.
void TPrinterWalDlg::FormActivate()
{
    WalChange = false;
    CB10->setChecked(false);
    // Taken over now because druckeDokument writes the ids it prints into the same LB0. Later
    // reloads use this copy and still see the orders the caller gave.
    m_gegeben = TPrnLbDlg::ids(PrnLbDlg->LB0);
    if (WalId > 0) {
        for (QRadioButton *rb : {RB1, RB2, RB3})
            rb->setEnabled(true);
        RB1->setChecked(true);
        RB1->setText("Aktuellen Entstörungsrapport [RefNr.: " + RefNr + "] drucken");
        // The element type is spelled out because the braces mix pointers to different widget
        // classes, from which none can be deduced.
        for (QWidget *w : std::initializer_list<QWidget *>{CB10, EdDrucktitel, CB11, CB12, CB13, RB4, RB5, RB6})
            w->setEnabled(false);
    } else {
        RB1->setEnabled(false);
        RB2->setEnabled(false);
        RB3->setEnabled(true);
        RB1->setText(QStringLiteral("Aktuellen Wartungs-/ Störrapport drucken"));
        RB2->setText(QStringLiteral("Aktuelle Wartungs-/ Entstörungsdokumentation drucken"));
        for (QWidget *w : std::initializer_list<QWidget *>{CB10, EdDrucktitel, RB4, RB5, RB6, CB11, CB12, CB13})
            w->setEnabled(true);
        // The caller's WalTyp becomes a choice of status groups: 0 ticks CB11 and CB12, 1 ticks
        // CB11, 2 or 3 ticks CB12, and 4 ticks CB13.
        CB11->setChecked(WalTyp == 0 || WalTyp == 1);
        CB12->setChecked(WalTyp == 0 || WalTyp == 2 || WalTyp == 3);
        CB13->setChecked(WalTyp == 4);
    }
    CB13->setText("Erledigte Wartungen / Störungen ab dem " + kurzDatum(MinDatum.date()));
    GBEinzel->setFocus();
    // From here on the handlers react. The first load is called directly below, as the ticks set
    // above raised no signal.
    m_initLaeuft = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LadeWartungen();
    QApplication::restoreOverrideCursor();
    buttonsFolgen();
}

WalDruckAuswahl TPrinterWalDlg::auswahl() const
{
    WalDruckAuswahl a;
    a.walId = WalId;
    a.anzTyp = AnzTyp;
    a.grpId = GrpId;
    a.mabId = MabId;
    a.walPri = WalPri;
    a.fmsr = FMSR;
    a.minDatum = MinDatum.date();
    a.offen = CB11->isChecked();
    a.geplant = CB12->isChecked();
    a.erledigt = CB13->isChecked();
    a.sortiert = CB10->isChecked();
    a.alleRapporte = RB6->isChecked();
    a.walTyp = WalTyp;
    return a;
}

// Loads the orders for the present choices into AnzWal and brings captions, filter fields and
// boxes into line. A single order empties the filter fields; a list falls into one of three cases:
// given ids, department or staff member.
void TPrinterWalDlg::LadeWartungen()
{
    const WalDruckAuswahl a = auswahl();
    if (a.einzeln()) {
        Edit1->clear();
        Edit2->clear();
        // Without the leading :: the name would find this method, which takes no arguments.
        AnzWal = ::LadeWartungen(m_db, a, {});
    } else {
        // The caller has already picked these orders by id, so the status boxes are set to open
        // and planned and locked.
        if (a.gegeben()) {
            CB11->setChecked(true);
            CB12->setChecked(true);
            CB13->setChecked(false);
            for (QCheckBox *box : {CB11, CB12, CB13})
                box->setEnabled(false);
        } else if (a.abteilung()) {
            Label2->setText(QStringLiteral("Abteilungsfilter:"));
            CB10->setText(QStringLiteral("nach Abteilungen sortiert"));
            // A filter on one department fixes the sorting: with GrpId 5 the box is ticked here
            // and disabled at the end of the method, with 0 the user's own tick stays. MabId works
            // the same way below.
            if (GrpId != 0)
                CB10->setChecked(true);
        } else {
            Label2->setText(QStringLiteral("Mitarbeiterfilter:"));
            CB10->setText(QStringLiteral("nach Mitarbeiter sortiert"));
            if (MabId != 0)
                CB10->setChecked(true);
        }
        // The choices are read afresh, since the branches above may have changed CB10 to CB13
        // after `a` was taken.
        AnzWal = ::LadeWartungen(m_db, auswahl(), m_gegeben);
        const QString n = QString::number(AnzWal);
        RB4->setText(QStringLiteral("Liste aller (%1) Wartungen und Störungen drucken ( 1 Zeile pro Wartung/Störung)").arg(n));
        RB5->setText(QStringLiteral("Liste aller (%1) Wartungen Störungen inkl. Anweisungen drucken. Verwendete Vorlage:").arg(n));
        RB6->setText(QStringLiteral("Alle (%1) Wartungsraporte von allen Mitarbeiter drucken").arg(n));
        // druckeDokument reads the filter text back from this field, so it must be filled before a
        // list is printed.
        Edit1->setText(FText);
        Edit2->setText(FMSR);
    }
    // Grouping means something only while the list is not of one staff member or department.
    const int gefiltert = a.abteilung() ? GrpId : MabId;
    CB10->setEnabled(!a.einzeln() && gefiltert <= 0);
}

// Single forms can be printed whatever the list holds. The list choices need at least one order,
// so call this after LadeWartungen has set AnzWal.
void TPrinterWalDlg::buttonsFolgen()
{
    if (RB1->isChecked() || RB3->isChecked()) {
        BtnDrucken->setEnabled(true);
        BtnVorschau->setEnabled(true);
    } else if (RB2->isChecked()) {
        // The documentation sheet is only printed directly.
        BtnDrucken->setEnabled(true);
        BtnVorschau->setEnabled(false);
    } else {
        BtnDrucken->setEnabled(AnzWal != 0);
        BtnVorschau->setEnabled(AnzWal != 0);
    }
}

// Leaves the loaded list and AnzWal alone. Sorting has no meaning for a single form; listeClick
// brings the box back through LadeWartungen.
void TPrinterWalDlg::einzelClick(QRadioButton *rb)
{
    rb->setChecked(true);
    CB10->setEnabled(false);
    buttonsFolgen();
}

// Reloads even when just the kind of list changes, because auswahl passes the state of RB6 on as
// alleRapporte.
void TPrinterWalDlg::listeClick()
{
    if (m_initLaeuft)
        return;
    LadeWartungen();
    buttonsFolgen();
}

// If the user clears the last tick, the same box gets it back: clearing CB11 while CB12 and CB13
// are empty ticks CB11 again. setChecked emits no clicked signal, so this does not call itself.
void TPrinterWalDlg::statusClick(QCheckBox *box)
{
    if (m_initLaeuft)
        return;
    // The list always shows at least one status group.
    if (!CB11->isChecked() && !CB12->isChecked() && !CB13->isChecked())
        box->setChecked(true);
    LadeWartungen();
    buttonsFolgen();
}

// Joins the ticked groups for the list heading: CB11 and CB12 together give "offen; geplant".
QString TPrinterWalDlg::statusText() const
{
    QStringList s;
    if (CB11->isChecked())
        s << QStringLiteral("offen");
    if (CB12->isChecked())
        s << QStringLiteral("geplant");
    if (CB13->isChecked())
        s << QStringLiteral("erledigt");
    return s.join(QStringLiteral("; "));
}

// Empty while finished orders are not listed, since the start date limits those alone.
QString TPrinterWalDlg::erledigtAbText() const
{
    return CB13->isChecked() ? "erledigt ab " + kurzDatum(MinDatum.date()) : QString();
}

// Reads the template as a trial and keeps just the error text. With another choice than RB5, or
// with the standard layout at index 0, there is no file to check.
bool TPrinterWalDlg::vorlageBereit()
{
    if (!RB5->isChecked() || CBVorlage->currentIndex() <= 0)
        return true;
    QString fehler;
    if (VorlageLaden(CBVorlage->currentText(), &fehler))
        return true;
    showMessage(Message{fehler, MsgType::Error, MsgButton::Ok, MsgPlacement::OnForm, this});
    return false;
}

void TPrinterWalDlg::druckeDokument()
{
    currentPrinter().copies = 1;
    // A preview of one choice may be followed by printing another; orders left over from the first
    // run would otherwise be marked as printed too.
    m_zuMarkieren.clear();
    // The filter is passed on in quotation marks: a field showing Werkstatt gives "Werkstatt", an
    // empty field gives just the pair of marks.
    const QString filter = u'"' + Edit1->text() + u'"';
    // GrpId 0 counts as the department case as well; a negative value such as the default -1 does
    // not.
    const bool abteilung = GrpId >= 0;
    if (RB1->isChecked()) {
        // The call below has no parameter for an order, so the id travels in the shared LB0 and
        // has to be there first.
        PrnLbDlg->LB0 = QStringList{QString::number(WalId)};
        WartungsrapportDrucken(m_db, CB0->isChecked(), CB1->isChecked(), CB2->isChecked());
        m_zuMarkieren = {WalId};
    } else if (RB2->isChecked()) {
        WartungsdokumentDrucken(m_db, WalId, true);
    } else if (RB3->isChecked()) {
        // Without a chosen order this holds WalId as it stands, for example -1. Neither this
        // branch nor the documentation above fills m_zuMarkieren, so printing them marks no order.
        PrnLbDlg->LB0 = QStringList{QString::number(WalId)};
        LeererRapportDrucken(m_db);
    } else if (RB4->isChecked()) {
        WartungslisteDrucken(m_db, filter, EdDrucktitel->text(), CB10->isChecked(), abteilung, statusText(), erledigtAbText());
    } else if (RB5->isChecked() && CBVorlage->currentIndex() > 0) {
        // This case has to be tested before the plain RB5 branch, which would take a chosen
        // template as well. The title from EdDrucktitel is not passed to a template.
        ChecklisteVorlageDrucken(m_db, CBVorlage->currentText(), filter, CB10->isChecked(), abteilung, statusText(),
                                 erledigtAbText(), Typ);
    } else if (RB5->isChecked()) {
        ChecklisteDrucken(m_db, filter, EdDrucktitel->text(), CB10->isChecked(), abteilung, statusText(), erledigtAbText(), Typ);
    } else if (RB6->isChecked()) {
        PrnLbDlg->LB0.clear();
        // The ids are taken from column index 1 of SgSort row by row, so the forms come in the
        // order of that grid.
        for (int i = 0; i < PrnLbDlg->SgSort.rowCount(); ++i)
            PrnLbDlg->LB0 << PrnLbDlg->SgSort.cell(1, i);
        WartungsrapportDrucken(m_db, CB0->isChecked(), CB1->isChecked(), CB2->isChecked());
        m_zuMarkieren = TPrnLbDlg::ids(PrnLbDlg->LB0);
    }
}

// RB2 would fall through to the last title, but buttonsFolgen disables the preview for it.
QString TPrinterWalDlg::vorschauTitel() const
{
    if (RB1->isChecked() || RB3->isChecked())
        return QStringLiteral("Wartungsformular");
    if (RB4->isChecked())
        return QStringLiteral("Wartungsliste");
    if (RB5->isChecked())
        return QStringLiteral("Wartungsliste mit Anweisungen");
    return QStringLiteral("Wartungsformulare");
}

void TPrinterWalDlg::accept()
{
    // Only forms that reached the printer count as printed: straight away, or from the
    // preview when the user printed there.
    if (Gedruckt && !m_zuMarkieren.isEmpty()) {
        try {
            // The counts add up over repeated calls, and WalChange once set is not taken back
            // here. If the update throws, both stay as they were, the error is shown and the
            // dialog still closes.
            const int n = WartungenGedruckt(m_db, m_zuMarkieren);
            AnzChange += n;
            WalChange = WalChange || n > 0;
        } catch (const DbError &e) {
            showMessage(failureText(e), MsgType::Error, MsgButton::Ok);
        }
    }
    m_zuMarkieren.clear();
    TPrintOptionsDlg::accept();
}
