/*
 * Searches work orders by a text and hands the chosen one back through WalId. The opener sets
 * Filter before showing the dialog, because the title is picked in showEvent and the search reads
 * the field at each start. A search fills the grid, remembers the text in the drop-down list and
 * empties the input; a double click then stores the order's id and accepts the dialog.
 */
#include "WalSuchDialog.h"

#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "WalOverviewData.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The order must match both the column list in the constructor and the cells built in
// BtnStartClick.
enum SuchColumn { SuchTyp, ColStatus, ColReferenz, ColSoll, ColIst, ColAggregat, ColMsr, SuchBezeichnung, ColWalId };

// The images of the type and status columns: the origins 0 to 4, then the statuses 1 to 4.
QList<QPixmap> suchBilder()
{
    // Without the image form the list is empty and the dialog still works, just without these
    // pictures.
    if (!FmBldDlg)
        return {};
    const ImageList &il = FmBldDlg->IlAtpTree;
    return {il.image(24), il.image(25), il.image(24), il.image(24), il.image(24),
            il.image(20), il.image(21), il.image(22), il.image(23)};
}

} // namespace

// The widgets are created without a parent; the layouts built below place them in the dialog,
// which then owns them.
TWalSuchDlg::TWalSuchDlg(Db &db, QWidget *parent)
    : QDialog(parent, Qt::Tool), CB1(new QComboBox), BtnStart(new QPushButton(QStringLiteral("Suche starten"))),
      GB2(new QGroupBox(QStringLiteral("Suchergebnis (Auswahl mit Doppelklick)"))), Sg1(new ListGrid), m_db(db)
{
    setObjectName(QStringLiteral("WalSuchDlg"));
    setWindowTitle(QStringLiteral("Wartungen suchen"));
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->setEditable(true);
    // The box must not insert on Enter by itself, since BtnStartClick adds the text and leaves out
    // duplicates.
    CB1->setInsertPolicy(QComboBox::NoInsert);
    BtnStart->setObjectName(QStringLiteral("BtnStart"));
    BtnStart->setEnabled(false);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    InitGrid(Sg1);
    Sg1->setBandColor(QColor(0xE7, 0xEF, 0xF5));
    Sg1->setBanding(true);
    Sg1->setImages(suchBilder());
    Sg1->setColumns({
        {.caption = "Typ", .width = 50, .kind = CellKind::Image, .sort = SortStyle::Number, .alignment = Qt::AlignCenter},
        {.caption = "Status", .width = 50, .kind = CellKind::Image, .sort = SortStyle::Number, .alignment = Qt::AlignCenter},
        {.caption = "Referenz", .width = 80, .alignment = Qt::AlignCenter},
        {.caption = "Soll-Datum", .width = 80, .sort = SortStyle::Date, .alignment = Qt::AlignCenter},
        {.caption = "Ist-Datum", .width = 80, .sort = SortStyle::Date, .alignment = Qt::AlignCenter},
        {.caption = " Aggregatebezeichnung", .width = 200},
        {.caption = " MSR-Nummer", .width = 120},
        {.caption = " Wartungs- / Störungsbezeichnung", .width = 260},
        {.caption = "Id", .width = 0, .hidden = true},
    });

    auto *suchbegriff = new QGroupBox(QStringLiteral("Suchbegriff"));
    auto *top = new QHBoxLayout(suchbegriff);
    top->addWidget(new QLabel(QStringLiteral("Referenz / Aggregat / MSR-NR / Wart.Bezeichnung:")));
    top->addWidget(CB1, 1);
    top->addWidget(BtnStart);
    auto *result = new QVBoxLayout(GB2);
    result->addWidget(Sg1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(suchbegriff);
    layout->addWidget(GB2, 1);

    connect(CB1, &QComboBox::editTextChanged, this, &TWalSuchDlg::textChanged);
    connect(CB1->lineEdit(), &QLineEdit::returnPressed, this, &TWalSuchDlg::BtnStartClick);
    connect(BtnStart, &QPushButton::clicked, this, &TWalSuchDlg::BtnStartClick);
    connect(Sg1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) { choose(index.row()); });
}

void TWalSuchDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Emptying the input runs textChanged, so the start button is disabled at each showing.
    CB1->setEditText(QString());
    static const QStringList captions{"Wartungen suchen", "offene Wartung suchen", "geplante Wartung suchen",
                                      "erledigte Wartung suchen"};
    // A Filter outside 0 to 3 leaves the title as it is.
    if (Filter >= 0 && Filter < captions.size())
        setWindowTitle(captions[Filter]);
}

void TWalSuchDlg::textChanged()
{
    BtnStart->setEnabled(!CB1->currentText().isEmpty());
}

void TWalSuchDlg::BtnStartClick()
{
    const QString text = CB1->currentText();
    // Enter in the input comes here even while the button is disabled, so the empty text is tested
    // again.
    if (text.isEmpty())
        return;
    BtnStart->setEnabled(false);
    // The comparison is exact including case: "Pumpe" and "pumpe" become two entries, a repeated
    // "Pumpe" does not.
    if (CB1->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        CB1->addItem(text);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<GridRow> rows;
    // The status images follow the five origin images, hence the 4: status 1 gives index 5, status
    // 4 gives index 8, the last. An invalid date becomes a null value and leaves its cell empty.
    for (const WalSuchZeile &z : sucheWartungen(m_db, text, Filter))
        rows << GridRow{walTypBild(z.watId, z.herkunft), z.status + 4, z.referenz,
                        z.sollDatum.isValid() ? QVariant(z.sollDatum.date()) : QVariant(),
                        z.istDatum.isValid() ? QVariant(z.istDatum.date()) : QVariant(),
                        z.agrBezeichnung, z.agrBenAdr, z.bezeichnung, z.walId};
    Sg1->setRows(rows);
    CellStyle fett;
    fett.bold = true;
    for (int r = 0; r < Sg1->rowCount(); ++r)
        Sg1->setCellStyle(r, ColStatus, fett);
    Sg1->fitColumnsToContents();
    QApplication::restoreOverrideCursor();
    GB2->setTitle(QStringLiteral("Suchergebnis zu \"") + text + QStringLiteral("\" (Auswahl durch Doppelklick)"));
    // This also disables the button through textChanged; the searched text remains in the group
    // title and the drop-down list.
    CB1->setEditText(QString());
    Sg1->setFocus();
}

void TWalSuchDlg::choose(int row)
{
    if (row < 0 || row >= Sg1->rowCount())
        return;
    // A cell without a usable id gives 0 and chooses nothing, so the dialog stays open.
    const int walId = Sg1->value(row, ColWalId).toInt();
    if (walId <= 0)
        return;
    // The id is stored before accept, so it is already there when the opener learns of the choice.
    WalId = walId;
    accept();
}
