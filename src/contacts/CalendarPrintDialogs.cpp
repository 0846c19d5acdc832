/*
 * Three print dialogs built on TPrintOptionsDlg, each supplying its own druckeDokument and preview
 * title. The planner and absence chart dialogs add no choices and pass on what their caller
 * provided. The holiday dialog adds a year and a number of copies, and puts a check of the year in
 * front of the base class's print and preview handlers.
 */
#include "CalendarPrintDialogs.h"

#include "CalendarPrintouts.h"
#include "Clock.h"
#include "FmBldDialog.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "NumberInput.h"
#include "PrinterSystem.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr PrintDialogKey PrinterRes{"Absenzdaten drucken", "SegDrucken"};
constexpr PrintDialogKey PrinterFet{"Feiertagesliste drucken", "MabDrucken"};
constexpr PrintDialogKey PrinterAbs{"Absenzdaten drucken", "AbsDrucken"};

} // namespace

TPrinterResDlg::TPrinterResDlg(Db &db, const MonthPlanner &planner, QWidget *parent)
    : TPrintOptionsDlg(PrinterRes, parent), m_db(db), m_planner(planner)
{
    setObjectName(QStringLiteral("PrinterResDlg"));
    setChoices(nullptr);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterResDlg::druckeDokument()
{
    // The month, count and title are read only at this point, so values set after construction
    // still take effect.
    ResDrucken(m_db, m_planner, AktJa, AktMo, AnzRes, Titel);
}

QString TPrinterResDlg::vorschauTitel() const
{
    return QStringLiteral("Resourcenplanung drucken");
}

TPrinterFetDlg::TPrinterFetDlg(Db &db, QWidget *parent) : TPrintOptionsDlg(PrinterFet, parent), m_db(db)
{
    setObjectName(QStringLiteral("PrinterFetDlg"));
    auto *box = new QGroupBox(this);
    CB0 = new QComboBox(box);
    CB0->setEditable(true);
    const int year = Clock::today().year();
    // In 2024 the list runs from 2016 to 2029. With a clock at 2010 or earlier it stays empty, but
    // the year can still be typed.
    if (year > 2010)
        for (int y = 2016; y <= year + 5; ++y)
            CB0->addItem(QString::number(y));
    // The box is editable, so this puts the year in even when the list has no such entry.
    CB0->setCurrentText(QString::number(year));
    NumberInput::attach(CB0, ValueRanges::jahr(QStringLiteral("Jahr")));
    Anzahl = new QSpinBox(box);
    NumberInput::attach(Anzahl, ValueRanges::kopien());
    Anzahl->setValue(1);
    auto *yearLine = new QHBoxLayout;
    yearLine->addWidget(new QLabel(QStringLiteral("Feiertagsliste für das  Jahr :"), box));
    yearLine->addWidget(CB0);
    yearLine->addWidget(new QLabel(QStringLiteral("drucken"), box));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Anzahl Kopien:"), Anzahl);
    auto *lines = new QVBoxLayout(box);
    lines->addLayout(yearLine);
    lines->addLayout(form);
    setChoices(box);
    // All connections from the two buttons to this dialog are dropped before the checked handlers
    // are connected. Otherwise a click could also run a handler that does not look at the year.
    disconnect(BtnDrucken, nullptr, this, nullptr);
    disconnect(BtnVorschau, nullptr, this, nullptr);
    connect(BtnDrucken, &QPushButton::clicked, this, &TPrinterFetDlg::druckenGeprueft);
    connect(BtnVorschau, &QPushButton::clicked, this, &TPrinterFetDlg::vorschauGeprueft);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterFetDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    setWindowIcon(moduleIcon(AktModul));
    // Each showing starts again with one copy, in the printer's settings as well as in the field,
    // so an earlier choice does not carry over.
    currentPrinter().copies = 1;
    Anzahl->setValue(1);
    Anzahl->setFocus();
}

std::optional<int> TPrinterFetDlg::chosenYear() const
{
    const NumberReading year = NumberInput::of(CB0)->read();
    // Only a whole number is a year: 2024 is taken, 2024.5 is not, and neither is text that gives
    // no value.
    if (!year.wert || *year.wert != std::trunc(*year.wert))
        return std::nullopt;
    return int(*year.wert);
}

bool TPrinterFetDlg::yearIsValid() const
{
    if (chosenYear())
        return true;
    showMessage(MessAlgText(97, CB0->currentText()), MsgType::Error, MsgButton::Ok);
    return false;
}

void TPrinterFetDlg::druckenGeprueft()
{
    if (!yearIsValid())
        return;
    // The copies reach the printer only after the year has passed, and before the base handler
    // starts the job.
    currentPrinter().copies = Anzahl->value();
    BtnDruckenClick();
}

void TPrinterFetDlg::vorschauGeprueft()
{
    if (!yearIsValid())
        return;
    currentPrinter().copies = Anzahl->value();
    BtnVorschauClick();
}

void TPrinterFetDlg::druckeDokument()
{
    // The year is read from the box again and dereferenced without a test, so this relies on
    // yearIsValid having succeeded in the button's handler first.
    FetDrucken(m_db, *chosenYear());
}

QString TPrinterFetDlg::vorschauTitel() const
{
    return QStringLiteral("Feiertagsliste drucken");
}

TPrinterAbsDlg::TPrinterAbsDlg(const AbsenceChart &chart, QWidget *parent)
    : TPrintOptionsDlg(PrinterAbs, parent), m_chart(chart)
{
    setObjectName(QStringLiteral("PrinterAbsDlg"));
    setChoices(nullptr);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterAbsDlg::druckeDokument()
{
    // The chart arrives complete from the caller, which is why this dialog needs no database.
    AbsDrucken(m_chart);
}

QString TPrinterAbsDlg::vorschauTitel() const
{
    return QStringLiteral("Absenzübersicht");
}
