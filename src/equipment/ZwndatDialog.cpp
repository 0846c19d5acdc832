#include "ZwndatDialog.h"

#include "DateInput.h"
#include "DateText.h"
#include "Clock.h"
#include "CounterFormat.h"
#include "DBVexaProf.h"
#include "MessWatText.h"
#include "NumberInput.h"
#include "PrnLbDialog.h"
#include "ValueRanges.h"
#include "VarGlobal.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

QLabel *panel(QWidget *parent)
{
    auto *p = new QLabel(parent);
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p->setMinimumWidth(140);
    return p;
}

QString today()
{
    return DateText::of(Clock::today());
}

} // namespace

TZwndatDlg::TZwndatDlg(QWidget *parent)
    : QDialog(parent), Ed1(new QLineEdit(this)), Ed2(new QLineEdit(this)), Ed3(new QLineEdit(this)), P1(panel(this)),
      P2(panel(this)), P3(panel(this)), BtnDatum(new QPushButton(QStringLiteral("..."), this)),
      Btnuebernehmen(new QPushButton(QStringLiteral("Sichern / Beenden"), this)),
      BtanAbbrechen(new QPushButton(QStringLiteral("Abbrechen"), this)),
      GroupBox1(new QGroupBox(QStringLiteral("Zählwertdaten"), this))
{
    BtnDatum->setToolTip(QStringLiteral("Aktuelles Datum eintragen"));
    BtnDatum->setAutoDefault(false);
    BtanAbbrechen->setAutoDefault(false);
    Btnuebernehmen->setDefault(true);
    for (QLineEdit *ed : {Ed1, Ed3})
        ed->setAlignment(Qt::AlignRight);
    // The values are typed in the dialog's own format, and refused as soon as they are left.
    // Exactly -1 in either edit stands for "not given", as an empty edit does.
    for (auto [edit, range] : {std::pair{Ed1, ValueRanges::zaehlerstand(QStringLiteral("Absolutwert"))},
                               std::pair{Ed3, ValueRanges::zaehlerDelta()}}) {
        NumberInput *input = NumberInput::attach(edit, range);
        input->setReader(ZaehlwertAusText);
        input->setNotGiven(-1);
    }
    DateInput::attach(Ed2, false);

    auto *grid = new QGridLayout(GroupBox1);
    grid->addWidget(new QLabel(QStringLiteral("Aktueller  Absolutwert:"), GroupBox1), 0, 0);
    grid->addWidget(P1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Neuer  Absolutwert:"), GroupBox1), 0, 2);
    grid->addWidget(Ed1, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Aktuelles Datum:"), GroupBox1), 1, 0);
    grid->addWidget(P2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Neues Datum:"), GroupBox1), 1, 2);
    grid->addWidget(Ed2, 1, 3);
    grid->addWidget(BtnDatum, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Aktueller Deltawert:"), GroupBox1), 2, 0);
    grid->addWidget(P3, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Neuer  Deltawert:"), GroupBox1), 2, 2);
    grid->addWidget(Ed3, 2, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btnuebernehmen);
    buttons->addWidget(BtanAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);

    // The keyboard walks the entries in the order they are read: value, date, delta.
    setTabOrder(Ed1, Ed2);
    setTabOrder(Ed2, BtnDatum);
    setTabOrder(BtnDatum, Ed3);
    setTabOrder(Ed3, Btnuebernehmen);
    setTabOrder(Btnuebernehmen, BtanAbbrechen);

    connect(BtnDatum, &QPushButton::clicked, this, [this] { Ed2->setText(today()); });
    connect(Btnuebernehmen, &QPushButton::clicked, this, &TZwndatDlg::BtnuebernehmenClick);
    connect(BtanAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

ZaehlwertEingabe TZwndatDlg::eingabe(int status) const
{
    return ZaehlwertEingabe::ausDialog(AbsWert, AbsDelta, AbsDatum, status);
}

void TZwndatDlg::showEvent(QShowEvent *event)
{
    if (!m_activated) {
        m_activated = true;
        activate();
    }
    QDialog::showEvent(event);
}

void TZwndatDlg::activate()
{
    setWindowTitle(QStringLiteral("Zählwert <") + AgrName + QStringLiteral("> editieren"));
    P1->setText(AbsWert >= 0 ? FormatZaehlwert(AbsWert) : QString());
    P3->setText(AbsDelta >= 0 ? FormatZaehlwert(AbsDelta) : QString());
    if (AbsDatum.isValid()) {
        P2->setText(DateText::of(AbsDatum.date()));
        Ed2->clear();
    } else {
        P2->clear();
        Ed2->setText(today());
    }
    Ed1->clear();
    Ed3->clear();
    Ed1->setFocus();
}

void TZwndatDlg::refuse(QLineEdit *edit)
{
    edit->setFocus();
    edit->selectAll();
}

void TZwndatDlg::BtnuebernehmenClick()
{
    // A typing error in one edit is never taken as "not given": the other value alone
    // would be stored and the mistyped one silently lost.
    for (QLineEdit *edit : {Ed1, Ed2, Ed3})
        if (NumberInput::of(edit)->check().refused())
            return;
    const std::optional<double> wert = NumberInput::of(Ed1)->read().wert;
    const std::optional<double> delta = NumberInput::of(Ed3)->read().wert;
    // -1 stands for "not given": at least one value must be given.
    if (wert.value_or(-1) == -1 && delta.value_or(-1) == -1)
        return refuse(Ed1);

    const QDate datum = DateText::readDate(Ed2->text()).value_or(QDate());
    if (!datum.isValid()) {
        TDM1::MessageDlgPro(MessWatText(50, Ed2->text()), MsgType::Error, MsgButton::Ok, this);
        return refuse(Ed2);
    }
    // A reading dated before the current one would push the newer reading into the
    // history and make the older one current; one dated after today would refuse every
    // real reading after it.
    if (const ZaehlwertErgebnis zulaessig = ablesedatumPruefen(datum, AbsDatum.date());
        zulaessig != ZaehlwertErgebnis::Neu) {
        TDM1::MessageDlgPro(ablesedatumMeldung(zulaessig, datum), MsgType::Error, MsgButton::Ok, this);
        return refuse(Ed2);
    }
    AbsWert = wert.value_or(-1);
    AbsDelta = delta.value_or(-1);
    AbsDatum = QDateTime(datum, QTime(0, 0));
    accept();
}
