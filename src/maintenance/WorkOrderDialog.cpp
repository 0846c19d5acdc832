/*
 * Hosts a work-order editor frame in a dialog and passes the buttons on to it. Showing the dialog
 * gives the frame its access mode, save button and host and then loads AktWalId, so the opener
 * must set Rw and AktWalId first. Closing runs through done, where the frame may save, discard or
 * keep the dialog open.
 */
#include "WorkOrderDialog.h"

#include "NumberInput.h"
#include "DBVexaProf.h"
#include "FmBldDialog.h"
#include "PrinterWdoDialog.h"
#include "ShellModules.h"
#include "WorkOrderEdit.h"
#include "WorkOrderEditor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int HilfeWartung = 23;

} // namespace

WorkOrderDialog::WorkOrderDialog(WorkOrderEditor *frame, const Gestalt &gestalt, QWidget *parent)
    : QDialog(parent), m_frame(frame)
{
    setObjectName(QLatin1String(gestalt.name));
    setWindowTitle(gestalt.titel);
    resize(gestalt.groesse);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (parent)
        setWindowIcon(parent->windowIcon());
    BtnSichern = new QPushButton(gestalt.sichernText, this);
    BtnDrucken = new QPushButton(QStringLiteral("Drucken"), this);
    BtnDrucken->setEnabled(gestalt.druckbar);
    BtnHilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    BtnBeenden = new QPushButton(QStringLiteral("Beenden"), this);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(BtnSichern);
    knoepfe->addStretch();
    knoepfe->addWidget(BtnDrucken);
    knoepfe->addWidget(BtnHilfe);
    knoepfe->addWidget(BtnBeenden);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    // Adding the frame to the layout makes it a child of the dialog, which deletes it.
    layout->addWidget(frame, 1);
    layout->addLayout(knoepfe);

    connect(BtnSichern, &QPushButton::clicked, this, &WorkOrderDialog::Sichern);
    connect(BtnDrucken, &QPushButton::clicked, this, &WorkOrderDialog::Drucken);
    connect(BtnHilfe, &QPushButton::clicked, this, [] { showHelpTopic(HilfeWartung); });
    // reject ends in done, as the window's close button does, so neither way out skips the
    // question about unsaved changes.
    connect(BtnBeenden, &QPushButton::clicked, this, &QDialog::reject);
    TFmBldDlg::InitFormFont(this);
}

void WorkOrderDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Rw must be set before Init and the loading that follow. The button is set last, so Rw
    // decides its state whatever the loading did to it.
    m_frame->Rw = Rw;
    m_frame->Init();
    m_frame->BtnSichern = BtnSichern;
    m_frame->PForm = this;
    m_frame->LadeDaten(AktWalId);
    BtnSichern->setEnabled(Rw);
}

void WorkOrderDialog::Sichern()
{
    m_frame->Speichern(false);
}

void WorkOrderDialog::Drucken()
{
    m_frame->Speichern(false);
    TPrinterWdoDlg dialog(DM1->db(), this);
    dialog.RefNr = m_frame->edit().value(QStringLiteral("Wal_Referenz")).toString();
    dialog.WalId = AktWalId;
    dialog.WalStatus = m_frame->edit().WalStatus();
    const QSize groesse = dialog.sizeHint();
    // Centred horizontally, with a third of the spare height above: a 300 high print dialog over a
    // 900 high host sits 200 below its top.
    dialog.move(x() + (width() - groesse.width()) / 2, y() + (height() - groesse.height()) / 3);
    dialog.exec();
}

void WorkOrderDialog::done(int result)
{
    // Cancelled while a field refuses what it shows, the dialog goes without saving once the
    // user says so; what else was typed (spare parts, instructions) is not dropped unasked.
    if ((result == QDialog::Rejected && Rw && NumberInput::cancelledWithARefusal(this)) || m_frame->Speichern(true))
        QDialog::done(result);
}
