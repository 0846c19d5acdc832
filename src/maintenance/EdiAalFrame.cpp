/*
 * Arranges the input fields of a work instruction in three blocks: subject and instructions, then
 * dates, staff, status and priority, then feedback. The constructor creates only layouts; the
 * fields must already exist when its body runs.
 */
#include "EdiAalFrame.h"

#include "EdiWaaFrame.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TEdiAalFrm::TEdiAalFrm(QWidget *parent) : WorkOrderEditor(WorkOrderKind::Arbeitsanweisung, parent)
{
    setObjectName(QStringLiteral("EdiAalFrm"));
    auto *oben = new QFormLayout;
    oben->addRow(QStringLiteral("Betreff:"), EdBez);
    oben->addRow(QStringLiteral("Anweisungen:"), EdiWaaFrm1);

    auto *links = new QFormLayout;
    links->addRow(QStringLiteral("Erstellt am:"), Ed1);
    links->addRow(QStringLiteral("Bearbeiter:"), CB1);
    links->addRow(QStringLiteral("Status:"), CB2);
    auto *datum = new QHBoxLayout;
    datum->addWidget(Ed5, 1);
    datum->addWidget(SBDatum);
    auto *rechts = new QFormLayout;
    rechts->addRow(QStringLiteral("Ausführung am:"), datum);
    rechts->addRow(QStringLiteral("Priorität:"), CB5);
    auto *mitte = new QHBoxLayout;
    mitte->addLayout(links, 1);
    mitte->addSpacing(20);
    mitte->addLayout(rechts, 1);

    auto *unten = new QFormLayout;
    unten->addRow(QStringLiteral("Feedback:"), DBMemo1);

    // Installing this layout on the frame makes the frame the parent of the nested layouts'
    // widgets. Spare height goes equally to the top and bottom blocks, while the middle one gets
    // no stretch.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(oben, 1);
    layout->addLayout(mitte);
    layout->addLayout(unten, 1);
}
