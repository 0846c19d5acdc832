/*
 * Lets the user choose between address lists, labels and supplier evaluations and starts the
 * matching printout. Both buttons hand the same drucken callback to PrnPrevDlg; drucken then
 * decides by the current tab and the checked radio button. Two small widgets paint pictures beside
 * the options: a label sheet whose slots can be clicked, and a sample page. The caller fills
 * AnzAdr, TitelText and Firma before the dialog is shown, as showEvent copies them into the
 * controls, and KonId before the detail evaluation is printed.
 */
#include "PrinterKonDialog.h"

#include "FmBldDialog.h"
#include "KonDrucken.h"
#include "PrintOptionsLayout.h"
#include "PrinterSystem.h"
#include "PrnPrevDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

EtikettenBild::EtikettenBild(QWidget *parent) : QWidget(parent)
{
    // One pixel for each millimetre of an A4 sheet, which keeps the proportions right.
    setFixedSize(210, 297);
}

void EtikettenBild::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.drawRect(rect().adjusted(2, 2, -3, -3));
    // Two pixels on each side are left for the frame. Three columns give (210 - 4) / 3 = 68.67
    // pixels, eight rows (297 - 4) / 8 = 36.63. The sizes stay fractional and each line is rounded
    // by itself, so rounding errors do not add up.
    const double cw = (width() - 4.0) / spalten;
    const double lh = (height() - 4.0) / zeilen;
    for (int c = 1; c < spalten; ++c)
        p.drawLine(qRound(2 + c * cw), 2, qRound(2 + c * cw), height() - 2);
    for (int r = 1; r < zeilen; ++r)
        p.drawLine(2, qRound(2 + r * lh), width() - 2, qRound(2 + r * lh));
    for (int c = 0; c < spalten; ++c)
        for (int r = 0; r < zeilen; ++r) {
            // The marks are indexed by column first, then row, here and in mousePressEvent.
            const bool belegt = marken[c][r];
            p.setPen(belegt ? Qt::red : Qt::blue);
            p.drawText(QRectF(2 + c * cw, 2 + r * lh, cw, lh), Qt::AlignCenter,
                       belegt ? QStringLiteral("verwendet") : QStringLiteral("frei"));
        }
}

void EtikettenBild::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Without this, a click on the frame would count for the first column or row, because (1 - 2)
    // / 69 is 0 in integer division.
    if (pos.x() <= 2 || pos.y() <= 2)
        return;
    const int c = (pos.x() - 2) / qMax(1, qRound((width() - 4.0) / spalten));
    const int r = (pos.y() - 2) / qMax(1, qRound((height() - 4.0) / zeilen));
    // The rounded cell size can lead past the last slot: ten rows of 29.3 pixels are taken as 29,
    // so y = 292 gives 290 / 29 = 10, which is no valid row and is ignored.
    if (c < spalten && r < zeilen) {
        marken[c][r] = !marken[c][r];
        update();
    }
}

SeitenMuster::SeitenMuster(QWidget *parent) : QWidget(parent)
{
    setFixedSize(130, 130);
}

void SeitenMuster::setQuer(bool quer)
{
    m_quer = quer;
    update();
}

void SeitenMuster::paintEvent(QPaintEvent *)
{
    // An A4 sheet in the chosen orientation with grey lines where the list's rows go.
    QPainter p(this);
    // 120 by 85 comes close to the A4 ratio of 1.41; the sheet is centred in the square widget.
    const QSize blatt = m_quer ? QSize(120, 85) : QSize(85, 120);
    const QRect seite(QPoint((width() - blatt.width()) / 2, (height() - blatt.height()) / 2), blatt);
    p.fillRect(seite, Qt::white);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(seite);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    // In landscape the sheet runs from 22 to 106, so the lines go from 34 to 94 in steps of 6,
    // eleven in all.
    for (int y = seite.top() + 12; y < seite.bottom() - 6; y += 6)
        p.drawLine(seite.left() + 8, y, seite.right() - 8, y);
}

TPrinterKonDlg::TPrinterKonDlg(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("PrinterKonDlg"));
    setWindowTitle(QStringLiteral("Kontaktinformation Drucken"));
    if (parentWidget())
        setWindowIcon(parentWidget()->windowIcon());
    PC1 = new QTabWidget(this);

    auto *adressen = new QWidget;
    auto *optionen = new QGroupBox(QStringLiteral("Druckoptionen"), adressen);
    auto *aLayout = new QFormLayout(optionen);
    RBQuer = new QRadioButton(QStringLiteral("Adressliste A4-Querformat"), adressen);
    RBHoch = new QRadioButton(QStringLiteral("Adressliste A4-Hochformat"), adressen);
    RBKontakt = new QRadioButton(QStringLiteral("Kontaktliste A4-Hochformat"), adressen);
    RBQuer->setChecked(true);
    aLayout->addRow(RBQuer);
    aLayout->addRow(RBHoch);
    aLayout->addRow(RBKontakt);
    EdTitel = new QLineEdit(adressen);
    aLayout->addRow(QStringLiteral("Drucktitel :"), EdTitel);
    CBStatus = new QCheckBox(QStringLiteral("Lieferantenstatus drucken"), adressen);
    CBStatus->setChecked(true);
    aLayout->addRow(CBStatus);
    LAnzahl = new QLabel(adressen);
    aLayout->addRow(QStringLiteral("Anz. Kontakte:"), LAnzahl);
    auto *muster = new SeitenMuster(adressen);
    // Connected after the button was checked, so the first picture comes from the default of
    // m_quer, which has to agree with that choice. Choosing either other button unchecks this one
    // and switches to portrait.
    connect(RBQuer, &QRadioButton::toggled, muster, &SeitenMuster::setQuer);
    auto *adressLayout = new QHBoxLayout(adressen);
    adressLayout->addWidget(optionen, 1);
    adressLayout->addWidget(muster, 0, Qt::AlignTop);
    PC1->addTab(adressen, QStringLiteral("Adressdaten"));

    auto *kleber = new QWidget;
    auto *kLayout = new QFormLayout(kleber);
    SeHo = new QSpinBox(kleber);
    // These ranges also bound the loops and clicks that index the marks, so the array must hold 3
    // columns of 10 rows.
    SeHo->setRange(1, 3);
    SeHo->setValue(3);
    SeVe = new QSpinBox(kleber);
    SeVe->setRange(1, 10);
    SeVe->setValue(8);
    ImGrid = new EtikettenBild(kleber);
    kLayout->addRow(QStringLiteral("Anzahl Spalten:"), SeHo);
    kLayout->addRow(QStringLiteral("Anzahl Zeilen:"), SeVe);
    kLayout->addRow(ImGrid);
    // Marks survive a change of the grid: a slot marked in column 3 disappears at two columns and
    // shows again at three.
    const auto bildAnpassen = [this] {
        ImGrid->spalten = SeHo->value();
        ImGrid->zeilen = SeVe->value();
        ImGrid->update();
    };
    // The start values 3 and 8 were set before this connection and must match the defaults in
    // EtikettenBild.
    connect(SeHo, &QSpinBox::valueChanged, this, bildAnpassen);
    connect(SeVe, &QSpinBox::valueChanged, this, bildAnpassen);
    PC1->addTab(kleber, QStringLiteral("Adresskleber"));

    auto *beurteilung = new QWidget;
    auto *bLayout = new QVBoxLayout(beurteilung);
    // The order is binding, since drucken picks the evaluation by index. The last button gets its
    // text in showEvent.
    for (const char *text : {"Status der Lieferanten gemäss Filter", "Status der beurteilten Lieferanten",
                             "Liste der verfallenen Beurteilungen", ""}) {
        RBBeurteilung << new QRadioButton(QString::fromUtf8(text), beurteilung);
        bLayout->addWidget(RBBeurteilung.last());
    }
    RBBeurteilung.first()->setChecked(true);
    PC1->addTab(beurteilung, QStringLiteral("Beurteilung"));

    const PrintOptionsParts parts = layOutPrintOptions(this, PC1, QStringLiteral("PrnLieferanten"));
    PrnAuswahl1 = parts.frame;
    BtnDrucken = parts.drucken;
    BtnVorschau = parts.vorschau;
    // The callback reads the controls of this dialog, so the dialog must still exist when it runs.
    connect(BtnDrucken, &QPushButton::clicked, this, [this] {
        PrnPrevDlg->printAndClose(this, [this] { drucken(); });
    });
    connect(BtnVorschau, &QPushButton::clicked, this, [this] {
        PrnPrevDlg->showPreview(QStringLiteral("Kontaktinformationen drucken"), [this] { drucken(); });
        accept();
    });
    TFmBldDlg::InitFormFont(this);
}

// Runs at each show event, so a title typed earlier is replaced by TitelText when the dialog is
// opened again.
void TPrinterKonDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    LAnzahl->setText(QString::number(AnzAdr));
    EdTitel->setText(TitelText);
    RBBeurteilung.last()->setText(QString("Detailbeurteilung von \"%1\" drucken").arg(Firma));
}

void TPrinterKonDlg::drucken()
{
    // The tab numbers follow the addTab calls in the constructor: 0 addresses, 1 labels, 2
    // evaluation.
    if (PC1->currentIndex() == 1) {
        // Rows are passed before columns, the reverse of the index order in the marks.
        AdressKleberDrucken(m_db, SeVe->value(), SeHo->value(), currentPrinter().copies, ImGrid->marken);
        ImGrid->update();
    } else if (PC1->currentIndex() == 0) {
        // A typed title gets a colon added, so "Kunden" becomes "Kunden:"; an empty one falls back
        // to the fixed heading.
        const QString titel = EdTitel->text().isEmpty() ? QStringLiteral("Kontaktadressen: ") : EdTitel->text() + ":";
        if (RBKontakt->isChecked())
            KontaktlisteDrucken(m_db, titel);
        else
            AdresslisteDrucken(m_db, titel, RBQuer->isChecked(), CBStatus->isChecked());
    } else if (RBBeurteilung[0]->isChecked()) {
        BeurteilungFilterDrucken(m_db);
    } else if (RBBeurteilung[1]->isChecked()) {
        BeurteilungStatusDrucken(m_db);
    } else if (RBBeurteilung[2]->isChecked()) {
        BeurteilungVerfallenDrucken(m_db);
    } else {
        BeurteilungDetailDrucken(m_db, KonId);
    }
}
