/*
 * Lets the user pick which links to the same file are changed together. The caller fills LBC with
 * descriptions before showing the dialog; showEvent splits them into grid rows, and confirming
 * replaces LBC with the numbers of the checked rows. LBC therefore changes its meaning, and may be
 * read as numbers only after the result 1.
 */
#include "DokChkDialog.h"

#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Must follow the order of the columns set below and of the cells built in showEvent. ColRow is
// the hidden column with the caller's row number.
enum Col { ColAnwahl, ColOwner, ColMsr, ColBez, ColRef, ColRow };
}

TDokchkDlg::TDokchkDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DokchkDlg"));
    setWindowTitle(QStringLiteral("Dokumentationslink ändern ..."));
    setWindowFlag(Qt::Tool);

    auto *memo = new QPlainTextEdit(this);
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral("Das ursprüngliche Dokument wurde bei den folgenden Aggregaten-, Artiklen bzw. "
                                      "Wartungen ebenfalls als Infodatei parametriert. \n"
                                      "Sollen dieses Dokumentverweise ebenfalls angepasst werden?"));
    memo->setStyleSheet(QStringLiteral("background: rgb(218, 228, 237);"));
    memo->setFixedHeight(60);

    Sg = new ListGrid(this);
    Sg->setColumns({{.caption = " Anwahl", .width = 60, .kind = CellKind::Check, .alignment = Qt::AlignCenter},
                    {.caption = "Aggregat- / Artikel", .width = 150},
                    {.caption = "MSR-Adresse / Spezifikation", .width = 150},
                    {.caption = "Dok-Bezeichnung", .width = 150},
                    {.caption = "Dok-Referenz", .width = 150},
                    {.caption = {}, .width = 0, .hidden = true}});
    InitGrid(Sg);
    Sg->setBanding(true);
    Sg->setBandColor(QColor(231, 239, 245));
    Sg->setMinimumSize(680, 240);

    BtnUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), this);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(BtnUebernehmen, &QPushButton::clicked, this, &TDokchkDlg::BtnUebernehmenClick);
    // Any result other than 1 counts as cancelled for the caller; LBC then still holds the
    // descriptions.
    connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { done(2); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnAbbrechen);

    auto *main = new QVBoxLayout(this);
    main->addWidget(memo);
    main->addWidget(Sg);
    main->addLayout(buttons);
    TFmBldDlg::InitFormFont(this);
}

void TDokchkDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Filled here and not in the constructor, because LBC is set only after construction.
    QList<GridRow> rows;
    for (const QString &text : LBC) {
        // The first four "~" divide; the reference keeps any further ones.
        QStringList parts = text.split(u'~');
        // Padding guarantees that the fixed indexes 1 to 4 exist even for a short text.
        while (parts.size() < 5)
            parts << QString();
        // "3~P~M~D~a~b" splits into six parts; those from index 4 on are joined again to "a~b".
        const QString rest = parts.mid(4).join(u'~');
        // Every row starts checked, and the number from the front of the text moves to the hidden
        // last cell.
        rows << GridRow{true, parts[1], parts[2], parts[3], rest, parts[0]};
    }
    Sg->setRows(rows);
    Sg->setFocus();
}

void TDokchkDlg::BtnUebernehmenClick()
{
    QStringList chosen;
    for (int r = 0; r < Sg->rowCount(); ++r)
        if (Sg->isChecked(r, ColAnwahl))
            chosen << Sg->text(r, ColRow);
    // With nothing checked the list is empty and the result is still 1, so the caller changes no
    // link.
    LBC = chosen;
    done(1);
}
