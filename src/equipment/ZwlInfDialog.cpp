/*
 * Offers the counters of the given ids in a searchable list and hands back the one double-clicked.
 * The rows are read once in the constructor, and the caller reads AktAgrNummer after the dialog
 * was accepted.
 */
#include "ZwlInfDialog.h"

#include "CounterTree.h"
#include "Db.h"
#include "GridSearchFooter.h"
#include "ListGrid.h"

#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

QString TZwlInfDlg::captionFor(int anzTyp)
{
    switch (anzTyp) {
    case 2:
        return QStringLiteral("Anzeige aller verfallenen Zähler");
    case 3:
        return QStringLiteral("Anzeige Zähler ohne gültigen Wert");
    case 4:
        return QStringLiteral("Anzeige Zähler Handablesungen");
    // Covers mode 1 and any number without a title of its own.
    default:
        return QStringLiteral("Anzeige alle Zähler");
    }
}

TZwlInfDlg::TZwlInfDlg(Db &db, const QList<int> &agrIds, int anzTyp, QWidget *parent)
    : QDialog(parent), Sg1(new ListGrid(this))
{
    setWindowTitle(captionFor(anzTyp));
    Sg1->setObjectName(QStringLiteral("Sg1"));
    // The hidden id must stay the fourth column, because the double-click reads it by index 3.
    Sg1->setColumns({{.caption = QStringLiteral(" Aggregatebezeichnung"), .width = 250},
                     {.caption = QStringLiteral(" MSR-Adresse"), .width = 250},
                     {.caption = QStringLiteral(" SPS-Adresse"), .width = 250},
                     {.caption = QStringLiteral("Id"), .hidden = true}});
    const bool langeMsr = langeMsrNummern(db);
    const QSet<int> wanted(agrIds.begin(), agrIds.end());
    QList<GridRow> rows;
    // The outer join keeps counters that have no LbnDaten entry.
    for (const DbRow &r : db.rows("select a.Agr_Id, a.Agr_Bezeichnung, a.Agr_BenAdr, a.Agr_ZSpsName, l.Lbn_Bezeichnung "
                                  "from AgrDaten a left outer join LbnDaten l on l.Lbn_Id = a.Agr_Id "
                                  "where a.Agr_ZtyId > ? order by a.Agr_Bezeichnung",
                                  {OhneZaehlertyp})) {
        // The query returns all items with a counter type; only those passed by the caller are
        // listed.
        if (!wanted.contains(r["Agr_Id"].toInt()))
            continue;
        rows.append(GridRow({r["Agr_Bezeichnung"], msrText(r["Lbn_Bezeichnung"], r["Agr_BenAdr"], langeMsr), r["Agr_ZSpsName"], r["Agr_Id"]}));
    }
    Sg1->setRows(rows);
    footer = new GridSearchFooter(Sg1, {QStringLiteral("Vorwärts"), QStringLiteral("Rückwärts"), QStringLiteral("Markieren")},
                                  this);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Sg1);
    layout->addWidget(footer);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Sg1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // Set before accept, so the id is there when exec returns. Cancelling leaves it at 0.
        AktAgrNummer = Sg1->value(index.row(), 3).toInt();
        accept();
    });
    resize(800, 500);
}
