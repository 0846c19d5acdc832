/*
 * Collects what an equipment data sheet should contain and passes it to AggregatdatenDrucken().
 * showEvent() ticks the sections that suit the caller's Nummer and Aggregate, and ticking a
 * section with a date range fills its empty date fields. optionen() then turns the state of the
 * controls into the option record that druckeDokument() prints with.
 */
#include "PrinterAgrDialog.h"

#include "Clock.h"
#include "DateInput.h"
#include "Db.h"
#include "FmBldDialog.h"
#include "PrnLbDialog.h"
#include "VarGlobal.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TPrinterAgrDlg::TPrinterAgrDlg(Db &db, QWidget *parent) : TPrintOptionsDlg(PrintDialogs::PrinterAgr, parent), m_db(db)
{
    setObjectName(QStringLiteral("PrinterAgrDlg"));
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    CB0 = new QCheckBox(QStringLiteral("Grunddaten / Technische Daten"), box);
    CB5 = new QCheckBox(QStringLiteral("Kosten"), box);
    CB4 = new QCheckBox(QStringLiteral("Artikelverweis (Aggregat bestehend aus ...)"), box);
    CB1 = new QCheckBox(QStringLiteral("Wartungsvorgaben / Wartungsanweisungen"), box);
    CB2 = new QCheckBox(QStringLiteral("Zähler"), box);
    CB3 = new QCheckBox(QStringLiteral("Lebenslauf"), box);
    Ed1 = new QLineEdit(box);
    Ed2 = new QLineEdit(box);
    Ed3 = new QLineEdit(box);
    Ed4 = new QLineEdit(box);
    for (QLineEdit *ed : {Ed1, Ed2, Ed3, Ed4})
        DateInput::attach(ed, false);
    int row = 0;
    for (QCheckBox *cb : {CB0, CB5, CB4, CB1})
        grid->addWidget(cb, row++, 0, 1, 5);
    // Lays out a section with its date range in one grid line. The lambda works on row by
    // reference, so each call moves on to the next line and the group box added later lands below
    // both.
    auto datumsZeile = [&](QCheckBox *cb, QLineEdit *von, QLineEdit *bis) {
        grid->addWidget(cb, row, 0);
        grid->addWidget(new QLabel(QStringLiteral("Startdatum:"), box), row, 1);
        grid->addWidget(von, row, 2);
        grid->addWidget(new QLabel(QStringLiteral("Enddatum:"), box), row, 3);
        grid->addWidget(bis, row, 4);
        ++row;
    };
    datumsZeile(CB2, Ed1, Ed2);
    datumsZeile(CB3, Ed3, Ed4);
    auto *formen = new QGroupBox(box);
    auto *formenLayout = new QVBoxLayout(formen);
    RB0 = new QRadioButton(QStringLiteral("Kurzliste mit Datum, Zählerstand, Wartungstext, Kosten (Ist-Datum)"), formen);
    RB4 = new QRadioButton(QStringLiteral("Kurzliste mit Datum, Zählerstand, Wartungstext, Feedback (Soll- oder Istdatum)"), formen);
    RB8 = new QRadioButton(QStringLiteral("Kurzliste mit Datum,  Wartungstext, Feedback (Soll- oder Isttdatum)"), formen);
    RB1 = new QRadioButton(QStringLiteral("Liste mit Datum, Zählerstand, Aufwendungen, Wartungstext, Kosten, Feedback"), formen);
    RB2 = new QRadioButton(QStringLiteral("Detailinformationen zum Lebenslauf ausdrucken (Min. eine Seite pro Eintrag)"), formen);
    // The buttons share the group box as parent, which makes Qt keep them mutually exclusive.
    for (QRadioButton *rb : {RB0, RB4, RB8, RB1, RB2})
        formenLayout->addWidget(rb);
    RB0->setChecked(true);
    grid->addWidget(formen, row, 0, 1, 5);
    setChoices(box);
    TFmBldDlg::InitFormFont(this);

    // toggled also fires when showEvent() ticks the box by code, so the dates are filled there
    // too. It does not fire for a box that is already ticked.
    connect(CB2, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            zaehlerDaten();
    });
    connect(CB3, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            lebenslaufDaten();
    });
}

void TPrinterAgrDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    // Exactly one item counts as a single print; an empty list takes the branch path with every
    // section ticked.
    if (Aggregate.size() == 1) {
        setWindowTitle(QStringLiteral("Einzelaggregatedaten drucken"));
        // The tab decides which section starts ticked: tab 4, for example, ticks CB2, which in
        // turn runs zaehlerDaten(). Ticks are only added here, so those from an earlier show of
        // the same dialog stay.
        switch (Nummer) {
        case 0:
        case 1:
        case 6:
            CB0->setChecked(true);
            break;
        case 2:
            CB4->setChecked(true);
            break;
        case 3:
            CB1->setChecked(true);
            break;
        case 4:
            CB2->setChecked(true);
            break;
        case 5:
            CB3->setChecked(true);
            break;
        default:
            break;
        }
    } else {
        setWindowTitle(QStringLiteral("Aggregatedaten eines Zweigs drucken"));
        for (QCheckBox *cb : {CB0, CB1, CB2, CB3, CB4, CB5})
            cb->setChecked(true);
    }
}

void TPrinterAgrDlg::zaehlerDaten()
{
    // Only an empty field is filled, so a date the user typed survives unticking and ticking the
    // box again.
    if (Ed1->text().isEmpty()) {
        QVariant erstes = m_db.value(QStringLiteral("select min(Zwa_Datum) from ZwaDaten where Zwa_AgrId = ?"), {AgrId});
        // min() over no rows yields null, so an item without readings falls back to the date in
        // ZwnDaten and, if that is missing too, to today.
        if (erstes.isNull() || !erstes.isValid())
            erstes = m_db.value(QStringLiteral("select first 1 Zwn_Datum from ZwnDaten where Zwn_AgrId = ?"), {AgrId});
        const QDate datum = erstes.isNull() || !erstes.isValid() ? Clock::today() : erstes.toDateTime().date();
        DateInput::show(Ed1, datum);
    }
    if (Ed2->text().isEmpty())
        DateInput::show(Ed2, Clock::today());
}

void TPrinterAgrDlg::lebenslaufDaten()
{
    // These are proposals the user sees and can change; optionen() has its own defaults for fields
    // emptied afterwards.
    if (Ed3->text().isEmpty())
        DateInput::show(Ed3, QDate(2000, 1, 1));
    if (Ed4->text().isEmpty())
        DateInput::show(Ed4, Clock::today());
}

AgrDruckOptionen TPrinterAgrDlg::optionen() const
{
    // An empty field takes its default; a text that is no date the field has refused.
    auto datum = [](const QLineEdit *ed, const QDate &vorgabe) {
        // DateInput::value() gives an optional, and without a value the default passed in takes
        // its place.
        const std::optional<QDateTime> d = DateInput::value(ed);
        return d ? d->date() : vorgabe;
    };
    AgrDruckOptionen o;
    // One box controls three sections of the sheet, which therefore appear or vanish together.
    o.Allgemein = o.TechDaten = o.ZaehlerDef = CB0->isChecked();
    o.Kosten = CB5->isChecked();
    o.Artikel = CB4->isChecked();
    o.Wartungen = CB1->isChecked();
    o.Zaehlwerte = CB2->isChecked();
    o.Lebenslauf = CB3->isChecked();
    // RB0 has no flag of its own: when these four are all false, the short list by actual date is
    // meant. A new form needs both a button and a flag here.
    o.LebKurzSollIst = RB4->isChecked();
    o.LebKurzOhneZaehler = RB8->isChecked();
    o.LebListe = RB1->isChecked();
    o.LebDetail = RB2->isChecked();
    o.ZwnVon = datum(Ed1, QDate(1999, 1, 1));
    o.ZwnBis = datum(Ed2, Clock::today());
    // An emptied start field counts as 1 January 1999, a year before the date that
    // lebenslaufDaten() proposes.
    o.LebVon = datum(Ed3, QDate(1999, 1, 1));
    o.LebBis = datum(Ed4, Clock::today());
    return o;
}

void TPrinterAgrDlg::druckeDokument()
{
    // The controls are read afresh on each call, so changes made between two prints take effect.
    AggregatdatenDrucken(m_db, Aggregate, optionen());
}

QString TPrinterAgrDlg::vorschauTitel() const
{
    return QStringLiteral("Aggregatedaten drucken");
}
