/*
 * Lets the user pick one company from the address register and hands its id back to the caller.
 * The constructor builds the window, reads every company and sorts the list; the preset KonId is
 * looked up later, when the window is shown, because callers set it after construction. A
 * double-click stores the id of the clicked row in KonId and closes with Gewaehlt, while the other
 * ways out pass through reject(). Column widths follow the list's viewport through an event
 * filter.
 */
#include "KonAusDialog.h"

#include "DBVexaProf.h"
#include "ThemeIcons.h"
#include "FmBldDialog.h"
#include "GridSearchFooter.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "VarGlobal.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Shares of the viewport width for ColFirma to ColTel, in column order. They add up to 0.86;
// Sg1Resize gives ColFax what is left, so a new share must leave room for it.
const double ColumnShares[] = {0.20, 0.20, 0.15, 0.07, 0.12, 0.12};

} // namespace

TKonAusDlg::Auswahl TKonAusDlg::Auswaehlen(int KonId, QWidget *owner)
{
    TKonAusDlg dialog(owner);
    dialog.KonId = KonId;
    const int result = dialog.exec();
    // KonId changes in Sg1DblClick alone, so after a cancel it still holds the caller's preset.
    return {result == Gewaehlt ? int(Gewaehlt) : int(Abgebrochen), dialog.KonId};
}

TKonAusDlg::TKonAusDlg(QWidget *parent) : QDialog(parent), m_db(DM1->db())
{
    setObjectName(QStringLiteral("KonAusDlg"));
    setWindowTitle(QStringLiteral("Lieferant auswählen"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    GroupBox1 = new QGroupBox(QStringLiteral("Lieferantenauswahl (mit Doppelklick)"), this);
    GroupBox1->setStyleSheet(QStringLiteral("QGroupBox { color: navy; text-decoration: underline; }"));
    Sg1 = new ListGrid(GroupBox1);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    // The order must match the Column enum and the select list in LadeDaten. The last, hidden
    // column carries Kon_Id, by which a row is identified.
    Sg1->setColumns({{.caption = " Firma"},
                     {.caption = " Zusatz"},
                     {.caption = " Strasse"},
                     {.caption = " PLZ"},
                     {.caption = " Ort"},
                     {.caption = " Telefon"},
                     {.caption = " Fax"},
                     {.caption = {}, .width = 0, .sort = SortStyle::None, .hidden = true}});
    Sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    InitGrid(Sg1);
    // The viewport is watched rather than the grid, since its width already leaves out a vertical
    // scroll bar.
    Sg1->viewport()->installEventFilter(this);
    connect(Sg1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Sg1DblClick(index.row());
    });

    SuchFuss = new GridSearchFooter(Sg1, {QStringLiteral("Nächster Datensatz"), QStringLiteral("Vorhergender Datensatz"),
                                          QStringLiteral("Ergebnisse markieren")},
                                    GroupBox1);
    EdSuche = SuchFuss->edit();
    LSuchErgebnis = SuchFuss->result();
    auto *groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->addWidget(Sg1);
    groupLayout->addWidget(SuchFuss);

    BtnSuchen = new QPushButton(commandIcon(Command::Search), QStringLiteral("Suchen"),
                                this);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(BtnSuchen, &QPushButton::clicked, this, &TKonAusDlg::Suchen);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &TKonAusDlg::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnSuchen);
    buttons->addStretch();
    buttons->addWidget(BtnAbbrechen);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addLayout(buttons);
    TFmBldDlg::InitFormFont(this);

    LadeDaten();
    // Replaces the query's order, which has the street as its second key, by company and then
    // Zusatz.
    Sg1->sortBy({{ColFirma, Qt::AscendingOrder}, {ColZusatz, Qt::AscendingOrder}});
    // Leaves 40 pixels free on each side of the MDI area: an area 1000 wide gives a window 920
    // wide. With 80 pixels or less nothing would remain, so a fixed size is used.
    if (MdiRechts - MdiLinks > 80 && MdiUnten - MdiOben > 80)
        setGeometry(MdiLinks + 40, MdiOben + 40, MdiRechts - MdiLinks - 80, MdiUnten - MdiOben - 80);
    else
        resize(900, 600);
}

void TKonAusDlg::LadeDaten()
{
    QList<GridRow> rows;
    for (const DbRow &r : m_db.rows("select Kon_Firma, Kon_Zusatz, Kon_Strasse, Kon_PLZ, Kon_Ort, Kon_Tel, "
                                    "Kon_Fax, Kon_Id from KonDaten order by Kon_Firma, Kon_Strasse")) {
        GridRow row;
        for (int c = ColFirma; c <= ColKonId; ++c)
            row.cells << r.at(c).toString();
        rows << row;
    }
    Sg1->setRows(rows);
}

void TKonAusDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TKonAusDlg::FormActivate()
{
    // An id of 0 or less, or one no longer in the list, falls back to the first row.
    int row = KonId > 0 ? Sg1->findRow(ColKonId, QString::number(KonId)) : -1;
    if (row < 0)
        row = 0;
    Sg1->setCurrentRow(row);
    Sg1->setFocus();
}

void TKonAusDlg::Sg1DblClick(int row)
{
    if (row < 0 || row >= Sg1->rowCount() || Sg1->text(row, ColKonId).isEmpty())
        return;
    const QString id = Sg1->text(row, ColKonId);
    KonId = id.toInt();
    done(Gewaehlt);
}

// QDialog sends Escape and the title bar's close button here as well. The base version would end
// with 0, which is not one of this dialog's results.
void TKonAusDlg::reject()
{
    done(Abgebrochen);
}

void TKonAusDlg::Suchen()
{
    EdSuche->setVisible(true);
    EdSuche->setFocus();
}

void TKonAusDlg::SucheVorwaerts()
{
    SuchFuss->forward();
}

void TKonAusDlg::SucheRueckwaerts()
{
    SuchFuss->backward();
}

void TKonAusDlg::SucheMarkieren()
{
    SuchFuss->markAll();
}

void TKonAusDlg::Sg1Resize()
{
    const int width = Sg1->viewport()->width();
    int used = 0;
    for (int c = ColFirma; c <= ColTel; ++c) {
        const int w = int(std::lround(width * ColumnShares[c]));
        Sg1->setColumnWidth(c, w);
        used += w;
    }
    // Taking the difference instead of a share absorbs the rounding of the other columns. At a
    // width of 1000 they use 200 + 200 + 150 + 70 + 120 + 120 = 860, and Fax gets 140.
    Sg1->setColumnWidth(ColFax, std::max(2, width - used));
}

bool TKonAusDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Sg1->viewport() && event->type() == QEvent::Resize)
        Sg1Resize();
    // The event is passed on, so the grid still handles its own resize.
    return QDialog::eventFilter(watched, event);
}
