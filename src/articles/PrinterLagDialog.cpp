/*
 * Offers four stock lists and passes the chosen one to its print routine. The constructor builds
 * and connects the widgets, and the first show fills in the defaults. From then on each date edit
 * writes to m_von or m_bis when its text reads as a valid date, and printing takes the dates from
 * these members, not from the edits. While a list is made, a timer copies the counter
 * DruckFortschritt to the bar. AnzArt has to be set before the first show, Titel and Fs1 before
 * printing.
 */
#include "PrinterLagDialog.h"

#include "BackgroundRead.h"
#include "DateText.h"
#include "Clock.h"
#include "FmBldDialog.h"
#include "LagerDrucken.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "PrnFrame.h"
#include "PrnLbDialog.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString DatumFormat = QStringLiteral("dd.MM.yyyy");

} // namespace

TPrinterLagDlg::TPrinterLagDlg(Db &db, QWidget *parent) : TPrintOptionsDlg(PrintDialogs::PrinterLag, parent), m_db(db)
{
    setObjectName(QStringLiteral("PrinterLagDlg"));
    auto *choices = new QWidget(this);
    auto *layout = new QVBoxLayout(choices);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *dekor = new QFrame(choices);
    dekor->setFixedHeight(6);
    // A plain frame paints its Window colour only with this switched on.
    dekor->setAutoFillBackground(true);
    QPalette farbe = dekor->palette();
    farbe.setColor(QPalette::Window, fromWinColor(0xBEA48D));
    dekor->setPalette(farbe);
    layout->addWidget(dekor);

    auto *optionen = new QGroupBox(QStringLiteral("Druckoptionen"), choices);
    auto *grid = new QGridLayout(optionen);
    RB1 = new QRadioButton(QStringLiteral("Lagerliste (analog Bildschirm)"), optionen);
    RB2 = new QRadioButton(QStringLiteral("Normlagerliste"), optionen);
    RB3 = new QRadioButton(QStringLiteral("Inventarliste nach Lagerort und Artikel"), optionen);
    RB4 = new QRadioButton(QStringLiteral("Lagerumschlag vom"), optionen);
    Ed10 = new QLineEdit(optionen);
    Ed11 = new QLineEdit(optionen);
    for (QLineEdit *edit : {Ed10, Ed11})
        edit->setMaximumWidth(100);
    grid->addWidget(RB1, 0, 0, 1, 4);
    grid->addWidget(RB2, 1, 0, 1, 4);
    grid->addWidget(RB3, 2, 0, 1, 4);
    grid->addWidget(RB4, 3, 0);
    grid->addWidget(Ed10, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("bis"), optionen), 3, 2);
    grid->addWidget(Ed11, 3, 3);
    grid->setColumnStretch(4, 1);
    layout->addWidget(optionen);
    // clicked comes from the user alone, not from setChecked, so showEvent calls
    // datumsfelderSetzen itself after choosing the default.
    for (QRadioButton *rb : {RB1, RB2, RB3, RB4})
        connect(rb, &QRadioButton::clicked, this, &TPrinterLagDlg::datumsfelderSetzen);
    // editingFinished comes with Return or when the edit loses the focus, so moving the focus is
    // enough to have a typed date read.
    connect(Ed10, &QLineEdit::editingFinished, this, [this] { datumGelesen(Ed10, m_von); });
    connect(Ed11, &QLineEdit::editingFinished, this, [this] { datumGelesen(Ed11, m_bis); });

    auto *anzahl = new QHBoxLayout;
    anzahl->addWidget(new QLabel(QStringLiteral("Anz. Artikel:"), choices));
    P10 = new QLabel(choices);
    P10->setObjectName(QStringLiteral("P10"));
    P10->setFrameShape(QFrame::StyledPanel);
    P10->setMinimumWidth(80);
    anzahl->addWidget(P10);
    anzahl->addStretch(1);
    layout->addLayout(anzahl);
    LListe = new QLabel(QStringLiteral("Listen werden erzeugt:"), choices);
    LListe->hide();
    LPB = new QProgressBar(choices);
    LPB->hide();
    layout->addWidget(LListe);
    layout->addWidget(LPB);
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // The maximum is AnzArt + 1, so with 300 items the bar ends at 300 of 301 and never looks
        // finished while the timer runs.
        if (DruckFortschritt < LPB->maximum())
            LPB->setValue(DruckFortschritt);
    });
    setChoices(choices);
    TFmBldDlg::InitFormFont(this);
}

void TPrinterLagDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    if (!m_laden)
        return;
    // The default range is the whole current year, from 1 January to 31 December. Later shows keep
    // the user's dates and choice, because m_laden is false by then.
    const int jahr = Clock::today().year();
    m_von = QDate(jahr, 1, 1);
    m_bis = QDate(jahr, 12, 31);
    Ed10->setText(m_von.toString(DatumFormat));
    Ed11->setText(m_bis.toString(DatumFormat));
    RB2->setChecked(true);
    datumsfelderSetzen();
    P10->setText(QString::number(AnzArt));
    m_laden = false;
}

void TPrinterLagDlg::datumsfelderSetzen()
{
    const bool umschlag = RB4->isChecked();
    for (QLineEdit *edit : {Ed10, Ed11}) {
        edit->setEnabled(umschlag);
        QPalette farbe = edit->palette();
        // The colour comes from the dialog's palette: the edit's own Base was overwritten by the
        // previous call and could not restore the normal look.
        farbe.setColor(QPalette::Base, palette().color(umschlag ? QPalette::Base : QPalette::Button));
        edit->setPalette(farbe);
    }
}

void TPrinterLagDlg::datumGelesen(QLineEdit *edit, QDate &datum)
{
    if (m_laden)
        return;
    // Unreadable text becomes a null date, so the one isValid check covers every failure.
    const QDate gelesen = DateText::readDate(edit->text()).value_or(QDate());
    if (gelesen.isValid()) {
        datum = gelesen;
        return;
    }
    // The member keeps its last valid date while the edit still shows the rejected text.
    showMessage(MessAlgText(97, edit->text()), MsgType::Error, MsgButton::Ok);
    if (edit->isEnabled() && edit->isVisible())
        edit->setFocus();
}

void TPrinterLagDlg::fortschrittStarten()
{
    LPB->setMaximum(AnzArt + 1);
    if (!LagerDruck::zeigtFortschritt(AnzArt))
        return;
    LListe->show();
    LPB->setValue(0);
    LPB->show();
    // Reset before the timer starts, so the first tick does not show the count of the previous
    // run.
    DruckFortschritt = 0;
    Timer1->start();
    BackgroundReads::turnEventsHoldingInput();
}

void TPrinterLagDlg::fortschrittBeenden()
{
    // The bar and its label stay visible with the last value; stopping a timer that a short list
    // never started does nothing.
    Timer1->stop();
}

void TPrinterLagDlg::druckeDokument()
{
    // A date edit being left is read before the list is made.
    PrnAuswahl1->setFocus();
    fortschrittStarten();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor runs on every way out, exceptions included. Qt stacks override cursors, so
    // the one set above needs exactly one restore.
    struct Ende
    {
        TPrinterLagDlg *dlg;
        ~Ende()
        {
            dlg->fortschrittBeenden();
            QApplication::restoreOverrideCursor();
        }
    } ende{this};
    const QString listenTitel = QStringLiteral("Liste Lagerartikel von: ") + Titel;
    // The inventory list takes neither title nor filter. The last branch is the turnover list; its
    // dates are put in before Titel is appended, so a percent sign in Titel is not taken for a
    // placeholder.
    if (RB1->isChecked())
        BildschirmlisteDrucken(listenTitel, Fs1);
    else if (RB2->isChecked())
        NormlagerlisteDrucken(m_db, listenTitel, Fs1);
    else if (RB3->isChecked())
        InventarlisteDrucken(m_db);
    else
        LagerumschlagDrucken(m_db,
                             QStringLiteral("Lagerumschlag vom %1 bis %2 von")
                                     .arg(m_von.toString(DatumFormat), m_bis.toString(DatumFormat))
                                 + Titel,
                             Fs1, m_von, m_bis);
}

QString TPrinterLagDlg::vorschauTitel() const
{
    if (RB3->isChecked())
        return QStringLiteral("Inventarliste");
    if (RB4->isChecked())
        return QStringLiteral("Lagerumschlag");
    // RB1 and RB2 share this title.
    return QStringLiteral("Lagerliste :");
}
