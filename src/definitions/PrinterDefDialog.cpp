/*
 * Lets the user tick definition lists and prints or previews them. The check boxes are stored by
 * list number minus one, so captions, group table and flags share one numbering. Each showing
 * overwrites the ticks with the preselection that DefDruckVorwahl derives from the caller's four
 * fields. Both output buttons collect the ticks through checked() and give PrnPrevDlg a callback
 * that runs DefinitionenDrucken; PrnPrevDlg must exist by then.
 */
#include "PrinterDefDialog.h"

#include "FmBldDialog.h"
#include "PrnFrame.h"
#include "PrnPrevDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TPrinterDefDlg::TPrinterDefDlg(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("PrinterDefDlg"));
    setWindowTitle(QStringLiteral(" Listen der Definitionsdaten drucken"));
    setWindowIcon(parent ? parent->windowIcon() : QIcon());

    auto *options = new QGroupBox(QStringLiteral("Druckoptionen"), this);
    auto *grid = new QGridLayout(options);
    // The position fixes the list number: index 0 is list 1, index 9 is list 10. Reordering the
    // captions would put them on the wrong lists.
    const QStringList captions = {"Aggregate / Artikeltypen", "Aggregateprioritäten", "Aggregatezustände",
                                  "Wartungskerkünfte", "Störungsherkünfte", "Technische Daten",
                                  "Bestell-Kommisionsnummern", "Lagerorte", "Wartungsvorlagen", "Zählereinheiten"};
    for (int i = 0; i < DefListCount; ++i)
        CB[size_t(i)] = new QCheckBox(captions[i], options);
    // Each label with the numbers of its lists.
    const QList<std::pair<QString, QList<int>>> groups = {{"Aggregate / Artikel", {1, 2, 3}},
                                                          {"Bestellwesen", {7}},
                                                          {"Lagerverwaltung", {8}},
                                                          {"Technische Daten", {6}},
                                                          {"Wartungsmanagement", {4, 5, 9}},
                                                          {"Zähler", {10}}};
    // Captions and boxes share the row counter: the first caption takes row 0, lists 1 to 3 take
    // rows 1 to 3, and the next caption row 4.
    int row = 0;
    for (const auto &[label, numbers] : groups) {
        auto *caption = new QLabel(label, options);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        grid->addWidget(caption, row++, 0, 1, 2);
        for (int n : numbers)
            grid->addWidget(CB[size_t(n - 1)], row++, 1);
    }

    PrnAuswahl1 = new TPrnAuswahl(this);
    PrnAuswahl1->setObjectName(QStringLiteral("PrnAuswahl1"));
    BtnDrucken = new QPushButton(QStringLiteral("Drucken"), this);
    BtnVorschau = new QPushButton(QStringLiteral("Vorschau"), this);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(BtnDrucken, &QPushButton::clicked, this, &TPrinterDefDlg::BtnDruckenClick);
    connect(BtnVorschau, &QPushButton::clicked, this, &TPrinterDefDlg::BtnVorschauClick);
    // 3 is neither Accepted nor Rejected, so the caller can tell this button from Escape, which
    // gives Rejected.
    connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { done(3); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {BtnDrucken, BtnVorschau, BtnAbbrechen})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addWidget(PrnAuswahl1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PrnAuswahl1->InitFrame(QStringLiteral("DefDrucken"));
    TFmBldDlg::InitFormFont(this);
}

void TPrinterDefDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const DefListFlags flags = DefDruckVorwahl(Alle, AllAggr, AllWal, Nr);
    for (int i = 0; i < DefListCount; ++i)
        CB[size_t(i)]->setChecked(flags[size_t(i)]);
    // Takes off one wait cursor set outside this dialog; Qt ignores the call when none is set.
    QApplication::restoreOverrideCursor();
}

DefListFlags TPrinterDefDlg::checked() const
{
    DefListFlags flags{};
    for (int i = 0; i < DefListCount; ++i)
        flags[size_t(i)] = CB[size_t(i)]->isChecked();
    return flags;
}

void TPrinterDefDlg::BtnDruckenClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DefListFlags lists = checked();
    // The callback captures lists by reference, so it has to run before this method returns.
    PrnPrevDlg->printAndClose(this, [&] { DefinitionenDrucken(m_db, lists); });
    QApplication::restoreOverrideCursor();
}

void TPrinterDefDlg::BtnVorschauClick()
{
    const DefListFlags lists = checked();
    PrnPrevDlg->showPreview(QStringLiteral("Definitionsdaten"), [&] { DefinitionenDrucken(m_db, lists); });
    // The preview path closes the dialog itself; the print path hands the dialog to printAndClose
    // instead.
    accept();
}
