/*
 * Prints or mails an order through a document template and lets the user choose that template and
 * the colour of the price grid. The template's path lives in the order's field Bst_Vorlage, so it
 * is saved or dropped together with the contact data; without one, druckbar keeps the buttons off.
 * The last template and colour are kept in a small settings file: the constructor reads it, the
 * first showing applies it, and each print or preview writes it again once the order is saved.
 */
#include "PrinterFBstDialog.h"

#include "BestellungVorlageDrucken.h"
#include "CachedDataset.h"
#include "DmArtDb.h"
#include "Paths.h"
#include "ProfileFile.h"
#include "SaveDialog.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString Einstellungen = QStringLiteral("BstF.Ini");

QString vorlageDerBestellung()
{
    return DBArt->IBQBst.value("Bst_Vorlage").toString();
}

} // namespace

TPrinterFBstDlg::TPrinterFBstDlg(Db &db, QWidget *parent) : OrderPrintDialog(PrintDialogs::PrinterFBst, db, parent)
{
    setObjectName(QStringLiteral("PrinterFBstDlg"));
    auto *optionen = new QWidget(this);
    auto *layout = new QVBoxLayout(optionen);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *vorlage = new QHBoxLayout;
    vorlage->addWidget(new QLabel(QStringLiteral("DOK-Vorlage:"), optionen));
    LVorlage = new QLabel(optionen);
    LVorlage->setObjectName(QStringLiteral("LVorlage"));
    LVorlage->setFrameShape(QFrame::Panel);
    LVorlage->setFrameShadow(QFrame::Sunken);
    LVorlage->setAutoFillBackground(true);
    LVorlage->setFixedWidth(320);
    vorlage->addWidget(LVorlage, 1);
    BtnVorlage = new QPushButton(QStringLiteral("Auswahl der Dokumentvorlage"), optionen);
    vorlage->addWidget(BtnVorlage);
    layout->addLayout(vorlage);
    auto *farbe = new QHBoxLayout;
    farbe->addWidget(new QLabel(QStringLiteral("Farbe Preisraster:"), optionen));
    CBFarbe = new QComboBox(optionen);
    // Each entry carries its colour as a number, which is what the settings file stores. Names
    // that share a colour, such as aqua and cyan, have the same number, so findData selects the
    // first of them.
    for (const QString &name : QColor::colorNames()) {
        QPixmap muster(16, 16);
        muster.fill(QColor(name));
        CBFarbe->addItem(QIcon(muster), name, toWinColor(QColor(name)));
    }
    CBFarbe->setCurrentIndex(CBFarbe->findData(toWinColor(Qt::black)));
    farbe->addWidget(CBFarbe);
    farbe->addStretch();
    layout->addLayout(farbe);
    // The template and colour rows must be complete here, because aufbauen places them above the
    // fax and mail choice.
    aufbauen(optionen);

    // The file dialog starts at the order's present template, or in the folder "Vorlagen" below
    // PfadDB if there is none. An empty result means cancelled and leaves the template as it is.
    connect(BtnVorlage, &QPushButton::clicked, this, [this] {
        const QFileInfo pfad(vorlageDerBestellung());
        const QString datei = chooseOpenFile(
            this, {.title = {},
                   .folder = pfad.filePath().isEmpty() ? subFolder(PfadDB, QStringLiteral("Vorlagen")) : pfad.absolutePath(),
                   .fileName = pfad.fileName(),
                   .filter = QStringLiteral("Vorlagen|*.vrl;*.VRL"),
                   .defaultSuffix = {}});
        if (!datei.isEmpty())
            vorlageWaehlen(datei);
    });
    // A file that cannot be read gives an empty list; both lines then come back empty in showEvent
    // and fail the prefix tests, so the defaults stay.
    m_einstellungen = ProfileFile(Einstellungen).read().value_or(QStringList());
}

// The stored settings go in before the base's showEvent, which sets the buttons and asks druckbar
// for the template. The flag is this class's own, as the base keeps its flag private.
void TPrinterFBstDlg::showEvent(QShowEvent *event)
{
    if (!m_aktiviert) {
        m_aktiviert = true;
        if (Status > 0) {
            QPalette pal = LVorlage->palette();
            pal.setColor(QPalette::Window, QColor(0xE7, 0xEF, 0xF5));
            LVorlage->setPalette(pal);
        }
        // The stored template is only a default: an order that already has a value in Bst_Vorlage
        // keeps it. mid(8) cuts off "Vorlage=", and mid(6) further down cuts off "Farbe=".
        const QString zeile1 = m_einstellungen.value(0);
        if (zeile1.startsWith(QStringLiteral("Vorlage=")) && DBArt->IBQBst.value("Bst_Vorlage").isNull())
            DBArt->IBQBst.setValue("Bst_Vorlage", zeile1.mid(8));
        const QString zeile2 = m_einstellungen.value(1);
        if (zeile2.startsWith(QStringLiteral("Farbe="))) {
            // A stored colour that is not among the entries gives -1, and the black chosen in the
            // constructor stays.
            const int i = CBFarbe->findData(zeile2.mid(6).trimmed().toLongLong());
            if (i >= 0)
                CBFarbe->setCurrentIndex(i);
        }
        anzeigen();
    }
    OrderPrintDialog::showEvent(event);
    knoepfeSetzen();
}

// The path is stored as an absolute one, so it does not depend on the working directory. The label
// and the buttons both depend on it and are brought up to date at once.
void TPrinterFBstDlg::vorlageWaehlen(const QString &datei)
{
    DBArt->IBQBst.setValue("Bst_Vorlage", QFileInfo(datei).absoluteFilePath());
    anzeigen();
    knoepfeSetzen();
}

// The label is fixed at 320 pixels, so after taking off 8 for its edges the text may be up to 312
// wide. anzeigePfad gets the test for that as a function; the tooltip shows the full path.
void TPrinterFBstDlg::anzeigen()
{
    const QFontMetrics fm(LVorlage->font());
    const int breite = LVorlage->width() - 8;
    LVorlage->setText(
        Vorlage::anzeigePfad(vorlageDerBestellung(), [&](const QString &t) { return fm.horizontalAdvance(t) <= breite; }));
    LVorlage->setToolTip(vorlageDerBestellung());
}

bool TPrinterFBstDlg::druckbar() const
{
    return !vorlageDerBestellung().isEmpty();
}

QColor TPrinterFBstDlg::farbe() const
{
    return fromWinColor(CBFarbe->currentData().toLongLong());
}

// showEvent reads the lines by their position, so the template has to stay first and the colour
// second.
void TPrinterFBstDlg::einstellungenSchreiben()
{
    ProfileFile(Einstellungen)
        .write({QStringLiteral("Vorlage=") + vorlageDerBestellung(),
                QStringLiteral("Farbe=") + QString::number(CBFarbe->currentData().toLongLong())});
}

void TPrinterFBstDlg::druckeDokument()
{
    BestellungVorlageDrucken(m_db, BstId, farbe());
}

QString TPrinterFBstDlg::vorschauTitel() const
{
    return QStringLiteral("Artikelbestellung Fax");
}

// The settings are written only after the order was saved, and before the way of sending is
// chosen, so that fax and mail both remember the template and colour.
void TPrinterFBstDlg::drucken()
{
    if (!bestellungSichern())
        return;
    einstellungenSchreiben();
    if (RBMail->isChecked()) {
        // A mail the user cancelled leaves the order open; one that failed keeps the dialog
        // open to be sent again or printed.
        const int ergebnis = MailBestellung(m_db, BstId);
        if (ergebnis == MailSent)
            done(QDialog::Accepted);
        else if (ergebnis == MailCancelled)
            done(QDialog::Rejected);
        return;
    }
    PrnPrevDlg->printAndClose(this, [this] { druckeDokument(); }, &Gedruckt);
}

void TPrinterFBstDlg::vorschau()
{
    if (!bestellungSichern())
        return;
    einstellungenSchreiben();
    // Whether something was printed from the preview decides the result; the dialog closes either
    // way, and the order saved above stays saved.
    Gedruckt = PrnPrevDlg->showPreview(vorschauTitel(), [this] { druckeDokument(); });
    done(Gedruckt ? QDialog::Accepted : QDialog::Rejected);
}
