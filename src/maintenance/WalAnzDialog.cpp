/*
 * Edits which caption parts are shown and in what order, with the grid rows as the working state.
 * The constructor reads the settings file and lists the chosen parts first, in their stored order.
 * Dragging rows changes the order, and BtnOkClick writes the ticked rows from top to bottom back
 * to the same file. Cancelling writes nothing.
 */
#include "WalAnzDialog.h"

#include "InitGrid.h"
#include "ListGrid.h"
#include "OwnColumnWidths.h"
#include "WalOverviewRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The hidden code column belongs to the row, so BtnOkClick can read the parts after dragging
// without matching their names.
enum AnzColumn { ColCheck, ColName, ColCode };

QString partName(const QString &code)
{
    static const QStringList names{"Datum (Soll oder Istdatum)", "MSR-Adresse (Aggregat)", "Aggregatebezeichnung",
                                   "Referenznummer der Wartung"};
    // Codes count from 1: "2" gives index 1, the MSR address. Text that is no number gives index
    // -1, for which value() returns an empty string.
    return names.value(code.toInt() - 1);
}

} // namespace

TWalAnzDlg::TWalAnzDlg(const ProfileFile &file, QWidget *parent)
    : QDialog(parent, Qt::Tool),
      RB0(new QRadioButton(QStringLiteral("Offene Wartungen werden nach dem Soll-Datum sortiert angezeigt. Geplante und "
                                          "erledigte Wartungen werden nach dem Ist-Datum sortiert angezeigt."))),
      RB1(new QRadioButton(QStringLiteral(" Alle Wartungen werden alphabetisch sortiert angezeigt."))), Sg1(new ListGrid),
      BtnOk(new QPushButton(QStringLiteral("OK"))), m_file(file)
{
    setObjectName(QStringLiteral("WalAnzDlg"));
    setWindowTitle(QStringLiteral("Anzeige definieren ..."));
    RB0->setObjectName(QStringLiteral("RB0"));
    RB1->setObjectName(QStringLiteral("RB1"));
    Sg1->setObjectName(QStringLiteral("Sg1"));
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    InitGrid(Sg1);
    Sg1->setColumns({{.caption = {}, .width = 60, .kind = CellKind::Check, .sort = SortStyle::None},
                     {.caption = {}, .width = 240, .sort = SortStyle::None},
                     {.caption = {}, .width = 0, .sort = SortStyle::None, .hidden = true}});
    Sg1->setRowDragEnabled(true);
    fitColumnsOnResize(Sg1, [this] { columnWidths(); });

    const WalAnzSettings settings = WalAnzSettings::parse(file.read());
    QList<GridRow> rows;
    for (const QString &code : settings.parts)
        rows << GridRow{true, partName(code), code};
    // Stored parts 3 and 1 give the rows 3, 1, 2, 4, with only the first two ticked.
    for (const QString code : {"1", "2", "3", "4"})
        if (!settings.parts.contains(code))
            rows << GridRow{false, partName(code), code};
    Sg1->setRows(rows);
    (settings.datumOrder ? RB0 : RB1)->setChecked(true);
    // The toggle signal is connected further down, so the OK button gets its first state from this
    // call.
    checksChanged();

    auto *cancel = new QPushButton(QStringLiteral("&Abbrechen"));
    cancel->setObjectName(QStringLiteral("BtnAbbrechen"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RB0);
    layout->addWidget(RB1);
    layout->addWidget(Sg1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Reihenfolge mittels Drag and Drop Funktion")));
    layout->addLayout(buttons);
    resize(420, 360);

    connect(Sg1, &ListGrid::checkToggled, this, &TWalAnzDlg::checksChanged);
    connect(BtnOk, &QPushButton::clicked, this, &TWalAnzDlg::BtnOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TWalAnzDlg::columnWidths()
{
    const int breite = Sg1->viewport()->width();
    Sg1->setColumnWidth(0, int(0.2 * breite));
    // Subtracting loses no pixel to rounding: a width of 333 gives 66 and 267.
    Sg1->setColumnWidth(1, breite - int(0.2 * breite));
}

void TWalAnzDlg::checksChanged()
{
    bool any = false;
    for (int r = 0; r < Sg1->rowCount(); ++r)
        any = any || Sg1->isChecked(r, ColCheck);
    // OK needs at least one tick, so that no empty part list is written.
    BtnOk->setEnabled(any);
}

void TWalAnzDlg::BtnOkClick()
{
    WalAnzSettings settings;
    settings.datumOrder = RB0->isChecked();
    // Only ticked rows may end up in the list, whatever a new WalAnzSettings starts with.
    settings.parts.clear();
    for (int r = 0; r < Sg1->rowCount(); ++r)
        if (Sg1->isChecked(r, ColCheck))
            settings.parts << Sg1->text(r, ColCode);
    m_file.write(settings.lines());
    accept();
}
