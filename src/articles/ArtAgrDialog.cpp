/*
 * Shows article rows in a modal grid with a check per row and turns the rows back into quantities
 * for the caller. The constructor reads the rows through SubEquipmentArticles straight into the
 * grid, and nothing else keeps them, so the grid holds the only copy while the dialog is open.
 * After saving, Auswaehlen collects the rows with zeilen and passes them to
 * SubEquipmentArticles::summen; leaving any other way returns nullopt.
 */
#include "ArtAgrDialog.h"

#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "ThemeIcons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

std::optional<QList<ArtMenge>> TArtAgrDlg::Auswaehlen(int watId, const QList<int> &artIds, QWidget *owner)
{
    TArtAgrDlg dialog(watId, artIds, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return SubEquipmentArticles::summen(dialog.zeilen());
}

TArtAgrDlg::TArtAgrDlg(int watId, const QList<int> &artIds, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ArtAgrDlg"));
    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    // The columns must stand in the order of enum Column, because zeilen reads the cells back by
    // those numbers. The last one is hidden and carries only the article id, which the user never
    // sees but the result needs.
    Sg1->setColumns({{.caption = {}, .width = 50, .kind = CellKind::Check, .alignment = Qt::AlignCenter},
                     {.caption = " MSR-Nummer"}, {.caption = " Aggregatebezeichnung"},
                     {.caption = " Anzahl", .width = 70, .sort = SortStyle::Number, .alignment = Qt::AlignRight,
                      .decimals = 2},
                     {.caption = " Artikelbezeichnung"}, {.caption = " Artikelnummer/Typ "},
                     {.width = 0, .sort = SortStyle::None, .hidden = true}});
    InitGrid(Sg1);
    Sg1->setBanding(true);
    auto *stueck = new QCheckBox(QStringLiteral("Stückzahlen mitberücksichtigen"), this);
    stueck->setChecked(true);
    stueck->setEnabled(false);
    auto *sichern = new QPushButton(commandIcon(Command::Save), QStringLiteral("Speichern und schliessen"), this);
    sichern->setToolTip(QStringLiteral("Speichern und zurück"));
    auto *beenden = new QPushButton(QStringLiteral("Beenden ohne sichern"), this);
    connect(sichern, &QPushButton::clicked, this, &QDialog::accept);
    connect(beenden, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(stueck);
    buttons->addStretch();
    buttons->addWidget(sichern);
    buttons->addWidget(beenden);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Sg1, 1);
    layout->addLayout(buttons);
    TFmBldDlg::InitFormFont(this);
    resize(1000, 650);

    QString agr;
    QList<GridRow> rows;
    // Each cell list follows the same column order as above. The call also fills agr, so the
    // window title can be set only after this loop.
    for (const AgrArtikelZeile &z : SubEquipmentArticles(DM1->db()).lesen(watId, artIds, &agr))
        rows << GridRow{z.gewaehlt, z.msr, z.agrBezeichnung, z.anzahl, z.artBezeichnung, z.techBez, z.artId};
    Sg1->setRows(rows);
    setWindowTitle(agr.isEmpty() && rows.isEmpty()
                       ? QStringLiteral("Artikel aus unterlagerten Aggregaten auswählen")
                       : QStringLiteral("Artikel aus unterlagernten Aggregaten (ab ") + agr + QStringLiteral(" ) auswählen"));
}

QList<AgrArtikelZeile> TArtAgrDlg::zeilen() const
{
    QList<AgrArtikelZeile> result;
    // Unchecked rows are returned too, with their check as false, so whoever takes the list has to
    // look at that flag.
    for (int r = 0; r < Sg1->rowCount(); ++r)
        result << AgrArtikelZeile{Sg1->isChecked(r, ColCheck), Sg1->text(r, ColMsr), Sg1->text(r, ColAgr),
                                  Sg1->value(r, ColAnzahl).toDouble(), Sg1->text(r, ColBezeichnung),
                                  Sg1->text(r, ColTechBez), Sg1->value(r, ColArtId).toInt()};
    return result;
}
