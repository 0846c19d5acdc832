/*
 * Lets the user try a checklist template on real open orders. LadeWartungen() queries the orders
 * and leaves them in the shared PrnLbDlg lists, and druckeDokument() then prints with the chosen
 * template or the built-in form. The first show triggers the first load, and later changes to the
 * staff filter or the sorting load again. The shared lists are overwritten by each load.
 */
#include "PrinterTstDialog.h"

#include "ChecklisteVorlageDrucken.h"
#include "Db.h"
#include "FmBldDialog.h"
#include "Messages.h"
#include "PrintJob.h"
#include "PrinterSystem.h"
#include "PrnLbDialog.h"
#include "WalDrucken.h"
#include "WprVorlage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TPrinterTstDlg::TPrinterTstDlg(Db &db, QWidget *parent) : TPrintOptionsDlg(PrintDialogs::PrinterTst, parent), m_db(db)
{
    setObjectName(QStringLiteral("PrinterTstDlg"));
    auto *box = new QGroupBox(QStringLiteral("Listen"), this);
    CB0 = new QComboBox(box);
    CB10 = new QCheckBox(QStringLiteral("nach Mitarbeiter sortieren"), box);
    CB11 = new QCheckBox(QStringLiteral("Offene und geplante Wartungen / Störungen"), box);
    CB11->setChecked(true);
    CB11->setEnabled(false);
    RB5 = new QRadioButton(box);
    RB5->setChecked(true);
    CBVorlage = new QComboBox(box);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Mitarbeiterfilter:"), box), 0, 0);
    grid->addWidget(CB0, 0, 1);
    grid->addWidget(CB10, 0, 2);
    grid->addWidget(CB11, 1, 0, 1, 3);
    grid->addWidget(RB5, 2, 0, 1, 3);
    grid->addWidget(CBVorlage, 3, 1, 1, 2);
    setChoices(box);
    BtnDrucken->setVisible(false);
    // A damaged template is reported before the preview, and the dialog stays open.
    disconnect(BtnVorschau, nullptr, this, nullptr);
    // With the button's earlier connections to this dialog removed, this handler has to call
    // BtnVorschauClick() itself. Entry 0 is the built-in form and has no file to load.
    connect(BtnVorschau, &QPushButton::clicked, this, [this] {
        QString fehler;
        if (CBVorlage->currentIndex() > 0 && !VorlageLaden(CBVorlage->currentText(), &fehler)) {
            showMessage(Message{fehler, MsgType::Error, MsgButton::Ok, MsgPlacement::OnForm, this});
            return;
        }
        BtnVorschauClick();
    });

    // The built-in form must stay at index 0, since the preview check and druckeDokument() take
    // any higher index for a template file.
    CBVorlage->addItem(QStringLiteral("Vexa-Prof (Standard)"));
    CBVorlage->addItems(vorlagenDateien());
    CB0->addItem(QStringLiteral("alle Mitarbeiter"));
    // CB1 runs parallel to CB0: the id at a position belongs to the name at the same position, so
    // both must grow together.
    CB1 << 0;
    for (const DbRow &r : m_db.rows(QStringLiteral("select Mab_Id, Mab_Name from MabDaten where Mab_StdErfass = ? order by Mab_Name"), {1})) {
        CB0->addItem(r.at(1).toString());
        CB1 << r.at(0).toInt();
    }
    connect(CB0, &QComboBox::currentIndexChanged, this, [this] {
        // Before the first show the caller's fields may not be set yet, so a change of the filter
        // loads nothing.
        if (!m_aktiviert)
            return;
        LadeWartungen();
        // Sorting by staff member makes sense only for all of them. The load above may still see
        // the old tick, which changes nothing with a single name in the list, and setChecked()
        // emits no clicked signal that would load again.
        CB10->setEnabled(CB0->currentIndex() == 0);
        if (CB0->currentIndex() > 0)
            CB10->setChecked(false);
    });
    connect(CB10, &QCheckBox::clicked, this, [this] { LadeWartungen(); });
    connect(RB5, &QRadioButton::clicked, this, [this] { LadeWartungen(); });
    TFmBldDlg::InitFormFont(this);
}

void TPrinterTstDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    // Everything below runs on the first show only; a later show keeps the user's choices and the
    // loaded list.
    if (std::exchange(m_aktiviert, true))
        return;
    WalChange = false;
    // A template name that is not in the list gives -1 and leaves the built-in form selected.
    if (const int i = CBVorlage->findText(Vorlage); i >= 0)
        CBVorlage->setCurrentIndex(i);
    RB5->setEnabled(false);
    if (WalTyp == 0 || WalTyp == 1)
        CB11->setChecked(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LadeWartungen();
    QApplication::restoreOverrideCursor();
}

void TPrinterTstDlg::LadeWartungen()
{
    // In these cases the shared lists, AnzWal and the preview button stay as they are.
    if (WalId >= 0 || AnzTyp == 2)
        return;
    StringGrid &sg = PrnLbDlg->SgSort;
    sg = StringGrid(7, {0, 4});
    PrnLbDlg->LB1.clear();
    // The inner join drops orders without an equipment record, while the left join keeps those
    // without a staff member, whose name is then empty.
    QString sql = QStringLiteral(
        "select w.Wal_Id, w.Wal_SollDatum, w.Wal_IstDatum, a.Agr_Bezeichnung, m.Mab_Name from WalDaten w "
        "join AgrDaten a on a.Agr_Id = w.Wal_AgrId left join MabDaten m on m.Mab_Id = w.Wal_MabId "
        "where w.Wal_Status in (?, ?) and w.Wal_Herkunft < ?");
    // The values follow the order of the question marks, so the staff id of the optional condition
    // has to be appended last.
    QVariantList params{1, 2, 12};
    if (const int mabId = CB1.value(CB0->currentIndex()); mabId > 0) {
        sql += QStringLiteral(" and w.Wal_MabId = ?");
        params << mabId;
    }
    for (const DbRow &r : m_db.rows(sql, params)) {
        // The staff member names the group of a checklist sorted by staff member.
        sg.appendRow({printDate(r.value("Wal_SollDatum")), r.value("Wal_Id").toString(), QString(),
                      r.value("Mab_Name").toString(), printDate(r.value("Wal_IstDatum")),
                      r.value("Agr_Bezeichnung").toString(), QString()});
        // LB1 keeps the order of the query, whereas the grid is sorted below, so equal positions
        // in the two need not mean the same order.
        PrnLbDlg->LB1 << r.value("Wal_Id").toString();
    }
    // The keys apply in turn: staff name if ticked, then planned date, then equipment name. Two
    // orders planned for the same day are thus listed by equipment.
    QList<SortKey> keys;
    if (CB10->isChecked())
        keys << SortKey{3};
    keys << SortKey{0} << SortKey{5};
    sg.sort(keys);
    AnzWal = sg.rowCount();
    RB5->setText(QStringLiteral("Liste aller (%1) Wartungen Störungen inkl. Anweisungen drucken. Verwendete Vorlage:").arg(AnzWal));
    // An empty result disables the preview, and a later load that finds orders enables it again.
    BtnVorschau->setEnabled(AnzWal != 0);
}

void TPrinterTstDlg::druckeDokument()
{
    // A copy count left in the shared printer settings must not multiply this test.
    currentPrinter().copies = 1;
    const QString filter = u'"' + CB0->currentText() + u'"';
    const QString status = QStringLiteral("offen");
    if (CBVorlage->currentIndex() > 0)
        ChecklisteVorlageDrucken(m_db, CBVorlage->currentText(), filter, CB10->isChecked(), GrpId >= 0, status, {}, Typ);
    else
        ChecklisteDrucken(m_db, filter, {}, CB10->isChecked(), GrpId >= 0, status, {}, Typ);
}

QString TPrinterTstDlg::vorschauTitel() const
{
    return QStringLiteral("Wartungsliste mit Anweisungen");
}
