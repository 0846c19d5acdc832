/*
 * Shows the articles in a check-box grid and gives back the ids of the ticked ones. Auswaehlen
 * runs the dialog modally around ArtIds, which starts as the caller's list: LadeDaten ticks the
 * rows found in it, and setChecked keeps it in step with later ticks. Grid columns, filter fields
 * and row data share the order of the Column enum, so a change to one of them touches the others.
 */
#include "ArtChkDialog.h"

#include "ColumnFieldStrip.h"
#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "ThemeIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {
// Articles that have a name or a technical name, blanks aside.
constexpr int LeererText = 0;
} // namespace

std::optional<QList<int>> TArtChkDlg::Auswaehlen(const QString &titel, const QList<int> &artIds, QWidget *owner)
{
    TArtChkDlg dialog(titel, artIds, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // ArtIds keeps the caller's order, with newly ticked ids at the end. An id for which the grid
    // has no row stays in the list.
    return dialog.ArtIds;
}

TArtChkDlg::TArtChkDlg(const QString &titel, const QList<int> &artIds, QWidget *parent)
    : QDialog(parent), ArtIds(artIds), m_db(DM1->db())
{
    setObjectName(QStringLiteral("ArtChkDlg"));
    setWindowTitle(QStringLiteral("Artikel auswählen") + (titel.isEmpty() ? QString() : u' ' + titel));
    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    Sg1->setColumns({{.caption = {}, .width = 50, .kind = CellKind::Check, .alignment = Qt::AlignCenter},
                     {.caption = " Hauptkategorie"}, {.caption = " Artikelbezeichnung"},
                     {.caption = " Artikelnummer/Typ "}, {.caption = " Bestellnummer"}, {.caption = " Lieferant"},
                     {.width = 0, .sort = SortStyle::None, .hidden = true}});
    InitGrid(Sg1);
    Sg1->setBanding(true);
    connect(Sg1, &ListGrid::checkToggled, this, [this](int row, int, bool checked) { setChecked(row, checked); });

    EdAnzahl = new QLineEdit(this);
    EdAnzahl->setObjectName(QStringLiteral("EdAnzahl"));
    EdAnzahl->setReadOnly(true);
    EdAnzahl->setAlignment(Qt::AlignCenter);
    auto *filters = new ColumnFieldStrip(Sg1, this);
    filters->addField(ColCheck, EdAnzahl);
    for (int i = 0; i < 5; ++i) {
        Fs[i] = new QLineEdit(this);
        Fs[i]->setObjectName(QStringLiteral("Fs%1").arg(i));
        connect(Fs[i], &QLineEdit::textChanged, this, &TArtChkDlg::FilterAnwenden);
        // Field 0 sits at ColKategorie and field 4 at ColLieferant, so these five columns have to
        // stay adjacent.
        filters->addField(ColKategorie + i, Fs[i]);
    }
    auto *sichern = new QPushButton(commandIcon(Command::Save), QStringLiteral("Speichern und schliessen"), this);
    sichern->setToolTip(QStringLiteral("Speichern und zurück"));
    auto *beenden = new QPushButton(QStringLiteral("Beenden ohne sichern"), this);
    connect(sichern, &QPushButton::clicked, this, &QDialog::accept);
    connect(beenden, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("Status : Daten sind aktuell geladen !!"), this));
    buttons->addStretch();
    buttons->addWidget(sichern);
    buttons->addWidget(beenden);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Sg1, 1);
    layout->addWidget(filters);
    layout->addLayout(buttons);
    TFmBldDlg::InitFormFont(this);
    resize(1000, 650);

    // Fills the grid and the counter, so both have to exist by now.
    LadeDaten();
}

void TArtChkDlg::LadeDaten()
{
    const QSet<int> checked(ArtIds.cbegin(), ArtIds.cend());
    QList<GridRow> rows;
    // An empty or null text fails its own comparison, but one filled text of the two is enough to
    // list the article. The left joins keep articles that have no category or no supplier.
    for (const DbRow &r : m_db.rows("select k.Lka_Bezeichnung, a.Art_Bezeichnung, a.Art_TechBez, a.Art_BstNummer, "
                                    "f.Kon_Firma, a.Art_Id from ArtDaten a "
                                    "left outer join LkaDaten k on k.Lka_Id = a.Art_LkaId "
                                    "left outer join KonDaten f on f.Kon_Id = a.Art_KonId "
                                    "where char_length(trim(a.Art_Bezeichnung)) > ? or char_length(trim(a.Art_TechBez)) > ?",
                                    {LeererText, LeererText}))
        rows << GridRow{checked.contains(r.at(5).toInt()), r.at(0).toString(), r.at(1).toString(), r.at(2).toString(),
                        r.at(3).toString(), r.at(4).toString(), r.at(5).toInt()};
    Sg1->setRows(rows);
    // Ticked articles come to the top if there are any; otherwise the list is in plain name order.
    if (checked.isEmpty())
        Sg1->sortBy({{ColBezeichnung, Qt::AscendingOrder}, {ColTechBez, Qt::AscendingOrder}});
    else
        Sg1->sortBy({{ColCheck, Qt::DescendingOrder}, {ColBezeichnung, Qt::AscendingOrder}});
    EdAnzahl->setText(QString::number(ArtIds.size()));
}

// Serves a click in the grid as well as a call from code: the cell is written only if it differs
// from the wanted state, and an id that is already in ArtIds is not added again.
void TArtChkDlg::setChecked(int row, bool checked)
{
    const int artId = Sg1->value(row, ColArtId).toInt();
    if (Sg1->isChecked(row, ColCheck) != checked)
        Sg1->setValue(row, ColCheck, checked);
    if (checked && !ArtIds.contains(artId))
        ArtIds << artId;
    // removeAll also clears an id that the caller's list held twice.
    if (!checked)
        ArtIds.removeAll(artId);
    EdAnzahl->setText(QString::number(ArtIds.size()));
}

void TArtChkDlg::FilterAnwenden()
{
    // Filtering is off while the five texts are replaced, so that no half-changed set of filters
    // is applied.
    Sg1->setFilterActive(false);
    for (int i = 0; i < 5; ++i)
        Sg1->setFilter(ColKategorie + i, Fs[i]->text());
    Sg1->setFilterActive(true);
}
