/*
 * Shows maintenance orders with a tick each and closes the ticked ones in a single command. The
 * base dialog loads, filters and counts the rows and enables the action button; the code here
 * supplies the column layout, the cells of each row, two options for keeping existing entries, and
 * the command itself. On confirmation the ticked ids, the staff member and the date go to
 * WalQuittierung, and the log lines it returns are then written to a file.
 */
#include "WalQuitDialog.h"

#include "Clock.h"
#include "DBVexaProf.h"
#include "ListGrid.h"
#include "MessWatText.h"
#include "Messages.h"
#include "VarGlobal.h"
#include "WalQuittierung.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The columns stand in the order of the enum Column, and zeile() fills its cells in that order
// too, so a new column has to be entered in all three places.
WalSammelDialog::Spalten spalten()
{
    WalSammelDialog::Spalten s;
    s.columns = {{.caption = QStringLiteral("Status"), .kind = CellKind::Image, .alignment = Qt::AlignCenter},
                 {.caption = QStringLiteral("Quittieren"), .kind = CellKind::Check, .alignment = Qt::AlignCenter,
                  .background = Qt::white},
                 {.caption = QStringLiteral("Referenz"), .alignment = Qt::AlignCenter},
                 {.caption = QStringLiteral("Aggregatsbezeichnung")},
                 {.caption = QStringLiteral("Wartung")},
                 {.caption = QStringLiteral("MSR-Nummer")},
                 {.width = 0, .sort = SortStyle::None, .hidden = true}};
    s.check = TWalQuitDlg::ColQuittieren;
    s.walId = TWalQuitDlg::ColWalId;
    s.ersterFilter = TWalQuitDlg::ColStatus;
    s.sortierung = TWalQuitDlg::ColAggregat;
    s.festeFilter = 2;
    // Pixel widths of the first three columns, 195 together. The length of this list also tells
    // the base which columns share the remaining width: the three that follow.
    s.festeBreiten = {45, 60, 90};
    return s;
}

} // namespace

TWalQuitDlg::TWalQuitDlg(Db &db, QWidget *parent)
    : WalSammelDialog(db, WalSammelArt::Quittieren, spalten(),
                      QStringLiteral("Mitarbeiter der die Wartung durchgeführt hat:"), parent)
{
    setObjectName(QStringLiteral("WalQuitDlg"));
    setWindowTitle(QStringLiteral(" Sammelquittierung"));
    // The base creates this button disabled and with a handler that does nothing. Through the
    // alias its Zaehlen() still switches the button on and off.
    BtnQuittieren = BtnAktion;
    BtnQuittieren->setObjectName(QStringLiteral("BtnQuittieren"));
    BtnQuittieren->setText(QStringLiteral("Quittieren"));
    BtnQuittieren->setToolTip(QStringLiteral("Angewählte Wartungen quittieren"));
    connect(BtnQuittieren, &QToolButton::clicked, this, &TWalQuitDlg::Quittieren);

    CB10 = new QCheckBox(QStringLiteral("Mitarbeiter nur zuordnen wenn bisher kein Mitarbeiter zugeortnet wurde"), this);
    CB10->setObjectName(QStringLiteral("CB10"));
    CB10->setChecked(true);
    MabGruppe->addWidget(CB10);
    CBDatum = new QCheckBox(QStringLiteral("Datum nur zuordnen wenn kein Ausführungsdatum zugeordnet wurde"), this);
    CBDatum->setObjectName(QStringLiteral("CBDatum"));
    CBDatum->setChecked(true);
    DatumGruppe->addWidget(CBDatum);
}

GridRow TWalQuitDlg::zeile(const WalSammelZeile &z) const
{
    // The status selects its picture by an offset, so status 1 shows image 20. The tick starts
    // empty, and the id in the last cell is what angewaehlteWalIds() reads back.
    return GridRow{z.status + 19, false, z.referenz, z.agrBezeichnung, z.walBezeichnung, z.benAdr, z.walId};
}

void TWalQuitDlg::Quittieren()
{
    // Taken before the question, so the number the user confirms is the number of orders handed
    // on.
    const QList<int> walIds = angewaehlteWalIds();
    if (TDM1::MessageDlgPro(MessWatText(250, QString::number(walIds.size())), MsgType::Confirmation,
                            MsgButton::Yes | MsgButton::No, this)
        == MsgButton::Yes) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // One moment serves both the start line and the file name of the log, so the two agree.
        const QDateTime moment = Clock::now();
        // Filled by position: the staff option comes before the date option. Both are bool, so a
        // swap would compile unnoticed.
        const QuittierVorgaben vorgaben{gewaehlterMab(), PDatum->date(), CB10->isChecked(), CBDatum->isChecked()};
        WalQuittierung quittierung(m_db, WorkOrderSettings::fromDb(m_db, AutoSichern));
        const QStringList log = quittierung.quittieren(walIds, vorgaben, moment, this);
        QApplication::restoreOverrideCursor();
        QString fehler;
        // The orders have been processed by now; a log that cannot be written is reported but
        // undoes nothing.
        if (!QuittierLog::schreiben(PfadDB, AktPerNr, moment, log, &fehler))
            showMessage(Message{fehler, MsgType::Error, MsgButton::Ok, MsgPlacement::Standard, this});
    }
    accept();
}
