/*
 * Lets the user check articles in a filterable grid and sends them to the data-sheet printout. The
 * constructor builds the controls and then loads the articles, taking the initial check marks from
 * PrnLbDlg->LB0. Toggling, filtering and loading all end in AnzahlZeigen, which keeps the counter
 * and the print commands in step with the grid. On printing, Uebergeben copies the checked rows
 * into PrnLbDlg->SgSort, and a second dialog asks for the additional data before it starts the
 * printout.
 */
#include "ArtPrnDialog.h"

#include "ArtikelDrucken.h"
#include "Db.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "PrnLbDialog.h"
#include "ShellModules.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"
#include "WorkArea.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QVBoxLayout>

TArtPrnDlg::TArtPrnDlg(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("ArtPrnDlg"));
    setWindowTitle(QStringLiteral("Artikel auswählen die gedruckt werden sollen ..."));
    auto *layout = new QVBoxLayout(this);
    auto *menus = new QMenuBar(this);
    QMenu *datei = menus->addMenu(QStringLiteral("&Datei"));
    datei->addAction(QStringLiteral("&Beenden"), this, &QDialog::reject);
    MnuDrucken = menus->addMenu(QStringLiteral("Drucken"))
                     ->addAction(QStringLiteral("Markierte Artikel drucken"), this, &TArtPrnDlg::MarkierteDrucken);
    menus->addMenu(QStringLiteral("Hilfe"))->addAction(QStringLiteral("zum Thema"), this, [] { showHelpTopic(7); });
    layout->setMenuBar(menus);
    auto *bar = new QToolBar(this);
    BtnDrucken = bar->addAction(commandIcon(Command::Print), QStringLiteral("Markierte Artikel drucken"), this,
                                &TArtPrnDlg::MarkierteDrucken);
    BtnDrucken->setToolTip(QStringLiteral("Drucken"));
    bar->addAction(commandIcon(Command::Help), QStringLiteral("Hilfe zum Thema"), this, [] { showHelpTopic(7); });
    layout->addWidget(bar);

    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    InitGrid(Sg1);
    Sg1->setBanding(true);
    Sg1->setBandColor(QColor(0xE7, 0xEF, 0xF5));
    // The columns follow the Column enum; the last one is hidden and carries the article id that
    // Uebergeben passes on.
    Sg1->setColumns({{.caption = {}, .width = 50, .kind = CellKind::Check, .alignment = Qt::AlignCenter},
                     {.caption = QStringLiteral(" Hauptkategorie"), .width = 200, .editable = true,
                      .field = QStringLiteral("Lka_Bezeichnung")},
                     {.caption = QStringLiteral(" Artikelbezeichnung"), .width = 200},
                     {.caption = QStringLiteral(" Artikelnummer/Typ "), .width = 200},
                     {.caption = QStringLiteral(" Bestellnummer"), .width = 200},
                     {.caption = QStringLiteral(" Lieferant"), .width = 210},
                     {.caption = {}, .width = 0, .hidden = true}});
    Sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *popup = new QMenu(this);
    popup->addAction(QStringLiteral("Alle anwählen"), this, [this] { AlleAnwaehlen(true); });
    popup->addAction(QStringLiteral("Alle Abwählen"), this, [this] { AlleAnwaehlen(false); });
    connect(Sg1, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &pos) { popup->exec(Sg1->viewport()->mapToGlobal(pos)); });
    // A click on a single check box has to refresh the counter and the print commands as well, not
    // only the popup commands.
    connect(Sg1, &ListGrid::checkToggled, this, &TArtPrnDlg::AnzahlZeigen);
    layout->addWidget(Sg1, 1);

    auto *fuss = new QHBoxLayout;
    EdAnzahl = new QLineEdit(this);
    EdAnzahl->setObjectName(QStringLiteral("EdAnzahl"));
    EdAnzahl->setReadOnly(true);
    EdAnzahl->setAlignment(Qt::AlignCenter);
    EdAnzahl->setFixedWidth(50);
    fuss->addWidget(EdAnzahl);
    // One filter field for each of the five text columns, in column order; Filtern relies on that
    // order to match a field to its column.
    for (int i = 0; i < 5; ++i) {
        auto *filter = new QLineEdit(this);
        filter->setObjectName(QStringLiteral("Fs%1").arg(i));
        connect(filter, &QLineEdit::textEdited, this, &TArtPrnDlg::Filtern);
        fuss->addWidget(filter);
        Fs << filter;
    }
    layout->addLayout(fuss);
    layout->addWidget(new QLabel(QStringLiteral("Daten sind aktuell geladen !!"), this));
    TFmBldDlg::InitFormFont(this);
    // Loading has to wait until here: it ends in AnzahlZeigen, which writes to EdAnzahl and to
    // both print actions.
    ArtikelLaden();
    fillWorkArea(this, 20, QSize(1000, 650));
}

// Reads the articles anew and checks those preselected in LB0. Check marks the user has set since
// then are not carried over, because each row takes its mark from LB0 alone.
void TArtPrnDlg::ArtikelLaden()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QList<int> vorwahl = TPrnLbDlg::ids(PrnLbDlg->LB0);
    const QSet<int> gewaehlt(vorwahl.cbegin(), vorwahl.cend());
    QList<GridRow> rows;
    // The outer joins keep articles without a category or supplier. An article is left out when
    // neither its name nor its technical name holds a character; a null name counts as empty here,
    // since its comparison is not true.
    for (const DbRow &r : m_db.rows("select a.Art_Id, l.Lka_Bezeichnung, a.Art_Bezeichnung, a.Art_TechBez, "
                                    "a.Art_BstNummer, k.Kon_Firma from ArtDaten a "
                                    "left outer join LkaDaten l on a.Art_LkaId = l.Lka_Id "
                                    "left outer join KonDaten k on a.Art_KonId = k.Kon_Id "
                                    "where char_length(a.Art_Bezeichnung) > ? or char_length(a.Art_TechBez) > ?",
                                    {0, 0}))
        rows << GridRow{gewaehlt.contains(r.at(0).toInt()), r.at(1).toString(), r.at(2).toString(),
                        r.at(3).toString(), r.at(4).toString(), r.at(5).toString(), r.at(0).toInt()};
    Sg1->setRows(rows);
    // With a preselection the checked articles come first, so that they are visible without
    // scrolling; otherwise the list is ordered by name and technical name.
    if (gewaehlt.isEmpty())
        Sg1->sortBy({{ColBezeichnung, Qt::AscendingOrder}, {ColTechBez, Qt::AscendingOrder}});
    else
        Sg1->sortBy({{ColAnwahl, Qt::DescendingOrder}, {ColBezeichnung, Qt::AscendingOrder}});
    QApplication::restoreOverrideCursor();
    AnzahlZeigen();
}

void TArtPrnDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!Titel.isEmpty())
        setWindowTitle(windowTitle() + u' ' + Titel);
    if (Sg1->rowCount() > 0)
        Sg1->setCurrentRow(0);
    AnzahlZeigen();
    Sg1->setFocus();
}

int TArtPrnDlg::anzahl() const
{
    int n = 0;
    for (int r = 0; r < Sg1->rowCount(); ++r)
        n += Sg1->isChecked(r, ColAnwahl) ? 1 : 0;
    return n;
}

// The print commands are enabled only while at least one row is counted, so this must run after
// each change to the check marks or to the rows shown.
void TArtPrnDlg::AnzahlZeigen()
{
    const int n = anzahl();
    EdAnzahl->setText(QString::number(n));
    BtnDrucken->setEnabled(n > 0);
    MnuDrucken->setEnabled(n > 0);
}

// Fs[i] belongs to column ColKategorie + i, so Fs[0] filters column 1 and Fs[4] column 5, the
// supplier. The text is wrapped in wildcards to match anywhere in the cell: "pumpe" becomes
// "*pumpe*", and an empty field becomes "**". The counter is refreshed at the end because
// filtering changes which rows count.
void TArtPrnDlg::Filtern()
{
    Sg1->setFilterActive(false);
    for (int i = 0; i < Fs.size(); ++i)
        Sg1->setFilter(ColKategorie + i, u'*' + Fs[i]->text() + u'*');
    Sg1->setFilterActive(true);
    AnzahlZeigen();
}

// Works on the rows the grid currently counts; the counter is refreshed once after the loop.
void TArtPrnDlg::AlleAnwaehlen(bool an)
{
    for (int r = 0; r < Sg1->rowCount(); ++r)
        Sg1->setValue(r, ColAnwahl, an);
    AnzahlZeigen();
}

// SgSort belongs to another dialog and may hold earlier rows, so it is cleared first; the returned
// row count is then exactly the number handed over. Its columns are an empty text, category, name,
// supplier and the article id as text.
int TArtPrnDlg::Uebergeben()
{
    StringGrid &sg = PrnLbDlg->SgSort;
    sg.clear();
    for (int r = 0; r < Sg1->rowCount(); ++r)
        if (Sg1->isChecked(r, ColAnwahl))
            sg.appendRow({QString(), Sg1->text(r, ColKategorie), Sg1->text(r, ColBezeichnung), Sg1->text(r, ColLieferant),
                          QString::number(Sg1->value(r, ColArtId).toInt())});
    // The printout list is sorted by category and then by name, whatever order the user chose in
    // the grid.
    if (sg.rowCount() > 1)
        sg.sort({{1, Qt::AscendingOrder}, {2, Qt::AscendingOrder}});
    return sg.rowCount();
}

// The options dialog receives only the number of articles; the rows themselves wait in SgSort, so
// Uebergeben must run before the dialog opens.
void TArtPrnDlg::MarkierteDrucken()
{
    const int n = Uebergeben();
    if (n == 0)
        return;
    TPrinterArtPrnDlg dlg(m_db, this);
    dlg.Anzahl = n;
    dlg.exec();
}

TPrinterArtPrnDlg::TPrinterArtPrnDlg(Db &db, QWidget *parent)
    : TPrintOptionsDlg(PrintDialogs::PrinterArtPrn, parent), m_db(db)
{
    setObjectName(QStringLiteral("PrinterArtPrnDlg"));
    auto *gruppe = new QGroupBox(QStringLiteral("Anwahl der zusätzlichen Daten"), this);
    auto *layout = new QVBoxLayout(gruppe);
    CBTechDat = new QCheckBox(QStringLiteral("inkl. Technische Daten "), gruppe);
    CBDokDat = new QCheckBox(QStringLiteral("inkl. Dokumentdaten "), gruppe);
    CBVerwendet = new QCheckBox(QStringLiteral("Anzahl Verwendungen"), gruppe);
    for (QCheckBox *box : {CBTechDat, CBDokDat, CBVerwendet})
        layout->addWidget(box);
    setChoices(gruppe);
    TFmBldDlg::InitFormFont(this);
}

// The title is set here and not in the constructor because the caller assigns Anzahl only after
// construction.
void TPrinterArtPrnDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    setWindowTitle(QStringLiteral("Artikeldaten drucken (") + QString::number(Anzahl) + u')');
}

// The check boxes are read at the moment of printing, so the user's last choice counts.
void TPrinterArtPrnDlg::druckeDokument()
{
    ArtikeldatenDrucken(m_db, CBTechDat->isChecked(), CBDokDat->isChecked(), CBVerwendet->isChecked());
}

QString TPrinterArtPrnDlg::vorschauTitel() const
{
    return QStringLiteral("Ausgewählte Artikel drucken");
}
