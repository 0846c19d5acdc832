/*
 * Supplies four print dialogs for equipment trees, tasks, counter charts and parts lists. Each
 * builds on the common options dialog and adds its choices, the printing routine to call and a
 * preview title. The tree and task dialogs offer two radio buttons; the other two offer none and
 * replace the print button's action, so that their pages are drawn before printing starts. Values
 * the opener sets, such as AgrText and AgrBez, are read only on showing or printing, so they can
 * be set after construction.
 */
#include "TreePrintDialogs.h"

#include "AggregatebaumDrucken.h"
#include "AggregatewartungenDrucken.h"
#include "AgrZwDrucken.h"
#include "BestehendAusDrucken.h"
#include "FmBldDialog.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QGroupBox *druckoptionen(QWidget *parent, QRadioButton *a, QRadioButton *b)
{
    auto *box = new QGroupBox(QStringLiteral("Druckoptionen"), parent);
    auto *layout = new QVBoxLayout(box);
    // Both buttons get the box as parent, which makes Qt treat them as one exclusive group and
    // delete them with it. Ticking `a` therefore unticks `b`.
    a->setParent(box);
    b->setParent(box);
    layout->addWidget(a);
    layout->addWidget(b);
    a->setChecked(true);
    return box;
}

// "Drucken" of the dialogs whose pages are drawn first and then printed all at once.
void erstZeichnenDannDrucken(TPrintOptionsDlg *dialog, const std::function<void()> &routine)
{
    // Removes the button's existing connections to the dialog. This has to come before the new
    // connect(), otherwise one click would trigger the old action as well.
    QObject::disconnect(dialog->BtnDrucken, nullptr, dialog, nullptr);
    // The dialog is the context object, so the connection ends with it and the captured pointer
    // can't be used after its deletion. `routine` is held as a copy.
    QObject::connect(dialog->BtnDrucken, &QPushButton::clicked, dialog, [dialog, routine] {
        PrnPrevDlg->printAndClose(dialog, routine, &dialog->Gedruckt, PrintWay::AfterDrawing);
    });
}

} // namespace

// ---- TPrinterAgbDlg ------------------------------------------------------------------------

TPrinterAgbDlg::TPrinterAgbDlg(Db &db, const ScratchTree &TK1, QWidget *parent)
    : TPrintOptionsDlg(PrintDialogs::PrinterAgb, parent),
      RB1(new QRadioButton(QStringLiteral("Aggregatebaum  (Klartext und MSR-Nummer)"))),
      RB2(new QRadioButton(QStringLiteral("Aggregatebaum mit Zählerinformationen (Aufbau benötigt viel Zeit)"))),
      m_db(db), m_tk1(TK1)
{
    // The database and the scratch tree are held by reference and must outlive the dialog.
    setObjectName(QStringLiteral("PrinterAgbDlg"));
    setChoices(druckoptionen(this, RB1, RB2));
    TFmBldDlg::InitFormFont(this);
}

void TPrinterAgbDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    // The captions are set here because AgrText isn't known in the constructor. With "Halle 2" the
    // first reads "Aggregatebaum ab Element [Halle 2] drucken (Klartext und MSR-Adresse)".
    RB1->setText("Aggregatebaum ab Element [" + AgrText + "] drucken (Klartext und MSR-Adresse)");
    RB1->setChecked(true);
    RB2->setText("Aggregatebaum ab Element [" + AgrText + "] drucken (Zählerinformationen)");
}

void TPrinterAgbDlg::druckeDokument()
{
    if (RB1->isChecked())
        AggregatebaumDrucken(m_tk1);
    else
        AggregatebaumZaehlerDrucken(m_db, m_tk1);
}

QString TPrinterAgbDlg::vorschauTitel() const
{
    return QStringLiteral("Aggregatebaum drucken");
}

// ---- TPrinterAgwDlg ------------------------------------------------------------------------

TPrinterAgwDlg::TPrinterAgwDlg(Db &db, const ScratchTree &TK1, QWidget *parent)
    : TPrintOptionsDlg(PrintDialogs::PrinterAgw, parent),
      RB1(new QRadioButton(QStringLiteral("Wartungen strukturiert drucken"))),
      RB2(new QRadioButton(QStringLiteral("Wartungen als Liste drucken"))), m_db(db), m_tk1(TK1)
{
    setObjectName(QStringLiteral("PrinterAgwDlg"));
    setChoices(druckoptionen(this, RB1, RB2));
    TFmBldDlg::InitFormFont(this);
}

void TPrinterAgwDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    // Each showing starts with the structured form again, whatever was chosen the time before.
    RB1->setChecked(true);
}

void TPrinterAgwDlg::druckeDokument()
{
    // The flag is true for the structured form and false for the list.
    AggregatewartungenDrucken(m_db, m_tk1, RB1->isChecked());
}

QString TPrinterAgwDlg::vorschauTitel() const
{
    return QStringLiteral("Aggregatewartungen drucken");
}

// ---- TPrinterAgrZwDlg ----------------------------------------------------------------------

TPrinterAgrZwDlg::TPrinterAgrZwDlg(TimeBarChart &chart, int ansichtTage, QWidget *parent)
    : TPrintOptionsDlg(PrintDialogs::PrinterAgrZw, parent), m_chart(chart), m_ansichtTage(ansichtTage)
{
    setObjectName(QStringLiteral("PrinterAgrZwDlg"));
    setChoices(nullptr);
    // Must run in the constructor body, after the base class has been built, since it replaces
    // connections of the base's button. The lambda calls the virtual druckeDokument() at the
    // click, not now.
    erstZeichnenDannDrucken(this, [this] { druckeDokument(); });
    TFmBldDlg::InitFormFont(this);
}

void TPrinterAgrZwDlg::druckeDokument()
{
    // The chart is the window's own, passed by reference; m_ansichtTage goes along so that its
    // view can be restored.
    AgrZwDrucken(m_chart, AgrBez, m_ansichtTage);
}

QString TPrinterAgrZwDlg::vorschauTitel() const
{
    return QStringLiteral("Zählerdaten");
}

// ---- TPrinterAgrBestDlg --------------------------------------------------------------------

TPrinterAgrBestDlg::TPrinterAgrBestDlg(Db &db, QWidget *parent)
    : TPrintOptionsDlg(PrintDialogs::PrinterAgrBest, parent), m_db(db)
{
    setObjectName(QStringLiteral("PrinterAgrBestDlg"));
    setChoices(nullptr);
    erstZeichnenDannDrucken(this, [this] { druckeDokument(); });
    TFmBldDlg::InitFormFont(this);
}

void TPrinterAgrBestDlg::druckeDokument()
{
    // LB0 is read at the moment of printing and must then hold item ids. RevisionsberichtDrucken()
    // takes section numbers from the same list, so contents left by another report would be
    // misread.
    BestehendAusDrucken(m_db, TPrnLbDlg::ids(PrnLbDlg->LB0));
}

QString TPrinterAgrBestDlg::vorschauTitel() const
{
    return QStringLiteral("Bestehend aus drucken");
}
