/*
 * Lets the user tick work orders in a grid and gives them a staff member, an execution date or
 * both. The base dialog gets its column layout from spalten() and its cells from zeile(), so both
 * have to follow the order of the Column enum. The five check boxes are the shared state:
 * aktionMoeglich() tests whether at least one is set, and Zuordnen() turns them into one
 * PlanVorgaben that WalMassenplanung applies to the ticked orders one by one.
 */
#include "WalMabDialog.h"

#include "DBVexaProf.h"
#include "MessWatText.h"
#include "Messages.h"
#include "WalMassenplanung.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

WalSammelDialog::Spalten spalten()
{
    WalSammelDialog::Spalten s;
    // The entries are positional and have to match enum Column and the cells of zeile(). The
    // ninth, hidden and without width, carries the order id.
    s.columns = {{.caption = QStringLiteral("Status"), .kind = CellKind::Image, .alignment = Qt::AlignCenter},
                 {.caption = QStringLiteral("Anwahl"), .kind = CellKind::Check, .alignment = Qt::AlignCenter,
                  .background = Qt::white},
                 {.caption = QStringLiteral("Referenz"), .alignment = Qt::AlignCenter},
                 {.caption = QStringLiteral("Ausführungsdatum"), .alignment = Qt::AlignCenter},
                 {.caption = QStringLiteral("Mitarbeiter")},
                 {.caption = QStringLiteral("Aggregatsbezeichnung")},
                 {.caption = QStringLiteral("Wartung")},
                 {.caption = QStringLiteral("MSR-Nummer")},
                 {.width = 0, .sort = SortStyle::None, .hidden = true}};
    s.check = TWalMabDlg::ColAnwahl;
    s.walId = TWalMabDlg::ColWalId;
    s.ersterFilter = TWalMabDlg::ColReferenz;
    s.sortierung = TWalMabDlg::ColAggregat;
    s.festeBreiten = {45, 60, 120, 120, 160};
    s.abwaehlenUngefiltert = true;
    return s;
}

} // namespace

TWalMabDlg::TWalMabDlg(Db &db, QWidget *parent)
    : WalSammelDialog(db, WalSammelArt::Planen, spalten(),
                      QStringLiteral("Mitarbeiter der die Wartung durchführen soll:"), parent)
{
    setObjectName(QStringLiteral("WalMabDlg"));
    Titel = QStringLiteral("Bei offenen Wartungen das Ausführungsdatum und den Mitarbeiter zuordnen ");
    // No second button is created: BtnGenerieren is another name for the base dialog's BtnAktion,
    // so both pointers change the same widget.
    BtnGenerieren = BtnAktion;
    BtnGenerieren->setObjectName(QStringLiteral("BtnGenerieren"));
    BtnGenerieren->setText(QStringLiteral("Ausführen"));
    BtnGenerieren->setToolTip(QStringLiteral("Aktion gemäss anwahl Ausführen / Generieren"));
    connect(BtnGenerieren, &QToolButton::clicked, this, &TWalMabDlg::Zuordnen);

    auto option = [this](const char *name, const QString &text, QVBoxLayout *gruppe) {
        auto *box = new QCheckBox(text, this);
        box->setObjectName(QLatin1String(name));
        // clicked fires on user input but not on setChecked(), so setting a box from code does not
        // start Timer1. qOverload<> picks the start() without an interval, which keeps the one
        // already set.
        connect(box, &QCheckBox::clicked, Timer1, qOverload<>(&QTimer::start));
        gruppe->addWidget(box);
        return box;
    };
    CB11 = option("CB11", QStringLiteral("Der oben ausgewählte Mitarbeiter soll den Wartungen zugeordnet werden"),
                  MabGruppe);
    CB10 = option("CB10", QStringLiteral("Obiger Mitarbeiter nur zuordnen wenn bisher kein Mitarbeiter zugeortnet wurde"),
                  MabGruppe);
    CBDatum = option("CBDatum",
                     QStringLiteral("Das oben ausgewählte Ausführungsdatum soll den Wartungen zugeordnet werden"),
                     DatumGruppe);
    CB12 = option("CB12", QStringLiteral("Obiges Datum nur zuordnen wenn bisher kein Datum zugeordnet wurde"),
                  DatumGruppe);
    CB13 = option("CB13", QStringLiteral("Wartungsstatus \"Geplant setzen\" wenn Mitarbeiter und Datum zugeordnet sind"),
                  DatumGruppe);
}

GridRow TWalMabDlg::zeile(const WalSammelZeile &z) const
{
    // Adding 19 turns the status into the number of its image: status 1 shows image 20.
    return GridRow{z.status + 19, false,          z.referenz,       z.istDatum, z.mabName,
                   z.agrBezeichnung, z.walBezeichnung, z.benAdr, z.walId};
}

bool TWalMabDlg::aktionMoeglich() const
{
    return CB11->isChecked() || CB10->isChecked() || CBDatum->isChecked() || CB12->isChecked() || CB13->isChecked();
}

void TWalMabDlg::Zuordnen()
{
    // Taken before the question, so the number shown and the orders processed come from the same
    // list.
    const QList<int> walIds = angewaehlteWalIds();
    if (TDM1::MessageDlgPro(MessWatText(252, QString::number(walIds.size())), MsgType::Confirmation,
                            MsgButton::Yes | MsgButton::No, this)
        == MsgButton::Yes) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const PlanVorgaben vorgaben{gewaehlterMab(),    PDatum->date(),      CB11->isChecked(), CB10->isChecked(),
                                    CBDatum->isChecked(), CB12->isChecked(), CB13->isChecked()};
        WalMassenplanung planung(m_db);
        QString fehler;
        try {
            // Each order has its own transaction. A DbError ends the loop: if the third of five
            // fails, the first two stay changed and the last two are not tried. An order that is
            // gone or no longer open only returns a result, so the loop goes on.
            for (int walId : walIds)
                planung.zuordnen(walId, vorgaben);
        } catch (const DbError &e) {
            fehler = failureText(e);
        }
        // Reached after a failure too, and placed before the message box so that it does not
        // appear under the wait cursor.
        QApplication::restoreOverrideCursor();
        if (!fehler.isEmpty())
            TDM1::MessageDlgPro(fehler, MsgType::Error, MsgButton::Ok, this);
    }
    accept();
}
