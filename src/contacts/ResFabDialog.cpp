/*
 * Builds a read-only list of nine absence and appointment types, each with its caption, its stored
 * name and a colour swatch. The constructor does all the work: it reads AbtDaten once into a hash
 * keyed by Abt_Id, then walks types() and looks each type up there. Nothing is written back, and
 * showEvent only places the dialog.
 */
#include "ResFabDialog.h"

#include "Db.h"
#include "FmBldDialog.h"
#include "DialogParts.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Trennfarbe = QStringLiteral("#8DA4BE");

} // namespace

const QList<int> &TResFabDlg::types()
{
    // The position in this list also picks the caption in the constructor, so both lists must
    // change together: index 6 is type 15 and gets "Wartung :", index 8 is type 13 and gets
    // "Arbeitsanweisung :".
    static const QList<int> order{0, 1, 2, 3, 4, 5, 15, 14, 13};
    return order;
}

TResFabDlg::TResFabDlg(Db &db, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ResFabDlg"));
    setWindowTitle(QStringLiteral("Farbinfo"));
    static const QStringList labels{"Absenztext 1 :", "Absenztext 2 :", "Absenztext 3 :", "Absenztext 4 :",
                                    "Absenztext 5 :", "Absenztext 6 :", "Wartung :", "Störung :",
                                    "Arbeitsanweisung :"};
    QHash<int, std::pair<QString, QVariant>> rows;
    for (const DbRow &r : db.rows("select Abt_Id, Abt_Name, Abt_Farbe from AbtDaten"))
        rows.insert(r.at(0).toInt(), {r.at(1).toString(), r.at(2)});

    auto *main = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Kundenspezifische Absenz- Wartungstexte"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    main->addWidget(title);
    main->addWidget(ruleLine(this, Trennfarbe));
    auto *grid = new QGridLayout;
    for (int i = 0; i < types().size(); ++i) {
        auto *name = new QLineEdit(this);
        name->setReadOnly(true);
        name->setStyleSheet(QStringLiteral("background: #E7EFF5;"));
        auto *colour = new QFrame(this);
        colour->setFrameShape(QFrame::Box);
        colour->setFixedSize(60, 20);
        // Without this the frame would not paint the palette's Window colour set below.
        colour->setAutoFillBackground(true);
        const auto row = rows.constFind(types()[i]);
        // A type without a row in AbtDaten keeps an empty name and an uncoloured swatch, but its
        // widgets are still appended, so names and colours stay parallel to types().
        if (row != rows.constEnd()) {
            name->setText(row->first);
            QPalette pal = colour->palette();
            pal.setColor(QPalette::Window, fromWinColor(row->second.toLongLong()));
            colour->setPalette(pal);
        }
        grid->addWidget(new QLabel(labels[i], this), i, 0);
        grid->addWidget(name, i, 1);
        grid->addWidget(colour, i, 2);
        names << name;
        colours << colour;
    }
    main->addLayout(grid);
    main->addWidget(ruleLine(this, Trennfarbe));
    auto *close = new QPushButton(QStringLiteral("Beenden"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    main->addWidget(close, 0, Qt::AlignRight);
    TFmBldDlg::InitFormFont(this);
    close->setFocus();
}

void TResFabDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred across the MDI area, with a third of the spare height above. With MdiLinks 100,
    // MdiRechts 1100 and a width of 400, x is (1000 - 400) / 2 + 100 = 400.
    move((MdiRechts - MdiLinks - width()) / 2 + MdiLinks, (MdiUnten - MdiOben - height()) / 3 + MdiOben);
}
