/*
 * Lets the user pick printer, paper bin and print quality, and carries each choice into the shared
 * currentPrinter() object and into a small settings file named after the frame's key. InitFrame
 * has to run first: it sets the key, fills the boxes and reconciles the stored choice with what
 * the printers offer now. After that the three slots react to the user, apply the change and call
 * save(). Once filled, CBSchacht, LBSchachttext, LBSchachtNummer and m_bins share one order, so a
 * position in the box identifies the bin in the lists as well.
 */
#include "PrnFrame.h"

#include "BackgroundRead.h"
#include "Messages.h"
#include "Paths.h"
#include "TextFile.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// The per-user settings folder "USER" below PfadAppData.
QString userFolder()
{
    return subFolder(PfadAppData.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                           : PfadAppData,
                     QStringLiteral("USER"));
}

} // namespace

// Builds the widgets only. The boxes stay empty and no quality is checked until InitFrame runs.
TPrnAuswahl::TPrnAuswahl(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PrnAuswahl1"));

    GroupBox1 = new QGroupBox(QStringLiteral("Drucker"), this);
    Label1 = new QLabel(QStringLiteral("Name:"), GroupBox1);
    CBPrn = new QComboBox(GroupBox1);
    CBPrn->setObjectName(QStringLiteral("CBPrn"));
    // The width follows from 24 characters instead of the longest entry, so a long printer name
    // cannot stretch the dialog.
    CBPrn->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBPrn->setMinimumContentsLength(24);
    Label2 = new QLabel(QStringLiteral("Schacht:"), GroupBox1);
    CBSchacht = new QComboBox(GroupBox1);
    CBSchacht->setObjectName(QStringLiteral("CBSchacht"));
    CBSchacht->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBSchacht->setMinimumContentsLength(24);
    auto *printerGrid = new QGridLayout(GroupBox1);
    printerGrid->addWidget(Label1, 0, 0);
    printerGrid->addWidget(CBPrn, 0, 1);
    printerGrid->addWidget(Label2, 1, 0);
    printerGrid->addWidget(CBSchacht, 1, 1);
    printerGrid->setColumnStretch(1, 1);

    GroupBox2 = new QGroupBox(QStringLiteral("Qualität"), this);
    RB0 = new QRadioButton(QStringLiteral("Entwurf"), GroupBox2);
    RB1 = new QRadioButton(QStringLiteral("Mittel"), GroupBox2);
    RB2 = new QRadioButton(QStringLiteral("Hoch"), GroupBox2);
    RB0->setObjectName(QStringLiteral("RB0"));
    RB1->setObjectName(QStringLiteral("RB1"));
    RB2->setObjectName(QStringLiteral("RB2"));
    auto *qualityBox = new QVBoxLayout(GroupBox2);
    qualityBox->addWidget(RB0);
    qualityBox->addWidget(RB1);
    qualityBox->addWidget(RB2);
    // The button ids are the PrnQuality values, so checkedId() can go unchanged into the printer
    // object and the file. With no button checked it returns -1, which applyQuality and save test
    // for.
    m_quality = new QButtonGroup(this);
    m_quality->addButton(RB0, QualityDraft);
    m_quality->addButton(RB1, QualityMedium);
    m_quality->addButton(RB2, QualityHigh);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GroupBox1, 1);
    layout->addWidget(GroupBox2);

    // These signals come from user actions, not from setCurrentIndex or setChecked. InitFrame and
    // fillBins can therefore set the boxes without a slot running and saving a half-filled frame.
    connect(CBPrn, &QComboBox::activated, this, &TPrnAuswahl::CBPrnChange);
    connect(CBSchacht, &QComboBox::activated, this, &TPrnAuswahl::CBSchachtChange);
    connect(m_quality, &QButtonGroup::buttonClicked, this, &TPrnAuswahl::RB0Click);
}

QString TPrnAuswahl::settingsFile() const
{
    return userFolder() + QLatin1Char('/') + m_key + QStringLiteral(".cfg");
}

// The printer is looked for in this order: the stored name, the printer object's present one, the
// system default, the first of the sorted list. It must be settled before LadeSchacht, which asks
// for the bins of currentPrinter().
void TPrnAuswahl::InitFrame(const QString &FBez)
{
    m_key = FBez;
    setFont(QFont(FormFontName, FormFontSize));

    QStringList printers = printerSystem().printerNames();
    printers.sort(Qt::CaseInsensitive);
    CBPrn->clear();
    CBPrn->addItems(printers);
    CBSchacht->clear();
    LBSchachttext.clear();
    LBSchachtNummer.clear();
    m_bins.clear();
    // An empty value matches no button, so all three end up unchecked.
    checkQuality(QString());

    const bool anyPrinter = !printers.isEmpty();
    CBPrn->setEnabled(anyPrinter);
    CBSchacht->setEnabled(anyPrinter);
    GroupBox2->setEnabled(anyPrinter);
    if (!anyPrinter) {
        // Pages can still be previewed and saved as PDF on the virtual A4 sheet.
        CBPrn->setPlaceholderText(QStringLiteral("Kein Drucker installiert"));
        CBPrn->setCurrentIndex(-1);
        // Leaving before the file is read or saved keeps the stored choice for the time when a
        // printer is installed again.
        return;
    }

    // Printer, paper bin and quality: all the file holds.
    LBPrn = TextFile::readLines(settingsFile(), {.maxLineLength = 4096, .maxLines = 3}).value_or(QStringList());
    CurrentPrinter &printer = currentPrinter();
    // The emptiness test also guards at(0) when no line could be read.
    const bool storedPrinterFound = !LBPrn.isEmpty() && printers.contains(LBPrn.at(0));
    QString chosen = storedPrinterFound ? LBPrn.at(0) : printer.name;
    if (!printers.contains(chosen)) // the printer object's printer is gone as well
        chosen = printers.contains(printerSystem().defaultPrinter()) ? printerSystem().defaultPrinter() : printers.first();
    // choose() resets paper and bin to the printer's defaults, so it is skipped when the printer
    // is already the right one.
    if (printer.name != chosen)
        printer.choose(chosen);
    CBPrn->setCurrentIndex(CBPrn->findText(chosen));

    // A failure does not return at once: the bin box and the quality buttons are still brought to
    // a defined state first.
    const bool binsRead = LadeSchacht();
    // A stored bin that the printer no longer offers gives its first bin.
    int binNumber = -1;
    // A bin number counts only together with its own printer, since the same number may mean
    // another bin elsewhere.
    if (storedPrinterFound && LBPrn.size() > 1) {
        bool isNumber = false;
        binNumber = LBPrn.at(1).trimmed().toInt(&isNumber);
        if (!isNumber)
            binNumber = -1;
    }
    fillBins(binNumber);

    // Without stored lines "Mittel" is preset. A file lacking its third line gives an empty value
    // here and leaves no button checked.
    if (LBPrn.isEmpty())
        RB1->setChecked(true);
    else
        checkQuality(LBPrn.value(2).trimmed());

    // When the bins could not be read, neither bin nor quality is applied and the file keeps its
    // earlier content.
    if (!binsRead)
        return;
    if (CBSchacht->count() > 0)
        Schachtsetzen(CBSchacht->currentIndex());
    else
        printer.bin.reset();
    applyQuality();
    save();
}

bool TPrnAuswahl::LadeSchacht()
{
    // Emptied before the query, so that an exception leaves no bins of the previous printer
    // behind.
    LBSchachttext.clear();
    LBSchachtNummer.clear();
    m_bins.clear();
    try {
        m_bins = printerSystem().paperBins(currentPrinter().name);
    } catch (const PrinterError &e) {
        showMessage(e.message, MsgType::Error, MsgButton::Ok);
        return false;
    }
    // Names go to the box and numbers to the file; the whole PaperBin stays in m_bins because
    // Schachtsetzen hands it to the printer object.
    for (const PaperBin &bin : std::as_const(m_bins)) {
        LBSchachttext << bin.name;
        LBSchachtNummer << QString::number(bin.number);
    }
    return true;
}

void TPrnAuswahl::fillBins(int selectNumber)
{
    CBSchacht->clear();
    CBSchacht->addItems(LBSchachttext);
    if (CBSchacht->count() == 0)
        return;
    // With the numbers 4, 7 and 15, selectNumber 7 gives index 1, while 9 is not found and gives
    // the first bin. This only changes the display; the caller applies the bin through
    // Schachtsetzen.
    const int index = LBSchachtNummer.indexOf(QString::number(selectNumber));
    CBSchacht->setCurrentIndex(index >= 0 ? index : 0);
}

void TPrnAuswahl::Schachtsetzen(int LBSchachtNummerIndex)
{
    if (LBSchachtNummerIndex < 0 || LBSchachtNummerIndex >= m_bins.size())
        return;
    // The paper stays the printer's own: a bin chooses where it comes from, not its size.
    currentPrinter().bin = m_bins.at(LBSchachtNummerIndex);
}

void TPrnAuswahl::checkQuality(const QString &value)
{
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // three are set one by one. "2" leaves only RB2 checked, "" none.
    m_quality->setExclusive(false);
    RB0->setChecked(value == QLatin1String("0"));
    RB1->setChecked(value == QLatin1String("1"));
    RB2->setChecked(value == QLatin1String("2"));
    m_quality->setExclusive(true);
}

void TPrnAuswahl::applyQuality()
{
    // With nothing checked, the quality already in the printer object stays.
    const int checked = m_quality->checkedId();
    if (checked >= 0)
        currentPrinter().quality = checked;
}

void TPrnAuswahl::save()
{
    if (m_key.isEmpty() || CBPrn->currentIndex() < 0)
        return;
    // The order must match the positions InitFrame reads: 0 printer, 1 bin, 2 quality. Bin 4 with
    // "Hoch" writes the name, "4" and "2". The "-1" for no bin keeps the quality on the third
    // line.
    LBPrn.clear();
    LBPrn << CBPrn->currentText();
    const int bin = CBSchacht->currentIndex();
    LBPrn << (CBSchacht->count() == 0 || bin < 0 ? QStringLiteral("-1") : LBSchachtNummer.value(bin));
    if (m_quality->checkedId() >= 0)
        LBPrn << QString::number(m_quality->checkedId());

    // A file that cannot be written is left as it is, without a message.
    QDir().mkpath(userFolder());
    QFile file(settingsFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&file);
    for (const QString &line : std::as_const(LBPrn))
        out << line << '\n';
}

void TPrnAuswahl::CBPrnChange()
{
    CurrentPrinter &printer = currentPrinter();
    const QString name = CBPrn->currentText();
    if (name.isEmpty())
        return;
    if (printer.name != name)
        printer.choose(name);
    CBSchacht->clear();
    // The emptied bin list is shown while the printer's bins are read; a click or key waits
    // for the change to end, as it waits for any command.
    BackgroundReads::turnEventsHoldingInput();
    // LadeSchacht catches PrinterError itself, so the cursor is restored after a reported driver
    // failure too.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool binsRead = LadeSchacht();
    QApplication::restoreOverrideCursor();
    // The printer object already has the new printer here, but the file still names the earlier
    // one.
    if (!binsRead)
        return;
    // The old printer's bin number says nothing about this one, so -1 is passed instead of it.
    fillBins(-1);
    if (CBSchacht->count() > 0)
        Schachtsetzen(0);
    // The quality shown stays in force on the new printer.
    applyQuality();
    save();
}

void TPrnAuswahl::CBSchachtChange()
{
    if (CBSchacht->count() > 0)
        Schachtsetzen(CBSchacht->currentIndex());
    save();
}

// Serves all three buttons: applyQuality asks the group which one is checked.
void TPrnAuswahl::RB0Click()
{
    applyQuality();
    save();
}
